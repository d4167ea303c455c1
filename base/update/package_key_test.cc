/*
 * Tests key parsing, key files and DeCrypt. Committed key files are found through the
 * VEL_SOURCE_DIR environment variable, and small textbook keys give results that can be checked by
 * hand. OpenSSL's BIGNUM exponentiation serves as an independent reference for large values. The
 * built-in key is compared with its configured file only when the build defines that path.
 */
#include "base/update/package_key.h"

#include <gtest/gtest.h>
#include <openssl/bn.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <random>
#include <string>

#include "base/update/package_key_file.h"

namespace vel {
namespace {

std::string SourceDir() {
  const char* dir = std::getenv("VEL_SOURCE_DIR");
  // Without the variable, paths start at "/", so file tests fail to load rather than read from the
  // working directory.
  return dir != nullptr ? dir : "";
}

TPackageKey LoadPublic(const std::string& relative) {
  std::string error;
  auto key = ReadPublicKeyFile(SourceDir() + "/" + relative, &error);
  EXPECT_TRUE(key.has_value()) << error;
  // On failure the expectation is recorded, and a zero-modulus key lets the test go on.
  return key.value_or(TPackageKey{Broad0(), {}});
}

TEST(PackageKeyParse, AcceptsWellFormedKeys) {
  std::string error;
  auto key = ParsePackageKey("3233", "4, 0", &error);
  ASSERT_TRUE(key.has_value()) << error;
  EXPECT_EQ(BroadToStr(key->modulus), "3233");
  EXPECT_TRUE(key->exponent.test(4));
  EXPECT_TRUE(key->exponent.test(0));
  EXPECT_EQ(key->exponent.count(), 2u);
}

TEST(PackageKeyParse, RefusesMalformedKeys) {
  struct Case {
    std::string modulus;
    std::string bits;
  };
  // Covers empty, non-digit, signed, one-digit and 75-digit moduli, and exponent lists that are
  // empty, out of range, non-numeric, negative or hold an empty item.
  const Case cases[] = {
      {"", "0"},          {"12a4", "0"},    {"-3233", "0"},  {"7", "0"},
      {std::string(75, '9'), "0"},          {"3233", ""},    {"3233", "118"},
      {"3233", "0,x"},    {"3233", "0,,1"}, {"3233", "-1"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(ParsePackageKey(c.modulus, c.bits, &error).has_value())
        << c.modulus << " / " << c.bits;
    EXPECT_FALSE(error.empty());
  }
  std::string error;
  // 74 digits and bit 117 are the largest accepted values.
  EXPECT_TRUE(ParsePackageKey(std::string(74, '9'), "117", &error).has_value())
      << error;
}

TEST(PackageKeyFiles, CommittedKeysHaveTheRequiredForm) {
  for (const char* file : {"keys/package_public.key",
                           "keys/test/package_test_public.key"}) {
    const TPackageKey key = LoadPublic(file);
    EXPECT_LE(BroadLength(key.modulus), kKeyMaxModulusDigits) << file;
    // Large enough to sign any 20-byte digest.
    EXPECT_GT(BroadLength(key.modulus), 49) << file;
    // Bits 118 and 119 fit the bitset but must stay clear in committed keys.
    for (int bit = kKeyTopExponentBit + 1; bit < kKeyExponentBits; ++bit) {
      EXPECT_FALSE(key.exponent.test(bit)) << file;
    }
  }
}

TEST(PackageKeyFiles, TestPrivateKeyIsMarkedAndMatches) {
  const std::string path =
      SourceDir() + "/keys/test/package_test_private.key";
  std::ifstream in(path);
  std::string first_line;
  std::getline(in, first_line);
  EXPECT_NE(first_line.find("TEST KEY ONLY"), std::string::npos);
  std::string error;
  auto key = ReadPrivateKeyFile(path, &error);
  ASSERT_TRUE(key.has_value()) << error;
  EXPECT_EQ(Cmp(key->modulus, LoadPublic("keys/test/package_test_public.key")
                                  .modulus),
            0);
}

TEST(PackageKeyFiles, MismatchedPrivateExponentIsRefused) {
  const std::string path = ::testing::TempDir() + "/mismatched.key";
  {
    std::ofstream out(path);
    out << "# comment\n"
        << "modulus=3233\nexponent_bits=4,0\nprivate_exponent=2752\n";
  }
  std::string error;
  EXPECT_FALSE(ReadPrivateKeyFile(path, &error).has_value());
  EXPECT_NE(error.find("does not match"), std::string::npos);
  {
    std::ofstream out(path);  // 3233 = 61 * 53, e = 17, d = 2753
    out << "modulus=3233\nexponent_bits=4,0\nprivate_exponent=2753\n";
  }
  EXPECT_TRUE(ReadPrivateKeyFile(path, &error).has_value()) << error;
  {
    std::ofstream out(path);
    // A line without '=' makes the whole file unreadable.
    out << "modulus 3233\n";
  }
  EXPECT_FALSE(ReadPrivateKeyFile(path, &error).has_value());
  // A missing file is refused too.
  EXPECT_FALSE(ReadPrivateKeyFile(path + ".missing", &error).has_value());
  std::remove(path.c_str());
}

TEST(DeCrypt, ZeroAndOneAreFixedPoints) {
  for (const TPackageKey& key :
       {BuiltInPackageKey(), LoadPublic("keys/test/package_test_public.key"),
        *ParsePackageKey("3233", "117,50,3,0", nullptr)}) {
    // For a nonzero exponent, 0 and 1 map to themselves.
    EXPECT_TRUE(IsZero(DeCryptWithKey(key, Broad0())));
    EXPECT_EQ(BroadToStr(DeCryptWithKey(key, Broad1())), "1");
  }
  EXPECT_TRUE(IsZero(DeCrypt(Broad0())));
  EXPECT_EQ(BroadToStr(DeCrypt(Broad1())), "1");
}

TEST(DeCrypt, SmallTextbookKey) {
  // n = 3233, e = 17: 65^17 mod 3233 = 2790.
  auto key = ParsePackageKey("3233", "4,0", nullptr);
  ASSERT_TRUE(key.has_value());
  EXPECT_EQ(BroadToStr(DeCryptWithKey(*key, StrToBroad("65"))), "2790");
}

TEST(DeCrypt, BitsAbove117DoNotTakePart) {
  auto key = ParsePackageKey("3233", "4,0", nullptr);
  ASSERT_TRUE(key.has_value());
  TPackageKey wide = *key;
  // Setting bits 118 and 119 must not change any result, since the loop starts at bit 117.
  wide.exponent.set(118);
  wide.exponent.set(119);
  for (const char* s : {"2", "65", "3000"}) {
    EXPECT_EQ(Cmp(DeCryptWithKey(wide, StrToBroad(s)),
                  DeCryptWithKey(*key, StrToBroad(s))),
              0);
  }
}

TEST(DeCrypt, MatchesAnIndependentModularExponentiation) {
  const TPackageKey key = LoadPublic("keys/test/package_test_public.key");
  // A large exponent exercises the multiply step on many bits.
  auto wide = ParsePackageKey(BroadToStr(key.modulus),
                              "117,101,90,64,33,17,16,5,1,0", nullptr);
  ASSERT_TRUE(wide.has_value());
  std::unique_ptr<BN_CTX, void (*)(BN_CTX*)> ctx(BN_CTX_new(), BN_CTX_free);
  // A fixed seed keeps the random inputs the same on every run.
  std::mt19937_64 random(7);
  for (const TPackageKey& k : {key, *wide}) {
    BIGNUM* n = nullptr;
    BN_dec2bn(&n, BroadToStr(k.modulus).c_str());
    BIGNUM* e = BN_new();
    // Only bits up to 117 are copied, matching the bits DeCryptWithKey uses.
    for (int bit = 0; bit <= kKeyTopExponentBit; ++bit) {
      if (k.exponent.test(bit)) BN_set_bit(e, bit);
    }
    for (int round = 0; round < 20; ++round) {
      std::string digits;
      // 70 random digits can exceed the modulus; both sides reduce modulo N.
      for (int i = 0; i < 70; ++i) digits.push_back('0' + random() % 10);
      BIGNUM* s = nullptr;
      BN_dec2bn(&s, digits.c_str());
      BIGNUM* r = BN_new();
      BN_mod_exp(r, s, e, n, ctx.get());
      char* expected = BN_bn2dec(r);
      EXPECT_EQ(BroadToStr(DeCryptWithKey(k, StrToBroad(digits))), expected);
      // BN_bn2dec allocates the text, so it is freed with OPENSSL_free.
      OPENSSL_free(expected);
      BN_free(r);
      BN_free(s);
    }
    BN_free(e);
    BN_free(n);
  }
}

TEST(DeCrypt, UndoesTheTestPrivateKey) {
  std::string error;
  auto private_key = ReadPrivateKeyFile(
      SourceDir() + "/keys/test/package_test_private.key", &error);
  ASSERT_TRUE(private_key.has_value()) << error;
  const TPackageKey key = LoadPublic("keys/test/package_test_public.key");
  const TBroadint message =
      StrToBroad("1461501637330902918203684832716283019655932542975");  // 2^160-1
  const TBroadint signature =
      Power(message, private_key->private_exponent, private_key->modulus);
  EXPECT_EQ(Cmp(DeCryptWithKey(key, signature), message), 0);
}

#ifdef VEL_BUILT_IN_KEY_FILE
// Built only when the build defines VEL_BUILT_IN_KEY_FILE; compares both the modulus and the
// exponent bits.
TEST(BuiltInKey, IsTheConfiguredKeyFile) {
  std::string error;
  auto configured = ReadPublicKeyFile(VEL_BUILT_IN_KEY_FILE, &error);
  ASSERT_TRUE(configured.has_value()) << error;
  EXPECT_EQ(Cmp(BuiltInPackageKey().modulus, configured->modulus), 0);
  EXPECT_EQ(BuiltInPackageKey().exponent, configured->exponent);
}
#endif

}  // namespace
}  // namespace vel
