#include "objects/iban/get_iban.h"

#include "base/vel_base_object.h"
#include "objects/iban/account_text.h"
#include "objects/iban/iban_check.h"
#include "objects/iban/iban_rules.h"
#include "objects/iban/sub_account.h"

namespace vel {

namespace {

// The account number to build the IBAN from under the "+" treatment, or an
// error text in `error`.
void TestAndChooseReading(const TVelBaseObjectClass& check_class,
                          const std::string& bank_code, std::string& account,
                          std::string& error) {
  const Integer code = check_class.TestBlzKto(bank_code, account);
  if (code < 0 || code > 10) {
    // A character, not the literal "*", in front of the temporary: GCC 12
    // at -O3 warns falsely (-Wrestrict) about a literal there.
    error = '*' + std::to_string(code);
    return;
  }
  const int method = check_class.GetRule(bank_code);
  switch (DecideSubAccount(method, bank_code, account)) {
    case SubAccountVerdict::kNotApplicable:
    case SubAccountVerdict::kOnlyAValid:
      return;
    case SubAccountVerdict::kReadingARefused:
      error = kSubAccountReadingARefused;
      return;
    case SubAccountVerdict::kReadingBRefused:
      error = kSubAccountReadingBRefused;
      return;
    case SubAccountVerdict::kBothValid:
      error = kSubAccountAmbiguous;
      return;
    case SubAccountVerdict::kOnlyBValid:
      account = ShiftedReading(account);
      return;
    case SubAccountVerdict::kNeitherValid:
      error = kSubAccountNeitherValid;
      return;
  }
}

// Inserts a blank before the characters at positions 21, 17, 13, 9 and 5
// (counted from 1), as far as the text reaches them.
void FormatInGroups(std::string& iban) {
  for (size_t position : {21, 17, 13, 9, 5}) {
    if (position <= iban.size()) iban.insert(position - 1, 1, ' ');
  }
}

}  // namespace

std::string GetIban(const TVelBaseObjectClass& check_class,
                    std::string_view bank_code_text,
                    std::string_view account_text, bool formatted) {
  std::string bank_code(TrimBlanks(bank_code_text));
  std::string account(TrimBlanks(account_text));
  PadAccount(account);
  std::string error;
  std::string suffix;
  const char treatment = bank_code.size() > 8 ? bank_code[8] : ' ';
  if (treatment == '*') {
    bank_code.resize(8);
    std::string bic = Convert(check_class, bank_code, account);
    if (!bic.empty() && bic.front() == '*') {
      error = std::move(bic);
    } else {
      suffix.reserve(1 + bic.size());
      suffix.push_back('~');
      suffix.append(bic);
    }
  } else if (treatment == '+') {
    bank_code.resize(8);
    TestAndChooseReading(check_class, bank_code, account, error);
  }
  if (!error.empty()) return error;
  std::string iban = BuildGermanIban(bank_code, account, suffix);
  if (formatted) FormatInGroups(iban);
  return iban;
}

}  // namespace vel
