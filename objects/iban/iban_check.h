// Check digits of IBANs (ISO 13616, ISO 7064 MOD 97-10): testing an IBAN of
// any country and computing the check digits of a German IBAN.
#ifndef VEL_OBJECTS_IBAN_IBAN_CHECK_H_
#define VEL_OBJECTS_IBAN_IBAN_CHECK_H_

#include <string>
#include <string_view>

#include "base/vel_types.h"

namespace vel {

// Tests the check digits of an IBAN of any country. The first four
// characters (country code and check digits) are moved to the end, blanks
// are skipped, letters A-Z / a-z count as 10..35; the IBAN is valid when the
// resulting number leaves remainder 1 modulo 97. Returns 0 (valid), 12 (a
// character other than a blank, a digit or an ASCII letter) or 13 (wrong
// check digits; also the empty text): the result codes of the account
// check (objects/check/check_digits.h), so that its GetErrorMessage
// explains them. Length, country code and the place of
// letters are not checked. Pure and reentrant.
Integer TestIban(std::string_view iban);

// The two check digits of the German IBAN "DE" kk `bank_code` `account`,
// "02" to "98". The inputs are not validated: characters that are not
// digits take part as DigitStringMod reads them. Pure and reentrant.
std::string GermanIbanCheckDigits(std::string_view bank_code,
                                  std::string_view account);

// "DE", the check digits, `bank_code` and `account`, written together
// (22 characters for an 8-digit bank code and a 10-digit account number),
// followed by `suffix`, which does not enter the check digits.
std::string BuildGermanIban(std::string_view bank_code,
                            std::string_view account,
                            std::string_view suffix = {});

}  // namespace vel

#endif  // VEL_OBJECTS_IBAN_IBAN_CHECK_H_
