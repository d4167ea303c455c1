// Small text helpers for 8-bit (Latin-1) strings. Case-insensitive
// comparison folds only the ASCII letters, like the file-name and registry
// comparisons of the package manager need.
#ifndef VEL_BASE_TEXT_UTIL_H_
#define VEL_BASE_TEXT_UTIL_H_

#include <string>
#include <string_view>
#include <type_traits>

#include "base/export.h"

namespace vel {

inline char AsciiUpper(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

inline bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (AsciiUpper(a[i]) != AsciiUpper(b[i])) return false;
  }
  return true;
}

// Negative, zero or positive like strcmp, ignoring ASCII letter case.
inline int CompareIgnoreCase(std::string_view a, std::string_view b) {
  const size_t n = a.size() < b.size() ? a.size() : b.size();
  for (size_t i = 0; i < n; ++i) {
    const unsigned char ca = static_cast<unsigned char>(AsciiUpper(a[i]));
    const unsigned char cb = static_cast<unsigned char>(AsciiUpper(b[i]));
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

// True when `text` is not empty and holds only the digits 0 to 9.
inline bool AllDigits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// True when every byte of `word` is a digit "0".."9": for characters copied
// into an unsigned integer with memcpy, so that 2 or 8 of them are tested
// at once. A byte is a digit when its high half is 3 and adding 6 keeps it
// there (no byte can carry into the next one while its high half is 3).
template <typename Word>
constexpr bool AllDigitBytes(Word word) {
  static_assert(std::is_unsigned_v<Word>);
  constexpr Word kOnes = static_cast<Word>(~Word{0}) / 0xFF;  // 0x0101...
  constexpr Word kHighHalves = static_cast<Word>(0xF0 * kOnes);
  constexpr Word kThrees = static_cast<Word>(0x30 * kOnes);
  constexpr Word kSixes = static_cast<Word>(0x06 * kOnes);
  // Both tests without a branch between them.
  return static_cast<bool>(
      static_cast<int>((word & kHighHalves) == kThrees) &
      static_cast<int>((static_cast<Word>(word + kSixes) & kHighHalves) ==
                       kThrees));
}

// Removes blanks, tabs and line-end characters at both ends.
inline std::string_view Trim(std::string_view text) {
  const char* blanks = " \t\r\n";
  const size_t first = text.find_first_not_of(blanks);
  if (first == std::string_view::npos) return {};
  const size_t last = text.find_last_not_of(blanks);
  return text.substr(first, last - first + 1);
}

}  // namespace vel

#endif  // VEL_BASE_TEXT_UTIL_H_
