// The account-check library as the commands use it: its C calls with the
// answers "-999" and "-998" of a missing or failing data package turned into
// codes the tool can report.
#ifndef VEL_TOOLS_VELCHECK_LIBRARY_CALLS_H_
#define VEL_TOOLS_VELCHECK_LIBRARY_CALLS_H_

#include <string>

#include "tools/velcheck/account_checker.h"
#include "tools/velcheck/library_functions.h"

namespace vel {

// -999 or -998 when `text` is the library's string answer for a missing or
// failing data package, else 0.
int DataErrorOfText(const std::string& text);

// The account-check library's text for `code`; for -999 and -998, and
// whenever the library cannot answer, the tool's own text of the data error.
std::string LibraryErrorMessage(const LibraryFunctions& functions, int code);

// A string call's answer as a std::string (null counts as empty).
std::string LibraryText(const char* text);

// The account check of libVelCheck, through `functions` (which must stay
// alive as long as the checker).
class LibraryAccountChecker : public AccountChecker {
 public:
  explicit LibraryAccountChecker(const LibraryFunctions& functions)
      : functions_(functions) {}
  int TestBlzKto(const std::string& blz, const std::string& account) override {
    return functions_.VelCheckTestBlzKto(blz.c_str(), account.c_str());
  }
  std::string ErrorMessage(int code) override {
    return LibraryErrorMessage(functions_, code);
  }

 private:
  const LibraryFunctions& functions_;
};

}  // namespace vel

#endif  // VEL_TOOLS_VELCHECK_LIBRARY_CALLS_H_
