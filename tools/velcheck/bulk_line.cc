#include "tools/velcheck/bulk_line.h"

#include <algorithm>
#include <string>

#include "base/text_util.h"

namespace vel {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

}  // namespace

BulkLine ParseBulkLine(std::string_view line, const BulkFormat& format) {
  BulkLine result;
  if (Trim(line).empty()) return result;
  result.kind = BulkLine::Kind::kMalformed;
  if (line.find('\0') != std::string_view::npos) {
    result.problem = "the line contains a NUL byte";
    return result;
  }
  const size_t needed = std::max(format.blz_column, format.account_column);
  size_t column = 0;
  size_t at = 0;
  for (;;) {
    ++column;
    while (at < line.size() && IsBlank(line[at])) ++at;
    std::string field;
    if (at < line.size() && line[at] == '"') {
      ++at;
      bool closed = false;
      while (at < line.size()) {
        if (line[at] == '"') {
          if (at + 1 < line.size() && line[at + 1] == '"') {
            field += '"';
            at += 2;
            continue;
          }
          ++at;
          closed = true;
          break;
        }
        field += line[at++];
      }
      if (!closed) {
        result.problem = "field " + std::to_string(column) +
                         ": a quoted field is not closed";
        return result;
      }
      while (at < line.size() && IsBlank(line[at])) ++at;
      if (at < line.size() && line[at] != format.delimiter) {
        result.problem = "field " + std::to_string(column) +
                         ": text after the closing quote";
        return result;
      }
    } else {
      const size_t end = line.find(format.delimiter, at);
      field = std::string(
          Trim(line.substr(at, end == std::string_view::npos ? end : end - at)));
      at = end == std::string_view::npos ? line.size() : end;
    }
    if (column == format.blz_column) result.blz = field;
    if (column == format.account_column) result.account = field;
    if (at >= line.size()) break;
    ++at;  // the delimiter
  }
  if (column < needed) {
    result.problem = "expected at least " + std::to_string(needed) +
                     " fields separated by '" + std::string(1, format.delimiter) +
                     "', found " + std::to_string(column);
    return result;
  }
  result.kind = BulkLine::Kind::kEntry;
  return result;
}

}  // namespace vel
