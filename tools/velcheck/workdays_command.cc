#include "tools/velcheck/workdays_command.h"

#include <cctype>
#include <charconv>
#include <string>

#include "VelArbeit.h"

namespace vel {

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
const int kHolidayNameCount =
    static_cast<int>(sizeof(kHolidayNames) / sizeof(kHolidayNames[0]));

namespace {

constexpr const char kUsage[] =
    "usage: velcheck workdays YEAR PERIOD [--saturdays] [--holidays LIST]"
    " [--from-today] [--json]\n"
    "  PERIOD      year | 1..12 (month) | q1..q4 (quarter)\n"
    "              | 41..44 (quarter) | 101..112 (month from today)\n"
    "  --saturdays     Saturdays are working days\n"
    "  --holidays LIST optional holidays, comma-separated names or bit masks:\n"
    "                  epiphany, ascension, corpus-christi, peace-festival,\n"
    "                  assumption, reformation, all-saints, all-souls,\n"
    "                  repentance, christmas-eve, new-years-eve, all, none\n"
    "  --from-today    count the month from today (from tomorrow after"
    " 12:00)\n"
    "  --json          print the answer as one JSON object\n";

// Lower case, with '_' read as '-'.
std::string Normalise(std::string_view text) {
  std::string result(text);
  for (char& c : result) {
    const unsigned char byte = static_cast<unsigned char>(c);
    c = c == '_' ? '-' : static_cast<char>(std::tolower(byte));
  }
  return result;
}

// A whole decimal number (optionally negative) filling all of `text`.
bool ParseDecimal(std::string_view text, int* value) {
  if (text.empty()) return false;
  const char* end = text.data() + text.size();
  const auto [stop, status] = std::from_chars(text.data(), end, *value);
  return status == std::errc() && stop == end;
}

// A mask of holiday bits: decimal or 0x hex, 0..VEL_ARBEIT_ALL_HOLIDAYS.
bool ParseMask(std::string_view text, int* value) {
  int base = 10;
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    text.remove_prefix(2);
    base = 16;
  }
  if (text.empty() || text[0] == '-' || text[0] == '+') return false;
  const char* end = text.data() + text.size();
  const auto [stop, status] = std::from_chars(text.data(), end, *value, base);
  return status == std::errc() && stop == end && *value >= 0 &&
         *value <= VEL_ARBEIT_ALL_HOLIDAYS;
}

}  // namespace

bool ParseHolidayList(std::string_view text, int* bits, std::string* error) {
  int result = 0;
  for (;;) {
    const size_t comma = text.find(',');
    const std::string_view item = text.substr(0, comma);
    if (item.empty()) {
      *error = "empty holiday name in the list";
      return false;
    }
    int value = 0;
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
  if (word.size() == 2 && word[0] == 'q' && word[1] >= '1' && word[1] <= '4') {
    *period = VEL_ARBEIT_QUARTER(word[1] - '0');
    return true;
  }
  if (ParseDecimal(text, period)) return true;
  *error = "PERIOD must be year, 1..12, q1..q4 or a period number: " +
           std::string(text);
  return false;
}

bool ParseWorkdaysArguments(int argc, char** argv, WorkdaysArguments* args,
                            std::string* error) {
  *args = WorkdaysArguments{};
  bool from_today = false;
  int positional = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i] != nullptr ? argv[i] : "";
    if (arg == "--help" || arg == "-h") {
      args->help = true;
      return true;
    }
    if (arg == "--saturdays") {
      args->saturdays = true;
    } else if (arg == "--from-today") {
      from_today = true;
    } else if (arg == "--json") {
      args->json = true;
    } else if (arg == "--holidays" || arg.starts_with("--holidays=")) {
      std::string_view list;
      if (arg == "--holidays") {
        if (i + 1 >= argc || argv[i + 1] == nullptr) {
          *error = "--holidays needs a list";
          return false;
        }
        list = argv[++i];
      } else {
        list = arg.substr(sizeof("--holidays=") - 1);
      }
      int bits = 0;
      if (!ParseHolidayList(list, &bits, error)) return false;
      args->holidays |= bits;
    } else if (arg.size() > 1 && arg[0] == '-' &&
               !std::isdigit(static_cast<unsigned char>(arg[1]))) {
      *error = "unknown option: " + std::string(arg);
      return false;
    } else if (positional == 0) {
      if (!ParseDecimal(arg, &args->year)) {
        *error = "YEAR must be a whole number: " + std::string(arg);
        return false;
      }
      ++positional;
    } else if (positional == 1) {
      if (!ParsePeriod(arg, &args->period, error)) return false;
      ++positional;
    } else {
      *error = "too many arguments: " + std::string(arg);
      return false;
    }
  }
  if (positional < 2) {
    *error = positional == 0 ? "YEAR and PERIOD are missing"
                             : "PERIOD is missing";
    return false;
  }
  if (from_today) {
    if (args->period < 1 || args->period > 12) {
      *error = "--from-today needs a month 1..12 as PERIOD";
      return false;
    }
    args->period = VEL_ARBEIT_MONTH_FROM_TODAY(args->period);
  }
  return true;
}

int RunWorkdaysCommand(int argc, char** argv, FILE* out, FILE* err) {
  return RunWorkdaysCommandWith(argc, argv, out, err, &VelArbeitArbeitstage);
}

int RunWorkdaysCommandWith(int argc, char** argv, FILE* out, FILE* err,
                           ArbeitstageFunction count) {
  WorkdaysArguments args;
  std::string error;
  if (!ParseWorkdaysArguments(argc, argv, &args, &error)) {
    std::fprintf(err, "workdays: %s\n%s", error.c_str(), kUsage);
    return 2;
  }
  if (args.help) {
    std::fputs(kUsage, out);
    return 0;
  }
  const int days =
      count(args.year, args.period, args.saturdays ? 1 : 0, args.holidays);
  if (days == VEL_ARBEIT_INVALID_PARAMETERS) {
    std::fprintf(err,
                 "workdays: no such period %d in year %d (year must be 1 to "
                 "9999)\n",
                 args.period, args.year);
    return 1;
  }
  if (days < 0) {
    std::fprintf(err,
                 "workdays: the working-days service is not available "
                 "(result %d; is a data package installed?)\n",
                 days);
    return 1;
  }
  if (args.json) {
    std::fprintf(out,
                 "{\"year\":%d,\"period\":%d,\"saturdays\":%s,"
                 "\"holidays\":%d,\"workdays\":%d}\n",
                 args.year, args.period, args.saturdays ? "true" : "false",
                 args.holidays, days);
  } else {
    std::fprintf(out, "%d\n", days);
  }
  return 0;
}

}  // namespace vel
