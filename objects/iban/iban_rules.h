// The German central bank's IBAN rules: per bank code a rule number that
// says how the IBAN and the BIC of an account at that bank are derived. The
// rules may replace the bank code or the account number, refuse the
// derivation, or prescribe a BIC.
//
// Result texts: a BIC (whatever the bank record holds, possibly empty), or
// an error text that begins with "*":
//   "*24 NS"  the rule forbids deriving an IBAN for this account
//   "*I4"     the successor chain of a bank code could not be followed
//   "*1"      the bank's rule number is unknown (above 54)
//   "*IBAN-Regeln fehlen in dieser Datenversion"
//             the release was built from a file without IBAN rules, so no
//             bank's rule is known
//   "*<code>" the account test failed with <code> (outside 0..10), "*-1"
//             for a bank code that is not in the directory
//   "*24 I5", "*24 I6", "*13"  the sub-account correction failed
//
// All functions read the bank directory (objects/check/bank_directory.h),
// which must be open, and keep no state: reentrant, nothing throws.
#ifndef VEL_OBJECTS_IBAN_IBAN_RULES_H_
#define VEL_OBJECTS_IBAN_IBAN_RULES_H_

#include <string>
#include <string_view>

namespace vel {

class TVelBaseObjectClass;

inline constexpr char kRuleRefused[] = "*24 NS";
inline constexpr char kSuccessorChainBroken[] = "*I4";
inline constexpr char kUnknownRule[] = "*1";
inline constexpr char kUnknownBank[] = "*-1";
inline constexpr char kNoIbanRules[] =
    "*IBAN-Regeln fehlen in dieser Datenversion";
inline constexpr char kCorrectSubReadingARefused[] = "*24 I5";
inline constexpr char kCorrectSubReadingBRefused[] = "*24 I6";
inline constexpr char kCorrectSubNeitherValid[] = "*13";

// The highest rule number this catalogue knows.
inline constexpr int kHighestIbanRule = 54;

// Longest successor chain DetermineBic follows.
inline constexpr int kMaxSuccessorLinks = 100;

// Applies the IBAN rule of `bank_code`'s bank. Trims the bank code, trims
// and zero-pads the account number to 10 characters, runs the routine of
// the bank's rule number, and leaves in `bank_code` and `account` the
// values the IBAN is to be built from. Returns the BIC or an error text.
// `check_class` is the account-check service class, whose TestBlzKto tests
// the accounts.
std::string Convert(const TVelBaseObjectClass& check_class,
                    std::string& bank_code, std::string& account);

// The common last step of the rules. With `check_account`, tests the
// account with check_class.TestBlzKto and returns "*<code>" for a code
// outside 0..10. Then follows the successor links from `bank_code`'s record
// (at most 100) and returns the BIC of the last bank reached; "*I4" when
// the bank code or a successor is missing from the directory or the chain
// is longer. Without `check_account` the account number must still have
// the form of one (10 digits): "*11" when longer, "*12" for a character
// that is not a digit, so that no text that is not an account number ends
// up in an IBAN.
std::string DetermineBic(const TVelBaseObjectClass& check_class,
                         const std::string& bank_code,
                         const std::string& account,
                         bool check_account);

// The sub-account correction of the rules. For a bank with check-digit
// method 13, 63 or 76 and an account beginning "00", returns the reading
// that passes the method's single-position check (reading B when both do),
// "*13" when neither does, "*24 I5" / "*24 I6" when reading A / B does not
// form account digits. Any other bank or account: `account` unchanged.
// `account` must be the 10-character account number.
std::string CorrectSub(std::string_view bank_code, std::string_view account);

// The check-digit method number of `bank_code`'s bank, or -1 when the bank
// code is not in the directory (deleted banks included).
int CheckMethodOfBank(std::string_view bank_code);

}  // namespace vel

#endif  // VEL_OBJECTS_IBAN_IBAN_RULES_H_
