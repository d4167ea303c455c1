// The account-check proxy across a real exchange of data packages: the
// release of 2013-09-09 (SERV1309) is replaced by that of 2013-12-09
// (SERV1312) while the bank and match iterations are under way.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "api/check/proxy_vel_check_object.h"
#include "base/test_package_dir.h"

namespace vel {
namespace {

class CheckReloadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_.Add(PACKAGE_1309, "SERV1309.lbd");
    dir_.Add(PACKAGE_1312, "SERV1312.lbd");
  }
  TestPackageDir dir_;
};

TEST_F(CheckReloadTest, IterationsContinueAcrossTheExchange) {
  TVelPackageObject manager(dir_.config());
  ASSERT_EQ(manager.Activate("SERV1309.lbd"), kPackageOk) << manager.GetLastError();
  TProxyVelCheckObject proxy(&manager);
  EXPECT_EQ(proxy.GetVersion(), "Version vom 01.09.13 (BLZ-Stand: 09.09.13) Rev 3");

  // Walk a few banks and matches in the old release.
  std::vector<std::string> banks_before;
  banks_before.push_back(proxy.GetFirstBank());
  for (int i = 0; i < 9; ++i) banks_before.push_back(proxy.GetNextBank());
  std::vector<std::string> matches;
  matches.push_back(proxy.GetFirstMatch("Sparkasse", true));
  matches.push_back(proxy.GetNextMatch());
  ASSERT_FALSE(matches.back().empty());

  // Expected continuations: the bank iteration goes on by record index in
  // the new directory, so its next bank is one of the first banks of the
  // new release and follows the last one seen; the match iteration goes on
  // over the list saved from the old release (its third entry).
  std::vector<std::string> first_banks_1312;
  {
    TVelPackageObject reference(dir_.config());
    ASSERT_EQ(reference.Activate("SERV1312.lbd"), kPackageOk);
    TProxyVelCheckObject fresh(&reference);
    first_banks_1312.push_back(fresh.GetFirstBank());
    for (int i = 0; i < 12; ++i) first_banks_1312.push_back(fresh.GetNextBank());
  }
  std::string expected_match;
  {
    TVelPackageObject reference(dir_.config());
    ASSERT_EQ(reference.Activate("SERV1309.lbd"), kPackageOk);
    TProxyVelCheckObject fresh(&reference);
    fresh.GetFirstMatch("Sparkasse", true);
    fresh.GetNextMatch();
    expected_match = fresh.GetNextMatch();
  }

  ASSERT_EQ(manager.Activate("SERV1312.lbd"), kPackageOk) << manager.GetLastError();
  EXPECT_NE(proxy.GetVersion().find("BLZ-Stand"), std::string::npos);
  EXPECT_NE(proxy.GetVersion(),
            "Version vom 01.09.13 (BLZ-Stand: 09.09.13) Rev 3");

  const std::string next_bank = proxy.GetNextBank();
  EXPECT_GT(std::stoul(next_bank), std::stoul(banks_before.back()));
  EXPECT_NE(std::find(first_banks_1312.begin() + 1, first_banks_1312.end(),
                      next_bank),
            first_banks_1312.end())
      << next_bank;
  EXPECT_EQ(proxy.GetNextMatch(), expected_match);
  EXPECT_FALSE(expected_match.empty());
}

}  // namespace
}  // namespace vel
