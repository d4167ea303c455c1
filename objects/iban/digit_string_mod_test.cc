#include "objects/iban/digit_string_mod.h"

#include <cstdint>
#include <limits>
#include <string>

#include <gtest/gtest.h>

namespace vel {
namespace {

// Remainder by schoolbook long division, one digit at a time, with 128-bit
// intermediates: the reference the chunked computation must agree with.
int64_t LongDivisionRemainder(const std::string& digits, int64_t divisor) {
  unsigned __int128 remainder = 0;
  for (char c : digits) {
    remainder = (remainder * 10 + static_cast<unsigned>(c - '0')) %
                static_cast<unsigned __int128>(divisor);
  }
  return static_cast<int64_t>(remainder);
}

// A digit text of `length` digits that varies from position to position.
std::string DigitText(size_t length, unsigned seed) {
  std::string text;
  uint32_t state = seed * 2654435761u + 1;
  for (size_t i = 0; i < length; ++i) {
    state = state * 1103515245u + 12345u;
    text.push_back(static_cast<char>('0' + (state >> 16) % 10));
  }
  return text;
}

TEST(DigitStringModTest, AgreesWithLongDivisionForAllLengthsAndDivisors) {
  const int64_t divisors[] = {1,
                              7,
                              97,
                              1000,
                              2147483647,
                              (int64_t{1} << 32) + 15,
                              1000000000000000009,
                              std::numeric_limits<int64_t>::max()};
  for (int64_t divisor : divisors) {
    for (size_t length = 1; length <= 80; ++length) {
      const std::string text = DigitText(length, static_cast<unsigned>(length));
      EXPECT_EQ(DigitStringMod(text, divisor),
                LongDivisionRemainder(text, divisor))
          << "divisor " << divisor << " text " << text;
    }
  }
}

TEST(DigitStringModTest, NinesAcrossPieceBoundariesWithHugeDivisor) {
  // A remainder that keeps 18 digits must not stall the computation.
  const std::string nines(60, '9');
  for (int64_t divisor : {int64_t{1000000000000000001},
                          std::numeric_limits<int64_t>::max()}) {
    EXPECT_EQ(DigitStringMod(nines, divisor),
              LongDivisionRemainder(nines, divisor));
  }
}

TEST(DigitStringModTest, EmptyTextAndDivisorBelowOne) {
  EXPECT_EQ(DigitStringMod("", 97), 0);
  EXPECT_EQ(DigitStringMod("12345", 0), 0);
  EXPECT_EQ(DigitStringMod("12345", -7), 0);
}

TEST(DigitStringModTest, PieceWithOtherCharactersCountsAsZeros) {
  struct Case {
    std::string text;
    std::string as_read;  // the digit text it must be read as
  };
  const std::string piece = "123456789012345678";
  const Case cases[] = {
      {"12a45", "00000"},
      {"-5", "00"},
      {" 42", "000"},
      // Only the piece holding the letter turns into zeros.
      {piece + "9x", piece + "00"},
      {"12345678901234567x" + std::string("55"),
       std::string(18, '0') + "55"},
  };
  for (const Case& c : cases) {
    for (int64_t divisor : {int64_t{97}, int64_t{1000003}}) {
      EXPECT_EQ(DigitStringMod(c.text, divisor),
                LongDivisionRemainder(c.as_read, divisor))
          << c.text;
    }
  }
}

}  // namespace
}  // namespace vel
