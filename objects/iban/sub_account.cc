/*
 * Decides which of the two readings of an account, as it stands and shifted, pass the
 * single-position check of methods 13, 63 and 76. Both readings are prepared into bank and account
 * digits before either is checked. A reading that cannot be prepared ends the decision with a
 * refusal verdict.
 */
#include "objects/iban/sub_account.h"

#include <string>

#include "objects/check/check_digits.h"
#include "objects/iban/account_text.h"

namespace vel {

namespace {

// The method's check of the account in the position given, without its
// retry on the shifted number.
bool SinglePositionValid(int method, const BankDigits& b,
                         const AccountDigits& d) {
  // Methods other than 13, 63 and 76 have no single-position check here and count as invalid.
  switch (method) {
    case 13:
      return Method13Single(b, d) == kCheckValid;
    case 63:
      return Method63Single(b, d) == kCheckValid;
    case 76:
      return Method76Single(b, d) == kCheckValid;
    default:
      return false;
  }
}

}  // namespace

bool HasSubAccounts(int method) {
  return method == 13 || method == 63 || method == 76;
}

SubAccountVerdict DecideSubAccount(int method, std::string_view bank_code,
                                   std::string_view account) {
  if (!HasSubAccounts(method) || !StartsWith(account, "00")) {
    return SubAccountVerdict::kNotApplicable;
  }
  const std::string reading_b = ShiftedReading(account);
  BankDigits bank_a, bank_b;
  AccountDigits digits_a, digits_b;
  // Reading A is prepared first, so when both readings fail to prepare the verdict is
  // kReadingARefused.
  if (PrepareDigits(bank_code, account, bank_a, digits_a) != kCheckValid) {
    return SubAccountVerdict::kReadingARefused;
  }
  if (PrepareDigits(bank_code, reading_b, bank_b, digits_b) != kCheckValid) {
    return SubAccountVerdict::kReadingBRefused;
  }
  const bool a_valid = SinglePositionValid(method, bank_a, digits_a);
  const bool b_valid = SinglePositionValid(method, bank_b, digits_b);
  // When both readings pass, kBothValid is returned and the caller has to choose between them.
  if (a_valid && b_valid) return SubAccountVerdict::kBothValid;
  if (a_valid) return SubAccountVerdict::kOnlyAValid;
  if (b_valid) return SubAccountVerdict::kOnlyBValid;
  return SubAccountVerdict::kNeitherValid;
}

}  // namespace vel
