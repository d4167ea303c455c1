/*
 * Parses the "key = value" release description, checks that the bank data date lies in the
 * validity period of its year and quarter, and derives the version text and day numbers. Calendar
 * arithmetic runs through std::chrono year_month_day and sys_days. Day numbers count from 30
 * December 1899, which is day 0. A quarter's period starts on the Monday after the first Saturday
 * on or after the first day of month 3 * quarter, and it ends the day before the next quarter's
 * start.
 */
#include "tools/build_bankdata/release_description.h"

#include <chrono>
#include <cstdio>
#include <map>

namespace vel {

namespace {

using std::chrono::sys_days;
using std::chrono::year_month_day;

// Builds the date without validating it: {2013, 2, 29} gives a year_month_day whose ok() is false,
// which ParseReleaseDate checks.
year_month_day ToCalendar(const ReleaseDate& date) {
  return year_month_day{std::chrono::year{date.year},
                        std::chrono::month{static_cast<unsigned>(date.month)},
                        std::chrono::day{static_cast<unsigned>(date.day)}};
}

ReleaseDate FromCalendar(const year_month_day& date) {
  return {static_cast<int32_t>(static_cast<int>(date.year())),
          static_cast<int32_t>(static_cast<unsigned>(date.month())),
          static_cast<int32_t>(static_cast<unsigned>(date.day()))};
}

// The difference of two sys_days is a count of whole days, so 2013-01-01 gives 41275.
int64_t DaysSinceEpoch(const year_month_day& date) {
  constexpr year_month_day kEpoch{std::chrono::year{1899},
                                  std::chrono::December, std::chrono::day{30}};
  return (sys_days{date} - sys_days{kEpoch}).count();
}

// Quarter must be 1..4, so the month is 3, 6, 9 or 12. Example: 1 September 2013 is a Sunday, so
// the loop reaches Saturday the 7th and the result is Monday the 9th. When the 1st is itself a
// Saturday (1 June 2013), the loop does not run and the start is Monday the 3rd.
year_month_day StartOf(int32_t year, int32_t quarter) {
  sys_days day = sys_days{year_month_day{
      std::chrono::year{year},
      std::chrono::month{static_cast<unsigned>(3 * quarter)},
      std::chrono::day{1}}};
  while (std::chrono::weekday{day} != std::chrono::Saturday) {
    day += std::chrono::days{1};
  }
  return year_month_day{day + std::chrono::days{2}};
}

// Reads a whole non-negative decimal number of at most 9 digits.
bool ParseNumber(std::string_view text, int32_t* value) {
  // Nine digits at most keep the value below 1,000,000,000, within int32_t. No sign is accepted,
  // so "-1" fails.
  if (text.empty() || text.size() > 9) return false;
  int32_t result = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    result = result * 10 + (c - '0');
  }
  *value = result;
  return true;
}

}  // namespace

bool ParseReleaseDate(std::string_view text, ReleaseDate* date) {
  // Only the exact form YYYY-MM-DD is read, so "01.09.13" is refused here.
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
  ReleaseDate parsed;
  if (!ParseNumber(text.substr(0, 4), &parsed.year) ||
      !ParseNumber(text.substr(5, 2), &parsed.month) ||
      !ParseNumber(text.substr(8, 2), &parsed.day)) {
    return false;
  }
  // ok() rejects days past the month's end, such as 2013-02-29.
  if (parsed.year < 1900 || parsed.month < 1 || parsed.month > 12 ||
      parsed.day < 1 || !ToCalendar(parsed).ok()) {
    return false;
  }
  *date = parsed;
  return true;
}

namespace {

// Strips spaces and tabs only. A line of blanks becomes empty.
std::string_view Trim(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const size_t last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

std::string FormatDate(const ReleaseDate& date) {
  char text[16];
  // The year is printed as two digits: 1 September 2013 gives "01.09.13".
  std::snprintf(text, sizeof text, "%02d.%02d.%02d", date.day, date.month,
                date.year % 100);
  return text;
}

std::string IsoDate(const ReleaseDate& date) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month,
                date.day);
  return text;
}

}  // namespace

TDate DayNumberOf(const ReleaseDate& date) {
  return static_cast<TDate>(DaysSinceEpoch(ToCalendar(date)));
}

ReleaseDate QuarterStart(int32_t year, int32_t quarter) {
  return FromCalendar(StartOf(year, quarter));
}

TDate ValidFrom(int32_t year, int32_t quarter) {
  return static_cast<TDate>(DaysSinceEpoch(StartOf(year, quarter)));
}

TDate ValidUntil(int32_t year, int32_t quarter) {
  // The period ends the day before the next quarter starts, and quarter 4 runs into quarter 1 of
  // the next year. For example, 2013 quarter 4 ends on 2 March 2014.
  const year_month_day next =
      quarter == 4 ? StartOf(year + 1, 1) : StartOf(year, quarter + 1);
  return static_cast<TDate>(DaysSinceEpoch(next) - 1);
}

// The fixed parts and two dates make 47 characters, so a one-digit revision gives exactly the 48
// of kVersionTextCapacity and revision 10 would give 49.
std::string VersionText(const ReleaseDescription& description) {
  return "Version vom " + FormatDate(description.build_date) +
         " (BLZ-Stand: " + FormatDate(description.bank_data_date) + ") Rev " +
         std::to_string(description.revision);
}

bool ParseReleaseDescription(std::string_view file_name,
                             std::string_view content,
                             ReleaseDescription* description,
                             std::string* error) {
  auto fail = [&](size_t line_number, const std::string& what) {
    // Appended piece by piece: GCC 12 at -O3 warns falsely (-Wrestrict)
    // about a literal put in front of a temporary string.
    *error = std::string(file_name);
    if (line_number > 0) {
      *error += ':';
      *error += std::to_string(line_number);
    }
    *error += ": ";
    *error += what;
    return false;
  };

  ReleaseDescription parsed;
  // The line of each key seen is kept for three uses: refusing duplicates, finding missing keys
  // and locating a bank data date problem.
  std::map<std::string, size_t> seen;  // key -> line
  size_t line_number = 0;
  size_t start = 0;
  // Lines split at '\n', and a last line without a newline is still read. Blank and comment lines
  // still advance line_number, so messages name the line of the file.
  while (start < content.size()) {
    ++line_number;
    size_t end = content.find('\n', start);
    if (end == std::string_view::npos) end = content.size();
    std::string_view line = content.substr(start, end - start);
    start = end + 1;
    // A CRLF line loses its '\r' before trimming, so "2013-09-09\r" parses.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    line = Trim(line);
    if (line.empty() || line.front() == '#') continue;

    const size_t equals = line.find('=');
    if (equals == std::string_view::npos) {
      return fail(line_number, "expected 'key = value'");
    }
    // Both sides are trimmed, so "bank_data_date=2013-09-09" without spaces is accepted.
    const std::string key(Trim(line.substr(0, equals)));
    const std::string_view value = Trim(line.substr(equals + 1));
    // Duplicates are refused before the value is looked at, so a repeated key is reported even
    // when its value is bad.
    if (!seen.emplace(key, line_number).second) {
      return fail(line_number, "key '" + key + "' given twice");
    }

    bool ok = true;
    if (key == "build_date") {
      ok = ParseReleaseDate(value, &parsed.build_date);
    } else if (key == "bank_data_date") {
      ok = ParseReleaseDate(value, &parsed.bank_data_date);
    } else if (key == "year") {
      // A two-digit year such as "13" is refused by the lower bound.
      ok = ParseNumber(value, &parsed.year) && parsed.year >= 1900 &&
           parsed.year <= 9998;
    } else if (key == "quarter") {
      ok = ParseNumber(value, &parsed.quarter) && parsed.quarter >= 1 &&
           parsed.quarter <= 4;
    } else if (key == "revision") {
      // ParseNumber takes no sign, so 0 is the implicit lower bound.
      ok = ParseNumber(value, &parsed.revision) && parsed.revision <= 9;
    } else if (key == "method_edition") {
      // The number must name an edition MethodEditionFromYear knows: 2013 and 2026 pass, 2014
      // fails.
      int32_t year = 0;
      ok = ParseNumber(value, &year) &&
           MethodEditionFromYear(year, &parsed.method_edition);
    } else {
      return fail(line_number, "unknown key '" + key + "'");
    }
    if (!ok) {
      return fail(line_number,
                  "bad value '" + std::string(value) + "' for '" + key + "'");
    }
  }

  // Keys are checked in this order and only the first missing one is reported.
  for (const char* key :
       {"build_date", "bank_data_date", "year", "quarter", "revision",
        "method_edition"}) {
    if (seen.count(key) == 0) {
      return fail(0, std::string("key '") + key + "' missing");
    }
  }

  // Only a fully valid description is copied to *description, so a failure leaves the caller's
  // value unchanged. A bank date problem points at the bank_data_date line, which exists because
  // every key is required. A too-long version text has no line.
  const std::string problem = ReleaseDescriptionProblem(parsed);
  if (!problem.empty()) {
    return fail(problem.rfind("bank data date", 0) == 0 ? seen["bank_data_date"] : 0,
                problem);
  }
  *description = parsed;
  return true;
}

std::string ReleaseDescriptionProblem(const ReleaseDescription& description) {
  // The check compares day numbers. For example, 2013-09-08 is one day before the start of 2013
  // quarter 3 (2013-09-09) and is reported with that start.
  const TDate data_day = DayNumberOf(description.bank_data_date);
  if (data_day < ValidFrom(description.year, description.quarter) ||
      data_day > ValidUntil(description.year, description.quarter)) {
    return "bank data date " + IsoDate(description.bank_data_date) +
           " lies outside the validity period of " +
           std::to_string(description.year) + " quarter " +
           std::to_string(description.quarter) + " (" +
           IsoDate(QuarterStart(description.year, description.quarter)) + " on)";
  }
  if (VersionText(description).size() > kVersionTextCapacity) {
    return "version text longer than 48 characters";
  }
  return std::string();
}

void QuarterOfDate(const ReleaseDate& date, int32_t* year, int32_t* quarter) {
  // The quarter starting last on or before the date; a date before the
  // March start of its year belongs to quarter 4 of the year before.
  const TDate day = DayNumberOf(date);
  *year = date.year - 1;
  *quarter = 4;
  // The starts rise through the year, so the last start on or before the day wins. For 2013-03-03
  // no start of 2013 qualifies (quarter 1 starts 4 March), and the result stays at 2012 quarter 4.
  for (int32_t q = 1; q <= 4; ++q) {
    if (ValidFrom(date.year, q) <= day) {
      *year = date.year;
      *quarter = q;
    }
  }
}

}  // namespace vel
