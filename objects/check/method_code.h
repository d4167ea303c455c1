// Check-digit method codes and numbers: the one place that converts between
// the two-character codes of the central bank's directory and the numbers
// the bank record stores and the engine dispatches on; and the editions of
// the catalogue a release can name.
//
// Codes "00".."99" are the numbers 0..99; a code of a letter and a digit is
// 100 + 10 * (letter - 'A') + digit, so "A0" is 100, "B5" is 115 and "E4",
// the last method of the catalogue, is 144. Pure functions, safe from any
// thread.
#ifndef VEL_OBJECTS_CHECK_METHOD_CODE_H_
#define VEL_OBJECTS_CHECK_METHOD_CODE_H_

#include <cstdint>
#include <string>
#include <string_view>

namespace vel {

// Number of method numbers of the catalogue (0..144, codes "00".."E4").
inline constexpr int kMethodCount = 145;

// The number of a two-character method code of the catalogue, or -1 when
// the code is malformed or lies beyond "E4".
constexpr int MethodNumber(std::string_view code) {
  if (code.size() != 2 || code[1] < '0' || code[1] > '9') return -1;
  const int digit = code[1] - '0';
  int number = -1;
  if (code[0] >= '0' && code[0] <= '9') {
    number = 10 * (code[0] - '0') + digit;
  } else if (code[0] >= 'A' && code[0] <= 'Z') {
    number = 100 + 10 * (code[0] - 'A') + digit;
  }
  return number < kMethodCount ? number : -1;
}

// The code of a method number; the empty text outside 0..kMethodCount - 1.
inline std::string MethodCode(int number) {
  if (number < 0 || number >= kMethodCount) return {};
  if (number < 100) {
    return {static_cast<char>('0' + number / 10),
            static_cast<char>('0' + number % 10)};
  }
  return {static_cast<char>('A' + (number - 100) / 10),
          static_cast<char>('0' + number % 10)};
}

// Editions of the method catalogue, numbered by year.
enum class MethodEdition : std::uint16_t {
  // The methods as of September 2013 (the releases of 2013 answer with it).
  k2013 = 2013,
  // The central bank's current method texts (state of February 2026): the
  // methods amended after 2013 in their new form (see doc/check_methods.md).
  k2026 = 2026,
};

// The edition of a year number as a release names it; false for any other
// number.
constexpr bool MethodEditionFromYear(int year, MethodEdition* edition) {
  if (year != 2013 && year != 2026) return false;
  *edition = static_cast<MethodEdition>(year);
  return true;
}

static_assert(MethodNumber("00") == 0 && MethodNumber("99") == 99);
static_assert(MethodNumber("A0") == 100 && MethodNumber("E0") == 140);
static_assert(MethodNumber("E4") == kMethodCount - 1);
static_assert(MethodNumber("E5") == -1 && MethodNumber("0A") == -1);

}  // namespace vel

#endif  // VEL_OBJECTS_CHECK_METHOD_CODE_H_
