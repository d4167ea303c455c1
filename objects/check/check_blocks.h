// Building blocks of the check-digit methods: weighted sums over account
// digits, the derivations of a check digit from a sum, the comparison with
// the digit at the check position, the exception rule for d3 = 9 shared by
// several methods, the left shift used by the retries, and the chaining of
// variants.
//
// A term "d9..d1 <- 2,3,4,5,6,7,2,3,4" of the catalogue is written
// PlainSum<9, 1>(d, {2, 3, 4, 5, 6, 7, 2, 3, 4}): positions from the first
// template argument to the second, paired in order with the listed weights.
// The number of weights must equal the number of positions; a mismatch does
// not compile. Terms over positions that are not a contiguous run name the
// positions explicitly: PlainSumAt(d, {10, 9, 7}, {2, 1, 2}).
//
// All functions are pure and constexpr; sums are never negative.
#ifndef VEL_OBJECTS_CHECK_CHECK_BLOCKS_H_
#define VEL_OBJECTS_CHECK_CHECK_BLOCKS_H_

#include <cstddef>

#include "objects/check/check_digits.h"

namespace vel {

// How the products of digit and weight enter a sum.
enum class SumKind {
  kPlain,    // the products themselves
  kReduced,  // products of 10 or more reduced by 9 (for weights 1 and 2
             // this is the digit sum of the product)
  kUnits,    // only the units digit of each product
};

constexpr int SumTerm(SumKind kind, int product) {
  switch (kind) {
    case SumKind::kPlain:
      return product;
    case SumKind::kReduced:
      return product >= 10 ? product - 9 : product;
    case SumKind::kUnits:
      return product % 10;
  }
  return product;
}

// Sum over the positions From..To (either direction) with the weights w,
// the first weight on From.
template <SumKind kKind, int kFrom, int kTo, std::size_t N>
constexpr int WeightedSum(const AccountDigits& d, const int (&w)[N]) {
  static_assert(kFrom >= 1 && kFrom <= 10 && kTo >= 1 && kTo <= 10,
                "positions are 1..10");
  constexpr int kStep = kFrom >= kTo ? -1 : 1;
  static_assert(N == static_cast<std::size_t>((kTo - kFrom) * kStep + 1),
                "one weight per position");
  int sum = 0;
  int position = kFrom;
  // Unrolled so that the weights become constants of the instructions.
#pragma GCC unroll 10
  for (std::size_t i = 0; i < N; ++i, position += kStep) {
    sum += SumTerm(kKind, d[position] * w[i]);
  }
  return sum;
}

template <int kFrom, int kTo, std::size_t N>
constexpr int PlainSum(const AccountDigits& d, const int (&w)[N]) {
  return WeightedSum<SumKind::kPlain, kFrom, kTo>(d, w);
}

template <int kFrom, int kTo, std::size_t N>
constexpr int ReducedSum(const AccountDigits& d, const int (&w)[N]) {
  return WeightedSum<SumKind::kReduced, kFrom, kTo>(d, w);
}

template <int kFrom, int kTo, std::size_t N>
constexpr int UnitsSum(const AccountDigits& d, const int (&w)[N]) {
  return WeightedSum<SumKind::kUnits, kFrom, kTo>(d, w);
}

// Sum over explicitly listed positions, paired in order with the weights.
template <SumKind kKind, std::size_t N>
constexpr int WeightedSumAt(const AccountDigits& d, const int (&positions)[N],
                            const int (&w)[N]) {
  int sum = 0;
#pragma GCC unroll 10
  for (std::size_t i = 0; i < N; ++i) {
    sum += SumTerm(kKind, d[positions[i]] * w[i]);
  }
  return sum;
}

template <std::size_t N>
constexpr int PlainSumAt(const AccountDigits& d, const int (&positions)[N],
                         const int (&w)[N]) {
  return WeightedSumAt<SumKind::kPlain>(d, positions, w);
}

template <std::size_t N>
constexpr int ReducedSumAt(const AccountDigits& d, const int (&positions)[N],
                           const int (&w)[N]) {
  return WeightedSumAt<SumKind::kReduced>(d, positions, w);
}

// Check-digit derivations from a non-negative sum. A derived value of 10 or
// more matches no digit, so the comparison rejects every account number
// that leads to it.
inline constexpr int kNoDigit = 10;

// Remainder of a non-negative sum (unsigned arithmetic is cheaper).
constexpr int Remainder(int s, unsigned divisor) {
  return static_cast<int>(static_cast<unsigned>(s) % divisor);
}

// M10: 10 - (S mod 10); 10 becomes 0.
constexpr int M10(int s) { return (10 - Remainder(s, 10)) % 10; }

// M11: remainder 0 or 1 gives 0, else 11 - remainder.
constexpr int M11(int s) {
  const int r = Remainder(s, 11);
  return r <= 1 ? 0 : 11 - r;
}

// M11X: 11 - remainder; remainder 0 gives 0, remainder 1 gives 10 (invalid).
constexpr int M11X(int s) {
  const int r = Remainder(s, 11);
  return r == 0 ? 0 : 11 - r;
}

// M11R: the remainder itself; 10 is invalid.
constexpr int M11R(int s) { return Remainder(s, 11); }

// M7: 7 - (S mod 7); 7 becomes 0.
constexpr int M7(int s) { return (7 - Remainder(s, 7)) % 7; }

// M9: 9 - (S mod 9); 9 becomes 0.
constexpr int M9(int s) { return (9 - Remainder(s, 9)) % 9; }

// Compares a derived check digit with the digit at the check position.
constexpr int CompareCheckDigit(int derived, int digit) {
  return derived == digit ? kCheckValid : kCheckWrongCheckDigit;
}

// Exception rule for d3 = 9 (methods 51, 73, 80, 81, 84, 86, 87, A8):
// d9..d3 <- 2..8, plain, M11, check d10; else d9..d1 <- 2..10, plain, M11.
constexpr int ExceptionRuleX9(const AccountDigits& d) {
  if (CompareCheckDigit(M11(PlainSum<9, 3>(d, {2, 3, 4, 5, 6, 7, 8})),
                        d[10]) == kCheckValid) {
    return kCheckValid;
  }
  return CompareCheckDigit(
      M11(PlainSum<9, 1>(d, {2, 3, 4, 5, 6, 7, 8, 9, 10})), d[10]);
}

// The account digits moved k places towards d1; the k freed positions at
// the right end become 0.
constexpr AccountDigits ShiftedLeft(AccountDigits d, int k) {
  AccountDigits shifted{};
  for (int p = 1; p + k <= 10; ++p) shifted[p] = d[p + k];
  return shifted;
}

// The account number as an integer (up to ten digits).
constexpr long long AccountValue(const AccountDigits& d) {
  long long value = 0;
  for (int p = 1; p <= 10; ++p) value = value * 10 + d[p];
  return value;
}

// The digits dFrom..dTo read as one decimal number.
constexpr int DigitsValue(const AccountDigits& d, int from, int to) {
  int value = 0;
  for (int p = from; p <= to; ++p) value = value * 10 + d[p];
  return value;
}

// Number of significant digits: 10 minus the count of leading zeros
// (0 for an all-zero account).
constexpr int AccountLength(const AccountDigits& d) {
  for (int p = 1; p <= 10; ++p) {
    if (d[p] != 0) return 11 - p;
  }
  return 0;
}

// Sequence of variants: runs the variants in order and returns
// kCheckValid as soon as one accepts; otherwise the result of the last one.
template <typename Variant>
constexpr int FirstValid(Variant&& last) {
  return last();
}

template <typename Variant, typename... Rest>
constexpr int FirstValid(Variant&& first, Rest&&... rest) {
  if (first() == kCheckValid) return kCheckValid;
  return FirstValid(static_cast<Rest&&>(rest)...);
}

}  // namespace vel

#endif  // VEL_OBJECTS_CHECK_CHECK_BLOCKS_H_
