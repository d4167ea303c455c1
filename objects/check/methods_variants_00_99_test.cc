#include <gtest/gtest.h>

#include "objects/check/check_digits.h"
#include "objects/check/method_test_case.h"

namespace vel {
namespace {

AccountDigits Digits(const char* account) {
  BankDigits b;
  AccountDigits d;
  EXPECT_EQ(PrepareDigits("12345678", account, b, d), kCheckValid) << account;
  return d;
}

TEST(VariantMethods00To99Test, CatalogueExamples) {
  const MethodCase cases[] = {
      {"08", "0000059999", kCheckNotPossible},
      {"08", "0000060000", kCheckWrongCheckDigit},  // method 00
      {"13", "0027295181", kCheckValid},            // through the retry
      {"13", "2199351819", kCheckValid},
      {"13", "2199351719", kCheckWrongCheckDigit},  // d8 changed
      {"25", "1000000000", kCheckNeedNineDigits},
      {"25", "0167612220", kCheckValid},
      {"25", "0347887838", kCheckWrongAccountType},
      {"25", "0810276160", kCheckValid},  // P = 10, d2 = 8, d10 = 0
      {"25", "0810276161", kCheckWrongCheckDigit},
      // P = 10 with d2 = 9: S = 9*9 + 4*2 = 89, remainder 1.
      {"25", "0900000040", kCheckValid},
      {"25", "0900000041", kCheckWrongCheckDigit},
      {"26", "0011311440", kCheckValid},  // after the shift
      {"26", "1873716786", kCheckValid},
      {"50", "0002475227", kCheckValid},  // through the retry by three
      {"51", "4193748477", kCheckValid},  // exception rule X9
      // Variant D refuses d10 of 7, 8 or 9: no M7 check digit is that
      // large, so the number is wrong, not unverifiable.
      {"51", "7118341707", kCheckWrongCheckDigit},
      {"51", "0000000007", kCheckWrongCheckDigit},
      {"54", "4991284529", kCheckValid},
      {"54", "4991284528", kCheckWrongCheckDigit},
      {"54", "5000000000", kCheckWrongAccountType},
      {"54", "0491284529", kCheckWrongAccountType},
      {"56", "9883106797", kCheckValid},  // P = 10 becomes 7
      {"56", "9654444638", kCheckValid},  // P = 11 becomes 8
      {"63", "0003420750", kCheckValid},
      {"63", "0005432463", kCheckValid},  // through the retry
      {"63", "1234567890", kCheckWrongAccountType},
      {"63", "0000000010", kCheckWrongCheckDigit},
      {"66", "0273900009", kCheckValid},
      {"66", "1000000000", kCheckWrongAccountType},
      {"68", "0400000000", kCheckNotPossible},
      {"68", "1230000000", kCheckWrongAccountType},  // d4 is not 9
      {"68", "0329711246", kCheckValid},  // d1 = 0: no ten-digit rule
      {"69", "9300000000", kCheckNotPossible},
      {"69", "9763943699", kCheckValid},  // transformation check
      // d1 = 9, d2 = 7: the transformation check alone, although the M11
      // variant would accept (S = 9*8 + 7*7 = 121, P = 0 = d8).
      {"69", "9700000000", kCheckWrongCheckDigit},
      // 70, d4 = 6 and d5 = 9: only d9..d4 (96, P = 3); d1 takes no part.
      {"70", "1006900003", kCheckValid},
      // 73 and 80: only the M7 variant accepts (S = 2, M10 8, M7 5).
      {"73", "0000000015", kCheckValid},
      {"80", "0000000015", kCheckValid},
      {"74", "0000566658", kCheckValid},  // six-digit rule
      {"74", "0000566659", kCheckWrongCheckDigit},
      {"75", "0003542910", kCheckValid},
      {"75", "9990798016", kCheckValid},
      {"75", "9167106992", kCheckValid},
      {"76", "0768117320", kCheckValid},
      {"76", "0071764184", kCheckValid},  // through the retry
      {"76", "1000000000", kCheckWrongAccountType},
      // r = 10 (d7 = 5 alone): no check digit possible; d1 = 4 allows it.
      {"76", "4000005000", kCheckNotPossible},
      {"79", "1712590548", kCheckValid},  // check digit d9
      {"79", "3344617992", kCheckValid},
      {"79", "9000000010", kCheckValid},  // d1 = 9: check digit d9
      {"79", "0123456789", kCheckWrongAccountType},
      {"83", "1234567890", kCheckNotPossible},  // never 13
      {"83", "0099100010", kCheckValid},  // d3 = d4 = 9
      {"83", "0099100011", kCheckNotPossible},
      {"85", "0000156071", kCheckValid},  // variant C, M7
      // Variant C refuses d10 of 7, 8 or 9 as wrong (A and B fail here).
      {"85", "0000256078", kCheckWrongCheckDigit},
      {"85", "0000156047", kCheckWrongCheckDigit},
      {"89", "1234567890", kCheckNotPossible},
      {"89", "0000123456", kCheckNotPossible},
      {"89", "0001070933", kCheckValid},  // seven digits, digit sums
      {"89", "0001070934", kCheckWrongCheckDigit},
      {"91", "0000000001", kCheckValid},  // variant A, all positions 0
      {"91", "1000000000", kCheckNotPossible},  // every variant fails
      {"95", "0001999999", kCheckNotPossible},
      {"95", "0002000000", kCheckWrongCheckDigit},  // method 06
      {"95", "0396000000", kCheckNotPossible},
      {"95", "0000000001", kCheckNotPossible},
      {"95", "0989999999", kCheckNotPossible},
      {"95", "0990000000", kCheckValid},  // method 06: S = 45, P = 0
      {"96", "0001300000", kCheckValid},  // by range
      {"96", "0099399999", kCheckValid},
      {"96", "0099400000", kCheckWrongCheckDigit},
      {"96", "0001299998", kCheckWrongCheckDigit},
      {"99", "0396000000", kCheckNotPossible},
      {"99", "0499999999", kCheckNotPossible},
      {"99", "0500000000", kCheckWrongCheckDigit},
  };
  ExpectCases(cases);
}

// The variants of a sequence run on after a 4 of an earlier variant; only
// the last variant's code is the method's result.
TEST(VariantMethods00To99Test, VariantSequences) {
  const MethodCase cases[] = {
      // 90: C answers 4 for d10 = 7, then D and E still run.
      {"90", "0000000007", kCheckWrongCheckDigit},
      // 90: only E accepts: plain 5*2 = 10 (not reduced), P = 0.
      {"90", "0000000050", kCheckValid},
      // 75, eight digits: d2..d6 = 0,1,2,3,4 <- 2,1,2,1,2 gives 16, P = 4
      // at d7.
      {"75", "0012344000", kCheckValid},
      // 49: 1501824 is valid by 00; 1234567899 by 01.
      {"49", "1501824", kCheckValid},
      {"49", "1234567899", kCheckValid},
      {"49", "1234567898", kCheckWrongCheckDigit},
      // 59 and 78: short numbers are not checked.
      {"59", "0099999999", kCheckNotPossible},
      {"59", "0199999999", kCheckWrongCheckDigit},
      {"78", "0012345678", kCheckNotPossible},
      {"78", "0001501824", kCheckValid},
      // 45: d1 = 0 or d5 = 1 is not checked.
      {"45", "0994681254", kCheckNotPossible},
      {"45", "1000199999", kCheckNotPossible},
  };
  ExpectCases(cases);
}

TEST(VariantMethods00To99Test, SinglePositionChecksRunWithoutRetry) {
  const BankDigits b{};
  // Valid only after the shift: the single checks refuse them.
  EXPECT_EQ(Method13Single(b, Digits("0027295181")), kCheckWrongCheckDigit);
  EXPECT_EQ(Method13Single(b, Digits("2729518100")), kCheckValid);
  EXPECT_NE(Method63Single(b, Digits("0005432463")), kCheckValid);
  EXPECT_EQ(Method63Single(b, Digits("0543246300")), kCheckValid);
  EXPECT_NE(Method76Single(b, Digits("0071764184")), kCheckValid);
  EXPECT_EQ(Method76Single(b, Digits("7176418400")), kCheckValid);
  // Valid in place.
  EXPECT_EQ(Method13Single(b, Digits("2199351819")), kCheckValid);
  EXPECT_EQ(Method63Single(b, Digits("0003420750")), kCheckValid);
  EXPECT_EQ(Method76Single(b, Digits("0768117320")), kCheckValid);
  // Their own codes.
  EXPECT_EQ(Method63Single(b, Digits("1234567890")), kCheckWrongAccountType);
  EXPECT_EQ(Method63Single(b, Digits("0000000010")), kCheckWrongCheckDigit);
  EXPECT_EQ(Method63Single(b, AccountDigits{}), kCheckZeroAccount);
  EXPECT_EQ(Method76Single(b, Digits("5000000000")), kCheckWrongAccountType);
  EXPECT_EQ(Method76Single(b, Digits("4000005000")), kCheckNotPossible);
}

TEST(VariantMethods00To99Test, RetryOnlyForLeadingZeros) {
  // 2729518100 is valid for method 13 as it stands; with a leading digit
  // in front of the shifted reading there is no retry.
  EXPECT_EQ(TestByRule("12345678", "1027295181", 13), kCheckWrongCheckDigit);
  // Method 50 shifts by three only when d1..d3 are all 0.
  EXPECT_EQ(TestByRule("12345678", "0002475227", 50), kCheckValid);
  EXPECT_EQ(TestByRule("12345678", "1002475227", 50), kCheckWrongCheckDigit);
  // Method 63 retries only when d1..d3 are all 0.
  EXPECT_EQ(TestByRule("12345678", "0005432463", 63), kCheckValid);
  EXPECT_EQ(TestByRule("12345678", "0105432463", 63), kCheckWrongCheckDigit);
}

}  // namespace
}  // namespace vel
