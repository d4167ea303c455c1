// The description of a bank-data release (data/releases/SERV<id>.release):
// a text of "key = value" lines that says when the data package was built,
// the date of the bank data, its year and quarter, the revision and the
// edition of the check-digit methods the release answers with. From it
// the build derives the version text and the validity period that the
// account check reports. Format: doc/release_build.md.
#ifndef VEL_TOOLS_BUILD_BANKDATA_RELEASE_DESCRIPTION_H_
#define VEL_TOOLS_BUILD_BANKDATA_RELEASE_DESCRIPTION_H_

#include <cstddef>
#include <string>
#include <string_view>

#include "base/vel_types.h"
#include "objects/check/method_code.h"
#include "objects/data/release_info.h"

namespace vel {

// Longest version text the version record can hold.
inline constexpr size_t kVersionTextCapacity = 48;

struct ReleaseDescription {
  ReleaseDate build_date{};
  ReleaseDate bank_data_date{};
  int32_t year = 0;
  int32_t quarter = 0;
  int32_t revision = 0;
  MethodEdition method_edition = MethodEdition::k2013;
  // Not a key of the description: whether the central bank's file carried
  // the IBAN rules (174-character records), set by the build from the file.
  bool iban_rules = true;
};

// Parses a description. Lines are "key = value"; blank lines and lines
// starting with "#" are ignored. Keys: build_date and bank_data_date
// (YYYY-MM-DD), year, quarter (1..4), revision (0..9, so that the version
// text fits its 48 characters), method_edition (2013 or 2026, see
// objects/check/check_digits.h). Each key is required once. The bank data
// date must lie in the validity period of year and quarter. On failure
// returns false with "<file_name>:<line>: <what>" (or "<file_name>: <what>"
// for a missing key) in `error`.
bool ParseReleaseDescription(std::string_view file_name,
                             std::string_view content,
                             ReleaseDescription* description,
                             std::string* error);

// Why `description` cannot make a release (the bank data date outside the
// validity period of year and quarter, a version text too long), or "".
std::string ReleaseDescriptionProblem(const ReleaseDescription& description);

// Reads YYYY-MM-DD (year 1900 or later) and checks that the day exists.
bool ParseReleaseDate(std::string_view text, ReleaseDate* date);

// The year and quarter whose validity period (ValidFrom..ValidUntil)
// contains `date`.
void QuarterOfDate(const ReleaseDate& date, int32_t* year, int32_t* quarter);

// "Version vom DD.MM.YY (BLZ-Stand: DD.MM.YY) Rev N" with the build date,
// the bank data date and the revision.
std::string VersionText(const ReleaseDescription& description);

// Day number (days since 30 December 1899) of a valid calendar date.
TDate DayNumberOf(const ReleaseDate& date);

// First day of the bank data of `year` and `quarter`: the Monday two days
// after the first Saturday on or after the first day of month 3 * quarter.
ReleaseDate QuarterStart(int32_t year, int32_t quarter);

// Validity period of the bank data of `year` and `quarter` (1..4): from
// QuarterStart of the quarter to the day before QuarterStart of the next
// quarter (of the next year after quarter 4). Day numbers.
TDate ValidFrom(int32_t year, int32_t quarter);
TDate ValidUntil(int32_t year, int32_t quarter);

}  // namespace vel

#endif  // VEL_TOOLS_BUILD_BANKDATA_RELEASE_DESCRIPTION_H_
