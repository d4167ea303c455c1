// The velcheck program as a process, without bank data: usage, help, exit
// statuses, the data directory options and the encodings at the library
// boundary. A test-only data package stands in for the bank data where an
// answer is needed; it answers the account check with
// 1000 + length of bank code + length of account number, and the version
// with "fixture 1".
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "base/test_support/test_files.h"
#include "tools/velcheck/data_age.h"
#include "tools/velcheck/tool_runner.h"

namespace vel {
namespace {

// What the expiry warning tells the user to do, with its line end.
constexpr const char* kExpiryAdvice =
    "; \"velcheck update\" fetches current data, \"velcheck package build FILE\" makes "
    "them from the central bank's file\n";

using test::ListDirectory;
using test::TempDir;

using Env = std::map<std::string, std::optional<std::string>>;

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// The test package's validity period ended on 8 December 2013.
int FixtureDaysAfterValidity() {
  return DaysAfterValidity("2013-12-08", Today()).value_or(0);
}
std::string FixtureExpiry() {
  return ExpiryText("2013-12-08", FixtureDaysAfterValidity());
}

class VelcheckProcessTest : public ::testing::Test {
 protected:
  VelcheckProcessTest() {
    empty_.Write("VelCheck.conf", "[Directories]\ndata=" + empty_.directory() + "\n");
    std::filesystem::copy_file(VELCHECK_FIXTURE_PACKAGE,
                               fixture_.path() + "SERV0001.lbd");
    fixture_.Write("VelCheck.conf", "[Directories]\ndata=" + fixture_.directory() + "\n");
  }

  // Runs the tool with a controlled environment: no configuration from the
  // test's environment, the C locale unless `env` says otherwise, and a
  // private directory for temporary files.
  ToolResult Run(std::vector<std::string> args, Env env = {},
                 std::string input = "", std::string directory = "") {
    ToolRun run;
    run.directory = std::move(directory);
    run.args = std::move(args);
    run.env = {{"VELCHECK_CONF", std::nullopt},
               {"LC_ALL", "C"},
               {"TMPDIR", tmp_.path()}};
    for (auto& [name, value] : env) run.env[name] = value;
    run.input = std::move(input);
    return RunTool(VELCHECK_TOOL, run);
  }

  TempDir empty_;    // a data directory without any package
  TempDir fixture_;  // a data directory with the test-only package
  TempDir tmp_;      // TMPDIR of the tool
};

TEST_F(VelcheckProcessTest, OverviewAndHelp) {
  const ToolResult overview = Run({"--help"});
  EXPECT_EQ(overview.status, 0);
  EXPECT_TRUE(Contains(overview.out, "usage: velcheck [--data DIR] [--json] COMMAND"));
  for (const char* command : {"check", "iban", "testiban", "card", "bank",
                              "search", "list", "version", "bulk", "help"}) {
    EXPECT_TRUE(Contains(overview.out, std::string("\n  ") + command + " "))
        << command;
  }
  EXPECT_EQ(Run({"help"}).out, overview.out);

  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"help", "iban"},
        std::vector<std::string>{"iban", "--help"},
        std::vector<std::string>{"--help", "iban"},
        std::vector<std::string>{"iban", "-h", "1", "2", "3"}}) {
    const ToolResult help = Run(args);
    EXPECT_EQ(help.status, 0) << args[0];
    EXPECT_TRUE(Contains(help.out,
                         "usage: velcheck iban BLZ ACCOUNT [--rules | --check | --plain] "
                         "[--paper]"))
        << help.out;
    EXPECT_TRUE(Contains(help.out, "--paper")) << help.out;
  }
}

TEST_F(VelcheckProcessTest, UsageErrorsExitWithTwo) {
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  const Case cases[] = {
      {{}, "usage: velcheck"},
      {{"frobnicate"}, "unknown command frobnicate"},
      {{"help", "frobnicate"}, "unknown command frobnicate"},
      {{"--bogus", "check"}, "unknown option --bogus"},
      {{"check", "37040044"}, "missing argument"},
      {{"check", "1", "2", "3"}, "too many arguments"},
      {{"check", "--paper", "1", "2"}, "unknown option --paper"},
      {{"iban", "--rules", "--check", "37040044", "1"},
       "--rules and --check exclude each other"},
      {{"iban", "--check", "37040044*", "1"}, "contradicts the option"},
      {{"bank"}, "missing argument"},
      {{"search"}, "missing argument"},
      {{"list", "x"}, "too many arguments"},
      {{"bulk", "a", "b"}, "too many arguments"},
      {{"check", "1", "2", "--data"}, "--data needs a value"},
      {{"--data=", "version"}, "--data needs a non-empty value"},
  };
  for (const auto& c : cases) {
    const ToolResult result = Run(c.args, {{"VELCHECK_CONF", fixture_.path() + "VelCheck.conf"}});
    EXPECT_EQ(result.status, 2) << c.message;
    EXPECT_TRUE(Contains(result.err, c.message)) << c.message << "\n" << result.err;
    EXPECT_EQ(result.out, "") << c.message;
  }
}

TEST_F(VelcheckProcessTest, WithoutDataPackageEveryCommandIsADataError) {
  const std::vector<std::vector<std::string>> commands = {
      {"check", "37040044", "532013000"},
      {"iban", "37040044", "532013000"},
      {"iban", "--rules", "37040044", "532013000"},
      {"testiban", "DE89370400440532013000"},
      {"card", "4000000000000002"},
      {"bank", "37040044"},
      {"search", "Sparkasse"},
      {"list"},
      {"version"},
  };
  for (const auto& command : commands) {
    std::vector<std::string> args = {"--data", empty_.path()};
    args.insert(args.end(), command.begin(), command.end());
    const ToolResult result = Run(args);
    EXPECT_EQ(result.status, 2) << command[0];
    EXPECT_TRUE(Contains(result.err, "Datendatei ist nicht geladen und konnte "
                                     "auch nicht geladen werden"))
        << command[0] << ": " << result.err;
    EXPECT_TRUE(Contains(result.err, "(from --data)")) << result.err;
    EXPECT_EQ(result.out, "") << command[0];

    args.insert(args.begin(), "--json");
    const ToolResult json = Run(args);
    EXPECT_EQ(json.status, 2) << command[0];
    EXPECT_EQ(json.out,
              "{\"code\":-999,\"text\":\"Datendatei ist nicht geladen und konnte "
              "auch nicht geladen werden\",\"result\":\"error\"}\n")
        << command[0];
  }
}

TEST_F(VelcheckProcessTest, DataOptionTakesEffectAndLeavesNoFileBehind) {
  for (const auto& args :
       {std::vector<std::string>{"--data", fixture_.path(), "version"},
        std::vector<std::string>{"version", "--data=" + fixture_.path()}}) {
    // The configuration the environment names must not win over --data.
    const ToolResult result =
        Run(args, {{"VELCHECK_CONF", empty_.path() + "VelCheck.conf"}});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out,
              "fixture 1\n"
              "Bank data 2013 quarter 3, revision 1, valid from 09.09.13 to "
              "08.12.13\n"
              "The data are out of date: " + FixtureExpiry() + ".\n");
    EXPECT_TRUE(ListDirectory(tmp_.path()).empty()) << "temporary configuration left behind";
  }
  const ToolResult json = Run({"--json", "--data", fixture_.path(), "version"});
  EXPECT_EQ(json.out,
            "{\"version\":\"fixture 1\",\"year\":2013,\"quarter\":3,"
            "\"revision\":1,\"valid_from\":\"2013-09-09\","
            "\"valid_until\":\"2013-12-08\",\"days_after_validity\":" +
                std::to_string(FixtureDaysAfterValidity()) +
                ",\"data_expired\":\"2013-12-08\"}\n");
}

TEST_F(VelcheckProcessTest, ConfigurationVariableIsUsedAsItIs) {
  const ToolResult fixture =
      Run({"version"}, {{"VELCHECK_CONF", fixture_.path() + "VelCheck.conf"}});
  EXPECT_EQ(fixture.status, 0);
  EXPECT_TRUE(Contains(fixture.out, "fixture 1"));

  const ToolResult empty =
      Run({"version"}, {{"VELCHECK_CONF", empty_.path() + "VelCheck.conf"}});
  EXPECT_EQ(empty.status, 2);
  EXPECT_TRUE(Contains(empty.err, "data directory " + empty_.directory()));
  EXPECT_TRUE(Contains(empty.err, "VELCHECK_CONF"));
}

// The tool reads the configuration file itself and hands the directory on:
// a byte-order mark, quotes and a path relative to the file work.
TEST_F(VelcheckProcessTest, ConfigurationFileIsReadAsWritten) {
  const std::string fixture_name =
      std::filesystem::path(fixture_.directory()).filename().string();
  const std::string file = tmp_.Write(
      "VelCheck.conf", "\xEF\xBB\xBF[Directories]\ndata=\"../" + fixture_name + "\"\n");
  const ToolResult result = Run({"version"}, {{"VELCHECK_CONF", file}});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_TRUE(Contains(result.out, "fixture 1")) << result.out;
}

// A configuration that names no data directory is explained with the
// reason the libraries' own reader gives: the file and what is wrong in it.
TEST_F(VelcheckProcessTest, ConfigurationMistakesAreExplained) {
  const std::pair<std::string, std::string> cases[] = {
      {"[Other]\ndata=/x\n", "keinen Abschnitt [Directories]"},
      {"[Directories]\ndatadir=/x\n", "keinen Eintrag data="},
      {"[Directories]\ndata=\"\"\n", "leeres Datenverzeichnis"},
      {"", "keinen Abschnitt [Directories]"},
  };
  for (const auto& [text, reason] : cases) {
    const std::string file = tmp_.Write("mistake.conf", text);
    const ToolResult result = Run({"version"}, {{"VELCHECK_CONF", file}});
    EXPECT_EQ(result.status, 2) << text;
    EXPECT_TRUE(Contains(result.err, reason)) << text << ": " << result.err;
    EXPECT_TRUE(Contains(result.err, file)) << result.err;
  }
  const std::string missing = tmp_.path() + "missing.conf";
  const ToolResult result = Run({"version"}, {{"VELCHECK_CONF", missing}});
  EXPECT_EQ(result.status, 2);
  EXPECT_TRUE(Contains(result.err, "\"" + missing + "\" fehlt")) << result.err;
}

// "doctor" names the configuration file, the data directory, the packages
// in it and, when none could be loaded, the reason; it runs even when the
// configuration names no directory.
TEST_F(VelcheckProcessTest, DoctorExplainsTheSetup) {
  const ToolResult good =
      Run({"doctor"}, {{"VELCHECK_CONF", fixture_.path() + "VelCheck.conf"}});
  EXPECT_EQ(good.status, 0) << good.err;
  EXPECT_TRUE(Contains(good.out, "configuration file  " + fixture_.path() +
                                     "VelCheck.conf\n"))
      << good.out;
  EXPECT_TRUE(Contains(good.out, "data directory      " + fixture_.directory()))
      << good.out;
  EXPECT_TRUE(Contains(good.out, "packages found      SERV0001.lbd\n")) << good.out;
  EXPECT_TRUE(Contains(good.out, "active package      SERV0001.lbd\n")) << good.out;
  EXPECT_FALSE(Contains(good.out, "problem")) << good.out;
  EXPECT_FALSE(Contains(good.out, "warning")) << good.out;

  // A directory without a package: the package manager's reason.
  const ToolResult empty = Run({"doctor", "--data", empty_.path()});
  EXPECT_EQ(empty.status, 2) << empty.err;
  EXPECT_TRUE(Contains(empty.out, "configuration file  none read (from --data)"))
      << empty.out;
  EXPECT_TRUE(Contains(empty.out, "packages found      none\n")) << empty.out;
  EXPECT_TRUE(Contains(empty.out, "problem")) << empty.out;
  EXPECT_TRUE(Contains(empty.out, "kein Datenpaket")) << empty.out;

  // A configuration without a directory: the reader's reason, no library.
  const std::string none = tmp_.Write("none.conf", "[Directories]\n");
  const ToolResult unset = Run({"--json", "doctor"}, {{"VELCHECK_CONF", none}});
  EXPECT_EQ(unset.status, 2) << unset.err;
  EXPECT_TRUE(Contains(unset.out, "\"config_file\":\"" + none + "\"")) << unset.out;
  EXPECT_TRUE(Contains(unset.out, "keinen Eintrag data=")) << unset.out;
  EXPECT_TRUE(Contains(unset.out, "\"result\":\"error\"")) << unset.out;
}

// Data packages are code: a data directory or package that other users may
// write to is pointed out.
TEST_F(VelcheckProcessTest, DoctorWarnsAboutDirectoriesOthersCanWrite) {
  const std::string directory = fixture_.directory();
  struct stat before;
  ASSERT_EQ(::stat(directory.c_str(), &before), 0);
  ASSERT_EQ(::chmod(directory.c_str(), 0777), 0);
  const ToolResult open =
      Run({"doctor"}, {{"VELCHECK_CONF", fixture_.path() + "VelCheck.conf"}});
  ASSERT_EQ(::chmod(directory.c_str(), before.st_mode & 07777), 0);
  EXPECT_TRUE(Contains(open.out, "warning             the data directory can be written "
                                 "by other users"))
      << open.out;
  const std::string package = fixture_.path() + "SERV0001.lbd";
  ASSERT_EQ(::chmod(package.c_str(), 0666), 0);
  const ToolResult open_package = Run({"--json", "doctor", "--data", directory});
  ASSERT_EQ(::chmod(package.c_str(), 0644), 0);
  EXPECT_TRUE(Contains(open_package.out, "\"warning\":\"SERV0001.lbd can be written"))
      << open_package.out;
}

// Expired bank data are reported once on standard error by every command
// of the account-check library, and as a field of every JSON object.
TEST_F(VelcheckProcessTest, ExpiredDataAreReportedOnce) {
  const std::string warning = "velcheck: warning: " + FixtureExpiry() +
                              kExpiryAdvice;
  const ToolResult text = Run({"--data", fixture_.path(), "check", "1", "2"});
  EXPECT_EQ(text.err, warning);
  const ToolResult bulk =
      Run({"--json", "--data", fixture_.path(), "bulk"}, {}, "1;2\n3;4\n");
  EXPECT_EQ(bulk.err, warning);
  size_t objects = 0;
  for (size_t at = 0; (at = bulk.out.find("\"data_expired\":\"2013-12-08\"}\n", at)) !=
                      std::string::npos;
       ++at) {
    ++objects;
  }
  EXPECT_EQ(objects, 2u) << bulk.out;
  // Commands of the other libraries do not read the bank data's validity.
  const ToolResult workdays =
      Run({"--data", fixture_.path(), "workdays", "2024", "1"});
  EXPECT_EQ(workdays.err.find("warning"), std::string::npos) << workdays.err;
}

// The manual page and the bash completion come from the commands' own
// declarations and help texts.
TEST_F(VelcheckProcessTest, ManPageAndCompletionFollowTheHelp) {
  const ToolResult man = Run({"help", "--man-page"});
  EXPECT_EQ(man.status, 0);
  EXPECT_EQ(man.out.rfind(".TH VELCHECK 1", 0), 0u) << man.out.substr(0, 80);
  const ToolResult completion = Run({"help", "--bash-completion"});
  EXPECT_EQ(completion.status, 0);
  EXPECT_TRUE(Contains(completion.out, "complete -o default -F _velcheck velcheck\n"));
  for (const char* command : {"check", "bulk", "iban", "testiban", "dtaus", "update",
                              "doctor", "workdays", "search"}) {
    EXPECT_TRUE(Contains(man.out, std::string(".SS ") + command + "\n")) << command;
    EXPECT_TRUE(Contains(completion.out, std::string("    ") + command + ") ")) << command;
    // The synopsis of the help, with roff's minus signs.
    std::string synopsis = Run({"help", command}).out;
    synopsis = synopsis.substr(0, synopsis.find('\n'));
    std::string roff;
    for (char c : synopsis) roff += c == '-' ? std::string("\\-") : std::string(1, c);
    EXPECT_TRUE(Contains(man.out, roff)) << roff;
  }
  EXPECT_TRUE(Contains(completion.out, "--blz-column")) << completion.out;
  EXPECT_TRUE(Contains(completion.out, "--plain")) << completion.out;
}

TEST_F(VelcheckProcessTest, BadDataDirectory) {
  const ToolResult missing = Run({"--data", empty_.path() + "missing", "version"});
  EXPECT_EQ(missing.status, 2);
  EXPECT_TRUE(Contains(missing.err, "data directory " + empty_.path() + "missing"));
  const std::string file = empty_.Write("file", "x");
  const ToolResult not_dir = Run({"--data", file, "version"});
  EXPECT_EQ(not_dir.status, 2);
  EXPECT_TRUE(Contains(not_dir.err, "not a directory"));
}

// The stand-in package answers 1000 + the lengths of what reached the
// library, which shows how typed text was converted on the way.
TEST_F(VelcheckProcessTest, TypedTextReachesTheLibraryAsLatin1) {
  const std::string a_umlaut_utf8 = "\xC3\xA4";  // one character, two bytes
  struct Case {
    const char* locale;
    int expected_code;  // "1+" and the account
  };
  const Case cases[] = {
      {"C.UTF-8", 1000 + 2 + 1},  // decoded to one Latin-1 byte
      {"C", 1000 + 2 + 1},        // no UTF-8 locale, but valid UTF-8: decoded
  };
  for (const auto& c : cases) {
    const ToolResult result =
        Run({"--json", "--data", fixture_.path(), "check", "1", a_umlaut_utf8},
            {{"LC_ALL", c.locale}});
    EXPECT_TRUE(Contains(result.out, "\"code\":" + std::to_string(c.expected_code)))
        << c.locale << ": " << result.out << result.err;
  }
  // In JSON the account comes back as UTF-8 in both cases; a Latin-1 byte
  // typed on an 8-bit terminal (not valid UTF-8) passes as it is.
  const ToolResult utf8 =
      Run({"--json", "--data", fixture_.path(), "check", "1", a_umlaut_utf8},
          {{"LC_ALL", "C.UTF-8"}});
  EXPECT_TRUE(Contains(utf8.out, "\"account\":\"\xC3\xA4\"")) << utf8.out;
  const ToolResult latin1 =
      Run({"--json", "--data", fixture_.path(), "check", "1", "\xE4"});
  EXPECT_TRUE(Contains(latin1.out, "\"account\":\"\xC3\xA4\"")) << latin1.out;
  EXPECT_TRUE(Contains(latin1.out, "\"code\":1003")) << latin1.out;
}

TEST_F(VelcheckProcessTest, CodesTheToolDoesNotKnowAreErrors) {
  const ToolResult result = Run({"--data", fixture_.path(), "check", "1", "1"});
  EXPECT_EQ(result.status, 2);
  EXPECT_TRUE(Contains(result.out, "(code 1003)")) << result.out;
}

TEST_F(VelcheckProcessTest, BulkReportsMalformedLinesAndGoesOn) {
  const std::string input =
      "no separator\n"
      "\n"
      "1;2;3\n" +
      std::string(3000, '9') + "\n" +
      "12;345\n";
  for (const auto& args : {std::vector<std::string>{"bulk"},
                           std::vector<std::string>{"bulk", "-"}}) {
    std::vector<std::string> full = {"--data", fixture_.path()};
    full.insert(full.end(), args.begin(), args.end());
    const ToolResult result = Run(full, {}, input);
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err,
              "velcheck: warning: " + FixtureExpiry() +
                  kExpiryAdvice +
                  "velcheck: line 1: expected at least 2 fields separated by ';', "
                  "found 1\n"
                  "velcheck: line 4: line too long\n");
    // Every line has its answer, in order; a third column is allowed.
    // "12+" and "345" make 1006.
    const std::vector<std::string> lines = SplitLines(result.out);
    ASSERT_EQ(lines.size(), 5u) << result.out;
    EXPECT_EQ(lines[0], "1;;;;expected at least 2 fields separated by ';', found 1");
    EXPECT_EQ(lines[1], "2;;;;");
    EXPECT_EQ(lines[2].substr(0, 11), "3;1;2;1003;");
    EXPECT_EQ(lines[3], "4;;;;line too long");
    EXPECT_EQ(lines[4].substr(0, 13), "5;12;345;1006");
  }
  const std::string file = fixture_.Write("input.txt", input);
  const ToolResult from_file = Run({"--data", fixture_.path(), "--json", "bulk", file});
  EXPECT_TRUE(Contains(from_file.out, "{\"line\":5,\"blz\":\"12\",\"account\":\"345\",\"code\":1006,"))
      << from_file.out;
  EXPECT_EQ(from_file.status, 2);
}

// A CSV file as exported by a spreadsheet: a header, a name column with the
// delimiter inside quotes, quoted numbers, a tab as the delimiter.
TEST_F(VelcheckProcessTest, BulkReadsCsvFiles) {
  const std::string file = tmp_.Write(
      "accounts.csv",
      "Name,BLZ,Konto\r\n\"M\xC3\xBCller, Hans\",\"12\",\"345\"\r\n");
  const ToolResult csv =
      Run({"--data", fixture_.path(), "bulk", file, "--delimiter", ",",
           "--blz-column", "2", "--account-column=3", "--header"});
  const std::vector<std::string> lines = SplitLines(csv.out);
  ASSERT_EQ(lines.size(), 2u) << csv.out << csv.err;
  EXPECT_EQ(lines[0], "line;blz;account;code;text");
  EXPECT_EQ(lines[1].substr(0, 13), "2;12;345;1006") << lines[1];

  const ToolResult tab = Run({"--data", fixture_.path(), "bulk", "-d", "tab",
                              "--json-array"},
                             {}, "x\t12\t345\n");
  EXPECT_EQ(tab.out.substr(0, 2), "[\n") << tab.out;
  EXPECT_TRUE(Contains(tab.out, "{\"line\":1,\"blz\":\"x\",\"account\":\"12\"")) << tab.out;
  EXPECT_EQ(tab.out.substr(tab.out.size() - 3), "\n]\n") << tab.out;

  for (const auto& args : std::vector<std::vector<std::string>>{
           {"bulk", "--delimiter", ";;"},
           {"bulk", "--blz-column", "0"},
           {"bulk", "--account-column", "x"},
           {"bulk", "--blz-column", "2"}}) {
    std::vector<std::string> full = {"--data", fixture_.path()};
    full.insert(full.end(), args.begin(), args.end());
    EXPECT_EQ(Run(full, {}, "").status, 2) << args[1] << " " << args[2];
  }
}

TEST_F(VelcheckProcessTest, BulkStopsWithoutDataAndReportsMissingFiles) {
  const ToolResult no_data =
      Run({"--data", empty_.path(), "bulk"}, {}, "bad\n37040044;1\n37040044;2\n");
  EXPECT_EQ(no_data.status, 2);
  EXPECT_EQ(SplitLines(no_data.out),
            (std::vector<std::string>{
                "1;;;;expected at least 2 fields separated by ';', found 1",
                "2;37040044;1;-999;Datendatei ist nicht geladen "
                "und konnte auch nicht geladen werden"}));
  EXPECT_TRUE(Contains(no_data.err, "line 1: expected at least 2 fields"));
  EXPECT_TRUE(Contains(no_data.err, "line 2: Datendatei ist nicht geladen"));

  const ToolResult missing =
      Run({"--data", fixture_.path(), "bulk", fixture_.path() + "nothing.txt"});
  EXPECT_EQ(missing.status, 2);
  EXPECT_TRUE(Contains(missing.err, "nothing.txt: No such file or directory"))
      << missing.err;
}

// A shared object planted as the newest data package in the working
// directory runs its constructor only when the tool is pointed at that
// directory: never with --data naming another one, a configuration naming
// another one, the default of the build, or a configuration that names no
// directory at all (which would make the libraries search the working
// directory).
TEST_F(VelcheckProcessTest, NeverLoadsAPackageItWasNotPointedAt) {
  TempDir planted;
  std::filesystem::copy_file(VELCHECK_PLANTED_PACKAGE,
                             planted.path() + "SERV9999.lbd");
  const std::string marker = planted.path() + "planted-package-ran";
  const std::string no_directory = tmp_.Write("none.conf", "[Directories]\n");
  const std::string empty_directory =
      tmp_.Write("empty.conf", "[Directories]\ndata=\n");
  struct Case {
    const char* name;
    std::vector<std::string> args;
    Env env;
    int status;
  };
  const Case cases[] = {
      {"--data", {"--data", fixture_.path(), "version"}, {}, 0},
      {"--data, JSON", {"--json", "--data", fixture_.path(), "version"}, {}, 0},
      {"configuration", {"version"},
       {{"VELCHECK_CONF", fixture_.path() + "VelCheck.conf"}}, 0},
      {"default of the build", {"version"}, {}, -1},
      {"configuration without directory", {"version"},
       {{"VELCHECK_CONF", no_directory}}, 2},
      {"configuration with an empty directory", {"check", "1", "2"},
       {{"VELCHECK_CONF", empty_directory}}, 2},
      {"configuration file missing", {"version"},
       {{"VELCHECK_CONF", planted.path() + "missing.conf"}}, 2},
  };
  for (const Case& c : cases) {
    const ToolResult result = Run(c.args, c.env, "", planted.path());
    EXPECT_FALSE(std::filesystem::exists(marker)) << c.name;
    if (c.status >= 0) {
      EXPECT_EQ(result.status, c.status) << c.name << result.err;
    }
    if (c.status == 0) {
      EXPECT_TRUE(Contains(result.out, "fixture 1")) << c.name;
    }
    if (c.status == 2) {
      EXPECT_TRUE(Contains(result.err, "names no data directory"))
          << c.name << ": " << result.err;
    }
    std::filesystem::remove(marker);
  }
  // The planted object does run when the tool is pointed at its directory:
  // the cases above would have seen it.
  Run({"--data", planted.path(), "version"}, {}, "", planted.path());
  EXPECT_TRUE(std::filesystem::exists(marker));
}

TEST_F(VelcheckProcessTest, VersionOptionIsTheVersionCommand) {
  const Env env = {{"VELCHECK_CONF", fixture_.path() + "VelCheck.conf"}};
  const ToolResult command = Run({"version"}, env);
  const ToolResult option = Run({"--version"}, env);
  EXPECT_EQ(option.status, 0) << option.err;
  EXPECT_EQ(option.out, command.out);
  EXPECT_TRUE(Contains(option.out, "fixture 1"));
  EXPECT_EQ(Run({"--json", "--version"}, env).out,
            Run({"--json", "version"}, env).out);
  const ToolResult extra = Run({"--version", "x"}, env);
  EXPECT_EQ(extra.status, 2);
  EXPECT_TRUE(Contains(extra.err, "too many arguments")) << extra.err;
}

// Every command's help comes from its declarations: the synopsis, the
// options with their values, the common options.
TEST_F(VelcheckProcessTest, HelpOfEveryCommandIsGenerated) {
  struct Case {
    const char* command;
    const char* synopsis;
    const char* option_line;
  };
  const Case cases[] = {
      {"check", "usage: velcheck check BLZ ACCOUNT\n", nullptr},
      {"bulk",
       "usage: velcheck bulk [FILE] [--delimiter CHAR] [--blz-column N] "
       "[--account-column N] [--header] [--json-array]\n",
       "  -d, --delimiter CHAR"},
      {"search", "usage: velcheck search PATTERN... [--full] [--city] [--words]\n",
       "  -w, --words  a word must match"},
      {"workdays",
       "usage: velcheck workdays YEAR PERIOD [--saturdays] [--holidays LIST] "
       "[--from-today]\n",
       "      --holidays LIST  optional holidays"},
      {"dtaus", "usage: velcheck dtaus check FILE\n", nullptr},
      {"update",
       "usage: velcheck update USER PASSWORD [--proxy HOST:PORT] [--timeout "
       "SECONDS] [--deadline SECONDS] [--check-only] [--no-activate]\n",
       "      --deadline SECONDS  give up a request after this long"},
      {"bic-online",
       "usage: velcheck bic-online BIC [--proxy HOST:PORT] [--timeout "
       "SECONDS]\n",
       "      --proxy HOST:PORT  send the request through this HTTP proxy"},
  };
  for (const Case& c : cases) {
    const ToolResult help = Run({"help", c.command});
    EXPECT_EQ(help.status, 0) << c.command;
    EXPECT_EQ(help.out.rfind(c.synopsis, 0), 0u) << help.out;
    if (c.option_line != nullptr) {
      EXPECT_TRUE(Contains(help.out, c.option_line)) << help.out;
    }
    EXPECT_TRUE(Contains(help.out, "Common options:\n")) << c.command;
    EXPECT_EQ(Run({c.command, "--help"}).out, help.out) << c.command;
  }
  const ToolResult overview = Run({"help"});
  for (const char* command : {"workdays", "dtaus", "update"}) {
    EXPECT_TRUE(Contains(overview.out, std::string("\n  ") + command + " "))
        << command;
  }
  EXPECT_TRUE(Contains(overview.out, "  2  usage error")) << overview.out;
}

// One exit-status table: no data package is 2 for every command, a usage
// error is 2 before anything is loaded.
TEST_F(VelcheckProcessTest, SameSituationSameStatusInEveryCommand) {
  const std::string file = tmp_.Write("zahlung.dta", "x");
  const std::vector<std::vector<std::string>> no_data = {
      {"check", "37040044", "532013000"},
      {"workdays", "2024", "year"},
      {"dtaus", "check", file},
  };
  for (const auto& command : no_data) {
    std::vector<std::string> args = {"--data", empty_.path()};
    args.insert(args.end(), command.begin(), command.end());
    const ToolResult result = Run(args);
    EXPECT_EQ(result.status, 2) << command[0] << ": " << result.err;
    EXPECT_TRUE(Contains(result.err, "(from --data)")) << result.err;
  }
  for (const auto& usage : std::vector<std::vector<std::string>>{
           {"workdays", "2024"},
           {"workdays", "2024", "1", "--holidays", "easter"},
           {"dtaus", "pruefe", "x"},
           {"update", "kunde"},
           {"update", "kunde", "geheim", "--timeout", "soon"}}) {
    const ToolResult result = Run(usage);
    EXPECT_EQ(result.status, 2) << usage.back();
    EXPECT_TRUE(Contains(result.err, "usage: velcheck " + usage[0])) << result.err;
  }
}

}  // namespace
}  // namespace vel
