/*
 * Tests the working-days proxy against a throwaway package directory. Each test adds package files
 * to dir_ and activates them on manager_, then calls a proxy bound to that manager. The tests
 * cover three things: the proxy follows package exchanges by binding and unbinding, an old package
 * is unloaded even while a thread that already counted is still alive, and concurrent calls give
 * the single-thread answers.
 */
#include "api/arbeit/proxy_vel_arbeit_object.h"

#include <dlfcn.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "base/package_object.h"
#include "base/test_package_dir.h"

namespace vel {
namespace {

// ARBEIT_PACKAGE provides only "VelArbeitObject"; OTHER_PACKAGE is a
// package without it.
class ProxyVelArbeitObjectTest : public ::testing::Test {
 protected:
  // True while the data directory's file `name` is loaded in the process.
  bool IsLoaded(const std::string& name) const {
    // RTLD_NOLOAD makes dlopen only look up a library that is already loaded. dlclose then drops
    // the reference that lookup added, so the check itself never keeps the file loaded.
    const std::string path = dir_.path() + "/" + name;
    void* handle = dlopen(path.c_str(), RTLD_LAZY | RTLD_NOLOAD);
    if (handle == nullptr) return false;
    dlclose(handle);
    return true;
  }

  // Declared before manager_, so it is built first and dir_.config() is valid when manager_ is
  // constructed; swapping the two members would break that.
  TestPackageDir dir_;
  TVelPackageObject manager_{dir_.config()};
};

TEST_F(ProxyVelArbeitObjectTest, FollowsPackageExchanges) {
  TProxyVelArbeitObject proxy(&manager_);
  // The proxy is built before any package is active, so it starts unbound and answers kNoObject
  // instead of failing.
  EXPECT_FALSE(proxy.HasClass());
  EXPECT_EQ(proxy.Arbeitstage(2024, 0, 0, 0), kNoObject);

  dir_.Add(ARBEIT_PACKAGE, "SERV0001.lbd");
  ASSERT_EQ(manager_.Activate(""), kPackageOk) << manager_.GetLastError();
  EXPECT_EQ(proxy.Arbeitstage(2024, 0, 0, 0), 254);
  EXPECT_EQ(proxy.Arbeitstage(2024, 12, 0, 1536), 18);
  // An unsupported period comes back as the service's own -1, not as a proxy code.
  EXPECT_EQ(proxy.Arbeitstage(2024, 45, 0, 0), -1);

  // A package without the class leaves the proxy unbound ...
  dir_.Add(OTHER_PACKAGE, "SERV0002.lbd");
  ASSERT_EQ(manager_.Activate(""), kPackageOk) << manager_.GetLastError();
  // Activating with an empty name while the second package is present leaves no class, and the
  // proxy reports that on its next call.
  EXPECT_FALSE(proxy.HasClass());
  EXPECT_EQ(proxy.Arbeitstage(2024, 0, 0, 0), kNoObject);

  // ... until one with the class is active again.
  ASSERT_EQ(manager_.Activate("SERV0001.lbd"), kPackageOk);
  EXPECT_TRUE(proxy.HasObject());
  // Rebinding needs no new proxy; the same proxy now also counts with Saturdays (306 against 254).
  EXPECT_EQ(proxy.Arbeitstage(2024, 0, 1, 0), 306);
}

TEST_F(ProxyVelArbeitObjectTest, PackageUnloadsWhileACountingThreadLivesOn) {
  dir_.Add(ARBEIT_PACKAGE, "SERV0001.lbd");
  dir_.Add(OTHER_PACKAGE, "SERV0002.lbd");
  ASSERT_EQ(manager_.Activate("SERV0001.lbd"), kPackageOk);
  TProxyVelArbeitObject proxy(&manager_);

  // A thread counts (and so owns a start record inside the package), then
  // waits while the package is exchanged, then ends.
  std::mutex mutex;
  std::condition_variable changed;
  bool counted = false;
  bool exchanged = false;
  Integer result = 0;
  // The worker counts once, publishes the result under the mutex, and then blocks until the main
  // thread has exchanged the package. This keeps the thread alive across the exchange.
  std::thread worker([&] {
    const Integer days = proxy.Arbeitstage(2024, 0, 0, 0);
    std::unique_lock<std::mutex> lock(mutex);
    result = days;
    counted = true;
    changed.notify_all();
    changed.wait(lock, [&] { return exchanged; });
  });
  {
    std::unique_lock<std::mutex> lock(mutex);
    // The wait predicate guards against spurious wakeups and against a notify sent before this
    // wait began.
    changed.wait(lock, [&] { return counted; });
  }
  EXPECT_EQ(result, 254);
  EXPECT_TRUE(IsLoaded("SERV0001.lbd"));

  // The exchange happens while the worker is still parked inside its wait.
  ASSERT_EQ(manager_.Activate("SERV0002.lbd"), kPackageOk);
  // The thread's start record does not pin the old package in memory.
  EXPECT_FALSE(IsLoaded("SERV0001.lbd"));
  {
    std::lock_guard<std::mutex> lock(mutex);
    exchanged = true;
  }
  changed.notify_all();
  worker.join();
  // SERV0002 lacks the class, so after the worker ends the proxy is unbound.
  EXPECT_EQ(proxy.Arbeitstage(2024, 0, 0, 0), kNoObject);
}

TEST_F(ProxyVelArbeitObjectTest, ConcurrentCallsAgreeWithOneThread) {
  dir_.Add(ARBEIT_PACKAGE, "SERV0001.lbd");
  ASSERT_EQ(manager_.Activate(""), kPackageOk);
  TProxyVelArbeitObject proxy(&manager_);

  constexpr int kYears = 40;
  // Reference answers are computed on one thread before any worker starts, so the workers only
  // read them.
  Integer expected[kYears][3];
  for (int i = 0; i < kYears; ++i) {
    expected[i][0] = proxy.Arbeitstage(2000 + i, 0, 0, 2047);
    expected[i][1] = proxy.Arbeitstage(2000 + i, 44, 1, 0);
    expected[i][2] = proxy.Arbeitstage(2000 + i, 2, 0, 4);
  }
  // Each thread counts into its own slot, so the tally needs no lock. Each thread makes 20 rounds
  // × 40 years × 3 calls = 2400 comparisons.
  int mismatches[4] = {0, 0, 0, 0};
  std::thread threads[4];
  for (int t = 0; t < 4; ++t) {
    threads[t] = std::thread([&, t] {
      for (int round = 0; round < 20; ++round) {
        for (int i = 0; i < kYears; ++i) {
          const int year = 2000 + i;
          const Integer got[3] = {proxy.Arbeitstage(year, 0, 0, 2047),
                                  proxy.Arbeitstage(year, 44, 1, 0),
                                  proxy.Arbeitstage(year, 2, 0, 4)};
          for (int k = 0; k < 3; ++k) mismatches[t] += got[k] != expected[i][k];
        }
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (int t = 0; t < 4; ++t) EXPECT_EQ(mismatches[t], 0) << "thread " << t;
}

}  // namespace
}  // namespace vel
