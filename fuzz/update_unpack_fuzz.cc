// Arbitrary bytes as a downloaded package file: Unpack must end, answer one
// of its codes, and never write the target unless the signature holds; with
// an Ed25519 key and no signature file it must refuse them outright.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "base/update/package_file.h"
#include "base/update/package_key.h"
#include "base/update/package_updater.h"

namespace {

class FuzzContext : public vel::TUpdateContext {
 public:
  explicit FuzzContext(std::string dir) : dir_(std::move(dir)) {}
  std::string GetDataDirectory() const override { return dir_; }
  std::string GetCurrentFileName() const override { return "SERV0000.lbd"; }
  void SetLastError(const std::string& text) override { last_error = text; }
  void SetTrailer(const vel::TVersionRecord&) override {}
  std::string last_error;

 private:
  std::string dir_;
};

const std::string& Directory() {
  static const std::string dir = [] {
    const char* base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    std::string pattern = std::string(base) + "/vel_unpack_fuzz_XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    return pattern + "/";
  }();
  return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string dir = Directory();
  const std::string source = dir + "SERV0001.lbz";
  const std::string target = dir + "SERV0001.lbd";
  FILE* file = std::fopen(source.c_str(), "wb");
  if (file == nullptr) std::abort();
  if (size > 0 && std::fwrite(data, 1, size, file) != size) std::abort();
  std::fclose(file);
  ::unlink(target.c_str());

  FuzzContext context(dir);
  // The trailer path (as in a build without an Ed25519 key): decompression
  // and the RSA check see the arbitrary bytes.
  vel::TPackageUpdater updater(context, vel::BuiltInPackageKey());
  const vel::Integer code = updater.Unpack("SERV0001.lbz");
  if (code != 0 && code != 13) std::abort();
  // Nothing reaches the data directory without a valid signature.
  if (code == 13 && ::access(target.c_str(), F_OK) == 0) std::abort();
  if (context.last_error.empty()) std::abort();

  // The in-memory reader agrees with the file reader.
  std::string content, error;
  const vel::InflateOutcome outcome = vel::InflatePackageBytes(
      std::string_view(reinterpret_cast<const char*>(data), size),
      vel::kMaxPackageContentSize, &content, &error);
  if (outcome == vel::InflateOutcome::kCorrupt &&
      context.last_error.rfind("DecompressStream: ", 0) != 0) {
    std::abort();
  }

  // With an Ed25519 key and no signature file beside it, the same bytes are
  // refused before they are decompressed.
  static const vel::TEd25519PublicKey modern_key = *vel::ParseEd25519PublicKey(
      "47b5c6a7178320525ccd4e47779323ba3b89df73c2989611b02e9aee0d997f5b",
      nullptr);
  vel::TPackageUpdater modern(context, vel::BuiltInPackageKey(), &modern_key);
  ::unlink(target.c_str());
  if (modern.Unpack("SERV0001.lbz") != 13 ||
      context.last_error.rfind("Ed25519-Signatur ung\xFCltig: ", 0) != 0 ||
      ::access(target.c_str(), F_OK) == 0) {
    std::abort();
  }
  return 0;
}
