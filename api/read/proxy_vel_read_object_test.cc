/*
 * Tests the statement proxy against a test package directory. With no package providing
 * "VelReadObject", every operation answers no object. Across Activate calls, the same proxy stops
 * and starts answering as the active package loses or gains the class.
 */
#include "api/read/proxy_vel_read_object.h"

#include <string>

#include <gtest/gtest.h>

#include "base/package_object.h"
#include "base/test_package_dir.h"

namespace vel {
namespace {

// READ_PACKAGE provides only "VelReadObject"; OTHER_PACKAGE is a package
// without it.
class ProxyVelReadObjectTest : public ::testing::Test {
 protected:
  TestPackageDir dir_;
  TVelPackageObject manager_{dir_.config()};
};

TEST_F(ProxyVelReadObjectTest, AnswersNoObjectWithoutTheService) {
  // Nothing was added to the directory, so no service class can be found.
  TProxyVelReadObject proxy(&manager_);
  EXPECT_EQ(proxy.ReadMt940(0, "", "", "", "", "", 0), kNoObject);
  EXPECT_EQ(proxy.GetErrorMessage(-1), kNoObjectText);
  EXPECT_EQ(proxy.GetLastError(), kNoObjectText);
}

TEST_F(ProxyVelReadObjectTest, FollowsPackageExchanges) {
  dir_.Add(READ_PACKAGE, "SERV0001.lbd");
  dir_.Add(OTHER_PACKAGE, "SERV0000.lbd");
  ASSERT_EQ(manager_.Activate(""), kPackageOk) << manager_.GetLastError();
  TProxyVelReadObject proxy(&manager_);
  EXPECT_EQ(proxy.ReadMt940(1, "a", "b", "c", "d", "e", 2), -1);
  EXPECT_EQ(proxy.GetLastError(), "");
  EXPECT_EQ(proxy.GetErrorMessage(-1),
            "Datenbankfunktionen sind unter Linux noch nicht implementiert!");
  EXPECT_EQ(proxy.GetErrorMessage(7), "Unbekannter Fehlercode Nr. 7");

  // The package without the class drops the binding. Class-level and instance-level calls both
  // answer no object now.
  ASSERT_EQ(manager_.Activate("SERV0000.lbd"), kPackageOk);
  EXPECT_EQ(proxy.ReadMt940(1, "a", "b", "c", "d", "e", 2), kNoObject);
  EXPECT_EQ(proxy.GetErrorMessage(-1), kNoObjectText);

  // Back on a package with the class, a fresh instance answers again.
  ASSERT_EQ(manager_.Activate("SERV0001.lbd"), kPackageOk);
  // HasObject is true before any call, so the proxy rebinds during the exchange itself.
  EXPECT_TRUE(proxy.HasObject());
  EXPECT_EQ(proxy.ReadMt940(0, "", "", "", "", "", 0), -1);
  EXPECT_EQ(proxy.GetLastError(), "");
}

}  // namespace
}  // namespace vel
