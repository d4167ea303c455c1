// The running count and check sums of a DTAUS file: the sums of the payees'
// bank codes, account numbers and amounts in cents, each kept as an 80-digit
// decimal text so that it never overflows.
#ifndef VEL_OBJECTS_DTAUS_DTAUS_TOTALS_H_
#define VEL_OBJECTS_DTAUS_DTAUS_TOTALS_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "base/vel_types.h"

namespace vel {

// A text of exactly kSumDigits decimal digits.
using TString80 = std::string;
inline constexpr int kSumDigits = 80;

// 80 zeros.
TString80 ZeroSum();

// Decimal addition of two 80-digit texts into `sum`. Both must hold
// kSumDigits digits; a carry out of the leftmost digit is dropped.
void AddString(TString80& sum, const TString80& addend);

// Adds the number whose digits `number` holds (widened to 80 digits as
// NormalizeDigits does: non-digits are ignored) to `sum`; the same as
// AddString(sum, NormalizeDigits(number, 80)) without the widening.
void AddNumber(TString80& sum, std::string_view number);

// The last `digits` digits of an 80-digit sum (as the E record holds them).
std::string LastDigits(const TString80& sum, int digits);

// `sum` as an amount with two decimals: leading zeros removed while more
// than three characters remain, then a '.' before the last two digits
// ("0.05", "1234.56").
std::string SumAsAmount(const TString80& sum);

// `sum` with leading zeros removed while more than one character remains.
std::string SumAsNumber(const TString80& sum);

struct TDtausTotals {
  TString80 SummeBlz = ZeroSum();
  TString80 SummeKto = ZeroSum();
  TString80 SummeBetrag = ZeroSum();
  Integer Anzahl = 0;

  // Sets the three sums to 80 zeros and the count to 0.
  void ClearSummen();
  // Adds one record: each text is widened to 80 digits with NormalizeDigits
  // first (so any non-digit is ignored), and the count grows by one.
  void AddRecord(std::string_view blz, std::string_view kto,
                 std::string_view cents);
};

}  // namespace vel

#endif  // VEL_OBJECTS_DTAUS_DTAUS_TOTALS_H_
