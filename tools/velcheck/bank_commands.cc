/*
 * Runs the "bank", "search", "list" and "version" commands, each from a CommandCall that holds the
 * console, the parsed arguments and the library function table. All bank texts stay Latin-1 from
 * the library to the console, and user input passes through Console::FromUser first. "search" and
 * "list" walk the library's bank sequences (GetFirstBank/GetNextBank, GetFirstMatch/GetNextMatch)
 * until an empty text. The "Next" calls take no argument, so each walk relies on the library's own
 * position, and only per-bank getters are called inside it. Each command checks its first library
 * answer for a data error and returns ReportDataError's status for it; otherwise it returns
 * kExitValid or kExitInvalid.
 */
#include "tools/velcheck/bank_commands.h"

#include "base/text_util.h"
#include "tools/velcheck/bank_details.h"
#include "tools/velcheck/data_age.h"
#include "tools/velcheck/command.h"
#include "tools/velcheck/library_calls.h"
#include "tools/velcheck/result_codes.h"

namespace vel {

namespace {

// RunBankCommand indexes positionals[0] without a size check, so this single BLZ argument must
// stay required.
constexpr ArgumentDef kBlzArgument[] = {{"BLZ"}};
// Repeated, so a name of several words can be given unquoted; RunSearchCommand joins the words
// with single spaces.
constexpr ArgumentDef kPatternArgument[] = {
    {"PATTERN", ArgumentDef::Kind::kRepeated}};
// RunSearchCommand looks these options up by their long names, so the strings here and there must
// match.
constexpr OptionDef kSearchOptions[] = {
    {"--full", false, 'f', "", "search the full names as well, and show them"},
    {"--city", false, 'c', "",
     "PATTERN is a city: banks whose city starts with it, upper\n"
     "and lower case alike"},
    {"--words", false, 'w', "",
     "a word must match a whole word of the name, not a part"},
};

}  // namespace

// As the help says, a deleted bank still prints all its data but exits with kExitInvalid, because
// RunBankCommand sets deleted_code for it.
const CommandInfo kBankCommand = {
    "bank",
    "Shows the bank with the bank code BLZ.",
    "Names (58, 27 and 20 characters), postcode, city, BIC, check-digit\n"
    "method, PAN institute number, the change mark of the last directory\n"
    "release, an announced deletion and the successor bank code.\n"
    "\n"
    "Exit status: 0 found; 1 unknown, or deleted from the directory (its\n"
    "data are still shown); 2 usage or data error.\n",
    kBlzArgument, {}, ToolLibrary::kCheck, RunBankCommand};

// The one-to-five-digit postcode rule in the help is the one IsPostcodePattern applies, and --city
// is tested before it.
const CommandInfo kSearchCommand = {
    "search",
    "Searches banks by name, postcode or city.",
    "Every word of PATTERN must occur in the bank's short name, upper and\n"
    "lower case alike. A PATTERN of one to five digits is a postcode: the\n"
    "banks whose postcode starts with it (\"search 50447\"). With --city the\n"
    "banks whose city starts with PATTERN (\"search --city K\xF6ln\"). Banks\n"
    "deleted from the directory are left out.\n"
    "\n"
    "Exit status: 0 at least one bank found; 1 none; 2 usage or data error.\n",
    kPatternArgument, kSearchOptions, ToolLibrary::kCheck, RunSearchCommand};

// RunListCommand has no "none found" case: it exits 0 even when the walk yields no bank.
const CommandInfo kListCommand = {
    "list",
    "Lists every bank of the directory that is not deleted.",
    "One line per bank: bank code, short name, postcode and city.\n",
    {}, {}, ToolLibrary::kCheck, RunListCommand};

// The JSON names method_edition and days_after_validity given here are the keys RunVersionCommand
// writes.
const CommandInfo kVersionCommand = {
    "version",
    "Shows the version of the loaded bank data and its validity period.",
    "Names the edition of the check-digit methods the data answer with (2013\n"
    "or 2026; JSON: method_edition). Says how many days the data are still\n"
    "valid, or how long ago their validity period ended (JSON:\n"
    "days_after_validity, positive once it has ended). Every command of the\n"
    "account check warns once on standard error when it has ended, and adds\n"
    "\"data_expired\" to its JSON objects.\n",
    {}, {}, ToolLibrary::kCheck, RunVersionCommand};

namespace {

// Pads on the right with spaces and never truncates, so a longer text pushes the following columns
// right; for example "BIC:" becomes 4 characters plus 11 spaces at width 15. Width counts bytes,
// which for Latin-1 text equals characters.
std::string PaddedTo(std::string text, size_t width) {
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text;
}

// A 15-wide label column followed by the unconverted Latin-1 value.
void PrintField(const Console& console, const char* label,
                const std::string& latin1) {
  console.Line(PaddedTo(label, 15) + latin1);
}

// One line (or JSON object) for a bank of a search or the list.
void PrintBankLine(const LibraryFunctions& library, const Console& console,
                   const std::string& blz, bool full) {
  const std::string short_name = LibraryText(library.VelCheckGetBankName27(blz.c_str()));
  const std::string postcode = LibraryText(library.VelCheckGetBankPlz(blz.c_str()));
  const std::string city = LibraryText(library.VelCheckGetBankOrt(blz.c_str()));
  // In JSON the long name is added only with --full, between short_name and postcode; the short
  // name is always present.
  if (console.json()) {
    JsonObject object;
    object.AddLatin1("blz", blz).AddLatin1("short_name", short_name);
    if (full) {
      object.AddLatin1("name", LibraryText(library.VelCheckGetBankName58(blz.c_str())));
    }
    object.AddLatin1("postcode", postcode).AddLatin1("city", city);
    console.Json(object);
    return;
  }
  // In text the long name replaces the short one under --full, and the column width follows it: 58
  // instead of 27.
  const std::string name =
      full ? LibraryText(library.VelCheckGetBankName58(blz.c_str())) : short_name;
  // For example, without --full: bank code, two spaces, the short name padded to 27, two spaces,
  // postcode, a space and the city.
  console.Line(blz + "  " + PaddedTo(name, full ? 58 : 27) + "  " + postcode +
               " " + city);
}

}  // namespace

// GetRule serves as the existence test: its method number is needed anyway, and a negative answer
// means the bank code is not usable, so no other field is fetched then.
int RunBankCommand(const CommandCall& call) {
  Console& console = call.console;
  const ParsedArguments& parsed = call.args;
  const LibraryFunctions& library = call.functions;
  // Surrounding blanks are trimmed before conversion, so " 12345678 " looks up the same bank as
  // "12345678".
  const std::string blz = console.FromUser(Trim(parsed.positionals[0]));
  const int method = library.VelCheckGetRule(blz.c_str());
  // Tested before the general negative case, so data error codes are reported as such and not as
  // an unknown bank.
  if (IsDataErrorCode(method)) return ReportDataError(console, method);
  if (method < 0) {
    // The message is always that of code -1, whatever negative value GetRule returned, and JSON
    // reports code -1 as well.
    const std::string text = LibraryErrorMessage(library, -1);
    if (console.json()) {
      JsonObject object;
      object.AddLatin1("blz", blz).AddInteger("code", -1).AddLatin1("text", text)
          .AddUtf8("result", "invalid");
      console.Json(object);
    } else {
      console.Line(text + " (code -1)");
    }
    return kExitInvalid;
  }
  // Points into blz, which stays unchanged for the whole function, so the pointer stays valid for
  // all the getters below.
  const char* c_blz = blz.c_str();
  const std::string name58 = LibraryText(library.VelCheckGetBankName58(c_blz));
  const std::string name27 = LibraryText(library.VelCheckGetBankName27(c_blz));
  const std::string name20 = LibraryText(library.VelCheckGetBankName20(c_blz));
  const std::string postcode = LibraryText(library.VelCheckGetBankPlz(c_blz));
  const std::string city = LibraryText(library.VelCheckGetBankOrt(c_blz));
  const std::string bic = LibraryText(library.VelCheckGetBic(c_blz));
  // With a "+" on the bank code the same two getters answer differently: GetBic gives the PAN
  // institute number and GetBankName20 gives the change information text read by ParseBankChange.
  const std::string with_plus = blz + "+";
  const std::string pan = LibraryText(library.VelCheckGetBic(with_plus.c_str()));
  // Nullopt when the text has another form; then no change fields are shown and deleted_code stays
  // 0, so the bank counts as valid.
  const std::optional<BankChange> change =
      ParseBankChange(LibraryText(library.VelCheckGetBankName20(with_plus.c_str())));

  // A bank deleted from the directory answers, but its bank code is no
  // longer valid: say so with the account check's words.
  int deleted_code = 0;
  // For example "|D|000|12345678|$|" names a successor and gives -3; "|D|000|00000000|$|" gives
  // -2.
  if (change && change->mark == 'D') deleted_code = change->has_successor() ? -3 : -2;
  const std::string deleted_text =
      deleted_code != 0 ? LibraryErrorMessage(library, deleted_code) : std::string();

  if (console.json()) {
    JsonObject object;
    object.AddLatin1("blz", blz)
        .AddLatin1("name", name58)
        .AddLatin1("short_name", name27)
        .AddLatin1("name20", name20)
        .AddLatin1("postcode", postcode)
        .AddLatin1("city", city)
        .AddLatin1("bic", bic)
        .AddUtf8("method", MethodCode(method))
        .AddLatin1("pan", pan);
    // The change fields appear only when the change text could be read; successor is JSON null for
    // "00000000".
    if (change) {
      object.AddUtf8("change_mark", std::string(1, change->mark))
          .AddBool("deletion_announced", change->deletion_announced);
      if (change->has_successor()) {
        object.AddUtf8("successor", change->successor);
      } else {
        object.AddNull("successor");
      }
    }
    if (deleted_code != 0) {
      object.AddInteger("code", deleted_code).AddLatin1("text", deleted_text)
          .AddUtf8("result", "invalid");
    } else {
      object.AddUtf8("result", "valid");
    }
    console.Json(object);
  } else {
    PrintField(console, "Bank code:", blz);
    PrintField(console, "Name:", name58);
    PrintField(console, "Short name:", name27);
    PrintField(console, "Name (20):", name20);
    PrintField(console, "Postcode:", postcode);
    PrintField(console, "City:", city);
    // An empty BIC or PAN is shown as "(none)" in text output; JSON gives the empty string as it
    // is.
    PrintField(console, "BIC:", bic.empty() ? "(none)" : bic);
    PrintField(console, "Method:", MethodCode(method));
    PrintField(console, "PAN:", pan.empty() ? "(none)" : pan);
    if (change) {
      PrintField(console, "Change mark:",
                 std::string(1, change->mark) + " (" +
                     ChangeMarkName(change->mark) + ")");
      PrintField(console, "Deletion:",
                 change->deletion_announced ? "announced" : "not announced");
      PrintField(console, "Successor:",
                 change->has_successor() ? change->successor : "(none)");
    }
    if (deleted_code != 0) {
      PrintField(console, "Status:",
                 deleted_text + " (code " + std::to_string(deleted_code) + ")");
    }
  }
  // A deleted bank is the only case past the lookup that exits with kExitInvalid.
  return deleted_code != 0 ? kExitInvalid : kExitValid;
}

namespace {

// Latin-1 letters in lower case (A-Z and the accented capitals).
std::string LowerLatin1(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    const unsigned char u = static_cast<unsigned char>(c);
    // Adding 0x20 maps each capital to its small letter, e.g. 'K' to 'k' and 0xC4 to 0xE4; 0xD7 is
    // skipped and stays as it is, and bytes from 0xDF up are left alone.
    if ((u >= 'A' && u <= 'Z') || (u >= 0xC0 && u <= 0xDE && u != 0xD7)) {
      c = static_cast<char>(u + 0x20);
    }
  }
  return lower;
}

// One to five ASCII digits; an empty pattern or "123456" is not a postcode and falls through to
// the name search.
bool IsPostcodePattern(std::string_view pattern) {
  if (pattern.empty() || pattern.size() > 5) return false;
  for (char c : pattern) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// The banks (not deleted) whose postcode, or city, starts with `prefix`.
int SearchByPlace(const LibraryFunctions& library, Console& console,
                  const std::string& prefix, bool city, bool full) {
  // Only the city is lowered on the library side; postcodes are digits, so lowering the prefix
  // leaves them unchanged.
  const std::string wanted = LowerLatin1(prefix);
  std::string blz = LibraryText(library.VelCheckGetFirstBank());
  // Only the first answer is checked for a data error; an empty first answer simply ends the walk
  // with "found" at zero.
  if (const int error = DataErrorOfText(blz)) return ReportDataError(console, error);
  size_t found = 0;
  while (!blz.empty()) {
    const std::string place =
        city ? LowerLatin1(LibraryText(library.VelCheckGetBankOrt(blz.c_str())))
             : LibraryText(library.VelCheckGetBankPlz(blz.c_str()));
    // A prefix test: prefix "504" matches postcode "50447", and with --city "k" matches any city
    // starting with K or k.
    if (place.compare(0, wanted.size(), wanted) == 0) {
      PrintBankLine(library, console, blz, full);
      ++found;
    }
    blz = LibraryText(library.VelCheckGetNextBank());
  }
  if (found == 0) {
    // The message goes to standard error and the exit status is kExitInvalid, as the help promises
    // for no match.
    console.Error(city ? "no bank in a city of that name" : "no bank has that postcode");
    return kExitInvalid;
  }
  return kExitValid;
}

}  // namespace

// The choice is fixed in this order: --city first, then a pure-digit pattern as a postcode, else
// the library's name search, so "--city 50" searches cities starting with "50", not postcodes.
int RunSearchCommand(const CommandCall& call) {
  Console& console = call.console;
  const ParsedArguments& parsed = call.args;
  const LibraryFunctions& library = call.functions;
  std::string pattern;
  for (const std::string& word : parsed.positionals) {
    if (!pattern.empty()) pattern += ' ';
    pattern += word;
  }
  pattern = console.FromUser(pattern);
  if (parsed.Has("--city")) {
    return SearchByPlace(library, console, pattern, true, parsed.Has("--full"));
  }
  if (IsPostcodePattern(pattern)) {
    return SearchByPlace(library, console, pattern, false, parsed.Has("--full"));
  }
  const bool full = parsed.Has("--full");
  // With --full the pattern gets a trailing "+" before it goes to GetFirstMatch, unless it has one
  // already, the same rule as WithDeletionRequest; the postcode and city searches never add one.
  if (full && (pattern.empty() || pattern.back() != '+')) pattern += '+';
  // 1 by default, letting a word match part of a name word; --words passes 0.
  const int partial = parsed.Has("--words") ? 0 : 1;
  std::string blz = LibraryText(library.VelCheckGetFirstMatch(pattern.c_str(), partial));
  if (const int error = DataErrorOfText(blz)) return ReportDataError(console, error);
  size_t found = 0;
  while (!blz.empty()) {
    PrintBankLine(library, console, blz, full);
    ++found;
    // The loop ends on the first empty text from GetNextMatch; every bank before it is printed and
    // counted.
    blz = LibraryText(library.VelCheckGetNextMatch());
  }
  if (found == 0) {
    console.Error("no bank matches");
    return kExitInvalid;
  }
  return kExitValid;
}

int RunListCommand(const CommandCall& call) {
  Console& console = call.console;
  const LibraryFunctions& library = call.functions;
  // The same walk as SearchByPlace without a filter; every bank line is printed without the long
  // name.
  std::string blz = LibraryText(library.VelCheckGetFirstBank());
  if (const int error = DataErrorOfText(blz)) return ReportDataError(console, error);
  while (!blz.empty()) {
    PrintBankLine(library, console, blz, false);
    blz = LibraryText(library.VelCheckGetNextBank());
  }
  return kExitValid;
}

int RunVersionCommand(const CommandCall& call) {
  Console& console = call.console;
  const LibraryFunctions& library = call.functions;
  // Read first because the data error check rests on it; the extended details are optional and
  // only add lines.
  const std::string version = LibraryText(library.VelCheckGetVersion());
  if (const int error = DataErrorOfText(version)) {
    return ReportDataError(console, error);
  }
  const std::optional<VersionDetails> details =
      ParseVersionExtended(LibraryText(library.VelCheckGetVersionExtended()));
  // 2013 or 2026; 0 when the release does not say, and then not shown.
  const int edition = library.VelCheckGetMethodEdition();
  std::optional<std::string> from, until;
  std::optional<int> age;
  if (details) {
    from = ShortDateToIso(details->valid_from);
    until = ShortDateToIso(details->valid_until);
    // The age is computed only when the end date converted to ISO, so an unreadable end date shows
    // no validity line at all.
    if (until) age = DaysAfterValidity(*until, Today());
  }
  if (console.json()) {
    JsonObject object;
    object.AddLatin1("version", version);
    if (details) {
      object.AddInteger("year", details->year)
          .AddInteger("quarter", details->quarter)
          .AddInteger("revision", details->revision);
      if (from) object.AddUtf8("valid_from", *from);
      if (until) object.AddUtf8("valid_until", *until);
      if (age) object.AddInteger("days_after_validity", *age);
    }
    // The edition is left out of JSON as well when it is 0.
    if (edition > 0) object.AddInteger("method_edition", edition);
    console.Json(object);
    return kExitValid;
  }
  console.Line(version);
  // Text output shows the dates as the library gave them ("dd.mm.yy"), while JSON carries the ISO
  // forms.
  if (details) {
    console.Line("Bank data " + std::to_string(details->year) + " quarter " +
                 std::to_string(details->quarter) + ", revision " +
                 std::to_string(details->revision) + ", valid from " +
                 details->valid_from + " to " + details->valid_until);
  }
  if (edition > 0) console.Line("Check-digit methods of " + std::to_string(edition));
  if (age) {
    // A positive age means the period has ended; otherwise the end date still counts as valid, so
    // age 0 gives "1 more day" and age -5 gives "6 more days".
    console.Line(*age > 0 ? "The data are out of date: " + ExpiryText(*until, *age) + "."
                          : "The data are valid for " + std::to_string(1 - *age) +
                                (*age == 0 ? " more day." : " more days."));
  }
  return kExitValid;
}

}  // namespace vel
