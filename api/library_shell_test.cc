/*
 * Exercises the shell's guarded bodies directly, without any exported C function, against a
 * fixture proxy bound to a test package manager. Each test gets a fresh directory, manager and
 * proxy from the fixture, with the fixture package activated. It then passes a getter lambda and a
 * call lambda to IntExport, StringExport, ProcExport or TextExport and checks the failure answers,
 * the no-object answers, the buffers kept per export and per thread, and the cut to 254
 * characters.
 */
#include "api/library_shell.h"

#include <gtest/gtest.h>

#include <new>
#include <string>
#include <thread>

#include "base/test_fixture_proxy.h"
#include "base/test_package_dir.h"

namespace vel {
namespace {

// Members are built in declaration order: the directory, then the manager reading its
// configuration, then the proxy bound to that manager. Destruction runs in reverse, so the proxy
// goes before its manager.
class LibraryShellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_.Add(FIXTURE_V1, "SERV0001.lbd");
    // A fatal failure in SetUp keeps the test body from running.
    ASSERT_EQ(manager_.Activate("SERV0001.lbd"), kPackageOk);
  }
  TestFixtureProxy* Get() { return &proxy_; }

  TestPackageDir dir_;
  TVelPackageObject manager_{dir_.config()};
  TestFixtureProxy proxy_{&manager_};
};

// The shell's one catch-all: a service exception, in an integer, string or
// procedure export, becomes -998 / "-998" and leaves no lock behind.
TEST_F(LibraryShellTest, ExceptionsBecomeTheFailureResult) {
  auto get = [this] { return Get(); };
  EXPECT_EQ(IntExport(get, [](TestFixtureProxy& p) {
              // With "throw" the fixture's service raises. IntExport's catch-all turns that into
              // kServiceFailure.
              return p.TestBlzKto("throw", "");
            }),
            kServiceFailure);
  EXPECT_STREQ(StringExport(get,
                            [](TestFixtureProxy& p) {
                              // The exception skips the return, so StringExport copies
                              // kServiceFailureText into this lambda's own buffer instead.
                              p.TestBlzKto("throw", "");
                              return std::string("unreached");
                            }),
               kServiceFailureText);
  // An abstract procedure slot throws inside the service.
  ProcExport(get, [](TestFixtureProxy& p) { p.SetBankHour(1); });
  // Argument conversion is inside the guard too.
  EXPECT_EQ(IntExport(get, [](TestFixtureProxy&) -> int {
              // The lambda throws by itself, before any service call, showing that the guard also
              // covers argument conversion.
              throw std::bad_alloc();
            }),
            kServiceFailure);
  EXPECT_EQ(IntExport(get, [](TestFixtureProxy& p) {
              return p.TestBlzKto("ok", "");
            }),
            1002);
  // Activate needs the manager's lock, so kPackageOk here shows that none of the failed calls
  // above left the lock held.
  EXPECT_EQ(manager_.Activate("SERV0001.lbd"), kPackageOk);
}

TEST_F(LibraryShellTest, WithoutTargetTheNoObjectResult) {
  // A getter yielding null stands for a library without proxy or manager.
  auto none = [] { return static_cast<TestFixtureProxy*>(nullptr); };
  EXPECT_EQ(IntExport(none, [](TestFixtureProxy&) { return 1; }), kNoObject);
  EXPECT_STREQ(StringExport(none, [](TestFixtureProxy&) { return std::string("x"); }),
               kNoObjectText);
  bool called = false;
  ProcExport(none, [&](TestFixtureProxy&) { called = true; });
  EXPECT_FALSE(called);
}

// One buffer per export and per thread: a thread's answer stays while
// another thread, or another export, answers.
TEST_F(LibraryShellTest, ResultBuffersBelongToTheExportAndTheThread) {
  auto get = [this] { return Get(); };
  // Every call of message makes a new lambda, but all share one closure type and so one
  // thread-local buffer.
  auto message = [&](Integer code) {
    return StringExport(get, [code](TestFixtureProxy& p) {
      return p.GetErrorMessage(code);
    });
  };
  // A different closure type, hence a buffer separate from message's.
  auto version = [&] {
    return StringExport(get, [](TestFixtureProxy& p) { return p.GetVersion(); });
  };
  const char* mine = message(7);
  const char* own_version = version();
  EXPECT_NE(static_cast<const void*>(mine), static_cast<const void*>(own_version));
  const char* theirs = nullptr;
  std::string their_text;
  // The text is copied before the thread ends, because its thread_local buffer dies at thread exit
  // and theirs is only compared as an address afterwards.
  std::thread other([&] {
    theirs = message(8);
    their_text = theirs;
  });
  other.join();
  EXPECT_NE(static_cast<const void*>(mine), static_cast<const void*>(theirs));
  EXPECT_STREQ(mine, "Es ist der unbekannte Fehler Nr. 7 aufgetreten.");
  EXPECT_EQ(their_text, "Es ist der unbekannte Fehler Nr. 8 aufgetreten.");
  EXPECT_STREQ(own_version, "fixture 1");
  // The same export in the same thread reuses its buffer.
  EXPECT_EQ(static_cast<const void*>(message(9)), static_cast<const void*>(mine));
}

TEST(LibraryShellTextTest, ResultsAreCutTo254Characters) {
  const std::string long_text(300, 'x');
  // 300 characters go in; kMaxResultLength = 256 - 2 = 254 are kept, with the NUL at index 254.
  const char* answer = TextExport([&] { return long_text; });
  EXPECT_EQ(std::string(answer), std::string(254, 'x'));
  // Length 0: only the NUL is written.
  const char* empty = TextExport([] { return std::string(); });
  EXPECT_STREQ(empty, "");
  EXPECT_EQ(FromC(nullptr), "");
  EXPECT_EQ(FromC("abc"), "abc");
}

}  // namespace
}  // namespace vel
