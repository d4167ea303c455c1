// libVelDtaus across exchanges of the data package: a file opened before an
// exchange is written on and finished afterwards, complete and correct.
// Runs with VELCHECK_CONF naming a data directory with the two test packages
// SERV0001.lbd and SERV0002.lbd (the newest, loaded at start).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "VelDtaus.h"
#include "base/package_object.h"
#include "base/test_support/test_files.h"

namespace vel {
namespace {

namespace fs = std::filesystem;

using test::ReadFileBytes;

class VelDtausReloadTest : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("vel_dtaus_reload_" + std::to_string(getpid()));
    fs::create_directories(dir_);
    ASSERT_EQ(VelPackage()->Activate("SERV0002.lbd"), kPackageOk) << VelPackage()->GetLastError();
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }

  // Writes five payments; before payment i (for each i in `swaps`) the data
  // package is exchanged for the other one. Returns the file.
  std::string Write(const std::string& name, const char* blz, const char* own_name,
                    std::initializer_list<int> swaps) {
    const std::string path = Path(name);
    EXPECT_EQ(VelDtausCreateFile(path.c_str(), blz, "12345", own_name, "42", VEL_DTAUS_DEBIT, 1,
                                 5),
              VEL_DTAUS_OK)
        << VelDtausGetLastError();
    bool on_first = false;
    for (int i = 0; i < 5; ++i) {
      for (int s : swaps) {
        if (s == i) {
          on_first = !on_first;
          EXPECT_EQ(VelPackage()->Activate(on_first ? "SERV0001.lbd" : "SERV0002.lbd"), kPackageOk);
        }
      }
      const std::string kto = std::to_string(1000 + i);
      EXPECT_EQ(VelDtausWriteFile("20020030", kto.c_str(), "Zahler", "Beitrag Januar bis Dezember 2013",
                                  "", 5, 0, 100u * (i + 1)),
                VEL_DTAUS_OK);
    }
    EXPECT_EQ(VelDtausCloseFile(), VEL_DTAUS_OK) << VelDtausGetLastError();
    return ReadFileBytes(path);
  }

  fs::path dir_;
};

TEST_F(VelDtausReloadTest, OpenFileIsFinishedCorrectlyAfterExchanges) {
  struct Case {
    const char* blz;
    const char* name;
    // "*B" after a check: the checker sums the euro amount field only.
    const char* checked_amount;
  } const cases[] = {
      {"10020030", "Verein", "15.00"},
      {"99935000", "Verein EUR-DE", "15.00"},
      // The currency mode is not in the frozen state; the amounts stay in
      // the other-currency field after the exchange.
      {"99935000", "Verein USD-US", "0.00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string reference = Write("ohne.dta", c.blz, c.name, {});
    ASSERT_EQ(reference.size(), 128u + 5 * 256 + 128);
    EXPECT_EQ(Write("eins.dta", c.blz, c.name, {2}), reference);
    EXPECT_EQ(Write("mehrere.dta", c.blz, c.name, {0, 1, 3, 4}), reference);
    // The checker agrees with the trailer.
    ASSERT_EQ(VelDtausCheckFile(Path("mehrere.dta").c_str()), 0);
    VelDtausCheckFile("*A");
    EXPECT_STREQ(VelDtausGetLastError(), "5");
    VelDtausCheckFile("*B");
    EXPECT_STREQ(VelDtausGetLastError(), c.checked_amount);
  }
}

TEST_F(VelDtausReloadTest, AccountCheckAndSettingsComeFromTheNewPackage) {
  const std::string path = Path("konto.dta");
  ASSERT_EQ(VelDtausCreateFile(path.c_str(), "10020030", "12345", "Verein", "", VEL_DTAUS_CREDIT,
                               1, 0),
            VEL_DTAUS_OK);
  EXPECT_EQ(VelDtausWriteFile("20020030", "13", "x", "", "", 51, 0, 1u),
            VEL_DTAUS_PAYEE_ACCOUNT_INVALID);
  EXPECT_STREQ(VelDtausGetLastError(), "VelCheck-Result: 13 (Testpr\xFC" "fung 13 aus Paket 2)");
  ASSERT_EQ(VelPackage()->Activate("SERV0001.lbd"), kPackageOk);
  // The last text survives the exchange.
  EXPECT_STREQ(VelDtausGetLastError(), "VelCheck-Result: 13 (Testpr\xFC" "fung 13 aus Paket 2)");
  // The account test is still on (CheckFlag) and answers from package 1.
  EXPECT_EQ(VelDtausWriteFile("20020030", "13", "x", "", "", 51, 0, 1u),
            VEL_DTAUS_PAYEE_ACCOUNT_INVALID);
  EXPECT_STREQ(VelDtausGetLastError(), "VelCheck-Result: 13 (Testpr\xFC" "fung 13 aus Paket 1)");
  // The file type too: a debit key is refused in this credit file.
  EXPECT_EQ(VelDtausWriteFile("20020030", "1", "x", "", "", 5, 0, 1u), VEL_DTAUS_BAD_TEXT_KEY);
  EXPECT_EQ(VelDtausWriteFile("20020030", "1", "x", "", "", 51, 0, 1u), VEL_DTAUS_OK);
  EXPECT_EQ(VelDtausCloseFile(), VEL_DTAUS_OK);
  EXPECT_EQ(fs::file_size(path), 128u + 256u + 128u);
}

TEST_F(VelDtausReloadTest, FileRemovedDuringTheExchangeIsReported) {
  const std::string path = Path("weg.dta");
  ASSERT_EQ(VelDtausCreateFile(path.c_str(), "10020030", "12345", "Verein", "", 1, 0, 0), 0);
  fs::rename(path, Path("woanders.dta"));
  ASSERT_EQ(VelPackage()->Activate("SERV0001.lbd"), kPackageOk);
  EXPECT_NE(std::string(VelDtausGetLastError()).find("konnte nach dem Datenwechsel nicht"),
            std::string::npos)
      << VelDtausGetLastError();
  EXPECT_EQ(VelDtausWriteFile("20020030", "1", "x", "", "", 51, 0, 1u), VEL_DTAUS_NO_FILE_TO_WRITE);
  EXPECT_EQ(VelDtausCloseFile(), VEL_DTAUS_NO_FILE_TO_CLOSE);
  EXPECT_FALSE(fs::exists(path));
}

}  // namespace
}  // namespace vel
