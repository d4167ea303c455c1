/*
 * Splits one input line at its single ';' into bank code and account number, each trimmed, and
 * classifies the line as blank, malformed or an entry.
 */
#include "tools/velcheck/bulk_line.h"

#include "base/text_util.h"

namespace vel {

BulkLine ParseBulkLine(std::string_view line) {
  BulkLine result;
  const std::string_view trimmed = Trim(line);
  if (trimmed.empty()) return result;
  // Every early return below leaves the kind malformed with a problem text; only a line with
  // exactly one ';' becomes an entry.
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
  result.blz = Trim(trimmed.substr(0, separator));
  result.account = Trim(trimmed.substr(separator + 1));
  return result;
}

}  // namespace vel
