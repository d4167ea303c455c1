// Text helpers of the DTAUS writer and checker: digit fields, the DTAUS
// character set and blank padding. All functions are pure and thread-safe.
#ifndef VEL_OBJECTS_DTAUS_DTAUS_TEXT_H_
#define VEL_OBJECTS_DTAUS_DTAUS_TEXT_H_

#include <cstdint>
#include <string>
#include <string_view>

namespace vel {

// The digits of `text` in order (every other character dropped), cut to the
// first `length` digits and padded on the left with '0' to `length`.
// NormalizeDigits("12-34", 8) == "00001234".
std::string NormalizeDigits(std::string_view text, int length);

// NormalizeDigits applied to the decimal form of `value`; a minus sign is
// dropped like any other non-digit.
std::string NormalizeNumber(int64_t value, int length);

// Converts Latin-1 text to the DTAUS character set: capitals, digits, blank
// and "$%&*+,-./" stay; small letters become capitals; the umlauts become
// '[', '\', ']' and sharp s becomes '~'; everything else becomes a blank.
// The length never changes.
std::string NormalizeText(std::string_view text);

// `text` with blanks at both ends removed (only ' ', as the DTAUS character
// set has no other white space).
std::string TrimBlanks(std::string_view text);

// `text` followed by blanks up to `width` characters; a longer text is
// returned unchanged.
std::string Ausgleich(std::string_view text, int width);

// The first `width` characters of `text`, padded with blanks to `width`:
// how every text field of a record is filled.
std::string TextField(std::string_view text, int width);

}  // namespace vel

#endif  // VEL_OBJECTS_DTAUS_DTAUS_TEXT_H_
