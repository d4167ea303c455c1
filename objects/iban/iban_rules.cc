/*
 * Applies a bank's IBAN rule over the open bank directory. Convert normalizes the bank code and
 * account, then runs the routine registered for the record's rule number, which leaves in the
 * caller's strings the values the IBAN is built from. DetermineBic, the common last step of the
 * rules, tests the account or checks its form and then follows successor links to the BIC.
 * CorrectSub turns the sub-account verdict into an account or an error text.
 */
#include "objects/iban/iban_rules.h"

#include <string>

#include "base/vel_base_object.h"
#include "objects/check/bank_directory.h"
#include "objects/check/check_digits.h"
#include "objects/data/release_data.h"
#include "objects/iban/account_text.h"
#include "objects/iban/rule_routines.h"
#include "objects/iban/sub_account.h"

namespace vel {

namespace {

// A character, not the literal "*", in front of the temporary: GCC 12 at
// -O3 warns falsely (-Wrestrict) about a literal there.
std::string ErrorWithCode(int code) { return '*' + std::to_string(code); }

// Codes 0..10 pass; any other code, negative ones included, becomes "*<code>". So 13 gives "*13",
// and -1, an unknown bank, gives "*-1".
bool AcceptableTestResult(int code) { return code >= 0 && code <= 10; }

// "*11" / "*12" when `account` is not ten digits, else empty.
std::string AccountFormError(std::string_view account) {
  // Length is tested before the characters, so an eleven-character text with a letter answers
  // "*11". Shorter and empty accounts pass, since nothing pads here.
  if (account.size() > 10) return ErrorWithCode(kCheckTooLong);
  for (char c : account) {
    if (c < '0' || c > '9') return ErrorWithCode(kCheckNotDigit);
  }
  return std::string();
}

}  // namespace

std::string Convert(const TVelBaseObjectClass& check_class,
                    std::string& bank_code, std::string& account) {
  bank_code = std::string(TrimBlanks(bank_code));
  const Integer index = GetBankIndexByString(bank_code);
  // The unknown bank is reported before the missing rules, so a release without rules still
  // answers "*-1" for such a code. The account is not touched on either early return.
  if (index < 0) return kUnknownBank;
  if (!CurrentRelease().iban_rules) return kNoIbanRules;
  account = std::string(TrimBlanks(account));
  PadAccount(account);
  const TBankRecord record = GetBankByIndex(index);
  const RuleRoutine routine = FindRuleRoutine(record.IbanRule);
  if (routine == nullptr) return kUnknownRule;
  RuleContext context{check_class, bank_code, account};
  return routine(context);
}

std::string DetermineBic(const TVelBaseObjectClass& check_class,
                         const std::string& bank_code,
                         const std::string& account,
                         bool check_account) {
  if (check_account) {
    const Integer code =
        check_class.TestBlzKto(bank_code, account);
    if (!AcceptableTestResult(code)) return ErrorWithCode(code);
  } else {
    std::string form_error = AccountFormError(account);
    if (!form_error.empty()) return form_error;
  }
  Integer index = GetBankIndexByString(bank_code);
  if (index < 0) return kSuccessorChainBroken;
  TBankRecord record = GetBankByIndex(index);
  int links = 0;
  while (record.SuccessorBlz != 0) {
    // Tested before the next link is counted: exactly 100 links can be followed, the 101st answers
    // "*I4", and a cycle ends the same way.
    if (links == kMaxSuccessorLinks) return kSuccessorChainBroken;
    ++links;
    index = GetBankIndexByInteger(record.SuccessorBlz);
    if (index < 0) return kSuccessorChainBroken;
    record = GetBankByIndex(index);
  }
  return std::string(BankText(record.Bic));
}

int CheckMethodOfBank(std::string_view bank_code) {
  const Integer index = GetBankIndexByString(bank_code);
  if (index < 0) return -1;
  return GetBankByIndex(index).Rule;
}

std::string CorrectSub(std::string_view bank_code, std::string_view account) {
  const int method = CheckMethodOfBank(bank_code);
  switch (DecideSubAccount(method, bank_code, account)) {
    case SubAccountVerdict::kNotApplicable:
    case SubAccountVerdict::kOnlyAValid:
      return std::string(account);
    case SubAccountVerdict::kReadingARefused:
      return kCorrectSubReadingARefused;
    case SubAccountVerdict::kReadingBRefused:
      return kCorrectSubReadingBRefused;
    case SubAccountVerdict::kBothValid:
    case SubAccountVerdict::kOnlyBValid:
      return ShiftedReading(account);
    case SubAccountVerdict::kNeitherValid:
      return kCorrectSubNeitherValid;
  }
  return std::string(account);
}

}  // namespace vel
