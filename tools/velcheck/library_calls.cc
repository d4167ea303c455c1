/*
 * Handles the check library's string and code answers: it recognises the "-999" and "-998"
 * data-error answers and gives texts for the codes.
 */
#include "tools/velcheck/library_calls.h"

#include "tools/velcheck/result_codes.h"

namespace vel {

int DataErrorOfText(const std::string& text) {
  // For example, "-999" maps to kNoDataPackageCode; any other text, including an empty one, gives
  // 0.
  if (text == "-999") return kNoDataPackageCode;
  if (text == "-998") return kServiceFailureCode;
  return 0;
}

std::string LibraryText(const char* text) {
  return text != nullptr ? std::string(text) : std::string();
}

std::string LibraryErrorMessage(const LibraryFunctions& functions, int code) {
  // The two data-error codes get the tool's own texts without asking the library; other codes are
  // looked up, and a lookup that itself answers "-999" or "-998" is mapped the same way.
  if (code == kNoDataPackageCode) return kNoDataPackageText;
  if (code == kServiceFailureCode) return kServiceFailureText;
  const std::string text = LibraryText(functions.VelCheckGetErrorMessage(code));
  switch (DataErrorOfText(text)) {
    case kNoDataPackageCode:
      return kNoDataPackageText;
    case kServiceFailureCode:
      return kServiceFailureText;
    default:
      return text;
  }
}

}  // namespace vel
