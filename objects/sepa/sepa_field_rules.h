// Rules that the credit-transfer and the direct-debit writer apply alike to
// the values a caller passes: the refusal texts they share, the longest
// texts the message schemas take and the IBAN and BIC forms of the
// schemas. Pure functions; any thread may call them.
#ifndef VEL_OBJECTS_SEPA_SEPA_FIELD_RULES_H_
#define VEL_OBJECTS_SEPA_SEPA_FIELD_RULES_H_

#include <cstddef>
#include <string>
#include <string_view>

#include "base/text_util.h"

namespace vel {

inline constexpr const char kEmptyField[] = "Leeres Feld nicht zugelassen";
inline constexpr const char kInvalidIban[] = "IBAN ist ung\xFCltig";
inline constexpr const char kBicFormat[] = "BIC hat falsches Format";

// Longest texts the message schemas take.
inline constexpr size_t kMaxIdLength = 35;
inline constexpr size_t kMaxNameLength = 70;
inline constexpr size_t kMaxRemittanceLength = 140;

// `text` without blanks at both ends, ASCII letters in upper case.
inline std::string UpperTrimmed(std::string_view text) {
  std::string out(Trim(text));
  for (char& c : out) c = AsciiUpper(c);
  return out;
}

// The IBAN form of the message schemas: two letters, two digits, 1 to 30
// letters or digits (TestIban checks neither country nor length).
inline bool HasIbanShape(std::string_view iban) {
  if (iban.size() < 5 || iban.size() > 34) return false;
  auto letter = [](char c) { return c >= 'A' && c <= 'Z'; };
  auto digit = [](char c) { return c >= '0' && c <= '9'; };
  return letter(iban[0]) && letter(iban[1]) && digit(iban[2]) && digit(iban[3]);
}

// The BIC form of the message schemas: six letters, then a letter or a
// digit 2-9, a letter other than O or a digit, and optionally three
// letters or digits (TestBic accepts digits anywhere).
inline bool HasBicShape(std::string_view bic) {
  if (bic.size() != 8 && bic.size() != 11) return false;
  for (size_t i = 0; i < 6; ++i) {
    if (bic[i] < 'A' || bic[i] > 'Z') return false;
  }
  if (bic[6] == '0' || bic[6] == '1') return false;
  return bic[7] != 'O';
}

}  // namespace vel

#endif  // VEL_OBJECTS_SEPA_SEPA_FIELD_RULES_H_
