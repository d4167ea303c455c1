#include <gtest/gtest.h>

#include "objects/check/check_digits.h"
#include "objects/check/method_test_case.h"

namespace vel {
namespace {

TEST(IndividualMethodsTest, Method24) {
  const MethodCase cases[] = {
      {"24", "1383011809", kCheckValid},
      {"24", "1383011808", kCheckWrongCheckDigit},
      // d1 = 9 blanks d1..d3 before the sum.
      {"24", "9000610033", kCheckValid},
      {"24", "0000610033", kCheckValid},
      // d1 of 3..6 counts as 0, so these are all zero after the first step.
      {"24", "3000000000", kCheckZeroAccount},
      {"24", "6000000000", kCheckZeroAccount},
      {"24", "9000000000", kCheckZeroAccount},
      {"24", "9990000000", kCheckZeroAccount},
      // Only d10 left: the sum is 0, so the check digit must be 0.
      {"24", "9990000001", kCheckWrongCheckDigit},
      {"24", "4000000000", kCheckZeroAccount},
  };
  ExpectCases(cases);
}

TEST(IndividualMethodsTest, TransformationMethods27And29) {
  const MethodCase cases[] = {
      {"27", "1234567832", kCheckValid},  // ten digits: transformation
      {"27", "1234567833", kCheckWrongCheckDigit},
      {"27", "0001501824", kCheckValid},  // fewer digits: method 00
      {"29", "3145863029", kCheckValid},
      {"29", "3145863028", kCheckWrongCheckDigit},
  };
  ExpectCases(cases);
}

TEST(IndividualMethodsTest, Methods52And53UseTheBankCode) {
  const MethodCase cases[] = {
      {"52", "0035895254", kCheckValid},  // sequence of 12 digits
      {"52", "0000001792", kCheckValid},  // sequence of 10 digits
      {"52", "0035895264", kCheckWrongCheckDigit},
      {"52", "0100000000", kCheckNeedEightDigits},
      {"52", "1000000000", kCheckNeedEightDigits},
      {"52", "0012000000", kCheckZeroAccount},  // d5..d10 all 0
      {"52", "9000000000", kCheckWrongCheckDigit},  // method 20
      {"53", "0748885159", kCheckValid},
      {"53", "0748885169", kCheckWrongCheckDigit},
      {"53", "1000000000", kCheckNeedNineDigits},
      {"53", "0012000000", kCheckZeroAccount},
  };
  ExpectCases(cases);
  // Another bank code gives another check digit for the same account.
  EXPECT_EQ(TestByRule("12345679", "0035895254", 52), kCheckWrongCheckDigit);
  EXPECT_EQ(TestByRule("12345778", "0748885159", 53), kCheckWrongCheckDigit);
  // b7 takes no part in method 53 (d3 takes its place).
  EXPECT_EQ(TestByRule("12345608", "0748885159", 53), kCheckValid);
  // d1 = 9 goes to method 20 whatever the bank code.
  EXPECT_EQ(TestByRule("12345678", "9000000006", 52),
            TestByRule("12345678", "9000000006", 20));
  EXPECT_EQ(TestByRule("12345678", "9000000006", 52), kCheckValid);
}

TEST(IndividualMethodsTest, Method57) {
  const MethodCase cases[] = {
      {"57", "0185125434", kCheckValid},        // the listed exception
      {"57", "0012345678", kCheckWrongCheckDigit},  // m = 00
      {"57", "2510500000", kCheckValid},        // d3d4 = 10, d7d8d9 = 000
      {"57", "2510499999", kCheckWrongCheckDigit},  // d7d8d9 = 999
      {"57", "2510005000", kCheckWrongCheckDigit},  // d7d8d9 = 500
      {"57", "2513499999", kCheckWrongCheckDigit},  // d3d4 = 13
      {"57", "2500400000", kCheckWrongCheckDigit},  // d3d4 = 00
      {"57", "3112000499", kCheckValid},
      {"57", "4000000000", kCheckNotPossible},
      {"57", "5000000000", kCheckNotPossible},
      {"57", "9100000000", kCheckNotPossible},
      {"57", "9900000000", kCheckNotPossible},
      {"57", "7777778800", kCheckNotPossible},
      {"57", "7777778801", kCheckNotPossible},
      {"57", "8888887700", kCheckNotPossible},
      // m = 95: d1..d9 <- 1,2,1,2,... reduced: 9 + 1 + 2 = 12, P = 8 at
      // d10 (read with the check digit at d3 it would fail).
      {"57", "9501000008", kCheckValid},
      {"57", "3273043201", kCheckValid},        // check digit at d3
      {"57", "3263043201", kCheckWrongCheckDigit},
  };
  ExpectCases(cases);
}

TEST(IndividualMethodsTest, Methods77_87_97) {
  const MethodCase cases[] = {
      {"77", "0000012718", kCheckValid},
      {"77", "0000012719", kCheckWrongCheckDigit},
      // S1 = 8 + 3*5 = 23 fails; S2 = 8*5 + 3*5 = 55 accepts.
      {"77", "0000030008", kCheckValid},
      {"87", "0000207802", kCheckValid},
      {"87", "0000000406", kCheckValid},   // variant A
      {"87", "0000000407", kCheckWrongCheckDigit},
      {"87", "0010701590", kCheckValid},   // variant A
      {"87", "0199100002", kCheckValid},   // d3 = 9: exception rule
      {"87", "0199100003", kCheckWrongCheckDigit},
      {"97", "2401001988", kCheckValid},
      {"97", "2401001989", kCheckWrongCheckDigit},
  };
  ExpectCases(cases);
}

TEST(IndividualMethodsTest, MethodB9) {
  const MethodCase cases[] = {
      {"B9", "0087926316", kCheckValid},  // eight digits, P = 1, P + 5
      {"B9", "0087926311", kCheckValid},  // P itself
      {"B9", "0087926317", kCheckWrongCheckDigit},
      {"B9", "0007586470", kCheckValid},  // seven digits, P = 0
      {"B9", "0007586475", kCheckValid},  // P + 5
      {"B9", "0007586471", kCheckWrongCheckDigit},
      // n = 9 is still seven digits: S = 1 + 9*6 = 55, P = 0 (the
      // eight-digit sum would give P = 1).
      {"B9", "0009000010", kCheckValid},
      {"B9", "0123456789", kCheckNeedSevenOrEight},
      {"B9", "1234567890", kCheckNeedSevenOrEight},
      {"B9", "0000123456", kCheckNeedSevenOrEight},
  };
  ExpectCases(cases);
}

TEST(IndividualMethodsTest, StartValueMethods) {
  const MethodCase cases[] = {
      {"C6", "0383838992", kCheckValid},
      {"C6", "0383838993", kCheckWrongCheckDigit},
      {"C6", "4123214616", kCheckValid},
      {"C6", "4123214617", kCheckWrongCheckDigit},
      {"D1", "5609513674", kCheckValid},
      {"D1", "5609513675", kCheckWrongCheckDigit},
      {"D1", "8000000000", kCheckWrongAccountType},
      {"D1", "8609513674", kCheckWrongAccountType},
      {"D4", "1215726794", kCheckValid},
      {"D4", "1215726795", kCheckWrongCheckDigit},
      {"D4", "0123456789", kCheckNeedTenDigits},
      {"E0", "5572117937", kCheckValid},
      {"E0", "5572117938", kCheckWrongCheckDigit},
  };
  ExpectCases(cases);
}

TEST(IndividualMethodsTest, MethodE1ChecksCharacterCodes) {
  const MethodCase cases[] = {
      // The worked example: S = 2550, remainder 9.
      {"E1", "0134211909", kCheckValid},
      {"E1", "0134211908", kCheckWrongCheckDigit},
      {"E1", "0100041104", kCheckValid},
      {"E1", "0100054106", kCheckValid},
      {"E1", "0200025107", kCheckValid},
      {"E1", "0150013107", kCheckWrongCheckDigit},
      {"E1", "4268550840", kCheckWrongCheckDigit},
      // Remainder 10 matches no digit: every last digit is wrong.
      {"E1", "1000411010", kCheckWrongCheckDigit},
      {"E1", "1000411011", kCheckWrongCheckDigit},
      {"E1", "1000411019", kCheckWrongCheckDigit},
  };
  ExpectCasesInBothEditions(cases);
}

TEST(IndividualMethodsTest, MethodE2IsMethod00WithAStartValue) {
  const MethodCase cases[] = {
      // The worked example: 438320 3 00026098, S = 57, P = 3.
      {"E2", "3000260983", kCheckValid},
      {"E2", "3000260984", kCheckWrongCheckDigit},
      {"E2", "0003831745", kCheckValid},
      {"E2", "5069696965", kCheckValid},
      {"E2", "0121314151", kCheckWrongCheckDigit},
      // d1 of 6 to 9 is refused before any sum.
      {"E2", "6221398879", kCheckWrongAccountType},
      {"E2", "9006126433", kCheckWrongAccountType},
  };
  ExpectCasesInBothEditions(cases);
}

}  // namespace
}  // namespace vel
