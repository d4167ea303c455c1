// Small text helpers for bank codes and account numbers as the IBAN rules
// handle them: trimming, zero padding, and safe access to digit positions
// counted from 1 at the left.
#ifndef VEL_OBJECTS_IBAN_ACCOUNT_TEXT_H_
#define VEL_OBJECTS_IBAN_ACCOUNT_TEXT_H_

#include <string>
#include <string_view>

namespace vel {

// Removes leading and trailing characters up to and including the blank
// (control characters and blanks; Latin-1 letters above 0x7F stay).
inline std::string_view TrimBlanks(std::string_view text) {
  auto is_blank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
  while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
  return text;
}

// Pads `account` on the left with '0' to 10 characters; a longer text is
// left as it is.
inline void PadAccount(std::string& account) {
  if (account.size() < 10) account.insert(0, 10 - account.size(), '0');
}

// The character at `position` (1-based); '\0' when the text is shorter.
inline char DigitAt(std::string_view text, size_t position) {
  return position >= 1 && position <= text.size() ? text[position - 1] : '\0';
}

// The characters from position `first` to `last` (1-based, inclusive), cut
// to what the text holds.
inline std::string_view DigitsFromTo(std::string_view text, size_t first,
                                     size_t last) {
  if (first < 1 || first > text.size() || last < first) return {};
  return text.substr(first - 1, last - first + 1);
}

inline bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

// True when `text` lies between `low` and `high` (inclusive), compared as
// texts.
inline bool TextBetween(std::string_view text, std::string_view low,
                        std::string_view high) {
  return text >= low && text <= high;
}

// The reading of an account number with a two-digit sub-account: digits 3
// to 10 followed by "00" ("0012345678" becomes "1234567800").
inline std::string ShiftedReading(std::string_view account) {
  std::string shifted(account.size() > 2 ? account.substr(2) : "");
  shifted.append("00");
  return shifted;
}

}  // namespace vel

#endif  // VEL_OBJECTS_IBAN_ACCOUNT_TEXT_H_
