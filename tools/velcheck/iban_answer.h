// Reading the answers of the IBAN derivation, and the input checks the tool
// makes before it asks for one.
#ifndef VEL_TOOLS_VELCHECK_IBAN_ANSWER_H_
#define VEL_TOOLS_VELCHECK_IBAN_ANSWER_H_

#include <optional>
#include <string>
#include <string_view>

namespace vel {

// True when `blz` is exactly eight digits.
bool IsBankCodeForm(std::string_view blz);

// The code the account check gives for the form of an account number
// alone: 11 more than ten characters, 12 a character other than a digit,
// 14 empty or all zeros; 0 when the form is fine.
int AccountFormCode(std::string_view account);

// The two treatments of the derivation, selected by a ninth character on
// the bank code.
enum class IbanTreatment {
  kNone,
  kRules,  // "*": the central bank's IBAN rules, with the BIC after "~"
  kCheck,  // "+": account check first, sub-account numbers resolved
};

// The ninth character for a treatment ("" for none).
const char* TreatmentSuffix(IbanTreatment treatment);
// "none", "rules", "check".
const char* TreatmentName(IbanTreatment treatment);

struct IbanAnswer {
  enum class Kind { kIban, kRefused, kDataError };
  Kind kind = Kind::kRefused;
  std::string iban;                // the IBAN as given (paper form keeps blanks)
  std::optional<std::string> bic;  // the text after "~" (rules treatment)
  std::string refusal;             // the whole answer when refused, "*..."
  std::optional<int> code;         // "*13" gives 13, "*-1" gives -1; a data
                                   // error gives -999 or -998
};

// Reads an answer of the derivation: "-999"/"-998", an error text starting
// with "*" (or an empty text, which is no IBAN either), or an IBAN with an
// optional "~BIC".
IbanAnswer InterpretIbanResult(const std::string& result);

// What a refusal that is not an account-check code means, in words
// ("*24 NS", "*24 UN", "*I4", ...).
std::string DescribeIbanRefusal(std::string_view refusal);

}  // namespace vel

#endif  // VEL_TOOLS_VELCHECK_IBAN_ANSWER_H_
