// The methods amended after 2013: each case gives the answer of the 2013
// edition and of the 2026 edition side by side, so the amendment is what
// separates the two columns.

#include <gtest/gtest.h>

#include "objects/check/check_digits.h"

namespace vel {
namespace {

struct EditionCase {
  const char* method;
  const char* account;
  int in2013;
  int in2026;
  const char* blz = "12345678";
};

TEST(AmendedMethodsTest, EachEditionAnswersWithItsForm) {
  const EditionCase cases[] = {
      // 45: numbers beginning with 48 carry no check digit since 2013.
      {"45", "4890001112", kCheckWrongCheckDigit, kCheckNotPossible},
      {"45", "3545343232", kCheckValid, kCheckValid},
      {"45", "0994681254", kCheckNotPossible, kCheckNotPossible},
      // 53: nine digits only; ten digits not beginning with 9 are read
      // from their last nine digits.
      {"53", "382432256", kCheckValid, kCheckValid, "16052072"},
      {"53", "1234567860", kCheckNeedNineDigits, kCheckValid, "16052072"},
      {"53", "12345678", kCheckValid, kCheckNeedNineDigits, "16052072"},
      {"53", "9876543218", kCheckValid, kCheckValid, "16052072"},
      // 59: fewer than nine digits count as valid, no longer as 4.
      {"59", "99999999", kCheckNotPossible, kCheckValid},
      {"59", "100000000", kCheckWrongCheckDigit, kCheckWrongCheckDigit},
      // 66: d2 = 9 has no check digit; d1 other than 0 stays 15.
      {"66", "0983393104", kCheckWrongCheckDigit, kCheckNotPossible},
      {"66", "1983393104", kCheckWrongAccountType, kCheckWrongAccountType},
      {"66", "100154508", kCheckValid, kCheckValid},
      // 74: method 04 after the 2013 form.
      {"74", "1015", kCheckWrongCheckDigit, kCheckValid},
      {"74", "242243", kCheckValid, kCheckValid},  // six-digit rule
      {"74", "1011", kCheckWrongCheckDigit, kCheckWrongCheckDigit},
      // 76: remainder 10 is wrong instead of unverifiable.
      {"76", "7876542100", kCheckNotPossible, kCheckWrongCheckDigit},
      {"76", "7876543100", kCheckValid, kCheckValid},
      {"76", "1234567890", kCheckWrongAccountType, kCheckWrongAccountType},
      // 87: variant D (d4..d9, M11) after A, B and C; not for d3 = 9.
      {"87", "0001975641", kCheckWrongCheckDigit, kCheckValid},
      {"87", "0001924592", kCheckWrongCheckDigit, kCheckWrongCheckDigit},
      {"87", "0000000406", kCheckValid, kCheckValid},
      // 90: variant G (d4..d9 <- 2,1,2,1,2,1, M7) after E.
      {"90", "0004923250", kCheckWrongCheckDigit, kCheckValid},
      {"90", "0003865964", kCheckWrongCheckDigit, kCheckWrongCheckDigit},
      {"90", "0099100002", kCheckValid, kCheckValid},  // d3 = 9: F only
      // 91: no variant matching is wrong instead of unverifiable.
      {"91", "8840017000", kCheckNotPossible, kCheckWrongCheckDigit},
      {"91", "2974118000", kCheckValid, kCheckValid},
      // B1: method 00 after 05 and 01.
      {"B1", "1501824", kCheckWrongCheckDigit, kCheckValid},
      {"B1", "1434253150", kCheckValid, kCheckValid},
      {"B1", "0123456789", kCheckWrongCheckDigit, kCheckWrongCheckDigit},
      // B4: d1 = 9 method 00, other d1 method 07 alone.
      {"B4", "0000159590", kCheckValid, kCheckWrongCheckDigit},
      {"B4", "9941510001", kCheckValid, kCheckValid},
      {"B4", "0000251437", kCheckValid, kCheckValid},
      // C2: method 04 after 22 and 00.
      {"C2", "0076543216", kCheckWrongCheckDigit, kCheckValid},
      {"C2", "2394871426", kCheckValid, kCheckValid},
      {"C2", "0328705282", kCheckWrongCheckDigit, kCheckWrongCheckDigit},
  };
  for (const EditionCase& c : cases) {
    const int method = MethodNumber(c.method);
    ASSERT_GE(method, 0) << c.method;
    EXPECT_EQ(TestByRule(c.blz, c.account, method,
                         DispatchOf(MethodEdition::k2013)),
              c.in2013)
        << "2013: method " << c.method << ", account " << c.account;
    EXPECT_EQ(TestByRule(c.blz, c.account, method,
                         DispatchOf(MethodEdition::k2026)),
              c.in2026)
        << "2026: method " << c.method << ", account " << c.account;
  }
}

TEST(AmendedMethodsTest, EditionsAreNamedByYear) {
  MethodEdition edition = MethodEdition::k2013;
  EXPECT_TRUE(MethodEditionFromYear(2026, &edition));
  EXPECT_EQ(edition, MethodEdition::k2026);
  EXPECT_TRUE(MethodEditionFromYear(2013, &edition));
  EXPECT_EQ(edition, MethodEdition::k2013);
  for (int year : {0, 2012, 2014, 2025, 2027}) {
    EXPECT_FALSE(MethodEditionFromYear(year, &edition)) << year;
    EXPECT_EQ(edition, MethodEdition::k2013) << "unchanged after " << year;
  }
  // The 3-argument form is the 2013 edition.
  EXPECT_EQ(TestByRule("12345678", "1501824", MethodNumber("B1")),
            kCheckWrongCheckDigit);
}

}  // namespace
}  // namespace vel
