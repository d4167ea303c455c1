#include "objects/iban/card_check.h"

#include <cstddef>

#include "objects/check/check_digits.h"

namespace vel {

namespace {

// Number of digits, counted from the right, that enter the Luhn sum; 0 when
// the number has no check digit or no issuer matches.
size_t CheckedDigits(std::string_view number) {
  const size_t length = number.size();
  auto prefix_between = [&](std::string_view low, std::string_view high) {
    if (length < low.size()) return false;
    const std::string_view head = number.substr(0, low.size());
    return head >= low && head <= high;
  };
  auto starts = [&](std::string_view prefix) {
    return number.substr(0, prefix.size()) == prefix;
  };
  if (length == 16 && prefix_between("51", "55")) return 16;   // Mastercard
  if ((length == 13 || length == 16) && starts("4")) return length;  // Visa
  if (length == 15 && (starts("34") || starts("37"))) return 15;  // Amex
  if (length == 14 && prefix_between("300", "305")) return 11;  // Diners
  if (length == 14 && (starts("36") || starts("38"))) return 12;  // Diners
  if (length == 16 && starts("6011")) return 12;                  // Discover
  if (length == 15 && (starts("2014") || starts("2149"))) return 0;  // enRoute
  if (length == 16 && starts("3")) return 15;                     // JCB
  if (length == 15 && (starts("2131") || starts("1800"))) return 11;  // JCB
  return 0;
}

}  // namespace

Integer TestCC(std::string_view number) {
  if (number.empty()) return kCheckNotDigit;
  for (char c : number) {
    if (c < '0' || c > '9') return kCheckNotDigit;
  }
  const size_t checked = CheckedDigits(number);
  if (checked == 0) return kCheckUnknownMethod;
  int sum = 0;
  for (size_t i = 0; i < checked; ++i) {
    int product = number[number.size() - 1 - i] - '0';
    if (i % 2 == 1) product *= 2;
    if (product > 9) product -= 9;
    sum += product;
  }
  return sum % 10 == 0 ? kCheckValid : kCheckWrongCheckDigit;
}

}  // namespace vel
