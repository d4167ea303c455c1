// Helpers shared by the update tests: a temporary directory, the test key
// pair, signed test packages and an in-memory stand-in for the package
// manager.
#ifndef VEL_BASE_UPDATE_UPDATE_TEST_UTIL_H_
#define VEL_BASE_UPDATE_UPDATE_TEST_UTIL_H_

#include <string>
#include <vector>

#include "base/update/ed25519_key.h"
#include "base/update/package_key.h"
#include "base/update/package_updater.h"
#include "base/version_record.h"

namespace vel::test {

// A fresh directory under TMPDIR (or /tmp), removed with its content.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  // Ends in "/".
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// The committed test key pair (keys/test under VEL_SOURCE_DIR).
const TPackageKey& TestPublicKey();
const TPrivatePackageKey& TestPrivateKey();
std::string SourceDir();

// The committed Ed25519 test pair, and a second pair that no build trusts
// (keys/test).
const TEd25519PrivateKey& Ed25519TestPrivateKey();
const TEd25519PrivateKey& Ed25519OtherPrivateKey();

// The signature file of `package_file` under `file_name`, made with `key`
// (default: the Ed25519 test key).
std::string SignatureFileFor(const std::string& file_name,
                             const std::string& package_file,
                             const TEd25519PrivateKey& key =
                                 Ed25519TestPrivateKey());

// A CA and a server certificate for 127.0.0.1 signed by it, made with the
// openssl command line into `directory`: ca.pem, server.pem, server.key.
// Also self.pem and self.key, a self-signed certificate for 127.0.0.1 that
// no CA vouches for. Throws when openssl fails.
void MakeTestCertificates(const std::string& directory);

// A version record as the publisher writes it.
TVersionRecord SampleVersion(const std::string& text);

// A payload of `size` bytes that compresses like real package data.
std::string SamplePayload(size_t size, unsigned seed);

// Payload and trailer with a decimal signature of the given text written
// into the Signature field (no signing), compressed as one zlib stream.
std::string PackWithSignatureText(const std::string& payload,
                                  const std::string& signature_text);

// A package correctly signed with the test key.
std::string SignedPackage(const std::string& payload,
                          const std::string& version_text = "Test");

std::string ReadFileOrEmpty(const std::string& path);
void WriteFileOrDie(const std::string& path, const std::string& data);
bool FileExists(const std::string& path);
// Names in `directory` (without "." and ".."), sorted.
std::vector<std::string> ListDirectory(const std::string& directory);

// The package manager's fields as the update sees them.
class FakeUpdateContext : public TUpdateContext {
 public:
  std::string GetDataDirectory() const override { return data_directory; }
  std::string GetCurrentFileName() const override { return current_file_name; }
  void SetLastError(const std::string& text) override { last_error = text; }
  void SetTrailer(const TVersionRecord& record) override {
    trailer = record;
    trailer_set = true;
  }

  std::string data_directory;
  std::string current_file_name;
  std::string last_error = "unchanged";
  TVersionRecord trailer{};
  bool trailer_set = false;
};

}  // namespace vel::test

#endif  // VEL_BASE_UPDATE_UPDATE_TEST_UTIL_H_
