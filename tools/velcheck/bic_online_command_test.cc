/*
 * Tests the bic-online command by running it through RunCommand with a table of plain functions in
 * place of the library, and once against the real library and a local test server. The scripted
 * functions read and write one Script through the global pointer g_script. The fixture points that
 * pointer at its own member in SetUp and clears it in TearDown, so every fake call made during a
 * test lands in that test's record. Run captures standard output and error of each call so the
 * tests can compare exit status, printed answer and error text.
 */
#include "tools/velcheck/bic_online_command.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "VelSwift.h"
#include "base/update/test_server_process.h"
#include "tools/velcheck/command.h"
#include "tools/velcheck/tool_runner.h"

namespace vel {
namespace {

// A scripted library: the result set by the test, calls recorded.
struct Script {
  int result = 3;
  std::string last_error = "Ok";
  std::vector<std::string> calls;
};
// Must point at a live Script before any fake function below runs, since they dereference it
// without a check; the fixture sets it only between SetUp and TearDown.
Script* g_script = nullptr;

// Returns a pointer into one static string that each call overwrites, so the result is valid only
// until the next call; the text is "Text " plus the code, e.g. code -200 gives "Text -200", which
// the expected outputs rely on.
const char* ErrorMessage(int code) {
  static std::string text;
  text = "Text " + std::to_string(code);
  return text.c_str();
}
const char* LastError() { return g_script->last_error.c_str(); }
void SetProxy(const char* host, int port) {
  g_script->calls.push_back("proxy " + std::string(host) + " " +
                            std::to_string(port));
}
void SetTimeout(int seconds) {
  g_script->calls.push_back("timeout " + std::to_string(seconds));
}
// Records the BIC and returns whatever the test put into script_.result, so one test can walk
// through each answer the library might give.
int TestBic(const char* bic) {
  g_script->calls.push_back("test " + std::string(bic));
  return g_script->result;
}

// Fills the five entries the command is given in these tests with the fakes above.
LibraryFunctions Scripted() {
  LibraryFunctions functions;
  functions.VelSwiftGetErrorMessage = ErrorMessage;
  functions.VelSwiftGetLastError = LastError;
  functions.VelSwiftSetProxy = SetProxy;
  functions.VelSwiftSetTimeout = SetTimeout;
  functions.VelSwiftTestBic = TestBic;
  return functions;
}

class BicOnlineCommandTest : public ::testing::Test {
 protected:
  void SetUp() override { g_script = &script_; }
  void TearDown() override { g_script = nullptr; }

  // Each call gets fresh captured streams and a UTF-8 terminal encoding, and keeps what was
  // written in out_ and err_ for the checks that follow it.
  int Run(const std::vector<std::string>& args,
          const LibraryFunctions& functions = Scripted()) {
    CapturedStream out;
    CapturedStream err;
    Console console(out.file(), err.file(), TerminalEncoding(true));
    const int status = RunCommand(kBicOnlineCommand, args, console, functions);
    out_ = out.Take();
    err_ = err.Take();
    return status;
  }

  Script script_;
  std::string out_, err_;
};

// Each case sets the library result and expects the exit status and either the answer line "CODE
// TEXT" on standard output or a part of the error text: results 3 and 1 give status 0, not-found
// 1, unknown count 3, connection and answer failures 2 with a "bic-online:" error, and -999 a
// data-package message.
TEST_F(BicOnlineCommandTest, ResultsAndExitStatuses) {
  struct Case {
    int result;
    int status;
    const char* out;
    const char* err_part;
  } const cases[] = {
      {3, 0, "3 Text 3\n", ""},
      {1, 0, "1 Text 1\n", ""},
      {VEL_SWIFT_NOT_FOUND, 1, "-1 Text -1\n", ""},
      {VEL_SWIFT_COUNT_UNKNOWN, 3, "0 Text 0\n", ""},
      {VEL_SWIFT_NO_CONNECTION, 2, "", "bic-online: -200 Text -200"},
      {VEL_SWIFT_BAD_ANSWER, 2, "", "bic-online: -300 Text -300"},
      {-999, 2, "", "Datendatei ist nicht geladen"},
  };
  for (const Case& c : cases) {
    script_.result = c.result;
    script_.last_error = "Detail";
    EXPECT_EQ(Run({"COBADEFFXXX"}), c.status) << c.result;
    EXPECT_EQ(out_, c.out) << c.result;
    EXPECT_NE(err_.find(c.err_part), std::string::npos) << err_;
  }
  // Only the last call is checked, since calls accumulate over all cases of the loop.
  EXPECT_EQ(script_.calls.back(), "test COBADEFFXXX");
}

TEST_F(BicOnlineCommandTest, ProxyAndTimeoutReachTheLibrary) {
  // Expects the proxy and the timeout to reach the library before the test call, in that order.
  EXPECT_EQ(Run({"MARKDEF1100", "--proxy", "127.0.0.1:3128", "--timeout", "15"}), 0);
  EXPECT_EQ(script_.calls, (std::vector<std::string>{
                               "proxy 127.0.0.1 3128", "timeout 15",
                               "test MARKDEF1100"}));
  // Cleared between runs because the record is shared by the whole test.
  script_.calls.clear();
  // An IPv6 host written in brackets must reach the library without the brackets.
  EXPECT_EQ(Run({"MARKDEF1100", "--proxy", "[::1]:8080"}), 0);
  EXPECT_EQ(script_.calls.front(), "proxy ::1 8080");
  script_.calls.clear();
  // Without the options the library keeps its defaults.
  EXPECT_EQ(Run({"MARKDEF1100"}), 0);
  EXPECT_EQ(script_.calls, (std::vector<std::string>{"test MARKDEF1100"}));
}

// The JSON object carries the library's last error text as "detail"; with the default script that
// is "Ok".
TEST_F(BicOnlineCommandTest, JsonObject) {
  script_.result = VEL_SWIFT_NOT_FOUND;
  EXPECT_EQ(Run({"XXXXDEFFXXX", "--json"}), 1);
  EXPECT_EQ(out_,
            "{\"bic\":\"XXXXDEFFXXX\",\"code\":-1,\"result\":\"not-found\","
            "\"text\":\"Text -1\",\"detail\":\"Ok\"}\n");
}

// Each argument list must be a usage error: exit status 2, a "usage:" line on standard error, and
// no library function called, as the still empty call record shows.
TEST_F(BicOnlineCommandTest, UsageErrors) {
  const std::vector<std::vector<std::string>> cases = {
      {},
      {""},
      {"A", "B"},
      {"A", "--proxy"},
      {"A", "--proxy", "hostonly"},
      {"A", "--proxy", "host:0"},
      {"A", "--timeout", "-1"},
      {"A", "--timeout", "bald"},
  };
  for (const auto& args : cases) {
    EXPECT_EQ(Run(args), 2) << (args.empty() ? "" : args.back());
    EXPECT_NE(err_.find("usage:"), std::string::npos) << err_;
    EXPECT_TRUE(script_.calls.empty());
  }
}

// Through the real library and the build's newest data package, against
// the loopback directory service (VELCHECK_CONF names the data directory).
TEST(BicOnlineLibraryTest, CountsFromTheLoopbackService) {
  // Starts the Python test server in bic mode; the command is pointed at it through
  // VELCHECK_BIC_URL, set with overwrite here and removed after the loop.
  test::TestServerProcess server(VEL_PYTHON, VEL_BIC_SERVER_SCRIPT, ".",
                                 {"--mode", "bic"});
  const std::string url = server.url() + "/biconline/index.cfm";
  setenv("VELCHECK_BIC_URL", url.c_str(), 1);
  LibraryFunctions library;
  std::string error;
  // ASSERT ends the test at once if the real library cannot be loaded, since every case needs it.
  ASSERT_TRUE(LoadToolLibrary(ToolLibrary::kSwift, &library, &error)) << error;
  struct Case {
    const char* bic;
    int status;
    const char* out;
  } const cases[] = {
      {"COUNT2", 0, "2 Es wurden 2 Datens\xC3\xA4tze gefunden.\n"},
      {"COUNT0", 1, "-1 Keine Datens\xC3\xA4tze zu dieser Anfrage gefunden.\n"},
      {"COUNTkeine", 3, "0 Anzahl der gefundenen Datens\xC3\xA4tze unbekannt.\n"},
      {"PLAIN", 2, ""},
  };
  // The BIC names select the server's answer: a count of 2, of 0, an unknown count, or a plain
  // page, expected as statuses 0, 1, 3 and 2; each run passes a timeout of 10 seconds.
  for (const Case& c : cases) {
    CapturedStream out;
    CapturedStream err;
    Console console(out.file(), err.file(), TerminalEncoding(true));
    const std::vector<std::string> args = {c.bic, "--timeout", "10"};
    EXPECT_EQ(RunCommand(kBicOnlineCommand, args, console, library), c.status)
        << c.bic;
    EXPECT_EQ(out.Take(), c.out) << c.bic;
  }
  unsetenv("VELCHECK_BIC_URL");
}

}  // namespace
}  // namespace vel
