/*
 * Table-driven tests of the DTAUS text helpers. Each case pairs an input with the exact field
 * expected, covering cutting, zero and blank padding, the zero-length result and the mapping of
 * each byte class to the DTAUS character set.
 */
#include "objects/dtaus/dtaus_text.h"

#include <gtest/gtest.h>

namespace vel {
namespace {

struct DigitCase {
  const char* text;
  int length;
  const char* expected;
};

TEST(DtausTextTest, NormalizeDigitsKeepsDigitsCutsAndPads) {
  // "98765432101" with length 10 keeps the first ten digits, so it is the trailing 1 that is lost,
  // not the leading 9.
  const DigitCase cases[] = {
      {"12-34", 8, "00001234"},
      {"123456789", 8, "12345678"},
      {"", 8, "00000000"},
      {"abc", 3, "000"},
      {" 1 2 3 ", 5, "00123"},
      {"9876543210", 10, "9876543210"},
      {"98765432101", 10, "9876543210"},
      {"0000000001", 10, "0000000001"},
      {"\xB2\xB3", 2, "00"},  // superscript digits are not digits
      {"42", 0, ""},
  };
  for (const DigitCase& c : cases) {
    EXPECT_EQ(NormalizeDigits(c.text, c.length), c.expected)
        << "text \"" << c.text << "\" length " << c.length;
  }
}

TEST(DtausTextTest, NormalizeNumberDropsTheMinusSign) {
  EXPECT_EQ(NormalizeNumber(187, 4), "0187");
  EXPECT_EQ(NormalizeNumber(-5, 3), "005");
  EXPECT_EQ(NormalizeNumber(2147483647, 11), "02147483647");
  EXPECT_EQ(NormalizeNumber(1234567, 4), "1234");
  EXPECT_EQ(NormalizeNumber(0, 7), "0000000");
}

// The inputs are std::string so that the case with an embedded '\0' keeps all three bytes instead
// of ending at the null.
TEST(DtausTextTest, NormalizeTextMapsTheDtausCharacterSet) {
  struct Case {
    std::string input;
    std::string expected;
  } const cases[] = {
      {"S\xFC\xDF" "e \xD6le & B\xE4" "ckerei", "S]~E \\LE & B[CKEREI"},
      {"\xC4\xE4\xD6\xF6\xDC\xFC\xDF", "[[\\\\]]~"},
      {"abcxyz", "ABCXYZ"},
      {"ABCXYZ 0189", "ABCXYZ 0189"},
      {"$%&*+,-./", "$%&*+,-./"},
      {"!\"#'()", "      "},
      {":;<=>?@", "       "},
      {"[\\]^_`{|}~", "          "},
      {std::string("a\0b", 3), "A B"},
      {"\xE9\xC9\xB5\xFF\x80", "     "},  // other Latin-1 letters and bytes
      {"\t\r\n", "   "},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NormalizeText(c.input), c.expected) << "input " << c.input;
    // Checked on its own because the mapping must stay one byte per byte for fixed-width records,
    // even where bytes become blanks.
    EXPECT_EQ(NormalizeText(c.input).size(), c.input.size());
  }
}

TEST(DtausTextTest, TrimBlanksAndPadding) {
  EXPECT_EQ(TrimBlanks("  A B  "), "A B");
  EXPECT_EQ(TrimBlanks("    "), "");
  EXPECT_EQ(TrimBlanks(""), "");
  EXPECT_EQ(Ausgleich("AB", 5), "AB   ");
  EXPECT_EQ(Ausgleich("ABCDEF", 3), "ABCDEF");  // longer text unchanged
  EXPECT_EQ(Ausgleich("", 2), "  ");
  EXPECT_EQ(TextField("ABCDEF", 3), "ABC");
  EXPECT_EQ(TextField("AB", 4), "AB  ");
  // A text longer than the width is cut here, while Ausgleich above returns a longer text
  // unchanged.
  EXPECT_EQ(TextField(std::string(30, 'X'), 27), std::string(27, 'X'));
}

}  // namespace
}  // namespace vel
