/*
 * Builds the fixed-width fields of DTAUS records from free input. NormalizeDigits and
 * NormalizeNumber make zero-padded digit fields. NormalizeText maps each byte to the DTAUS
 * character set one for one, so a text can be converted first and cut and padded with TextField
 * after without shifting positions. TrimBlanks and Ausgleich remove or add blanks, and no function
 * keeps state between calls.
 */
#include "objects/dtaus/dtaus_text.h"

#include <algorithm>

namespace vel {

std::string NormalizeDigits(std::string_view text, int length) {
  if (length <= 0) return std::string();
  std::string digits;
  digits.reserve(static_cast<size_t>(length));
  for (char c : text) {
    if (c >= '0' && c <= '9') {
      digits.push_back(c);
      // Stops as soon as `length` digits are kept, so only the leftmost digits count: "123456789"
      // with length 8 gives "12345678".
      if (digits.size() == static_cast<size_t>(length)) return digits;
    }
  }
  // Fewer digits than `length` get zeros on the left: "12-34" keeps "1234", and 8 - 4 = 4 zeros
  // give "00001234".
  return std::string(static_cast<size_t>(length) - digits.size(), '0') +
         digits;
}

std::string NormalizeNumber(int64_t value, int length) {
  return NormalizeDigits(std::to_string(value), length);
}

namespace {

char ConvertCharacter(unsigned char c) {
  if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return static_cast<char>(c);
  if (c >= 'a' && c <= 'z') return static_cast<char>(c - 'a' + 'A');
  switch (c) {
    case ' ':
    case '$':
    case '%':
    case '&':
    case '*':
    case '+':
    case ',':
    case '-':
    case '.':
    case '/':
      return static_cast<char>(c);
    case 0xC4:  // A umlaut
    case 0xE4:  // a umlaut
      return '[';
    case 0xD6:  // O umlaut
    case 0xF6:  // o umlaut
      return '\\';
    case 0xDC:  // U umlaut
    case 0xFC:  // u umlaut
      return ']';
    case 0xDF:  // sharp s
      return '~';
    default:
      return ' ';
  }
}

}  // namespace

std::string NormalizeText(std::string_view text) {
  std::string result(text.size(), ' ');
  for (size_t i = 0; i < text.size(); ++i) {
    // The cast to unsigned char lets bytes above 0x7F reach the cases 0xC4 to 0xFC of
    // ConvertCharacter; as a negative signed char they would never match.
    result[i] = ConvertCharacter(static_cast<unsigned char>(text[i]));
  }
  return result;
}

std::string TrimBlanks(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return std::string();
  const size_t last = text.find_last_not_of(' ');
  // When `first` exists `last` exists too: "  A B  " gives first 2 and last 4, a substring of 3
  // characters.
  return std::string(text.substr(first, last - first + 1));
}

std::string Ausgleich(std::string_view text, int width) {
  std::string result(text);
  if (width > 0 && result.size() < static_cast<size_t>(width)) {
    result.append(static_cast<size_t>(width) - result.size(), ' ');
  }
  return result;
}

std::string TextField(std::string_view text, int width) {
  if (width <= 0) return std::string();
  // Cutting before padding makes the result exactly `width` long: "ABCDEF" with 3 gives "ABC", and
  // "AB" with 4 gives "AB  ".
  return Ausgleich(text.substr(0, std::min(text.size(), static_cast<size_t>(width))),
                   width);
}

}  // namespace vel
