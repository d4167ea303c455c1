// The publishing tools as processes: a package they sign (with the trailer
// and with the signature file) unpacks, and key pairs from the key
// generator sign and verify.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "base/short_string.h"
#include "base/update/ed25519_key.h"
#include "base/update/package_key_file.h"
#include "base/update/package_updater.h"
#include "base/update/update_test_util.h"

namespace vel {
namespace {

// std::system returns a wait status; this gives back the process exit code, or -1 if the process
// did not exit normally. Stderr is discarded to keep the test output quiet.
int RunShell(const std::string& command) {
  const int status = std::system((command + " 2>/dev/null").c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The RSA private test key from the source tree. Packages it signs unpack with an updater built on
// test::TestPublicKey(), as the first test shows.
std::string TestKey() {
  return test::SourceDir() + "/keys/test/package_test_private.key";
}

TEST(PublishPackage, SignedPackageUnpacksWithItsVersionRecord) {
  test::TempDir dir;
  const std::string payload = test::SamplePayload(100000, 31);
  test::WriteFileOrDie(dir.path() + "built.lbd", payload);
  // Sets every version option except flag2, so the trailer check below can tell each field apart.
  ASSERT_EQ(RunShell(std::string(PUBLISH_TOOL) + " --key " + TestKey() +
                " --input " + dir.path() + "built.lbd --output " + dir.path() +
                "SERV1312.lbz --version-text 'Release 13/4' --year 2013"
                " --quarter 4 --revision 2 --valid-from 09.12.2013"
                " --valid-until 09.03.2014 --flag1 1"),
            0);
  test::FakeUpdateContext context;
  context.data_directory = dir.path();
  TPackageUpdater updater(context, test::TestPublicKey());
  // A result of 0 means success; last_error explains any other result.
  ASSERT_EQ(updater.Unpack("SERV1312.lbz"), 0) << context.last_error;
  // Unpacking writes the payload under the same name with ".lbd" instead of ".lbz".
  EXPECT_EQ(test::ReadFileOrEmpty(dir.path() + "SERV1312.lbd"), payload);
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
  // These are the day counts ParseDate gives for the two dates passed as options; they are 90 days
  // apart.
  EXPECT_EQ(valid_from, 41617.0);
  EXPECT_EQ(valid_until, 41707.0);
  EXPECT_EQ(flag1, 1);
  // Without --flag2 the field keeps the zero of the value-initialized version record.
  EXPECT_EQ(flag2, 0);
}

// A missing required option is a usage error (exit 2). A value out of range, a date not written as
// DD.MM.YYYY or an unknown option passes the argument parsing but fails later (exit 1).
TEST(PublishPackage, RefusesBadArguments) {
  test::TempDir dir;
  test::WriteFileOrDie(dir.path() + "built.lbd", "x");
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
  // None of the failed runs may leave an output behind, because the package is written only after
  // every check. The next run then shows that the same base command does succeed.
  EXPECT_FALSE(test::FileExists(dir.path() + "out.lbz"));
  EXPECT_EQ(RunShell(base), 0);
  EXPECT_TRUE(test::FileExists(dir.path() + "out.lbz"));
}

// Runs the key generator with --test, then checks that its files load, that the modulus stays
// within 72 to 74, and that the private file carries the test header. It then checks that a
// package signed with the new key unpacks only with the new public key.
TEST(Keygen, NewKeyPairSignsAndVerifies) {
  test::TempDir dir;
  // "--test" after the two paths is accepted, because the generator reads its options in any
  // position.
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
  EXPECT_NE(test::ReadFileOrEmpty(dir.path() + "priv.key").find("TEST KEY ONLY"),
            std::string::npos);
  test::WriteFileOrDie(dir.path() + "p.lbd", "payload");
  ASSERT_EQ(RunShell(std::string(PUBLISH_TOOL) + " --key " + dir.path() +
                "priv.key --input " + dir.path() + "p.lbd --output " +
                dir.path() + "p.lbz"),
            0);
  test::FakeUpdateContext context;
  context.data_directory = dir.path();
  // The signing key's own public half accepts the package.
  EXPECT_EQ(TPackageUpdater(context, *public_key).Unpack("p.lbz"), 0);
  // The test key does not accept it.
  EXPECT_EQ(TPackageUpdater(context, test::TestPublicKey()).Unpack("p.lbz"), 13);
}

// With --ed25519-key a ".sig" file is written beside the package. The updater is given an Ed25519
// public key too, and it unpacks only if that key matches the signature file.
TEST(PublishPackage, Ed25519KeyAddsASignatureFileThatUnpacks) {
  test::TempDir dir;
  const std::string payload = test::SamplePayload(30000, 7);
  test::WriteFileOrDie(dir.path() + "built.lbd", payload);
  const std::string keys = test::SourceDir() + "/keys/test/";
  ASSERT_EQ(RunShell(std::string(PUBLISH_TOOL) + " --key " + TestKey() +
                " --ed25519-key " + keys + "package_ed25519_test_private.key" +
                " --input " + dir.path() + "built.lbd --output " + dir.path() +
                "SERV1312.lbz"),
            0);
  ASSERT_TRUE(test::FileExists(dir.path() + "SERV1312.lbz.sig"));
  test::FakeUpdateContext context;
  context.data_directory = dir.path();
  const auto& test_key = test::Ed25519TestPrivateKey().public_key;
  // The third argument points to the Ed25519 public key that the signature file must match.
  EXPECT_EQ(TPackageUpdater(context, test::TestPublicKey(), &test_key)
                .Unpack("SERV1312.lbz"),
            0)
      << context.last_error;
  EXPECT_EQ(test::ReadFileOrEmpty(dir.path() + "SERV1312.lbd"), payload);
  // Another Ed25519 key does not accept it.
  const auto& other = test::Ed25519OtherPrivateKey().public_key;
  // A wrong Ed25519 key gives 13, the same result a wrong RSA key gives in the key generator test.
  EXPECT_EQ(TPackageUpdater(context, test::TestPublicKey(), &other)
                .Unpack("SERV1312.lbz"),
            13);
  // A public key file cannot sign; nothing is written then.
  EXPECT_EQ(RunShell(std::string(PUBLISH_TOOL) + " --key " + TestKey() +
                " --ed25519-key " + keys + "package_ed25519_test_public.key" +
                " --input " + dir.path() + "built.lbd --output " + dir.path() +
                "SERV1401.lbz"),
            1);
  // The bad key file is rejected while reading the options, before anything is written, so neither
  // file exists.
  EXPECT_FALSE(test::FileExists(dir.path() + "SERV1401.lbz"));
  EXPECT_FALSE(test::FileExists(dir.path() + "SERV1401.lbz.sig"));
}

// Without --test the private file is a real secret, so the generator makes it readable by its
// owner only.
TEST(Keygen, NewEd25519PairSignsAndVerifies) {
  test::TempDir dir;
  ASSERT_EQ(RunShell(std::string(KEYGEN_TOOL) + " --ed25519 " + dir.path() +
                "pub.key " + dir.path() + "priv.key"),
            0);
  std::string error;
  const auto public_key =
      ReadEd25519PublicKeyFile(dir.path() + "pub.key", &error);
  ASSERT_TRUE(public_key.has_value()) << error;
  const auto private_key =
      ReadEd25519PrivateKeyFile(dir.path() + "priv.key", &error);
  ASSERT_TRUE(private_key.has_value()) << error;
  // The private file repeats the public line, and it must match the public file's key.
  EXPECT_EQ(private_key->public_key.bytes, public_key->bytes);
  // A real private key is for its owner only.
  struct stat info;
  ASSERT_EQ(::stat((dir.path() + "priv.key").c_str(), &info), 0);
  // Masking keeps just the permission bits, so only owner read and write may be set.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  test::WriteFileOrDie(dir.path() + "p.lbd", "payload");
  // The RSA key is still required for the trailer; the new Ed25519 pair only signs the signature
  // file.
  ASSERT_EQ(RunShell(std::string(PUBLISH_TOOL) + " --key " + TestKey() +
                " --ed25519-key " + dir.path() + "priv.key --input " +
                dir.path() + "p.lbd --output " + dir.path() + "p.lbz"),
            0);
  test::FakeUpdateContext context;
  context.data_directory = dir.path();
  EXPECT_EQ(TPackageUpdater(context, test::TestPublicKey(), &*public_key)
                .Unpack("p.lbz"),
            0)
      << context.last_error;
  // Two runs make two different pairs; a bad option is a usage error.
  ASSERT_EQ(RunShell(std::string(KEYGEN_TOOL) + " --ed25519 " + dir.path() +
                "pub2.key " + dir.path() + "priv2.key --test"),
            0);
  // Each run draws a fresh key, so two public files never match.
  EXPECT_NE(test::ReadFileOrEmpty(dir.path() + "pub2.key"),
            test::ReadFileOrEmpty(dir.path() + "pub.key"));
  // "--rsa" is no known option, so the usage error exit code 2 follows.
  EXPECT_EQ(RunShell(std::string(KEYGEN_TOOL) + " --rsa a b"), 2);
}

}  // namespace
}  // namespace vel
