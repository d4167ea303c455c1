#include "tools/velcheck/result_codes.h"

namespace vel {

namespace {

Verdict ClassifyBaseCode(int code) {
  if (code == VEL_CHECK_OK) return Verdict::kValid;
  if (code >= VEL_CHECK_UNKNOWN_METHOD && code <= VEL_CHECK_NOT_POSSIBLE) {
    return Verdict::kNoVerdict;
  }
  if ((code >= VEL_CHECK_BANK_DELETED_SUCCESSOR &&
       code <= VEL_CHECK_UNKNOWN_BANK) ||
      (code >= VEL_CHECK_TOO_LONG && code <= VEL_CHECK_NEED_SEVEN_OR_EIGHT)) {
    return Verdict::kInvalid;
  }
  return Verdict::kError;
}

}  // namespace

CodeMeaning InterpretCode(int code) {
  CodeMeaning meaning;
  meaning.code = code;
  meaning.base_code = code;
  if (code >= VEL_CHECK_DELETION_SUCCESSOR) {
    meaning.base_code = code - VEL_CHECK_DELETION_SUCCESSOR;
    meaning.notice = DeletionNotice::kSuccessor;
  } else if (code >= VEL_CHECK_DELETION_NO_SUCCESSOR) {
    meaning.base_code = code - VEL_CHECK_DELETION_NO_SUCCESSOR;
    meaning.notice = DeletionNotice::kNoSuccessor;
  }
  meaning.verdict = ClassifyBaseCode(meaning.base_code);
  // A deletion notice only comes with a result of the check-digit engine;
  // anything else behind the offset is not a code the tool understands.
  if (meaning.notice != DeletionNotice::kNone &&
      (meaning.base_code < VEL_CHECK_OK ||
       meaning.base_code > VEL_CHECK_NEED_SEVEN_OR_EIGHT)) {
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
