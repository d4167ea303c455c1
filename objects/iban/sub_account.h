// The two readings of an account number that may carry a two-digit
// sub-account number (banks with check-digit method 13, 63 or 76): reading
// A is the account number as it stands, reading B its digits 3 to 10
// followed by "00". This decides which readings pass the method's
// single-position check; the IBAN derivation and the IBAN rules draw
// different conclusions from the verdict.
#ifndef VEL_OBJECTS_IBAN_SUB_ACCOUNT_H_
#define VEL_OBJECTS_IBAN_SUB_ACCOUNT_H_

#include <string_view>

namespace vel {

enum class SubAccountVerdict {
  kNotApplicable,    // another method, or the account does not begin "00"
  kReadingARefused,  // reading A does not prepare into digits
  kReadingBRefused,  // reading B does not prepare into digits
  kBothValid,
  kOnlyAValid,
  kOnlyBValid,
  kNeitherValid,
};

// True for the check-digit methods whose accounts may carry a sub-account.
bool HasSubAccounts(int method);

// The verdict for `account` (the 10-character account number) at
// `bank_code`, whose check-digit method number is `method`. Pure and
// reentrant.
SubAccountVerdict DecideSubAccount(int method, std::string_view bank_code,
                                   std::string_view account);

}  // namespace vel

#endif  // VEL_OBJECTS_IBAN_SUB_ACCOUNT_H_
