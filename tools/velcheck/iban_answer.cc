/*
 * Reads the text answers of the IBAN derivation into an IbanAnswer, and provides the form checks
 * and treatment names the tool uses before it asks. InterpretIbanResult sorts an answer by its
 * start: the two data error codes first, then refusals starting with "*" or empty, and anything
 * else as an IBAN with an optional BIC after "~". DescribeIbanRefusal puts into words the refusals
 * that carry no number.
 */
#include "tools/velcheck/iban_answer.h"

#include "tools/velcheck/result_codes.h"

namespace vel {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The integer of "-?[0-9]{1,6}", else nullopt.
std::optional<int> ParseSmallInteger(std::string_view text) {
  // Accepts an optional minus and then one to six digits, so the value stays far inside int;
  // "*1234567" and "*-" give nullopt.
  bool negative = false;
  if (!text.empty() && text.front() == '-') {
    negative = true;
    text.remove_prefix(1);
  }
  if (text.empty() || text.size() > 6) return std::nullopt;
  int value = 0;
  for (char c : text) {
    if (!IsDigit(c)) return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return negative ? -value : value;
}

}  // namespace

bool IsBankCodeForm(std::string_view blz) {
  if (blz.size() != 8) return false;
  for (char c : blz) {
    if (!IsDigit(c)) return false;
  }
  return true;
}

int AccountFormCode(std::string_view account) {
  // Length is checked before the characters, so "1234567890a" gives 11, not 12.
  if (account.size() > 10) return 11;
  bool all_zero = true;
  for (char c : account) {
    if (!IsDigit(c)) return 12;
    if (c != '0') all_zero = false;
  }
  // An empty account counts as all zeros and gives 14.
  return all_zero ? 14 : 0;
}

const char* TreatmentSuffix(IbanTreatment treatment) {
  switch (treatment) {
    case IbanTreatment::kRules:
      return "*";
    case IbanTreatment::kCheck:
      return "+";
    case IbanTreatment::kNone:
      break;
  }
  return "";
}

const char* TreatmentName(IbanTreatment treatment) {
  switch (treatment) {
    case IbanTreatment::kRules:
      return "rules";
    case IbanTreatment::kCheck:
      return "check";
    case IbanTreatment::kNone:
      break;
  }
  return "none";
}

IbanAnswer InterpretIbanResult(const std::string& result) {
  IbanAnswer answer;
  // Checked before the refusal test, since these codes do not start with "*".
  if (result == "-999" || result == "-998") {
    answer.kind = IbanAnswer::Kind::kDataError;
    answer.code = result == "-999" ? kNoDataPackageCode : kServiceFailureCode;
    return answer;
  }
  // An empty answer is refused too, with no code.
  if (result.empty() || result.front() == '*') {
    answer.kind = IbanAnswer::Kind::kRefused;
    answer.refusal = result;
    if (!result.empty()) {
      // The text after "*": "*13" gives 13, while "*24 NS" gives nullopt because of the blank.
      answer.code = ParseSmallInteger(std::string_view(result).substr(1));
    }
    return answer;
  }
  answer.kind = IbanAnswer::Kind::kIban;
  // Splits at the first "~"; a trailing "~" gives a BIC that is present but empty, unlike an
  // answer without "~".
  const size_t tilde = result.find('~');
  if (tilde == std::string::npos) {
    answer.iban = result;
  } else {
    answer.iban = result.substr(0, tilde);
    answer.bic = result.substr(tilde + 1);
  }
  return answer;
}

std::string DescribeIbanRefusal(std::string_view refusal) {
  if (refusal == "*24 NS") {
    return "the bank's IBAN rules forbid deriving an IBAN for this account";
  }
  if (refusal == "*24 UN") {
    return "the account number is valid both as it stands and read as a "
           "sub-account number; the IBAN would be ambiguous";
  }
  if (refusal == "*24 I1" || refusal == "*24 I5") {
    return "the account number as it stands cannot be checked";
  }
  if (refusal == "*24 I2" || refusal == "*24 I6") {
    return "the account number read as a sub-account number cannot be "
           "checked";
  }
  if (refusal == "*24 I3") {
    return "the account number is valid neither as it stands nor read as a "
           "sub-account number";
  }
  if (refusal == "*I4") {
    return "the successor of the bank code cannot be followed in the bank "
           "directory";
  }
  // Compared against the constant from result_codes.h.
  if (refusal == VEL_CHECK_IBAN_NO_RULES) {
    return "the bank data were built from a file without IBAN rules; no "
           "IBAN can be derived by rule with them";
  }
  // An empty refusal gets its own text; any other unknown refusal gets the general one.
  if (refusal.empty()) return "the derivation gave no result";
  return "the derivation was refused";
}

}  // namespace vel
