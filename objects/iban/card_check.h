// Test of payment-card numbers by issuer prefix, length and the Luhn check
// digit.
#ifndef VEL_OBJECTS_IBAN_CARD_CHECK_H_
#define VEL_OBJECTS_IBAN_CARD_CHECK_H_

#include <string_view>

#include "base/vel_types.h"

namespace vel {

// Tests a card number given as digits only. The issuer is recognised by the
// length and the leading digits; for some issuers the prefix does not take
// part in the Luhn sum. Returns 0 (valid), 1 (no check known for this
// length and prefix, or an issuer without check digit), 12 (empty, or a
// character other than 0-9) or 13 (wrong check digit), the result codes of
// the account check. Pure and reentrant.
Integer TestCC(std::string_view number);

}  // namespace vel

#endif  // VEL_OBJECTS_IBAN_CARD_CHECK_H_
