// The bulk check: reads "BLZ;ACCOUNT" lines and writes one answer line for
// each, streaming, in constant memory. A malformed line is reported with its
// number on standard error and skipped; blank lines are skipped silently.
//
// Text answers are "BLZ;ACCOUNT;CODE;TEXT" with bank code and account number
// as read and TEXT in the terminal's encoding (it may contain ";" itself, so
// it is the last field). JSON answers are one object per line:
// {"line":N,"blz":..,"account":..,"code":..,"text":..,"result":..,
//  "deletion":..}.
//
// A data error (-999, -998) stops the run at the line where it occurs.
#ifndef VEL_TOOLS_VELCHECK_BULK_PROCESSOR_H_
#define VEL_TOOLS_VELCHECK_BULK_PROCESSOR_H_

#include <cstdint>
#include <cstdio>
#include <string>
#include <unordered_map>

#include "tools/velcheck/account_checker.h"
#include "tools/velcheck/line_reader.h"
#include "tools/velcheck/text_encoding.h"

namespace vel {

struct BulkTotals {
  uint64_t checked = 0;     // lines answered
  uint64_t valid = 0;
  uint64_t no_verdict = 0;  // no check possible for the account
  uint64_t invalid = 0;
  uint64_t unknown = 0;     // answered with a code the tool does not know
  uint64_t malformed = 0;   // lines reported on standard error
  bool data_error = false;  // the run stopped at a data error
  bool read_error = false;  // reading the input failed
};

class BulkProcessor {
 public:
  // `checker` answers; `out` gets the answers, `err` the reports. Input is
  // read in the terminal's `encoding`; `json` selects JSON answers.
  BulkProcessor(AccountChecker* checker, FILE* out, FILE* err,
                TerminalEncoding encoding, bool json);

  // Processes every line of `reader` (or up to a data error) and flushes
  // `out`. `input_name` names the input in read-error reports.
  BulkTotals Run(LineReader* reader, const std::string& input_name);

  // 2 after a data error, read error, malformed line or unknown code; else
  // 1 when a line was invalid; else 3 when a line had no verdict; else 0.
  static int ExitStatus(const BulkTotals& totals);

 private:
  // Answers one entry; false on a data error.
  bool CheckEntry(uint64_t line_number, std::string_view blz,
                  std::string_view account, BulkTotals* totals);
  // The code's text, in the terminal's encoding or (for JSON) UTF-8,
  // remembered for the codes seen so far.
  const std::string& TextOf(int code);
  void ReportMalformed(uint64_t line_number, const char* problem);

  AccountChecker* checker_;
  FILE* out_;
  FILE* err_;
  TerminalEncoding encoding_;
  bool json_;
  std::unordered_map<int, std::string> texts_;
  std::string scratch_;  // the answer line being built
};

}  // namespace vel

#endif  // VEL_TOOLS_VELCHECK_BULK_PROCESSOR_H_
