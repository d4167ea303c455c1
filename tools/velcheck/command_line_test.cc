/*
 * Tests the parser against a small table of one value option and three flags, two of them with
 * aliases. Table-driven cases check what becomes a positional or an option and the exact error
 * texts for bad options. Further tests cover last-value lookup, stopping at the command name, and
 * pulling --data out of a raw argument list.
 */
#include "tools/velcheck/command_line.h"

#include <gtest/gtest.h>

namespace vel {
namespace {

// --holidays is the only option taking a value, so it exercises the blank, equals and
// missing-value forms.
constexpr OptionDef kOptions[] = {
    {"--json", false, '\0'},
    {"--help", false, 'h'},
    {"--paper", false, 'p'},
    {"--holidays", true, '\0'},
};

// Positionals and options are compared as whole vectors, so both their order and the normalized
// long names count.
struct ParseCase {
  const char* name;
  std::vector<std::string> args;
  std::vector<std::string> positionals;
  std::vector<std::pair<std::string, std::string>> options;
};

TEST(CommandLineTest, ParsesOptionsAndArguments) {
  // Flags are recognised between positionals, "-" stays an argument, and a value after a blank is
  // taken even when it starts with a dash.
  const ParseCase cases[] = {
      {"nothing", {}, {}, {}},
      {"positionals only", {"37040044", "532013000"}, {"37040044", "532013000"}, {}},
      {"flags anywhere", {"1", "--json", "2", "-p"}, {"1", "2"},
       {{"--json", ""}, {"--paper", ""}}},
      {"value after blank", {"--holidays", "epiphany", "x"}, {"x"},
       {{"--holidays", "epiphany"}}},
      {"value after equals", {"--holidays=a,b"}, {}, {{"--holidays", "a,b"}}},
      {"empty value after equals", {"--holidays="}, {}, {{"--holidays", ""}}},
      {"alias", {"-h"}, {}, {{"--help", ""}}},
      {"dash is standard input", {"-"}, {"-"}, {}},
      {"double dash ends options", {"--", "--json", "-h"}, {"--json", "-h"}, {}},
      {"negative looking value", {"--holidays", "-1"}, {}, {{"--holidays", "-1"}}},
      {"negative number is an argument", {"-5", "1"}, {"-5", "1"}, {}},
  };
  for (const auto& c : cases) {
    ParsedArguments parsed;
    std::string error;
    ASSERT_TRUE(ParseArguments(c.args, kOptions, ParseMode::kAll, &parsed, &error))
        << c.name << ": " << error;
    EXPECT_EQ(parsed.positionals, c.positionals) << c.name;
    EXPECT_EQ(parsed.options, c.options) << c.name;
    // Outside stop mode rest must stay empty.
    EXPECT_TRUE(parsed.rest.empty()) << c.name;
  }
}

TEST(CommandLineTest, RejectsBadOptions) {
  // Each message is compared exactly; bundled aliases such as "-hp" are not split, and a flag
  // given a value is refused.
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"--jsn"}, "unknown option --jsn"},
      {{"-x"}, "unknown option -x"},
      {{"-hp"}, "unknown option -hp"},
      {{"--holidays"}, "option --holidays needs a value"},
      {{"--json=yes"}, "option --json takes no value"},
  };
  for (const auto& [args, message] : cases) {
    ParsedArguments parsed;
    std::string error;
    EXPECT_FALSE(ParseArguments(args, kOptions, ParseMode::kAll, &parsed, &error))
        << message;
    EXPECT_EQ(error, message);
  }
}

TEST(CommandLineTest, LastValueWinsAndHasFindsFlags) {
  ParsedArguments parsed;
  std::string error;
  const std::vector<std::string> args = {"--holidays", "a", "--holidays=b"};
  ASSERT_TRUE(ParseArguments(args, kOptions, ParseMode::kAll, &parsed, &error));
  // Value gives "b", the later of the two, while Values below keeps both in order.
  EXPECT_EQ(parsed.Value("--holidays"), "b");
  EXPECT_TRUE(parsed.Has("--holidays"));
  EXPECT_FALSE(parsed.Has("--json"));
  EXPECT_EQ(parsed.Value("--json"), std::nullopt);
  EXPECT_EQ(parsed.Values("--holidays"), (std::vector<std::string>{"a", "b"}));
  EXPECT_TRUE(parsed.Values("--json").empty());
}

TEST(CommandLineTest, StopsAtTheCommandName) {
  ParsedArguments parsed;
  std::string error;
  // --bogus is unknown to kOptions but causes no error, because parsing stops at "check" and
  // leaves the remainder for the command.
  const std::vector<std::string> args = {"--json", "check", "--bogus", "-h", "1"};
  ASSERT_TRUE(ParseArguments(args, kOptions, ParseMode::kStopAtFirstPositional,
                             &parsed, &error));
  EXPECT_EQ(parsed.positionals, std::vector<std::string>{"check"});
  EXPECT_TRUE(parsed.Has("--json"));
  // The -h after the command name lands in rest and is not parsed as --help.
  EXPECT_FALSE(parsed.Has("--help"));
  EXPECT_EQ(parsed.rest, (std::vector<std::string>{"--bogus", "-h", "1"}));
}

TEST(CommandLineTest, ExtractsAnOptionFromAnywhere) {
  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> kept;
    std::optional<std::string> value;
  };
  // Covers absence, both value forms, the later of two values winning, arguments after "--" kept
  // as they are, and a longer option sharing the prefix.
  const Case cases[] = {
      {{"check", "1", "2"}, {"check", "1", "2"}, std::nullopt},
      {{"--data", "/d", "check"}, {"check"}, "/d"},
      {{"check", "--data=/d", "1"}, {"check", "1"}, "/d"},
      {{"--data", "/a", "x", "--data", "/b"}, {"x"}, "/b"},
      {{"x", "--", "--data", "/d"}, {"x", "--", "--data", "/d"}, std::nullopt},
      {{"--database", "y"}, {"--database", "y"}, std::nullopt},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = c.args;
    std::optional<std::string> value;
    std::string error;
    ASSERT_TRUE(ExtractOption(&args, "--data", &value, &error)) << error;
    EXPECT_EQ(args, c.kept);
    EXPECT_EQ(value, c.value);
  }
}

TEST(CommandLineTest, ExtractRejectsMissingOrEmptyValues) {
  // A missing value at the end, an empty value after equals and an empty value after a blank all
  // fail, and the error names the option.
  for (const std::vector<std::string>& bad :
       {std::vector<std::string>{"check", "--data"},
        std::vector<std::string>{"--data="},
        std::vector<std::string>{"--data", ""}}) {
    std::vector<std::string> args = bad;
    std::optional<std::string> value;
    std::string error;
    EXPECT_FALSE(ExtractOption(&args, "--data", &value, &error));
    EXPECT_NE(error.find("--data"), std::string::npos);
  }
}

}  // namespace
}  // namespace vel
