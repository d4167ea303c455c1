// Lookups over small hand-made blocks: the search against an exact search,
// the text conversion, the PAN list, and damaged blocks.
#include "objects/check/bank_directory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace vel {
namespace {

// The two values each test record varies; MakeBlock fills the name and change mark itself and
// leaves every other field zero.
struct Bank {
  uint32_t blz;
  uint32_t pan;
};

// A block of records with the given codes and PANs, in the given order.
std::string MakeBlock(const std::vector<Bank>& banks) {
  // The records are written in the order given and never sorted, so tests can build unsorted or
  // duplicate tables for CheckBankBlock to reject.
  std::string block(banks.size() * kBankRecordSize, '\0');
  for (size_t i = 0; i < banks.size(); ++i) {
    TBankRecord r;
    // The record is packed with no padding (sizeof is 182), so zeroing it makes every field not
    // set below zero and every text field empty.
    std::memset(&r, 0, sizeof r);
    r.Blz = banks[i].blz;
    r.Pan = banks[i].pan;
    // The name is the code in text, e.g. "Bank 20000000", which RecordsOutsideTheTableAreAllZero
    // reads back.
    SetBankText(r.Name58, "Bank " + std::to_string(banks[i].blz));
    // A non-zero change mark sets every built record apart from the all-zero record that RecordAt
    // returns outside the table.
    r.ChangeMark = 'U';
    // Record i goes to byte offset i * 182, so record 2 (i = 1) starts at byte 182.
    EncodeBankRecord(r, reinterpret_cast<uint8_t*>(&block[i * kBankRecordSize]));
  }
  return block;
}

// Every record of a code-only block has PAN 0.
std::string MakeCodeBlock(const std::vector<uint32_t>& codes) {
  std::vector<Bank> banks;
  for (uint32_t code : codes) banks.push_back({code, 0});
  return MakeBlock(banks);
}

// The view gets the string's bytes and size; each test keeps the string alive for as long as it
// uses the view.
BankDirectoryView ViewOf(const std::string& block) {
  return BankDirectoryView(reinterpret_cast<const uint8_t*>(block.data()),
                           block.size());
}

// Because the struct has no padding bytes, comparing all 182 bytes compares every field.
bool IsAllZero(const TBankRecord& r) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(&r);
  return std::all_of(bytes, bytes + sizeof r, [](uint8_t b) { return b == 0; });
}

// The index an exact search over the sorted codes finds, or -1.
Integer ExactIndex(const std::vector<uint32_t>& codes, uint32_t blz) {
  // lower_bound needs the codes in ascending order, which every table below keeps. With codes
  // {10000000, 20000000, 30000000} and blz 20000000 the iterator is one past the start, so the
  // result is the 1-based index 2.
  const auto it = std::lower_bound(codes.begin(), codes.end(), blz);
  if (it == codes.end() || *it != blz) return -1;
  return static_cast<Integer>(it - codes.begin()) + 1;
}

// Every size from 0 to 70, plus larger sizes, several of them at or next to a power of two, under
// three code patterns.
TEST(BankDirectoryViewTest, SearchAgreesWithExactSearchForEverySize) {
  std::vector<size_t> counts;
  for (size_t count = 0; count <= 70; ++count) counts.push_back(count);
  for (size_t count : {127, 128, 129, 255, 256, 1000, 1023, 1024, 4051, 4096}) {
    counts.push_back(count);
  }
  // Spread codes, consecutive codes (long runs of neighbouring hash slots)
  // and codes 2^12 apart (equal in their low bits).
  const std::vector<std::function<uint32_t(size_t)>> patterns = {
      [](size_t i) { return static_cast<uint32_t>(10000000 + 1000 * i + i * i % 997); },
      [](size_t i) { return static_cast<uint32_t>(10000000 + i); },
      [](size_t i) { return static_cast<uint32_t>(10000000 + (i << 12)); },
  };
  // All three patterns start at 10000000 and rise, so each table is sorted.
  for (const auto& pattern : patterns) {
    for (size_t count : counts) {
      std::vector<uint32_t> codes;
      for (size_t i = 0; i < count; ++i) codes.push_back(pattern(i));
      // Tables that reach the limits of the code range.
      if (count >= 2) {
        // The first code already equals kLowestBlz. Setting the last code to kHighestBlz keeps the
        // table ascending, because even the largest pattern value, e.g. 10000000 + 4095 * 4096,
        // stays far below 89999999. Odd counts keep their own last code, so tables of both kinds
        // are tested.
        codes.front() = kLowestBlz;
        if (count % 2 == 0) codes.back() = kHighestBlz;
      }
      const std::string block = MakeCodeBlock(codes);
      const BankDirectoryView view = ViewOf(block);
      // Count is the number of whole 182-byte records.
      ASSERT_EQ(view.Count(), static_cast<Integer>(count));

      // Fixed probes just outside the range (9999999, 90000000), at its limits, far outside it,
      // and at the ends of uint32_t.
      std::vector<uint32_t> probes = {0u,        1u,        9999999u,
                                      kLowestBlz, kHighestBlz, 90000000u,
                                      99999999u, 100000000u, UINT32_MAX};
      for (uint32_t code : codes) {
        // Every code is at least 10000000, so code - 1 and code + 1 never wrap. With consecutive
        // codes the neighbours are themselves present, so hits and misses both get probed.
        probes.push_back(code - 1);
        probes.push_back(code);
        probes.push_back(code + 1);
      }
      for (uint32_t probe : probes) {
        EXPECT_EQ(view.IndexOf(probe), ExactIndex(codes, probe))
            << "count " << count << ", code " << probe;
      }
    }
  }
}

// Valid indices are 1..Count, so 0 and 4 sit just outside and INT_MIN and INT_MAX test the
// extremes.
TEST(BankDirectoryViewTest, RecordsOutsideTheTableAreAllZero) {
  const std::string block = MakeCodeBlock({10000000, 20000000, 30000000});
  const BankDirectoryView view = ViewOf(block);
  for (Integer index : {INT_MIN, -1, 0, 4, 5, INT_MAX}) {
    EXPECT_TRUE(IsAllZero(view.RecordAt(index))) << index;
    // BlzAt reports 0 for any index outside the table.
    EXPECT_EQ(view.BlzAt(index), 0u) << index;
  }
  // The brace copy reads the unaligned packed field by value, so no reference binds to it.
  EXPECT_EQ(uint32_t{view.RecordAt(1).Blz}, 10000000u);
  EXPECT_EQ(uint32_t{view.RecordAt(3).Blz}, 30000000u);
  EXPECT_EQ(BankText(view.RecordAt(2).Name58), "Bank 20000000");
  // Index 0 gives the all-zero record, so its text is empty and its change mark is NUL, unlike the
  // 'U' of real records.
  const TBankRecord zero = view.RecordAt(0);
  EXPECT_EQ(BankText(zero.Name58), "");
  EXPECT_EQ(zero.Rule, 0);
  EXPECT_EQ(zero.ChangeMark, '\0');
}

TEST(BankDirectoryViewTest, EmptyAndPartialBlocks) {
  // A default view holds no block. Every lookup misses, and the PAN list is empty.
  const BankDirectoryView empty;
  EXPECT_EQ(empty.Count(), 0);
  EXPECT_EQ(empty.IndexOf(10000000), -1);
  EXPECT_EQ(empty.IndexOf(0), -1);
  EXPECT_EQ(empty.IndexOfText("10000000"), -1);
  EXPECT_EQ(empty.BlzListByPan("0"), "");
  EXPECT_TRUE(IsAllZero(empty.RecordAt(1)));

  // A trailing partial record is not part of the directory.
  std::string block = MakeCodeBlock({10000000, 20000000});
  // 2 * 182 + 100 = 464 bytes. Integer division by 182 still gives 2 records, so the 100 trailing
  // bytes are never read as a record.
  block.append(100, '\x7f');
  const BankDirectoryView view = ViewOf(block);
  EXPECT_EQ(view.Count(), 2);
  EXPECT_EQ(view.IndexOf(20000000), 2);
  EXPECT_TRUE(IsAllZero(view.RecordAt(3)));
  // A null pointer gives an empty directory whatever size is passed.
  EXPECT_EQ(BankDirectoryView(nullptr, 1000).Count(), 0);
}

TEST(BankDirectoryViewTest, TextConversion) {
  // 50000010 is what "5000000:" would give if ':' passed for a digit.
  const std::string block =
      MakeCodeBlock({10000000, 50000000, 50000010, 89999999});
  const BankDirectoryView view = ViewOf(block);
  // The cases show the accepted form: spaces only, at most one sign, then digits up to the end
  // with any number of leading zeros, giving a value inside 10000000..89999999 that is present in
  // the table.
  const struct {
    const char* text;
    Integer index;
  } cases[] = {
      {"10000000", 1},
      {"50000000", 2},
      {"89999999", 4},
      {"50000010", 3},
      {" 10000000", 1},     // leading blanks are skipped
      {"    50000000", 2},
      {"+50000000", 2},     // a sign is accepted
      {"010000000", 1},     // leading zero: still the number 10000000
      {"10000000 ", -1},    // nothing may follow the number
      {"10000000+", -1},
      {"\t10000000", -1},   // only blanks are skipped
      {"-50000000", -1},
      {"9999999", -1},      // seven digits
      {"100000000", -1},    // nine digits
      {"90000000", -1},     // above the range
      {"09999999", -1},     // below the range
      {"50000001", -1},     // absent, between two entries
      {"", -1},
      {" ", -1},
      {"+", -1},
      {"+-50000000", -1},
      {"5000000A", -1},
      {"A0000000", -1},
      {"5000 0000", -1},
      {"0x2FAF080", -1},
      {"99999999999", -1},  // does not fit an integer
      {"-2147483648", -1},
      // Eight characters that are not all digits.
      {"5000000:", -1},
      {"/0000000", -1},
      {"5000000\xB0", -1},
      {" 5000000", -1},     // the number 5000000
      {"+5000000", -1},
      {"0050000000", 2},    // ten characters, two leading zeros
  };
  // The text is printed in quotes so that blanks and an empty text are visible in a failure.
  for (const auto& c : cases) {
    EXPECT_EQ(view.IndexOfText(c.text), c.index) << "'" << c.text << "'";
  }
  // A NUL byte inside the text counts as a character.
  EXPECT_EQ(view.IndexOfText(std::string_view("10000000\0", 9)), -1);
}

// The conversion written plainly, for comparison: blanks, one sign, digits
// to the end, no overflow, within the bank-code range.
Integer ReferenceIndex(const std::vector<uint32_t>& codes, std::string_view text) {
  // Leading spaces are skipped; a tab stops the skipping and then fails as a non-digit.
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  // Only one sign is taken, so "+-50000000" reaches the digit loop with '-' and fails.
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i++] == '-';
  }
  // Nothing after the blanks and sign means no number: "", " " and "+" all give -1.
  if (i == text.size()) return -1;
  long long number = 0;
  for (; i < text.size(); ++i) {
    // Any byte outside '0'..'9' rejects the whole text, including NUL, ':' and '\xB0'.
    if (text[i] < '0' || text[i] > '9') return -1;
    number = number * 10 + (text[i] - '0');
    // The bound keeps the value below about 10^12, so the long long cannot overflow however many
    // digits follow. Leading zeros add nothing, so "0050000000" still reads as 50000000.
    if (number > 100000000000LL) return -1;
  }
  // A negative value always falls below kLowestBlz and fails the range check, including "-0".
  if (negative) number = -number;
  if (number < kLowestBlz || number > kHighestBlz) return -1;
  return ExactIndex(codes, static_cast<uint32_t>(number));
}

TEST(BankDirectoryViewTest, TextConversionAgreesWithAPlainOne) {
  const std::vector<uint32_t> codes = {10000000, 12345678, 12345680,
                                       50000000, 80808080, 89999999};
  const std::string block = MakeCodeBlock(codes);
  const BankDirectoryView view = ViewOf(block);
  // sizeof - 1 drops only the literal's terminator, so the explicit '\0' stays in the alphabet and
  // NUL bytes get tested.
  static constexpr char kAlphabet[] = "0123456789 +-:/A\xB0\0";
  const std::string alphabet(kAlphabet, sizeof kAlphabet - 1);
  // A fixed seed makes every run produce the same 20000 texts.
  std::mt19937 random(7);
  // pick(n) draws uniformly from 0..n-1; every call passes at least 1.
  auto pick = [&](size_t n) {
    return std::uniform_int_distribution<size_t>(0, n - 1)(random);
  };
  for (int round = 0; round < 20000; ++round) {
    std::string text;
    // Even rounds start from a present code, so many texts are close to valid and the two
    // converters must agree near the accepting cases.
    if (round % 2 == 0) {
      // A present code with one or two characters changed, dropped or added.
      text = std::to_string(codes[pick(codes.size())]);
      // One or two edits, each a replacement, a deletion or an insertion.
      for (int edits = 1 + static_cast<int>(pick(2)); edits > 0; --edits) {
        // at may equal the text's length, where only an insertion can act; a replacement or
        // deletion there changes nothing.
        const size_t at = pick(text.size() + 1);
        switch (pick(3)) {
          case 0:
            if (at < text.size()) text[at] = alphabet[pick(alphabet.size())];
            break;
          case 1:
            if (at < text.size()) text.erase(at, 1);
            break;
          default:
            text.insert(at, 1, alphabet[pick(alphabet.size())]);
        }
      }
    } else {
      // Any text of up to eleven characters, mostly digits.
      const size_t length = pick(12);
      for (size_t i = 0; i < length; ++i) {
        // About one character in four comes from the alphabet; the rest are digits.
        text += pick(4) == 0 ? alphabet[pick(alphabet.size())]
                             : static_cast<char>('0' + pick(10));
      }
    }
    // ASSERT stops at the first disagreement and prints its text, instead of reporting thousands
    // of failures.
    ASSERT_EQ(view.IndexOfText(text), ReferenceIndex(codes, text))
        << "'" << text << "'";
  }
}

TEST(BankDirectoryViewTest, BankCodesByPan) {
  // PAN 100 is shared by two banks, and PAN 0 by two more, so the list must join several codes.
  const std::string block = MakeBlock({{10000000, 100},
                                       {20000000, 0},
                                       {60000000, 100},
                                       {70000000, 99999},
                                       {89999999, 0}});
  const BankDirectoryView view = ViewOf(block);
  const struct {
    const char* text;
    const char* codes;
  } cases[] = {
      {"100", "10000000+60000000"},
      {"00100", "10000000+60000000"},
      {" 100", "10000000+60000000"},
      {"+100", "10000000+60000000"},
      {"0", "20000000+89999999"},
      {"00000", "20000000+89999999"},
      {"99999", "70000000"},
      {"7", ""},
      {"999999", ""},
      {"", ""},      // not a number: no bank
      {"abc", ""},
      {"100x", ""},
      {"100 ", ""},
      {"-100", ""},
  };
  // A list gives the matching codes in table order, joined by '+'. A PAN text follows the same
  // form as a code text, but the range check is replaced by an exact PAN match, so "7" and
  // "999999" give "".
  for (const auto& c : cases) {
    EXPECT_EQ(view.BlzListByPan(c.text), c.codes) << "'" << c.text << "'";
  }
}

TEST(BankDirectoryViewTest, CodesAreWrittenWithEightDigits) {
  // Only the writer of this test can put a short code into a block; the
  // list still shows eight digits.
  const std::string block = MakeBlock({{1234, 5}, {10000000, 5}});
  // 1234 lies below the code range, yet it is still listed, padded with zeros to eight digits.
  EXPECT_EQ(ViewOf(block).BlzListByPan("5"), "00001234+10000000");
}

TEST(BankDirectoryViewTest, OverlongTextLengthIsCutToTheField) {
  std::string block = MakeCodeBlock({10000000});
  // The first record is copied out, changed and written back in place.
  TBankRecord r = DecodeBankRecord(reinterpret_cast<const uint8_t*>(block.data()));
  // The whole field, length byte included, is filled with 'x'. Setting the length byte to 255 then
  // claims far more than its 20 characters.
  std::memset(r.Name20, 'x', sizeof r.Name20);
  r.Name20[0] = 255;
  std::memset(r.Bic, 'B', sizeof r.Bic);
  // Bic holds 11 characters, so a length byte of 12 is one too many.
  r.Bic[0] = 12;
  EncodeBankRecord(r, reinterpret_cast<uint8_t*>(block.data()));
  const TBankRecord back = ViewOf(block).RecordAt(1);
  // Both lengths are cut to the capacity: 20 'x' and 11 'B'.
  EXPECT_EQ(BankText(back.Name20), std::string(20, 'x'));
  EXPECT_EQ(BankText(back.Bic), std::string(11, 'B'));
}

TEST(BankDirectoryViewTest, CheckFindsDamagedBlocks) {
  const std::string good = MakeCodeBlock({10000000, 20000000, 89999999});
  std::string error;
  EXPECT_TRUE(CheckBankBlock(reinterpret_cast<const uint8_t*>(good.data()),
                             good.size(), &error))
      << error;

  std::string long_text = good;
  // Record 2 starts at byte 182. Its city field holds 35 characters, so a length byte of 36 is one
  // beyond it.
  long_text[kBankRecordSize + offsetof(TBankRecord, Ort)] = 36;
  std::string long_bic = good;
  // The same overrun in the BIC field of record 3; the messages count records from 1.
  long_bic[2 * kBankRecordSize + offsetof(TBankRecord, Bic)] = 12;

  // The cases cover an empty block, a partial record (365 = 2 * 182 + 1 bytes), descending and
  // equal neighbours, codes just outside the range, and overlong text lengths.
  const struct {
    std::string block;
    const char* message;
  } cases[] = {
      {"", "bank data block is empty"},
      {good.substr(0, 2 * kBankRecordSize + 1),
       "bank data block of 365 bytes is not a whole number of 182-byte "
       "records"},
      {MakeCodeBlock({10000000, 30000000, 20000000}),
       "bank record 3: bank code 20000000 not above its predecessor 30000000"},
      {MakeCodeBlock({10000000, 20000000, 20000000}),
       "bank record 3: bank code 20000000 not above its predecessor 20000000"},
      {MakeCodeBlock({9999999, 20000000}),
       "bank record 1: bank code 9999999 out of range"},
      {MakeCodeBlock({10000000, 90000000}),
       "bank record 2: bank code 90000000 out of range"},
      {long_text, "bank record 2: text length beyond its field"},
      {long_bic, "bank record 3: text length beyond its field"},
  };
  for (const auto& c : cases) {
    // Each case gets its own string, so every message compared is the one written by that case's
    // call.
    std::string reason;
    EXPECT_FALSE(CheckBankBlock(reinterpret_cast<const uint8_t*>(c.block.data()),
                                c.block.size(), &reason))
        << c.message;
    EXPECT_EQ(reason, c.message);
  }
  // A null block is rejected even with a whole-record size, and the error output may be null.
  EXPECT_FALSE(CheckBankBlock(nullptr, 182, nullptr));
}

}  // namespace
}  // namespace vel
