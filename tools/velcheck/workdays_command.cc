/*
 * Parses the workdays command line into a year, an encoded period, a Saturday flag and a holiday
 * bit mask, passes them to the library's working-days count, and reports the result.
 * ReadWorkdaysArguments joins ParseDecimal, ParsePeriod and ParseHolidayList and writes its output
 * only when every piece parses. RunWorkdaysCommand, reached through kWorkdaysCommand, calls it,
 * maps the library's answer to an exit status, and prints the count as a plain line or as a JSON
 * object.
 */
#include "tools/velcheck/workdays_command.h"

#include <cctype>
#include <charconv>
#include <string>

#include "VelArbeit.h"
#include "tools/velcheck/command.h"

namespace vel {

// Each named holiday holds one selector bit, "all" holds every bit and "none" holds zero. Lookup
// is a linear scan in this order, and the option help text lists the same names separately, so a
// new entry belongs in both places.
const HolidayName kHolidayNames[] = {
    {"epiphany", VEL_ARBEIT_EPIPHANY},
    {"ascension", VEL_ARBEIT_ASCENSION},
    {"corpus-christi", VEL_ARBEIT_CORPUS_CHRISTI},
    {"peace-festival", VEL_ARBEIT_PEACE_FESTIVAL},
    {"assumption", VEL_ARBEIT_ASSUMPTION},
    {"reformation", VEL_ARBEIT_REFORMATION},
    {"all-saints", VEL_ARBEIT_ALL_SAINTS},
    {"all-souls", VEL_ARBEIT_ALL_SOULS},
    {"repentance", VEL_ARBEIT_REPENTANCE},
    {"christmas-eve", VEL_ARBEIT_CHRISTMAS_EVE},
    {"new-years-eve", VEL_ARBEIT_NEW_YEARS_EVE},
    {"all", VEL_ARBEIT_ALL_HOLIDAYS},
    {"none", 0},
};
// Derived from the array size, so adding an entry keeps the count right.
const int kHolidayNameCount =
    static_cast<int>(sizeof(kHolidayNames) / sizeof(kHolidayNames[0]));

namespace {

// Lower case, with '_' read as '-'.
std::string Normalise(std::string_view text) {
  std::string result(text);
  for (char& c : result) {
    // std::tolower needs a value representable as unsigned char, so bytes above 127 are widened
    // through unsigned char first.
    const unsigned char byte = static_cast<unsigned char>(c);
    c = c == '_' ? '-' : static_cast<char>(std::tolower(byte));
  }
  return result;
}

// A whole decimal number (optionally negative) filling all of `text`.
bool ParseDecimal(std::string_view text, int* value) {
  if (text.empty()) return false;
  const char* end = text.data() + text.size();
  // std::from_chars skips no spaces and reports overflow as an error, so " 5" and "99999999999"
  // both fail here.
  const auto [stop, status] = std::from_chars(text.data(), end, *value);
  return status == std::errc() && stop == end;
}

// A mask of holiday bits: decimal or 0x hex, 0..VEL_ARBEIT_ALL_HOLIDAYS.
bool ParseMask(std::string_view text, int* value) {
  int base = 10;
  // The size check needs at least one digit after the prefix: "0x" alone stays base 10, parses "0"
  // and stops at 'x', which the stop == end test rejects.
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    text.remove_prefix(2);
    base = 16;
  }
  // from_chars accepts a leading '-' for int, so signs are refused explicitly; this also catches
  // "0x-1" once the prefix is gone.
  if (text.empty() || text[0] == '-' || text[0] == '+') return false;
  const char* end = text.data() + text.size();
  const auto [stop, status] = std::from_chars(text.data(), end, *value, base);
  // For example, "0x104" parses in base 16 to 260, while "2048" and "0x800" exceed
  // VEL_ARBEIT_ALL_HOLIDAYS and fail.
  return status == std::errc() && stop == end && *value >= 0 &&
         *value <= VEL_ARBEIT_ALL_HOLIDAYS;
}

}  // namespace

// Items are ORed together, so duplicates such as "epiphany,epiphany" and mixes such as
// "epiphany,4" (giving 5) are harmless. `bits` is written only on success and stays untouched on
// any error.
bool ParseHolidayList(std::string_view text, int* bits, std::string* error) {
  int result = 0;
  for (;;) {
    const size_t comma = text.find(',');
    const std::string_view item = text.substr(0, comma);
    // Catches an empty list, a leading or trailing comma, and ",,". For "epiphany,", the second
    // pass sees an empty remainder.
    if (item.empty()) {
      *error = "empty holiday name in the list";
      return false;
    }
    int value = 0;
    // The first character picks the parser, so "12abc" is judged as a mask and fails there, never
    // as a name.
    if (std::isdigit(static_cast<unsigned char>(item[0]))) {
      if (!ParseMask(item, &value)) {
        *error = "holiday mask must be 0 to 2047 (0x7FF): " + std::string(item);
        return false;
      }
    } else {
      const std::string name = Normalise(item);
      int i = 0;
      while (i < kHolidayNameCount && name != kHolidayNames[i].name) ++i;
      if (i == kHolidayNameCount) {
        *error = "unknown holiday: " + std::string(item);
        return false;
      }
      value = kHolidayNames[i].bits;
    }
    result |= value;
    // With no comma left, the last item has been consumed; otherwise the item and its comma are
    // dropped.
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  *bits = result;
  return true;
}

bool ParsePeriod(std::string_view text, int* period, std::string* error) {
  const std::string word = Normalise(text);
  if (word == "year") {
    *period = VEL_ARBEIT_YEAR;
    return true;
  }
  // "q2" becomes VEL_ARBEIT_QUARTER(2). "q0", "q5" and "q" fall through and then fail the numeric
  // parse as well.
  if (word.size() == 2 && word[0] == 'q' && word[1] >= '1' && word[1] <= '4') {
    *period = VEL_ARBEIT_QUARTER(word[1] - '0');
    return true;
  }
  // The raw text is parsed, not the lower-cased word; digits are the same either way. Any whole
  // number is accepted, so "13" or "-3" reach the library, which decides whether the period
  // exists.
  if (ParseDecimal(text, period)) return true;
  *error = "PERIOD must be year, 1..12, q1..q4 or a period number: " +
           std::string(text);
  return false;
}

// Relies on both positionals being present, which the command frame ensures through the two
// ArgumentDefs.
bool ReadWorkdaysArguments(const ParsedArguments& parsed,
                           WorkdaysArguments* args, std::string* error) {
  // Filled in locally and copied to `args` only at the end, so a failure leaves `args` unchanged.
  WorkdaysArguments result;
  const std::string& year = parsed.positionals[0];
  if (!ParseDecimal(year, &result.year)) {
    *error = "YEAR must be a whole number: " + year;
    return false;
  }
  if (!ParsePeriod(parsed.positionals[1], &result.period, error)) return false;
  result.saturdays = parsed.Has("--saturdays");
  // --holidays may repeat; each list is parsed on its own and all of them are ORed, so "epiphany"
  // plus "ascension" gives 3.
  for (const std::string& list : parsed.Values("--holidays")) {
    int bits = 0;
    if (!ParseHolidayList(list, &bits, error)) return false;
    result.holidays |= bits;
  }
  // Applied after the period is parsed, so only a plain month qualifies: "5" becomes 105, while
  // "q1" (41) and "year" are refused.
  if (parsed.Has("--from-today")) {
    if (result.period < 1 || result.period > 12) {
      *error = "--from-today needs a month 1..12 as PERIOD";
      return false;
    }
    result.period = VEL_ARBEIT_MONTH_FROM_TODAY(result.period);
  }
  *args = result;
  return true;
}

namespace {

int RunWorkdaysCommand(const CommandCall& call) {
  Console& console = call.console;
  WorkdaysArguments args;
  std::string error;
  if (!ReadWorkdaysArguments(call.args, &args, &error)) {
    return UsageError(kWorkdaysCommand, console, error);
  }
  // The Saturday flag is passed to the library as 1 or 0.
  const int days = call.functions.VelArbeitArbeitstage(
      args.year, args.period, args.saturdays ? 1 : 0, args.holidays);
  // Tested before the general negative check, so the library's refusal gives exit 1 rather than
  // the service-unavailable path.
  if (days == VEL_ARBEIT_INVALID_PARAMETERS) {
    console.Error("workdays: no such period " + std::to_string(args.period) +
                  " in year " + std::to_string(args.year) +
                  " (year must be 1 to 9999)");
    return kExitInvalid;
  }
  if (days < 0) {
    console.Error("workdays: the working-days service is not available "
                  "(result " + std::to_string(days) +
                  "; is a data package installed?)");
    PrintDataDirectoryNote(console);
    return kExitError;
  }
  // The JSON object reports the encoded period, for example 41 for q1, not the word the user
  // typed.
  if (console.json()) {
    JsonObject object;
    object.AddInteger("year", args.year)
        .AddInteger("period", args.period)
        .AddBool("saturdays", args.saturdays)
        .AddInteger("holidays", args.holidays)
        .AddInteger("workdays", days);
    console.Json(object);
  } else {
    console.Line(std::to_string(days));
  }
  return kExitValid;
}

constexpr ArgumentDef kWorkdaysArguments[] = {{"YEAR"}, {"PERIOD"}};
constexpr OptionDef kWorkdaysOptions[] = {
    {"--saturdays", false, '\0', "", "Saturdays are working days"},
    {"--holidays", true, '\0', "LIST",
     "optional holidays, comma-separated names or bit masks:\n"
     "epiphany, ascension, corpus-christi, peace-festival,\n"
     "assumption, reformation, all-saints, all-souls,\n"
     "repentance, christmas-eve, new-years-eve, all, none"},
    {"--from-today", false, '\0', "",
     "count the month from today (from tomorrow after 12:00)"},
};

}  // namespace

// The help text here is what --help prints, and its exit statuses match kExitValid, kExitInvalid
// and kExitError as used above.
const CommandInfo kWorkdaysCommand = {
    "workdays",
    "Counts bank working days in a period.",
    "PERIOD is year, 1..12 (month), q1..q4 (quarter), 41..44 (quarter) or\n"
    "101..112 (month from today). --holidays may be given more than once.\n"
    "\n"
    "Exit status: 0 counted; 1 no such period in that year (the year must be\n"
    "1 to 9999); 2 usage error, or no working-days service.\n",
    kWorkdaysArguments, kWorkdaysOptions, ToolLibrary::kArbeit,
    RunWorkdaysCommand};

}  // namespace vel
