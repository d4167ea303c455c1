// Derivation of a German IBAN from bank code and account number: the
// operation GetIban of the account-check service object.
#ifndef VEL_OBJECTS_IBAN_GET_IBAN_H_
#define VEL_OBJECTS_IBAN_GET_IBAN_H_

#include <string>
#include <string_view>

namespace vel {

class TVelBaseObjectClass;

inline constexpr char kSubAccountAmbiguous[] = "*24 UN";
inline constexpr char kSubAccountReadingARefused[] = "*24 I1";
inline constexpr char kSubAccountReadingBRefused[] = "*24 I2";
inline constexpr char kSubAccountNeitherValid[] = "*24 I3";

// Builds "DE", the check digits, the bank code and the account number.
//
// Both texts are trimmed; the account number is padded with zeros on the
// left to 10 characters (a longer one stays as it is). A ninth character of
// the bank code selects a treatment; then only its first 8 characters are
// the bank code:
//   "*"  the bank's IBAN rule (Convert) may replace bank code and account
//        number or refuse; the result is the IBAN followed by "~" and the
//        BIC the rule delivered (possibly empty), or the rule's error text.
//   "+"  the account is tested with check_class.TestBlzKto first ("*<code>"
//        for a code outside 0..10); for check-digit methods 13, 63 and 76
//        an account beginning "00" may carry a sub-account number, and the
//        reading that passes the method's single-position check is used:
//        "*24 UN" when both readings pass, "*24 I3" when neither does,
//        "*24 I1" / "*24 I2" when reading A / B has no account digits.
//   anything else: no treatment and no validation; the whole trimmed bank
//        code goes into the text.
// With `formatted`, a blank is inserted before the 5th, 9th, 13th, 17th and
// 21st character of the IBAN ("DEkk bbbb bbbb kkkk kkkk kk"); error texts
// are never formatted. Errors begin with "*".
//
// `check_class` is the account-check service class (its TestBlzKto and
// GetRule are used). The bank directory must be open. Keeps no state;
// reentrant; nothing throws except std::bad_alloc.
std::string GetIban(const TVelBaseObjectClass& check_class,
                    std::string_view bank_code, std::string_view account,
                    bool formatted);

}  // namespace vel

#endif  // VEL_OBJECTS_IBAN_GET_IBAN_H_
