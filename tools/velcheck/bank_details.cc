/*
 * Reads the coded answer texts of the account-check library: the bar-separated change information,
 * the tilde-separated extended version and the "dd.mm.yy" dates. Each parser accepts only the
 * exact form and returns nullopt on any deviation, never a partly filled result. Split keeps empty
 * parts, which lets the parsers require the empty fields at the ends of both texts.
 */
#include "tools/velcheck/bank_details.h"

#include <vector>

#include "base/text_util.h"

namespace vel {

namespace {

// At most nine digits, so the value stays below 1,000,000,000 and cannot overflow an int.
std::optional<int> ParseNumber(std::string_view text) {
  if (!AllDigits(text) || text.size() > 9) return std::nullopt;
  int value = 0;
  for (char c : text) value = value * 10 + (c - '0');
  return value;
}

// Keeps empty parts: n separators give n+1 parts, so "|a|" gives "", "a", "" and an empty text
// gives one empty part.
std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  for (;;) {
    const size_t at = text.find(separator);
    parts.push_back(text.substr(0, at));
    if (at == std::string_view::npos) break;
    text.remove_prefix(at + 1);
  }
  return parts;
}

// Only the exact spellings "True" and "False" count; "true" or "yes" gives nullopt.
std::optional<bool> ParseFlag(std::string_view text) {
  if (text == "True") return true;
  if (text == "False") return false;
  return std::nullopt;
}

}  // namespace

std::optional<BankChange> ParseBankChange(std::string_view text) {
  // "", "M", "001", "12345678", "$", "" around and between the bars.
  const std::vector<std::string_view> parts = Split(text, '|');
  // Six parts, because the text starts and ends with a bar, so the first and last parts must be
  // empty.
  if (parts.size() != 6 || !parts[0].empty() || parts[1].size() != 1 ||
      parts[2].size() != 3 || !AllDigits(parts[2]) || parts[3].size() != 8 ||
      !AllDigits(parts[3]) || parts[4] != "$" || !parts[5].empty()) {
    return std::nullopt;
  }
  BankChange change;
  change.mark = parts[1][0];
  // Any three digits other than "000" count as an announced deletion.
  change.deletion_announced = parts[2] != "000";
  change.successor = std::string(parts[3]);
  return change;
}

const char* ChangeMarkName(char mark) {
  switch (mark) {
    case 'A':
      return "added";
    case 'D':
      return "deleted";
    case 'M':
      return "modified";
    case 'U':
      return "unchanged";
    default:
      return "unknown";
  }
}

std::optional<VersionDetails> ParseVersionExtended(std::string_view text) {
  // "text~y~q~r~from~until~f1~f2~~": nine "~" follow the version text, which
  // may itself hold one, so they are counted from the end.
  size_t cut = text.size();
  // Each pass moves cut to the next "~" to its left; after nine passes it sits on the separator
  // between the version text and the year, so "a~b~2014~..." keeps "a~b" as the text.
  for (int i = 0; i < 9; ++i) {
    // Stops before cut - 1 would wrap around when the text ran out of tildes at its start.
    if (cut == 0) return std::nullopt;
    cut = text.rfind('~', cut - 1);
    if (cut == std::string_view::npos) return std::nullopt;
  }
  const std::vector<std::string_view> parts = Split(text.substr(cut + 1), '~');
  // y, q, r, from, until, f1, f2, "", "".
  if (parts.size() != 9 || !parts[7].empty() || !parts[8].empty()) {
    return std::nullopt;
  }
  const auto year = ParseNumber(parts[0]);
  const auto quarter = ParseNumber(parts[1]);
  const auto revision = ParseNumber(parts[2]);
  const auto flag1 = ParseFlag(parts[5]);
  const auto flag2 = ParseFlag(parts[6]);
  if (!year || !quarter || !revision || !flag1 || !flag2) return std::nullopt;
  VersionDetails details;
  details.text = std::string(text.substr(0, cut));
  details.year = *year;
  details.quarter = *quarter;
  details.revision = *revision;
  details.valid_from = std::string(parts[3]);
  details.valid_until = std::string(parts[4]);
  details.flag1 = *flag1;
  details.flag2 = *flag2;
  return details;
}

std::optional<std::string> ShortDateToIso(std::string_view date) {
  if (date.size() != 8 || date[2] != '.' || date[5] != '.') return std::nullopt;
  const std::string_view day = date.substr(0, 2);
  const std::string_view month = date.substr(3, 2);
  const std::string_view year = date.substr(6, 2);
  if (!AllDigits(day) || !AllDigits(month) || !AllDigits(year)) {
    return std::nullopt;
  }
  // Two-digit years 70 to 99 go to the 1900s and 00 to 69 to the 2000s, so "01.01.69" becomes
  // "2069-01-01".
  const std::string century = year[0] >= '7' ? "19" : "20";
  return century + std::string(year) + "-" + std::string(month) + "-" +
         std::string(day);
}

}  // namespace vel
