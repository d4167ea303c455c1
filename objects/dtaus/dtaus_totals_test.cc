/*
 * Tests the 80-digit decimal sums three ways: against known results, against 128-bit integer
 * arithmetic on random addends, and AddNumber against AddString of the widened text. Further tests
 * cover the carry dropped at column 0, LastDigits and the display forms, and two records passed
 * through TDtausTotals.
 */
#include "objects/dtaus/dtaus_totals.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

#include "objects/dtaus/dtaus_text.h"

namespace vel {
namespace {

// Widens a short digit text to an 80-digit sum so that cases can be written briefly.
TString80 Sum(const std::string& digits) { return NormalizeDigits(digits, kSumDigits); }

TEST(DtausTotalsTest, AddStringCarriesAcrossColumns) {
  struct Case {
    const char* a;
    const char* b;
    const char* expected;
  } const cases[] = {
      {"10020030", "20020030", "30040060"},
      {"9", "1", "10"},
      {"999999999999999999999", "1", "1000000000000000000000"},
      {"0", "0", "0"},
      {"123456789012345678901234567890", "987654321098765432109876543210",
       "1111111110111111111011111111100"},
  };
  // Whole 80-digit texts are compared, so a stray carry anywhere in the leading zeros fails the
  // case too.
  for (const auto& c : cases) {
    TString80 sum = Sum(c.a);
    AddString(sum, Sum(c.b));
    EXPECT_EQ(sum, Sum(c.expected)) << c.a << " + " << c.b;
    EXPECT_EQ(sum.size(), 80u);
  }
}

TEST(DtausTotalsTest, AddStringAgreesWithIntegerArithmetic) {
  std::mt19937_64 random(7);
  TString80 sum = ZeroSum();
  unsigned __int128 expected = 0;
  for (int i = 0; i < 2000; ++i) {
    // Shifting by one keeps each addend below 2^63 so that it fits int64_t for NormalizeNumber.
    // Two thousand such addends stay below 2^74, well inside unsigned __int128.
    const uint64_t addend = random() >> 1;
    AddString(sum, NormalizeNumber(static_cast<int64_t>(addend), kSumDigits));
    expected += addend;
  }
  std::string text;
  // Builds the decimal text of the expected sum digit by digit, as std::to_string has no overload
  // for __int128.
  for (unsigned __int128 v = expected; v != 0; v /= 10) {
    text.insert(text.begin(), static_cast<char>('0' + static_cast<int>(v % 10)));
  }
  EXPECT_EQ(SumAsNumber(sum), text);
}

TEST(DtausTotalsTest, AddNumberEqualsAddStringOfTheWidenedNumber) {
  const std::string numbers[] = {
      "", "0", "7", "12-34", "99999999999", " 1 2 3 ", "abc",
      std::string(80, '9'), std::string(85, '9'), "1" + std::string(90, '0'),
  };
  std::mt19937_64 random(11);
  // A start of 79 nines makes carries run across almost every column. Numbers longer than 80
  // digits are cut by both paths to their first 80 digits, so "1" followed by 90 zeros adds 1
  // followed by 79 zeros.
  for (const std::string& start : {std::string("0"), std::string(79, '9'),
                                   std::string("123456789")}) {
    for (const std::string& number : numbers) {
      TString80 by_add_number = Sum(start);
      TString80 by_add_string = Sum(start);
      AddNumber(by_add_number, number);
      AddString(by_add_string, NormalizeDigits(number, kSumDigits));
      EXPECT_EQ(by_add_number, by_add_string) << start << " + " << number;
    }
  }
  for (int i = 0; i < 500; ++i) {
    TString80 a = NormalizeNumber(static_cast<int64_t>(random() >> 1), kSumDigits);
    TString80 b = a;
    const std::string number = std::to_string(random() % 100000);
    AddNumber(a, number);
    AddString(b, NormalizeDigits(number, kSumDigits));
    ASSERT_EQ(a, b);
  }
}

// Both AddString and AddNumber must drop the carry out of column 0 in the same way.
TEST(DtausTotalsTest, AddStringDropsCarryOutOfTheLeftmostDigit) {
  TString80 sum(80, '9');
  AddString(sum, Sum("1"));
  EXPECT_EQ(sum, ZeroSum());
  TString80 other(80, '9');
  AddNumber(other, "1");
  EXPECT_EQ(other, ZeroSum());
}

TEST(DtausTotalsTest, LastDigitsAndDisplayForms) {
  const TString80 sum = Sum("30040060");
  // LastDigits keeps the sum's leading zeros: the last 17 digits of 30040060 are nine zeros
  // followed by the number.
  EXPECT_EQ(LastDigits(sum, 17), "00000000030040060");
  EXPECT_EQ(LastDigits(Sum("123456789012345678"), 13), "6789012345678");

  struct Case {
    const char* digits;
    const char* amount;
    const char* number;
  } const cases[] = {
      {"5", "0.05", "5"},          {"0", "0.00", "0"},
      {"123456", "1234.56", "123456"}, {"100", "1.00", "100"},
      {"99", "0.99", "99"},        {"1000000000000000000001", "10000000000000000000.01",
                                    "1000000000000000000001"},
  };
  // A zero sum shows as "0.00" as an amount but as "0" as a number, and a 22-digit sum is shown in
  // full because nothing is cut.
  for (const auto& c : cases) {
    EXPECT_EQ(SumAsAmount(Sum(c.digits)), c.amount) << c.digits;
    EXPECT_EQ(SumAsNumber(Sum(c.digits)), c.number) << c.digits;
  }
}

TEST(DtausTotalsTest, AddRecordWidensEachFieldAndCounts) {
  TDtausTotals totals;
  totals.ClearSummen();
  // The field texts differ in length and one holds a hyphen, which shows the widening. Account
  // "12-3" counts as 123, so 12345 + 123 = 12468, and 500 + 5 cents give 5.05.
  totals.AddRecord("10020030", "0000012345", "500");
  totals.AddRecord("20020030", "12-3", "00000000005");
  EXPECT_EQ(totals.Anzahl, 2);
  EXPECT_EQ(SumAsNumber(totals.SummeBlz), "30040060");
  EXPECT_EQ(SumAsNumber(totals.SummeKto), "12468");
  EXPECT_EQ(SumAsAmount(totals.SummeBetrag), "5.05");
  // Clearing after use must reset the count as well as the sums.
  totals.ClearSummen();
  EXPECT_EQ(totals.Anzahl, 0);
  EXPECT_EQ(totals.SummeBetrag, ZeroSum());
}

}  // namespace
}  // namespace vel
