/*
 * Writes the tool's output: text lines passed through the console's encoding conversion to the
 * output stream, errors to the error stream with or without the "velcheck: " prefix, and JSON
 * objects unconverted.
 */
#include "tools/velcheck/console.h"

namespace vel {

void Console::Line(std::string_view latin1) const {
  const std::string text = encoding_.ToTerminal(latin1);
  // Written with its length, so embedded NUL bytes are not cut off as fputs would cut them.
  std::fwrite(text.data(), 1, text.size(), out_);
  std::fputc('\n', out_);
}

void Console::Error(std::string_view latin1) const {
  const std::string text = encoding_.ToTerminal(latin1);
  std::fputs("velcheck: ", err_);
  std::fwrite(text.data(), 1, text.size(), err_);
  std::fputc('\n', err_);
}

void Console::ErrorDetail(std::string_view latin1) const {
  const std::string text = encoding_.ToTerminal(latin1);
  std::fwrite(text.data(), 1, text.size(), err_);
  std::fputc('\n', err_);
}

void Console::Json(const JsonObject& object) const {
  const std::string text = object.Finish();
  std::fwrite(text.data(), 1, text.size(), out_);
  std::fputc('\n', out_);
}

}  // namespace vel
