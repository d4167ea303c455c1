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

namespace vel {
namespace {

namespace fs = std::filesystem;

// An argv built from literals; argv[0] is the subcommand name.
class Argv {
 public:
  Argv(std::initializer_list<const char*> args)
      : Argv(std::vector<const char*>(args)) {}
  explicit Argv(const std::vector<const char*>& args) {
    strings_.push_back("dtaus");
    for (const char* arg : args) strings_.push_back(arg);
    for (std::string& s : strings_) pointers_.push_back(s.data());
    pointers_.push_back(nullptr);
  }
  Argv(const Argv&) = delete;
  Argv& operator=(const Argv&) = delete;
  int argc() const { return static_cast<int>(strings_.size()); }
  char** argv() { return pointers_.data(); }

 private:
  std::vector<std::string> strings_;
  std::vector<char*> pointers_;
};

// Stands in for the library: answers per name from a table and keeps the
// last text like the library does.
struct FakeLibrary {
  std::map<std::string, std::pair<int, std::string>> answers;
  std::vector<std::string> calls;
  std::string last_error;
};
FakeLibrary* g_fake = nullptr;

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
const char* FakeErrorMessage(int code) {
  static std::string text;
  text = "Meldung " + std::to_string(code);
  return text.c_str();
}

const DtausFunctions kFake{&FakeCheckFile, &FakeLastError, &FakeErrorMessage};

class DtausCommandTest : public testing::Test {
 protected:
  void SetUp() override {
    g_fake = &fake_;
    dir_ = fs::temp_directory_path() / ("dtaus_command_" + std::to_string(getpid()));
    fs::create_directories(dir_);
    fake_.answers["*A"] = {0, "3"};
    fake_.answers["*B"] = {0, "12.34"};
    fake_.answers["*C"] = {0, "162966"};
    fake_.answers["*D"] = {0, "60060090"};
    std::setlocale(LC_ALL, "C");
  }
  void TearDown() override {
    g_fake = nullptr;
    fs::remove_all(dir_);
    std::setlocale(LC_ALL, "C");
  }

  // Runs the command; fills out_ and err_.
  int Run(Argv& args) {
    FILE* out = std::tmpfile();
    FILE* err = std::tmpfile();
    const int status = RunDtausCommand(args.argc(), args.argv(), out, err, kFake);
    out_ = Slurp(out);
    err_ = Slurp(err);
    return status;
  }
  static std::string Slurp(FILE* file) {
    std::rewind(file);
    std::string text;
    char buffer[512];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof(buffer), file)) > 0) text.append(buffer, n);
    std::fclose(file);
    return text;
  }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }

  FakeLibrary fake_;
  fs::path dir_;
  std::string out_;
  std::string err_;
};

TEST_F(DtausCommandTest, UsageErrors) {
  struct Case {
    std::vector<const char*> args;
    const char* message;
  } const cases[] = {
      {{}, "the subcommand is missing"},
      {{"pruefe", "x.dta"}, "unknown subcommand"},
      {{"check"}, "FILE is missing"},
      {{"check", "a.dta", "b.dta"}, "check takes one FILE"},
      {{"check", ""}, "check takes one FILE"},
      {{"check", "*A"}, "names a query, not a file"},
  };
  for (const auto& c : cases) {
    Argv args(c.args);
    EXPECT_EQ(Run(args), 2) << c.message;
    EXPECT_NE(err_.find(c.message), std::string::npos) << err_;
    EXPECT_NE(err_.find("usage: velcheck dtaus check FILE"), std::string::npos);
    EXPECT_EQ(out_, "");
  }
  EXPECT_TRUE(fake_.calls.empty());
}

TEST_F(DtausCommandTest, HelpGoesToStandardOutput) {
  Argv args{"--help"};
  EXPECT_EQ(Run(args), 0);
  EXPECT_EQ(out_.rfind("usage: velcheck dtaus check FILE", 0), 0u);
  EXPECT_EQ(err_, "");
}

TEST_F(DtausCommandTest, ValidFilePrintsResultAndSums) {
  fake_.answers["zahlung.dta"] = {0, "Ok"};
  Argv args{"check", "zahlung.dta"};
  EXPECT_EQ(Run(args), 0);
  EXPECT_EQ(out_,
            "file: zahlung.dta\n"
            "result: 0 (Ok)\n"
            "records: 3\n"
            "amount sum: 12.34\n"
            "account sum: 162966\n"
            "bank code sum: 60060090\n");
  EXPECT_EQ(fake_.calls, (std::vector<std::string>{"zahlung.dta", "*A", "*B", "*C", "*D"}));
}

TEST_F(DtausCommandTest, RefusedRecordsAreListed) {
  const std::string file = Path("zahlung.dta");
  std::ofstream(Path("zahlung.out"), std::ios::binary)
      << "12345678/0000000013/00000000000 (M]LLER): Kontonummer ist ung\xFCltig\n"
      << "12345678/0000000014/00000000000 (B): Bank existiert nicht\n";
  fake_.answers[file] = {2, "2 Fehler in " + file + "."};
  Argv args{"check", file.c_str()};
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
  if (std::setlocale(LC_ALL, "C.UTF-8") == nullptr) GTEST_SKIP() << "no C.UTF-8 locale";
  fake_.answers["x.dta"] = {-432, "Lesefehler in x.dta: die Satzl\xE4nge"};
  Argv args{"check", "x.dta"};
  EXPECT_EQ(Run(args), 1);
  EXPECT_NE(out_.find("result: -432 (Lesefehler in x.dta: die Satzl\xC3\xA4nge)\n"),
            std::string::npos)
      << out_;
  EXPECT_EQ(out_.find("refused:"), std::string::npos);
  EXPECT_NE(out_.find("records: 3\n"), std::string::npos);
}

TEST_F(DtausCommandTest, IncompleteFileWithRefusedRecords) {
  const std::string file = Path("kurz.dta");
  std::ofstream(Path("kurz.out")) << "eine Zeile\n";
  fake_.answers[file] = {-432, "Lesefehler in " + file + " ab Byte 896. 1 Fehler in " + file +
                                   "."};
  Argv args{"check", file.c_str()};
  EXPECT_EQ(Run(args), 1);
  EXPECT_NE(out_.find("refused: eine Zeile\n"), std::string::npos) << out_;
}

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
    fake_.answers["f.dta"] = {c.result, c.text};
    Argv args{"check", "f.dta"};
    EXPECT_EQ(Run(args), 2) << c.result;
    EXPECT_NE(err_.find(c.message), std::string::npos) << err_;
    EXPECT_EQ(out_, "");
  }
}

TEST(DtausErrorListNameTest, FollowsTheLibrarysRule) {
  EXPECT_EQ(DtausErrorListName("a.dta"), "a.out");
  EXPECT_EQ(DtausErrorListName("dir.x/a"), "dir.x/a.out");
  EXPECT_EQ(DtausErrorListName("a"), "a.out");
  EXPECT_EQ(DtausErrorListName("a.out"), "a.out.out");
  EXPECT_EQ(DtausErrorListName("a.b.c"), "a.b.out");
}

TEST(DtausCommandLibraryTest, TheDefaultRunReachesTheLibrary) {
  // Without a configured data package the library answers -999: the
  // command reports that instead of a result.
  std::setlocale(LC_ALL, "C");
  if (VelDtausCheckFile("*A") != -999) GTEST_SKIP() << "a DTAUS service is loaded";
  char* argv[] = {const_cast<char*>("dtaus"), const_cast<char*>("check"),
                  const_cast<char*>("f.dta"), nullptr};
  FILE* out = std::tmpfile();
  FILE* err = std::tmpfile();
  EXPECT_EQ(RunDtausCommand(3, argv, out, err), 2);
  std::fclose(out);
  std::fclose(err);
}

}  // namespace
}  // namespace vel
