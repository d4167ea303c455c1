// The signature file of a package: its reader and writer, corrupted files,
// and the check against the right key, another key, another file and
// another name. Also the Ed25519 key files of keys/test.
#include "base/update/signature_file.h"

#include <gtest/gtest.h>

#include <string>

#include "base/update/ed25519_key.h"
#include "base/update/update_test_util.h"

namespace vel {
namespace {

// The fixture provides two fixed test key pairs and one sample payload that every test signs and
// checks.
class SignatureFileTest : public ::testing::Test {
 protected:
  // On failure this records a failed expectation and returns "", so later size assertions fail
  // instead of the test crashing.
  std::string Sign(const TEd25519PrivateKey& key, const std::string& name,
                   const std::string& file) {
    std::string error;
    const auto bytes = SignPackageFile(key, name, file, &error);
    EXPECT_TRUE(bytes.has_value()) << error;
    return bytes.value_or("");
  }

  TSignatureFileVerdict Check(const std::string& signature,
                              const TEd25519PublicKey& key,
                              const std::string& name, const std::string& file,
                              std::string* reason) {
    // Builds the message the same way a verifier must: prefix, then the package bytes. The prefix
    // is dereferenced without a check, so every name used here must be 1 to 255 bytes.
    std::string message = *SignedMessagePrefix(Ed25519KeyId(key), name);
    message += file;
    return CheckSignatureFile(signature, key, message, reason);
  }

  const TEd25519PrivateKey& key_ = test::Ed25519TestPrivateKey();
  const TEd25519PrivateKey& other_ = test::Ed25519OtherPrivateKey();
  const std::string file_ = test::SamplePayload(10000, 5);
};

TEST_F(SignatureFileTest, WrittenFileHasTheDocumentedLayout) {
  const std::string bytes = Sign(key_, "SERV1312.lbz", file_);
  ASSERT_EQ(bytes.size(), kSignatureFileSize);
  // These assertions check the offsets against the layout documented in the header, independently
  // of the parser.
  EXPECT_EQ(bytes.substr(0, 8), "VelPkSig");
  EXPECT_EQ(bytes[8], 1);
  EXPECT_EQ(bytes[9], 1);
  const TEd25519KeyId id = Ed25519KeyId(key_.public_key);
  EXPECT_EQ(bytes.substr(10, 8),
            std::string(reinterpret_cast<const char*>(id.data()), 8));
  std::string reason;
  const auto parsed = ParseSignatureFile(bytes, &reason);
  ASSERT_TRUE(parsed.has_value()) << reason;
  EXPECT_EQ(parsed->key_id, id);
  // The writer must reproduce the parsed file byte for byte.
  EXPECT_EQ(WriteSignatureFile(*parsed), bytes);
}

// Each case trips a different check in ParseSignatureFile: size (empty, short, long), magic,
// version above and below 1, and algorithm. Check must map every one of them to kMalformed.
TEST_F(SignatureFileTest, CorruptedFilesAreMalformed) {
  const std::string good = Sign(key_, "SERV1312.lbz", file_);
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"one byte short", good.substr(0, good.size() - 1)},
      {"one byte more", good + "x"},
      {"magic", "velPkSig" + good.substr(8)},
      {"version 2", good.substr(0, 8) + '\x02' + good.substr(9)},
      {"version 0", good.substr(0, 8) + '\x00' + good.substr(9)},
      {"algorithm", good.substr(0, 9) + '\x02' + good.substr(10)},
  };
  for (const Case& c : cases) {
    std::string reason;
    // The reason from parsing is tested before Check reuses the same string.
    EXPECT_FALSE(ParseSignatureFile(c.bytes, &reason).has_value()) << c.what;
    EXPECT_FALSE(reason.empty()) << c.what;
    EXPECT_EQ(Check(c.bytes, key_.public_key, "SERV1312.lbz", file_, &reason),
              TSignatureFileVerdict::kMalformed)
        << c.what;
  }
}

TEST_F(SignatureFileTest, OnlyTheRightKeyFileAndNameVerify) {
  const std::string good = Sign(key_, "SERV1312.lbz", file_);
  std::string changed_file = file_;
  // Flipping one bit in the middle of the payload must be enough to break verification.
  changed_file[5000] ^= 1;
  std::string changed_signature = good;
  // Offset 40 lies inside the signature bytes (18 to 81), so the header still parses and the key
  // id still matches; only verification can fail.
  changed_signature[40] ^= 0x20;
  // A signature of the other key, with the key id of ours written in.
  std::string disguised = Sign(other_, "SERV1312.lbz", file_);
  // Writes our 8-byte key id over offset 10. This gets past the key-id comparison, so only
  // Ed25519Verify can reject the file, which the "other key, our id" case expects as kWrong.
  disguised.replace(10, 8, good.substr(10, 8));
  struct Case {
    const char* what;
    std::string signature;
    std::string name;
    std::string file;
    TSignatureFileVerdict verdict;
  } cases[] = {
      {"genuine", good, "SERV1312.lbz", file_, TSignatureFileVerdict::kGenuine},
      {"other key", Sign(other_, "SERV1312.lbz", file_), "SERV1312.lbz", file_,
       TSignatureFileVerdict::kOtherKey},
      {"other key, our id", disguised, "SERV1312.lbz", file_,
       TSignatureFileVerdict::kWrong},
      {"changed file", good, "SERV1312.lbz", changed_file,
       TSignatureFileVerdict::kWrong},
      {"cut file", good, "SERV1312.lbz", file_.substr(0, file_.size() - 1),
       TSignatureFileVerdict::kWrong},
      {"renamed", good, "SERV9999.lbz", file_, TSignatureFileVerdict::kWrong},
      {"changed signature", changed_signature, "SERV1312.lbz", file_,
       TSignatureFileVerdict::kWrong},
      {"signature of another file", Sign(key_, "SERV1312.lbz", "other"),
       "SERV1312.lbz", file_, TSignatureFileVerdict::kWrong},
  };
  for (const Case& c : cases) {
    std::string reason;
    EXPECT_EQ(Check(c.signature, key_.public_key, c.name, c.file, &reason),
              c.verdict)
        << c.what;
    // A reason must be set exactly when the verdict is not kGenuine.
    EXPECT_EQ(reason.empty(), c.verdict == TSignatureFileVerdict::kGenuine)
        << c.what;
  }
}

// Tests both sides of the name-length limit: 0 and 256 bytes are refused, 255 is accepted.
TEST_F(SignatureFileTest, NamesOutsideOneTo255BytesCannotBeSigned) {
  std::string error;
  EXPECT_FALSE(SignPackageFile(key_, "", file_, &error).has_value());
  EXPECT_FALSE(
      SignPackageFile(key_, std::string(256, 'a'), file_, &error).has_value());
  EXPECT_TRUE(
      SignPackageFile(key_, std::string(255, 'a'), file_, &error).has_value());
}

// Reads the committed test key files and checks that the public file holds the same key as
// test::Ed25519TestPrivateKey().
TEST(Ed25519KeyFiles, TestPairMatchesAndMismatchesAreRefused) {
  const std::string dir = test::SourceDir() + "/keys/test/";
  std::string error;
  const auto public_key =
      ReadEd25519PublicKeyFile(dir + "package_ed25519_test_public.key", &error);
  ASSERT_TRUE(public_key.has_value()) << error;
  EXPECT_EQ(public_key->bytes, test::Ed25519TestPrivateKey().public_key.bytes);
  // The RSA key file has no Ed25519 line.
  EXPECT_FALSE(ReadEd25519PublicKeyFile(dir + "package_test_public.key", &error)
                   .has_value());
  // A private file whose public line belongs to another seed.
  test::TempDir tmp;
  const auto& other = test::Ed25519OtherPrivateKey();
  // Pairs the test public key with the other key's seed; the private-key reader must notice that
  // they do not match.
  test::WriteFileOrDie(
      tmp.path() + "mixed.key",
      "ed25519_public=" + HexText(public_key->bytes.data(), 32) +
          "\ned25519_private=" + HexText(other.seed.data(), 32) + "\n");
  EXPECT_FALSE(ReadEd25519PrivateKeyFile(tmp.path() + "mixed.key", &error)
                   .has_value());
  EXPECT_NE(error.find("does not belong"), std::string::npos) << error;
  // A hex value that is too short and one with non-hex characters must both be refused by the
  // public-key reader.
  for (const char* bad : {"ed25519_public=12\n", "ed25519_public=" 
                          "zz00000000000000000000000000000000000000000000000000000000000000\n"}) {
    test::WriteFileOrDie(tmp.path() + "bad.key", bad);
    EXPECT_FALSE(ReadEd25519PublicKeyFile(tmp.path() + "bad.key", &error)
                     .has_value())
        << bad;
  }
}

// A freshly generated key must verify its own signature, but not a message changed by one letter
// or a check under another public key.
TEST(Ed25519Key, GeneratedKeysSignAndVerify) {
  std::string error;
  const auto key = GenerateEd25519Key(&error);
  ASSERT_TRUE(key.has_value()) << error;
  const auto signature = Ed25519Sign(*key, "message", &error);
  ASSERT_TRUE(signature.has_value()) << error;
  EXPECT_TRUE(Ed25519Verify(key->public_key, "message", *signature));
  EXPECT_FALSE(Ed25519Verify(key->public_key, "massage", *signature));
  EXPECT_FALSE(Ed25519Verify(test::Ed25519TestPrivateKey().public_key,
                             "message", *signature));
}

}  // namespace
}  // namespace vel
