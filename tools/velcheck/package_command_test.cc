// "velcheck package build" as a user runs it, with this test as the running
// program that takes the new package: the test links the account-check and
// update libraries, starts on the 2013 package, has the tool build a
// package from the central bank's file of 5 September 2022 into its data
// directory, activates it and asks for banks and methods that exist only in
// the newer data.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>

#include <string>

#include "VelCheck.h"
#include "VelUpdate.h"
#include "base/test_support/test_files.h"
#include "tools/velcheck/tool_runner.h"

namespace vel {
namespace {

const std::string kBankFile2022 = VEL_SOURCE_DIR "/data/bundesbank/blz_20220905.txt";

// The libraries read the configuration when they are loaded, at the start
// of this program: VELCHECK_CONF names a file of the build that points at
// VEL_TEST_DATA_DIR. The suite fills that directory afresh with the 2013
// package before the first call makes the libraries look into it.
class PackageCommandTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    directory_ = new test::TempDir();
    const std::string data = VEL_TEST_DATA_DIR;
    for (const std::string& name : test::ListDirectory(data)) {
      ASSERT_EQ(std::remove((data + "/" + name).c_str()), 0) << name;
    }
    ::mkdir(data.c_str(), 0755);
    test::WriteFileBytes(data + "/SERV1312.lbd", test::ReadFileBytes(VEL_PACKAGE_1312));
  }
  static void TearDownTestSuite() { delete directory_; }

  // Runs the tool against the same data directory.
  static ToolResult Velcheck(std::vector<std::string> args) {
    ToolRun run;
    run.args = std::move(args);
    return RunTool(VELCHECK_TOOL, run);
  }

  // A copy of the 2022 file under `name` in the suite's directory.
  static std::string CopyOfBankFile(const std::string& name) {
    const std::string path = directory_->path() + name;
    test::WriteFileBytes(path, test::ReadFileBytes(kBankFile2022));
    return path;
  }

  static test::TempDir* directory_;
};

test::TempDir* PackageCommandTest::directory_ = nullptr;
const std::string kData = VEL_TEST_DATA_DIR;

TEST_F(PackageCommandTest, BuildsFromTodaysFileAndARunningProgramTakesIt) {
  // The running program answers with the 2013 data: N26 (10011001) does not
  // exist yet.
  EXPECT_EQ(VelCheckTestBlzKto("10011001", "1234567890"), VEL_CHECK_UNKNOWN_BANK);
  ASSERT_EQ(std::string(VelUpdateGetCurrentFileName()), "SERV1312.lbd");
  EXPECT_EQ(VelCheckGetMethodEdition(), 2013);

  // The file has 168-character records: without the explicit option the
  // tool refuses it and writes nothing.
  const std::string file = CopyOfBankFile("blz_20220905.txt");
  ToolResult refused = Velcheck({"package", "build", file});
  EXPECT_EQ(refused.status, 1) << refused.err;
  EXPECT_NE(refused.err.find("the records have 168 characters"), std::string::npos)
      << refused.err;
  EXPECT_FALSE(test::FileExists(kData + "/SERV2209.lbd"));

  ToolResult built = Velcheck({"package", "build", file, "--without-iban-rules"});
  ASSERT_EQ(built.status, 0) << built.out << built.err;
  EXPECT_NE(built.out.find("built: SERV2209.lbd (Version vom "), std::string::npos) << built.out;
  EXPECT_NE(built.out.find("3547 banks, WITHOUT IBAN rules, check-digit methods of 2026"),
            std::string::npos)
      << built.out;
  EXPECT_NE(built.out.find("activate: SERV2209.lbd -> 0"), std::string::npos) << built.out;
  ASSERT_TRUE(test::FileExists(kData + "/SERV2209.lbd"));

  // This program takes it, hot.
  ASSERT_EQ(VelUpdateActivate("SERV2209.lbd"), VEL_UPDATE_OK) << VelUpdateGetLastError();
  EXPECT_EQ(std::string(VelUpdateGetCurrentFileName()), "SERV2209.lbd");
  EXPECT_NE(std::string(VelCheckGetVersion()).find("(BLZ-Stand: 05.09.22) Rev 1"),
            std::string::npos)
      << VelCheckGetVersion();
  EXPECT_EQ(VelCheckGetMethodEdition(), 2026);
  const ToolResult version = Velcheck({"version"});
  EXPECT_NE(version.out.find("\nCheck-digit methods of 2026\n"), std::string::npos)
      << version.out << version.err;

  // N26 exists now (method 09: no check digits).
  EXPECT_EQ(VelCheckTestBlzKto("10011001", "1234567890"), VEL_CHECK_NO_CHECK_DIGITS);
  EXPECT_EQ(std::string(VelCheckGetBankName27("10011001")), "N26 Bank Berlin");
  EXPECT_EQ(std::string(VelCheckGetBic("10011001")), "NTSBDEB1XXX");

  // Methods E2 (Landesbank Berlin, 10050008) and E4 (Sparkasse
  // HagenHerdecke, 45050001) in use, with the central bank's examples.
  struct Account {
    const char* blz;
    const char* account;
    int expected;
  };
  const Account accounts[] = {
      {"10050008", "0003831745", VEL_CHECK_OK},
      {"10050008", "5069696965", VEL_CHECK_OK},
      {"10050008", "0121314151", VEL_CHECK_WRONG_CHECK_DIGIT},
      {"10050008", "3015024274", VEL_CHECK_WRONG_CHECK_DIGIT},
      {"45050001", "1501836", VEL_CHECK_OK},
      {"45050001", "539290858", VEL_CHECK_OK},
      {"45050001", "12345007", VEL_CHECK_WRONG_CHECK_DIGIT},
      {"45050001", "1234567890", VEL_CHECK_WRONG_CHECK_DIGIT},
  };
  for (const Account& a : accounts) {
    EXPECT_EQ(VelCheckTestBlzKto(a.blz, a.account), a.expected) << a.blz << " " << a.account;
  }

  // No IBAN rules in this release: every derivation by rule is refused
  // with its own text; without the rules the IBAN is built as always.
  EXPECT_STREQ(VelCheckGetIban("10050008*", "0003831745", 0), VEL_CHECK_IBAN_NO_RULES);
  EXPECT_STREQ(VelCheckGetIban("10011001*", "1234567890", 0), VEL_CHECK_IBAN_NO_RULES);
  EXPECT_STREQ(VelCheckGetIban("10011001", "1234567890", 0), "DE65100110011234567890");

  // Back to 2013 and forth again: both packages stay usable.
  ASSERT_EQ(VelUpdateActivate("SERV1312.lbd"), VEL_UPDATE_OK);
  EXPECT_EQ(VelCheckTestBlzKto("10011001", "1234567890"), VEL_CHECK_UNKNOWN_BANK);
  EXPECT_EQ(VelCheckGetMethodEdition(), 2013);
  ASSERT_EQ(VelUpdateActivate("SERV2209.lbd"), VEL_UPDATE_OK);
  EXPECT_EQ(VelCheckTestBlzKto("10050008", "0003831745"), VEL_CHECK_OK);

  // A second build of the same name needs --replace; the active package is
  // replaced by renaming, so this program keeps answering.
  ToolResult again = Velcheck({"package", "build", file, "--without-iban-rules"});
  EXPECT_EQ(again.status, 1);
  EXPECT_NE(again.err.find("SERV2209.lbd exists"), std::string::npos) << again.err;
  ToolResult replaced = Velcheck(
      {"package", "build", file, "--without-iban-rules", "--replace", "--revision", "2"});
  EXPECT_EQ(replaced.status, 0) << replaced.err;
  EXPECT_EQ(VelCheckTestBlzKto("10050008", "0003831745"), VEL_CHECK_OK);
  ASSERT_EQ(VelUpdateActivate("SERV2209.lbd"), VEL_UPDATE_OK);
  EXPECT_NE(std::string(VelCheckGetVersion()).find("Rev 2"), std::string::npos);
}

// A fault in the file stops the build with file, line and reason, and
// nothing is written.
TEST_F(PackageCommandTest, FaultyFileWritesNothing) {
  std::string text = test::ReadFileBytes(kBankFile2022);
  const size_t line_start = text.find('\n', text.find('\n') + 1) + 1;  // line 3
  text[line_start + 150] = 'F';                                       // method "F?"
  const std::string file = directory_->path() + "blz_20221205.txt";
  test::WriteFileBytes(file, text);
  ToolResult result = Velcheck({"package", "build", file, "--without-iban-rules"});
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.err.find(file + ":3: check-digit method 'F"), std::string::npos)
      << result.err;
  EXPECT_FALSE(test::FileExists(kData + "/SERV2212.lbd"));
  for (const std::string& name : test::ListDirectory(kData)) {
    EXPECT_EQ(name.find(".tmp-"), std::string::npos) << name;
  }

  // A file name without a date needs --date; a wrong quarter is refused.
  const std::string undated = CopyOfBankFile("blz.txt");
  ToolResult no_date = Velcheck({"package", "build", undated, "--without-iban-rules"});
  EXPECT_EQ(no_date.status, 1);
  EXPECT_NE(no_date.err.find("carries no date (YYYYMMDD); give the date of the bank data "
                             "(velcheck: --date YYYY-MM-DD)"),
            std::string::npos)
      << no_date.err;
  ToolResult wrong_quarter = Velcheck({"package", "build", undated, "--without-iban-rules",
                                       "--date", "2022-09-05", "--year", "2022",
                                       "--quarter", "4", "--no-activate"});
  EXPECT_EQ(wrong_quarter.status, 1);
  EXPECT_NE(wrong_quarter.err.find("outside the validity period"), std::string::npos)
      << wrong_quarter.err;
  EXPECT_EQ(Velcheck({"package", "build", undated, "--quarter", "4"}).status, 2);
  EXPECT_EQ(Velcheck({"package", "build", undated, "--date", "2022-02-30"}).status, 2);
  EXPECT_EQ(Velcheck({"package", "build", directory_->path() + "missing.txt"}).status, 2);
}

}  // namespace
}  // namespace vel
