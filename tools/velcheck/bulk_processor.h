// The bulk check: reads CSV lines with a bank code and an account number
// (bulk_line.h) and writes one answer line for every input line, in order,
// streaming, in constant memory. A malformed line is answered as such and
// also reported with its number on standard error.
//
// Text answers are "LINE;BLZ;ACCOUNT;CODE;TEXT" with bank code and account
// number as read and TEXT in the terminal's encoding (it may contain ";"
// itself, so it is the last field); a blank line gives "LINE;;;;", a
// malformed one "LINE;;;;PROBLEM", the header line (with `header`)
// "line;blz;account;code;text". JSON answers are one object per line:
// {"line":N,"blz":..,"account":..,"code":..,"text":..,"result":..,
//  "deletion":..}; {"line":N,"result":"blank"}, {"line":N,"result":"error",
// "text":PROBLEM} and {"line":1,"result":"header"} for the others. As one
// JSON array, the same objects between "[" and "]".
//
// A data error (-999, -998) stops the run at the line where it occurs.
#ifndef VEL_TOOLS_VELCHECK_BULK_PROCESSOR_H_
#define VEL_TOOLS_VELCHECK_BULK_PROCESSOR_H_

#include <cstdint>
#include <cstdio>
#include <string>
#include <unordered_map>
#include <utility>

#include "tools/velcheck/account_checker.h"
#include "tools/velcheck/bulk_line.h"
#include "tools/velcheck/json_writer.h"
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

struct BulkOptions {
  BulkFormat format;
  bool header = false;  // the first line names the columns
  enum class Output { kText, kJsonLines, kJsonArray };
  Output output = Output::kText;
};

class BulkProcessor {
 public:
  // `checker` answers; `out` gets the answers, `err` the reports. Input is
  // read in the terminal's `encoding`.
  BulkProcessor(AccountChecker* checker, FILE* out, FILE* err,
                TerminalEncoding encoding, BulkOptions options);
  // The default format, text or JSON lines.
  BulkProcessor(AccountChecker* checker, FILE* out, FILE* err,
                TerminalEncoding encoding, bool json);

  // Fields (`"key":value,...`) added at the end of every JSON answer.
  void set_json_tail(std::string fields) { json_tail_ = std::move(fields); }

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
  void ReportMalformed(uint64_t line_number, const std::string& problem);
  // Writes an answer: `text` (without line break) or the JSON object.
  void Write(const std::string& text, const JsonObject& object);
  bool json() const { return options_.output != BulkOptions::Output::kText; }

  AccountChecker* checker_;
  FILE* out_;
  FILE* err_;
  TerminalEncoding encoding_;
  BulkOptions options_;
  std::string json_tail_;
  bool first_object_ = true;
  std::unordered_map<int, std::string> texts_;
  std::string scratch_;  // the answer line being built
};

}  // namespace vel

#endif  // VEL_TOOLS_VELCHECK_BULK_PROCESSOR_H_
