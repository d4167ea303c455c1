/*
 * Checks the command frame with a demo command whose run function only counts calls and returns 7.
 * A status of 7 therefore proves the command ran, while 0 and 2 come from help and usage errors.
 * RunCommand is driven through captured streams, with synopsis, help layout and error text
 * compared exactly. The real command table is then checked for unique, findable and complete
 * entries.
 */
#include "tools/velcheck/command.h"

#include <gtest/gtest.h>

#include <set>

#include "tools/velcheck/tool_runner.h"

namespace vel {
namespace {

// A subcommand word, then a required and an optional argument, the optional one last as its kind
// demands.
constexpr ArgumentDef kArguments[] = {
    {"list", ArgumentDef::Kind::kWord},
    {"NAME"},
    {"MORE", ArgumentDef::Kind::kOptional},
};
// --fast and --slow share group 1 and so exclude each other; --limit takes a value shown as N.
constexpr OptionDef kOptions[] = {
    {"--fast", false, 'f', "", "go fast", 1},
    {"--slow", false, 's', "", "go slow,\nvery slow", 1},
    {"--limit", true, '\0', "N", "at most N"},
};

int g_runs = 0;
int CountRun(const CommandCall&) {
  ++g_runs;
  return 7;
}

const CommandInfo kTestCommand = {
    "demo", "Demonstrates the frame.", "Details.\n", kArguments, kOptions,
    ToolLibrary::kNone, CountRun};

class CommandFrameTest : public ::testing::Test {
 protected:
  void SetUp() override { g_runs = 0; }
  // Builds a fresh console for every call and takes the captured text, so each check sees only the
  // output of the latest run.
  int Run(const std::vector<std::string>& args) {
    Console console(out_.file(), err_.file(), TerminalEncoding(false));
    const int status = RunCommand(kTestCommand, args, console, LibraryFunctions());
    // Read after the run because parsing switches the console to JSON when --json is given.
    json_ = console.json();
    out_text_ = out_.Take();
    err_text_ = err_.Take();
    return status;
  }
  CapturedStream out_, err_;
  std::string out_text_, err_text_;
  bool json_ = false;
};

TEST_F(CommandFrameTest, SynopsisComesFromTheDeclarations) {
  EXPECT_EQ(Synopsis(kTestCommand), "list NAME [MORE] [--fast | --slow] [--limit N]");
  constexpr ArgumentDef repeated[] = {{"WORD", ArgumentDef::Kind::kRepeated}};
  const CommandInfo info = {"x", "", "", repeated, {}, ToolLibrary::kNone, CountRun};
  EXPECT_EQ(Synopsis(info), "WORD...");
}

TEST_F(CommandFrameTest, RunsOnlyWithFittingArguments) {
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* error;  // part of standard error, or null when it runs
  };
  // Each failure writes "velcheck: " with the message and then the usage line to standard error
  // only; "-5" is accepted as NAME because a dash before a digit is no option.
  const Case cases[] = {
      {{"list", "a"}, 7, nullptr},
      {{"list", "a", "b", "--limit", "3", "-f"}, 7, nullptr},
      {{"--json", "list", "a"}, 7, nullptr},
      {{"list", "-5"}, 7, nullptr},
      {{}, 2, "missing subcommand list"},
      {{"show", "a"}, 2, "unknown subcommand show"},
      {{"list"}, 2, "missing argument NAME"},
      {{"list", "a", "b", "c"}, 2, "too many arguments"},
      {{"list", "a", "--fast", "--slow"}, 2, "--fast and --slow exclude each other"},
      {{"list", "a", "--limit"}, 2, "option --limit needs a value"},
      {{"list", "a", "--quick"}, 2, "unknown option --quick"},
  };
  for (const Case& c : cases) {
    g_runs = 0;
    EXPECT_EQ(Run(c.args), c.status) << (c.error ? c.error : "runs");
    EXPECT_EQ(g_runs, c.error ? 0 : 1);
    if (c.error != nullptr) {
      EXPECT_EQ(err_text_, std::string("velcheck: ") + c.error +
                               "\nusage: velcheck demo list NAME [MORE] "
                               "[--fast | --slow] [--limit N]\n");
      EXPECT_EQ(out_text_, "");
    }
  }
  Run({"--json", "list", "a"});
  EXPECT_TRUE(json_);
}

TEST_F(CommandFrameTest, HelpIsGeneratedAndEndsTheCommand) {
  // An unknown option after --help still gives the usage error status 2, so the whole line is
  // parsed before help is acted on.
  EXPECT_EQ(Run({"list", "--help", "--quack-not-seen-after-help"}), 2);
  // Help wins over surplus arguments: with -h the argument count is not enforced and the status is
  // 0.
  EXPECT_EQ(Run({"-h", "too", "many", "arguments", "here"}), 0);
  EXPECT_EQ(g_runs, 0);
  // Multi-line help text is indented to the help column, and the common options are aligned as a
  // block of their own.
  EXPECT_EQ(out_text_,
            "usage: velcheck demo list NAME [MORE] [--fast | --slow] [--limit N]\n"
            "\n"
            "Demonstrates the frame.\n"
            "\n"
            "Options:\n"
            "  -f, --fast     go fast\n"
            "  -s, --slow     go slow,\n"
            "                 very slow\n"
            "      --limit N  at most N\n"
            "\n"
            "Details.\n"
            "\n"
            "Common options:\n"
            "      --json      one JSON object per line (UTF-8) instead of text\n"
            "      --data DIR  use the data packages in DIR\n"
            "  -h, --help      this help\n");
}

TEST(CommandTableTest, EveryCommandIsFoundAndDeclaresALibrary) {
  std::set<std::string_view> names;
  for (const CommandInfo* info : AllCommands()) {
    EXPECT_EQ(FindCommand(info->name), info);
    EXPECT_TRUE(names.insert(info->name).second) << info->name;
    // Every listed command must name a library to load; kNone is not accepted in the table.
    EXPECT_NE(info->library, ToolLibrary::kNone) << info->name;
    EXPECT_FALSE(info->summary.empty()) << info->name;
    EXPECT_NE(info->run, nullptr) << info->name;
  }
  // Exactly 16 commands, one for each CommandInfo declared in command.h.
  EXPECT_EQ(names.size(), 16u);
  EXPECT_EQ(FindCommand("help"), nullptr);
}

}  // namespace
}  // namespace vel
