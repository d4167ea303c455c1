/*
 * Keeps a table of IBAN countries and their lengths, sorted by country code, and looks lengths up
 * in it by binary search. CheckIbanFormat walks an IBAN once, rejecting bad characters and
 * upper-casing letters. It then takes the first two characters as the country and compares the
 * compact length with that country's length. It reports the first problem found, with a Latin-1
 * text. IbanAnswerText supplies the texts for the library's answer codes, and CheckIbanFormat
 * reuses its code-12 text.
 */
#include "tools/velcheck/iban_formats.h"

#include <algorithm>
#include <iterator>

namespace vel {

namespace {

// `country` holds two letters plus the terminator; lookups compare only the first two characters.
struct IbanFormat {
  char country[3];
  int length;
};

// The countries of the IBAN registry and the lengths of their IBANs,
// sorted by country code.
constexpr IbanFormat kIbanFormats[] = {
    {"AD", 24}, {"AE", 23}, {"AL", 28}, {"AT", 20}, {"AZ", 28}, {"BA", 20},
    {"BE", 16}, {"BG", 22}, {"BH", 22}, {"BI", 27}, {"BR", 29}, {"BY", 28},
    {"CH", 21}, {"CR", 22}, {"CY", 28}, {"CZ", 24}, {"DE", 22}, {"DJ", 27},
    {"DK", 18}, {"DO", 28}, {"EE", 20}, {"EG", 29}, {"ES", 24}, {"FI", 18},
    {"FK", 18}, {"FO", 18}, {"FR", 27}, {"GB", 22}, {"GE", 22}, {"GI", 23},
    {"GL", 18}, {"GR", 27}, {"GT", 28}, {"HR", 21}, {"HU", 28}, {"IE", 22},
    {"IL", 23}, {"IQ", 23}, {"IS", 26}, {"IT", 27}, {"JO", 30}, {"KW", 30},
    {"KZ", 20}, {"LB", 28}, {"LC", 32}, {"LI", 21}, {"LT", 20}, {"LU", 20},
    {"LV", 21}, {"LY", 25}, {"MC", 27}, {"MD", 24}, {"ME", 22}, {"MK", 19},
    {"MN", 20}, {"MR", 27}, {"MT", 31}, {"MU", 30}, {"NI", 28}, {"NL", 18},
    {"NO", 15}, {"OM", 23}, {"PK", 24}, {"PL", 28}, {"PS", 29}, {"PT", 25},
    {"QA", 29}, {"RO", 24}, {"RS", 22}, {"RU", 33}, {"SA", 24}, {"SC", 31},
    {"SD", 18}, {"SE", 24}, {"SI", 19}, {"SK", 24}, {"SM", 27}, {"SO", 23},
    {"ST", 25}, {"SV", 28}, {"TL", 23}, {"TN", 24}, {"TR", 26}, {"UA", 29},
    {"VA", 22}, {"VG", 24}, {"XK", 20}, {"YE", 30},
};

// These helpers treat ASCII only; Upper leaves any character that is not a lower-case letter
// unchanged.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

std::optional<int> IbanLengthOf(std::string_view country) {
  // lower_bound needs the table sorted by code. Matching is case-sensitive, so "de" is not found.
  // A short key such as "D" lands on "DE" and fails the equality test below.
  const auto it = std::lower_bound(
      std::begin(kIbanFormats), std::end(kIbanFormats), country,
      [](const IbanFormat& format, std::string_view key) {
        return std::string_view(format.country, 2) < key;
      });
  // The equality test is needed because lower_bound also returns a position for a key that is
  // absent; "" lands on "AD" and gives nullopt.
  if (it == std::end(kIbanFormats) || std::string_view(it->country, 2) != country) {
    return std::nullopt;
  }
  return it->length;
}

IbanFormatProblem CheckIbanFormat(std::string_view iban) {
  IbanFormatProblem problem;
  std::string compact;
  // Blanks are skipped anywhere, and the first other non-alphanumeric character ends the check at
  // once. Letters are upper-cased, so "de89 3704" becomes "DE893704".
  for (char c : iban) {
    if (c == ' ') continue;
    if (!IsDigit(c) && !IsLetter(c)) {
      problem.kind = IbanFormatProblem::Kind::kCharacters;
      problem.text = IbanAnswerText(12);
      return problem;
    }
    compact += Upper(c);
  }
  // substr tolerates a short input: an empty IBAN gives "" and a one-character IBAN gives one
  // character, and both fail as kCountry.
  const std::string country = compact.substr(0, 2);
  // Requiring two letters keeps digits such as "46" out of the lookup.
  const std::optional<int> length =
      country.size() == 2 && IsLetter(country[0]) && IsLetter(country[1])
          ? IbanLengthOf(country)
          : std::nullopt;
  if (!length) {
    problem.kind = IbanFormatProblem::Kind::kCountry;
    problem.text = "IBAN ist ung\xFCltig: \"" + country +
                   "\" ist kein Land mit IBAN";
    return problem;
  }
  // The compact length excludes blanks, e.g. a German IBAN of 20 characters fails against 22. A
  // matching length falls through with kNone and an empty text.
  if (static_cast<int>(compact.size()) != *length) {
    problem.kind = IbanFormatProblem::Kind::kLength;
    problem.text = "IBAN ist ung\xFCltig: eine IBAN aus " + country + " hat " +
                   std::to_string(*length) + " Stellen, diese hat " +
                   std::to_string(compact.size());
  }
  return problem;
}

// Only codes 0, 12 and 13 have a text here; every other code gives an empty string, which callers
// can test for.
std::string IbanAnswerText(int code) {
  switch (code) {
    case 0:
      return "IBAN ist g\xFCltig";
    case 12:
      return "IBAN darf nur Ziffern, Buchstaben und Leerzeichen enthalten";
    case 13:
      return "IBAN ist ung\xFCltig (falsche Pr\xFC" "fziffer)";
    default:
      return "";
  }
}

}  // namespace vel
