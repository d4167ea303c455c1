// Where a command writes: standard output and error, in the terminal's
// encoding or as JSON lines.
#ifndef VEL_TOOLS_VELCHECK_CONSOLE_H_
#define VEL_TOOLS_VELCHECK_CONSOLE_H_

#include <cstdio>
#include <string>
#include <string_view>

#include "tools/velcheck/json_writer.h"
#include "tools/velcheck/text_encoding.h"

namespace vel {

class Console {
 public:
  Console(FILE* out, FILE* err, TerminalEncoding encoding)
      : out_(out), err_(err), encoding_(encoding) {}

  FILE* out() const { return out_; }
  FILE* err() const { return err_; }
  const TerminalEncoding& encoding() const { return encoding_; }

  // Machine-readable output instead of text.
  bool json() const { return json_; }
  void set_json(bool json) { json_ = json; }

  // A line of Latin-1 text on standard output, in the terminal's encoding.
  void Line(std::string_view latin1) const;
  // "velcheck: " and a line of Latin-1 text on standard error.
  void Error(std::string_view latin1) const;
  // A line of Latin-1 text on standard error, without the prefix (the
  // continuation of an error).
  void ErrorDetail(std::string_view latin1) const;
  // The object and a line break on standard output (always UTF-8).
  void Json(const JsonObject& object) const;

  // What the user typed, as a library text.
  std::string FromUser(std::string_view typed) const {
    return encoding_.FromTerminal(typed);
  }

 private:
  FILE* out_;
  FILE* err_;
  TerminalEncoding encoding_;
  bool json_ = false;
};

}  // namespace vel

#endif  // VEL_TOOLS_VELCHECK_CONSOLE_H_
