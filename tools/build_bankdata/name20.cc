#include "tools/build_bankdata/name20.h"

namespace vel {

namespace {

std::string_view TrimRightOf(std::string_view text, std::string_view chars) {
  const size_t last = text.find_last_not_of(chars);
  return last == std::string_view::npos ? std::string_view()
                                        : text.substr(0, last + 1);
}

// Letters and digits of Latin-1: ASCII ones and the accented letters from
// 0xC0 on (except the multiplication and division signs).
bool IsLetterOrDigit(char c) {
  const unsigned char u = static_cast<unsigned char>(c);
  if ((u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') ||
      (u >= 'a' && u <= 'z')) {
    return true;
  }
  return u >= 0xC0 && u != 0xD7 && u != 0xF7;
}

// Removes trailing blanks and commas, and trailing words that hold no letter
// or digit, as long as a word with letters or digits remains before them.
std::string_view StripDanglingEnd(std::string_view text) {
  for (;;) {
    text = TrimRightOf(text, " ,");
    const size_t blank = text.rfind(' ');
    if (blank == std::string_view::npos) return text;
    const std::string_view last_word = text.substr(blank + 1);
    for (char c : last_word) {
      if (IsLetterOrDigit(c)) return text;
    }
    text = text.substr(0, blank);
  }
}

}  // namespace

std::string DeriveName20(std::string_view short_name) {
  const std::string_view name = TrimRightOf(short_name, " ");
  if (name.size() <= kName20Length) return std::string(name);

  // The last blank at index 20 or before ends the whole words that fit.
  const size_t blank = name.substr(0, kName20Length + 1).rfind(' ');
  if (blank != std::string_view::npos) {
    const std::string_view words = StripDanglingEnd(name.substr(0, blank));
    if (words.size() >= kName20ShortestWordCut) return std::string(words);
  }
  return std::string(TrimRightOf(name.substr(0, kName20Length), " "));
}

}  // namespace vel
