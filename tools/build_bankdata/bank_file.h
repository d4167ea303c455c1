// Reader of the central bank's bank-code file: fixed-width ISO-8859-1 text,
// one record per line (LF or CRLF), 168 characters per record, or 174 when
// the record ends with the IBAN rule. Each bank code has exactly one record
// marked "1" (the bank) and any number marked "2" (its branches); the bank
// records become the bank directory. Field positions: doc/release_build.md.
#ifndef VEL_TOOLS_BUILD_BANKDATA_BANK_FILE_H_
#define VEL_TOOLS_BUILD_BANKDATA_BANK_FILE_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "objects/check/bank_record.h"

namespace vel {

// Record lengths of the two formats, without the line end.
inline constexpr size_t kBankLineShort = 168;  // no IBAN rule
inline constexpr size_t kBankLineLong = 174;   // with the IBAN rule

// Reads `content`, the whole file named `file_name` (the name only appears
// in error texts). On success fills `records` with one record per bank code,
// sorted by bank code, and returns true. Every line is checked, branch lines
// too; the first malformed line stops the reading: returns false with
// "<file_name>:<line>: <what is wrong>" in `error`. With `iban_rules`,
// tells whether the file has the IBAN rules (174-character records); a file
// without them gives every bank rule 0.
bool ReadBankFile(std::string_view file_name, std::string_view content,
                  std::vector<TBankRecord>* records, std::string* error,
                  bool* iban_rules = nullptr);

// A bank whose IBAN rule number is newer than the catalogue of the engine
// (above kHighestIbanRule): its IBAN derivation by rule answers "*1".
struct UnknownRuleBank {
  uint32_t blz;
  uint16_t rule;
  std::string short_name;  // Latin-1, as in the file
};

// The banks of `records` with such a rule, in the order of `records`.
std::vector<UnknownRuleBank> BanksWithUnknownRules(
    const std::vector<TBankRecord>& records);

// One line for a build's report: "bank 12345678 (Name) has IBAN rule 56, ...".
std::string DescribeUnknownRuleBank(const UnknownRuleBank& bank);

// Why a file without IBAN rules is refused unless asked for explicitly.
inline constexpr char kMissingIbanRulesReason[] =
    "the records have 168 characters, without the IBAN rules; a data package "
    "built from it derives no IBAN by rule (every bank answers \"*IBAN-Regeln "
    "fehlen in dieser Datenversion\"). Use the file with 174-character "
    "records, or ask for such a package with --without-iban-rules";

}  // namespace vel

#endif  // VEL_TOOLS_BUILD_BANKDATA_BANK_FILE_H_
