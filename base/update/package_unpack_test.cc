// Unpack of downloaded packages against a stand-in for the package manager.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zlib.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/short_string.h"
#include "base/update/package_file.h"
#include "base/update/package_signature.h"
#include "base/update/package_updater.h"
#include "base/update/update_test_util.h"

namespace vel {
namespace {

using test::FakeUpdateContext;
using test::FileExists;
using test::ListDirectory;
using test::ReadFileOrEmpty;
using test::SamplePayload;
using test::SignedPackage;
using test::TempDir;
using test::WriteFileOrDie;

// Must match the updater's text for a refused trailer signature byte for byte, including its
// non-ASCII byte, because every refusal check compares last_error exactly.
constexpr const char kSignatureText[] =
    "Signatur stimmt nicht mit Dateiinhalt \xFC" "berein";

// Each test gets a fresh temporary data directory wired into the fake context and its own copy of
// payload_; Unpack here builds the updater without the Ed25519 key that ModernUnpackTest passes.
class UnpackTest : public ::testing::Test {
 protected:
  void SetUp() override { context_.data_directory = dir_.path(); }

  // A new updater on every call, so nothing carries over between calls inside one test; results
  // and texts arrive only through context_.
  Integer Unpack(const std::string& name) {
    TPackageUpdater updater(context_, test::TestPublicKey());
    return updater.Unpack(name);
  }

  // dir_.path() is joined to names without a separator, the same way the updater joins its data
  // directory to file names.
  void Put(const std::string& name, const std::string& data) {
    WriteFileOrDie(dir_.path() + name, data);
  }

  // Checks that the directory holds exactly `names` (no temporary files).
  void ExpectFiles(const std::vector<std::string>& names) {
    EXPECT_EQ(ListDirectory(dir_.path()), names);
  }

  TempDir dir_;
  FakeUpdateContext context_;
  const std::string payload_ = SamplePayload(200000, 11);
};

// Besides code 0 and the Ok text, the downloaded .lbz must stay untouched, the trailer must reach
// the context and the written .lbd must be readable by its owner.
TEST_F(UnpackTest, GoodPackageIsWrittenAsLbdAndKeepsTheDownload) {
  const std::string file = SignedPackage(payload_, "Release 1312");
  Put("SERV1312.lbz", file);
  EXPECT_EQ(Unpack("SERV1312.lbz"), 0);
  EXPECT_EQ(context_.last_error, "Ok");
  EXPECT_EQ(ReadFileOrEmpty(dir_.path() + "SERV1312.lbd"), payload_);
  EXPECT_EQ(ReadFileOrEmpty(dir_.path() + "SERV1312.lbz"), file);
  ASSERT_TRUE(context_.trailer_set);
  EXPECT_EQ(ShortStringView(context_.trailer.VersionText, 48), "Release 1312");
  for (uint8_t byte : context_.trailer.Reserved) ASSERT_EQ(byte, 0);
  struct stat info;
  ASSERT_EQ(::stat((dir_.path() + "SERV1312.lbd").c_str(), &info), 0);
  EXPECT_NE(info.st_mode & S_IRUSR, 0u);
  ExpectFiles({"SERV1312.lbd", "SERV1312.lbz"});
}

// UnpackTargetName appends .lbd when the name has no dot.
TEST_F(UnpackTest, NameWithoutExtensionGetsLbdAppended) {
  Put("SERV1312", SignedPackage(payload_));
  EXPECT_EQ(Unpack("SERV1312"), 0);
  EXPECT_EQ(ReadFileOrEmpty(dir_.path() + "SERV1312.lbd"), payload_);
}

// Source and target share one name: the package is read and inflated completely before
// WriteFileAtomically replaces it, so the file ends up holding only the payload.
TEST_F(UnpackTest, LbdNameIsReplacedByItsPayload) {
  Put("SERV1312.lbd", SignedPackage(payload_));
  EXPECT_EQ(Unpack("SERV1312.lbd"), 0);
  EXPECT_EQ(ReadFileOrEmpty(dir_.path() + "SERV1312.lbd"), payload_);
  ExpectFiles({"SERV1312.lbd"});
}

TEST_F(UnpackTest, ExistingTargetIsReplaced) {
  Put("SERV1312.lbd", "old content");
  Put("SERV1312.lbz", SignedPackage(payload_));
  EXPECT_EQ(Unpack("SERV1312.lbz"), 0);
  EXPECT_EQ(ReadFileOrEmpty(dir_.path() + "SERV1312.lbd"), payload_);
}

TEST_F(UnpackTest, ChangedPayloadByteFailsButTheTrailerArrives) {
  std::string changed = payload_;
  // Flipping one bit of byte 4711 changes the SHA-1 digest, so the trailer signed for the original
  // payload no longer matches.
  changed[4711] ^= 0x01;
  // Sign the original, ship the changed payload with the original trailer.
  InflateOutcome outcome;
  std::string content, error;
  // Inflating a signed package gives payload plus trailer; overwriting the first changed.size()
  // bytes keeps the original trailer at the end, and recompressing at level 6 yields a valid zlib
  // stream again.
  outcome = InflatePackageBytes(SignedPackage(payload_, "Forged"),
                                kMaxPackageContentSize, &content, &error);
  ASSERT_EQ(outcome, InflateOutcome::kOk);
  content.replace(0, changed.size(), changed);
  uLongf size = compressBound(content.size());
  std::string file(size, '\0');
  ASSERT_EQ(compress2(reinterpret_cast<Bytef*>(file.data()), &size,
                      reinterpret_cast<const Bytef*>(content.data()),
                      content.size(), 6),
            Z_OK);
  file.resize(size);
  Put("SERV1312.lbz", file);
  // Refused with 13, yet the trailer was already handed to the context, because Unpack calls
  // SetTrailer before checking the signature; no .lbd appears.
  EXPECT_EQ(Unpack("SERV1312.lbz"), 13);
  EXPECT_EQ(context_.last_error, kSignatureText);
  ASSERT_TRUE(context_.trailer_set);
  EXPECT_EQ(ShortStringView(context_.trailer.VersionText, 48), "Forged");
  ExpectFiles({"SERV1312.lbz"});
}

TEST_F(UnpackTest, SignatureFieldVariants) {
  const TPackageDigest digest = PackageDigest(payload_);
  const std::string signature = SignDigest(digest, test::TestPrivateKey());
  // shift is 256^20; the signed value M + shift agrees with the digest in its lowest 20 base-256
  // digits and has a 1 above them, the case for DecryptedMatchesDigest's final zero check.
  TBroadint shift = Broad1();
  for (int i = 0; i < 20; ++i) shift = Mul(shift, Broad256());
  const std::string twenty_first_byte = BroadToStr(
      Power(Add(DigestToBroad(digest), shift),
            test::TestPrivateKey().private_exponent,
            test::TestPrivateKey().modulus));
  // Accepted: the plain signature and the same with leading zeros. Refused: the value with an
  // extra digit above the digest, an appended 0 (ten times the number), a letter in place of the
  // eleventh digit, the modulus itself, 150 nines at the field's full capacity, and an empty
  // field.
  struct Case {
    std::string field;
    Integer code;
  } cases[] = {
      {signature, 0},
      {"0000000" + signature, 0},
      {twenty_first_byte, 13},
      {signature + "0", 13},
      {signature.substr(0, 10) + "a" + signature.substr(11), 13},
      {BroadToStr(test::TestPublicKey().modulus), 13},
      {std::string(150, '9'), 13},
      {"", 13},
  };
  for (const Case& c : cases) {
    // PackWithSignatureText writes the given text into the trailer's Signature field; the .lbd
    // left by an accepted case is removed so FileExists reflects only the current case.
    Put("SERV1312.lbz", test::PackWithSignatureText(payload_, c.field));
    ::unlink((dir_.path() + "SERV1312.lbd").c_str());
    EXPECT_EQ(Unpack("SERV1312.lbz"), c.code) << c.field;
    EXPECT_EQ(context_.last_error, c.code == 0 ? "Ok" : kSignatureText);
    EXPECT_EQ(FileExists(dir_.path() + "SERV1312.lbd"), c.code == 0);
  }
}

// Decompression fails before a trailer exists, so SetTrailer is never called and the text starts
// with the DecompressStream prefix.
TEST_F(UnpackTest, NotZlibFailsWithDecompressText) {
  Put("SERV1312.lbz", "This is plain text, not a compressed package.");
  EXPECT_EQ(Unpack("SERV1312.lbz"), 13);
  EXPECT_EQ(context_.last_error.rfind("DecompressStream: ", 0), 0u)
      << context_.last_error;
  EXPECT_FALSE(context_.trailer_set);
  ExpectFiles({"SERV1312.lbz"});
}

TEST_F(UnpackTest, ContentShorterThanATrailer) {
  // 255 is one byte short of the 256-byte trailer, so every length here is refused after
  // inflating, not by zlib.
  for (size_t length : {size_t{0}, size_t{1}, size_t{255}}) {
    const std::string content(length, 'x');
    uLongf size = compressBound(content.size());
    std::string file(size, '\0');
    ASSERT_EQ(compress2(reinterpret_cast<Bytef*>(file.data()), &size,
                        reinterpret_cast<const Bytef*>(content.data()),
                        content.size(), 6),
              Z_OK);
    file.resize(size);
    Put("SERV1312.lbz", file);
    EXPECT_EQ(Unpack("SERV1312.lbz"), 13) << length;
    EXPECT_EQ(context_.last_error, "Gepackte Datei zu kurz.");
  }
  // An empty file gets the same too-short text as the compressed short contents, not a
  // decompression error.
  Put("empty.lbz", "");
  EXPECT_EQ(Unpack("empty.lbz"), 13);
  EXPECT_EQ(context_.last_error, "Gepackte Datei zu kurz.");
  EXPECT_FALSE(context_.trailer_set);
}

// Half a zlib stream is expected to be refused by the signature check rather than by
// decompression.
TEST_F(UnpackTest, TruncatedDownloadFailsTheSignature) {
  const std::string file = SignedPackage(payload_);
  Put("SERV1312.lbz", file.substr(0, file.size() / 2));
  EXPECT_EQ(Unpack("SERV1312.lbz"), 13);
  EXPECT_EQ(context_.last_error, kSignatureText);
  ExpectFiles({"SERV1312.lbz"});
}

// The name check is Unpack's first step, so code 5 comes before any file is opened: the loaded
// .lbd keeps its content and no trailer is set.
TEST_F(UnpackTest, TargetEqualToTheLoadedPackageIsRefused) {
  context_.current_file_name = "SERV1312.lbd";
  Put("SERV1312.lbd", "loaded library");
  Put("SERV1312.lbz", SignedPackage(payload_));
  EXPECT_EQ(Unpack("SERV1312.lbz"), 5);
  EXPECT_EQ(context_.last_error, "Zieldatei SERV1312.lbd ist bereits aktiviert");
  EXPECT_EQ(ReadFileOrEmpty(dir_.path() + "SERV1312.lbd"), "loaded library");
  EXPECT_FALSE(context_.trailer_set);
  // The comparison is exact: another letter case is a different file.
  context_.current_file_name = "serv1312.lbd";
  EXPECT_EQ(Unpack("SERV1312.lbz"), 0);
}

// Code 3, with the full path in the FileStream.Create text.
TEST_F(UnpackTest, MissingFileCannotBeOpened) {
  EXPECT_EQ(Unpack("SERV9999.lbz"), 3);
  EXPECT_EQ(context_.last_error.rfind("FileStream.Create: ", 0), 0u);
  EXPECT_NE(context_.last_error.find("SERV9999.lbz"), std::string::npos);
  // A directory, and a FIFO without a writer (which must not block the
  // unpack), are no package files.
  ASSERT_EQ(::mkdir((dir_.path() + "folder.lbz").c_str(), 0755), 0);
  ASSERT_EQ(::mkfifo((dir_.path() + "fifo.lbz").c_str(), 0600), 0);
  // Both get the fixed wording Unpack chooses when errno is EISDIR or EINVAL after
  // OpenRegularFile.
  for (const char* name : {"folder.lbz", "fifo.lbz"}) {
    EXPECT_EQ(Unpack(name), 3) << name;
    EXPECT_EQ(context_.last_error.rfind("FileStream.Create: ", 0), 0u) << name;
    EXPECT_NE(context_.last_error.find("keine gew\xF6hnliche Datei"), std::string::npos)
        << context_.last_error;
  }
}

TEST_F(UnpackTest, UnwritableTargetFailsWith5AndLeavesNoTemporaryFile) {
  // A directory in the target's place cannot be replaced by a file.
  ASSERT_EQ(::mkdir((dir_.path() + "SERV1312.lbd").c_str(), 0755), 0);
  // The signature is valid, so the failure comes from WriteFileAtomically, reported as code 5 with
  // a text naming the target; the listing proves no temporary file remains.
  Put("SERV1312.lbz", SignedPackage(payload_));
  EXPECT_EQ(Unpack("SERV1312.lbz"), 5);
  EXPECT_NE(context_.last_error.find("SERV1312.lbd"), std::string::npos);
  EXPECT_NE(context_.last_error, "Ok");
  ExpectFiles({"SERV1312.lbd", "SERV1312.lbz"});
}

TEST_F(UnpackTest, ContentAboveTheLimitFailsWith13) {
  // A small stream that inflates to just over the limit: zeros compress
  // about a thousandfold.
  z_stream stream{};
  ASSERT_EQ(deflateInit(&stream, 1), Z_OK);
  std::string file;
  std::vector<unsigned char> zeros(1 << 20, 0);
  std::vector<unsigned char> out(1 << 16);
  const size_t total = kMaxPackageContentSize + 1;
  // Feeds the zeros in 1 MiB steps with Z_FINISH on the last step, and drains 64 KiB of output at
  // a time until deflate leaves output space unused.
  for (size_t done = 0; done < total;) {
    const size_t n = std::min(zeros.size(), total - done);
    done += n;
    stream.next_in = zeros.data();
    stream.avail_in = static_cast<uInt>(n);
    const int flush = done == total ? Z_FINISH : Z_NO_FLUSH;
    do {
      stream.next_out = out.data();
      stream.avail_out = static_cast<uInt>(out.size());
      deflate(&stream, flush);
      file.append(reinterpret_cast<char*>(out.data()),
                  out.size() - stream.avail_out);
    } while (stream.avail_out == 0);
  }
  deflateEnd(&stream);
  Put("huge.lbz", file);
  EXPECT_EQ(Unpack("huge.lbz"), 13);
  EXPECT_EQ(context_.last_error.rfind("DecompressStream: ", 0), 0u);
  // The error text must name the limit as a decimal number.
  EXPECT_NE(context_.last_error.find("268435456"), std::string::npos)
      << context_.last_error;
  ExpectFiles({"huge.lbz"});
}

// Builds with an Ed25519 key: the package file needs a valid signature file
// beside it, whatever its trailer signature says.
class ModernUnpackTest : public UnpackTest {
 protected:
  // Passes the public half of the Ed25519 test key, which turns on the signature-file check in
  // Unpack.
  Integer UnpackModern(const std::string& name) {
    TPackageUpdater updater(context_, test::TestPublicKey(),
                            &test::Ed25519TestPrivateKey().public_key);
    return updater.Unpack(name);
  }
};

// Both checks pass: the .sig made for this name and these bytes, and the trailer signature inside
// the package.
TEST_F(ModernUnpackTest, BothSignaturesValidUnpacks) {
  const std::string file = SignedPackage(payload_, "Release 1312");
  Put("SERV1312.lbz", file);
  Put("SERV1312.lbz.sig", test::SignatureFileFor("SERV1312.lbz", file));
  EXPECT_EQ(UnpackModern("SERV1312.lbz"), 0) << context_.last_error;
  EXPECT_EQ(context_.last_error, "Ok");
  EXPECT_EQ(ReadFileOrEmpty(dir_.path() + "SERV1312.lbd"), payload_);
  ASSERT_TRUE(context_.trailer_set);
  EXPECT_EQ(ShortStringView(context_.trailer.VersionText, 48), "Release 1312");
}

// flipped changes the byte at index 50 of a good signature file; the other-name case fails because
// the signed message includes the package's base name.
TEST_F(ModernUnpackTest, ValidTrailerWithoutAValidSignatureFileIsRefused) {
  const std::string file = SignedPackage(payload_, "Forged");
  const std::string good = test::SignatureFileFor("SERV1312.lbz", file);
  std::string flipped = good;
  flipped[50] ^= 0x01;
  const std::string refused =
      "Ed25519-Signatur ung\xFCltig: Signaturdatei SERV1312.lbz.sig ";
  struct Case {
    const char* what;
    bool present;
    std::string signature;
    const char* reason;  // start of the text after `refused`
  } cases[] = {
      {"missing", false, "", "fehlt"},
      {"empty", true, "", "ist fehlerhaft"},
      {"wrong bytes", true, flipped, "passt nicht"},
      {"another key", true,
       test::SignatureFileFor("SERV1312.lbz", file,
                              test::Ed25519OtherPrivateKey()),
       "wurde mit einem anderen Schl\xFCssel gemacht"},
      {"another file", true,
       test::SignatureFileFor("SERV1312.lbz", SignedPackage(payload_, "Other")),
       "passt nicht"},
      {"another name", true, test::SignatureFileFor("SERV1303.lbz", file),
       "passt nicht"},
      {"text", true, std::string(82, 'x'), "ist fehlerhaft"},
  };
  // The loaded package, which must stay as it is.
  context_.current_file_name = "SERV1309.lbd";
  Put("SERV1309.lbd", "loaded library");
  // Each case expects code 13 with the refusal prefix plus its reason, no trailer and no .lbd, and
  // leaves the loaded SERV1309.lbd and the .lbz as they were, since the Ed25519 check runs before
  // decompression.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ::unlink((dir_.path() + "SERV1312.lbz.sig").c_str());
    Put("SERV1312.lbz", file);
    if (c.present) Put("SERV1312.lbz.sig", c.signature);
    // Reset for every case, so a trailer set in an earlier case cannot hide one set now.
    context_.trailer_set = false;
    EXPECT_EQ(UnpackModern("SERV1312.lbz"), 13);
    EXPECT_EQ(context_.last_error.rfind(refused + c.reason, 0), 0u)
        << context_.last_error;
    EXPECT_FALSE(context_.trailer_set);
    EXPECT_FALSE(FileExists(dir_.path() + "SERV1312.lbd"));
    EXPECT_EQ(ReadFileOrEmpty(dir_.path() + "SERV1309.lbd"), "loaded library");
    EXPECT_EQ(ReadFileOrEmpty(dir_.path() + "SERV1312.lbz"), file);
  }
  // Only the .sig written by the last case remains.
  ExpectFiles({"SERV1309.lbd", "SERV1312.lbz", "SERV1312.lbz.sig"});
}

// The Ed25519 check passes, but 12345 is not the trailer's signature, so the RSA check still
// refuses: both checks must hold.
TEST_F(ModernUnpackTest, ValidSignatureFileDoesNotExcuseABadTrailer) {
  const std::string file = test::PackWithSignatureText(payload_, "12345");
  Put("SERV1312.lbz", file);
  Put("SERV1312.lbz.sig", test::SignatureFileFor("SERV1312.lbz", file));
  EXPECT_EQ(UnpackModern("SERV1312.lbz"), 13);
  EXPECT_EQ(context_.last_error, kSignatureText);
  EXPECT_FALSE(FileExists(dir_.path() + "SERV1312.lbd"));
}

// The signed bytes pass the Ed25519 check and are then refused by the inflater.
TEST_F(ModernUnpackTest, SignedGarbageStillFailsDecompression) {
  const std::string file = "not a zlib stream at all";
  Put("SERV1312.lbz", file);
  Put("SERV1312.lbz.sig", test::SignatureFileFor("SERV1312.lbz", file));
  EXPECT_EQ(UnpackModern("SERV1312.lbz"), 13);
  EXPECT_EQ(context_.last_error.rfind("DecompressStream: ", 0), 0u)
      << context_.last_error;
}

}  // namespace
}  // namespace vel
