/*
 * Turns the update server's raw response header into result strings. AddLine receives each
 * received line, trims its line end, restarts on every status line, folds continuation lines and
 * records name/value pairs, which Find searches case-insensitively. ClassifyServerAnswer then
 * tests the status, the content type and Content-Disposition in that order, taking the name from
 * FileNameFromDisposition. IsAcceptableDownloadName separately decides whether a server-given name
 * may become a file.
 */
#include "base/update/update_response.h"

#include "base/text_util.h"

namespace vel {

namespace {

// Removes any run of trailing CR and LF, so "x\r\n", "x\n" and "x" all give "x".
std::string_view StripLineEnd(std::string_view line) {
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) {
    line.remove_suffix(1);
  }
  return line;
}

std::string_view StripBlanks(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
    text.remove_prefix(1);
  }
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
    text.remove_suffix(1);
  }
  return text;
}

// The code is the three characters after the first blank. "HTTP/2 503" gives 503. "HTTP/1.1 20
// Short" gives 0 because the third character is a blank, and "HTTP/1.1 2000 Long" gives 0 because
// a fourth digit follows.
int ParseStatusCode(std::string_view status_line) {
  const size_t blank = status_line.find(' ');
  if (blank == std::string_view::npos) return 0;
  std::string_view rest = status_line.substr(blank + 1);
  if (rest.size() < 3) return 0;
  int code = 0;
  for (int i = 0; i < 3; ++i) {
    if (rest[i] < '0' || rest[i] > '9') return 0;
    code = code * 10 + (rest[i] - '0');
  }
  if (rest.size() > 3 && rest[3] != ' ') return 0;
  return code;
}

}  // namespace

void THttpResponseHeader::AddLine(std::string_view raw_line) {
  const std::string_view line = StripLineEnd(raw_line);
  // A new status line replaces the old one and drops the fields collected so far, so the headers
  // of an interim "100 Continue" response do not leak into the final one.
  if (line.substr(0, 5) == "HTTP/") {
    status_line_ = std::string(line);
    status_code_ = ParseStatusCode(line);
    fields_.clear();
    return;
  }
  if (line.empty()) return;
  // A continuation is appended to the last field's value after a single space. It is dropped if no
  // field exists yet or if it is blank.
  if (line.front() == ' ' || line.front() == '\t') {
    if (!fields_.empty()) {
      const std::string_view more = StripBlanks(line);
      if (!more.empty()) {
        std::string& value = fields_.back().second;
        if (!value.empty()) value.push_back(' ');
        value.append(more);
      }
    }
    return;
  }
  const size_t colon = line.find(':');
  // Lines without a colon, or with an empty name, are ignored.
  if (colon == std::string_view::npos || colon == 0) return;
  fields_.emplace_back(std::string(StripBlanks(line.substr(0, colon))),
                       std::string(StripBlanks(line.substr(colon + 1))));
}

std::optional<std::string> THttpResponseHeader::Find(
    std::string_view name) const {
  for (const auto& [field, value] : fields_) {
    // The first match wins, so a later duplicate such as a second Content-Type is never seen.
    if (EqualsIgnoreCase(field, name)) return value;
  }
  return std::nullopt;
}

std::optional<std::string> FileNameFromDisposition(std::string_view value) {
  const size_t marker = value.find(kFileNameMarker);
  if (marker == std::string_view::npos) return std::nullopt;
  // sizeof counts the terminating NUL, so subtracting 1 gives the length of `filename="`.
  const size_t start = marker + sizeof(kFileNameMarker) - 1;
  // The last character of the value is the closing quote; when the marker
  // itself ends the value there is nothing in between.
  if (start >= value.size()) return std::string();
  // Drops the last character without checking that it is a quote: `filename="a"; x` yields `a"; `.
  return std::string(value.substr(start, value.size() - 1 - start));
}

TServerAnswer ClassifyServerAnswer(const THttpResponseHeader& header) {
  TServerAnswer answer{TServerAnswerKind::kOtherStatus, "", ""};
  // Any status but 200, including 0 from an unparsable status line, gives "-<code> <status line>",
  // for example "-404 HTTP/1.1 404 Not Found".
  if (header.status_code() != 200) {
    // Built in a local string and moved: GCC 12 at -O3 warns falsely
    // (-Wrestrict) about a literal put in front of a temporary string.
    std::string result = std::to_string(header.status_code());
    result += ' ';
    result += header.status_line();
    answer.result = '-' + std::move(result);
    return answer;
  }
  const std::optional<std::string> type = header.Find("Content-Type");
  // Exact comparison: "application/octet-stream; charset=binary" counts as the wrong type, and so
  // does a missing Content-Type.
  if (!type || *type != kPackageContentType) {
    answer.kind = TServerAnswerKind::kWrongType;
    answer.result = "-200 " + header.status_line();
    return answer;
  }
  const std::optional<std::string> disposition =
      header.Find("Content-Disposition");
  if (!disposition) {
    answer.kind = TServerAnswerKind::kNoDisposition;
    answer.result = "-200 No Content-Disposition";
    return answer;
  }
  std::optional<std::string> name = FileNameFromDisposition(*disposition);
  // `filename=""` and a bare `filename="` both produce an empty name and are reported like a
  // missing one.
  if (!name || name->empty()) {
    answer.kind = TServerAnswerKind::kNoFileName;
    answer.result = "-200 No filename";
    return answer;
  }
  answer.kind = TServerAnswerKind::kPackage;
  answer.file_name = *name;
  answer.result = "+" + *name;
  return answer;
}

bool IsAcceptableDownloadName(std::string_view name, std::string* reason) {
  auto refuse = [reason](const char* text) {
    if (reason) *reason = text;
    return false;
  };
  if (name.empty()) return refuse("leerer Dateiname");
  if (name.size() > 128) return refuse("Dateiname zu lang");
  for (char c : name) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F) return refuse("Steuerzeichen im Dateinamen");
    if (c == '/' || c == '\\') return refuse("Verzeichnis im Dateinamen");
  }
  // ".." anywhere in the name is refused, including "a..b.lbz" and "..lbz".
  if (name.find("..") != std::string_view::npos) {
    return refuse("\"..\" im Dateinamen");
  }
  if (name.front() == '.') return refuse("versteckter Dateiname");
  constexpr std::string_view kExtension = ".lbz";
  // Requires at least one character before ".lbz". A name of just ".lbz" is already refused by the
  // leading-dot rule above.
  if (name.size() <= kExtension.size() ||
      !EqualsIgnoreCase(name.substr(name.size() - kExtension.size()),
                        kExtension)) {
    return refuse("kein Paket (Endung .lbz erwartet)");
  }
  return true;
}

}  // namespace vel
