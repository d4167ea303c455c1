// The registry of IBAN formats as the tool knows it: the countries that
// issue IBANs and the length of their IBANs, and what "testiban" says about
// an IBAN beyond its check digits.
#ifndef VEL_TOOLS_VELCHECK_IBAN_FORMATS_H_
#define VEL_TOOLS_VELCHECK_IBAN_FORMATS_H_

#include <optional>
#include <string>
#include <string_view>

namespace vel {

// The length of the IBANs of `country` (two capital letters), or nullopt
// when the registry has no such country.
std::optional<int> IbanLengthOf(std::string_view country);

// What is wrong with an IBAN before its check digits count.
struct IbanFormatProblem {
  enum class Kind { kNone, kCharacters, kCountry, kLength };
  Kind kind = Kind::kNone;
  std::string text;  // Latin-1, speaks of the IBAN; empty for kNone
};

// Checks `iban` (blanks allowed between groups, letters of either case):
// only digits, letters and blanks; a country of the registry; that
// country's length.
IbanFormatProblem CheckIbanFormat(std::string_view iban);

// The text of the IBAN test's answer `code` (0 valid, 12 a character that
// is not allowed, 13 wrong check digits), in words about an IBAN; empty for
// other codes.
std::string IbanAnswerText(int code);

}  // namespace vel

#endif  // VEL_TOOLS_VELCHECK_IBAN_FORMATS_H_
