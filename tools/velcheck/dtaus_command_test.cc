/*
 * Tests the dtaus command against a fake library. FakeLibrary answers each check call by name from
 * a table, and the fixture hooks it in through the global g_fake before each test and unhooks it
 * after. Run builds a Console over captured streams, calls RunCommand with kDtausCommand and a
 * function table, and leaves the standard output and standard error text in out_ and err_. The
 * four queries "*A" to "*D" are preloaded, so every run that gets past the file check also gets a
 * count and sums. Refused records reach the command through an error list file written next to the
 * input. The last test loads the real library, pointed at an empty data directory.
 */
#include "tools/velcheck/dtaus_command.h"

#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "VelDtaus.h"
#include "tools/velcheck/command.h"
#include "tools/velcheck/data_config.h"
#include "tools/velcheck/tool_runner.h"

namespace vel {
namespace {

namespace fs = std::filesystem;

// Stands in for the library: answers per name from a table and keeps the
// last text like the library does.
struct FakeLibrary {
  // Maps a name passed to the check call to the code it returns and the text the last-error call
  // gives afterwards.
  std::map<std::string, std::pair<int, std::string>> answers;
  // Records each name in call order, so a test can assert which queries were made and that usage
  // errors made none.
  std::vector<std::string> calls;
  std::string last_error;
};
// Global because the fake functions are plain function pointers with no context argument; it is
// set in SetUp and reset to null in TearDown.
FakeLibrary* g_fake = nullptr;

// A name missing from the table is still recorded, sets the text to "unexpected call" and returns
// a code no case expects, so a stray query shows up as a failed expectation.
int FakeCheckFile(const char* name) {
  g_fake->calls.push_back(name);
  const auto it = g_fake->answers.find(name);
  if (it == g_fake->answers.end()) {
    g_fake->last_error = "unexpected call";
    return -12345;
  }
  g_fake->last_error = it->second.second;
  return it->second.first;
}
const char* FakeLastError() { return g_fake->last_error.c_str(); }
// The static string is reused on each call, so the returned pointer stays valid only until the
// next call; the "Meldung N" form lets the -998 case assert the exact message.
const char* FakeErrorMessage(int code) {
  static std::string text;
  text = "Meldung " + std::to_string(code);
  return text.c_str();
}

LibraryFunctions FakeFunctions() {
  LibraryFunctions functions;
  functions.VelDtausCheckFile = &FakeCheckFile;
  functions.VelDtausGetLastError = &FakeLastError;
  functions.VelDtausGetErrorMessage = &FakeErrorMessage;
  return functions;
}

class DtausCommandTest : public testing::Test {
 protected:
  void SetUp() override {
    g_fake = &fake_;
    // A per-process directory keeps parallel test processes apart; TearDown removes it with
    // everything the test wrote into it.
    dir_ = fs::temp_directory_path() / ("dtaus_command_" + std::to_string(getpid()));
    fs::create_directories(dir_);
    // Answers to the count and sum queries, which the command makes after the file check.
    fake_.answers["*A"] = {0, "3"};
    fake_.answers["*B"] = {0, "12.34"};
    fake_.answers["*C"] = {0, "162966"};
    fake_.answers["*D"] = {0, "60060090"};
    // The UTF-8 test changes the locale, and TearDown restores C, so each test starts in the C
    // locale.
    std::setlocale(LC_ALL, "C");
  }
  void TearDown() override {
    g_fake = nullptr;
    fs::remove_all(dir_);
    std::setlocale(LC_ALL, "C");
  }

  // Runs the command in the terminal encoding of the locale; fills out_
  // and err_.
  int Run(const std::vector<std::string>& args,
          const LibraryFunctions& functions = FakeFunctions()) {
    CapturedStream out;
    CapturedStream err;
    // FromLocale reads the current locale, so a test must set its locale before it calls Run.
    Console console(out.file(), err.file(), TerminalEncoding::FromLocale());
    const int status = RunCommand(kDtausCommand, args, console, functions);
    out_ = out.Take();
    err_ = err.Take();
    return status;
  }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }

  FakeLibrary fake_;
  fs::path dir_;
  std::string out_;
  std::string err_;
};

// Each case must exit 2, name its problem and print the usage on standard error, and leave
// standard output empty; a FILE starting with "*" is rejected as a query name.
TEST_F(DtausCommandTest, UsageErrors) {
  struct Case {
    std::vector<std::string> args;
    const char* message;
  } const cases[] = {
      {{}, "missing subcommand check"},
      {{"pruefe", "x.dta"}, "unknown subcommand"},
      {{"check"}, "missing argument FILE"},
      {{"check", "a.dta", "b.dta"}, "too many arguments"},
      {{"check", ""}, "FILE is empty"},
      {{"check", "*A"}, "names a query, not a file"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Run(c.args), 2) << c.message;
    EXPECT_NE(err_.find(c.message), std::string::npos) << err_;
    EXPECT_NE(err_.find("usage: velcheck dtaus check FILE"), std::string::npos);
    EXPECT_EQ(out_, "");
  }
  // No usage error may reach the library.
  EXPECT_TRUE(fake_.calls.empty());
}

TEST_F(DtausCommandTest, HelpGoesToStandardOutput) {
  const std::vector<std::string> args{"--help"};
  EXPECT_EQ(Run(args), 0);
  // rfind at position 0 tests that the output begins with the usage line.
  EXPECT_EQ(out_.rfind("usage: velcheck dtaus check FILE", 0), 0u);
  EXPECT_EQ(err_, "");
}

TEST_F(DtausCommandTest, ValidFilePrintsResultAndSums) {
  fake_.answers["zahlung.dta"] = {0, "Ok"};
  const std::vector<std::string> args{"check", "zahlung.dta"};
  EXPECT_EQ(Run(args), 0);
  EXPECT_EQ(out_,
            "file: zahlung.dta\n"
            "result: 0 (Ok)\n"
            "records: 3\n"
            "amount sum: 12.34\n"
            "account sum: 162966\n"
            "bank code sum: 60060090\n");
  // The file is checked first, then "*A" to "*D" are queried in that order.
  EXPECT_EQ(fake_.calls, (std::vector<std::string>{"zahlung.dta", "*A", "*B", "*C", "*D"}));
}

TEST_F(DtausCommandTest, RefusedRecordsAreListed) {
  const std::string file = Path("zahlung.dta");
  // Writes the error list under the name the library uses for zahlung.dta; in the C locale the
  // expected output keeps the Latin-1 byte unchanged.
  std::ofstream(Path("zahlung.out"), std::ios::binary)
      << "12345678/0000000013/00000000000 (M]LLER): Kontonummer ist ung\xFCltig\n"
      << "12345678/0000000014/00000000000 (B): Bank existiert nicht\n";
  // Code 2 with a text: the command exits 1 and prints each line of the error list as a "refused:"
  // line after the result.
  fake_.answers[file] = {2, "2 Fehler in " + file + "."};
  const std::vector<std::string> args{"check", file};
  EXPECT_EQ(Run(args), 1);
  EXPECT_EQ(out_, "file: " + file + "\nresult: 2 (2 Fehler in " + file +
                      ".)\n"
                      "refused: 12345678/0000000013/00000000000 (M]LLER): Kontonummer ist "
                      "ung\xFCltig\n"
                      "refused: 12345678/0000000014/00000000000 (B): Bank existiert nicht\n"
                      "records: 3\namount sum: 12.34\naccount sum: 162966\n"
                      "bank code sum: 60060090\n");
}

TEST_F(DtausCommandTest, LatinTextsBecomeUtf8OnAUtf8Terminal) {
  // Skipped where the locale is missing; TearDown undoes the locale change.
  if (std::setlocale(LC_ALL, "C.UTF-8") == nullptr) GTEST_SKIP() << "no C.UTF-8 locale";
  // -432 with no error list: exit 1, no refused lines, sums still printed, and the Latin-1 byte of
  // the text comes out as its two-byte UTF-8 form.
  fake_.answers["x.dta"] = {-432, "Lesefehler in x.dta: die Satzl\xE4nge"};
  const std::vector<std::string> args{"check", "x.dta"};
  EXPECT_EQ(Run(args), 1);
  EXPECT_NE(out_.find("result: -432 (Lesefehler in x.dta: die Satzl\xC3\xA4nge)\n"),
            std::string::npos)
      << out_;
  EXPECT_EQ(out_.find("refused:"), std::string::npos);
  EXPECT_NE(out_.find("records: 3\n"), std::string::npos);
}

TEST_F(DtausCommandTest, IncompleteFileWithRefusedRecords) {
  const std::string file = Path("kurz.dta");
  // A file that ends inside a record can still have refused records, and they are listed.
  std::ofstream(Path("kurz.out")) << "eine Zeile\n";
  fake_.answers[file] = {-432, "Lesefehler in " + file + " ab Byte 896. 1 Fehler in " + file +
                                   "."};
  const std::vector<std::string> args{"check", file};
  EXPECT_EQ(Run(args), 1);
  EXPECT_NE(out_.find("refused: eine Zeile\n"), std::string::npos) << out_;
}

// Cannot open (-3), no data package (-999) and a code with its library message (-998) each exit 2
// and leave standard output empty.
TEST_F(DtausCommandTest, FailuresGoToStandardError) {
  struct Case {
    int result;
    const char* text;
    const char* message;
  } const cases[] = {
      {-3, "No such file or directory", "dtaus: cannot open f.dta: No such file or directory"},
      {-999, "-999", "no data package with the DTAUS service is loaded"},
      {-998, "-998", "dtaus: f.dta: -998 (Meldung -998)"},
  };
  for (const auto& c : cases) {
    // The same key is overwritten for each case, and Run replaces out_ and err_ each time.
    fake_.answers["f.dta"] = {c.result, c.text};
    const std::vector<std::string> args{"check", "f.dta"};
    EXPECT_EQ(Run(args), 2) << c.result;
    EXPECT_NE(err_.find(c.message), std::string::npos) << err_;
    EXPECT_EQ(out_, "");
  }
}

// A dot in a directory name is ignored, only the last extension is replaced, and a name already
// ending in ".out" gets a second ".out".
TEST(DtausErrorListNameTest, FollowsTheLibrarysRule) {
  EXPECT_EQ(DtausErrorListName("a.dta"), "a.out");
  EXPECT_EQ(DtausErrorListName("dir.x/a"), "dir.x/a.out");
  EXPECT_EQ(DtausErrorListName("a"), "a.out");
  EXPECT_EQ(DtausErrorListName("a.out"), "a.out.out");
  EXPECT_EQ(DtausErrorListName("a.b.c"), "a.b.out");
}

TEST_F(DtausCommandTest, TheLibraryIsLoadedAndReached) {
  // Pointed at an empty data directory the library answers -999: the
  // command reports that instead of a result.
  LibraryFunctions library;
  std::string error;
  ASSERT_TRUE(HandDataDirectoryToLibraries(dir_.string(), &error)) << error;
  ASSERT_TRUE(LoadToolLibrary(ToolLibrary::kDtaus, &library, &error)) << error;
  ASSERT_NE(library.VelDtausCheckFile, nullptr);
  // Loading the DTAUS library fills only its own functions; the account check function stays null.
  EXPECT_EQ(library.VelCheckTestBlzKto, nullptr) << "only the one library";
  // With no data package in the directory the query answers -999 directly, and the command then
  // reports it and exits 2.
  EXPECT_EQ(library.VelDtausCheckFile("*A"), -999);
  EXPECT_EQ(Run({"check", "f.dta"}, library), 2);
  EXPECT_NE(err_.find("no data package with the DTAUS service"), std::string::npos)
      << err_;
}

}  // namespace
}  // namespace vel
