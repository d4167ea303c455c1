// The BIC test against the loopback directory service
// (tools/bic_server/bic_server.py), started once for all tests here; each
// test sets the answer it needs.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <memory>
#include <string>

#include "base/bic_directory.h"
#include "base/update/test_server_process.h"
#include "objects/swift/bic_answer.h"
#include "objects/swift/swift_object.h"

namespace vel {
namespace {

using test::TestServerProcess;
using Clock = std::chrono::steady_clock;

// Wall-clock seconds on the steady clock, used to bound how long a failing exchange may take.
double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// The search resumes one character after each match, so overlapping matches count: "aaa" contains
// "aa" twice.
int Occurrences(const std::string& text, const std::string& part) {
  int count = 0;
  for (size_t at = text.find(part); at != std::string::npos;
       at = text.find(part, at + 1)) {
    ++count;
  }
  return count;
}

// The two server processes are shared by every test in the suite through static pointers. Each
// test re-points the directory URL to the loopback server and gets a fresh object, so settings do
// not carry over.
class SwiftServerTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    server_ = new TestServerProcess(VEL_PYTHON, VEL_BIC_SERVER_SCRIPT, ".");
    // A second process of the same script runs with --proxy; ProxyIsUsedOnlyWithHostAndPort reads
    // its log.
    proxy_ = new TestServerProcess(VEL_PYTHON, VEL_BIC_SERVER_SCRIPT, ".",
                                   {"--proxy"});
  }
  static void TearDownTestSuite() {
    // Deleted in the reverse order of creation.
    delete proxy_;
    delete server_;
  }

  void SetUp() override {
    const std::string url = server_->url() + kBicDirectoryPath;
    // Overwrite is on, so a URL changed by an earlier test, such as UnreachableService, is
    // replaced before each test.
    setenv(kBicDirectoryUrlVariable, url.c_str(), 1);
    object_ = velclass_.Create();
  }

  static void Control(const std::string& query) {
    // The server acknowledges a mode switch with "ok\n". A failed ASSERT here ends only this
    // helper, so the calling test continues and then fails its own checks.
    ASSERT_EQ(server_->Get("/_control?" + query), "ok\n") << query;
  }

  static TestServerProcess* server_;
  static TestServerProcess* proxy_;
  TVelSwiftObjectClass velclass_;
  std::unique_ptr<TVelBaseObject> object_;
};

TestServerProcess* SwiftServerTest::server_ = nullptr;
TestServerProcess* SwiftServerTest::proxy_ = nullptr;

TEST_F(SwiftServerTest, AnswersOfTheService) {
  struct Case {
    const char* control;
    Integer result;
    const char* last_error;
  } const cases[] = {
      {"mode=count&count=3", 3, "Ok"},
      {"mode=count&count=1", 1, "Ok"},
      {"mode=count&count=0", kBicNotFound, "Ok"},
      {"mode=count&count=none", kBicCountUnreadable, "Ok"},
      {"mode=count&count=99999999999999999999", kBicCountUnreadable, "Ok"},
      {"mode=page&body=%3Chtml%3EWartungsarbeiten%3C/html%3E",
       kBicAnswerUnreadable, "Server-Antwort ist nicht auswertbar"},
      {"mode=page&body=Query+results+ohne+Anzahl", kBicAnswerUnreadable,
       "Server-Antwort ist nicht auswertbar"},
      {"mode=error&status=500", kBicRequestFailed,
       "HTTP/1.1 500 Internal Server Error"},
      {"mode=error&status=404", kBicRequestFailed, "HTTP/1.1 404 Not Found"},
      {"mode=oversize&size=1000000", 7, "Ok"},
      {"mode=oversize&size=1048577", kBicAnswerUnreadable,
       "Server-Antwort ist nicht auswertbar (gr\xF6\xDF" "er als 1048576 Bytes)"},
  };
  // Ten seconds leaves room for the oversized pages to arrive before the read timeout.
  object_->SetTimeout(10);
  for (const Case& c : cases) {
    Control(c.control);
    EXPECT_EQ(object_->TestBic("MARKDEF1100"), c.result) << c.control;
    EXPECT_EQ(object_->GetLastError(), c.last_error) << c.control;
  }
}

TEST_F(SwiftServerTest, SendsTheFormWithEncodingOnlyWhereNeeded) {
  Control("mode=count&count=2");
  ASSERT_EQ(object_->TestBic("COBADEFFXXX"), 2);
  // This BIC contains &, =, a space, a non-ASCII byte, + and %. Each must be percent-encoded,
  // while the letters and digits of the first BIC go out unchanged.
  ASSERT_EQ(object_->TestBic("A&B=C D\xFC+%"), 2);
  const std::string log = server_->Get("/_log");
  EXPECT_NE(log.find("\"method\": \"POST\", \"path\": \"/biconline/index.cfm\""),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("\"body\": \"fuseaction=process_bicsearch&selected_bic="
                     "COBADEFFXXX&selected_institution=\""),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("selected_bic=A%26B%3DC%20D%FC%2B%25&selected_institution="),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("application/x-www-form-urlencoded"), std::string::npos);
}

TEST_F(SwiftServerTest, SlowAnswersWithinAndBeyondTheTimeout) {
  // A one-second delay lies within a five-second timeout and still yields the count; a
  // twenty-second delay against one second must fail in well under five seconds.
  Control("mode=slow&delay=1&count=4");
  object_->SetTimeout(5);
  EXPECT_EQ(object_->TestBic("X"), 4);

  Control("mode=slow&delay=20");
  object_->SetTimeout(1);
  Clock::time_point start = Clock::now();
  EXPECT_EQ(object_->TestBic("X"), kBicRequestFailed);
  EXPECT_LT(SecondsSince(start), 5.0);
  EXPECT_NE(object_->GetLastError(), "Ok");
  EXPECT_FALSE(object_->GetLastError().empty());

  // An answer that trickles in never stalls long enough for the read
  // timeout; the whole exchange is still bounded.
  Control("mode=trickle&delay=0.5");
  start = Clock::now();
  EXPECT_EQ(object_->TestBic("X"), kBicRequestFailed);
  EXPECT_LT(SecondsSince(start), 5.0);

  // Whatever the server mode, each of these cases must end in kBicRequestFailed within five
  // seconds.
  Control("mode=silent");
  start = Clock::now();
  EXPECT_EQ(object_->TestBic("X"), kBicRequestFailed);
  EXPECT_LT(SecondsSince(start), 5.0);
}

TEST_F(SwiftServerTest, UnreachableService) {
  // No server listens on an unused loopback port, so the connection itself fails.
  const std::string url = "http://127.0.0.1:" +
                          std::to_string(test::UnusedLoopbackPort()) +
                          kBicDirectoryPath;
  setenv(kBicDirectoryUrlVariable, url.c_str(), 1);
  object_->SetTimeout(5);
  EXPECT_EQ(object_->TestBic("X"), kBicRequestFailed);
  // "onnect" matches the client's error text whether or not it starts with a capital.
  EXPECT_NE(object_->GetLastError().find("onnect"), std::string::npos)
      << object_->GetLastError();
}

// Each case compares the proxy's log before and after the test. The log grows only when both host
// and port are set.
TEST_F(SwiftServerTest, ProxyIsUsedOnlyWithHostAndPort) {
  Control("mode=count&count=5");
  object_->SetTimeout(10);
  struct Case {
    const char* host;
    Integer port;
    bool through_proxy;
  } const cases[] = {
      {"127.0.0.1", proxy_->port(), true},
      {"", proxy_->port(), false},
      {"127.0.0.1", 0, false},
  };
  for (const Case& c : cases) {
    const size_t before = proxy_->Get("/_log").size();
    object_->SetProxy(c.host, c.port);
    EXPECT_EQ(object_->TestBic("PROXDEFFXXX"), 5) << c.host << c.port;
    const std::string log = proxy_->Get("/_log");
    EXPECT_EQ(log.size() > before, c.through_proxy) << c.host << c.port;
    if (c.through_proxy) {
      EXPECT_NE(log.find("selected_bic=PROXDEFFXXX"), std::string::npos) << log;
      // Through a proxy, the request line names the full target URL, so the proxy log contains the
      // directory server's address.
      EXPECT_NE(log.find(server_->url() + kBicDirectoryPath), std::string::npos)
          << log;
    }
  }
}

TEST_F(SwiftServerTest, PreparedAnswerIsTakenInsteadOfTheNetwork) {
  Control("mode=count&count=9");
  // Only the log written after this point is counted, so earlier tests in the suite do not distort
  // the totals.
  const size_t before = server_->Get("/_log").size();
  {
    // A prepared exchange answers one test of its BIC in place of the network. It is used once and
    // removed when its object goes out of scope.
    TPreparedBicExchange prepared(
        "PREPDEFFXXX", {TBicExchangeStatus::kFailed, "vorbereitet", ""});
    EXPECT_EQ(object_->TestBic("PREPDEFFXXX"), kBicRequestFailed);
    EXPECT_EQ(object_->GetLastError(), "vorbereitet");
    EXPECT_TRUE(prepared.Taken());
    // Taken once: the next test of the same BIC asks the service.
    EXPECT_EQ(object_->TestBic("PREPDEFFXXX"), 9);
  }
  {
    // An answer prepared for another BIC is not used.
    TPreparedBicExchange prepared(
        "OTHRDEFFXXX", {TBicExchangeStatus::kAnswered, "", "kaputt"});
    EXPECT_EQ(object_->TestBic("PREPDEFFXXX"), 9);
    EXPECT_FALSE(prepared.Taken());
  }
  // Removed with its object: the next test asks the service.
  EXPECT_EQ(object_->TestBic("OTHRDEFFXXX"), 9);
  // The service saw exactly the three tests that had no prepared answer.
  const std::string log = server_->Get("/_log").substr(before);
  // Of the five tests here, only the first, prepared one skipped the service: PREPDEFFXXX reached
  // it twice and OTHRDEFFXXX once.
  EXPECT_EQ(Occurrences(log, "selected_bic=PREPDEFFXXX"), 2) << log;
  EXPECT_EQ(Occurrences(log, "selected_bic=OTHRDEFFXXX"), 1) << log;
}

TEST(BicDirectoryUrlTest, EnvironmentOverridesTheBuiltInAddress) {
  // Without the variable, the built-in address is used. An empty value is treated like an unset
  // one, and any other value replaces the address as given.
  unsetenv(kBicDirectoryUrlVariable);
  const std::string built_in = BicDirectoryUrl();
  EXPECT_EQ(built_in.rfind("http", 0), 0u);
  EXPECT_NE(built_in.find(kBicDirectoryPath), std::string::npos);
  setenv(kBicDirectoryUrlVariable, "", 1);
  EXPECT_EQ(BicDirectoryUrl(), built_in);
  setenv(kBicDirectoryUrlVariable, "http://127.0.0.1:1/x", 1);
  EXPECT_EQ(BicDirectoryUrl(), "http://127.0.0.1:1/x");
}

}  // namespace
}  // namespace vel
