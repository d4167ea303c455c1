/*
 * Reads a fixed-width bank-code file into records. ReadBankFile splits the content into lines,
 * requires every line to have one of two lengths and all lines to share the first line's length,
 * and has ParseLine check and decode each line into a zeroed TBankRecord. Codes with two bank
 * records, or with branch records but no bank record, are rejected. Only bank records (kind 1) are
 * returned, sorted by code; branch lines are checked but not kept. Any error clears the output and
 * reports "file:line: reason". BanksWithUnknownRules and DescribeUnknownRuleBank report banks
 * whose IBAN rule is above kHighestIbanRule.
 */
#include "tools/build_bankdata/bank_file.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <unordered_map>

#include "base/text_util.h"
#include "objects/iban/iban_rules.h"
#include "tools/build_bankdata/name20.h"

namespace vel {

namespace {

// One field of the fixed-width record: 0-based offset and length.
struct Field {
  size_t offset;
  size_t length;
};

// The fields are contiguous: the name at 9 with length 58 ends at 67, where the postcode starts.
// The successor ends at 168, the short line length, and rule plus version fill offsets 168 to 173
// of a long line.
constexpr Field kBlzField{0, 8};
constexpr Field kKindField{8, 1};
constexpr Field kNameField{9, 58};
constexpr Field kPlzField{67, 5};
constexpr Field kOrtField{72, 35};
constexpr Field kShortNameField{107, 27};
constexpr Field kPanField{134, 5};
constexpr Field kBicField{139, 11};
constexpr Field kMethodField{150, 2};
constexpr Field kRecordNoField{152, 6};
constexpr Field kChangeMarkField{158, 1};
constexpr Field kDeleteFlagField{159, 1};
constexpr Field kSuccessorField{160, 8};
constexpr Field kIbanRuleField{168, 4};
constexpr Field kIbanRuleVersionField{172, 2};

// A field's text quoted for an error message; bytes that do not print are
// written as \xNN.
std::string Quoted(std::string_view text) {
  // Bytes below 0x20 and 0x7f become \xNN in upper-case hex, for example a tab becomes \x09. Bytes
  // from 0x80 up are copied unchanged, so Latin-1 letters stay readable; the 8-byte buffer holds
  // the five bytes written.
  std::string out = "'";
  for (char c : text) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7f) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", u);
      out += escaped;
    } else {
      out += c;
    }
  }
  return out + "'";
}

bool AllBlank(std::string_view text) {
  return text.find_first_not_of(' ') == std::string_view::npos;
}

// Value of a text of digits that AllDigits accepted (at most 9 digits).
uint32_t DigitsValue(std::string_view digits) {
  // There is no digit check here. Nine digits at most keep the value below 2^32, since 999999999
  // fits in uint32_t; the widest field decoded here has eight.
  uint32_t value = 0;
  for (char c : digits) value = value * 10 + static_cast<uint32_t>(c - '0');
  return value;
}

std::string_view TrimRightBlanks(std::string_view text) {
  // An all-blank text gives an empty view; otherwise only trailing blanks go, so "AB  " becomes
  // "AB".
  const size_t last = text.find_last_not_of(' ');
  return last == std::string_view::npos ? std::string_view()
                                        : text.substr(0, last + 1);
}

bool IsUpperAlnum(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// A BIC is blank, or 8 or 11 upper-case letters and digits (8 followed by
// three blanks).
bool IsBicField(std::string_view bic) {
  // A blank field means no BIC. Otherwise, "COBADEFF" followed by three blanks trims to 8
  // characters and passes, while one extra letter makes 9 and fails; leading or inner blanks fail
  // the character check.
  if (AllBlank(bic)) return true;
  const std::string_view text = TrimRightBlanks(bic);
  if (text.size() != 8 && text.size() != 11) return false;
  return std::all_of(text.begin(), text.end(), IsUpperAlnum);
}

// Parses one line (without its line end). Returns the empty text and fills
// `record` on success, otherwise what is wrong.
std::string ParseLine(std::string_view line, TBankRecord* record,
                      bool* is_bank) {
  // substr cannot run past the end because ReadBankFile passes only lines of 168 or 174
  // characters. The IBAN fields beyond 168 are read only on long lines.
  auto field = [line](Field f) { return line.substr(f.offset, f.length); };
  // Zeroing leaves optional fields at 0 when they are absent, namely a blank PAN and the IBAN rule
  // on short lines.
  std::memset(record, 0, sizeof *record);

  const std::string_view blz = field(kBlzField);
  if (!AllDigits(blz)) return "bank code " + Quoted(blz) + " is not 8 digits";
  record->Blz = DigitsValue(blz);
  if (record->Blz < kLowestBlz || record->Blz > kHighestBlz) {
    return "bank code " + Quoted(blz) + " is outside 10000000..89999999";
  }

  const std::string_view kind = field(kKindField);
  if (kind != "1" && kind != "2") {
    return "record kind " + Quoted(kind) + " is neither 1 (bank) nor 2 (branch)";
  }
  *is_bank = kind == "1";

  // Text fields: Latin-1 without control characters, blanks at the end
  // removed; name, city and short name are required.
  struct TextField {
    Field where;
    const char* what;
    bool required;
  };
  const TextField texts[] = {{kNameField, "name", true},
                             {kOrtField, "city", true},
                             {kShortNameField, "short name", true}};
  for (const TextField& text : texts) {
    const std::string_view value = field(text.where);
    // Every text field is checked for control characters and blanks before any of them is stored.
    for (char c : value) {
      const unsigned char u = static_cast<unsigned char>(c);
      if (u < 0x20 || u == 0x7f) {
        return std::string("control character in ") + text.what + " " +
               Quoted(value);
      }
    }
    if (text.required && AllBlank(value)) {
      return std::string(text.what) + " is blank";
    }
  }
  SetBankText(record->Name58, TrimRightBlanks(field(kNameField)));
  SetBankText(record->Ort, TrimRightBlanks(field(kOrtField)));
  const std::string_view short_name = TrimRightBlanks(field(kShortNameField));
  SetBankText(record->Name27, short_name);
  // The 20-character name is derived from the trimmed short name, not read from the line.
  SetBankText(record->Name20, DeriveName20(short_name));

  const std::string_view plz = field(kPlzField);
  if (!AllDigits(plz)) return "postcode " + Quoted(plz) + " is not 5 digits";
  record->Plz = DigitsValue(plz);

  const std::string_view pan = field(kPanField);
  if (!AllBlank(pan)) {
    if (!AllDigits(pan)) {
      return "PAN " + Quoted(pan) + " is neither 5 digits nor blank";
    }
    record->Pan = DigitsValue(pan);
  }

  const std::string_view bic = field(kBicField);
  if (!IsBicField(bic)) {
    return "BIC " + Quoted(bic) +
           " is neither blank nor 8 or 11 capital letters and digits";
  }
  SetBankText(record->Bic, TrimRightBlanks(bic));

  const std::string_view method = field(kMethodField);
  // A negative value marks a method that is not in the catalogue.
  const int rule = MethodNumber(method);
  if (rule < 0) {
    return "check-digit method " + Quoted(method) +
           " is not a method of the catalogue (00..99, A0..E4)";
  }
  record->Rule = static_cast<uint8_t>(rule);

  const std::string_view record_no = field(kRecordNoField);
  if (!AllDigits(record_no)) {
    return "record number " + Quoted(record_no) + " is not 6 digits";
  }
  record->RecordNo = DigitsValue(record_no);

  const std::string_view mark = field(kChangeMarkField);
  if (mark != "A" && mark != "D" && mark != "M" && mark != "U") {
    return "change mark " + Quoted(mark) + " is not A, D, M or U";
  }
  // The field is exactly one character, so mark[0] is that character.
  record->ChangeMark = mark[0];

  const std::string_view deletion = field(kDeleteFlagField);
  if (deletion != "0" && deletion != "1") {
    return "deletion flag " + Quoted(deletion) + " is not 0 or 1";
  }
  record->DeleteFlag = deletion == "1" ? 1 : 0;

  const std::string_view successor = field(kSuccessorField);
  if (!AllDigits(successor)) {
    return "successor bank code " + Quoted(successor) + " is not 8 digits";
  }
  record->SuccessorBlz = DigitsValue(successor);
  // 00000000 means no successor; any other successor must be a valid bank code.
  if (record->SuccessorBlz != 0 && (record->SuccessorBlz < kLowestBlz ||
                                    record->SuccessorBlz > kHighestBlz)) {
    return "successor bank code " + Quoted(successor) +
           " is neither 00000000 nor within 10000000..89999999";
  }

  if (line.size() == kBankLineLong) {
    // Rule and version are checked together as six digits and then split: "000102" gives rule 1,
    // version 2.
    const std::string_view iban_rule =
        line.substr(kIbanRuleField.offset,
                    kIbanRuleField.length + kIbanRuleVersionField.length);
    if (!AllDigits(iban_rule)) {
      return "IBAN rule " + Quoted(iban_rule) + " is not 6 digits";
    }
    record->IbanRule =
        static_cast<uint16_t>(DigitsValue(field(kIbanRuleField)));
    record->IbanRuleVersion =
        static_cast<uint8_t>(DigitsValue(field(kIbanRuleVersionField)));
  }
  return {};
}

}  // namespace

bool ReadBankFile(std::string_view file_name, std::string_view content,
                  std::vector<TBankRecord>* records, std::string* error,
                  bool* iban_rules) {
  records->clear();
  // Every line error goes through fail, so the caller never sees records from a partly read file.
  auto fail = [&](size_t line_number, const std::string& what) {
    *error = std::string(file_name) + ":" + std::to_string(line_number) +
             ": " + what;
    records->clear();
    return false;
  };

  // Line of the bank record of each code, and line of the first branch of
  // each code, to report codes with two bank records or none.
  std::unordered_map<uint32_t, size_t> bank_line;
  std::unordered_map<uint32_t, size_t> first_branch_line;
  std::vector<std::pair<TBankRecord, size_t>> banks;
  size_t format_length = 0;
  size_t format_line = 0;

  size_t line_number = 0;
  size_t start = 0;
  while (start < content.size()) {
    ++line_number;
    size_t end = content.find('\n', start);
    if (end == std::string_view::npos) end = content.size();
    std::string_view line = content.substr(start, end - start);
    start = end + 1;
    // Lines ending in CR LF are accepted like lines ending in LF.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

    if (line.empty()) return fail(line_number, "empty line");
    if (line.size() != kBankLineShort && line.size() != kBankLineLong) {
      return fail(line_number, "line is " + std::to_string(line.size()) +
                                   " characters long, expected 168 or 174");
    }
    // The first line fixes the format; every later line must match its length.
    if (format_length == 0) {
      format_length = line.size();
      format_line = line_number;
    } else if (line.size() != format_length) {
      return fail(line_number,
                  "line is " + std::to_string(line.size()) +
                      " characters long, but line " +
                      std::to_string(format_line) + " has " +
                      std::to_string(format_length));
    }

    TBankRecord record;
    bool is_bank = false;
    const std::string what = ParseLine(line, &record, &is_bank);
    if (!what.empty()) return fail(line_number, what);

    // A copy of the code: the record is packed, its fields must not be
    // bound to references.
    const uint32_t blz = record.Blz;
    if (is_bank) {
      // emplace keeps the first line number, so the error names both the first bank record and its
      // duplicate.
      const auto [it, inserted] = bank_line.emplace(blz, line_number);
      if (!inserted) {
        return fail(line_number,
                    "bank code " + std::to_string(blz) +
                        " has a second bank record (1); the first is on line " +
                        std::to_string(it->second));
      }
      banks.emplace_back(record, line_number);
    } else {
      // emplace does not overwrite, so only the first branch line of each code is kept.
      first_branch_line.emplace(blz, line_number);
    }
  }

  // A code with branches but no bank record has no directory entry; report
  // the earliest such branch line.
  size_t orphan_line = 0;
  uint32_t orphan_blz = 0;
  // Unordered-map iteration order is unspecified, so the smallest line number is chosen explicitly
  // to make the report independent of hashing.
  for (const auto& [blz, line] : first_branch_line) {
    if (bank_line.count(blz) == 0 && (orphan_line == 0 || line < orphan_line)) {
      orphan_line = line;
      orphan_blz = blz;
    }
  }
  if (orphan_line != 0) {
    return fail(orphan_line, "bank code " + std::to_string(orphan_blz) +
                                 " has branch records (2) but no bank record (1)");
  }
  // This error has no line number, and records are already empty from the clear at the start.
  if (banks.empty()) {
    *error = std::string(file_name) + ": no bank records (1) in the file";
    return false;
  }

  // Bank codes are unique at this point, so sorting by code gives one defined order.
  std::sort(banks.begin(), banks.end(), [](const auto& a, const auto& b) {
    return a.first.Blz < b.first.Blz;
  });
  records->reserve(banks.size());
  for (const auto& entry : banks) records->push_back(entry.first);
  // The flag is written only on success and only when the caller asks for it; long lines mean the
  // file carries IBAN rules.
  if (iban_rules != nullptr) *iban_rules = format_length == kBankLineLong;
  return true;
}

std::vector<UnknownRuleBank> BanksWithUnknownRules(
    const std::vector<TBankRecord>& records) {
  std::vector<UnknownRuleBank> banks;
  for (const TBankRecord& record : records) {
    // Records from short lines keep rule 0 from the zeroing in ParseLine.
    if (record.IbanRule > kHighestIbanRule) {
      banks.push_back({record.Blz, record.IbanRule,
                       std::string(BankText(record.Name27))});
    }
  }
  return banks;
}

std::string DescribeUnknownRuleBank(const UnknownRuleBank& bank) {
  // The text names the bank's code, its 27-character name, its rule, and the answer its IBANs get
  // by rule.
  return "bank " + std::to_string(bank.blz) + " (" + bank.short_name +
         ") has IBAN rule " + std::to_string(bank.rule) +
         ", newer than this version knows: its IBANs by rule answer \"" +
         kUnknownRule + "\"";
}

}  // namespace vel
