#include <gtest/gtest.h>

#include <random>
#include <string>

#include "objects/check/check_digits.h"
#include "objects/check/method_test_case.h"

namespace vel {
namespace {

TEST(SingleSumMethodsTest, CatalogueExamples) {
  const MethodCase cases[] = {
      {"00", "1501824", kCheckValid},
      {"00", "12345", kCheckWrongCheckDigit},
      {"01", "1234567899", kCheckValid},
      {"01", "1234567898", kCheckWrongCheckDigit},
      {"06", "1234567892", kCheckValid},
      {"06", "1234567893", kCheckWrongCheckDigit},
      // 11: remainder 1 gives the check digit 9.
      {"11", "6670338499", kCheckValid},
      // 16: P = 10 is valid exactly when d10 equals d9.
      {"16", "5944610922", kCheckValid},
      {"17", "0446786040", kCheckValid},
      {"17", "0446786140", kCheckWrongCheckDigit},  // d8 changed
      // 17: a zero sum over d2..d7 matches no digit.
      {"17", "1000000000", kCheckWrongCheckDigit},
      {"17", "1000000100", kCheckWrongCheckDigit},
      {"21", "1234567893", kCheckValid},
      {"21", "1234567894", kCheckWrongCheckDigit},
      // 21: all of d1..d9 zero gives S = 0, which matches no digit.
      {"21", "0000000001", kCheckWrongCheckDigit},
      {"21", "0000000000", kCheckZeroAccount},
      {"D7", "1234567893", kCheckValid},
      {"D7", "1234567897", kCheckWrongCheckDigit},
      // 35: S = 1*3 = 3, P = 3; and S = 5*2 = 10 needs d10 = d9 = 5.
      {"35", "0000000103", kCheckValid},
      {"35", "0000000104", kCheckWrongCheckDigit},
      {"35", "0000000055", kCheckValid},
      {"35", "0000000050", kCheckWrongCheckDigit},
      // 62: d7..d3 = 5,4,3,2,1 <- 2,1,2,1,2 reduced: 1+4+6+2+2 = 15,
      // P = 5 at d8; d9 and d10 do not take part.
      {"62", "0012345500", kCheckValid},
      {"62", "0012345599", kCheckValid},
      {"62", "0012345600", kCheckWrongCheckDigit},
      // 72: d9..d4 = 6,5,4,3,2,1 <- 2,1,2,1,2,1 reduced: 3+5+8+3+4+1 = 24,
      // P = 6; d1..d3 do not take part.
      {"72", "0001234566", kCheckValid},
      {"72", "9991234566", kCheckValid},
      {"72", "0001234567", kCheckWrongCheckDigit},
  };
  ExpectCases(cases);
}

TEST(SingleSumMethodsTest, CheckDigitExceptionsOfSeveralMethods) {
  for (char last = '0'; last <= '9'; ++last) {
    const std::string digit(1, last);
    SCOPED_TRACE("last digit " + digit);
    // 02: remainder 1 makes every 523456789x invalid.
    EXPECT_EQ(TestByRule("12345678", "523456789" + digit, 2),
              kCheckWrongCheckDigit);
    // 31: remainder 10 makes every 853194130x invalid.
    EXPECT_EQ(TestByRule("12345678", "853194130" + digit, 31),
              kCheckWrongCheckDigit);
    // 11: remainder 1 gives 9.
    EXPECT_EQ(TestByRule("12345678", "667033849" + digit, 11),
              last == '9' ? kCheckValid : kCheckWrongCheckDigit);
    // 16: P = 10 is valid exactly when d10 = d9 (2).
    EXPECT_EQ(TestByRule("12345678", "594461092" + digit, 16),
              last == '2' ? kCheckValid : kCheckWrongCheckDigit);
  }
}

// Positions that take part in each single-sum method, check position
// included, as listed in its catalogue row. The result must not change
// when any other digit changes.
struct Participation {
  const char* method;
  const char* positions;  // one character per position d1..d10: x = used
};

constexpr Participation kParticipation[] = {
    {"14", "...xxxxxxx"}, {"15", ".....xxxxx"}, {"17", ".xxxxxxx.."},
    {"23", "xxxxxxx..."}, {"28", "xxxxxxxx.."}, {"30", "x....xxxxx"},
    {"32", "...xxxxxxx"}, {"33", "....xxxxxx"}, {"34", "xxxxxxxx.."},
    {"36", ".....xxxxx"}, {"37", "....xxxxxx"}, {"38", "...xxxxxxx"},
    {"39", "..xxxxxxxx"}, {"42", ".xxxxxxxxx"}, {"44", "....xxxxxx"},
    {"46", "..xxxxxx.."}, {"47", "...xxxxxx."}, {"48", "..xxxxxxx."},
    {"58", "....xxxxxx"}, {"60", "..xxxxxxxx"}, {"62", "..xxxxxx.."},
    {"64", "xxxxxxx..."}, {"67", "xxxxxxxx.."}, {"71", ".xxxxxx..x"},
    {"72", "...xxxxxxx"}, {"92", "...xxxxxxx"},
};

TEST(SingleSumMethodsTest, DigitsOutsideTheRowDoNotTakePart) {
  std::mt19937 random(42);
  std::uniform_int_distribution<int> digit(0, 9);
  for (const Participation& row : kParticipation) {
    const int method = MethodNumber(row.method);
    for (int round = 0; round < 200; ++round) {
      std::string account(10, '0');
      for (char& c : account) c = static_cast<char>('0' + digit(random));
      account[0] = '1';  // keep the number non-zero when d2..d10 change
      std::string varied = account;
      for (int i = 1; i < 10; ++i) {
        if (row.positions[i] == '.') {
          varied[static_cast<std::size_t>(i)] =
              static_cast<char>('0' + digit(random));
        }
      }
      if (row.positions[0] == '.') {
        varied[0] = static_cast<char>('1' + round % 9);
      }
      EXPECT_EQ(TestByRule("12345678", account, method),
                TestByRule("12345678", varied, method))
          << "method " << row.method << ": " << account << " vs " << varied;
    }
  }
}

// For fixed other digits at most one value of the check position is
// valid; methods whose derivation always yields a digit have exactly one.
TEST(SingleSumMethodsTest, OneCheckDigitPerNumber) {
  struct Row {
    const char* method;
    int check_position;
    bool always_one;  // false where some sums match no digit
  } const rows[] = {
      {"00", 10, true},  {"01", 10, true},  {"02", 10, false},
      {"03", 10, true},  {"04", 10, false}, {"05", 10, true},
      {"06", 10, true},  {"07", 10, false}, {"10", 10, true},
      {"11", 10, true},  {"14", 10, false}, {"15", 10, true},
      {"16", 10, true},  {"17", 8, false},  {"18", 10, true},
      {"19", 10, true},  {"20", 10, true},  {"21", 10, false},
      {"22", 10, true},  {"23", 7, true},   {"28", 8, true},
      {"30", 10, true},  {"31", 10, false}, {"32", 10, true},
      {"33", 10, true},  {"34", 8, true},   {"35", 10, true},
      {"36", 10, true},  {"37", 10, true},  {"38", 10, true},
      {"39", 10, true},  {"40", 10, true},  {"42", 10, true},
      {"43", 10, true},  {"44", 10, true},  {"46", 8, true},
      {"47", 9, true},   {"48", 9, true},   {"55", 10, true},
      {"58", 10, false}, {"60", 10, true},  {"62", 8, true},
      {"64", 7, true},   {"67", 8, true},   {"71", 10, true},
      {"72", 10, true},  {"92", 10, true},  {"94", 10, true},
      {"D7", 10, true},
  };
  std::mt19937 random(7);
  std::uniform_int_distribution<int> digit(0, 9);
  for (const Row& row : rows) {
    const int method = MethodNumber(row.method);
    for (int round = 0; round < 100; ++round) {
      std::string account(10, '0');
      for (char& c : account) c = static_cast<char>('0' + digit(random));
      account[0] = '1';
      int valid = 0;
      for (char c = '0'; c <= '9'; ++c) {
        account[static_cast<std::size_t>(row.check_position - 1)] = c;
        if (TestByRule("12345678", account, method) == kCheckValid) ++valid;
      }
      if (row.always_one) {
        EXPECT_EQ(valid, 1) << "method " << row.method << ", " << account;
      } else {
        EXPECT_LE(valid, 1) << "method " << row.method << ", " << account;
      }
    }
  }
}

}  // namespace
}  // namespace vel
