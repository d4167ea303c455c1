// Check and download against the loopback update server
// (tools/update_server/update_server.py), started by each test.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "base/update/http_client.h"
#include "base/update/package_updater.h"
#include "base/update/test_server_process.h"
#include "base/update/update_test_util.h"

namespace vel {
namespace {

using test::FakeUpdateContext;
using test::ListDirectory;
using test::ReadFileOrEmpty;
using test::TempDir;
using test::TestServerProcess;

// Expected last_error after a download refused for a wrong content type, compared byte for byte,
// so its encoding must match what the updater sets.
constexpr const char kWrongTypeText[] =
    "Der Server will die Datei nicht senden. Versuchen Sie einen manuellen "
    "Download, um den erkl\xE4renden Text zu lesen";
// Expected last_error after a download answered with a status other than 200, shared by the 404,
// 403 and 500 cases.
constexpr const char kOtherStatusText[] =
    "Auf dem Server liegt m\xF6glicherweise keine Datei vor. Versuchen Sie "
    "einen manuellen Download, um den erkl\xE4renden Text zu lesen";
// The exact data query. The server log is searched for it, so parameter order and encoding matter.
constexpr const char kQuery[] =
    "/download?un=kunde&pw=geheim&os=linux&program=velcheck30&what=data"
    "&version=new";

// Percent-encodes everything except letters, digits, '-', '.' and '_', so content types and
// dispositions with quotes, semicolons and slashes reach the control endpoint intact. For example,
// "text/html" becomes "text%2Fhtml".
std::string Encode(const std::string& text) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : text) {
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_') {
      out.push_back(static_cast<char>(c));
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

// Each test gets a running server that already serves SERV1312.lbz. Check and Download build a new
// updater with only the older key on every call, so no signature file is involved.
class UpdateServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    package_ = test::SignedPackage(test::SamplePayload(50000, 21), "1312");
    test::WriteFileOrDie(served_.path() + "SERV1312.lbz", package_);
    server_ = std::make_unique<TestServerProcess>(
        VEL_PYTHON, VEL_UPDATE_SERVER_SCRIPT, served_.path());
    context_.data_directory = data_.path();
    settings_.server_url = server_->url();
  }

  std::string Check(const std::string& user = "kunde",
                    const std::string& password = "geheim") {
    TPackageUpdater updater(context_, test::TestPublicKey());
    return updater.ServerCheck(settings_, user, password);
  }

  std::string Download(const std::string& user = "kunde",
                       const std::string& password = "geheim") {
    TPackageUpdater updater(context_, test::TestPublicKey());
    return updater.ServerDownload(settings_, user, password);
  }

  // Changes how the server answers the following requests. On failure the ASSERT returns only from
  // this helper, and the calling test continues.
  void Control(const std::string& query) {
    ASSERT_EQ(server_->Get("/_control?" + query), "ok\n");
  }

  TempDir served_;
  TempDir data_;
  std::string package_;
  std::unique_ptr<TestServerProcess> server_;
  FakeUpdateContext context_;
  TUpdateSettings settings_;
};

// A check sends HEAD with the data query, stores nothing and leaves last_error at its initial
// value.
TEST_F(UpdateServerTest, CheckAsksWithHeadAndTheExactQuery) {
  EXPECT_EQ(Check(), "+SERV1312.lbz");
  EXPECT_EQ(context_.last_error, "unchanged");
  EXPECT_TRUE(ListDirectory(data_.path()).empty());
  const std::string log = server_->Get("/_log");
  EXPECT_NE(log.find("\"method\": \"HEAD\", \"path\": \"" + std::string(kQuery)),
            std::string::npos)
      << log;
}

// A stale file of the same name is replaced by the package, and no temporary file is left beside
// it.
TEST_F(UpdateServerTest, DownloadStoresThePackage) {
  test::WriteFileOrDie(data_.path() + "SERV1312.lbz", "older download");
  EXPECT_EQ(Download(), "+SERV1312.lbz");
  EXPECT_EQ(context_.last_error, "Ok");
  EXPECT_EQ(ReadFileOrEmpty(data_.path() + "SERV1312.lbz"), package_);
  EXPECT_EQ(ListDirectory(data_.path()),
            std::vector<std::string>{"SERV1312.lbz"});
  const std::string log = server_->Get("/_log");
  EXPECT_NE(log.find("\"method\": \"GET\", \"path\": \"" + std::string(kQuery)),
            std::string::npos);
  // The downloaded package unpacks.
  TPackageUpdater updater(context_, test::TestPublicKey());
  EXPECT_EQ(updater.Unpack("SERV1312.lbz"), 0) << context_.last_error;
}

// The user name goes out unencoded, so its "&b=c" becomes part of the query, while the blank in
// the password becomes %20.
TEST_F(UpdateServerTest, UserNameIsSentUnencoded) {
  EXPECT_EQ(Check("a&b=c", "p w"), "+SERV1312.lbz");
  const std::string log = server_->Get("/_log");
  EXPECT_NE(log.find("\"path\": \"/download?un=a&b=c&pw=p%20w&os=linux"),
            std::string::npos)
      << log;
}

// For every refusal, the check returns the result without touching last_error. The download
// returns the same result, sets its own error text and stores nothing.
TEST_F(UpdateServerTest, EveryRefusalOfTheServer) {
  const std::string octet = "type=application%2Foctet-stream";
  struct Case {
    std::string control;
    std::string result;
    std::string download_error;
  } cases[] = {
      {"mode=custom&status=200&" + octet, "-200 No Content-Disposition",
       "Dateiname konnte nicht ermittelt werden"},
      {"mode=custom&status=200&" + octet + "&disposition=attachment",
       "-200 No filename", "Kein Dateiname im Download enthalten"},
      {"mode=custom&status=200&" + octet + "&disposition=" +
           Encode("attachment; filename=\"\""),
       "-200 No filename", "Kein Dateiname im Download enthalten"},
      {"mode=custom&status=200&type=" +
           Encode("application/octet-stream; charset=binary") +
           "&disposition=" + Encode("attachment; filename=\"SERV1312.lbz\""),
       "-200 HTTP/1.1 200 OK", kWrongTypeText},
      {"mode=custom&status=200&type=text%2Fhtml", "-200 HTTP/1.1 200 OK",
       kWrongTypeText},
      {"mode=custom&status=200&type=-&reason=Fine", "-200 HTTP/1.1 200 Fine",
       kWrongTypeText},
      {"mode=custom&status=404&type=text%2Fplain",
       "-404 HTTP/1.1 404 Not Found", kOtherStatusText},
      {"mode=custom&status=403&reason=Kein%20Zugang&" + octet,
       "-403 HTTP/1.1 403 Kein Zugang", kOtherStatusText},
      {"mode=custom&status=500&type=text%2Fplain",
       "-500 HTTP/1.1 500 Internal Server Error", kOtherStatusText},
  };
  for (const Case& c : cases) {
    Control(c.control);
    // Reset before each case so the check's expectation sees only what this case did.
    context_.last_error = "unchanged";
    EXPECT_EQ(Check(), c.result) << c.control;
    EXPECT_EQ(context_.last_error, "unchanged");
    EXPECT_EQ(Download(), c.result) << c.control;
    EXPECT_EQ(context_.last_error, c.download_error) << c.control;
    EXPECT_TRUE(ListDirectory(data_.path()).empty()) << c.control;
  }
}

// The disposition ends in "; x", and only the final "x" is dropped, giving `SERV1313.lbz"; `. The
// check reports this name, but the download refuses it because it does not end in ".lbz".
TEST_F(UpdateServerTest, FileNameFromTheServerIsTakenAfterTheMarker) {
  Control("mode=custom&status=200&type=application%2Foctet-stream"
          "&file=SERV1312.lbz&disposition=" +
          Encode("attachment; filename=\"SERV1313.lbz\"; x"));
  // Everything after the marker but the last character of the value.
  EXPECT_EQ(Check(), "+SERV1313.lbz\"; ");
  // Such a name is no package download and is not stored.
  EXPECT_EQ(Download(), "-SERV1313.lbz\"; ");
  EXPECT_TRUE(ListDirectory(data_.path()).empty());
}

// Each name breaks one rule of IsAcceptableDownloadName. escape is an absolute path into a second
// temporary directory, which must stay empty afterwards.
TEST_F(UpdateServerTest, DangerousFileNamesAreRefused) {
  TempDir outside;
  const std::string escape = outside.path() + "evil.lbz";
  const std::string names[] = {"../evil.lbz", "sub/evil.lbz", escape,
                               "evil.txt",    ".evil.lbz",    "SERV1312.lbd",
                               "..lbz"};
  for (const std::string& name : names) {
    Control("mode=custom&status=200&type=application%2Foctet-stream"
            "&file=SERV1312.lbz&disposition=" +
            Encode("attachment; filename=\"" + name + "\""));
    context_.last_error.clear();
    EXPECT_EQ(Download(), "-" + name);
    EXPECT_EQ(context_.last_error.rfind("Heruntergeladene Datei " + name +
                                            " konnte nicht als " +
                                            data_.path() + name +
                                            " gespeichert werden: ",
                                        0),
              0u)
        << context_.last_error;
    EXPECT_TRUE(ListDirectory(data_.path()).empty()) << name;
  }
  EXPECT_TRUE(ListDirectory(outside.path()).empty());
  EXPECT_FALSE(test::FileExists(data_.path() + "../evil.lbz"));
}

TEST_F(UpdateServerTest, UnwritableDataDirectoryGivesMinusAndTheName) {
  // The directory does not exist, so storing fails and the error names the full target path.
  context_.data_directory = data_.path() + "missing/";
  EXPECT_EQ(Download(), "-SERV1312.lbz");
  EXPECT_EQ(context_.last_error.rfind(
                "Heruntergeladene Datei SERV1312.lbz konnte nicht als " +
                    data_.path() + "missing/SERV1312.lbz gespeichert werden: ",
                0),
            0u)
      << context_.last_error;
}

TEST_F(UpdateServerTest, BrokenTransferStoresNothing) {
  // The server cuts the body short. The failed transfer must leave neither the package nor a
  // partial file.
  Control("mode=truncate");
  const std::string result = Download();
  EXPECT_EQ(result, "-\xDC" "bertragungsfehler");
  EXPECT_EQ(context_.last_error.rfind("\xDC" "bertragungsfehler", 0), 0u);
  EXPECT_TRUE(ListDirectory(data_.path()).empty());
}

TEST_F(UpdateServerTest, NoServerListening) {
  // A port that was free a moment ago gives a refused connection, so both calls fail without
  // reaching any server.
  settings_.server_url =
      "http://127.0.0.1:" + std::to_string(test::UnusedLoopbackPort());
  context_.last_error = "unchanged";
  EXPECT_EQ(Check(), "-Keine Verbindung");
  EXPECT_EQ(context_.last_error.rfind("Keine Verbindung zum Update-Server: ", 0),
            0u);
  EXPECT_EQ(Download(), "-Keine Verbindung");
  EXPECT_TRUE(ListDirectory(data_.path()).empty());
}

TEST_F(UpdateServerTest, ReadTimeoutExpires) {
  // The server delays 5 s against a 1 s timeout, so both check and download time out.
  Control("mode=stall&delay=5");
  settings_.timeout_ms = 1000;
  EXPECT_EQ(Check(), "-Zeit\xFC" "berschreitung");
  EXPECT_EQ(context_.last_error.rfind("Zeit\xFC" "berschreitung", 0), 0u);
  EXPECT_EQ(Download(), "-Zeit\xFC" "berschreitung");
  EXPECT_TRUE(ListDirectory(data_.path()).empty());
}

TEST_F(UpdateServerTest, SlowServerWithinTheTimeoutAnswers) {
  Control("mode=stall&delay=1");
  settings_.timeout_ms = 4000;
  EXPECT_EQ(Check(), "+SERV1312.lbz");
  // With timeout_ms 0 the client's own default applies, which the 1 s delay stays well within.
  settings_.timeout_ms = 0;  // the client's default waits much longer
  EXPECT_EQ(Check(), "+SERV1312.lbz");
}

// Adds a second server process in --proxy mode. TearDown unsets http_proxy so
// ProxyFromTheEnvironmentIsNotUsed cannot affect later tests.
class UpdateProxyTest : public UpdateServerTest {
 protected:
  void SetUp() override {
    UpdateServerTest::SetUp();
    proxy_ = std::make_unique<TestServerProcess>(
        VEL_PYTHON, VEL_UPDATE_SERVER_SCRIPT, served_.path(),
        std::vector<std::string>{"--proxy"});
  }
  void TearDown() override { ::unsetenv("http_proxy"); }

  std::unique_ptr<TestServerProcess> proxy_;
};

TEST_F(UpdateProxyTest, RequestsGoThroughTheConfiguredProxy) {
  settings_.proxy_host = "127.0.0.1";
  settings_.proxy_port = proxy_->port();
  EXPECT_EQ(Check(), "+SERV1312.lbz");
  EXPECT_EQ(Download(), "+SERV1312.lbz");
  EXPECT_EQ(ReadFileOrEmpty(data_.path() + "SERV1312.lbz"), package_);
  const std::string proxied = proxy_->Get("/_log");
  // Through a proxy the request line carries the absolute URL, so the proxy logs the server URL
  // followed by the query.
  const std::string absolute = "\"path\": \"" + server_->url() + kQuery;
  EXPECT_NE(proxied.find("\"method\": \"HEAD\", " + absolute), std::string::npos)
      << proxied;
  EXPECT_NE(proxied.find("\"method\": \"GET\", " + absolute), std::string::npos);
  // The server saw the requests arrive from the proxy.
  EXPECT_NE(server_->Get("/_log").find("update-test-proxy"), std::string::npos);
}

TEST_F(UpdateProxyTest, PortZeroMeansDirect) {
  settings_.proxy_host = "127.0.0.1";
  // A proxy port of 0 disables the proxy even with a host set, so the proxy's log stays "[]".
  settings_.proxy_port = 0;
  EXPECT_EQ(Check(), "+SERV1312.lbz");
  EXPECT_EQ(proxy_->Get("/_log"), "[]");
}

TEST_F(UpdateProxyTest, ProxyFromTheEnvironmentIsNotUsed) {
  ::setenv("http_proxy", proxy_->url().c_str(), 1);
  EXPECT_EQ(Check(), "+SERV1312.lbz");
  EXPECT_EQ(proxy_->Get("/_log"), "[]");
}

TEST_F(UpdateProxyTest, UnreachableProxyIsATransportFailure) {
  settings_.proxy_host = "127.0.0.1";
  // A proxy nobody listens on fails like a missing server, with the connection-failure result.
  settings_.proxy_port = test::UnusedLoopbackPort();
  EXPECT_EQ(Download(), "-Keine Verbindung");
  EXPECT_TRUE(ListDirectory(data_.path()).empty());
}

TEST_F(UpdateServerTest, BodyLimitOfTheHttpClient) {
  THttpRequest request;
  request.url = UpdateRequestUrl(server_->url(), "kunde", "geheim");
  // One byte below the package size gives kTooLarge with an empty body, while exactly the package
  // size is accepted.
  request.max_body = package_.size() - 1;
  THttpResult result = PerformHttpRequest(request);
  EXPECT_EQ(result.error, TTransportError::kTooLarge);
  EXPECT_TRUE(result.body.empty());
  request.max_body = package_.size();
  result = PerformHttpRequest(request);
  EXPECT_EQ(result.error, TTransportError::kNone) << result.error_text;
  EXPECT_EQ(result.body, package_);
}

// A server that sends at a few bytes a second, or steadily but without end,
// used to keep a download running for ever. The server process ends on its
// own after a while, so a client without these limits fails the test
// instead of hanging it.
class UpdateTrickleTest : public UpdateServerTest {
 protected:
  // Replaces the base server with one that lives 30 seconds, so a client without rate or deadline
  // limits fails instead of hanging. The old process is stopped on replacement, and server_url
  // must follow the new port.
  void SetUp() override {
    UpdateServerTest::SetUp();
    server_ = std::make_unique<TestServerProcess>(
        VEL_PYTHON, VEL_UPDATE_SERVER_SCRIPT, served_.path(),
        std::vector<std::string>{"--lifetime", "30"});
    settings_.server_url = server_->url();
  }
};

TEST_F(UpdateTrickleTest, TransferBelowTheMinimumRateIsGivenUp) {
  // Sends 2 per second, far below the minimum transfer rate, so the 2000 ms timeout ends the
  // download.
  Control("mode=trickle&rate=2");
  settings_.timeout_ms = 2000;
  EXPECT_EQ(Download(), "-Zeit\xFC" "berschreitung");
  EXPECT_EQ(context_.last_error.rfind("Zeit\xFC" "berschreitung", 0), 0u)
      << context_.last_error;
  EXPECT_TRUE(ListDirectory(data_.path()).empty());
}

TEST_F(UpdateTrickleTest, DeadlineEndsASteadyEndlessDownload) {
  // Eight times the minimum rate keeps the transfer above the minimum, so only the 3-second
  // deadline can stop it.
  Control("mode=trickle&rate=" + std::to_string(8 * kMinimumTransferRate));
  settings_.timeout_ms = 2000;
  settings_.deadline_seconds = 3;
  EXPECT_EQ(Download(), "-Zeit\xFC" "berschreitung");
  EXPECT_TRUE(ListDirectory(data_.path()).empty());
}

TEST_F(UpdateTrickleTest, StreamedDownloadStillStopsAtTheCap) {
  Control("mode=trickle&rate=4000000");
  settings_.max_download = 300000;
  EXPECT_EQ(Download(), "-Download zu gro\xDF");
  // The error text states the configured cap of 300000.
  EXPECT_EQ(context_.last_error, "Download ist gr\xF6\xDF" "er als 300000 Bytes");
  EXPECT_TRUE(ListDirectory(data_.path()).empty());
  // A body of exactly the cap is stored.
  Control("mode=trickle&rate=4000000&length=300000&file=SERV1401.lbz");
  EXPECT_EQ(Download(), "+SERV1401.lbz");
  EXPECT_EQ(ReadFileOrEmpty(data_.path() + "SERV1401.lbz"), std::string(300000, '\0'));
}

// A file that cannot be written to its end (here a file-size limit) stops
// the download with the file's reason and leaves nothing behind.
TEST_F(UpdateTrickleTest, WriteFailureWhileStreamingStoresNothing) {
  Control("mode=trickle&rate=4000000&length=300000&file=SERV1401.lbz");
  struct rlimit before {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
  // SIGXFSZ is ignored so that exceeding the limit makes the write fail with an error instead of
  // killing the test process.
  const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit limited = before;
  // The soft limit of 100000 bytes lies below the 300000-byte body, so the write fails partway.
  limited.rlim_cur = 100000;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
  const std::string result = Download();
  ::setrlimit(RLIMIT_FSIZE, &before);
  std::signal(SIGXFSZ, old_handler);
  EXPECT_EQ(result, "-SERV1401.lbz");
  EXPECT_EQ(context_.last_error.rfind("Heruntergeladene Datei SERV1401.lbz konnte nicht", 0), 0u)
      << context_.last_error;
  EXPECT_TRUE(ListDirectory(data_.path()).empty());
}

TEST_F(UpdateServerTest, BodySinkGetsTheBodyInsteadOfMemory) {
  THttpRequest request;
  request.url = UpdateRequestUrl(server_->url(), "kunde", "geheim");
  std::string received;
  std::string disposition;
  // With a sink set, each chunk goes to the callback together with the parsed header, and
  // result.body stays empty.
  request.body_sink = [&](const THttpResponseHeader& header, std::string_view data) {
    disposition = header.Find("Content-Disposition").value_or("");
    received.append(data);
    return true;
  };
  THttpResult result = PerformHttpRequest(request);
  EXPECT_EQ(result.error, TTransportError::kNone) << result.error_text;
  EXPECT_TRUE(result.body.empty());
  EXPECT_EQ(received, package_);
  EXPECT_NE(disposition.find("SERV1312.lbz"), std::string::npos) << disposition;
  // A sink that refuses stops the transfer.
  request.body_sink = [](const THttpResponseHeader&, std::string_view) { return false; };
  result = PerformHttpRequest(request);
  EXPECT_EQ(result.error, TTransportError::kOther);
}

// Temporary files of an interrupted download or unpack go when the next one
// starts, if they are old enough not to belong to one still running.
TEST_F(UpdateServerTest, StaleTemporariesGoWhenTheNextUpdateStarts) {
  // Each pass creates a stale temporary aged two hours and a current one. Both the download and an
  // Unpack that fails with 3 must remove only the stale one. The current file is deleted at the
  // end of each pass so the next pass starts clean.
  for (const char* step : {"download", "unpack"}) {
    SCOPED_TRACE(step);
    const std::string stale = data_.path() + ".SERV1309.lbd.tmp-0badf00d";
    const std::string fresh = data_.path() + ".SERV1309.lbd.tmp-12345678";
    test::WriteFileOrDie(stale, "left by a killed unpack");
    test::WriteFileOrDie(fresh, "being written");
    std::filesystem::last_write_time(
        stale, std::filesystem::file_time_type::clock::now() - std::chrono::hours(2));
    if (std::string(step) == "download") {
      EXPECT_EQ(Download(), "+SERV1312.lbz");
    } else {
      TPackageUpdater updater(context_, test::TestPublicKey());
      EXPECT_EQ(updater.Unpack("SERV0000.lbz"), 3);  // fails, but cleans first
    }
    EXPECT_FALSE(test::FileExists(stale));
    EXPECT_TRUE(test::FileExists(fresh));
    std::filesystem::remove(fresh);
  }
}

TEST(UpdateDeadlineTest, BuiltInOrFromTheEnvironment) {
  ::unsetenv(kUpdateDeadlineEnvironmentVariable);
  const Integer built_in = UpdateDeadlineSeconds();  // 600 unless configured
  EXPECT_GE(built_in, 1);
  struct Case {
    const char* value;
    Integer expected;  // 0: the built-in deadline
  };
  // Values from 1 to 86400 are taken as they are. 0, negative numbers, values above 86400,
  // trailing text and an empty value fall back to the built-in deadline.
  const Case cases[] = {
      {"120", 120}, {"1", 1},      {"86400", 86400}, {"0", 0},
      {"-5", 0},    {"86401", 0},  {"12s", 0},       {"", 0},
  };
  for (const Case& c : cases) {
    ::setenv(kUpdateDeadlineEnvironmentVariable, c.value, 1);
    EXPECT_EQ(UpdateDeadlineSeconds(), c.expected != 0 ? c.expected : built_in) << c.value;
  }
  ::unsetenv(kUpdateDeadlineEnvironmentVariable);
}

TEST_F(UpdateServerTest, OnlyHttpSchemesAreAllowed) {
  settings_.server_url = "file://" + served_.path();
  EXPECT_EQ(Download(), "-\xDC" "bertragungsfehler");
  EXPECT_TRUE(ListDirectory(data_.path()).empty());
}

}  // namespace
}  // namespace vel
