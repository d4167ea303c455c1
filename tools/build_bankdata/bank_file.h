// Reader of the central bank's bank-code file: fixed-width ISO-8859-1 text,
// one record per line (LF or CRLF), 168 characters per record, or 174 when
// the record ends with the IBAN rule. Each bank code has exactly one record
// marked "1" (the bank) and any number marked "2" (its branches); the bank
// records become the bank directory. Field positions: doc/release_build.md.
#ifndef VEL_TOOLS_BUILD_BANKDATA_BANK_FILE_H_
#define VEL_TOOLS_BUILD_BANKDATA_BANK_FILE_H_

#include <cstddef>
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
// "<file_name>:<line>: <what is wrong>" in `error`.
bool ReadBankFile(std::string_view file_name, std::string_view content,
                  std::vector<TBankRecord>* records, std::string* error);

}  // namespace vel

#endif  // VEL_TOOLS_BUILD_BANKDATA_BANK_FILE_H_
