// Checks and conversions that the SEPA writer applies to every value a
// caller passes: the SEPA character set, IBAN, BIC and creditor identifier,
// purpose and category purpose codes, the amount text of the XML file and
// the date text of the batch store. The IBAN test itself is TestIban of
// objects/iban/iban_check.h (0 valid, 12 invalid character, 13 wrong check
// digits), shared with the account check.
//
// Pure functions on 8-bit Latin-1 strings: no state, nothing thrown, any
// thread may call them at any time.
#ifndef VEL_OBJECTS_SEPA_SEPA_CHECKS_H_
#define VEL_OBJECTS_SEPA_SEPA_CHECKS_H_

#include <string>
#include <string_view>

#include "base/vel_types.h"
#include "base/date_util.h"
#include "objects/iban/iban_check.h"

namespace vel {

// Result codes of the checks (also those of TestIban).
inline constexpr Integer kSepaCheckOk = 0;
inline constexpr Integer kSepaCheckBadCharacter = 12;
inline constexpr Integer kSepaCheckBadDigits = 13;
inline constexpr Integer kSepaCheckBadLength = 16;

// Maps `text` onto the SEPA character set: letters A-Z a-z, digits and
// ' ( ) + , - . / : ? stay (the blank only with `allow_space`); the
// accented vowels lose their accent, Ä Ö Ü ä ö ü become Ae Oe Ue ae oe ue,
// ß becomes ss and ÿ y; every other byte becomes a blank with
// `allow_space`, else ".". The result keeps the order of the characters
// and is never cut (it may be longer than `text`).
std::string ConvertToSepaChars(std::string_view text, bool allow_space);

// The ASCII letters and digits of `text`, letters in upper case; every
// other byte is dropped ("de89 3704-0044" gives "DE8937040044").
std::string ConvertToIbanBic(std::string_view text);

// TestIban of characters 1-4 and 8 to the end of a creditor identifier:
// the creditor business code (positions 5-7) takes no part. 0, 12 or 13.
Integer TestCreditorId(std::string_view id);

// Trims blanks at both ends of `bic` and upper-cases its ASCII letters in
// place, then answers 0 (8 or 11 letters and digits), 16 (other length) or
// 12 (a character other than a digit or a letter A-Z).
Integer TestBic(std::string& bic);

// Normalises `bic` in place (trimmed, upper case, a trailing "!" removed)
// and answers whether it is usable: not empty and TestBic 0. A trailing
// "!" sets `skip_scl_check`: the caller asks not to look the BIC up in the
// clearer directory.
bool IsBicFormatOk(std::string& bic, bool& skip_scl_check);

// The amount text of the XML file: two decimals, "." as separator, no
// grouping, "-" before a negative amount ("0.00", "1234.50"). Amounts with
// more than two decimals are rounded half away from zero.
std::string SepaBetrag(Currency amount);

// The day of a "YYYY-MM-DD" text (characters 5 and 8 are not looked at; a
// part that is no number counts as 0), or 0 when the parts form no valid
// date of the years 1 to 9999.
TDayNumber ConvertSepaDateToDate(std::string_view text);

// Whether `code` is one of the 27 category purpose codes (ISO 20022
// external code list), letter case ignored.
bool CheckCategoryPurpose(std::string_view code);

// Whether `code` is one of the 159 purpose codes, letter case ignored.
bool CheckPurpose(std::string_view code);

// Where the code lists are published, named in the refusal texts.
inline constexpr const char kIsoCodeListAddress[] =
    "https://www.iso20022.org/catalogue-messages/additional-content-messages/"
    "external-code-sets";

}  // namespace vel

#endif  // VEL_OBJECTS_SEPA_SEPA_CHECKS_H_
