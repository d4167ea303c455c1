/*
 * Tests the check-digit engine through its public entry points, and the method routines through
 * the dispatch table. The PrepareDigits tests cover the order in which result codes win, the right
 * alignment of account digits and how bank-code digits are taken. The TestByRule tests show that
 * input errors come before any method, that special and out-of-range method numbers are handled in
 * both editions, and that short bank codes are read only within their bounds. A randomized test
 * checks that every method code reaches its own routine, and that only the amended codes change
 * routine between the 2013 and 2026 editions.
 */
#include "objects/check/check_digits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <memory>
#include <random>
#include <string>

#include "objects/check/check_methods.h"

namespace vel {
namespace {

// Renders all ten positions as one character each, so a single string comparison covers the whole
// array. It assumes every digit is 0..9.
std::string DigitsText(const AccountDigits& d) {
  std::string text;
  for (int p = 1; p <= 10; ++p) text += static_cast<char>('0' + d[p]);
  return text;
}

// Prints each bank digit as a number followed by a comma, because a non-digit character gives a
// value of 10..15. With ':' the output holds "10,", which one character per digit could not show.
std::string DigitsText(const BankDigits& b) {
  std::string text;
  for (int p = 1; p <= 8; ++p) text += std::to_string(b[p]) + ",";
  return text;
}

// The cases pin down which error wins when several apply. "1234567890a" has eleven characters and
// a letter, yet gives kCheckTooLong because length is checked first.
TEST(PrepareDigitsTest, ResultCodesInOrderOfPrecedence) {
  struct Case {
    const char* account;
    int expected;
  } const cases[] = {
      {"0", kCheckZeroAccount},
      {"", kCheckZeroAccount},
      {"0000000000", kCheckZeroAccount},
      {"00000000000", kCheckTooLong},       // eleven zeros
      {"1234567890123", kCheckTooLong},     // thirteen digits
      {"12345678a", kCheckNotDigit},        // eight digits and a letter
      {"1234567890a", kCheckTooLong},       // length wins over the letter
      {"a000000000", kCheckNotDigit},       // non-digit before the zeros
      {" 1234", kCheckNotDigit},            // no blank skipping
      {"1234 ", kCheckNotDigit},
      {"-1", kCheckNotDigit},
      {"12\xFC", kCheckNotDigit},           // Latin-1 character
      {"1", kCheckValid},
      {"1234567890", kCheckValid},
      {"0000000001", kCheckValid},
  };
  // The bank code stays fixed, so only the account text decides the result.
  for (const Case& c : cases) {
    BankDigits b;
    AccountDigits d;
    EXPECT_EQ(PrepareDigits("12345678", c.account, b, d), c.expected)
        << "account '" << c.account << "'";
  }
}

TEST(PrepareDigitsTest, AccountIsRightAlignedAndZeroPadded) {
  BankDigits b;
  AccountDigits d;
  // Fill d with garbage first: every position must be rewritten.
  std::memset(d.digit, 7, sizeof d.digit);
  // Seven digits get three zeros of padding, so d[4] is the first real digit and d[10] the last.
  ASSERT_EQ(PrepareDigits("12345678", "1501824", b, d), kCheckValid);
  EXPECT_EQ(DigitsText(d), "0001501824");
  EXPECT_EQ(d[1], 0);
  EXPECT_EQ(d[4], 1);
  EXPECT_EQ(d[10], 4);

  ASSERT_EQ(PrepareDigits("12345678", "9876543210", b, d), kCheckValid);
  EXPECT_EQ(DigitsText(d), "9876543210");
}

// Every length, with a non-digit at every position: the words the
// preparation reads overlap differently for each length.
TEST(PrepareDigitsTest, EveryLengthAndEveryPositionOfANonDigit) {
  const std::string digits = "9876543219";  // no all-zero tail
  for (size_t length = 1; length <= 10; ++length) {
    // Takes the last `length` characters of the digit string. Length 3 gives "219", which is
    // expected back as "0000000219".
    const std::string account = digits.substr(10 - length);
    BankDigits b;
    AccountDigits d;
    std::memset(d.digit, 7, sizeof d.digit);
    ASSERT_EQ(PrepareDigits("12345678", account, b, d), kCheckValid) << account;
    EXPECT_EQ(DigitsText(d), std::string(10 - length, '0') + account);
    for (size_t position = 0; position < length; ++position) {
      // '/' and ':' lie just outside the ASCII digit range. '\0' is an embedded zero inside the
      // view, and '\xB9' has the high bit set. Each must be refused wherever it stands.
      for (char bad : {'/', ':', 'a', ' ', '\0', '\xB9'}) {
        std::string broken = account;
        broken[position] = bad;
        EXPECT_EQ(PrepareDigits("12345678", broken, b, d), kCheckNotDigit)
            << "length " << length << ", position " << position;
      }
    }
  }
}

// Both refusals must overwrite the garbage in d with zeros, not leave it in place.
TEST(PrepareDigitsTest, RefusedAccountLeavesNoDigits) {
  BankDigits b;
  AccountDigits d;
  std::memset(d.digit, 7, sizeof d.digit);
  ASSERT_EQ(PrepareDigits("12345678", "98765x4321", b, d), kCheckNotDigit);
  EXPECT_EQ(DigitsText(d), "0000000000");
  std::memset(d.digit, 7, sizeof d.digit);
  ASSERT_EQ(PrepareDigits("12345678", "98765432101", b, d), kCheckTooLong);
  EXPECT_EQ(DigitsText(d), "0000000000");
}

TEST(PrepareDigitsTest, BankDigitsAreLowFourBitsOfFirstEightCharacters) {
  BankDigits b;
  AccountDigits d;
  // Only the first eight of nine characters are used, so the '9' is dropped.
  ASSERT_EQ(PrepareDigits("123456789", "1", b, d), kCheckValid);
  EXPECT_EQ(DigitsText(b), "1,2,3,4,5,6,7,8,");
  // Not validated: ':' is 0x3A, 'A' is 0x41, '+' is 0x2B.
  ASSERT_EQ(PrepareDigits("1234:A+9", "1", b, d), kCheckValid);
  EXPECT_EQ(DigitsText(b), "1,2,3,4,10,1,11,9,");
  // Filled even when the account text is refused.
  ASSERT_EQ(PrepareDigits("87654321", "x", b, d), kCheckNotDigit);
  EXPECT_EQ(DigitsText(b), "8,7,6,5,4,3,2,1,");
}

TEST(PrepareDigitsTest, ShortBankCodeCountsMissingCharactersAsZero) {
  BankDigits b;
  AccountDigits d;
  // b is filled with 9s beforehand, so the zeros that come out prove the missing positions were
  // written.
  std::memset(b.digit, 9, sizeof b.digit);
  ASSERT_EQ(PrepareDigits("123", "1", b, d), kCheckValid);
  EXPECT_EQ(DigitsText(b), "1,2,3,0,0,0,0,0,");
  ASSERT_EQ(PrepareDigits("", "1", b, d), kCheckValid);
  EXPECT_EQ(DigitsText(b), "0,0,0,0,0,0,0,0,");
}

// The bank-code text lives in a buffer of exactly its own length, so a read
// past its end is caught by the address sanitizer.
TEST(TestByRuleTest, ShortBankCodeIsReadWithinBoundsForBankCodeMethods) {
  // Each of the four bank-code methods is run on several accounts, and a truncated bank code must
  // give the same answer as the same code padded with zeros.
  const char* const kAccounts[] = {"0035895254", "0000001792", "0748885159",
                                   "0017046557", "0123404431"};
  for (const char* method : {"52", "53", "B6", "C0"}) {
    for (const char* account : kAccounts) {
      // A heap buffer of exactly four bytes with no terminator, so any read of a fifth byte goes
      // past the allocation.
      std::unique_ptr<char[]> four(new char[4]);
      std::memcpy(four.get(), "1234", 4);
      const int number = MethodNumber(method);
      EXPECT_EQ(TestByRule(std::string_view(four.get(), 4), account, number),
                TestByRule("12340000", account, number))
          << method << " " << account;
      // An empty view must behave like the all-zero bank code.
      EXPECT_EQ(TestByRule(std::string_view(), account, number),
                TestByRule("00000000", account, number))
          << method << " " << account;
    }
  }
}

TEST(TestByRuleTest, InputErrorsComeBeforeTheMethod) {
  // The list includes 9, 12 and numbers below 0 and above the catalogue, to show that an input
  // error is returned before any special handling of the method number.
  for (int method : {0, 9, 12, 52, 140, 144, 145, -1, 1000}) {
    EXPECT_EQ(TestByRule("12345678", "0", method), kCheckZeroAccount) << method;
    EXPECT_EQ(TestByRule("12345678", "00000000000", method), kCheckTooLong)
        << method;
    EXPECT_EQ(TestByRule("12345678", "12345678a", method), kCheckNotDigit)
        << method;
  }
}

// These numbers never reach a method routine. They must give the same code whichever dispatch
// table is passed.
TEST(TestByRuleTest, SpecialMethodNumbers) {
  struct Case {
    int method;
    int expected;
  } const cases[] = {
      {9, kCheckNoCheckDigits},   {12, kCheckUnknownMethod},
      {145, kCheckUnknownMethod}, {-1, kCheckUnknownMethod},
      {255, kCheckUnknownMethod},
      {1 << 30, kCheckUnknownMethod},
      {-2147483647 - 1, kCheckUnknownMethod},
  };
  for (const Case& c : cases) {
    for (const char* account : {"1501824", "12345", "9999999999"}) {
      EXPECT_EQ(TestByRule("12345678", account, c.method), c.expected)
          << c.method << " " << account;
      EXPECT_EQ(TestByRule("12345678", account, c.method,
                           DispatchOf(MethodEdition::k2026)),
                c.expected)
          << c.method << " " << account << " (2026 edition)";
    }
  }
}

// Padding with zeros must not change the result: seven digits and their ten-digit form agree.
TEST(TestByRuleTest, Method00Examples) {
  EXPECT_EQ(TestByRule("12345678", "1501824", 0), kCheckValid);
  EXPECT_EQ(TestByRule("12345678", "0001501824", 0), kCheckValid);
  EXPECT_EQ(TestByRule("12345678", "12345", 0), kCheckWrongCheckDigit);
}

// Letter codes map as 100 plus ten times the letter's place after A, plus the digit: B5 is 100 +
// 10 + 5 = 115. Lowercase letters, wrong lengths and codes past E4 give -1.
TEST(MethodNumberTest, ConvertsCodes) {
  struct Case {
    const char* code;
    int expected;
  } const cases[] = {
      {"00", 0},   {"09", 9},   {"99", 99},  {"A0", 100}, {"B5", 115},
      {"B9", 119}, {"D7", 137}, {"E0", 140}, {"E4", 144}, {"E5", -1}, {"F0", -1}, {"0", -1},
      {"000", -1}, {"", -1},    {"a0", -1},  {"AA", -1},  {"0A", -1},
      {"-1", -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MethodNumber(c.code), c.expected) << c.code;
  }
}

// Every method code reaches the routine of that code: the dispatch is
// compared with direct calls on random account numbers.
TEST(TestByRuleTest, DispatchesEveryCodeToItsRoutine) {
  // Pairs a method code with the routine the dispatch is expected to call for it.
  struct Entry {
    const char* code;
    MethodRoutine routine;
  } const entries[] = {
      {"00", Method00}, {"01", Method01}, {"02", Method02}, {"03", Method03},
      {"04", Method04}, {"05", Method05}, {"06", Method06}, {"07", Method07},
      {"08", Method08}, {"10", Method10}, {"11", Method11}, {"13", Method13},
      {"14", Method14}, {"15", Method15}, {"16", Method16}, {"17", Method17},
      {"18", Method18}, {"19", Method19}, {"20", Method20}, {"21", Method21},
      {"22", Method22}, {"23", Method23}, {"24", Method24}, {"25", Method25},
      {"26", Method26}, {"27", Method27}, {"28", Method28}, {"29", Method29},
      {"30", Method30}, {"31", Method31}, {"32", Method32}, {"33", Method33},
      {"34", Method34}, {"35", Method35}, {"36", Method36}, {"37", Method37},
      {"38", Method38}, {"39", Method39}, {"40", Method40}, {"41", Method41},
      {"42", Method42}, {"43", Method43}, {"44", Method44}, {"45", Method45},
      {"46", Method46}, {"47", Method47}, {"48", Method48}, {"49", Method49},
      {"50", Method50}, {"51", Method51}, {"52", Method52}, {"53", Method53},
      {"54", Method54}, {"55", Method55}, {"56", Method56}, {"57", Method57},
      {"58", Method58}, {"59", Method59}, {"60", Method60}, {"61", Method61},
      {"62", Method62}, {"63", Method63}, {"64", Method64}, {"65", Method65},
      {"66", Method66}, {"67", Method67}, {"68", Method68}, {"69", Method69},
      {"70", Method70}, {"71", Method71}, {"72", Method72}, {"73", Method73},
      {"74", Method74}, {"75", Method75}, {"76", Method76}, {"77", Method77},
      {"78", Method78}, {"79", Method79}, {"80", Method80}, {"81", Method81},
      {"82", Method82}, {"83", Method83}, {"84", Method84}, {"85", Method85},
      {"86", Method86}, {"87", Method87}, {"88", Method88}, {"89", Method89},
      {"90", Method90}, {"91", Method91}, {"92", Method92}, {"93", Method93},
      {"94", Method94}, {"95", Method95}, {"96", Method96}, {"97", Method97},
      {"98", Method98}, {"99", Method99}, {"A0", MethodA0}, {"A1", MethodA1},
      {"A2", MethodA2}, {"A3", MethodA3}, {"A4", MethodA4}, {"A5", MethodA5},
      {"A6", MethodA6}, {"A7", MethodA7}, {"A8", MethodA8}, {"A9", MethodA9},
      {"B0", MethodB0}, {"B1", MethodB1}, {"B2", MethodB2}, {"B3", MethodB3},
      {"B4", MethodB4}, {"B5", MethodB5}, {"B6", MethodB6}, {"B7", MethodB7},
      {"B8", MethodB8}, {"B9", MethodB9}, {"C0", MethodC0}, {"C1", MethodC1},
      {"C2", MethodC2}, {"C3", MethodC3}, {"C4", MethodC4}, {"C5", MethodC5},
      {"C6", MethodC6}, {"C7", MethodC7}, {"C8", MethodC8}, {"C9", MethodC9},
      {"D0", MethodD0}, {"D1", MethodD1}, {"D2", MethodD2}, {"D3", MethodD3},
      {"D4", MethodD4}, {"D5", MethodD5}, {"D6", MethodD6}, {"D7", MethodD7},
      {"D8", MethodD8}, {"D9", MethodD9}, {"E0", MethodE0}, {"E1", MethodE1},
      {"E2", MethodE2}, {"E3", MethodE3}, {"E4", MethodE4},
  };
  // Every number minus 09 and 12, which have no check routine of their own.
  ASSERT_EQ(std::size(entries), static_cast<std::size_t>(kMethodCount - 2));
  // The methods whose routine differs in the 2026 edition.
  const Entry amended[] = {
      {"45", Method45Of2026}, {"53", Method53Of2026}, {"59", Method59Of2026},
      {"66", Method66Of2026}, {"74", Method74Of2026}, {"76", Method76Of2026},
      {"87", Method87Of2026}, {"90", Method90Of2026}, {"91", Method91Of2026},
      {"B1", MethodB1Of2026}, {"B4", MethodB4Of2026}, {"C2", MethodC2Of2026},
  };
  const MethodDispatch& edition2013 = DispatchOf(MethodEdition::k2013);
  const MethodDispatch& edition2026 = DispatchOf(MethodEdition::k2026);
  for (int number = 0; number < kMethodCount; ++number) {
    // Compares routine pointers between the two tables. A slot must differ exactly when its code
    // is in the amended list, so an unlisted change or a missed amendment fails here.
    const auto i = static_cast<std::size_t>(number);
    const bool is_amended = std::any_of(
        std::begin(amended), std::end(amended),
        [&](const Entry& e) { return MethodNumber(e.code) == number; });
    EXPECT_EQ(edition2013.routine[i] != edition2026.routine[i], is_amended)
        << MethodCode(number);
  }

  // A fixed seed keeps the random accounts the same on every run, so a failure can be reproduced.
  std::mt19937 random(20130909);
  std::uniform_int_distribution<int> digit(0, 9);
  std::uniform_int_distribution<int> length(1, 10);
  for (int round = 0; round < 300; ++round) {
    std::string account(static_cast<std::size_t>(length(random)), '0');
    for (char& c : account) c = static_cast<char>('0' + digit(random));
    // An all-zero account would stop at kCheckZeroAccount before any routine runs, so the first
    // digit is forced to 1.
    if (account.find_first_not_of('0') == std::string::npos) account[0] = '1';
    BankDigits b;
    AccountDigits d;
    // The digits are prepared once here for the direct calls. Those calls must see what TestByRule
    // prepares internally from the same texts.
    ASSERT_EQ(PrepareDigits("16052072", account, b, d), kCheckValid);
    for (const Entry& e : entries) {
      // Uses the overload without a table, which must route through the 2013 edition.
      EXPECT_EQ(TestByRule("16052072", account, MethodNumber(e.code)),
                e.routine(b, d))
          << "method " << e.code << ", account " << account;
    }
    // The amended routines are reached only through the 2026 table, so that table is passed
    // explicitly.
    for (const Entry& e : amended) {
      EXPECT_EQ(TestByRule("16052072", account, MethodNumber(e.code),
                           edition2026),
                e.routine(b, d))
          << "method " << e.code << " (2026), account " << account;
    }
  }
}

}  // namespace
}  // namespace vel
