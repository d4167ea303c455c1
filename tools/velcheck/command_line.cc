/*
 * Splits a command line into positionals and declared options, and can pull one option such as
 * --data out of a raw argument list before any command parses it. ParseArguments classifies each
 * argument with IsOptionLike and resolves long names and one-letter aliases to the long name. It
 * then appends everything to ParsedArguments in command-line order. Has, Value and Values scan
 * that list, so repeated options are all kept and Value reports the last one.
 */
#include "tools/velcheck/command_line.h"

namespace vel {

namespace {

const OptionDef* FindLong(std::span<const OptionDef> known,
                           std::string_view name) {
  for (const OptionDef& def : known) {
    if (def.name == name) return &def;
  }
  return nullptr;
}

const OptionDef* FindAlias(std::span<const OptionDef> known, char alias) {
  for (const OptionDef& def : known) {
    if (def.alias != '\0' && def.alias == alias) return &def;
  }
  return nullptr;
}

// A lone "-" and a dash followed by a digit ("-5") count as arguments; "--" passes as option-like
// here and is handled in the loop.
bool IsOptionLike(const std::string& arg) {
  return arg.size() > 1 && arg[0] == '-' && !(arg[1] >= '0' && arg[1] <= '9');
}

}  // namespace

bool ParsedArguments::Has(std::string_view name) const {
  for (const auto& option : options) {
    if (option.first == name) return true;
  }
  return false;
}

std::optional<std::string> ParsedArguments::Value(
    std::string_view name) const {
  std::optional<std::string> value;
  // Each match overwrites the previous one, so the last occurrence wins: "--holidays a
  // --holidays=b" gives "b".
  for (const auto& option : options) {
    if (option.first == name) value = option.second;
  }
  return value;
}

std::vector<std::string> ParsedArguments::Values(std::string_view name) const {
  std::vector<std::string> values;
  for (const auto& option : options) {
    if (option.first == name) values.push_back(option.second);
  }
  return values;
}

bool ParseArguments(std::span<const std::string> args,
                    std::span<const OptionDef> known, ParseMode mode,
                    ParsedArguments* parsed, std::string* error) {
  *parsed = ParsedArguments();
  bool options_ended = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (options_ended || !IsOptionLike(arg)) {
      parsed->positionals.push_back(arg);
      // In stop mode the first positional (the command name) ends parsing: only options before it
      // are checked, and everything after goes into rest unparsed, so a command's own options are
      // not rejected here.
      if (mode == ParseMode::kStopAtFirstPositional) {
        parsed->rest.assign(args.begin() + static_cast<long>(i) + 1,
                            args.end());
        return true;
      }
      continue;
    }
    // "--" itself is not recorded; every later argument becomes a positional even if it starts
    // with a dash.
    if (arg == "--") {
      options_ended = true;
      continue;
    }
    const OptionDef* def = nullptr;
    std::optional<std::string> inline_value;
    if (arg[1] == '-') {
      const size_t eq = arg.find('=');
      const std::string_view name =
          std::string_view(arg).substr(0, eq == std::string::npos ? arg.size() : eq);
      // An empty inline value ("--holidays=") still counts as given, as the empty string, unlike a
      // missing value.
      if (eq != std::string::npos) inline_value = arg.substr(eq + 1);
      def = FindLong(known, name);
    } else if (arg.size() == 2) {
      def = FindAlias(known, arg[1]);
    }
    if (def == nullptr) {
      *error = "unknown option " + arg;
      return false;
    }
    std::string value;
    if (def->takes_value) {
      if (inline_value) {
        value = *inline_value;
      } else if (i + 1 < args.size()) {
        // The next argument is taken as the value whatever it looks like, so "--holidays -1"
        // stores "-1".
        value = args[++i];
      } else {
        *error = "option " + std::string(def->name) + " needs a value";
        return false;
      }
    } else if (inline_value) {
      *error = "option " + std::string(def->name) + " takes no value";
      return false;
    }
    // Aliases are stored under the long name, so callers ask for "--paper", never "-p"; a flag
    // gets the empty string as its value.
    parsed->options.emplace_back(std::string(def->name), value);
  }
  return true;
}

bool ExtractOption(std::vector<std::string>* args, std::string_view name,
                   std::optional<std::string>* value, std::string* error) {
  // Arguments are collected into a copy that replaces args only on success, so args is unchanged
  // on failure, though value may already hold an earlier occurrence.
  std::vector<std::string> kept;
  kept.reserve(args->size());
  size_t i = 0;
  for (; i < args->size(); ++i) {
    const std::string& arg = (*args)[i];
    // From "--" on, all arguments, the marker included, are copied unchanged by the loop below.
    if (arg == "--") break;
    std::optional<std::string> found;
    if (arg == name) {
      if (i + 1 >= args->size()) {
        *error = "option " + std::string(name) + " needs a value";
        return false;
      }
      found = (*args)[++i];
    } else if (arg.size() > name.size() && arg.compare(0, name.size(), name) == 0 &&
               arg[name.size()] == '=') {
      // The '=' right after the name is required, so "--database" is not taken for "--data".
      found = arg.substr(name.size() + 1);
    } else {
      kept.push_back(arg);
      continue;
    }
    // Empty values are refused in both forms, "--data=" and "--data" followed by an empty
    // argument.
    if (found->empty()) {
      *error = "option " + std::string(name) + " needs a non-empty value";
      return false;
    }
    *value = *found;
  }
  for (; i < args->size(); ++i) kept.push_back((*args)[i]);
  *args = std::move(kept);
  return true;
}

}  // namespace vel
