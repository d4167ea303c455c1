// Parsing of the tool's command line: long options ("--name",
// "--name=value", "--name value"), one-letter aliases ("-h"), "--" to end
// the options, and "-" as an ordinary argument (standard input). A "-"
// followed by a digit is an argument too (a negative number).
#ifndef VEL_TOOLS_VELCHECK_COMMAND_LINE_H_
#define VEL_TOOLS_VELCHECK_COMMAND_LINE_H_

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vel {

// One option as a command declares it. The last three fields only serve
// the help text and the check that exclusive options are not combined.
struct OptionDef {
  std::string_view name;   // with the leading "--"
  bool takes_value;
  char alias;              // one-letter form after "-", or '\0'
  std::string_view value_name = {};  // "LIST" in "--holidays LIST"
  std::string_view help = {};        // one line or more for the help text
  int group = 0;  // options of one non-zero group exclude each other
};

struct ParsedArguments {
  // Arguments that are not options, in order.
  std::vector<std::string> positionals;
  // Options by their long name; a flag has an empty value.
  std::vector<std::pair<std::string, std::string>> options;
  // With StopAtFirstPositional: everything after the first positional,
  // untouched.
  std::vector<std::string> rest;

  bool Has(std::string_view name) const;
  // The value given last for `name`.
  std::optional<std::string> Value(std::string_view name) const;
  // Every value given for `name`, in order.
  std::vector<std::string> Values(std::string_view name) const;
};

enum class ParseMode { kAll, kStopAtFirstPositional };

// Parses `args` against `known`. On failure returns false and describes the
// problem in `error` (unknown option, missing value, value for a flag).
bool ParseArguments(std::span<const std::string> args,
                    std::span<const OptionDef> known, ParseMode mode,
                    ParsedArguments* parsed, std::string* error);

// Removes every "--name VALUE" and "--name=VALUE" before a "--" from `args`
// and stores the last value in `value`. False with `error` when the value is
// missing or empty.
bool ExtractOption(std::vector<std::string>* args, std::string_view name,
                   std::optional<std::string>* value, std::string* error);

}  // namespace vel

#endif  // VEL_TOOLS_VELCHECK_COMMAND_LINE_H_
