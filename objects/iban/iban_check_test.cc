/*
 * Tests TestIban and the German check digits against IbanRemainder. Valid IBANs of four countries
 * are tried plain, grouped in fours and in lowercase. A table pins the result codes, every
 * single-digit change of one IBAN must fail, and BuildGermanIban's output must leave remainder 1.
 */
#include "objects/iban/iban_check.h"

#include <string>

#include <gtest/gtest.h>

namespace vel {
namespace {

// ISO 7064 MOD 97-10 remainder of an IBAN computed here independently:
// rearrange, turn letters into numbers, divide digit by digit.
int IbanRemainder(const std::string& iban) {
  // Needs at least four characters; the head moves to the end, as in TestIban.
  const std::string rearranged = iban.substr(4) + iban.substr(0, 4);
  int remainder = 0;
  for (char c : rearranged) {
    if (c >= '0' && c <= '9') {
      remainder = (remainder * 10 + (c - '0')) % 97;
    } else {
      // Only uppercase letters are expected here. A letter is 10..35, two digits, hence the factor
      // 100.
      const int value = c - 'A' + 10;
      remainder = (remainder * 100 + value) % 97;
    }
  }
  return remainder;
}

std::string InGroupsOfFour(const std::string& iban) {
  std::string out;
  for (size_t i = 0; i < iban.size(); ++i) {
    if (i > 0 && i % 4 == 0) out.push_back(' ');
    out.push_back(iban[i]);
  }
  return out;
}

std::string Lower(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

TEST(TestIbanTest, ValidIbansOfSeveralCountriesAndWritings) {
  const std::string ibans[] = {
      "DE89370400440532013000",
      "GB82WEST12345698765432",
      "FR1420041010050500013M02606",
      "NL91ABNA0417164300",
  };
  for (const std::string& iban : ibans) {
    // Stops on a broken table entry before TestIban is blamed.
    ASSERT_EQ(IbanRemainder(iban), 1) << "test data broken: " << iban;
    EXPECT_EQ(TestIban(iban), 0) << iban;
    EXPECT_EQ(TestIban(InGroupsOfFour(iban)), 0) << iban;
    // TestIban must also accept lowercase letters, since AppendNumeric maps a-z like A-Z.
    EXPECT_EQ(TestIban(Lower(iban)), 0) << iban;
  }
}

TEST(TestIbanTest, ResultCodes) {
  const std::string grouped = "DE89 3704 0044 0532 0130 00";
  std::string last_two_swapped = "DE89 3704 0044 0532 0130 01";
  std::swap(last_two_swapped[25], last_two_swapped[26]);  // ... 0130 10
  struct Case {
    std::string text;
    Integer expected;
  };
  // "DE" holds only letters, so like the empty text it gives 13. A tab, hyphen, dot or non-ASCII
  // byte gives 12, since only the blank is skipped.
  const Case cases[] = {
      {"", 13},
      {"DE", 13},
      {grouped, 0},
      {last_two_swapped, 13},
      {"DE98370400440532013000", 13},  // check digits swapped
      {"DE89-3704-0044-0532-0130-00", 12},
      {"DE89\t370400440532013000", 12},
      {"DE89370400440532013000\xC4", 12},
      {"DE89370400440532013000.", 12},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TestIban(c.text), c.expected) << "'" << c.text << "'";
  }
}

TEST(TestIbanTest, EverySingleDigitChangeIsDetected) {
  const std::string iban = "DE89370400440532013000";
  // Starts past the country letters, so the check digits themselves are changed too.
  for (size_t i = 2; i < iban.size(); ++i) {
    for (char digit = '0'; digit <= '9'; ++digit) {
      if (digit == iban[i]) continue;
      std::string changed = iban;
      changed[i] = digit;
      EXPECT_EQ(TestIban(changed), 13) << changed;
    }
  }
}

TEST(GermanIbanTest, CheckDigitsAgreeWithIndependentComputation) {
  const std::pair<std::string, std::string> inputs[] = {
      {"10000000", "0000001234"}, {"37040044", "0532013000"},
      {"50010517", "0648489890"}, {"89999999", "9999999999"},
      {"10000000", "0000000000"}, {"76026000", "0000000001"},
  };
  for (const auto& [bank, account] : inputs) {
    const std::string check = GermanIbanCheckDigits(bank, account);
    ASSERT_EQ(check.size(), 2u);
    const int value = std::stoi(check);
    // 98 minus a remainder in 0..96 is never 00, 01 or 99.
    EXPECT_GE(value, 2);
    EXPECT_LE(value, 98);
    const std::string iban = BuildGermanIban(bank, account);
    EXPECT_EQ(iban, "DE" + check + bank + account);
    EXPECT_EQ(IbanRemainder(iban), 1) << iban;
    EXPECT_EQ(TestIban(iban), 0) << iban;
  }
}

TEST(GermanIbanTest, RoundTripOverManyAccounts) {
  for (int i = 0; i < 2000; ++i) {
    std::string account = std::to_string(1000003LL * i + 7);
    // 1000003 * 1999 + 7 still has only 10 digits, so the count of zeros never goes negative.
    account.insert(0, 10 - account.size(), '0');
    const std::string iban = BuildGermanIban("70020270", account);
    ASSERT_EQ(IbanRemainder(iban), 1) << iban;
  }
}

}  // namespace
}  // namespace vel
