// The modern protection of the update against the loopback server: the
// signature file fetched beside the package, the whole download and unpack
// with both signatures, and HTTPS with a test CA made by the test.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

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

// The exact query expected for the signature of SERV1312.lbz. The first test compares
// SignatureRequestUrl against it, and the whole-cycle test searches the server log for it, so a
// change in parameter order breaks both.
constexpr const char kSignatureQuery[] =
    "/download?un=kunde&pw=geheim&os=linux&program=velcheck30"
    "&what=signature&version=new&file=SERV1312.lbz";

// Serves a signed package and its detached signature from a temporary directory. The server starts
// only when a test calls StartServer, so a test can first delete or replace files in served_.
class SignedDownloadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    payload_ = test::SamplePayload(50000, 23);
    package_ = test::SignedPackage(payload_, "1312");
    signature_ = test::SignatureFileFor("SERV1312.lbz", package_);
    test::WriteFileOrDie(served_.path() + "SERV1312.lbz", package_);
    // The signature file is named after the package plus ".sig". ServerWithoutTheSignatureFile
    // deletes exactly this path and MalformedSignatureFileIsNotStored overwrites it.
    test::WriteFileOrDie(served_.path() + "SERV1312.lbz.sig", signature_);
    context_.data_directory = data_.path();
  }

  // The server is started here rather than in SetUp so that HttpsDownloadTest can pass TLS
  // arguments. server_url is copied from the new process because its port, and with --tls-cert its
  // scheme, differ per start.
  void StartServer(const std::vector<std::string>& arguments = {}) {
    server_ = std::make_unique<TestServerProcess>(
        VEL_PYTHON, VEL_UPDATE_SERVER_SCRIPT, served_.path(), arguments);
    settings_.server_url = server_->url();
  }

  // Passes both keys, the second as a pointer to the Ed25519 test public key. The two-argument
  // constructor used in BuildsWithoutAModernKeyAskAsBefore omits it, and then no signature file is
  // requested.
  TPackageUpdater Modern() {
    return TPackageUpdater(context_, test::TestPublicKey(),
                           &test::Ed25519TestPrivateKey().public_key);
  }

  TempDir served_;
  TempDir data_;
  std::string payload_;
  std::string package_;
  std::string signature_;
  // Replacing this pointer destroys the previous TestServerProcess, which stops that child before
  // the new one is used.
  std::unique_ptr<TestServerProcess> server_;
  FakeUpdateContext context_;
  TUpdateSettings settings_;
};

// The signature URL keeps the data query's order and its raw user name, but percent-encodes the
// file name. An "&" in the user name passes unchanged, while "&" in the file name becomes %26, so
// the file parameter cannot be split.
TEST_F(SignedDownloadTest, SignatureRequestAddsOnlyWhatAndFile) {
  EXPECT_EQ(SignatureRequestUrl("http://h", "kunde", "geheim", "SERV1312.lbz"),
            std::string("http://h") + kSignatureQuery);
  // A user name that looks like the query is left alone.
  EXPECT_EQ(SignatureRequestUrl("http://h", "x&what=data&y", "p", "S.lbz"),
            "http://h/download?un=x&what=data&y&pw=p&os=linux"
            "&program=velcheck30&what=signature&version=new&file=S.lbz");
  // A character that would end the value is encoded.
  EXPECT_EQ(SignatureRequestUrl("http://h", "u", "p", "a&b.lbz"),
            "http://h/download?un=u&pw=p&os=linux&program=velcheck30"
            "&what=signature&version=new&file=a%26b.lbz");
}

TEST_F(SignedDownloadTest, WholeCycleWithBothSignatures) {
  StartServer();
  TPackageUpdater updater = Modern();
  EXPECT_EQ(updater.ServerCheck(settings_, "kunde", "geheim"), "+SERV1312.lbz");
  // A successful download stores the package and, because the modern key is set, also fetches
  // SERV1312.lbz.sig into the data directory.
  EXPECT_EQ(updater.ServerDownload(settings_, "kunde", "geheim"),
            "+SERV1312.lbz");
  EXPECT_EQ(context_.last_error, "Ok");
  EXPECT_EQ(ReadFileOrEmpty(data_.path() + "SERV1312.lbz.sig"), signature_);
  const std::string log = server_->Get("/_log");
  EXPECT_NE(log.find(kSignatureQuery), std::string::npos) << log;
  // Unpack returns 0 on success and writes the payload under the name with the .lbd extension.
  // This checks both signatures against the files just downloaded.
  EXPECT_EQ(updater.Unpack("SERV1312.lbz"), 0) << context_.last_error;
  EXPECT_EQ(ReadFileOrEmpty(data_.path() + "SERV1312.lbd"), payload_);
}

TEST_F(SignedDownloadTest, BuildsWithoutAModernKeyAskAsBefore) {
  StartServer();
  TPackageUpdater updater(context_, test::TestPublicKey());
  EXPECT_EQ(updater.ServerDownload(settings_, "kunde", "geheim"),
            "+SERV1312.lbz");
  // Without the modern key only the package lands in the data directory, and no request with
  // what=signature appears in the server log.
  EXPECT_EQ(ListDirectory(data_.path()),
            std::vector<std::string>{"SERV1312.lbz"});
  EXPECT_EQ(server_->Get("/_log").find("what=signature"), std::string::npos);
}

TEST_F(SignedDownloadTest, ServerWithoutTheSignatureFile) {
  ::unlink((served_.path() + "SERV1312.lbz.sig").c_str());
  StartServer();
  TPackageUpdater updater = Modern();
  EXPECT_EQ(updater.ServerDownload(settings_, "kunde", "geheim"),
            "-SERV1312.lbz");
  // rfind(prefix, 0) == 0 checks that last_error starts with this text. Whatever the updater
  // appends after the -404 is left unchecked.
  EXPECT_EQ(context_.last_error.rfind(
                "Signaturdatei SERV1312.lbz.sig konnte nicht geladen werden: "
                "Antwort des Servers -404 ",
                0),
            0u)
      << context_.last_error;
  // The package file is stored but cannot be unpacked.
  EXPECT_EQ(ListDirectory(data_.path()),
            std::vector<std::string>{"SERV1312.lbz"});
  // The stored package without its .sig is refused by Unpack with 13, and no .lbd file is created.
  EXPECT_EQ(updater.Unpack("SERV1312.lbz"), 13);
  EXPECT_FALSE(test::FileExists(data_.path() + "SERV1312.lbd"));
}

TEST_F(SignedDownloadTest, MalformedSignatureFileIsNotStored) {
  // Replaces the served signature with five bytes that cannot be a valid signature file. The test
  // expects the download to fail without leaving the .sig on disk.
  test::WriteFileOrDie(served_.path() + "SERV1312.lbz.sig", "short");
  StartServer();
  EXPECT_EQ(Modern().ServerDownload(settings_, "kunde", "geheim"),
            "-SERV1312.lbz");
  EXPECT_NE(context_.last_error.find("Signaturdatei ist fehlerhaft"),
            std::string::npos)
      << context_.last_error;
  EXPECT_FALSE(test::FileExists(data_.path() + "SERV1312.lbz.sig"));
}

// Adds certificates made in SetUp. Tls(name) maps a base name such as "server" or "self" to the
// --tls-cert/--tls-key arguments, and --tls-cert also makes TestServerProcess::url() return https.
class HttpsDownloadTest : public SignedDownloadTest {
 protected:
  void SetUp() override {
    SignedDownloadTest::SetUp();
    test::MakeTestCertificates(certificates_.path());
  }
  std::vector<std::string> Tls(const std::string& name) {
    return {"--tls-cert", certificates_.path() + name + ".pem", "--tls-key",
            certificates_.path() + name + ".key"};
  }
  TempDir certificates_;
};

TEST_F(HttpsDownloadTest, WholeCycleOverHttpsWithTheTestCa) {
  StartServer(Tls("server"));
  // Stops the test at once if the server did not come up with TLS, since the remaining steps would
  // otherwise run over plain HTTP.
  ASSERT_EQ(settings_.server_url.rfind("https://127.0.0.1:", 0), 0u);
  settings_.ca_file = certificates_.path() + "ca.pem";
  settings_.require_https = true;
  TPackageUpdater updater = Modern();
  EXPECT_EQ(updater.ServerCheck(settings_, "kunde", "geheim"), "+SERV1312.lbz");
  EXPECT_EQ(updater.ServerDownload(settings_, "kunde", "geheim"),
            "+SERV1312.lbz")
      << context_.last_error;
  EXPECT_EQ(updater.Unpack("SERV1312.lbz"), 0) << context_.last_error;
  EXPECT_EQ(ReadFileOrEmpty(data_.path() + "SERV1312.lbd"), payload_);
}

TEST_F(HttpsDownloadTest, CertificatesNobodyVouchesForAreRefused) {
  struct Case {
    const char* what;
    const char* certificate;
    bool trust_test_ca;
  } cases[] = {
      // The system store does not know the test CA.
      {"test CA not trusted", "server", false},
      // A self-signed certificate, even with the test CA trusted.
      {"self-signed", "self", true},
  };
  // Each case starts a fresh server, replacing the previous one. Resetting last_error ensures the
  // "certificate" text found below was produced by this case.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StartServer(Tls(c.certificate));
    settings_.ca_file = c.trust_test_ca ? certificates_.path() + "ca.pem" : "";
    context_.last_error = "unchanged";
    TPackageUpdater updater = Modern();
    // Check and download fail with the same transfer-error result, and nothing is written to the
    // data directory.
    EXPECT_EQ(updater.ServerCheck(settings_, "kunde", "geheim"),
              "-\xDC" "bertragungsfehler");
    EXPECT_EQ(updater.ServerDownload(settings_, "kunde", "geheim"),
              "-\xDC" "bertragungsfehler");
    EXPECT_NE(context_.last_error.find("certificate"), std::string::npos)
        << context_.last_error;
    EXPECT_TRUE(ListDirectory(data_.path()).empty());
  }
}

TEST_F(HttpsDownloadTest, RequiredHttpsRefusesPlainHttp) {
  StartServer();
  settings_.require_https = true;
  TPackageUpdater updater = Modern();
  EXPECT_EQ(updater.ServerCheck(settings_, "kunde", "geheim"),
            "-Keine Verbindung");
  EXPECT_NE(context_.last_error.find("nur https:// ist erlaubt"),
            std::string::npos)
      << context_.last_error;
  EXPECT_EQ(updater.ServerDownload(settings_, "kunde", "geheim"),
            "-Keine Verbindung");
  EXPECT_TRUE(ListDirectory(data_.path()).empty());
  // Nothing reached the server.
  EXPECT_EQ(server_->Get("/_log"), "[]");
}

}  // namespace
}  // namespace vel
