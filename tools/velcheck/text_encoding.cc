/*
 * Converts text between the libraries' Latin-1 bytes and the terminal's encoding. DecodeSequence
 * is the only UTF-8 decoder. Utf8ToLatin1 walks the text with it and copies any byte that starts
 * no valid sequence unchanged, which lets Latin-1 input pass through. Latin1ToUtf8 and
 * EscapeControlCharacters map byte by byte. TerminalEncoding holds one flag, read from the locale.
 * It converts only when that flag is set and the text has a byte at or above 0x80; otherwise it
 * copies.
 */
#include "tools/velcheck/text_encoding.h"

#include <langinfo.h>

#include <cstdint>

namespace vel {

namespace {

// Continuation bytes have the bit pattern 10xxxxxx, that is 0x80 to 0xBF.
bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Length and code point of the well-formed UTF-8 sequence at `text[pos]`,
// or 0 when the bytes there are not one.
size_t DecodeSequence(std::string_view text, size_t pos, uint32_t* code) {
  const auto lead = static_cast<unsigned char>(text[pos]);
  size_t length;
  uint32_t value;
  uint32_t minimum;
  if (lead < 0x80) {
    *code = lead;
    return 1;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    value = lead & 0x1F;
    minimum = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    value = lead & 0x0F;
    minimum = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    value = lead & 0x07;
    minimum = 0x10000;
  } else {
    return 0;
  }
  // A sequence cut off by the end of the text is rejected: for "ab\xC3", pos 2 plus length 2 is 4,
  // past the size 3.
  if (pos + length > text.size()) return 0;
  for (size_t i = 1; i < length; ++i) {
    const auto byte = static_cast<unsigned char>(text[pos + i]);
    if (!IsContinuation(byte)) return 0;
    // Each continuation adds six payload bits: C3 B6 gives (0x03 << 6) | 0x36 = 0xF6.
    value = (value << 6) | (byte & 0x3F);
  }
  // The minimum rejects overlong three- and four-byte forms: E0 80 80 decodes to 0, below 0x800.
  // F4 90 80 80 decodes to 0x110000 and fails the upper bound.
  if (value < minimum || value > 0x10FFFF) return 0;
  if (value >= 0xD800 && value <= 0xDFFF) return 0;
  *code = value;
  return length;
}

}  // namespace

bool IsUtf8Codeset(const char* codeset) {
  if (codeset == nullptr) return false;
  std::string folded;
  // Hyphens and underscores are dropped and ASCII letters upper-cased. So "utf-8", "UTF_8" and
  // "utf8" all fold to "UTF8", while "UTF-16" folds to "UTF16".
  for (const char* p = codeset; *p != '\0'; ++p) {
    if (*p == '-' || *p == '_') continue;
    folded += static_cast<char>(*p >= 'a' && *p <= 'z' ? *p - 'a' + 'A' : *p);
  }
  return folded == "UTF8";
}

bool IsAscii(std::string_view text) {
  for (char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

std::string EscapeControlCharacters(std::string_view latin1) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(latin1.size());
  for (char c : latin1) {
    const auto byte = static_cast<unsigned char>(c);
    // Bytes 0xA0 and above are printable Latin-1 and pass unchanged; ESC (0x1B) becomes the four
    // characters \x1B.
    if (byte < 0x20 || (byte >= 0x7F && byte < 0xA0)) {
      out += "\\x";
      out += kHex[byte >> 4];
      out += kHex[byte & 0x0F];
    } else {
      out += c;
    }
  }
  return out;
}

std::string Latin1ToUtf8(std::string_view latin1) {
  std::string out;
  out.reserve(latin1.size() + latin1.size() / 8);
  for (char c : latin1) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80) {
      out += c;
    } else {
      // Bytes 0x80 to 0xFF need two bytes: 0xFC gives 0xC0 | 3 = 0xC3 and 0x80 | 0x3C = 0xBC.
      out += static_cast<char>(0xC0 | (byte >> 6));
      out += static_cast<char>(0x80 | (byte & 0x3F));
    }
  }
  return out;
}

std::string Utf8ToLatin1(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  size_t pos = 0;
  while (pos < utf8.size()) {
    uint32_t code = 0;
    const size_t length = DecodeSequence(utf8, pos, &code);
    if (length == 0) {
      // A byte that starts no valid sequence is kept as a Latin-1 character of its own. Latin-1
      // text whose bytes happen to form a valid sequence, such as C3 B6, is decoded instead.
      out += utf8[pos];
      ++pos;
      continue;
    }
    // Code points above U+00FF, such as U+20AC from E2 82 AC, have no Latin-1 byte and become '?'.
    out += code <= 0xFF ? static_cast<char>(code) : '?';
    pos += length;
  }
  return out;
}

TerminalEncoding TerminalEncoding::FromLocale() {
  // nl_langinfo reports the codeset of the current LC_CTYPE locale, so the result depends on
  // setlocale having run first.
  return TerminalEncoding(IsUtf8Codeset(nl_langinfo(CODESET)));
}

std::string TerminalEncoding::ToTerminal(std::string_view latin1) const {
  // Pure ASCII is identical in both encodings, so it is copied without conversion.
  if (!utf8_ || IsAscii(latin1)) return std::string(latin1);
  return Latin1ToUtf8(latin1);
}

std::string TerminalEncoding::FromTerminal(std::string_view typed) const {
  if (!utf8_ || IsAscii(typed)) return std::string(typed);
  return Utf8ToLatin1(typed);
}

}  // namespace vel
