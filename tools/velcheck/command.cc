/*
 * Holds the command table and the machinery every command goes through. RunCommand calls
 * ParseCommand, which parses the arguments against the command's options plus --json and --help,
 * prints help, switches the console to JSON, rejects two options of one exclusive group and checks
 * the positionals; only when all of that passes is the command's run function called. Help and
 * usage texts are built from the same CommandInfo declarations by Synopsis, OptionLabel and
 * PrintOptionList. A data-directory note, kept in a function-local static string and set through
 * SetDataDirectoryNote, is added to data-error reports.
 */
#include "tools/velcheck/command.h"

#include <algorithm>
#include <vector>

#include "tools/velcheck/bank_details.h"
#include "tools/velcheck/data_age.h"
#include "tools/velcheck/library_calls.h"
#include "tools/velcheck/result_codes.h"

namespace vel {

namespace {

// Accepted by every command, wherever it stands.
constexpr OptionDef kCommandOptions[] = {
    {"--json", false, '\0', "", "one JSON object per line (UTF-8) instead of text"},
    {"--help", false, 'h', "", "this help"},
};

// What the help shows as the common options; --data is taken from the
// whole command line before the command is parsed.
constexpr OptionDef kCommonOptions[] = {
    {"--json", false, '\0', "", "one JSON object per line (UTF-8) instead of text"},
    {"--data", true, '\0', "DIR", "use the data packages in DIR"},
    {"--help", false, 'h', "", "this help"},
};

// FindCommand searches this array in order, so a name listed twice would resolve to its first
// entry.
const CommandInfo* const kAllCommands[] = {
    &kCheckCommand,    &kIbanCommand,     &kTestIbanCommand, &kCardCommand,
    &kBankCommand,     &kSearchCommand,   &kListCommand,     &kVersionCommand,
    &kBulkCommand,     &kWorkdaysCommand, &kDtausCommand,    &kSepaCommand,
    &kUpdateCommand,   &kPackageCommand,  &kDoctorCommand,   &kBicOnlineCommand,
};

// A function-local static is initialised on first use, so it does not depend on the order in which
// globals of different files are set up; it stays empty until SetDataDirectoryNote stores a note.
std::string& DataDirectoryNote() {
  static std::string note;
  return note;
}

// Example: "--help" with alias 'h' gives "-h, --help"; an option without alias is indented four
// blanks to line up, and a value option shows its value_name or "VALUE", as in "    --data DIR".
std::string OptionLabel(const OptionDef& option) {
  std::string label = option.alias != '\0'
                          ? std::string("-") + option.alias + ", "
                          : std::string("    ");
  label += option.name;
  if (option.takes_value) {
    label += ' ';
    label += option.value_name.empty() ? "VALUE" : option.value_name;
  }
  return label;
}

void PrintSynopsis(const CommandInfo& info, FILE* out) {
  std::fprintf(out, "usage: velcheck %.*s", static_cast<int>(info.name.size()),
               info.name.data());
  const std::string synopsis = Synopsis(info);
  if (!synopsis.empty()) std::fprintf(out, " %s", synopsis.c_str());
  std::fputc('\n', out);
}

// The options of `options` with their help, aligned in two columns.
void PrintOptionList(std::span<const OptionDef> options, FILE* out) {
  // The first pass finds the widest label so all help texts start in one column.
  size_t width = 0;
  for (const OptionDef& option : options) {
    width = std::max(width, OptionLabel(option).size());
  }
  for (const OptionDef& option : options) {
    const std::string label = OptionLabel(option);
    std::string_view help = option.help;
    bool first = true;
    // A help with line breaks prints one row per line with the label only on the first; do-while
    // prints one row even for an empty help.
    do {
      const size_t newline = help.find('\n');
      const std::string_view line = help.substr(0, newline);
      std::fprintf(out, "  %-*s  %.*s\n", static_cast<int>(width),
                   first ? label.c_str() : "", static_cast<int>(line.size()),
                   line.data());
      // With no newline left the whole rest is dropped, which ends the loop.
      help.remove_prefix(newline == std::string_view::npos ? help.size()
                                                           : newline + 1);
      first = false;
    } while (!help.empty());
  }
}

// Checks the positional arguments against the declarations; an empty
// string when they fit.
std::string CheckPositionals(const CommandInfo& info,
                             const std::vector<std::string>& given) {
  // index walks given in declaration order: a word must match literally, a required argument must
  // be present, an optional one is taken if present, and a repeated one takes all the rest, so
  // after it only optional declarations can still pass.
  size_t index = 0;
  for (const ArgumentDef& argument : info.arguments) {
    const bool present = index < given.size();
    switch (argument.kind) {
      case ArgumentDef::Kind::kWord:
        if (!present) return "missing subcommand " + std::string(argument.name);
        if (given[index] != argument.name) {
          return "unknown subcommand " + given[index];
        }
        ++index;
        break;
      case ArgumentDef::Kind::kRequired:
        if (!present) return "missing argument " + std::string(argument.name);
        ++index;
        break;
      case ArgumentDef::Kind::kOptional:
        if (present) ++index;
        break;
      case ArgumentDef::Kind::kRepeated:
        if (!present) return "missing argument " + std::string(argument.name);
        index = given.size();
        break;
    }
  }
  // Anything left after all declarations is too many, e.g. two arguments for bulk, whose only
  // declaration is the optional FILE.
  if (index < given.size()) return "too many arguments";
  return std::string();
}

}  // namespace

std::span<const OptionDef> CommonOptions() { return kCommonOptions; }

std::string Synopsis(const CommandInfo& info) {
  std::vector<std::string> parts;
  for (const ArgumentDef& argument : info.arguments) {
    const std::string name(argument.name);
    switch (argument.kind) {
      case ArgumentDef::Kind::kOptional:
        parts.push_back("[" + name + "]");
        break;
      case ArgumentDef::Kind::kRepeated:
        parts.push_back(name + "...");
        break;
      case ArgumentDef::Kind::kRequired:
      case ArgumentDef::Kind::kWord:
        parts.push_back(name);
        break;
    }
  }
  for (size_t i = 0; i < info.options.size(); ++i) {
    const OptionDef& option = info.options[i];
    // An exclusive group is shown once, where its first member stands.
    if (option.group != 0 &&
        std::any_of(info.options.begin(), info.options.begin() + static_cast<long>(i),
                    [&](const OptionDef& o) { return o.group == option.group; })) {
      continue;
    }
    std::string part;
    // For a standalone option only the option itself passes this filter; for a group every member
    // does, in declaration order, joined by " | ".
    for (const OptionDef& member : info.options) {
      if (&member != &option && (option.group == 0 || member.group != option.group)) {
        continue;
      }
      if (!part.empty()) part += " | ";
      part += member.name;
      if (member.takes_value) {
        part += ' ';
        part += member.value_name.empty() ? "VALUE" : member.value_name;
      }
    }
    // E.g. a group of --a and --b taking a value becomes "[--a | --b VALUE]", and a standalone
    // --json "[--json]".
    parts.push_back("[" + part + "]");
  }
  std::string text;
  for (const std::string& part : parts) {
    if (!text.empty()) text += ' ';
    text += part;
  }
  return text;
}

void PrintCommandHelp(const CommandInfo& info, FILE* out) {
  PrintSynopsis(info, out);
  std::fprintf(out, "\n%.*s\n", static_cast<int>(info.summary.size()),
               info.summary.data());
  if (!info.options.empty()) {
    std::fputs("\nOptions:\n", out);
    PrintOptionList(info.options, out);
  }
  if (!info.details.empty()) {
    std::fprintf(out, "\n%.*s", static_cast<int>(info.details.size()),
                 info.details.data());
  }
  std::fputs("\nCommon options:\n", out);
  PrintOptionList(kCommonOptions, out);
}

std::optional<int> ParseCommand(const CommandInfo& info,
                                std::span<const std::string> args,
                                Console& console, ParsedArguments* parsed) {
  // The command's own options come first, then --json and --help, so every command accepts those
  // two.
  std::vector<OptionDef> known(info.options.begin(), info.options.end());
  known.insert(known.end(), std::begin(kCommandOptions), std::end(kCommandOptions));
  std::string error;
  // A parse failure becomes a usage error with its message.
  if (!ParseArguments(args, known, ParseMode::kAll, parsed, &error)) {
    return UsageError(info, console, error);
  }
  // --help wins over the later checks, so help is shown with status 0 even with missing
  // positionals or excluded pairs.
  if (parsed->Has("--help")) {
    PrintCommandHelp(info, console.out());
    return kExitValid;
  }
  // JSON mode is switched on here, before the run function sees the console.
  if (parsed->Has("--json")) console.set_json(true);
  // Each pair of one group is tried once, earlier option first, and the first pair found present
  // is named in declaration order.
  for (size_t i = 0; i < info.options.size(); ++i) {
    const OptionDef& first = info.options[i];
    if (first.group == 0 || !parsed->Has(first.name)) continue;
    for (size_t j = i + 1; j < info.options.size(); ++j) {
      const OptionDef& second = info.options[j];
      if (second.group == first.group && parsed->Has(second.name)) {
        return UsageError(info, console,
                          std::string(first.name) + " and " +
                              std::string(second.name) + " exclude each other");
      }
    }
  }
  const std::string problem = CheckPositionals(info, parsed->positionals);
  if (!problem.empty()) return UsageError(info, console, problem);
  // nullopt means go on and run the command; a value is the exit status to return at once.
  return std::nullopt;
}

// Writes the message and then the synopsis to the error stream and returns kExitError, the usage
// status 2.
int UsageError(const CommandInfo& info, const Console& console,
               std::string_view message) {
  console.Error(message);
  PrintSynopsis(info, console.err());
  return kExitError;
}

int RunCommand(const CommandInfo& info, std::span<const std::string> args,
               Console& console, const LibraryFunctions& functions) {
  ParsedArguments parsed;
  if (const std::optional<int> status = ParseCommand(info, args, console, &parsed)) {
    return *status;
  }
  return info.run(CommandCall{parsed, console, functions});
}

int ReportDataError(Console& console, int code) {
  // Any code other than the service-failure code gets the no-data-package text.
  const std::string text =
      code == kServiceFailureCode ? kServiceFailureText : kNoDataPackageText;
  // In JSON mode the object is written in addition to the error message and the note, not instead
  // of them.
  if (console.json()) {
    JsonObject object;
    object.AddInteger("code", code).AddLatin1("text", text).AddUtf8("result",
                                                                    "error");
    console.Json(object);
  }
  console.Error(text);
  PrintDataDirectoryNote(console);
  return kExitError;
}

void PrintDataDirectoryNote(const Console& console) {
  // Nothing is printed while no note has been set.
  if (DataDirectoryNote().empty()) return;
  std::fprintf(console.err(), "velcheck: %s\n", DataDirectoryNote().c_str());
}

void SetDataDirectoryNote(std::string note) {
  DataDirectoryNote() = std::move(note);
}

// Warns only when the library offers the extended version, its text parses, the validity date
// converts to ISO form and today is past it; each missing piece silently skips the warning.
void WarnIfDataExpired(const LibraryFunctions& functions, Console& console) {
  if (functions.VelCheckGetVersionExtended == nullptr) return;
  const std::optional<VersionDetails> details =
      ParseVersionExtended(LibraryText(functions.VelCheckGetVersionExtended()));
  if (!details) return;
  const std::optional<std::string> until = ShortDateToIso(details->valid_until);
  if (!until) return;
  const std::optional<int> days = DaysAfterValidity(*until, Today());
  if (!days || *days <= 0) return;
  console.Error("warning: " + ExpiryText(*until, *days) +
                "; \"velcheck update\" fetches current data, \"velcheck package build"
                " FILE\" makes them from the central bank's file");
  // The tail is the JSON member "data_expired":"DATE", handed to the console with set_json_tail
  // for its JSON output.
  std::string tail;
  AppendJsonString(&tail, "data_expired");
  tail += ':';
  AppendJsonString(&tail, *until);
  console.set_json_tail(tail);
}

std::span<const CommandInfo* const> AllCommands() { return kAllCommands; }

// Linear search by exact name; nullptr for a name not in the table.
const CommandInfo* FindCommand(std::string_view name) {
  for (const CommandInfo* info : kAllCommands) {
    if (info->name == name) return info;
  }
  return nullptr;
}

}  // namespace vel
