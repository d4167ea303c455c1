// Remainder of a decimal number of any length given as text.
#ifndef VEL_OBJECTS_IBAN_DIGIT_STRING_MOD_H_
#define VEL_OBJECTS_IBAN_DIGIT_STRING_MOD_H_

#include <cstdint>
#include <string_view>

namespace vel {

// Returns `digits` read as a non-negative decimal number, modulo `divisor`.
// The text may be of any length. It is read in pieces of 18 characters from
// the left (the last piece may be shorter); a piece that holds anything but
// the digits 0-9 (a blank, a sign, a letter) counts as a run of zeros of its
// length, and the empty text counts as 0. For a text of digits the result is
// the exact remainder, whatever its length. The result lies in
// 0..divisor-1; a divisor below 1 gives 0. Pure and reentrant; never
// allocates.
int64_t DigitStringMod(std::string_view digits, int64_t divisor);

}  // namespace vel

#endif  // VEL_OBJECTS_IBAN_DIGIT_STRING_MOD_H_
