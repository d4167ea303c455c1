#include "base/service_lock.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "base/package_object.h"
#include "base/test_fixture_proxy.h"
#include "base/test_package_dir.h"

namespace vel {
namespace {

using std::chrono::milliseconds;

// Waits until `flag` is set, at most a few seconds.
bool WaitFor(const std::atomic<bool>& flag) {
  for (int i = 0; i < 5000 && !flag.load(); ++i) {
    std::this_thread::sleep_for(milliseconds(1));
  }
  return flag.load();
}

TEST(ServiceLockTest, ReadersShareWriterExcludes) {
  TServiceLock lock;
  lock.ReadEnter();
  std::atomic<bool> other_read{false};
  std::thread reader([&] {
    lock.ReadEnter();
    other_read = true;
    lock.ReadLeave();
  });
  EXPECT_TRUE(WaitFor(other_read));  // a second reader does not wait
  reader.join();

  std::atomic<bool> written{false};
  std::thread writer([&] {
    ASSERT_TRUE(lock.WriteEnter());
    written = true;
    lock.WriteLeave();
  });
  std::this_thread::sleep_for(milliseconds(20));
  EXPECT_FALSE(written.load());  // the writer waits for the running read
  // A nested read of the running reader never waits, also while the
  // writer waits.
  lock.ReadEnter();
  lock.ReadLeave();
  EXPECT_FALSE(written.load());
  EXPECT_FALSE(lock.WriteEnter());  // a reader cannot become the writer
  lock.ReadLeave();
  EXPECT_TRUE(WaitFor(written));
  writer.join();
}

TEST(ServiceLockTest, WriterHoldsBackNewReadersAndMayReadItself) {
  TServiceLock lock;
  ASSERT_TRUE(lock.WriteEnter());
  EXPECT_TRUE(lock.HeldByThisThread());
  lock.ReadEnter();  // the writer reads inside its exchange
  lock.ReadLeave();
  std::atomic<bool> read{false};
  std::atomic<bool> tried{false};
  bool try_result = true;
  std::thread reader([&] {
    try_result = lock.TryReadEnter();
    tried = true;
    lock.ReadEnter();
    read = true;
    lock.ReadLeave();
  });
  EXPECT_TRUE(WaitFor(tried));
  std::this_thread::sleep_for(milliseconds(20));
  EXPECT_FALSE(try_result);  // TryReadEnter does not wait for the writer
  EXPECT_FALSE(read.load());
  lock.WriteLeave();
  EXPECT_TRUE(WaitFor(read));
  reader.join();
  EXPECT_FALSE(lock.HeldByThisThread());
}

// Many threads (more than one chunk of slots) read and write; a counter
// changed only under the write side and read under the read side never
// shows a torn pair.
TEST(ServiceLockTest, ManyThreadsKeepTheInvariant) {
  TServiceLock lock;
  long first = 0, second = 0;
  std::atomic<int> torn{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 80; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < 200; ++i) {
        if (t % 8 == 0 && i % 20 == 0) {
          ASSERT_TRUE(lock.WriteEnter());
          ++first;
          ++second;
          lock.WriteLeave();
        } else {
          lock.ReadEnter();
          if (first != second) ++torn;
          lock.ReadLeave();
        }
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(torn.load(), 0);
  EXPECT_EQ(first, 10 * 10);
}

class ManagerLockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_.Add(FIXTURE_V1, "SERV0001.lbd");
    dir_.Add(FIXTURE_V2, "SERV0002.lbd");
  }
  TestPackageDir dir_;
};

// From inside a call an exchange cannot wait for that call to end.
TEST_F(ManagerLockTest, ActivateInsideACallChangesNothing) {
  TVelPackageObject manager(dir_.config());
  ASSERT_EQ(manager.Activate("SERV0001.lbd"), kPackageOk);
  manager.ReadEnter();
  EXPECT_EQ(manager.Activate("SERV0002.lbd"), kPackageInsideCall);
  manager.ReadLeave();
  EXPECT_EQ(manager.GetCurrentFileName(), "SERV0001.lbd");
  EXPECT_EQ(manager.Activate("SERV0002.lbd"), kPackageOk);
}

// The loaded file activated again: the loader hands back the loaded code,
// which is finalised and initialised again; state carries over.
TEST_F(ManagerLockTest, ActivatingTheLoadedFileAgain) {
  TVelPackageObject manager(dir_.config());
  ASSERT_EQ(manager.Activate("SERV0001.lbd"), kPackageOk);
  TestFixtureProxy proxy(&manager);
  EXPECT_EQ(proxy.Count(), "1");
  for (int i = 0; i < 3; ++i) {
    ASSERT_EQ(manager.Activate("SERV0001.lbd"), kPackageOk);
    EXPECT_EQ(proxy.Peek(), std::to_string(i + 1) + "@1");
    EXPECT_EQ(proxy.Count(), std::to_string(i + 2));
  }
  EXPECT_EQ(manager.GetCurrentFileName(), "SERV0001.lbd");
  EXPECT_EQ(manager.GetLastError(), "Ok");
}

// A library unloaded while an exchange holds the lock gives its proxy up
// without waiting; the next exchange frees the binding.
TEST_F(ManagerLockTest, ProxyGivenUpDuringAnExchange) {
  TVelPackageObject manager(dir_.config());
  ASSERT_EQ(manager.Activate("SERV0001.lbd"), kPackageOk);
  auto proxy = std::make_unique<TestFixtureProxy>(&manager);
  EXPECT_EQ(proxy->Count(), "1");
  std::atomic<bool> writing{false};
  std::atomic<bool> done{false};
  std::thread exchange([&] {
    ASSERT_TRUE(manager.WriteEnter());
    writing = true;
    while (!done.load()) std::this_thread::sleep_for(milliseconds(1));
    manager.WriteLeave();
  });
  ASSERT_TRUE(WaitFor(writing));
  proxy->ReleaseWithoutWaiting();  // returns although the lock is taken
  EXPECT_EQ(proxy->Count(), kNoObjectText);
  proxy.reset();
  done = true;
  exchange.join();
  EXPECT_EQ(manager.Activate("SERV0002.lbd"), kPackageOk);
  // Given up while nothing runs: freed at once.
  TestFixtureProxy other(&manager);
  other.ReleaseWithoutWaiting();
  EXPECT_FALSE(other.HasObject());
}

}  // namespace
}  // namespace vel
