// Decimal big integers for the signature check of data packages.
//
// A TBroadint keeps up to 149 decimal digits, least significant first, one
// digit (0 to 9) per byte; every byte above the most significant digit holds
// the end mark 10, and the last byte is the sign (1 = negative). Zero is the
// single digit 0 with the sign clear. The layout is fixed (151 bytes) because
// the value is passed around as a plain record.
//
// All operations take their arguments by value or const reference, never
// change them, and return new values. Results are exact while every operand
// and every intermediate value has at most 149 digits; a longer result keeps
// only its lowest 149 digits (no memory outside the record is ever touched).
// Division by zero yields the quotient 0 and the remainder A.
//
// The functions are pure and thread-safe.
#ifndef VEL_BASE_UPDATE_BROADINT_H_
#define VEL_BASE_UPDATE_BROADINT_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/vel_types.h"

namespace vel {

inline constexpr int kBroadDigits = 150;      // digit bytes in the record
inline constexpr int kBroadMaxDigits = 149;   // at least one end mark stays
inline constexpr uint8_t kBroadEndMark = 10;

struct TBroadint {
  uint8_t digits[kBroadDigits];  // least significant first, then end marks
  uint8_t sign;                  // 1 = negative, 0 = not negative
};
static_assert(sizeof(TBroadint) == 151);
static_assert(offsetof(TBroadint, sign) == 150);

// The constants 0, 1, 2 and 256.
TBroadint Broad0();
TBroadint Broad1();
TBroadint Broad2();
TBroadint Broad256();

// The number written in `text`: an optional leading "-", then digits, most
// significant first. Leading "0" characters are dropped; an empty text (or
// "-" alone) is zero. A character other than a digit counts as the low four
// bits of its code, reduced modulo 10, so the record always holds valid
// digits. Of a text with more than 149 significant digits only the lowest
// 149 are kept.
TBroadint StrToBroad(std::string_view text);

// Decimal text: "-" in front when negative, "0" for zero (also for a zero
// whose sign is set).
std::string BroadToStr(const TBroadint& a);

TBroadint IntToBroad(Integer value);
// The value in 32-bit arithmetic (wraps for values that do not fit),
// negated when the sign is set.
Integer BroadToInt(const TBroadint& a);

TBroadint BroadAbs(const TBroadint& a);
bool BroadOdd(const TBroadint& a);
bool IsZero(const TBroadint& a);
// Number of significant digits (1 for zero).
int BroadLength(const TBroadint& a);

// Negative, zero or positive as a is less than, equal to or greater than b.
int Cmp(const TBroadint& a, const TBroadint& b);

TBroadint Add(const TBroadint& a, const TBroadint& b);
TBroadint Sub(const TBroadint& a, const TBroadint& b);
// The sign is set when exactly one operand is negative (and the product is
// not zero).
TBroadint Mul(const TBroadint& a, const TBroadint& b);
// Quotient truncated toward zero; the remainder carries the sign of a, so
// a = Divide(a, b) * b + BroadMod(a, b). For non-negative operands the
// remainder lies between 0 and b - 1.
TBroadint Divide(const TBroadint& a, const TBroadint& b);
TBroadint BroadMod(const TBroadint& a, const TBroadint& b);
// a to the power b, modulo c (square and multiply on the magnitudes of a and
// b; the result lies between 0 and |c| - 1). A modulus of 1 or 0 gives 0.
TBroadint Power(const TBroadint& a, const TBroadint& b, const TBroadint& c);

}  // namespace vel

#endif  // VEL_BASE_UPDATE_BROADINT_H_
