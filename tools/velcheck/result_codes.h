// What the account-check codes mean to the tool: the verdict a person or a
// script acts on, the deletion notice carried by codes of 100 and above, and
// the exit status.
#ifndef VEL_TOOLS_VELCHECK_RESULT_CODES_H_
#define VEL_TOOLS_VELCHECK_RESULT_CODES_H_

#include <string>

#include "tools/velcheck/exit_status.h"

namespace vel {

// Codes the libraries give when no data package answers, and when the
// service failed inside.
inline constexpr int kNoDataPackageCode = -999;
inline constexpr int kServiceFailureCode = -998;

// The library's text for -999; the library itself can only answer "-999"
// when no data package is loaded, so the tool supplies it.
inline constexpr char kNoDataPackageText[] =
    "Datendatei ist nicht geladen und konnte auch nicht geladen werden";
inline constexpr char kServiceFailureText[] =
    "the data package failed inside the call (-998)";

enum class Verdict {
  kValid,      // code 0
  kNoVerdict,  // 1 to 4: no check possible, the input is not known to be bad
  kInvalid,    // -3 to -1, 11 to 21: bank code or account number not valid
  kError,      // -999, -998 and any code the tool does not know
};

enum class DeletionNotice {
  kNone,
  kNoSuccessor,  // code 100 + x: bank code about to go, no successor known
  kSuccessor,    // code 200 + x: bank code about to go, successor known
};

struct CodeMeaning {
  int code = 0;       // as the library answered
  int base_code = 0;  // without the deletion offset
  DeletionNotice notice = DeletionNotice::kNone;
  Verdict verdict = Verdict::kError;
};

// Splits off the deletion offset (200 first, else 100, one subtraction) and
// classifies the rest.
CodeMeaning InterpretCode(int code);

// "valid", "no-verdict", "invalid", "error".
const char* VerdictName(Verdict verdict);
// "none", "no-successor", "successor".
const char* DeletionNoticeName(DeletionNotice notice);

// True for the codes that mean the tool got no real answer.
inline bool IsDataErrorCode(int code) {
  return code == kNoDataPackageCode || code == kServiceFailureCode;
}

}  // namespace vel

#endif  // VEL_TOOLS_VELCHECK_RESULT_CODES_H_
