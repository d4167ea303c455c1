/*
 * Turns a "yyyy-mm-dd" end of validity into a day count against the local date, and that count
 * into a message. Today is the one place the clock is read; the other functions take `today` as an
 * argument, so tests can fix the date.
 */
#include "tools/velcheck/data_age.h"

#include <ctime>

namespace vel {

namespace {

// Accepts only ASCII digits, with no sign and no blank, and returns nullopt on empty text. Callers
// pass at most four characters, so the value cannot overflow.
std::optional<int> Digits(std::string_view text) {
  if (text.empty()) return std::nullopt;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

}  // namespace

std::chrono::sys_days Today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  // tm_year counts from 1900 and tm_mon from 0, hence the +1900 and +1 below.
  localtime_r(&now, &local);
  return std::chrono::sys_days(std::chrono::year(local.tm_year + 1900) /
                               (local.tm_mon + 1) / local.tm_mday);
}

std::optional<int> DaysAfterValidity(std::string_view valid_until,
                                     std::chrono::sys_days today) {
  if (valid_until.size() != 10 || valid_until[4] != '-' || valid_until[7] != '-') {
    return std::nullopt;
  }
  const std::optional<int> year = Digits(valid_until.substr(0, 4));
  const std::optional<int> month = Digits(valid_until.substr(5, 2));
  const std::optional<int> day = Digits(valid_until.substr(8, 2));
  if (!year || !month || !day) return std::nullopt;
  const std::chrono::year_month_day date{
      std::chrono::year(*year), std::chrono::month(static_cast<unsigned>(*month)),
      std::chrono::day(static_cast<unsigned>(*day))};
  // Fields made of digits can still name no date, such as "2026-02-30", which ok() refuses.
  if (!date.ok()) return std::nullopt;
  // Example: "2026-12-11" against today 2026-12-12 gives 1, and "2026-12-13" gives -1.
  return static_cast<int>((today - std::chrono::sys_days(date)).count());
}

std::string ExpiryText(const std::string& valid_until, int days_after) {
  if (days_after <= 0) return "";
  return "the validity period of the bank data ended on " + valid_until + ", " +
         std::to_string(days_after) + (days_after == 1 ? " day" : " days") +
         " ago";
}

}  // namespace vel
