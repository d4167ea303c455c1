/*
 * Tests the fixed-size decimal big integer, TBroadint: its byte layout, its text and Integer
 * conversions, its predicates and its signed arithmetic. The layout stores digits least
 * significant first, then end marks, with a separate sign. Fixed examples pin down truncating
 * division, the defined results of division by zero and the cut to the lowest 149 digits. Seeded
 * random tests then compare Add, Sub, Mul, Cmp, Divide, BroadMod and Power with OpenSSL's BIGNUM,
 * working on the same decimal strings. Every comparison goes through the text form, so StrToBroad
 * and BroadToStr sit on the path of each check.
 */
#include "base/update/broadint.h"

#include <gtest/gtest.h>
#include <openssl/bn.h>

#include <climits>
#include <memory>
#include <random>
#include <string>

namespace vel {
namespace {

TBroadint B(const std::string& text) { return StrToBroad(text); }
std::string S(const TBroadint& value) { return BroadToStr(value); }

// ---- Record layout ---------------------------------------------------------

TEST(BroadintLayout, DigitsLeastSignificantFirstThenEndMarks) {
  // For -1230, digits[0..3] hold 0, 3, 2, 1 from the units up. Every later byte up to kBroadDigits
  // is the end mark, and the minus becomes sign 1 rather than a digit.
  const TBroadint value = B("-1230");
  EXPECT_EQ(value.digits[0], 0);
  EXPECT_EQ(value.digits[1], 3);
  EXPECT_EQ(value.digits[2], 2);
  EXPECT_EQ(value.digits[3], 1);
  for (int i = 4; i < kBroadDigits; ++i) {
    ASSERT_EQ(value.digits[i], kBroadEndMark) << "byte " << i;
  }
  EXPECT_EQ(value.sign, 1);
}

TEST(BroadintLayout, ZeroIsOneDigitZeroWithClearSign) {
  // Five routes to zero must all give the same normalized record, a single 0 digit followed by the
  // end mark: the constant, empty text, "0", extra leading zeros and the difference of equal
  // values.
  for (const TBroadint& zero : {Broad0(), B(""), B("0"), B("0000"),
                                Sub(B("17"), B("17"))}) {
    EXPECT_EQ(zero.digits[0], 0);
    EXPECT_EQ(zero.digits[1], kBroadEndMark);
    EXPECT_TRUE(IsZero(zero));
    EXPECT_EQ(S(zero), "0");
  }
}

TEST(BroadintLayout, ConstantsHaveTheirValues) {
  EXPECT_EQ(S(Broad0()), "0");
  EXPECT_EQ(S(Broad1()), "1");
  EXPECT_EQ(S(Broad2()), "2");
  EXPECT_EQ(S(Broad256()), "256");
}

// ---- Conversions -----------------------------------------------------------

TEST(BroadintText, LeadingZerosAreDropped) {
  EXPECT_EQ(Cmp(B("000123"), B("123")), 0);
  EXPECT_EQ(S(B("000123")), "123");
  // BroadLength counts the digits before the end mark, so once the three leading zeros are dropped
  // it is 3.
  EXPECT_EQ(BroadLength(B("000123")), 3);
}

TEST(BroadintText, RoundTrips) {
  // The cases cover single digits, powers of ten, a value beyond 32 bits and 50 nines; each must
  // print back exactly, sign included.
  const char* cases[] = {"-42", "1", "9", "10", "-1000000000", "123456789012",
                         "99999999999999999999999999999999999999999999999999"};
  for (const char* text : cases) EXPECT_EQ(S(B(text)), text);
}

TEST(BroadintText, ZeroWithSignSetPrintsAsZero) {
  // "-0" keeps sign 1 in the record, so IsZero, Cmp and printing must treat it as zero by its
  // digits alone.
  const TBroadint minus_zero = B("-0");
  EXPECT_EQ(minus_zero.sign, 1);
  EXPECT_EQ(S(minus_zero), "0");
  EXPECT_TRUE(IsZero(minus_zero));
  EXPECT_EQ(Cmp(minus_zero, Broad0()), 0);
}

TEST(BroadintText, OverlongTextKeepsLowest149DigitsAndTheEndMark) {
  // The text has 200 digits with a distinct leading 1. Only the lowest 149 digits, all sevens,
  // survive; the 1 and 50 further sevens are lost, and digits[kBroadMaxDigits] still holds the end
  // mark.
  std::string text(200, '7');
  text[0] = '1';
  const TBroadint value = B(text);
  EXPECT_EQ(BroadLength(value), kBroadMaxDigits);
  EXPECT_EQ(value.digits[kBroadMaxDigits], kBroadEndMark);
  EXPECT_EQ(S(value), std::string(149, '7'));
}

TEST(BroadintText, NonDigitsNeverBreakTheDigitInvariant) {
  // ':' and '?' have low nibbles 10 and 15, which are not digits.
  for (const char* text : {"1:2", "??", "A5", "x"}) {
    // Whatever the parser makes of a non-digit byte, each record byte must stay 0 to 9 or the end
    // mark.
    const TBroadint value = B(text);
    for (int i = 0; i < kBroadDigits; ++i) {
      ASSERT_TRUE(value.digits[i] <= 9 || value.digits[i] == kBroadEndMark);
    }
    // The text of the value parses back to the same value.
    EXPECT_EQ(Cmp(B(S(value)), value), 0) << text;
  }
  EXPECT_EQ(S(B("A5")), "15");  // 'A' is 0x41: low nibble 1
}

TEST(BroadintInt, ConvertsBothWays) {
  const Integer cases[] = {0, 1, -1, 255, 256, 1000, -987654321, INT_MAX,
                           INT_MIN};
  for (Integer v : cases) {
    // INT_MIN is included because its magnitude has no positive int counterpart, so the conversion
    // must handle it separately from negation.
    EXPECT_EQ(S(IntToBroad(v)), std::to_string(v));
    EXPECT_EQ(BroadToInt(IntToBroad(v)), v);
  }
  // 4294967297 is 2^32 + 1, so keeping only the low 32 bits leaves 1.
  EXPECT_EQ(BroadToInt(B("4294967297")), 1);  // wraps in 32 bits
}

TEST(BroadintPredicates, AbsOddZero) {
  EXPECT_EQ(S(BroadAbs(B("-77"))), "77");
  EXPECT_EQ(S(BroadAbs(B("77"))), "77");
  // Oddness comes from the units digit: 5 is odd, 0 is even, and zero counts as even.
  EXPECT_TRUE(BroadOdd(B("12345")));
  EXPECT_FALSE(BroadOdd(B("12340")));
  EXPECT_FALSE(BroadOdd(Broad0()));
  EXPECT_FALSE(IsZero(B("100")));
}

// ---- Arithmetic: fixed examples --------------------------------------------

TEST(BroadintArithmetic, DivisionExamples) {
  // 1000 = 3 * 256 + 232; for 255, which is below 256, the quotient is 0 and the remainder is the
  // dividend itself.
  EXPECT_EQ(S(Divide(B("1000"), B("256"))), "3");
  EXPECT_EQ(S(BroadMod(B("1000"), B("256"))), "232");
  EXPECT_EQ(S(Divide(B("255"), B("256"))), "0");
  EXPECT_EQ(S(BroadMod(B("255"), B("256"))), "255");
}

TEST(BroadintArithmetic, SignedDivisionTruncatesTowardZero) {
  // Quotients round toward zero and the remainder takes the dividend's sign, as C++ / and % do on
  // int: -7 / 2 gives -3 remainder -1, not -4 remainder 1.
  struct Case {
    const char *a, *b, *quotient, *remainder;
  } cases[] = {{"-7", "2", "-3", "-1"},
               {"7", "-2", "-3", "1"},
               {"-7", "-2", "3", "-1"},
               {"-6", "3", "-2", "0"}};
  for (const Case& c : cases) {
    EXPECT_EQ(S(Divide(B(c.a), B(c.b))), c.quotient) << c.a << "/" << c.b;
    EXPECT_EQ(S(BroadMod(B(c.a), B(c.b))), c.remainder) << c.a << "%" << c.b;
  }
}

TEST(BroadintArithmetic, DivisionByZeroIsDefined) {
  // Division by zero is not an error: the quotient is 0, the remainder is the whole dividend, and
  // Power with modulus 0 returns 0.
  EXPECT_EQ(S(Divide(B("12345"), Broad0())), "0");
  EXPECT_EQ(S(BroadMod(B("12345"), Broad0())), "12345");
  EXPECT_EQ(S(Power(B("3"), B("4"), Broad0())), "0");
}

TEST(BroadintArithmetic, SignsOfSumsAndProducts) {
  EXPECT_EQ(S(Add(B("-5"), B("3"))), "-2");
  EXPECT_EQ(S(Add(B("5"), B("-3"))), "2");
  EXPECT_EQ(S(Add(B("-5"), B("-3"))), "-8");
  EXPECT_EQ(S(Sub(B("3"), B("5"))), "-2");
  EXPECT_EQ(S(Sub(B("-3"), B("-5"))), "2");
  EXPECT_EQ(S(Mul(B("-4"), B("5"))), "-20");
  EXPECT_EQ(S(Mul(B("-4"), B("-5"))), "20");
  EXPECT_EQ(S(Mul(B("-4"), Broad0())), "0");
  // A zero product has its sign cleared, unlike B("-0"), which keeps sign 1.
  EXPECT_EQ(Mul(B("-4"), Broad0()).sign, 0);
  // Cmp orders by signed value: -10 is below -9 even though its magnitude is larger.
  EXPECT_LT(Cmp(B("-10"), B("-9")), 0);
  EXPECT_GT(Cmp(B("1"), B("-100")), 0);
}

TEST(BroadintArithmetic, ProductOfTwo70DigitNumbersIsExact) {
  // (10^70 - 1)^2 = 10^140 - 2 * 10^70 + 1: 140 digits.
  const TBroadint nines = B(std::string(70, '9'));
  const std::string expected =
      std::string(69, '9') + "8" + std::string(69, '0') + "1";
  EXPECT_EQ(S(Mul(nines, nines)), expected);
  // 140 digits fit under the 149-digit limit, so this product must be exact. 10^138 has 139
  // digits, one fewer than the factors' 70 + 70, which checks the length count when the top carry
  // is absent.
  EXPECT_EQ(BroadLength(Mul(nines, nines)), 140);
  // 10^69 * 10^69 = 10^138 has 139 digits.
  const TBroadint power = B("1" + std::string(69, '0'));
  EXPECT_EQ(BroadLength(Mul(power, power)), 139);
}

TEST(BroadintArithmetic, OverflowKeepsLowest149Digits) {
  const TBroadint big = B("1" + std::string(80, '0'));  // 10^80
  // 10^80 * (10^80 + 1) = 10^160 + 10^80. Keeping the lowest 149 digits drops the 10^160 term and
  // leaves 10^80, which has 81 digits.
  const TBroadint product = Mul(big, Add(big, Broad1()));  // 10^160 + 10^80
  EXPECT_EQ(BroadLength(product), 81);
  EXPECT_EQ(S(product), "1" + std::string(80, '0'));
}

TEST(BroadintArithmetic, PowerExamples) {
  // 4^13 = 67108864, and 67108864 - 497 * 135027 = 445; then exponent 0 gives 1, modulus 1 gives 0
  // and base 0 gives 0.
  EXPECT_EQ(S(Power(B("4"), B("13"), B("497"))), "445");
  EXPECT_EQ(S(Power(B("5"), Broad0(), B("7"))), "1");
  EXPECT_EQ(S(Power(B("5"), B("3"), Broad1())), "0");
  EXPECT_EQ(S(Power(Broad0(), B("5"), B("7"))), "0");
}

// ---- Arithmetic against an independent implementation ---------------------

struct BnDeleter {
  void operator()(BIGNUM* n) const { BN_free(n); }
};
using Bn = std::unique_ptr<BIGNUM, BnDeleter>;

Bn ToBn(const std::string& text) {
  BIGNUM* n = nullptr;
  // n starts null, so BN_dec2bn allocates a new BIGNUM, and the returned Bn owns it.
  BN_dec2bn(&n, text.c_str());
  return Bn(n);
}

std::string FromBn(const BIGNUM* n) {
  char* text = BN_bn2dec(n);
  std::string result = text;
  OPENSSL_free(text);
  // A negative-zero result is printed as "0" so that it matches BroadToStr, which never signs a
  // zero.
  return result == "-0" ? "0" : result;
}

std::string RandomNumber(std::mt19937_64& random, int max_digits,
                         bool allow_negative) {
  // Draws 1 to max_digits digits. The first digit is 1 to 9, so the text has no leading zeros and
  // exactly that many digits; a minus sign is a coin flip, and only when allowed.
  const int digits = 1 + static_cast<int>(random() % max_digits);
  std::string text;
  if (allow_negative && random() % 2) text = "-";
  text.push_back(static_cast<char>('1' + random() % 9));
  for (int i = 1; i < digits; ++i) {
    text.push_back(static_cast<char>('0' + random() % 10));
  }
  return text;
}

class BroadintReference : public ::testing::Test {
 protected:
  // Each test gets its own BN_CTX. The fixed seed makes every run draw the same numbers, so a
  // failure repeats.
  std::unique_ptr<BN_CTX, void (*)(BN_CTX*)> ctx_{BN_CTX_new(), BN_CTX_free};
  std::mt19937_64 random_{20131209};
};

TEST_F(BroadintReference, AddSubMulMatch) {
  for (int round = 0; round < 3000; ++round) {
    // Operands of at most 74 digits keep sums and products within 148 digits, under the 149-digit
    // limit, so the exact BIGNUM result is directly comparable.
    const std::string a = RandomNumber(random_, 74, true);
    const std::string b = RandomNumber(random_, 74, true);
    Bn x = ToBn(a), y = ToBn(b), r(BN_new());
    BN_add(r.get(), x.get(), y.get());
    ASSERT_EQ(S(Add(B(a), B(b))), FromBn(r.get())) << a << " + " << b;
    BN_sub(r.get(), x.get(), y.get());
    ASSERT_EQ(S(Sub(B(a), B(b))), FromBn(r.get())) << a << " - " << b;
    BN_mul(r.get(), x.get(), y.get(), ctx_.get());
    ASSERT_EQ(S(Mul(B(a), B(b))), FromBn(r.get())) << a << " * " << b;
    // Only whether each result is below zero is compared, since Cmp and BN_cmp need not return the
    // same magnitudes.
    ASSERT_EQ(Cmp(B(a), B(b)) < 0, BN_cmp(x.get(), y.get()) < 0);
  }
}

TEST_F(BroadintReference, DivideAndModMatch) {
  for (int round = 0; round < 3000; ++round) {
    // Dividends up to 149 digits, divisors of every size including one limb.
    const std::string a = RandomNumber(random_, 149, true);
    // 1 + round % 80 cycles the divisor's maximum length through 1 to 80 digits.
    const std::string b = RandomNumber(random_, 1 + round % 80, true);
    Bn x = ToBn(a), y = ToBn(b), q(BN_new()), r(BN_new());
    BN_div(q.get(), r.get(), x.get(), y.get(), ctx_.get());  // truncating
    ASSERT_EQ(S(Divide(B(a), B(b))), FromBn(q.get())) << a << " / " << b;
    ASSERT_EQ(S(BroadMod(B(a), B(b))), FromBn(r.get())) << a << " % " << b;
  }
}

TEST_F(BroadintReference, DivisionHandlesQuotientEstimateCorrections) {
  // Divisors with a small leading limb followed by large ones, and
  // dividends just below multiples of them, make the estimate too large.
  for (int round = 0; round < 500; ++round) {
    // Appended, not "1" + a temporary: GCC 12 at -O3 warns falsely
    // (-Wrestrict) about a literal put in front of a temporary string.
    std::string divisor = "1";
    divisor.append(9 + round % 50, '9');
    // The divisor is 1 followed by 9 to 58 nines. x = divisor * k - d, with d from 1 to 3, so the
    // exact quotient is k - 1 and the remainder is divisor - d.
    Bn y = ToBn(divisor), k = ToBn(RandomNumber(random_, 60, false));
    Bn x(BN_new()), q(BN_new()), r(BN_new());
    BN_mul(x.get(), y.get(), k.get(), ctx_.get());
    BN_sub_word(x.get(), 1 + random_() % 3);
    // The dividend's text comes from the BIGNUM, so both implementations divide the same value.
    const std::string a = FromBn(x.get());
    BN_div(q.get(), r.get(), x.get(), y.get(), ctx_.get());
    ASSERT_EQ(S(Divide(B(a), B(divisor))), FromBn(q.get()));
    ASSERT_EQ(S(BroadMod(B(a), B(divisor))), FromBn(r.get()));
  }
}

TEST_F(BroadintReference, PowerMatches) {
  for (int round = 0; round < 200; ++round) {
    // Only positive operands are drawn, and the nonzero leading digit keeps the modulus at 1 or
    // more.
    const std::string a = RandomNumber(random_, 74, false);
    const std::string b = RandomNumber(random_, 74, false);
    const std::string c = RandomNumber(random_, 74, false);
    Bn x = ToBn(a), y = ToBn(b), m = ToBn(c), r(BN_new());
    BN_mod_exp(r.get(), x.get(), y.get(), m.get(), ctx_.get());
    ASSERT_EQ(S(Power(B(a), B(b), B(c))), FromBn(r.get()))
        << a << " ^ " << b << " mod " << c;
  }
}

}  // namespace
}  // namespace vel
