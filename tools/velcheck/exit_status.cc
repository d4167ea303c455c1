/*
 * Maps each Verdict to its row of the exit status table; kError, or any value outside the enum,
 * gives kExitError.
 */
#include "tools/velcheck/exit_status.h"

#include "tools/velcheck/result_codes.h"

namespace vel {

int ExitStatusFor(Verdict verdict) {
  switch (verdict) {
    case Verdict::kValid:
      return kExitValid;
    case Verdict::kNoVerdict:
      return kExitNoVerdict;
    case Verdict::kInvalid:
      return kExitInvalid;
    case Verdict::kError:
      break;
  }
  return kExitError;
}

}  // namespace vel
