#include "base/proxy_base_object.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "base/test_fixture_proxy.h"
#include "base/test_package_dir.h"

namespace vel {
namespace {

class ProxyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_.Add(FIXTURE_V1, "SERV0001.lbd");
    dir_.Add(FIXTURE_V2, "SERV0002.lbd");
    dir_.Add(FIXTURE_OTHER, "SERV0003.lbd");
  }
  TestPackageDir dir_;
};

TEST_F(ProxyTest, UnboundProxyAnswersNoObjectThenBinds) {
  TestPackageDir empty;
  TVelPackageObject manager(empty.config());
  TestFixtureProxy proxy(&manager);
  EXPECT_FALSE(proxy.HasClass());
  EXPECT_EQ(proxy.TestBlzKto("1", "2"), kNoObject);
  EXPECT_EQ(proxy.Count(), kNoObjectText);
  EXPECT_EQ(proxy.GetErrorMessage(7), kNoObjectText);
  proxy.SetBankHour(3);  // a procedure does nothing

  // The same proxy answers once a package registers its class.
  manager.SetDataDirectory(dir_.path());
  ASSERT_EQ(manager.Activate("SERV0001.lbd"), kPackageOk);
  EXPECT_TRUE(proxy.HasObject());
  EXPECT_EQ(proxy.TestBlzKto("1", "2"), 1002);
  EXPECT_EQ(proxy.Count(), "1");
  EXPECT_EQ(proxy.GetErrorMessage(7),
            "Es ist der unbekannte Fehler Nr. 7 aufgetreten.");
}

TEST_F(ProxyTest, StateSurvivesExchangesAndUnboundPhases) {
  TVelPackageObject manager(dir_.config());
  ASSERT_EQ(manager.Activate("SERV0001.lbd"), kPackageOk);
  TestFixtureProxy proxy(&manager);
  TestFixtureProxy plain(&manager, "VelPlainObject");
  proxy.Count();
  proxy.Count();
  EXPECT_EQ(proxy.Peek(), "2@1");

  // Version 2 thaws the counter written by version 1.
  ASSERT_EQ(manager.Activate("SERV0002.lbd"), kPackageOk);
  EXPECT_EQ(proxy.Peek(), "2@2");
  EXPECT_EQ(proxy.Count(), "3");
  EXPECT_EQ(proxy.TestBlzKto("", ""), 2000);

  // A package without the class leaves the proxy unbound; the class-level
  // and instance-level slots both answer "no object".
  ASSERT_EQ(manager.Activate("SERV0003.lbd"), kPackageOk);
  EXPECT_FALSE(proxy.HasClass());
  EXPECT_FALSE(proxy.HasObject());
  EXPECT_EQ(proxy.Peek(), kNoObjectText);
  EXPECT_EQ(proxy.TestBlzKto("", ""), kNoObject);
  // The plain class is in every package and keeps the base behaviour.
  EXPECT_EQ(plain.GetLastError(), kNoFurtherInformation);

  // A later package with the class binds it again; the state was dropped
  // while unbound, so the instance starts fresh.
  ASSERT_EQ(manager.Activate("SERV0001.lbd"), kPackageOk);
  EXPECT_EQ(proxy.Peek(), "0@1");
}

TEST_F(ProxyTest, EmptyNameIsNeverBoundOrTouched) {
  TVelPackageObject manager(dir_.config());
  ASSERT_EQ(manager.Activate("SERV0001.lbd"), kPackageOk);
  TestFixtureProxy nameless(&manager, "");
  EXPECT_EQ(nameless.Manager(), nullptr);
  EXPECT_EQ(nameless.Count(), kNoObjectText);
  ASSERT_EQ(manager.Activate("SERV0002.lbd"), kPackageOk);
  EXPECT_FALSE(nameless.HasClass());
  EXPECT_EQ(nameless.TestBlzKto("a", "b"), kNoObject);
}

// The proxy does not catch: the library shell's one catch-all turns the
// exception into -998 (api/library_shell_test.cc). Here: the exception
// reaches the caller and leaves no lock behind.
TEST_F(ProxyTest, ServiceExceptionsPassWithEveryLockReleased) {
  TVelPackageObject manager(dir_.config());
  ASSERT_EQ(manager.Activate("SERV0001.lbd"), kPackageOk);
  TestFixtureProxy proxy(&manager);
  EXPECT_ANY_THROW(proxy.TestBlzKto("throw", ""));
  // An abstract slot of a procedure throws too (instance-level: the
  // instance mutex is released as well).
  EXPECT_THROW(proxy.SetBankHour(1), TAbstractCallError);
  EXPECT_EQ(proxy.TestBlzKto("ok", ""), 1002);
  EXPECT_EQ(proxy.Count(), "1");
  // The write side is free: an exchange neither waits nor fails.
  EXPECT_EQ(manager.Activate("SERV0002.lbd"), kPackageOk);
  EXPECT_EQ(proxy.Count(), "2");
}

TEST_F(ProxyTest, ManagerDestroyedBeforeProxyDetachesIt) {
  auto manager = std::make_unique<TVelPackageObject>(dir_.config());
  ASSERT_EQ(manager->Activate("SERV0001.lbd"), kPackageOk);
  TestFixtureProxy proxy(manager.get());
  EXPECT_EQ(proxy.Count(), "1");
  manager.reset();
  EXPECT_EQ(proxy.Count(), kNoObjectText);
}

// Callers on several threads keep calling while another thread exchanges
// packages. Every answer must come from one whole package: the version in
// a "count@version" answer matches a package, and the counter of each
// proxy only ever grows by the calls made on it (state is never lost or
// mixed between packages).
TEST_F(ProxyTest, CallsDuringExchangesSeeWholePackages) {
  TVelPackageObject manager(dir_.config());
  ASSERT_EQ(manager.Activate("SERV0001.lbd"), kPackageOk);
  constexpr int kThreads = 4;
  std::vector<std::unique_ptr<TestFixtureProxy>> proxies;
  for (int i = 0; i < kThreads; ++i) {
    proxies.push_back(std::make_unique<TestFixtureProxy>(&manager));
  }
  std::atomic<bool> stop{false};
  std::atomic<int> failures{0};
  std::vector<std::thread> callers;
  for (int t = 0; t < kThreads; ++t) {
    callers.emplace_back([&, t] {
      TestFixtureProxy& proxy = *proxies[t];
      int expected = 0;
      while (!stop.load()) {
        const std::string counted = proxy.Count();
        if (counted != std::to_string(++expected)) ++failures;
        const Integer version = proxy.TestBlzKto("ab", "c");
        if (version != 1003 && version != 2003) ++failures;
        const std::string peek = proxy.Peek();
        if (peek != std::to_string(expected) + "@1" &&
            peek != std::to_string(expected) + "@2") {
          ++failures;
        }
      }
    });
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  int activations = 0;
  while (activations < 200 && std::chrono::steady_clock::now() < deadline) {
    const char* next = activations % 2 == 0 ? "SERV0002.lbd" : "SERV0001.lbd";
    if (manager.Activate(next) != kPackageOk) ++failures;
    ++activations;
  }
  stop = true;
  for (std::thread& t : callers) t.join();
  EXPECT_EQ(failures.load(), 0);
  EXPECT_GT(activations, 10);
}

}  // namespace
}  // namespace vel
