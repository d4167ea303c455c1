/*
 * Tests IBAN check digits by MOD 97-10 and computes them for German IBANs. TestIban expands the
 * rearranged text into a digit string through AppendNumeric. GermanIbanCheckDigits lays its digits
 * out in a stack buffer. Both reduce the digits with DigitStringMod by 97, and BuildGermanIban
 * joins the parts around the computed digits.
 */
#include "objects/iban/iban_check.h"

#include <algorithm>
#include <cstdint>

#include "objects/check/check_digits.h"
#include "objects/iban/digit_string_mod.h"

namespace vel {

namespace {

// Appends the numeric form of one IBAN character to `out`; false for a
// character that has none. Blanks add nothing.
bool AppendNumeric(char c, std::string& out) {
  if (c == ' ') return true;
  if (c >= '0' && c <= '9') {
    out.push_back(c);
    return true;
  }
  int value;
  if (c >= 'A' && c <= 'Z') {
    value = c - 'A' + 10;
  } else if (c >= 'a' && c <= 'z') {
    value = c - 'a' + 10;
  } else {
    return false;
  }
  // A letter becomes two digits: 'D' is 13, written "13", and 'Z' is 35.
  out.push_back(static_cast<char>('0' + value / 10));
  out.push_back(static_cast<char>('0' + value % 10));
  return true;
}

}  // namespace

Integer TestIban(std::string_view iban) {
  const size_t head = iban.size() < 4 ? iban.size() : 4;
  std::string numeric;
  numeric.reserve(2 * iban.size());
  // The characters after the first four go first and the head follows them, which moves the
  // country code and check digits to the end. A text shorter than 4 is all head.
  for (char c : iban.substr(head)) {
    if (!AppendNumeric(c, numeric)) return kCheckNotDigit;
  }
  for (char c : iban.substr(0, head)) {
    if (!AppendNumeric(c, numeric)) return kCheckNotDigit;
  }
  // For the empty text, numeric is "" and is read as 0, so it fails with 13 rather than 12.
  return DigitStringMod(numeric, 97) == 1 ? kCheckValid : kCheckWrongCheckDigit;
}

std::string GermanIbanCheckDigits(std::string_view bank_code,
                                  std::string_view account) {
  // Bank code, account number, "DE" as 13 14, and "00" in place of the
  // check digits. Usual lengths fit the buffer on the stack.
  constexpr std::string_view kCountryAndZeros = "131400";
  const size_t length =
      bank_code.size() + account.size() + kCountryAndZeros.size();
  char buffer[64];
  std::string long_text;
  char* digits = buffer;
  // Longer inputs fall back to a heap string; exactly 64 characters still fit the buffer.
  if (length > sizeof(buffer)) {
    long_text.resize(length);
    digits = long_text.data();
  }
  char* out = std::copy(bank_code.begin(), bank_code.end(), digits);
  out = std::copy(account.begin(), account.end(), out);
  std::copy(kCountryAndZeros.begin(), kCountryAndZeros.end(), out);
  // The remainder lies in 0..96, so check runs from 98 (remainder 0) down to 2 (remainder 96) and
  // always has two digits.
  const int64_t check =
      98 - DigitStringMod(std::string_view(digits, length), 97);
  return std::string{static_cast<char>('0' + check / 10),
                     static_cast<char>('0' + check % 10)};
}

std::string BuildGermanIban(std::string_view bank_code,
                            std::string_view account,
                            std::string_view suffix) {
  std::string iban;
  iban.reserve(4 + bank_code.size() + account.size() + suffix.size());
  iban.append("DE");
  iban.append(GermanIbanCheckDigits(bank_code, account));
  iban.append(bank_code);
  iban.append(account);
  iban.append(suffix);
  return iban;
}

}  // namespace vel
