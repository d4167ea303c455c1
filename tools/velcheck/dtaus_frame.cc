/*
 * Checks the frame of a DTAUS file: the first 128-byte block must be an A record, the last an E
 * record, and the E record's count and sums must match what the library recomputed. Both
 * convenience forms reduce to the three-argument DtausFrameFaults: the byte form slices out the
 * first and last block, and the file form reads only those two blocks and the size. Numbers are
 * compared as digit strings with non-digits and leading zeros dropped, so "12.34" and the record's
 * "0000000001234" both become "1234". Recomputed values are cut to the E field's width first.
 */
#include "tools/velcheck/dtaus_frame.h"

#include <fstream>

namespace vel {

namespace {

// Length of a one-block A or E record, which also starts with "0128".
constexpr size_t kBlock = 128;

// The digits of `text` without leading zeros ("0" for none): "12.34" is
// "1234", "000120" is "120".
std::string Digits(std::string_view text) {
  std::string digits;
  for (char c : text) {
    // Keeps every digit except zeros before the first non-zero digit; "0.00" keeps nothing and so
    // gives "0".
    if (c >= '0' && c <= '9' && !(digits.empty() && c == '0')) digits += c;
  }
  return digits.empty() ? "0" : digits;
}

// The last `width` digits of a number, as the E record keeps them.
std::string LastDigits(const std::string& digits, size_t width) {
  // Cuts to the field width before stripping zeros: "10000001" with width 7 keeps "0000001" and
  // gives "1".
  const std::string tail =
      digits.size() > width ? digits.substr(digits.size() - width) : digits;
  return Digits(tail);
}

bool IsOneBlockRecord(std::string_view block, char type) {
  // A one-block record is exactly 128 bytes, starts with "0128" and has its type letter in the
  // fifth byte.
  return block.size() == kBlock && block.substr(0, 4) == "0128" && block[4] == type;
}

}  // namespace

std::vector<std::string> DtausFrameFaults(std::string_view bytes,
                                          const DtausRecomputed& recomputed) {
  // Below one block the last slice starts at 0, so first and last view the same bytes.
  const size_t last_start = bytes.size() >= kBlock ? bytes.size() - kBlock : 0;
  return DtausFrameFaults(bytes.substr(0, kBlock), bytes.substr(last_start),
                          bytes.size(), recomputed);
}

std::vector<std::string> DtausFileFrameFaults(const std::string& path,
                                              const DtausRecomputed& recomputed) {
  // Opened at the end so that tellg gives the size.
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return {"the tool cannot read the file"};
  const std::streamoff size = in.tellg();
  std::string first(kBlock, '\0');
  std::string last(kBlock, '\0');
  in.seekg(0);
  in.read(first.data(), kBlock);
  first.resize(static_cast<size_t>(in.gcount()));
  // A short read sets the fail state, which would make the next seek and read fail.
  in.clear();
  if (size >= static_cast<std::streamoff>(kBlock)) {
    in.seekg(size - static_cast<std::streamoff>(kBlock));
    in.read(last.data(), kBlock);
    last.resize(static_cast<size_t>(in.gcount()));
  } else {
    last = first;
  }
  // tellg gives -1 when it cannot tell the size.
  if (size < 0 || in.bad()) return {"the tool cannot read the file"};
  return DtausFrameFaults(first, last, static_cast<uint64_t>(size), recomputed);
}

std::vector<std::string> DtausFrameFaults(std::string_view first,
                                          std::string_view last, uint64_t size,
                                          const DtausRecomputed& recomputed) {
  std::vector<std::string> faults;
  // Returning here also keeps first[4] below within bounds.
  if (size < kBlock || first.size() < kBlock) {
    faults.push_back("the file holds no record");
    return faults;
  }
  const bool has_a = IsOneBlockRecord(first, 'A');
  // An E record needs room for an A block before it, a size in whole blocks and the E type in the
  // last block.
  const bool has_e = size >= 2 * kBlock && size % kBlock == 0 &&
                     IsOneBlockRecord(last, 'E');
  // Only a first block that is neither A nor C, with no E at the end, counts as no DTAUS at all;
  // otherwise the specific A and E faults follow.
  if (!has_a && !has_e && first[4] != 'C') {
    faults.push_back("the file holds no DTAUS record");
    return faults;
  }
  if (!has_a) faults.push_back("the file does not start with an A record");
  if (!has_e) {
    faults.push_back("the file does not end with an E record");
    // Without an E record there are no fields to compare.
    return faults;
  }
  // Positions 11-17, 18-30, 31-47, 48-64 and 65-77 of the E record.
  const std::string count = Digits(last.substr(10, 7));
  const std::string amount_mode2 = Digits(last.substr(17, 13));
  const std::string accounts = Digits(last.substr(30, 17));
  const std::string bank_codes = Digits(last.substr(47, 17));
  const std::string amount_mode01 = Digits(last.substr(64, 13));
  // The field at positions 65-77 is used when it is non-zero, otherwise the field at 18-30.
  const std::string amount = amount_mode01 != "0" ? amount_mode01 : amount_mode2;
  struct Field {
    const char* name;
    std::string in_record;
    std::string recomputed;
  };
  const Field fields[] = {
      {"number of C records", count, LastDigits(Digits(recomputed.count), 7)},
      {"amount sum", amount, LastDigits(Digits(recomputed.amount), 13)},
      {"account sum", accounts, LastDigits(Digits(recomputed.account_sum), 17)},
      {"bank code sum", bank_codes, LastDigits(Digits(recomputed.bank_code_sum), 17)},
  };
  // Each differing field gives one fault, in table order; a count of 4 against 3 gives "the E
  // record's number of C records is 4, the C records give 3".
  for (const Field& field : fields) {
    if (field.in_record != field.recomputed) {
      faults.push_back(std::string("the E record's ") + field.name + " is " +
                       field.in_record + ", the C records give " + field.recomputed);
    }
  }
  return faults;
}

}  // namespace vel
