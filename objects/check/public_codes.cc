// Ties the result codes and IBAN error texts that include/VelCheck.h
// publishes to the constants of the engine and the IBAN derivation, so that
// the two lists cannot drift apart: the build fails when they differ.
// Compiles to nothing.
#include <string_view>

#include "include/VelCheck.h"
#include "objects/check/check_digits.h"
#include "objects/check/vel_check_object.h"
#include "objects/iban/get_iban.h"
#include "objects/iban/iban_rules.h"

namespace vel {

// Checks at compile time that each published result code equals its engine constant, and that each
// published IBAN error text equals the text constant of the IBAN code. Any mismatch stops this
// file from compiling, so nothing here exists at run time. Every line is a separate static_assert,
// so a failure names the exact pair that differs.
static_assert(VEL_CHECK_OK == kCheckValid);
static_assert(VEL_CHECK_UNKNOWN_METHOD == kCheckUnknownMethod);
static_assert(VEL_CHECK_NO_CHECK_DIGITS == kCheckNoCheckDigits);
static_assert(VEL_CHECK_NOT_POSSIBLE == kCheckNotPossible);
static_assert(VEL_CHECK_TOO_LONG == kCheckTooLong);
static_assert(VEL_CHECK_NOT_DIGIT == kCheckNotDigit);
static_assert(VEL_CHECK_WRONG_CHECK_DIGIT == kCheckWrongCheckDigit);
static_assert(VEL_CHECK_ZERO_ACCOUNT == kCheckZeroAccount);
static_assert(VEL_CHECK_WRONG_ACCOUNT_TYPE == kCheckWrongAccountType);
static_assert(VEL_CHECK_NEED_EIGHT_DIGITS == kCheckNeedEightDigits);
static_assert(VEL_CHECK_NEED_NINE_DIGITS == kCheckNeedNineDigits);
static_assert(VEL_CHECK_NEED_EIGHT_OR_TEN == kCheckNeedEightOrTen);
static_assert(VEL_CHECK_NEED_TEN_DIGITS == kCheckNeedTenDigits);
static_assert(VEL_CHECK_NEED_SEVEN_OR_EIGHT == kCheckNeedSevenOrEight);
// kCheckBadAnswer and kCheckNoConnection are defined in vel_check_object.h, beside the service's
// message table, and not among the engine's check results.
static_assert(VEL_CHECK_BAD_ANSWER == kCheckBadAnswer);
static_assert(VEL_CHECK_NO_CONNECTION == kCheckNoConnection);

// Wrapping the published macro in std::string_view makes == compare the characters rather than two
// pointers. Both sides must be constant expressions, so each IBAN text constant must be usable at
// compile time.
static_assert(std::string_view(VEL_CHECK_IBAN_REFUSED) == kRuleRefused);
static_assert(std::string_view(VEL_CHECK_IBAN_SUCCESSOR_CHAIN) ==
              kSuccessorChainBroken);
static_assert(std::string_view(VEL_CHECK_IBAN_UNKNOWN_RULE) == kUnknownRule);
static_assert(std::string_view(VEL_CHECK_IBAN_UNKNOWN_BANK) == kUnknownBank);
static_assert(std::string_view(VEL_CHECK_IBAN_NO_RULES) == kNoIbanRules);
static_assert(std::string_view(VEL_CHECK_IBAN_RULE_NEITHER_VALID) ==
              kCorrectSubNeitherValid);
static_assert(std::string_view(VEL_CHECK_IBAN_RULE_READING_A_EMPTY) ==
              kCorrectSubReadingARefused);
static_assert(std::string_view(VEL_CHECK_IBAN_RULE_READING_B_EMPTY) ==
              kCorrectSubReadingBRefused);
static_assert(std::string_view(VEL_CHECK_IBAN_SUB_ACCOUNT_AMBIGUOUS) ==
              kSubAccountAmbiguous);
static_assert(std::string_view(VEL_CHECK_IBAN_SUB_ACCOUNT_NEITHER_VALID) ==
              kSubAccountNeitherValid);
static_assert(std::string_view(VEL_CHECK_IBAN_SUB_ACCOUNT_READING_A_EMPTY) ==
              kSubAccountReadingARefused);
static_assert(std::string_view(VEL_CHECK_IBAN_SUB_ACCOUNT_READING_B_EMPTY) ==
              kSubAccountReadingBRefused);

}  // namespace vel
