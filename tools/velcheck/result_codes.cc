/*
 * Turns a library result code into a CodeMeaning. InterpretCode subtracts a deletion offset of 200
 * or 100 once, and ClassifyBaseCode maps what is left to a verdict. VerdictName and
 * DeletionNoticeName give the fixed strings used in output, with "error" and "none" as their
 * fallbacks.
 */
#include "tools/velcheck/result_codes.h"

namespace vel {

namespace {

Verdict ClassifyBaseCode(int code) {
  if (code == 0) return Verdict::kValid;
  if (code >= 1 && code <= 4) return Verdict::kNoVerdict;
  if ((code >= -3 && code <= -1) || (code >= 11 && code <= 21)) {
    return Verdict::kInvalid;
  }
  // Everything else is an error: -999, -998, 5 to 10, 22 and above, and -4 and below.
  return Verdict::kError;
}

}  // namespace

CodeMeaning InterpretCode(int code) {
  CodeMeaning meaning;
  meaning.code = code;
  meaning.base_code = code;
  // 200 is checked first, so 213 gives base 13 with a successor. There is only one subtraction, so
  // 300 gives base 100.
  if (code >= 200) {
    meaning.base_code = code - 200;
    meaning.notice = DeletionNotice::kSuccessor;
  } else if (code >= 100) {
    meaning.base_code = code - 100;
    meaning.notice = DeletionNotice::kNoSuccessor;
  }
  meaning.verdict = ClassifyBaseCode(meaning.base_code);
  // A deletion notice only comes with a result of the check-digit engine;
  // anything else behind the offset is not a code the tool understands.
  if (meaning.notice != DeletionNotice::kNone &&
      (meaning.base_code < 0 || meaning.base_code > 21)) {
    meaning.verdict = Verdict::kError;
  }
  return meaning;
}

const char* VerdictName(Verdict verdict) {
  switch (verdict) {
    case Verdict::kValid:
      return "valid";
    case Verdict::kNoVerdict:
      return "no-verdict";
    case Verdict::kInvalid:
      return "invalid";
    case Verdict::kError:
      // kError falls through to the "error" after the switch. A value outside the enumerators gets
      // the same answer.
      break;
  }
  return "error";
}

const char* DeletionNoticeName(DeletionNotice notice) {
  switch (notice) {
    case DeletionNotice::kNoSuccessor:
      return "no-successor";
    case DeletionNotice::kSuccessor:
      return "successor";
    case DeletionNotice::kNone:
      break;
  }
  return "none";
}

}  // namespace vel
