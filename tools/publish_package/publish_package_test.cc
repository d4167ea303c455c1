// The publishing tools as processes: a package they sign unpacks, and a key
// pair from the key generator signs and verifies.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "base/short_string.h"
#include "base/update/package_key_file.h"
#include "base/update/package_updater.h"
#include "base/update/update_test_util.h"

namespace vel {
namespace {

int RunShell(const std::string& command) {
  const int status = std::system((command + " 2>/dev/null").c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string TestKey() {
  return test::SourceDir() + "/keys/test/package_test_private.key";
}

TEST(PublishPackage, SignedPackageUnpacksWithItsVersionRecord) {
  test::TempDir dir;
  const std::string payload = test::SamplePayload(100000, 31);
  test::WriteFileBytes(dir.path() + "built.lbd", payload);
  ASSERT_EQ(RunShell(std::string(PUBLISH_TOOL) + " --key " + TestKey() +
                " --input " + dir.path() + "built.lbd --output " + dir.path() +
                "SERV1312.lbz --version-text 'Release 13/4' --year 2013"
                " --quarter 4 --revision 2 --valid-from 09.12.2013"
                " --valid-until 09.03.2014 --flag1 1"),
            0);
  test::FakeUpdateContext context;
  context.data_directory = dir.path();
  TPackageUpdater updater(context, test::TestPublicKey());
  ASSERT_EQ(updater.Unpack("SERV1312.lbz"), 0) << context.last_error;
  EXPECT_EQ(test::ReadFileBytes(dir.path() + "SERV1312.lbd"), payload);
  const TVersionRecord& trailer = context.trailer;
  EXPECT_EQ(ShortStringView(trailer.Marker, 8), "TarvoKey");
  EXPECT_EQ(ShortStringView(trailer.PackageName, 16), "VelObjects");
  EXPECT_EQ(ShortStringView(trailer.VersionText, 48), "Release 13/4");
  // The record is packed: compare copies of its fields.
  const int32_t year = trailer.Year, quarter = trailer.Quarter,
                revision = trailer.Revision;
  const double valid_from = trailer.ValidFrom, valid_until = trailer.ValidUntil;
  const int flag1 = trailer.Flag1, flag2 = trailer.Flag2;
  EXPECT_EQ(year, 2013);
  EXPECT_EQ(quarter, 4);
  EXPECT_EQ(revision, 2);
  EXPECT_EQ(valid_from, 41617.0);
  EXPECT_EQ(valid_until, 41707.0);
  EXPECT_EQ(flag1, 1);
  EXPECT_EQ(flag2, 0);
}

TEST(PublishPackage, RefusesBadArguments) {
  test::TempDir dir;
  test::WriteFileBytes(dir.path() + "built.lbd", "x");
  const std::string base = std::string(PUBLISH_TOOL) + " --key " + TestKey() +
                           " --input " + dir.path() + "built.lbd --output " +
                           dir.path() + "out.lbz";
  EXPECT_EQ(RunShell(std::string(PUBLISH_TOOL)), 2);
  EXPECT_EQ(RunShell(base + " --quarter 5"), 1);
  EXPECT_EQ(RunShell(base + " --valid-from 2013-12-09"), 1);
  EXPECT_EQ(RunShell(base + " --unknown 1"), 1);
  // A public key file cannot sign.
  EXPECT_EQ(RunShell(std::string(PUBLISH_TOOL) + " --key " + test::SourceDir() +
                "/keys/test/package_test_public.key --input " + dir.path() +
                "built.lbd --output " + dir.path() + "out.lbz"),
            1);
  EXPECT_FALSE(test::FileExists(dir.path() + "out.lbz"));
  EXPECT_EQ(RunShell(base), 0);
  EXPECT_TRUE(test::FileExists(dir.path() + "out.lbz"));
}

TEST(Keygen, NewKeyPairSignsAndVerifies) {
  test::TempDir dir;
  ASSERT_EQ(RunShell(std::string(KEYGEN_TOOL) + " " + dir.path() + "pub.key " +
                dir.path() + "priv.key --test"),
            0);
  std::string error;
  const auto public_key = ReadPublicKeyFile(dir.path() + "pub.key", &error);
  ASSERT_TRUE(public_key.has_value()) << error;
  EXPECT_GE(BroadLength(public_key->modulus), 72);
  EXPECT_LE(BroadLength(public_key->modulus), 74);
  ASSERT_TRUE(ReadPrivateKeyFile(dir.path() + "priv.key", &error).has_value())
      << error;
  EXPECT_NE(test::ReadFileBytes(dir.path() + "priv.key").find("TEST KEY ONLY"),
            std::string::npos);
  test::WriteFileBytes(dir.path() + "p.lbd", "payload");
  ASSERT_EQ(RunShell(std::string(PUBLISH_TOOL) + " --key " + dir.path() +
                "priv.key --input " + dir.path() + "p.lbd --output " +
                dir.path() + "p.lbz"),
            0);
  test::FakeUpdateContext context;
  context.data_directory = dir.path();
  EXPECT_EQ(TPackageUpdater(context, *public_key).Unpack("p.lbz"), 0);
  // The test key does not accept it.
  EXPECT_EQ(TPackageUpdater(context, test::TestPublicKey()).Unpack("p.lbz"), 13);
}

}  // namespace
}  // namespace vel
