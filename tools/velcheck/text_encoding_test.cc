/*
 * Table-driven tests of the encoding helpers. They cover conversion in each direction, including
 * malformed UTF-8, control-character escaping, codeset name recognition and a round trip of every
 * nonzero byte. They also check that TerminalEncoding converts only for a UTF-8 terminal. Each
 * case carries a name that is streamed into the failure message.
 */
#include "tools/velcheck/text_encoding.h"

#include <gtest/gtest.h>

namespace vel {
namespace {

struct ConversionCase {
  const char* name;
  std::string input;
  std::string expected;
};

TEST(TextEncodingTest, Latin1ToUtf8) {
  // Literals are split where a hex escape is followed by a hex-digit letter, as in "Stra\xDF" "e",
  // because "\xDFe" would be read as a single escape.
  const ConversionCase cases[] = {
      {"empty", "", ""},
      {"ascii", "Bank 123;x", "Bank 123;x"},
      {"o umlaut", "K\xF6ln", "K\xC3\xB6ln"},
      {"sharp s and u umlaut", "Stra\xDF" "e \xFC", "Stra\xC3\x9F" "e \xC3\xBC"},
      {"first high byte", "\x80", "\xC2\x80"},
      {"last byte", "\xFF", "\xC3\xBF"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Latin1ToUtf8(c.input), c.expected) << c.name;
  }
}

TEST(TextEncodingTest, EscapeControlCharacters) {
  // The third input is built with an explicit length of 4 because its leading NUL would otherwise
  // end the text at once. The fourth checks that 0x80 to 0x9F are escaped while 0xA0 and 0xFC
  // pass.
  const struct {
    std::string in;
    std::string out;
  } cases[] = {
      {"SERV1312.lbz", "SERV1312.lbz"},
      {"a\x1B[31mb", "a\\x1B[31mb"},
      {std::string("\0\t\n\x7F", 4), "\\x00\\x09\\x0A\\x7F"},
      {"\x80\x9B\x9F\xA0\xFC", "\\x80\\x9B\\x9F\xA0\xFC"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(EscapeControlCharacters(c.in), c.out) << c.in;
}

TEST(TextEncodingTest, Utf8ToLatin1) {
  // Each malformed case expects its input back unchanged. C0 is not an accepted lead byte, C3
  // finds "A" or the end instead of a continuation byte, ED A0 80 decodes to a surrogate, and F4
  // 90 80 80 lies above U+10FFFF.
  const ConversionCase cases[] = {
      {"empty", "", ""},
      {"ascii", "Sparkasse", "Sparkasse"},
      {"o umlaut", "K\xC3\xB6ln", "K\xF6ln"},
      {"capital A umlaut", "\xC3\x84", "\xC4"},
      {"euro sign is outside Latin-1", "5 \xE2\x82\xAC", "5 ?"},
      {"four-byte sequence", "a\xF0\x9F\x98\x80" "b", "a?b"},
      {"Latin-1 text passes", "K\xF6ln", "K\xF6ln"},
      {"stray continuation byte", "\x80x", "\x80x"},
      {"overlong slash", "\xC0\xAF", "\xC0\xAF"},
      {"truncated at the end", "ab\xC3", "ab\xC3"},
      {"lead byte followed by ascii", "\xC3" "A", "\xC3" "A"},
      {"surrogate", "\xED\xA0\x80", "\xED\xA0\x80"},
      {"above U+10FFFF", "\xF4\x90\x80\x80", "\xF4\x90\x80\x80"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Utf8ToLatin1(c.input), c.expected) << c.name;
  }
}

TEST(TextEncodingTest, EveryLatin1ByteSurvivesTheRoundTrip) {
  std::string all;
  // Byte 0 is left out; the remaining 255 bytes cover every other Latin-1 value.
  for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
  const std::string utf8 = Latin1ToUtf8(all);
  // Bytes 1 to 127 stay one byte each and 128 to 255 become two, so 127 + 256 = 383 bytes.
  EXPECT_EQ(utf8.size(), 127u + 2u * 128u);
  EXPECT_EQ(Utf8ToLatin1(utf8), all);
}

TEST(TextEncodingTest, RecognisesUtf8Codesets) {
  // Both nullptr and the empty name must give false, and UTF-16 must not be mistaken for UTF-8.
  const std::pair<const char*, bool> cases[] = {
      {"UTF-8", true},        {"utf-8", true},  {"UTF8", true},
      {"utf8", true},         {"ISO-8859-1", false},
      {"ANSI_X3.4-1968", false}, {"", false},   {"UTF-16", false},
      {nullptr, false},
  };
  for (const auto& [codeset, expected] : cases) {
    EXPECT_EQ(IsUtf8Codeset(codeset), expected)
        << (codeset != nullptr ? codeset : "(null)");
  }
}

TEST(TextEncodingTest, TerminalConvertsOnlyWhenUtf8) {
  const TerminalEncoding utf8(true);
  EXPECT_EQ(utf8.ToTerminal("K\xF6ln"), "K\xC3\xB6ln");
  EXPECT_EQ(utf8.FromTerminal("K\xC3\xB6ln"), "K\xF6ln");

  const TerminalEncoding latin1(false);
  EXPECT_EQ(latin1.ToTerminal("K\xF6ln"), "K\xF6ln");
  // A non-UTF-8 terminal hands UTF-8 input back byte for byte instead of decoding it.
  EXPECT_EQ(latin1.FromTerminal("K\xC3\xB6ln"), "K\xC3\xB6ln");
}

}  // namespace
}  // namespace vel
