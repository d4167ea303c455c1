// The velcheck program against the bank data of the build's data package
// (the newest release, in VEL_DATA_DIR): single checks, IBANs, bank
// lookups, search, list, bulk mode, JSON and the terminal encodings.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "tools/velcheck/tool_runner.h"

namespace vel {
namespace {

using Env = std::map<std::string, std::optional<std::string>>;

// Tests the velcheck tool by starting it as a child process against the bank data package that
// VEL_DATA_DIR names, and comparing its exit status, standard output and standard error with fixed
// expectations. Every test goes through the fixture's Run, which puts "--data DIR" before the
// test's own arguments and sets the C locale, so messages come out in the 8-bit terminal form
// unless RunUtf8 asks for UTF-8. SetUp runs before each test and stops it when the directory is
// unset or the version command fails, so later failures concern answers rather than setup. Most
// tests walk a table of cases; the JSON expectations end with kExpired because the build's data
// are past their validity.
bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// The build's bank data are valid until 2 March 2014: every JSON object
// says that they have expired.
const std::string kExpired = ",\"data_expired\":\"2014-03-02\"";

// An unset variable gives an empty string, which SetUp rejects before any test body runs.
std::string DataDirectory() {
  const char* dir = std::getenv("VEL_DATA_DIR");
  return dir != nullptr ? dir : "";
}

// Fixture shared by every test below; it holds no state, and each Run starts a fresh process.
class VelcheckDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // ASSERT in SetUp ends the test at once, so an unset directory gives one clear message instead
    // of many failed comparisons.
    ASSERT_FALSE(DataDirectory().empty()) << "VEL_DATA_DIR is not set";
    // The version command needs the package and no account, so it separates a missing or
    // unreadable package from wrong answers in the tests.
    const ToolResult version = Run({"version"});
    ASSERT_EQ(version.status, 0)
        << "no data package answers in " << DataDirectory() << ": " << version.err;
  }

  // Runs the tool on the build's data in the C locale (8-bit terminal)
  // unless `env` says otherwise.
  ToolResult Run(std::vector<std::string> args, Env env = {},
                 std::string input = "") {
    ToolRun run;
    // Global options come before the command, so --data is placed first and the caller's
    // arguments, including "--json", follow it.
    run.args = {"--data", DataDirectory()};
    run.args.insert(run.args.end(), args.begin(), args.end());
    // VELCHECK_CONF is listed without a value so that no configuration from the test's environment
    // takes part.
    run.env = {{"VELCHECK_CONF", std::nullopt}, {"LC_ALL", "C"}};
    // An entry of env replaces the default of the same name; RunUtf8 uses this to switch LC_ALL
    // while keeping the configuration out.
    for (auto& [name, value] : env) run.env[name] = value;
    run.input = std::move(input);
    return RunTool(VELCHECK_TOOL, run);
  }
  // Same as Run but with a UTF-8 locale, so messages come back as UTF-8 instead of Latin-1.
  ToolResult RunUtf8(std::vector<std::string> args, std::string input = "") {
    return Run(std::move(args), {{"LC_ALL", "C.UTF-8"}}, std::move(input));
  }
};

// Banks of the release of 9 December 2013 used below:
//   37040044 Commerzbank Koeln, method 13, PAN 24370;
//   10060198 Pax-Bank Berlin, method 06, announced for deletion, successor
//            37060193;
//   10010424 Aareal Bank, method 09 (no check digit);
//   37551670 deleted, successor 30050110; 10010222 deleted, no successor.
TEST_F(VelcheckDataTest, ChecksAccounts) {
  // One single check: the arguments, the numeric code inside "(code N)", the exit status and the
  // exact message. The statuses in use are 0 for valid, 1 for invalid and 3 for a bank without
  // check digits.
  struct Case {
    std::string blz;
    std::string account;
    int code;
    int status;
    const char* text;  // in Latin-1, as the C locale prints it
  };
  // The "10060198+" case has a null text, so only its code 213 is compared. A non-digit bank code
  // ("1002003x") and an empty one both count as an unknown bank with code -1. The last case shows
  // that spaces around both arguments are ignored.
  const Case cases[] = {
      {"37040044", "532013000", 0, 0, "Ok"},
      {"10060198", "1234567892", 200, 0,
       "Ok; BLZ wird demn\xE4" "chst ung\xFCltig; Nachfolge-BLZ bekannt"},
      {"10060198", "1234567890", 213, 1,
       "Kontonummer ist ung\xFCltig (falsche Pr\xFC" "fziffer); BLZ wird "
       "demn\xE4" "chst ung\xFCltig; Nachfolge-BLZ bekannt"},
      {"10060198+", "1234567890", 213, 1, nullptr},
      {"10010424", "1234", 3, 3, "Diese Bank verwendet keine Pr\xFC" "fziffern"},
      {"10010424", "0", 14, 1, "Kontonummer darf nicht null sein"},
      {"37040044", "12345678901", 11, 1,
       "Kontonummer ist zu lang (maximal zehn Stellen)"},
      {"37040044", "12a", 12, 1, "Kontonummer darf nur Ziffern enthalten"},
      {"37551670", "1", -3, 1, "Bank existiert nicht mehr; Nachfolge-BLZ bekannt"},
      {"10010222", "1", -2, 1,
       "Bank existiert nicht mehr; keine Nachfolge-BLZ bekannt"},
      {"99999999", "1", -1, 1, "Bank existiert nicht"},
      {"1002003x", "1", -1, 1, "Bank existiert nicht"},
      {"", "", -1, 1, "Bank existiert nicht"},
      {" 37040044 ", " 532013000 ", 0, 0, "Ok"},
  };
  for (const auto& c : cases) {
    // Each case is a separate process; an empty bank code and account are still passed as two
    // arguments, so the command does not see a missing argument.
    const ToolResult result = Run({"check", c.blz, c.account});
    EXPECT_EQ(result.status, c.status) << c.blz << " " << c.account << result.err;
    // For example, code 213 gives "(code 213)" and code -1 gives "(code -1)".
    const std::string code = "(code " + std::to_string(c.code) + ")";
    if (c.text != nullptr) {
      // The whole output must match: the message, a space, the code and one newline, for example
      // "Ok (code 0)\n".
      EXPECT_EQ(result.out, std::string(c.text) + " " + code + "\n");
    } else {
      EXPECT_TRUE(Contains(result.out, code)) << result.out;
    }
  }
}

TEST_F(VelcheckDataTest, ChecksInJson) {
  // JSON is written as UTF-8 even in the C locale, so the message from ChecksAccounts reappears
  // with two-byte sequences where the terminal form has single Latin-1 bytes.
  const ToolResult result = Run({"--json", "check", "10060198", "1234567890"});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out,
            "{\"blz\":\"10060198\",\"account\":\"1234567890\",\"code\":213,"
            "\"text\":\"Kontonummer ist ung\xC3\xBCltig (falsche Pr\xC3\xBC"
            "fziffer); BLZ wird demn\xC3\xA4" "chst ung\xC3\xBCltig; "
            "Nachfolge-BLZ bekannt\",\"result\":\"invalid\",\"deletion\":"
            "\"successor\"" + kExpired + "}\n");
  // The --json option is also accepted after the command name.
  const ToolResult no_check = Run({"check", "--json", "10010424", "77"});
  EXPECT_EQ(no_check.status, 3);
  EXPECT_TRUE(Contains(no_check.out, "\"code\":3,")) << no_check.out;
  // Code 3 maps to "no-verdict" and exit status 3, not to valid or invalid.
  EXPECT_TRUE(Contains(no_check.out, "\"result\":\"no-verdict\"")) << no_check.out;
}

TEST_F(VelcheckDataTest, PrintsInTheTerminalsEncoding) {
  const ToolResult utf8 = RunUtf8({"check", "10060198", "1234567890"});
  // The same check under two locales; only the encoding of the message may differ.
  const ToolResult latin1 = Run({"check", "10060198", "1234567890"});
  EXPECT_EQ(utf8.status, 1);
  EXPECT_TRUE(Contains(utf8.out, "ung\xC3\xBCltig")) << utf8.out;
  EXPECT_TRUE(Contains(latin1.out, "ung\xFCltig")) << latin1.out;
  // 0xC3 is the first byte of the UTF-8 sequences above, so its absence shows that no UTF-8 text
  // leaked into the 8-bit output.
  EXPECT_FALSE(Contains(latin1.out, "\xC3")) << latin1.out;
}

// Each case gives the full argument list, so option order and position vary between cases; out is
// compared exactly, so the --plain cases print only the IBAN.
TEST_F(VelcheckDataTest, DerivesIbans) {
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string out;
  };
  // A "*" after the bank code selects the rules treatment, which contradicts --plain, so that case
  // is a usage error with status 2 and empty output. A "+" after the bank code is accepted by the
  // default treatment. Refusals of the rules and check treatments end in "(*N)" where the plain
  // construction ends in "(code N)".
  const Case cases[] = {
      {{"iban", "--plain", "37040044", "532013000"}, 0, "DE89370400440532013000\n"},
      {{"iban", "--plain", "37040044", "0532013000", "--paper"}, 0,
       "DE89 3704 0044 0532 0130 00\n"},
      // The bare construction builds an IBAN for an account that fails its
      // check; the default (the rules with the account check) does not.
      {{"iban", "--plain", "50010517", "5407161290"}, 0, "DE98500105175407161290\n"},
      {{"iban", "50010517", "5407161290"}, 1,
       "no IBAN: Kontonummer ist ung\xFCltig (falsche Pr\xFC" "fziffer) (*13)\n"},
      {{"iban", "10060198", "1234567890"}, 1,
       "no IBAN: the bank's IBAN rules forbid deriving an IBAN for this "
       "account (*24 NS)\n"},
      {{"iban", "--plain", "37040044*", "532013000"}, 2, ""},
      {{"iban", "--check", "37040044", "532013000"}, 0, "DE89370400440532013000\n"},
      {{"iban", "37040044+", "532013000"}, 0, "DE89370400440532013000\n"},
      {{"iban", "--plain", "99999999", "1234"}, 1, "no IBAN: Bank existiert nicht (code -1)\n"},
      {{"iban", "--plain", "1234567", "1234"}, 1, "no IBAN: Bank existiert nicht (code -1)\n"},
      {{"iban", "--plain", "370400440", "1234"}, 1, "no IBAN: Bank existiert nicht (code -1)\n"},
      {{"iban", "--plain", "37040044", "12a"}, 1,
       "no IBAN: Kontonummer darf nur Ziffern enthalten (code 12)\n"},
      {{"iban", "--plain", "37040044", "12345678901"}, 1,
       "no IBAN: Kontonummer ist zu lang (maximal zehn Stellen) (code 11)\n"},
      {{"iban", "--plain", "37040044", "0"}, 1,
       "no IBAN: Kontonummer darf nicht null sein (code 14)\n"},
      {{"iban", "--rules", "37040044", "12a"}, 1,
       "no IBAN: Kontonummer darf nur Ziffern enthalten (code 12)\n"},
      {{"iban", "--plain", "37551670", "1234"}, 1,
       "no IBAN: Bank existiert nicht mehr; Nachfolge-BLZ bekannt (code -3)\n"},
      {{"iban", "--check", "10060198", "1234567890"}, 1,
       "no IBAN: Kontonummer ist ung\xFCltig (falsche Pr\xFC" "fziffer) (*13)\n"},
      {{"iban", "--check", "99999999", "1234"}, 1,
       "no IBAN: Bank existiert nicht (*-1)\n"},
  };
  for (const auto& c : cases) {
    const ToolResult result = Run(c.args);
    // args[1] is the option or the bank code, enough to tell the failing case apart.
    EXPECT_EQ(result.status, c.status) << c.args[1] << " " << result.err;
    EXPECT_EQ(result.out, c.out) << c.args[1];
  }
}

TEST_F(VelcheckDataTest, DerivesIbansWithTheRules) {
  const ToolResult rules = Run({"iban", "--rules", "37040044", "532013000"});
  // The rules are the default.
  EXPECT_EQ(Run({"iban", "37040044", "532013000"}).out, rules.out);
  // The rules answer prints two lines, the IBAN and then a "BIC: " line.
  ASSERT_EQ(rules.status, 0) << rules.out << rules.err;
  const std::vector<std::string> lines = SplitLines(rules.out);
  ASSERT_EQ(lines.size(), 2u) << rules.out;
  EXPECT_EQ(lines[0].substr(0, 4), "DE89");
  // A German IBAN has 22 characters: country, check digits, 8-digit bank code and 10-digit
  // account.
  EXPECT_EQ(lines[0].size(), 22u);
  EXPECT_EQ(lines[1].substr(0, 5), "BIC: ");
  // Feeding the derived IBAN back to testiban checks its check digits with the tool's own IBAN
  // test.
  EXPECT_EQ(Run({"testiban", lines[0]}).status, 0);
  // The ninth character selects the same treatment.
  EXPECT_EQ(Run({"iban", "37040044*", "532013000"}).out, rules.out);

  // -r and -p are the short forms of --rules and --paper; with --paper the JSON iban holds the
  // grouped form with spaces.
  const ToolResult json = Run({"--json", "iban", "-r", "-p", "37040044", "532013000"});
  EXPECT_EQ(json.status, 0);
  EXPECT_TRUE(Contains(json.out, "\"treatment\":\"rules\",\"iban\":\"DE89 3704 0044 0532 0130 00\",\"bic\":\""))
      << json.out;
}

TEST_F(VelcheckDataTest, TestsIbansAndCards) {
  struct Case {
    std::vector<std::string> args;
    int status;
    int code;
  };
  // A code of -1 in this table means only the status is compared. The second group has valid check
  // digits but an unknown country or a wrong length for the country, so it fails with status 1 and
  // no particular code.
  const Case cases[] = {
      {{"testiban", "DE89370400440532013000"}, 0, 0},
      {{"testiban", "DE89 3704 0044 0532 0130 00"}, 0, 0},
      {{"testiban", "DE89", "3704", "0044", "0532", "0130", "00"}, 0, 0},
      {{"testiban", "de89370400440532013000"}, 0, 0},
      {{"testiban", "DE89370400440532013001"}, 1, 13},
      {{"testiban", "DE89-3704"}, 1, 12},
      {{"testiban", "GB29NWBK60161331926819"}, 0, 0},
      // Right check digits, but no such country or not its length.
      {{"testiban", "DE863704004405320130"}, 1, 0},
      {{"testiban", "XX46370400440532013000"}, 1, 0},
      {{"testiban", "GB29NWBK601613319268191234"}, 1, -1},
      {{"card", "4000000000000002"}, 0, 0},
      {{"card", "4000", "0000", "0000", "0002"}, 0, 0},
      {{"card", "4000 0000 0000 0002"}, 0, 0},
      {{"card", "4000000000000001"}, 1, 13},
      {{"card", "4111x"}, 1, 12},
      // No card family has this prefix: no check known, no verdict.
      {{"card", "5600000000000000"}, 3, 1},
  };
  for (const auto& c : cases) {
    const ToolResult result = Run(c.args);
    EXPECT_EQ(result.status, c.status) << c.args[1];
    // Each compared code must close its line, so "(code 1)" cannot match inside "(code 13)".
    if (c.code >= 0) {
      EXPECT_TRUE(Contains(result.out, "(code " + std::to_string(c.code) + ")\n"))
          << c.args[1] << ": " << result.out;
    }
  }
  // The answers speak of IBANs.
  for (const char* iban : {"DE89370400440532013001", "DE89-3704", "DE863704004405320130"}) {
    // IBAN failures must be worded for IBANs, not reuse the account-number messages of the bank
    // check.
    const ToolResult result = Run({"testiban", iban});
    EXPECT_TRUE(Contains(result.out, "IBAN ")) << result.out;
    EXPECT_FALSE(Contains(result.out, "Kontonummer")) << result.out;
  }
  const ToolResult json = Run({"--json", "card", "4000000000000002"});
  // A card answer has the number, the code, the text and the result, followed by the expiry field.
  EXPECT_EQ(json.out,
            "{\"number\":\"4000000000000002\",\"code\":0,\"text\":\"Ok\","
            "\"result\":\"valid\"" + kExpired + "}\n");
}

TEST_F(VelcheckDataTest, ShowsABank) {
  // The bank view pads each label to the same column; each expected line is checked on its own, so
  // added lines do not break the test.
  const ToolResult utf8 = RunUtf8({"bank", "37040044"});
  EXPECT_EQ(utf8.status, 0) << utf8.err;
  for (const char* line :
       {"Bank code:     37040044\n", "Name:          Commerzbank\n",
        "Short name:    Commerzbank K\xC3\xB6ln\n", "Postcode:      50447\n",
        "City:          K\xC3\xB6ln\n", "BIC:           COBADEFF370\n",
        "Method:        13\n", "PAN:           24370\n",
        "Deletion:      not announced\n", "Successor:     (none)\n"}) {
    EXPECT_TRUE(Contains(utf8.out, line)) << line << "\n" << utf8.out;
  }
  const ToolResult latin1 = Run({"bank", "37040044"});
  // In the C locale the same city is printed with a single Latin-1 byte.
  EXPECT_TRUE(Contains(latin1.out, "City:          K\xF6ln\n")) << latin1.out;

  const ToolResult json = Run({"--json", "bank", "37040044"});
  EXPECT_TRUE(Contains(json.out, "\"city\":\"K\xC3\xB6ln\"")) << json.out;
  EXPECT_TRUE(Contains(json.out, "\"method\":\"13\",\"pan\":\"24370\"")) << json.out;
  // A bank with no successor gives JSON null, not an empty string, and the expiry field is the
  // object's last member.
  EXPECT_TRUE(Contains(json.out, "\"deletion_announced\":false,\"successor\":null,"
                                 "\"result\":\"valid\"" + kExpired + "}"))
      << json.out;

  // A bank announced for deletion is still valid (status 0) and shows its successor.
  const ToolResult going = Run({"bank", "10060198"});
  EXPECT_EQ(going.status, 0);
  EXPECT_TRUE(Contains(going.out, "Method:        06\n")) << going.out;
  EXPECT_TRUE(Contains(going.out, "Deletion:      announced\n")) << going.out;
  EXPECT_TRUE(Contains(going.out, "Successor:     37060193\n")) << going.out;
}

TEST_F(VelcheckDataTest, DeletedAndUnknownBanks) {
  // A deleted bank is still shown, with its change mark and successor, but exits with 1 and its
  // status line.
  const ToolResult deleted = Run({"bank", "37551670"});
  EXPECT_EQ(deleted.status, 1);
  EXPECT_TRUE(Contains(deleted.out, "Change mark:   D (deleted)\n")) << deleted.out;
  EXPECT_TRUE(Contains(deleted.out, "Successor:     30050110\n")) << deleted.out;
  EXPECT_TRUE(Contains(deleted.out, "Status:        Bank existiert nicht mehr; "
                                    "Nachfolge-BLZ bekannt (code -3)\n"))
      << deleted.out;
  // Seven digits, a trailing "+", letters and an empty argument all give the same unknown-bank
  // answer, even though check accepts a "+" suffix.
  for (const char* unknown : {"99999999", "3704004", "37040044+", "abc", ""}) {
    const ToolResult result = Run({"bank", unknown});
    EXPECT_EQ(result.status, 1) << unknown;
    EXPECT_EQ(result.out, "Bank existiert nicht (code -1)\n") << unknown;
  }
}

TEST_F(VelcheckDataTest, SearchesByName) {
  // Typed in UTF-8 on a UTF-8 terminal, in Latin-1 on an 8-bit one.
  const ToolResult utf8 = RunUtf8({"search", "Commerzbank", "K\xC3\xB6ln"});
  // In UTF-8 the pattern words are separate arguments; in the C locale one argument with a space
  // finds the same bank.
  EXPECT_EQ(utf8.status, 0) << utf8.err;
  EXPECT_TRUE(Contains(utf8.out, "37040044  Commerzbank K\xC3\xB6ln")) << utf8.out;
  const ToolResult latin1 = Run({"search", "Commerzbank K\xF6ln"});
  EXPECT_TRUE(Contains(latin1.out, "37040044  Commerzbank K\xF6ln")) << latin1.out;

  // With --words a whole word must match, so the prefix "Commerzb" finds nothing: status 1, empty
  // output, a note on standard error; without it the prefix matches.
  const ToolResult words = Run({"search", "--words", "Commerzb"});
  EXPECT_EQ(words.status, 1);
  EXPECT_EQ(words.out, "");
  EXPECT_TRUE(Contains(words.err, "no bank matches"));
  EXPECT_EQ(Run({"search", "Commerzb"}).status, 0);

  // By postcode and by city, upper and lower case alike.
  for (const auto& args : std::vector<std::vector<std::string>>{
           {"search", "50447"}, {"search", "504"}, {"search", "--city", "K\xF6ln"},
           {"search", "-c", "k\xF6ln"}, {"search", "--city", "K\xD6LN"}}) {
    // Digits search postcodes by prefix ("504" finds 50447); --city compares without regard to
    // case, including the Latin-1 letters.
    const ToolResult place = Run(args);
    EXPECT_EQ(place.status, 0) << args.back() << place.err;
    EXPECT_TRUE(Contains(place.out, "37040044  Commerzbank K\xF6ln")) << args.back();
  }
  // A full postcode must not also list banks whose postcode differs, such as one that shares only
  // its first digits.
  EXPECT_FALSE(Contains(Run({"search", "50447"}).out, "  50672 ")) << "postcode prefix";
  EXPECT_EQ(Run({"search", "00000"}).status, 1);
  EXPECT_EQ(Run({"search", "--city", "Nirgendwo"}).status, 1);
  const ToolResult utf8_city = RunUtf8({"search", "--city", "K\xC3\xB6ln"}, "");
  EXPECT_TRUE(Contains(utf8_city.out, "37040044  Commerzbank K\xC3\xB6ln")) << utf8_city.out;

  // --full adds name, postcode and city to each JSON object; the Latin-1 pattern is decoded for
  // matching and written back as UTF-8.
  const ToolResult full = Run({"--json", "search", "--full", "Commerzbank", "K\xF6ln"});
  EXPECT_TRUE(Contains(full.out, "{\"blz\":\"37040044\",\"short_name\":"
                                 "\"Commerzbank K\xC3\xB6ln\",\"name\":\"Commerzbank\","
                                 "\"postcode\":\"50447\",\"city\":\"K\xC3\xB6ln\"" +
                                 kExpired + "}\n"))
      << full.out;

  // Deleted banks are not found; nonsense and overlong patterns find nothing.
  EXPECT_FALSE(Contains(Run({"search", "Stadtsparkasse", "Monheim"}).out, "37551670"));
  EXPECT_EQ(Run({"search", "zzqqxxyy"}).status, 1);
  // A 5000-character pattern ends with "nothing found" (status 1) rather than a usage error.
  EXPECT_EQ(Run({"search", std::string(5000, 'A')}).status, 1);
}

TEST_F(VelcheckDataTest, ListsEveryBankThatIsNotDeleted) {
  const ToolResult version = Run({"--json", "version"});
  // The count below comes from one release's file, so the test first makes sure the package is
  // that release.
  ASSERT_TRUE(Contains(version.out, "\"valid_from\":\"2013-12-09\"")) << version.out;
  // Count the banks of the same release in the project's copy of the
  // central bank's file: records of the bank itself, not deleted.
  const char* source = std::getenv("VEL_SOURCE_DIR");
  // ASSERT ends the test when the variable is unset, before a null pointer would reach the string.
  ASSERT_NE(source, nullptr);
  std::ifstream file(std::string(source) + "/data/bundesbank/blz_20131209.txt",
                     std::ios::binary);
  ASSERT_TRUE(file);
  size_t expected = 0;
  std::string record;
  while (std::getline(file, record)) {
    // The length check makes both indices valid; shorter lines, such as an empty last line, are
    // not counted.
    if (record.size() >= 159 && record[8] == '1' && record[158] != 'D') ++expected;
  }
  const ToolResult list = Run({"list"});
  EXPECT_EQ(list.status, 0);
  const std::vector<std::string> lines = SplitLines(list.out);
  // The plain list prints one bank per line, so the line count must equal the count from the file.
  EXPECT_EQ(lines.size(), expected);
  // The leading newline makes the bank code start a line, so it cannot match inside another field.
  EXPECT_TRUE(Contains(list.out, "\n37040044  Commerzbank K\xF6ln"));
  EXPECT_FALSE(Contains(list.out, "\n37551670 "));
  // JSON list output is one object per line, so it has the same count.
  EXPECT_EQ(SplitLines(Run({"--json", "list"}).out).size(), expected);
}

TEST_F(VelcheckDataTest, ShowsTheVersion) {
  const ToolResult json = Run({"--json", "version"});
  EXPECT_EQ(json.status, 0);
  // days_after_validity is not compared because it depends on the day the test runs.
  EXPECT_TRUE(Contains(json.out, "\"year\":2013,\"quarter\":4,")) << json.out;
  EXPECT_TRUE(Contains(json.out, "\"valid_from\":\"2013-12-09\",\"valid_until\":"
                                 "\"2014-03-02\",\"days_after_validity\":"))
      << json.out;
  EXPECT_TRUE(Contains(json.out, ",\"method_edition\":2013,")) << json.out;
  const ToolResult text = Run({"version"});
  EXPECT_TRUE(Contains(text.out, "BLZ-Stand: 09.12.13")) << text.out;
  EXPECT_TRUE(Contains(text.out, "\nCheck-digit methods of 2013\n")) << text.out;
  EXPECT_TRUE(Contains(text.out, "The data are out of date: the validity period "
                                 "of the bank data ended on 2014-03-02, "))
      << text.out;
}

TEST_F(VelcheckDataTest, BulkMode) {
  // Six input lines: two checks, a line with one field, an empty line, a line ending in CRLF and
  // an unknown bank.
  const std::string input =
      "37040044;532013000\n"
      "10060198;1234567890\n"
      "bad line\n"
      "\n"
      "37040044;12a\r\n"
      "99999999;1\n";
  const ToolResult text = RunUtf8({"bulk"}, input);
  EXPECT_EQ(text.status, 2);
  // Every input line gets one output line numbered like the input; the empty line gives "4;;;;"
  // with no message, and the CRLF line yields the account "12a" without a carriage return.
  EXPECT_EQ(SplitLines(text.out),
            (std::vector<std::string>{
                "1;37040044;532013000;0;Ok",
                "2;10060198;1234567890;213;Kontonummer ist ung\xC3\xBCltig (falsche "
                "Pr\xC3\xBC" "fziffer); BLZ wird demn\xC3\xA4" "chst ung\xC3\xBCltig; "
                "Nachfolge-BLZ bekannt",
                "3;;;;expected at least 2 fields separated by ';', found 1",
                "4;;;;",
                "5;37040044;12a;12;Kontonummer darf nur Ziffern enthalten",
                "6;99999999;1;-1;Bank existiert nicht"}));
  EXPECT_EQ(text.err.substr(text.err.find('\n') + 1),
            "velcheck: line 3: expected at least 2 fields separated by ';', found 1\n");

  // "-" names standard input explicitly, with the same six answers as without a file.
  const ToolResult json = Run({"--json", "bulk", "-"}, {}, input);
  const std::vector<std::string> lines = SplitLines(json.out);
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_TRUE(Contains(lines[4],
                       "{\"line\":5,\"blz\":\"37040044\",\"account\":\"12a\",\"code\":12,"))
      << lines[4];
  EXPECT_TRUE(Contains(lines[5], "\"result\":\"invalid\"")) << lines[5];

  // Quoted fields and a name column: the bank is found, the account checked.
  const ToolResult quoted = Run({"bulk", "--blz-column", "2", "--account-column", "3"},
                                {}, "\"Meier; Anna\";\"37040044\";\"532013000\"\n");
  EXPECT_EQ(quoted.status, 0) << quoted.out << quoted.err;
  EXPECT_EQ(quoted.out, "1;37040044;532013000;0;Ok\n");

  const ToolResult clean = Run({"bulk"}, {}, "37040044;532013000\n");
  EXPECT_EQ(clean.status, 0);
  // One no-verdict line among valid ones makes the status 3; one unknown bank among valid ones
  // makes it 1.
  const ToolResult no_verdict =
      Run({"bulk"}, {}, "37040044;532013000\n10010424;55\n");
  EXPECT_EQ(no_verdict.status, 3);
  const ToolResult invalid = Run({"bulk"}, {}, "37040044;532013000\n99999999;1\n");
  EXPECT_EQ(invalid.status, 1);
}

}  // namespace
}  // namespace vel
