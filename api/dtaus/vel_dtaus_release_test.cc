// The DTAUS service of the shipped data packages, with the real account
// check: a file is opened on the release of 2013-09-09 (SERV1309), the
// package is exchanged for that of 2013-12-09 (SERV1312) in the middle of
// it, and the finished file equals one written without the exchange.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "api/dtaus/proxy_vel_dtaus_object.h"
#include "base/test_package_dir.h"
#include "base/test_support/test_files.h"

namespace vel {
namespace {

namespace fs = std::filesystem;

using test::ReadFileBytes;

constexpr Currency kEuro = 10000;

class DtausReleaseTest : public testing::Test {
 protected:
  void SetUp() override {
    dir_.Add(PACKAGE_1309, "SERV1309.lbd");
    dir_.Add(PACKAGE_1312, "SERV1312.lbd");
  }
  std::string Path(const std::string& name) const { return dir_.path() + "/" + name; }

  // Candidate accounts at `blz`, split into those the account check of
  // `package` accepts and those it refuses (as the own account of a file).
  void SortAccounts(const char* package, const char* blz, std::vector<std::string>* accepted,
                    std::vector<std::string>* refused) {
    TVelPackageObject manager(dir_.config());
    ASSERT_EQ(manager.Activate(package), kPackageOk) << manager.GetLastError();
    TProxyVelDtausObject proxy(&manager);
    for (int i = 0; i < 60; ++i) {
      const std::string kto = std::to_string(1234560000 + 37 * i);
      const Integer result = proxy.CreateFile(Path("probe.dta"), blz, kto, "P", "", 1, 1, 0);
      if (result == 0) {
        accepted->push_back(kto);
        proxy.CloseFile();
      } else {
        ASSERT_EQ(result, 403) << proxy.GetLastError();
        refused->push_back(kto);
      }
    }
  }

  TestPackageDir dir_;
};

TEST_F(DtausReleaseTest, FileOpenAcrossARealExchangeIsComplete) {
  const char* kBlz = "37040044";
  std::vector<std::string> accounts, refused, accounts_1312, refused_1312;
  SortAccounts("SERV1309.lbd", kBlz, &accounts, &refused);
  SortAccounts("SERV1312.lbd", kBlz, &accounts_1312, &refused_1312);
  // Both releases judge the same; some accounts pass and some do not.
  ASSERT_EQ(accounts_1312, accounts);
  ASSERT_GE(accounts.size(), 6u);
  ASSERT_FALSE(refused.empty());
  accounts.resize(6);

  auto write = [&](const std::string& name, bool exchange) {
    TVelPackageObject manager(dir_.config());
    EXPECT_EQ(manager.Activate("SERV1309.lbd"), kPackageOk);
    TProxyVelDtausObject proxy(&manager);
    EXPECT_EQ(proxy.CreateFile(Path(name), kBlz, accounts[0], "Verein e.V.", "7", 1, 1, 0), 0)
        << proxy.GetLastError();
    for (size_t i = 1; i < accounts.size(); ++i) {
      if (exchange && i == 3) {
        EXPECT_EQ(manager.Activate("SERV1312.lbd"), kPackageOk) << manager.GetLastError();
      }
      EXPECT_EQ(proxy.WriteFile(kBlz, accounts[i], "Mitglied", "Beitrag", "", 51, 0,
                                static_cast<Currency>(i) * kEuro),
                0)
          << proxy.GetLastError();
    }
    // A wrong account is still refused, by the account check of the package
    // now loaded.
    EXPECT_EQ(proxy.WriteFile(kBlz, refused[0], "Falsch", "", "", 51, 0, kEuro), 413);
    EXPECT_EQ(proxy.GetLastError().rfind("VelCheck-Result: ", 0), 0u) << proxy.GetLastError();
    EXPECT_EQ(proxy.CloseFile(), 0) << proxy.GetLastError();
    EXPECT_EQ(proxy.CheckFile(Path(name)), 0) << proxy.GetLastError();
    proxy.CheckFile("*A");
    EXPECT_EQ(proxy.GetLastError(), "5");
    return ReadFileBytes(Path(name));
  };
  const std::string reference = write("ohne.dta", false);
  ASSERT_EQ(reference.size(), 128u + 5 * 256 + 128);
  EXPECT_EQ(write("mit.dta", true), reference);
}

}  // namespace
}  // namespace vel
