/*
 * Tests the package file format end to end. Packages are built with the test signing helpers,
 * inflated back from memory or through custom readers, and the trailer's signature is checked
 * against the test public key. Damage cases cut, flip or extend the compressed bytes, and require
 * that inflating always ends and never gives a genuine verdict for changed content. A fixture
 * signs one payload and re-packs it with arbitrary signature text to probe how the signature field
 * is judged. The last tests pin down how a 20-byte digest maps to a large number and how the two
 * are compared.
 */
#include "base/update/package_file.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <string>

#include "base/short_string.h"
#include "base/update/package_signature.h"
#include "base/update/update_test_util.h"

namespace vel {
namespace {

using test::PackWithSignatureText;
using test::SamplePayload;
using test::SignedPackage;
using test::TestPrivateKey;
using test::TestPublicKey;

// Wraps InflatePackageBytes, drops the error text and hands the outcome back through the pointer.
std::string Inflate(const std::string& compressed, InflateOutcome* outcome,
                    size_t limit = kMaxPackageContentSize) {
  std::string content, error;
  *outcome = InflatePackageBytes(compressed, limit, &content, &error);
  return content;
}

SignatureVerdict Verify(const std::string& content) {
  // Treats the last kTrailerSize bytes as the trailer, so the content must be at least that long;
  // callers check this first where it could be shorter.
  const std::string_view payload(content.data(), content.size() - kTrailerSize);
  return CheckPackageSignature(
      payload,
      reinterpret_cast<const uint8_t*>(content.data() + payload.size()),
      TestPublicKey());
}

// ---- Writer and reader together --------------------------------------------

TEST(PackageFile, WrittenPackageReadsBackWithTrailerAndSignature) {
  const std::string payload = SamplePayload(300000, 1);
  const std::string file = SignedPackage(payload, "Release 2013/4");
  InflateOutcome outcome;
  const std::string content = Inflate(file, &outcome);
  ASSERT_EQ(outcome, InflateOutcome::kOk);
  // The content is exactly the payload followed by one trailer, with nothing padded or dropped.
  ASSERT_EQ(content.size(), payload.size() + kTrailerSize);
  EXPECT_EQ(content.substr(0, payload.size()), payload);
  TVersionRecord trailer{};
  std::memcpy(&trailer, content.data() + payload.size(), kTrailerSize);
  EXPECT_EQ(ShortStringView(trailer.Marker, 8), "TarvoKey");
  EXPECT_EQ(ShortStringView(trailer.VersionText, 48), "Release 2013/4");
  const int32_t year = trailer.Year;  // packed: compare a copy
  EXPECT_EQ(year, 2013);
  const std::string_view signature = ShortStringView(trailer.Signature, 150);
  EXPECT_FALSE(signature.empty());
  // The signature is stored as plain decimal digits with no leading zero.
  EXPECT_EQ(signature.find_first_not_of("0123456789"), std::string::npos);
  EXPECT_NE(signature.front(), '0');
  EXPECT_EQ(Verify(content), SignatureVerdict::kGenuine);
}

TEST(PackageFile, EmptyPayloadIsSignedToo) {
  InflateOutcome outcome;
  const std::string content = Inflate(SignedPackage(""), &outcome);
  ASSERT_EQ(outcome, InflateOutcome::kOk);
  // With no payload the content is the trailer alone, yet it still carries a valid signature of
  // the empty payload.
  ASSERT_EQ(content.size(), kTrailerSize);
  EXPECT_EQ(Verify(content), SignatureVerdict::kGenuine);
}

TEST(PackageFile, WriterRefusesAKeyTooSmallForADigest) {
  // A four-digit modulus is far below any 20-byte digest, so the writer must refuse before
  // signing.
  TPrivatePackageKey small{StrToBroad("3233"), StrToBroad("2753")};
  std::string error;
  EXPECT_FALSE(WritePackageFile("x", test::SampleVersion("v"), small, 6, &error)
                   .has_value());
  EXPECT_FALSE(error.empty());
}

// ---- Reader: damaged input -------------------------------------------------

TEST(PackageFileCorruption, NotZlibIsCorrupt) {
  // Neither a zip header, a run of 0xFF bytes nor a gzip header is a valid zlib header.
  for (const std::string& input :
       {std::string("PK\x03\x04 this is a zip"), std::string(1000, '\xFF'),
        std::string("\x1F\x8B\x08\x00", 4) /* gzip header */}) {
    std::string content, error;
    EXPECT_EQ(InflatePackageBytes(input, kMaxPackageContentSize, &content,
                                  &error),
              InflateOutcome::kCorrupt);
    EXPECT_FALSE(error.empty());
  }
}

TEST(PackageFileCorruption, EmptyInputGivesEmptyContent) {
  InflateOutcome outcome;
  // Empty input is treated like a stream cut before its first byte: kOk with nothing decompressed.
  EXPECT_TRUE(Inflate("", &outcome).empty());
  EXPECT_EQ(outcome, InflateOutcome::kOk);
}

TEST(PackageFileCorruption, EveryTruncationEndsAndNeverVerifies) {
  const std::string payload = SamplePayload(20000, 2);
  const std::string file = SignedPackage(payload);
  // The step grows with the cut: 0 through 8 one by one, then 10, and later from 80 to 91, for
  // example. Short files are covered densely and long ones in fewer rounds.
  for (size_t cut = 0; cut < file.size(); cut += 1 + cut / 8) {
    InflateOutcome outcome;
    const std::string content = Inflate(file.substr(0, cut), &outcome);
    // A truncated stream is never an error for the reader; only the signature check can reject it.
    ASSERT_EQ(outcome, InflateOutcome::kOk) << "cut at " << cut;
    // Only the very end (end-of-block code and the Adler-32 check) may be
    // missing for the content to be complete.
    if (content.size() == payload.size() + kTrailerSize) {
      EXPECT_GE(cut, file.size() - 8);
    } else if (content.size() >= kTrailerSize) {
      // Any shorter content that still holds a trailer-sized tail must fail verification.
      EXPECT_NE(Verify(content), SignatureVerdict::kGenuine) << cut;
    }
  }
}

TEST(PackageFileCorruption, FlippedBitsAreDetectedOrChangeTheContent) {
  const std::string payload = SamplePayload(20000, 3);
  const std::string file = SignedPackage(payload);
  // One bit (0x10) is flipped every 97 bytes, each time on a fresh copy of the file.
  for (size_t position = 0; position < file.size(); position += 97) {
    std::string damaged = file;
    damaged[position] ^= 0x10;
    InflateOutcome outcome;
    const std::string content = Inflate(damaged, &outcome);
    if (outcome == InflateOutcome::kOk && content.size() >= kTrailerSize) {
      // zlib's check value catches the damage unless it sits in the check
      // value itself (then the stream is reported as corrupt, never ok).
      EXPECT_NE(Verify(content), SignatureVerdict::kGenuine) << position;
    } else {
      // Damage may be reported as corrupt or leave too little content, but it must never push the
      // content past the limit.
      EXPECT_NE(outcome, InflateOutcome::kTooLarge);
    }
  }
  std::string bad_check = file;
  // The last byte belongs to the Adler-32 check value, so changing it alone must give kCorrupt.
  bad_check.back() ^= 1;
  InflateOutcome outcome;
  Inflate(bad_check, &outcome);
  EXPECT_EQ(outcome, InflateOutcome::kCorrupt);
}

TEST(PackageFileCorruption, BytesAfterTheStreamAreIgnored) {
  const std::string payload = SamplePayload(5000, 4);
  InflateOutcome outcome;
  const std::string content =
      Inflate(SignedPackage(payload) + "trailing garbage", &outcome);
  ASSERT_EQ(outcome, InflateOutcome::kOk);
  EXPECT_EQ(Verify(content), SignatureVerdict::kGenuine);
}

TEST(PackageFileCorruption, ContentAboveTheLimitIsRefused) {
  const std::string payload(100000, 'a');
  const std::string file = SignedPackage(payload);
  InflateOutcome outcome;
  // Exact boundary: a limit one byte under payload plus trailer fails, and a limit exactly equal
  // passes.
  Inflate(file, &outcome, payload.size() + kTrailerSize - 1);
  EXPECT_EQ(outcome, InflateOutcome::kTooLarge);
  Inflate(file, &outcome, payload.size() + kTrailerSize);
  EXPECT_EQ(outcome, InflateOutcome::kOk);
}

TEST(PackageFileCorruption, ReadErrorIsReported) {
  int calls = 0;
  TByteReader failing = [&calls](void*, size_t, std::string* error) -> long {
    ++calls;
    *error = "disk on fire";
    return -1;
  };
  std::string content, error;
  EXPECT_EQ(InflatePackage(failing, 1000, &content, &error),
            InflateOutcome::kReadError);
  EXPECT_EQ(error, "disk on fire");
  // A single call shows that a read error ends inflating at once, with the reader's own text
  // passed through.
  EXPECT_EQ(calls, 1);
}

TEST(PackageFileCorruption, ReaderDeliveringOneByteAtATimeWorks) {
  const std::string payload = SamplePayload(3000, 5);
  const std::string file = SignedPackage(payload);
  size_t position = 0;
  // Hands out one byte per call whatever size is asked for, so each inflate round has at most one
  // input byte and the progress checks are exercised.
  TByteReader trickle = [&](void* buffer, size_t, std::string*) -> long {
    if (position == file.size()) return 0;
    std::memcpy(buffer, file.data() + position++, 1);
    return 1;
  };
  std::string content, error;
  ASSERT_EQ(InflatePackage(trickle, kMaxPackageContentSize, &content, &error),
            InflateOutcome::kOk);
  EXPECT_EQ(Verify(content), SignatureVerdict::kGenuine);
}

// ---- Signature field -------------------------------------------------------

class SignatureFieldTest : public ::testing::Test {
 protected:
  // Each test starts from the same payload, its digest and its genuine signature under the test
  // private key.
  void SetUp() override {
    payload_ = SamplePayload(4000, 6);
    digest_ = PackageDigest(payload_);
    signature_ = SignDigest(digest_, TestPrivateKey());
  }

  // Packs the payload with the given text in the signature field and verifies it; inflating must
  // succeed whatever the text.
  SignatureVerdict VerifyText(const std::string& text) {
    InflateOutcome outcome;
    const std::string content =
        Inflate(PackWithSignatureText(payload_, text), &outcome);
    EXPECT_EQ(outcome, InflateOutcome::kOk);
    return Verify(content);
  }

  std::string payload_;
  TPackageDigest digest_;
  std::string signature_;
};

TEST_F(SignatureFieldTest, GenuineSignatureAndLeadingZeros) {
  EXPECT_EQ(VerifyText(signature_), SignatureVerdict::kGenuine);
  // Leading zeros do not change the number, even when they fill all 150 places.
  EXPECT_EQ(VerifyText("000" + signature_), SignatureVerdict::kGenuine);
  EXPECT_EQ(VerifyText(std::string(150 - signature_.size(), '0') + signature_),
            SignatureVerdict::kGenuine);
}

TEST_F(SignatureFieldTest, ChangedPayloadByteMismatches) {
  payload_[1234] ^= 1;
  EXPECT_EQ(VerifyText(signature_), SignatureVerdict::kMismatch);
}

TEST_F(SignatureFieldTest, MalformedFieldsAreRefused) {
  const std::string modulus = BroadToStr(TestPublicKey().modulus);
  // Text with a stray character, a sign or a blank is malformed, and so is any number at or above
  // the modulus; the 150-digit case exceeds any modulus of at most 74 digits.
  const std::string cases[] = {
      signature_ + "x",
      "-" + signature_,
      " " + signature_,
      modulus,                                           // equal to N
      BroadToStr(Add(TestPublicKey().modulus, Broad1())),  // above N
      "1" + std::string(149, '0'),                       // 150 digits
  };
  for (const std::string& text : cases) {
    EXPECT_EQ(VerifyText(text), SignatureVerdict::kMalformed) << text;
  }
}

TEST_F(SignatureFieldTest, LengthByteAbove150IsMalformed) {
  std::string content = payload_;
  TVersionRecord trailer = test::SampleVersion("x");
  WriteShortString(trailer.Signature, 150, signature_);
  // The length byte claims 151 characters, one more than the field holds.
  trailer.Signature[0] = 151;
  content.append(reinterpret_cast<const char*>(&trailer), kTrailerSize);
  EXPECT_EQ(Verify(content), SignatureVerdict::kMalformed);
}

TEST_F(SignatureFieldTest, EmptyFieldMismatches) {
  // Unlike the malformed texts, an empty field is judged a mismatch.
  EXPECT_EQ(VerifyText(""), SignatureVerdict::kMismatch);
}

TEST_F(SignatureFieldTest, NonZeroTwentyFirstByteFailsEvenWithMatchingDigest) {
  // M = D + k * 256^20: the low 20 bytes are the digest, the rest is not 0.
  TBroadint shift = Broad1();
  // shift becomes 256^20, the weight of the byte just above the 20 digest bytes.
  for (int i = 0; i < 20; ++i) shift = Mul(shift, Broad256());
  for (Integer k : {1, 255, 65536}) {
    const TBroadint m = Add(DigestToBroad(digest_), Mul(IntToBroad(k), shift));
    // m must stay below the modulus so that decryption returns m itself, as the next check
    // confirms.
    ASSERT_LT(Cmp(m, TestPublicKey().modulus), 0);
    const std::string forged = BroadToStr(Power(
        m, TestPrivateKey().private_exponent, TestPrivateKey().modulus));
    EXPECT_EQ(BroadToStr(DeCryptWithKey(TestPublicKey(), StrToBroad(forged))),
              BroadToStr(m));
    // The decrypted value ends in the digest and is still refused, so the check requires every
    // higher byte to be zero.
    EXPECT_EQ(VerifyText(forged), SignatureVerdict::kMismatch) << k;
  }
}

TEST(DigestComparison, ChecksEveryByteInOrder) {
  TPackageDigest digest{};
  // Distinct byte values, such as 1, 14 and 27, up to 248 at index 19, so a misplaced byte would
  // show.
  for (size_t i = 0; i < digest.size(); ++i) digest[i] = static_cast<uint8_t>(i * 13 + 1);
  const TBroadint m = DigestToBroad(digest);
  EXPECT_TRUE(DecryptedMatchesDigest(m, digest));
  for (size_t i = 0; i < digest.size(); ++i) {
    TPackageDigest other = digest;
    // Flipping the top bit of any single byte must break the match.
    other[i] ^= 0x80;
    EXPECT_FALSE(DecryptedMatchesDigest(m, other)) << "byte " << i;
  }
  // Byte order: D[0] is the most significant byte.
  TPackageDigest one{};
  one[19] = 1;
  EXPECT_EQ(BroadToStr(DigestToBroad(one)), "1");
  // 256 has a zero low byte with a 1 above it, so it differs from the digest whose last byte is 1.
  EXPECT_FALSE(DecryptedMatchesDigest(Broad256(), one));
}

TEST(DigestComparison, Sha1OfKnownText) {
  // FIPS 180-1 example: SHA-1("abc").
  const TPackageDigest digest = PackageDigest("abc");
  const uint8_t expected[20] = {0xA9, 0x99, 0x3E, 0x36, 0x47, 0x06, 0x81,
                                0x6A, 0xBA, 0x3E, 0x25, 0x71, 0x78, 0x50,
                                0xC2, 0x6C, 0x9C, 0xD0, 0xD8, 0x9D};
  EXPECT_EQ(std::memcmp(digest.data(), expected, 20), 0);
}

}  // namespace
}  // namespace vel
