/*
 * Checks TestCC against a table of issuer rows and check digits, against texts holding something
 * other than digits, and against every single-digit change of one valid Visa number. Each row
 * carries the expected result code (0 valid, 1 no check known, 12 bad character, 13 wrong check
 * digit) and a reason printed on failure.
 */
#include "objects/iban/card_check.h"

#include <string>

#include <gtest/gtest.h>

namespace vel {
namespace {

struct CardCase {
  const char* number;
  Integer expected;
  // Printed next to the number when a row fails, so the output names the failing row.
  const char* why;
};

TEST(TestCCTest, IssuerRowsAndLuhnSum) {
  const CardCase cases[] = {
      {"4000000000000002", 0, "Visa, 16 digits"},
      {"4000000000006", 0, "Visa, 13 digits"},
      {"4000000000007", 13, "Visa, 13 digits, wrong check digit"},
      {"4111111111111111", 0, "Visa"},
      {"4111111111111112", 13, "Visa, wrong check digit"},
      {"400000000000002", 1, "Visa prefix with 15 digits"},
      {"5100000000000008", 0, "Mastercard 51"},
      {"5500000000000004", 0, "Mastercard 55"},
      {"5500000000000005", 13, "Mastercard, wrong check digit"},
      {"5600000000000000", 1, "56 is no Mastercard prefix"},
      {"5000000000000000", 1, "50 is no Mastercard prefix"},
      {"340000000000009", 0, "American Express 34"},
      {"370000000000002", 0, "American Express 37"},
      {"370000000000003", 13, "American Express, wrong check digit"},
      {"30000000000000", 0, "Diners 300, prefix outside the sum"},
      {"30500000000000", 0, "Diners 305, prefix outside the sum"},
      {"30600000000000", 1, "306 is no Diners prefix"},
      {"36000000000000", 0, "Diners 36"},
      // With the whole number in the sum this one would fail: the prefix
      // must stay out of it.
      {"38000000000000", 0, "Diners 38, prefix outside the sum"},
      {"38000000000001", 13, "Diners 38, wrong check digit"},
      {"6011000000000000", 0, "Discover, prefix outside the sum"},
      {"6011000000000001", 13, "Discover, wrong check digit"},
      {"201400000000000", 1, "enRoute has no check digit"},
      {"214912345678901", 1, "enRoute has no check digit"},
      {"3500000000000005", 0, "JCB, 16 digits"},
      {"3400000000000000", 13, "16 digits starting 3 is JCB, not Amex"},
      {"213100000000000", 0, "JCB 2131"},
      {"180000000000000", 0, "JCB 1800"},
      {"180099999999999", 13, "JCB 1800, wrong check digit"},
      {"12345", 1, "no issuer"},
  };
  for (const CardCase& c : cases) {
    EXPECT_EQ(TestCC(c.number), c.expected) << c.number << ": " << c.why;
  }
}

TEST(TestCCTest, CharactersOtherThanDigits) {
  // Each text is empty or holds a character outside 0-9. The last is a valid Visa number followed
  // by a newline, so TestCC must not trim anything.
  const char* numbers[] = {"", "4111x", "4111 1111 1111 1111",
                           "-4000000000000002", "4000000000000002\n"};
  for (const char* number : numbers) {
    EXPECT_EQ(TestCC(number), 12) << "'" << number << "'";
  }
}

TEST(TestCCTest, EverySingleDigitChangeInTheSumIsDetected) {
  const std::string valid = "4000000000000002";
  ASSERT_EQ(TestCC(valid), 0);
  // Position 0 is left alone: another first digit selects another issuer row or none, and the
  // result would then no longer be 13.
  for (size_t i = 1; i < valid.size(); ++i) {
    for (char digit = '0'; digit <= '9'; ++digit) {
      // Writing the same digit back would leave the number valid.
      if (digit == valid[i]) continue;
      std::string changed = valid;
      changed[i] = digit;
      // The Luhn sum catches every single substitution, because doubling with digit summing maps
      // 0-9 onto ten different digits.
      EXPECT_EQ(TestCC(changed), 13) << changed;
    }
  }
}

}  // namespace
}  // namespace vel
