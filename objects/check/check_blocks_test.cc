#include "objects/check/check_blocks.h"

#include <gtest/gtest.h>

#include <string>

namespace vel {
namespace {

AccountDigits Digits(const char* account) {
  BankDigits b;
  AccountDigits d;
  EXPECT_EQ(PrepareDigits("12345678", account, b, d), kCheckValid) << account;
  return d;
}

std::string Text(const AccountDigits& d) {
  std::string text;
  for (int p = 1; p <= 10; ++p) text += static_cast<char>('0' + d[p]);
  return text;
}

TEST(CheckBlocksTest, Derivations) {
  struct Case {
    int sum;
    int m10, m11, m11x, m11r, m7, m9;
  } const cases[] = {
      // sum  M10 M11 M11X M11R M7 M9
      {0, 0, 0, 0, 0, 0, 0},
      {1, 9, 0, 10, 1, 6, 8},      // remainder 1: M11 gives 0, M11X none
      {10, 0, 1, 1, 10, 4, 8},     // M11R remainder 10 matches no digit
      {11, 9, 0, 0, 0, 3, 7},
      {12, 8, 0, 10, 1, 2, 6},
      {16, 4, 6, 6, 5, 5, 2},
      {63, 7, 3, 3, 8, 0, 0},      // M7 and M9: 7 and 9 become 0
      {70, 0, 7, 7, 4, 0, 2},
      {109, 1, 1, 1, 10, 3, 8},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(M10(c.sum), c.m10) << c.sum;
    EXPECT_EQ(M11(c.sum), c.m11) << c.sum;
    EXPECT_EQ(M11X(c.sum), c.m11x) << c.sum;
    EXPECT_EQ(M11R(c.sum), c.m11r) << c.sum;
    EXPECT_EQ(M7(c.sum), c.m7) << c.sum;
    EXPECT_EQ(M9(c.sum), c.m9) << c.sum;
  }
}

TEST(CheckBlocksTest, DerivedTenMatchesNoDigit) {
  for (int digit = 0; digit <= 9; ++digit) {
    EXPECT_EQ(CompareCheckDigit(M11X(1), digit), kCheckWrongCheckDigit);
    EXPECT_EQ(CompareCheckDigit(M11R(10), digit), kCheckWrongCheckDigit);
    EXPECT_EQ(CompareCheckDigit(digit, digit), kCheckValid);
  }
}

TEST(CheckBlocksTest, KindsOfSum) {
  // d1..d10 = 0,0,0,1,5,0,1,8,2,4.
  const AccountDigits d = Digits("1501824");
  // 2*2 + 8*1 + 1*2 + 0*1 + 5*2 + 1*1 = 4 + 8 + 2 + 0 + 10 + 1.
  EXPECT_EQ((PlainSum<9, 4>(d, {2, 1, 2, 1, 2, 1})), 25);
  // The product 10 is reduced to 1.
  EXPECT_EQ((ReducedSum<9, 4>(d, {2, 1, 2, 1, 2, 1})), 16);
  // Units digits: 2*3=6, 8*7=56->6, 1*1=1, 0, 5*7=35->5, 1*1=1.
  EXPECT_EQ((UnitsSum<9, 4>(d, {3, 7, 1, 3, 7, 1})), 19);
  // The reduced sum of the method 00 example is 16.
  EXPECT_EQ((ReducedSum<9, 1>(d, {2, 1, 2, 1, 2, 1, 2, 1, 2})), 16);
  // Ascending positions: d4..d9 <- 1,2,3,4,5,6.
  EXPECT_EQ((PlainSum<4, 9>(d, {1, 2, 3, 4, 5, 6})),
            1 * 1 + 5 * 2 + 0 * 3 + 1 * 4 + 8 * 5 + 2 * 6);
  // Listed positions, including the check position d10.
  EXPECT_EQ(PlainSumAt(d, {10, 5, 4}, {3, 2, 1}), 4 * 3 + 5 * 2 + 1 * 1);
  EXPECT_EQ(ReducedSumAt(d, {8, 5}, {2, 2}), 16 - 9 + 10 - 9);
}

TEST(CheckBlocksTest, ReducedTermIsDigitSumForWeightsOneAndTwo) {
  for (int digit = 0; digit <= 9; ++digit) {
    for (int weight : {1, 2}) {
      const int product = digit * weight;
      EXPECT_EQ(SumTerm(SumKind::kReduced, product),
                product / 10 + product % 10);
    }
  }
}

TEST(CheckBlocksTest, ShiftedLeft) {
  const AccountDigits d = Digits("0027295181");
  EXPECT_EQ(Text(ShiftedLeft(d, 2)), "2729518100");
  EXPECT_EQ(Text(ShiftedLeft(d, 3)), "7295181000");
  EXPECT_EQ(Text(ShiftedLeft(d, 0)), "0027295181");
  EXPECT_EQ(Text(ShiftedLeft(d, 10)), "0000000000");
}

TEST(CheckBlocksTest, AccountMeasures) {
  struct Case {
    const char* account;
    int length;
    long long value;
  } const cases[] = {
      {"1", 1, 1},
      {"0000000010", 2, 10},
      {"59999", 5, 59999},
      {"0012345678", 8, 12345678},
      {"9999999999", 10, 9999999999LL},
  };
  for (const Case& c : cases) {
    const AccountDigits d = Digits(c.account);
    EXPECT_EQ(AccountLength(d), c.length) << c.account;
    EXPECT_EQ(AccountValue(d), c.value) << c.account;
  }
  EXPECT_EQ(AccountLength(AccountDigits{}), 0);
  EXPECT_EQ(DigitsValue(Digits("0396123456"), 1, 4), 396);
  EXPECT_EQ(DigitsValue(Digits("0396123456"), 7, 9), 345);
}

TEST(CheckBlocksTest, FirstValidStopsAtFirstAcceptingVariant) {
  int calls = 0;
  auto fails = [&] { ++calls; return kCheckWrongCheckDigit; };
  auto accepts = [&] { ++calls; return kCheckValid; };
  auto not_possible = [&] { ++calls; return kCheckNotPossible; };

  EXPECT_EQ(FirstValid(fails, accepts, fails), kCheckValid);
  EXPECT_EQ(calls, 2);

  calls = 0;
  EXPECT_EQ(FirstValid(fails, fails, not_possible), kCheckNotPossible);
  EXPECT_EQ(calls, 3);

  calls = 0;
  // A non-zero code of an earlier variant does not end the sequence.
  EXPECT_EQ(FirstValid(not_possible, fails), kCheckWrongCheckDigit);
  EXPECT_EQ(calls, 2);
}

TEST(CheckBlocksTest, ExceptionRuleForD3Nine) {
  // 0199100002: first sum d9..d3 <- 2..8 is 1*6 + 9*7 + 9*8 = 141,
  // remainder 9, P = 2: accepted by the first sum.
  EXPECT_EQ(ExceptionRuleX9(Digits("0199100002")), kCheckValid);
  // The second sum adds d2*9 + d1*10 = 9: 150, remainder 7, P = 4, so
  // 0199100004 is accepted by the second sum only.
  EXPECT_EQ(ExceptionRuleX9(Digits("0199100004")), kCheckValid);
  EXPECT_EQ(ExceptionRuleX9(Digits("0199100003")), kCheckWrongCheckDigit);
  // 0099100010: 1*2 + 1*6 + 9*7 + 9*8 = 143, remainder 0, P = 0.
  EXPECT_EQ(ExceptionRuleX9(Digits("0099100010")), kCheckValid);
  EXPECT_EQ(ExceptionRuleX9(Digits("0099100011")), kCheckWrongCheckDigit);
}

}  // namespace
}  // namespace vel
