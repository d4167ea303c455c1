#include "tools/velcheck/bulk_line.h"

namespace vel {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace

BulkLine ParseBulkLine(std::string_view line) {
  BulkLine result;
  const std::string_view trimmed = TrimBlanks(line);
  if (trimmed.empty()) return result;
  result.kind = BulkLine::Kind::kMalformed;
  if (trimmed.find('\0') != std::string_view::npos) {
    result.problem = "the line contains a NUL byte";
    return result;
  }
  const size_t separator = trimmed.find(';');
  if (separator == std::string_view::npos) {
    result.problem = "expected BLZ;ACCOUNT, found no ';'";
    return result;
  }
  if (trimmed.find(';', separator + 1) != std::string_view::npos) {
    result.problem = "expected BLZ;ACCOUNT, found more than one ';'";
    return result;
  }
  result.kind = BulkLine::Kind::kEntry;
  result.blz = TrimBlanks(trimmed.substr(0, separator));
  result.account = TrimBlanks(trimmed.substr(separator + 1));
  return result;
}

}  // namespace vel
