// libVelUpdate through its C interface: one process, one package manager,
// two releases (the fixture packages v1 and v2), a loopback update server.
// The tests run in the order written and build on each other, like a
// program that updates itself.
#include "VelUpdate.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "base/package_object.h"
#include "base/short_string.h"
#include "base/update/test_server_process.h"
#include "base/update/update_test_util.h"

namespace vel {
namespace {

using test::ReadFileOrEmpty;
using test::TempDir;
using test::TestServerProcess;

constexpr const char kSignatureText[] =
    "Signatur stimmt nicht mit Dateiinhalt \xFC" "berein";
// Only a prefix: the Ed25519 refusal goes on after the colon with a detail the tests do not pin
// down, so the comparisons below look at just these leading characters.
constexpr const char kModernRefusal[] = "Ed25519-Signatur ung\xFCltig: ";

// Last error of a package that carries a signature file of the test key,
// or none, and is refused by this build's keys.
std::string RefusedText() {
#if VEL_BUILD_HAS_ED25519_KEY
  // Cuts the last error to the length of kModernRefusal, so it can equal kRefusedText whatever
  // detail follows. A shorter text stays whole, and the comparison then fails.
  return std::string(VelUpdateGetLastError()).substr(0, strlen(kModernRefusal));
#else
  // Without an Ed25519 key, the whole text is compared.
  return VelUpdateGetLastError();
#endif
}
// This is chosen by the same macro as RefusedText, so both sides of each comparison come from one
// branch.
constexpr const char* kRefusedText =
    VEL_BUILD_HAS_ED25519_KEY ? kModernRefusal : kSignatureText;

// The fixture's state is static and shared by every test of the suite: one data directory, one
// served directory and one server process, set up once before the first test.
class VelUpdateApiTest : public ::testing::Test {
 protected:
  // The data directory starts with only SERV0001.lbd. The server offers SERV0002.lbz, signed as
  // "Fixture 2", with its .sig file. Both environment variables are set before any export runs and
  // creates the manager.
  static void SetUpTestSuite() {
    data_ = new TempDir();
    served_ = new TempDir();
    test::WriteFileOrDie(data_->path() + "VelCheck.conf",
                         "[Directories]\ndata=" + data_->path() + "\n");
    std::filesystem::copy_file(FIXTURE_V1, data_->path() + "SERV0001.lbd");
    const std::string package =
        test::SignedPackage(ReadFileOrEmpty(FIXTURE_V2), "Fixture 2");
    test::WriteFileOrDie(served_->path() + "SERV0002.lbz", package);
    test::WriteFileOrDie(served_->path() + "SERV0002.lbz.sig",
                         test::SignatureFileFor("SERV0002.lbz", package));
    server_ = new TestServerProcess(VEL_PYTHON, VEL_UPDATE_SERVER_SCRIPT,
                                    served_->path());
    ::setenv("VELCHECK_CONF", (data_->path() + "VelCheck.conf").c_str(), 1);
    ::setenv("VELCHECK_UPDATE_URL", server_->url().c_str(), 1);
  }

  static void TearDownTestSuite() {
    delete server_;
    delete served_;
    // The manager keeps a package of the data directory loaded; its mapping
    // stays valid after the files are removed.
    delete data_;
  }

  // Switches how the test server answers later requests, as with mode=stall&delay=4 or
  // mode=custom. mode=package goes back to serving the package.
  static std::string Control(const std::string& query) {
    return server_->Get("/_control?" + query);
  }

  static TempDir* data_;
  static TempDir* served_;
  static TestServerProcess* server_;
};

TempDir* VelUpdateApiTest::data_ = nullptr;
TempDir* VelUpdateApiTest::served_ = nullptr;
TestServerProcess* VelUpdateApiTest::server_ = nullptr;

// This must run first, because it checks the state right after the manager is created, with only
// SERV0001.lbd present.
TEST_F(VelUpdateApiTest, FirstCallCreatesTheManagerAndLoadsTheNewestPackage) {
  EXPECT_STREQ(VelUpdateGetCurrentFileName(), "SERV0001.lbd");
  EXPECT_STREQ(VelUpdateGetNewestFileName(), "SERV0001.lbd");
  EXPECT_STREQ(VelUpdateGetLastError(), "Ok");
}

TEST_F(VelUpdateApiTest, ErrorMessagesComeFromTheManager) {
  EXPECT_STREQ(VelUpdateGetErrorMessage(0), "Ok");
  EXPECT_STREQ(VelUpdateGetErrorMessage(13), "Datei ist fehlerhaft");
  EXPECT_STREQ(VelUpdateGetErrorMessage(42), "Unbekannter Fehlercode Nr. 42");
}

// Check only asks which package is on offer. It does not touch the last error.
TEST_F(VelUpdateApiTest, CheckLeavesTheLastErrorAlone) {
  EXPECT_STREQ(VelUpdateServerCheck("kunde", "geheim"), "+SERV0002.lbz");
  EXPECT_STREQ(VelUpdateGetLastError(), "Ok");
  // A NULL user and password count as empty.
  EXPECT_STREQ(VelUpdateServerCheck(nullptr, nullptr), "+SERV0002.lbz");
  // The server's log shows that the request went out with empty un and pw parameters.
  EXPECT_NE(server_->Get("/_log").find("/download?un=&pw=&os=linux"),
            std::string::npos);
}

// The custom answer names a file of 300 characters. With the leading plus the result would be 301
// characters, and the export gives back only the first 254.
TEST_F(VelUpdateApiTest, LongResultsAreCutTo254Characters) {
  const std::string name(300, 'x');
  Control("mode=custom&status=200&type=application%2Foctet-stream"
          "&disposition=attachment%3B%20filename%3D%22" + name + "%22");
  const std::string result = VelUpdateServerCheck("kunde", "geheim");
  EXPECT_EQ(result, ("+" + name).substr(0, 254));
  // Restores the normal answer for the tests that follow.
  Control("mode=package");
}

TEST_F(VelUpdateApiTest, TimeoutAndProxySettingsApplyToLaterRequests) {
  // The server waits 4 seconds, longer than the 1-second timeout set next, so the check fails with
  // a "-" text.
  Control("mode=stall&delay=4");
  VelUpdateSetTimeout(1);
  EXPECT_STREQ(VelUpdateServerCheck("kunde", "geheim"),
               "-Zeit\xFC" "berschreitung");
  // A timeout of 0 restores the default before the server is switched back.
  VelUpdateSetTimeout(0);
  Control("mode=package");
  // Values too large for milliseconds are capped, negative ones mean the
  // default; both still answer.
  VelUpdateSetTimeout(2147483647);
  EXPECT_STREQ(VelUpdateServerCheck("kunde", "geheim"), "+SERV0002.lbz");
  VelUpdateSetTimeout(-5);
  EXPECT_STREQ(VelUpdateServerCheck("kunde", "geheim"), "+SERV0002.lbz");
  VelUpdateSetTimeout(0);

  // A second server process started with --proxy. Its log shows which requests passed through it.
  TestServerProcess proxy(VEL_PYTHON, VEL_UPDATE_SERVER_SCRIPT,
                          served_->path(), {"--proxy"});
  VelUpdateSetProxy("127.0.0.1", proxy.port());
  EXPECT_STREQ(VelUpdateServerCheck("kunde", "geheim"), "+SERV0002.lbz");
  // The check went through the proxy, whose log holds a HEAD request.
  EXPECT_NE(proxy.Get("/_log").find("HEAD"), std::string::npos);
  VelUpdateSetProxy("127.0.0.1", 0);  // port 0: direct again
  EXPECT_STREQ(VelUpdateServerCheck("kunde", "geheim"), "+SERV0002.lbz");
  // With port 0 the check goes direct, so no GET reaches the proxy.
  EXPECT_EQ(proxy.Get("/_log").find("GET"), std::string::npos);
  // Clears the proxy for the later tests.
  VelUpdateSetProxy(nullptr, 0);
}

// Download copies SERV0002.lbz byte for byte into the data directory, but the newest file stays
// SERV0001.lbd. Only unpacking produces a .lbd file.
TEST_F(VelUpdateApiTest, DownloadStoresThePackageWithoutMakingItNewest) {
  EXPECT_STREQ(VelUpdateServerDownload("kunde", "geheim"), "+SERV0002.lbz");
  EXPECT_STREQ(VelUpdateGetLastError(), "Ok");
  EXPECT_EQ(ReadFileOrEmpty(data_->path() + "SERV0002.lbz"),
            ReadFileOrEmpty(served_->path() + "SERV0002.lbz"));
  EXPECT_STREQ(VelUpdateGetNewestFileName(), "SERV0001.lbd");
}

TEST_F(VelUpdateApiTest, UnpackOfAMissingFile) {
  // SERV0003.lbz does not exist yet. Only the HTTPS test at the end writes it.
  EXPECT_EQ(VelUpdateUnpack("SERV0003.lbz"), VEL_UPDATE_SOURCE_ERROR);
  EXPECT_EQ(std::string(VelUpdateGetLastError()).rfind("FileStream.Create: ", 0),
            0u);
  EXPECT_EQ(VelUpdateUnpack(nullptr), VEL_UPDATE_SOURCE_ERROR);
}

#ifdef VEL_TEST_KEY_IS_BUILT_IN

// This runs only when the build trusts the test key. Unpacking writes SERV0002.lbd equal to the v2
// fixture, the manager's trailer then reads "Fixture 2", and activation makes the file current.
TEST_F(VelUpdateApiTest, UnpackAndActivateTheNewRelease) {
  EXPECT_EQ(VelUpdateUnpack("SERV0002.lbz"), VEL_UPDATE_OK);
  EXPECT_STREQ(VelUpdateGetLastError(), "Ok");
  EXPECT_EQ(ShortStringView(VelPackage()->GetTrailer().VersionText, 48),
            "Fixture 2");
  EXPECT_EQ(ReadFileOrEmpty(data_->path() + "SERV0002.lbd"),
            ReadFileOrEmpty(FIXTURE_V2));
  EXPECT_STREQ(VelUpdateGetNewestFileName(), "SERV0002.lbd");
  EXPECT_EQ(VelUpdateActivate("SERV0002.lbd"), VEL_UPDATE_OK);
  EXPECT_STREQ(VelUpdateGetCurrentFileName(), "SERV0002.lbd");
}

TEST_F(VelUpdateApiTest, TheLoadedPackageIsNeverOverwritten) {
  const std::string before = ReadFileOrEmpty(data_->path() + "SERV0002.lbd");
  // SERV0002.lbd is now the active package, so unpacking onto it is refused as a target error and
  // the file keeps its bytes.
  EXPECT_EQ(VelUpdateUnpack("SERV0002.lbz"), VEL_UPDATE_TARGET_ERROR);
  EXPECT_STREQ(VelUpdateGetLastError(),
               "Zieldatei SERV0002.lbd ist bereits aktiviert");
  EXPECT_EQ(ReadFileOrEmpty(data_->path() + "SERV0002.lbd"), before);
}

#else

TEST_F(VelUpdateApiTest, PackagesOfTheTestKeyAreRefusedByThisBuild) {
  // This build trusts another key than the one the test packages carry.
  EXPECT_EQ(VelUpdateUnpack("SERV0002.lbz"), VEL_UPDATE_DAMAGED);
  EXPECT_EQ(RefusedText(), kRefusedText) << VelUpdateGetLastError();
  // The refused package leaves no .lbd behind.
  EXPECT_FALSE(test::FileExists(data_->path() + "SERV0002.lbd"));
}

#endif

// An empty name stands for the newest package. That is SERV0002.lbd when the test key is built in,
// and SERV0001.lbd otherwise.
TEST_F(VelUpdateApiTest, ActivateWithAnEmptyNameLoadsTheNewest) {
  EXPECT_EQ(VelUpdateActivate(""), VEL_UPDATE_OK);
  EXPECT_STREQ(VelUpdateGetCurrentFileName(), VelUpdateGetNewestFileName());
}

TEST_F(VelUpdateApiTest, ForgedPackageIsRefused) {
  // A real package with a made-up signature.
  const std::string forged =
      test::PackWithSignatureText(ReadFileOrEmpty(FIXTURE_V2), "12345");
  // The forged package is written straight into the data directory, so no download comes before
  // the unpack.
  test::WriteFileOrDie(data_->path() + "SERV0009.lbz", forged);
  EXPECT_EQ(VelUpdateUnpack("SERV0009.lbz"), VEL_UPDATE_DAMAGED);
  EXPECT_EQ(RefusedText(), kRefusedText) << VelUpdateGetLastError();
  EXPECT_FALSE(test::FileExists(data_->path() + "SERV0009.lbd"));
}

#if defined(VEL_TEST_KEY_IS_BUILT_IN) && VEL_BUILD_HAS_ED25519_KEY

// A package whose trailer is signed with the built-in key, with each kind of
// bad signature file: refused, nothing unpacked, the loaded package stays.
TEST_F(VelUpdateApiTest, ValidTrailerWithoutAValidSignatureFileIsRefused) {
  // This is whichever package the earlier tests left current. Each case checks that it stays
  // current with unchanged bytes.
  const std::string loaded = VelUpdateGetCurrentFileName();
  ASSERT_FALSE(loaded.empty());
  const std::string loaded_bytes = ReadFileOrEmpty(data_->path() + loaded);
  const std::string package =
      test::SignedPackage(ReadFileOrEmpty(FIXTURE_V1), "Old trailer, new name");
  // The trailer is valid in every case, so only the .sig file, whether missing, zeroed, made with
  // another key, made for other bytes or made for another name, causes the refusal.
  struct Case {
    const char* what;
    bool present;
    std::string signature;
  } cases[] = {
      {"missing", false, ""},
      {"wrong", true, std::string(82, '\0')},
      {"another key", true,
       test::SignatureFileFor("SERV0008.lbz", package,
                              test::Ed25519OtherPrivateKey())},
      {"another file", true,
       test::SignatureFileFor("SERV0008.lbz", package + "x")},
      {"another name", true, test::SignatureFileFor("SERV0001.lbz", package)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The package is rewritten and any old .sig removed on each round, so no case sees the
    // previous one's file.
    test::WriteFileOrDie(data_->path() + "SERV0008.lbz", package);
    ::unlink((data_->path() + "SERV0008.lbz.sig").c_str());
    if (c.present) {
      test::WriteFileOrDie(data_->path() + "SERV0008.lbz.sig", c.signature);
    }
    EXPECT_EQ(VelUpdateUnpack("SERV0008.lbz"), VEL_UPDATE_DAMAGED);
    EXPECT_EQ(std::string(VelUpdateGetLastError()).rfind(kModernRefusal, 0), 0u)
        << VelUpdateGetLastError();
    EXPECT_FALSE(test::FileExists(data_->path() + "SERV0008.lbd"));
    EXPECT_STREQ(VelUpdateGetCurrentFileName(), loaded.c_str());
    EXPECT_EQ(ReadFileOrEmpty(data_->path() + loaded), loaded_bytes);
  }
  ::unlink((data_->path() + "SERV0008.lbz").c_str());
  ::unlink((data_->path() + "SERV0008.lbz.sig").c_str());
}

#endif

// The whole cycle once more over HTTPS, the server's certificate issued by
// a CA made here and trusted through the test-only CA setting.
TEST_F(VelUpdateApiTest, WholeCycleOverHttpsWithATestCa) {
  // The test uses its own directories for the certificates and the served SERV0003.lbz, and leaves
  // the suite's served directory unchanged.
  TempDir certificates;
  test::MakeTestCertificates(certificates.path());
  TempDir served;
  const std::string package =
      test::SignedPackage(ReadFileOrEmpty(FIXTURE_V1), "Fixture 1 again");
  test::WriteFileOrDie(served.path() + "SERV0003.lbz", package);
  test::WriteFileOrDie(served.path() + "SERV0003.lbz.sig",
                       test::SignatureFileFor("SERV0003.lbz", package));
  TestServerProcess tls(VEL_PYTHON, VEL_UPDATE_SERVER_SCRIPT, served.path(),
                        {"--tls-cert", certificates.path() + "server.pem",
                         "--tls-key", certificates.path() + "server.key"});
  ::setenv("VELCHECK_UPDATE_URL", tls.url().c_str(), 1);
  // Without the test CA the certificate is not trusted.
  ::unsetenv("VELCHECK_UPDATE_CA_FILE");
  // Without the CA file, the server's certificate is not trusted and the check answers with a "-"
  // text.
  EXPECT_STREQ(VelUpdateServerCheck("kunde", "geheim"), "-\xDC" "bertragungsfehler");
  ::setenv("VELCHECK_UPDATE_CA_FILE", (certificates.path() + "ca.pem").c_str(), 1);
  EXPECT_STREQ(VelUpdateServerCheck("kunde", "geheim"), "+SERV0003.lbz");
  EXPECT_STREQ(VelUpdateServerDownload("kunde", "geheim"), "+SERV0003.lbz")
      << VelUpdateGetLastError();
  EXPECT_EQ(ReadFileOrEmpty(data_->path() + "SERV0003.lbz"), package);
  // The .sig file is downloaded next to the package only in builds with an Ed25519 key.
  EXPECT_EQ(test::FileExists(data_->path() + "SERV0003.lbz.sig"),
            VEL_BUILD_HAS_ED25519_KEY != 0);
#ifdef VEL_TEST_KEY_IS_BUILT_IN
  // SERV0003.lbz holds the v1 fixture under a new name, and activating it makes SERV0003.lbd
  // current.
  EXPECT_EQ(VelUpdateUnpack("SERV0003.lbz"), VEL_UPDATE_OK)
      << VelUpdateGetLastError();
  EXPECT_EQ(VelUpdateActivate("SERV0003.lbd"), VEL_UPDATE_OK);
  EXPECT_STREQ(VelUpdateGetCurrentFileName(), "SERV0003.lbd");
#else
  // Without the test key built in, the downloaded package is refused as damaged.
  EXPECT_EQ(VelUpdateUnpack("SERV0003.lbz"), VEL_UPDATE_DAMAGED);
#endif
  ::unsetenv("VELCHECK_UPDATE_CA_FILE");
  ::setenv("VELCHECK_UPDATE_URL", server_->url().c_str(), 1);
}

}  // namespace
}  // namespace vel
