// Arbitrary response header lines: parsing, the answer forms and the file
// name rules must hold for any input.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "base/update/update_response.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  vel::THttpResponseHeader header;
  size_t start = 0;
  while (start < input.size()) {
    size_t end = input.find('\n', start);
    if (end == std::string_view::npos) end = input.size() - 1;
    header.AddLine(input.substr(start, end - start + 1));
    start = end + 1;
  }
  const vel::TServerAnswer answer = vel::ClassifyServerAnswer(header);
  if (answer.result.empty()) std::abort();
  if (answer.kind == vel::TServerAnswerKind::kPackage) {
    if (answer.file_name.empty() || answer.result != "+" + answer.file_name) {
      std::abort();
    }
  } else if (answer.result[0] != '-') {
    std::abort();
  }
  std::string reason;
  if (vel::IsAcceptableDownloadName(answer.file_name, &reason)) {
    // An accepted name never leaves the directory.
    if (answer.file_name.find('/') != std::string::npos ||
        answer.file_name.find("..") != std::string::npos ||
        answer.file_name[0] == '.') {
      std::abort();
    }
  }
  (void)vel::FileNameFromDisposition(input);
  return 0;
}
