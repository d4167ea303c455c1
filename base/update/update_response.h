// The update server's answers: collecting the response header lines, the
// file name of a Content-Disposition header, the result strings of the check
// and the download, and the rules for a file name that may be stored.
//
// Pure functions on text; no I/O. Safe to call from any thread.
#ifndef VEL_BASE_UPDATE_UPDATE_RESPONSE_H_
#define VEL_BASE_UPDATE_UPDATE_RESPONSE_H_

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vel {

inline constexpr const char kPackageContentType[] = "application/octet-stream";
inline constexpr const char kFileNameMarker[] = "filename=\"";

// Header of the final HTTP response, built line by line as the lines arrive.
// A new status line (one that starts with "HTTP/") starts a new response, so
// interim answers such as "100 Continue" are forgotten.
class THttpResponseHeader {
 public:
  // One line as received, with or without its CR LF. Lines that are neither
  // a status line nor "Name: value" (for example the empty line that ends
  // the header) are ignored; a line starting with a blank or tab continues
  // the previous header's value.
  void AddLine(std::string_view line);

  // The first line of the response without its line end, e.g.
  // "HTTP/1.1 404 Not Found"; empty when none arrived.
  const std::string& status_line() const { return status_line_; }
  // The three-digit code of the status line; 0 when it has none.
  int status_code() const { return status_code_; }
  // Value of the first header called `name` (letter case ignored), without
  // surrounding blanks; nullopt when there is none.
  std::optional<std::string> Find(std::string_view name) const;

 private:
  std::string status_line_;
  int status_code_ = 0;
  std::vector<std::pair<std::string, std::string>> fields_;
};

// The file name in a Content-Disposition value: everything after the first
// `filename="` except the last character of the value (the closing quote).
// nullopt when the marker is missing; empty when nothing follows it.
std::optional<std::string> FileNameFromDisposition(std::string_view value);

// How the server answered the check or the download.
enum class TServerAnswerKind {
  kPackage,        // 200, octet-stream, file name found (may be empty)
  kNoDisposition,  // 200, octet-stream, no Content-Disposition header
  kNoFileName,     // 200, octet-stream, value without the file-name marker
  kWrongType,      // 200 with another content type
  kOtherStatus,    // any status other than 200
};

struct TServerAnswer {
  TServerAnswerKind kind;
  std::string file_name;  // for kPackage
  // "+name", "-200 No Content-Disposition", "-200 No filename",
  // "-200 <status line>" or "-<code> <status line>".
  std::string result;
};

// Classifies a complete response header. A package whose file name is empty
// counts as kNoFileName.
TServerAnswer ClassifyServerAnswer(const THttpResponseHeader& header);

// Whether a file name from the server may be stored in the data directory:
// not empty, at most 128 characters, no "/", "\", "..", control characters
// or leading ".", and ending in ".lbz" (letter case ignored) after at least
// one character. `reason` receives a short German explanation otherwise.
bool IsAcceptableDownloadName(std::string_view name, std::string* reason);

}  // namespace vel

#endif  // VEL_BASE_UPDATE_UPDATE_RESPONSE_H_
