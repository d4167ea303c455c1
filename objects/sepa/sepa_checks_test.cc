/*
 * Table-driven tests of the SEPA conversions and checks. Each case gives an input and the expected
 * result. For the in-place BIC functions, a case also gives the normalised text the caller gets
 * back. The last test counts the matches over every four-letter code to pin down the sizes of both
 * purpose lists.
 */
#include "objects/sepa/sepa_checks.h"

#include <gtest/gtest.h>

#include <string>

namespace vel {
namespace {

struct CharsCase {
  const char* text;
  bool allow_space;
  const char* expected;
};

TEST(ConvertToSepaCharsTest, MapsOntoTheSepaCharacterSet) {
  // The byte literals are split, as in "\xC7" "a", because a hex escape would otherwise take a
  // following hex letter into the byte.
  const CharsCase kCases[] = {
      {"M\xFCller & S\xF6hne", true, "Mueller   Soehne"},
      {"M\xFCller & S\xF6hne", false, "Mueller...Soehne"},
      {"\xC7" "a", true, " a"},
      {"\xC7" "a", false, ".a"},
      {"\xC4\xD6\xDC\xE4\xF6\xFC\xDF", true, "AeOeUeaeoeuess"},
      {"\xC0\xC1\xC2\xC8\xC9\xCA\xCC\xCD\xCE\xD2\xD3\xD4\xD9\xDA\xDB", true,
       "AAAEEEIIIOOOUUU"},
      {"\xE0\xE1\xE2\xE8\xE9\xEA\xEC\xED\xEE\xF2\xF3\xF4\xF9\xFA\xFB\xFF", true,
       "aaaeeeiiiooouuuy"},
      {"'()+,-./:?", false, "'()+,-./:?"},
      {"*;<=>&@\"!", true, "         "},
      {"a\tb\x7F" "c\xC5\xF8", false, "a.b.c.."},
      {"", true, ""},
  };
  for (const CharsCase& c : kCases) {
    EXPECT_EQ(ConvertToSepaChars(c.text, c.allow_space), c.expected)
        << c.text << " allow_space=" << c.allow_space;
  }
  // A NUL byte inside the text is a character like any other.
  EXPECT_EQ(ConvertToSepaChars(std::string("a\0b", 3), false), "a.b");
}

TEST(ConvertToIbanBicTest, KeepsLettersAndDigitsInUpperCase) {
  EXPECT_EQ(ConvertToIbanBic("de89 3704-0044 0532 0130 00"),
            "DE89370400440532013000");
  EXPECT_EQ(ConvertToIbanBic("a/b\xE4" "c_1"), "ABC1");
  EXPECT_EQ(ConvertToIbanBic(""), "");
}

struct CodeCase {
  const char* text;
  Integer expected;
};

// An empty text answers 13, not a length code, as the shared IBAN test does.
TEST(TestIbanTest, SepaCasesUseTheSharedIbanTest) {
  const CodeCase kCases[] = {
      {"DE89370400440532013000", 0},
      {"DE89 3704 0044 0532 0130 00", 0},
      {"DE89370400440532013001", 13},
      {"DE89_370400440532013000", 12},
      {"", 13},
  };
  for (const CodeCase& c : kCases) {
    EXPECT_EQ(TestIban(c.text), c.expected) << c.text;
  }
}

TEST(TestCreditorIdTest, IgnoresTheBusinessCode) {
  // The second case changes only the business code and still passes, which shows that positions
  // 5-7 are left out.
  const CodeCase kCases[] = {
      {"DE98ZZZ09999999999", 0},
      {"DE98ABC09999999999", 0},
      {"DE98ZZZ09999999998", 13},
      {"DE98ZZZ0999999999_", 12},
      {"DE9", 13},
      {"", 13},
  };
  for (const CodeCase& c : kCases) {
    EXPECT_EQ(TestCreditorId(c.text), c.expected) << c.text;
  }
}

struct BicCase {
  const char* text;
  Integer expected;
  const char* normalised;
};

TEST(TestBicTest, TrimsUpperCasesAndChecks) {
  const BicCase kCases[] = {
      {" abcddeff ", 0, "ABCDDEFF"},
      {"ABCDDEFF500", 0, "ABCDDEFF500"},
      {"ABCDDEF", 16, "ABCDDEF"},
      {"ABCDDEFF5000", 16, "ABCDDEFF5000"},
      {"ABCD-EFF", 12, "ABCD-EFF"},
      {"ABCD\xC4" "EFF", 12, "ABCD\xC4" "EFF"},
      {"", 16, ""},
  };
  for (const BicCase& c : kCases) {
    std::string bic = c.text;
    EXPECT_EQ(TestBic(bic), c.expected) << c.text;
    // The string is normalised even for refused BICs.
    EXPECT_EQ(bic, c.normalised) << c.text;
  }
}

struct BicFormatCase {
  const char* text;
  bool ok;
  bool skip;
  const char* normalised;
};

TEST(IsBicFormatOkTest, NormalisesAndReadsTheSkipMark) {
  const BicFormatCase kCases[] = {
      {"", false, false, ""},
      {"   ", false, false, ""},
      {"ABCDDEFF500!", true, true, "ABCDDEFF500"},
      {" abcddeff! ", true, true, "ABCDDEFF"},
      {"abcddeff", true, false, "ABCDDEFF"},
      {"!", false, true, ""},
      {"ABCDDEF!", false, true, "ABCDDEF"},
      {"ABCD!DEFF", false, false, "ABCD!DEFF"},
  };
  for (const BicFormatCase& c : kCases) {
    std::string bic = c.text;
    // Starting from the opposite of the expected flag proves that the function writes it both
    // ways. In the case "!", the flag is set and the BIC is still refused, as empty once the mark
    // is removed.
    bool skip = !c.skip;
    EXPECT_EQ(IsBicFormatOk(bic, skip), c.ok) << c.text;
    EXPECT_EQ(skip, c.skip) << c.text;
    EXPECT_EQ(bic, c.normalised) << c.text;
  }
}

TEST(SepaBetragTest, TwoDecimalsWithPoint) {
  const struct {
    Currency amount;
    const char* expected;
  } kCases[] = {
      {0, "0.00"},
      {12345000, "1234.50"},
      {100, "0.01"},
      {429496729500, "42949672.95"},
      {-12345000, "-1234.50"},
      {149, "0.01"},   // 0.0149 rounds down
      {150, "0.02"},   // 0.015 rounds half away from zero
      {-150, "-0.02"},
      {-49, "0.00"},   // no "-0.00"
      {INT64_MIN, "-922337203685477.58"},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(SepaBetrag(c.amount), c.expected) << c.amount;
  }
}

TEST(ConvertSepaDateToDateTest, ReadsYearMonthDayPositions) {
  EXPECT_EQ(ConvertSepaDateToDate("2013-02-29"), 0);
  EXPECT_EQ(ConvertSepaDateToDate("2012-02-29"), DayNumber(2012, 2, 29));
  // Slashes pass, because characters 5 and 8 are never read.
  EXPECT_EQ(ConvertSepaDateToDate("2013/05/17"), DayNumber(2013, 5, 17));
  // A day-first text fails: "17.0" is no number, so the year is 0.
  EXPECT_EQ(ConvertSepaDateToDate("17.05.2013"), 0);
  EXPECT_EQ(ConvertSepaDateToDate("2013-13-01"), 0);
  EXPECT_EQ(ConvertSepaDateToDate("0000-01-01"), 0);
  EXPECT_EQ(ConvertSepaDateToDate("9999-12-31"), DayNumber(9999, 12, 31));
  EXPECT_EQ(ConvertSepaDateToDate("2013-05-1"), DayNumber(2013, 5, 1));
  EXPECT_EQ(ConvertSepaDateToDate(""), 0);
}

TEST(PurposeCodesTest, ListsAndCase) {
  EXPECT_TRUE(CheckPurpose("GDDS"));
  EXPECT_TRUE(CheckPurpose("gdds"));
  EXPECT_TRUE(CheckPurpose("CBLK"));  // first of the list
  EXPECT_TRUE(CheckPurpose("WTER"));  // last of the list
  EXPECT_FALSE(CheckPurpose("XXXX"));
  EXPECT_FALSE(CheckPurpose("GDD"));
  EXPECT_FALSE(CheckPurpose("DS,C"));  // straddles two entries
  EXPECT_FALSE(CheckPurpose(""));
  EXPECT_TRUE(CheckCategoryPurpose("SALA"));
  EXPECT_TRUE(CheckCategoryPurpose("whld"));
  EXPECT_FALSE(CheckCategoryPurpose("GDDS"));
  EXPECT_FALSE(CheckCategoryPurpose(""));
}

TEST(PurposeCodesTest, EveryFourLetterCodeCounted) {
  // Every code of four capital letters is tried: the lists hold 159 and 27.
  int purposes = 0;
  int categories = 0;
  std::string code = "AAAA";
  // There are 26^4 = 456976 codes. The inner loop writes i as four base-26 letters, the last
  // letter changing fastest.
  for (int i = 0; i < 26 * 26 * 26 * 26; ++i) {
    int n = i;
    for (int k = 3; k >= 0; --k) {
      code[k] = static_cast<char>('A' + n % 26);
      n /= 26;
    }
    purposes += CheckPurpose(code) ? 1 : 0;
    categories += CheckCategoryPurpose(code) ? 1 : 0;
  }
  // Every list entry is four capital letters, so these counts equal the list lengths and catch a
  // lost or mistyped entry.
  EXPECT_EQ(purposes, 159);
  EXPECT_EQ(categories, 27);
}

}  // namespace
}  // namespace vel
