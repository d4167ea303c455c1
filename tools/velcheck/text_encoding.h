// Conversion between the libraries' Latin-1 texts and what the terminal
// speaks. The account-check libraries store and expect ISO-8859-1; a person
// types and reads UTF-8 on most systems, and JSON output is always UTF-8.
#ifndef VEL_TOOLS_VELCHECK_TEXT_ENCODING_H_
#define VEL_TOOLS_VELCHECK_TEXT_ENCODING_H_

#include <string>
#include <string_view>

namespace vel {

// True when `codeset` (as nl_langinfo(CODESET) names it) is UTF-8, written
// in any letter case with or without the hyphen. Null counts as not UTF-8.
bool IsUtf8Codeset(const char* codeset);

// True when every byte is below 0x80; such text reads the same in Latin-1
// and UTF-8.
bool IsAscii(std::string_view text);

// Every byte of `latin1` as the UTF-8 encoding of the same code point.
std::string Latin1ToUtf8(std::string_view latin1);

// `latin1` with every control character (below 0x20, 0x7F, and the Latin-1
// controls 0x80 to 0x9F) written as "\xHH" with capital hex digits, so that
// text from outside (a server's file name) cannot steer the terminal. Other
// bytes pass unchanged.
std::string EscapeControlCharacters(std::string_view latin1);

// Decodes `utf8` into Latin-1. A well-formed sequence for a code point up to
// U+00FF becomes that byte; one for a higher code point becomes '?'. A byte
// that does not start a well-formed sequence (stray continuation byte,
// overlong form, surrogate, truncated sequence) is taken as a Latin-1
// character of its own, so text that was Latin-1 already passes unchanged.
std::string Utf8ToLatin1(std::string_view utf8);

// Converts in both directions for one terminal: UTF-8 when `utf8` is set,
// else the bytes pass unchanged (Latin-1 and other 8-bit terminals).
class TerminalEncoding {
 public:
  explicit TerminalEncoding(bool utf8) : utf8_(utf8) {}
  // From the process locale (setlocale must have run before).
  static TerminalEncoding FromLocale();

  bool utf8() const { return utf8_; }
  // A library text as the terminal shows it.
  std::string ToTerminal(std::string_view latin1) const;
  // What the user typed as a library text.
  std::string FromTerminal(std::string_view typed) const;

 private:
  bool utf8_;
};

}  // namespace vel

#endif  // VEL_TOOLS_VELCHECK_TEXT_ENCODING_H_
