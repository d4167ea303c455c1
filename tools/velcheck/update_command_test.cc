/*
 * Tests the update command against a scripted library. Free functions stand in for each
 * LibraryFunctions entry: they record their calls as strings in the Script that g_script points to
 * and return the answers the test set. The fixture points g_script at its own Script for each test
 * and clears it afterwards. RunCommand runs the command with a UTF-8 console whose output and
 * error streams are captured to temporary files. Tests check the printed lines, the order of
 * library calls and the exit status, mostly with a fresh Script per table case.
 */
#include "tools/velcheck/update_command.h"

#include <gtest/gtest.h>

#include "base/test_support/test_files.h"
#include "tools/velcheck/command.h"
#include "tools/velcheck/data_config.h"
#include "tools/velcheck/tool_runner.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace vel {
namespace {

using test::ListDirectory;
using test::TempDir;

// A scripted library: answers set by the test, calls recorded.
struct Script {
  // The defaults describe one successful cycle: the offered and downloaded SERV1312.lbz differs
  // from the active SERV1309.lbd, and unpack and activate return 0.
  std::string check = "+SERV1312.lbz";
  std::string download = "+SERV1312.lbz";
  int unpack = 0;
  int activate = 0;
  std::string last_error = "Ok";
  std::string current = "SERV1309.lbd";
  std::vector<std::string> calls;
};
// Must point at a Script before any scripted function runs; the fixture sets it in SetUp.
Script* g_script = nullptr;

const char* ErrorMessage(int code) {
  // The text lives in a static so the returned pointer stays valid after return; each call
  // overwrites it.
  static std::string text;
  text = code == 0 ? "Ok" : code == 13 ? "Datei ist fehlerhaft" : "other";
  return text.c_str();
}
const char* LastError() { return g_script->last_error.c_str(); }
const char* Current() { return g_script->current.c_str(); }
void SetProxy(const char* host, int port) {
  g_script->calls.push_back("proxy " + std::string(host) + " " +
                            std::to_string(port));
}
void SetTimeout(int seconds) {
  g_script->calls.push_back("timeout " + std::to_string(seconds));
}
const char* Check(const char* user, const char* password) {
  g_script->calls.push_back("check " + std::string(user) + " " + password);
  return g_script->check.c_str();
}
const char* Download(const char* user, const char* password) {
  g_script->calls.push_back("download " + std::string(user) + " " + password);
  return g_script->download.c_str();
}
int Unpack(const char* name) {
  g_script->calls.push_back("unpack " + std::string(name));
  return g_script->unpack;
}
int Activate(const char* name) {
  g_script->calls.push_back("activate " + std::string(name));
  // A successful activation makes the name current, so the final "loaded:" line shows the new
  // package.
  if (g_script->activate == 0) g_script->current = name;
  return g_script->activate;
}

// Only the entries the update command calls are filled in.
LibraryFunctions Scripted() {
  LibraryFunctions functions;
  functions.VelUpdateGetErrorMessage = ErrorMessage;
  functions.VelUpdateGetLastError = LastError;
  functions.VelUpdateGetCurrentFileName = Current;
  functions.VelUpdateSetProxy = SetProxy;
  functions.VelUpdateSetTimeout = SetTimeout;
  functions.VelUpdateServerCheck = Check;
  functions.VelUpdateServerDownload = Download;
  functions.VelUpdateUnpack = Unpack;
  functions.VelUpdateActivate = Activate;
  return functions;
}

class UpdateCommandTest : public ::testing::Test {
 protected:
  void SetUp() override { g_script = &script_; }
  // Resetting the pointer keeps a later use from reaching a Script that no longer exists.
  void TearDown() override { g_script = nullptr; }

  // Runs the command as on a UTF-8 terminal.
  int RunCommand(const std::vector<std::string>& args) {
    CapturedStream out;
    CapturedStream err;
    // true makes the console a UTF-8 terminal, so Latin-1 texts arrive in out_ and err_ as UTF-8.
    Console console(out.file(), err.file(), TerminalEncoding(true));
    const int status = vel::RunCommand(kUpdateCommand, args, console, Scripted());
    // Take runs after the command returns, so both captures hold its complete output.
    out_ = out.Take();
    err_ = err.Take();
    return status;
  }

  Script script_;
  std::string out_, err_;
};

TEST_F(UpdateCommandTest, WholeCycle) {
  EXPECT_EQ(RunCommand({"kunde", "geheim", "--proxy", "127.0.0.1:3128", "--timeout",
                 "30"}),
            0);
  EXPECT_EQ(out_,
            "check: +SERV1312.lbz\n"
            "download: +SERV1312.lbz\n"
            "unpack: SERV1312.lbz -> 0 Ok\n"
            "activate: SERV1312.lbd -> 0 Ok\n"
            "loaded: SERV1312.lbd\n");
  const std::string warning = WeakSignatureWarning();
  // Standard error holds only the build's signature warning, if there is one, followed by a
  // newline.
  EXPECT_EQ(err_, warning.empty() ? "" : warning + "\n");
  // Proxy and timeout are set before the first request, and activate receives the unpacked ".lbd"
  // name.
  EXPECT_EQ(script_.calls,
            (std::vector<std::string>{
                "proxy 127.0.0.1 3128", "timeout 30", "check kunde geheim",
                "download kunde geheim", "unpack SERV1312.lbz",
                "activate SERV1312.lbd"}));
}

TEST_F(UpdateCommandTest, StopsAtTheFirstRefusedStep) {
  struct Case {
    const char* name;
    // Captureless lambdas in the table convert to this plain function pointer.
    void (*prepare)(Script&);
    const char* last_call;
  } cases[] = {
      {"check", [](Script& s) { s.check = "-404 HTTP/1.1 404 Not Found"; },
       "check kunde geheim"},
      {"download",
       [](Script& s) {
         s.download = "-SERV1312.lbz";
         s.last_error = "Heruntergeladene Datei konnte nicht gespeichert werden";
       },
       "download kunde geheim"},
      {"unpack",
       [](Script& s) {
         s.unpack = 13;
         s.last_error = "Signatur stimmt nicht mit Dateiinhalt \xFC" "berein";
       },
       "unpack SERV1312.lbz"},
      {"activate", [](Script& s) { s.activate = 13; }, "activate SERV1312.lbd"},
  };
  for (const Case& c : cases) {
    // Each case starts from the default script so that earlier cases cannot leak into it.
    script_ = Script();
    c.prepare(script_);
    EXPECT_NE(RunCommand({"kunde", "geheim"}), 0) << c.name;
    ASSERT_FALSE(script_.calls.empty());
    // The last recorded call shows where the command stopped, because no step after a failed one
    // is called.
    EXPECT_EQ(script_.calls.back(), c.last_call) << c.name;
    EXPECT_FALSE(err_.empty()) << c.name;
    // No case may reach the final "loaded:" line.
    EXPECT_EQ(out_.find("loaded:"), std::string::npos) << c.name;
  }
}

// Every outcome has its own exit status, for cron jobs.
TEST_F(UpdateCommandTest, EveryOutcomeHasItsOwnStatus) {
  // Worked traces: "-200 No filename" parses 200 and gives 5, while "-Connection refused" has no
  // HTTP status and gives 6. Download "-SERV1312.lbz" names a package file and gives 9. Unpack 13
  // gives 8, while unpack 5 gives 9 because current SERV1309.lbd does not match the download.
  struct Case {
    const char* name;
    void (*prepare)(Script&);
    int status;
  } cases[] = {
      {"updated", [](Script&) {}, 0},
      {"no package", [](Script& s) { s.check = "-200 No filename"; }, 5},
      {"no content", [](Script& s) { s.check = "-204 HTTP/1.1 204 No Content"; }, 5},
      {"unreachable", [](Script& s) { s.check = "-Connection refused"; }, 6},
      {"timed out", [](Script& s) { s.check = "-Timeout was reached"; }, 6},
      {"server error", [](Script& s) { s.check = "-503 HTTP/1.1 503 Busy"; }, 6},
      {"unauthorized", [](Script& s) { s.check = "-401 HTTP/1.1 401 Unauthorized"; }, 7},
      {"forbidden", [](Script& s) { s.check = "-403 HTTP/1.1 403 Forbidden"; }, 7},
      {"not found", [](Script& s) { s.check = "-404 HTTP/1.1 404 Not Found"; }, 7},
      {"download refused",
       [](Script& s) { s.download = "-401 HTTP/1.1 401 Unauthorized"; }, 7},
      {"not stored", [](Script& s) { s.download = "-SERV1312.lbz"; }, 9},
      {"tampered", [](Script& s) { s.unpack = 13; }, 8},
      {"not writable", [](Script& s) { s.unpack = 5; }, 9},
      {"activation refused", [](Script& s) { s.activate = 13; }, 8},
      {"activation lost", [](Script& s) { s.activate = 14; }, 9},
  };
  for (const Case& c : cases) {
    script_ = Script();
    c.prepare(script_);
    // The captured standard error is added to the failure message to show why a status differed.
    EXPECT_EQ(RunCommand({"kunde", "geheim"}), c.status) << c.name << ": " << err_;
  }
}

// The offered package is the active one: "current", status 4, and nothing
// is downloaded, so no ".lbz" is left behind.
TEST_F(UpdateCommandTest, AlreadyCurrentDownloadsNothing) {
  // Current equals the unpacked name of the offered SERV1312.lbz.
  script_.current = "SERV1312.lbd";
  EXPECT_EQ(RunCommand({"kunde", "geheim"}), kExitUpdateCurrent);
  EXPECT_EQ(out_, "check: +SERV1312.lbz\ncurrent: SERV1312.lbd is the active package\n");
  EXPECT_EQ(script_.calls, std::vector<std::string>{"check kunde geheim"});
  script_.calls.clear();
  // --check-only also reports current, because the comparison comes before the check-only exit.
  EXPECT_EQ(RunCommand({"kunde", "geheim", "--check-only"}), kExitUpdateCurrent);
  EXPECT_NE(out_.find("current: SERV1312.lbd"), std::string::npos) << out_;

  // Found out only when unpacking (the server named the file differently):
  // still "current", and the download is removed from the data directory.
  TempDir data;
  // The downloaded file is placed in the data directory that RemoveDownload looks in.
  const std::string download = data.Write("SERV1312.lbz", "package");
  DataSetupReport report;
  report.directory = data.path();
  // The command takes the data directory from the data setup report, so the test points the report
  // at the temporary directory.
  SetDataSetupReport(report);
  script_ = Script();
  script_.check = "+neu.lbz";
  script_.current = "SERV1312.lbd";
  // The offered neu.lbz does not match current, so SERV1312.lbz is downloaded. With unpack result
  // 5 and SERV1312.lbd current, the test expects the current status and the file removed.
  script_.unpack = 5;
  EXPECT_EQ(RunCommand({"kunde", "geheim"}), kExitUpdateCurrent) << err_;
  EXPECT_TRUE(ListDirectory(data.path()).empty()) << "the download was left behind";
  // The report is reset so later tests do not see the temporary directory.
  SetDataSetupReport(DataSetupReport());
}

TEST_F(UpdateCommandTest, LatinOneTextsArePrintedAsUtf8) {
  script_.unpack = 13;
  script_.last_error = "Signatur stimmt nicht mit Dateiinhalt \xFC" "berein";
  // Unpack result 13 stops with status 8 and prints the library's Latin-1 last error.
  EXPECT_EQ(RunCommand({"kunde", "geheim"}), 8);
  // 0xFC must arrive as the UTF-8 pair C3 BC.
  EXPECT_NE(err_.find("Dateiinhalt \xC3\xBC" "berein"), std::string::npos)
      << err_;
}

// A server chooses the file name; an ESC in it used to reach the terminal.
TEST_F(UpdateCommandTest, ControlCharactersFromOutsideAreEscaped) {
  // Literals are split after \x07 and \x9B because the digit that follows would otherwise extend
  // the hex escape.
  script_.check = "+SERV\x1B]0;owned\x07" "1312.lbz";
  script_.download = "-SERV\x1B[2J\x9B" "1312.lbz";
  script_.last_error = "Heruntergeladene Datei SERV\x1B[2J\x9B" "1312.lbz: \xFC";
  // The download answer names a ".lbz" file, so the run ends with status 9 after printing check,
  // download and the library error.
  EXPECT_EQ(RunCommand({"kunde", "geheim"}), 9);
  const std::string shown = out_ + err_;
  for (char c : shown) {
    const auto byte = static_cast<unsigned char>(c);
    // Bytes from 0x80 upward may appear as parts of UTF-8 characters; only bytes below 0x20 other
    // than newline would be raw controls.
    EXPECT_TRUE(byte >= 0x20 || c == '\n') << "control byte " << int{byte};
  }
  EXPECT_NE(out_.find("check: +SERV\\x1B]0;owned\\x071312.lbz"), std::string::npos) << out_;
  EXPECT_NE(out_.find("download: -SERV\\x1B[2J\\x9B1312.lbz"), std::string::npos) << out_;
  // Latin-1 letters still arrive as UTF-8; only controls are escaped.
  EXPECT_NE(err_.find("1312.lbz: \xC3\xBC"), std::string::npos) << err_;
}

TEST_F(UpdateCommandTest, DeadlineReachesTheLibraryThroughTheEnvironment) {
  ::unsetenv("VELCHECK_UPDATE_DEADLINE");
  EXPECT_EQ(RunCommand({"kunde", "geheim", "--check-only"}), 0);
  // Without --deadline the variable is not set.
  EXPECT_EQ(std::getenv("VELCHECK_UPDATE_DEADLINE"), nullptr);
  EXPECT_EQ(RunCommand({"kunde", "geheim", "--deadline", "90", "--check-only"}), 0);
  // The variable stays set in the test process after the command returns, which is why it is unset
  // again below.
  ASSERT_NE(std::getenv("VELCHECK_UPDATE_DEADLINE"), nullptr);
  EXPECT_STREQ(std::getenv("VELCHECK_UPDATE_DEADLINE"), "90");
  ::unsetenv("VELCHECK_UPDATE_DEADLINE");
  // 0 and 86401 fall outside 1 to 86400 and "soon" is not a number; each is a usage error.
  for (const char* bad : {"0", "86401", "soon"}) {
    EXPECT_EQ(RunCommand({"kunde", "geheim", "--deadline", bad}), 2) << bad;
    EXPECT_NE(err_.find("--deadline needs seconds"), std::string::npos) << err_;
  }
}

TEST_F(UpdateCommandTest, CheckOnlyAndNoActivate) {
  EXPECT_EQ(RunCommand({"kunde", "geheim", "--check-only"}), 0);
  EXPECT_EQ(script_.calls, std::vector<std::string>{"check kunde geheim"});
  script_.calls.clear();
  // Options are accepted before the positionals, and --no-activate stops after unpack.
  EXPECT_EQ(RunCommand({"--no-activate", "kunde", "geheim"}), 0);
  EXPECT_EQ(script_.calls.back(), "unpack SERV1312.lbz");
}

TEST_F(UpdateCommandTest, DownloadWithoutExtensionActivatesLbd) {
  // A name without a dot gets ".lbd" appended.
  script_.download = "+SERV1312";
  EXPECT_EQ(RunCommand({"kunde", "geheim"}), 0);
  EXPECT_EQ(script_.calls.back(), "activate SERV1312.lbd");
}

TEST_F(UpdateCommandTest, PasswordFromTheEnvironment) {
  ::setenv("VELCHECK_UPDATE_PASSWORD", "aus der Umgebung", 1);
  // The password "-" is replaced by the variable's value before the first request.
  EXPECT_EQ(RunCommand({"kunde", "-", "--check-only"}), 0);
  EXPECT_EQ(script_.calls.front(), "check kunde aus der Umgebung");
  ::unsetenv("VELCHECK_UPDATE_PASSWORD");
  // Without the variable, the same call is a usage error.
  EXPECT_EQ(RunCommand({"kunde", "-"}), 2);
}

TEST_F(UpdateCommandTest, UsageErrors) {
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"kunde"},
      {"kunde", "geheim", "extra"},
      {"kunde", "geheim", "--proxy"},
      {"kunde", "geheim", "--proxy", "hostonly"},
      {"kunde", "geheim", "--proxy", "host:0"},
      {"kunde", "geheim", "--proxy", ":80"},
      {"kunde", "geheim", "--timeout", "-1"},
      {"kunde", "geheim", "--timeout", "soon"},
      {"kunde", "geheim", "--verbose"},
  };
  for (const auto& args : cases) {
    EXPECT_EQ(RunCommand(args), 2) << (args.empty() ? "" : args.back());
    EXPECT_NE(err_.find("usage:"), std::string::npos);
    // A usage error is reported before any library call is made.
    EXPECT_TRUE(script_.calls.empty());
  }
  // --help succeeds and prints the usage on standard output.
  EXPECT_EQ(RunCommand({"--help"}), 0);
  EXPECT_NE(out_.find("usage: velcheck update"), std::string::npos);
}

}  // namespace
}  // namespace vel
