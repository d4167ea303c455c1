// Targets: DeCrypt of a signature below 2 ms; Unpack of the real SERV1312
// download below 150 ms. A synthetic package of 12 MiB shows how Unpack
// grows with size.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>

#include "base/short_string.h"
#include "base/update/package_file.h"
#include "base/update/package_key.h"
#include "base/update/package_key_file.h"
#include "base/update/package_signature.h"
#include "base/update/package_updater.h"

namespace {

using namespace vel;

// Loaded once on first use; if the key file cannot be read, the reader's error text is thrown as a
// runtime_error.
const TPackageKey& PublicKey() {
  static const TPackageKey key = [] {
    std::string error;
    auto k = ReadPublicKeyFile(VEL_TEST_KEY_DIR "/package_test_public.key",
                               &error);
    if (!k) throw std::runtime_error(error);
    return *k;
  }();
  return key;
}

// Loaded the same way as the public key, from the private test key file.
const TPrivatePackageKey& PrivateKey() {
  static const TPrivatePackageKey key = [] {
    std::string error;
    auto k = ReadPrivateKeyFile(VEL_TEST_KEY_DIR "/package_test_private.key",
                                &error);
    if (!k) throw std::runtime_error(error);
    return *k;
  }();
  return key;
}

// Fixed-width records like the bank directory, plus some binary noise like
// code: compresses about as well as a real data package.
std::string RealisticPayload(size_t size) {
  // The fixed seed makes the payload identical on every run, so compressed sizes can be compared
  // between runs.
  std::mt19937 random(1309);
  std::string payload;
  payload.reserve(size);
  const char* names[] = {"Sparkasse", "Volksbank", "Raiffeisenbank",
                         "Commerzbank", "Deutsche Bank", "Postbank"};
  while (payload.size() < size) {
    // The format yields 174 characters per record (8+1+58+5+35+27+5+11+2+6+1+1+8+6), well inside
    // the 200-byte buffer, since every random field stays within its width.
    char record[200];
    std::snprintf(record, sizeof(record),
                  "%08u1%-58s%05u%-35s%-27s%05u%-11s%02u%06u%c0%08u%06u",
                  static_cast<unsigned>(10000000 + random() % 89999999),
                  names[random() % 6], static_cast<unsigned>(random() % 99999),
                  random() % 2 ? "Berlin" : "Frankfurt am Main",
                  names[random() % 6], 0u, "", static_cast<unsigned>(random() % 100),
                  static_cast<unsigned>(random() % 999999), 'U', 0u, 0u);
    payload.append(record);
    // Eight random bytes follow each record, so one step adds 182 bytes.
    for (int i = 0; i < 8; ++i) payload.push_back(static_cast<char>(random()));
  }
  // The last step may overshoot, so the payload is cut to exactly the requested size.
  payload.resize(size);
  return payload;
}

// Points the updater at the temporary directory and keeps the last error text so a failing Unpack
// can report it; the trailer is ignored.
class ContextInDirectory : public TUpdateContext {
 public:
  explicit ContextInDirectory(std::string dir) : dir_(std::move(dir)) {}
  std::string GetDataDirectory() const override { return dir_; }
  std::string GetCurrentFileName() const override { return ""; }
  void SetLastError(const std::string& text) override { last_error = text; }
  void SetTrailer(const TVersionRecord&) override {}
  std::string last_error;

 private:
  std::string dir_;
};

// The signature is made once, so the loop times only the decryption with the public key.
void BM_DeCrypt(benchmark::State& state) {
  const TPackageDigest digest = PackageDigest("benchmark payload");
  const TBroadint signature = StrToBroad(SignDigest(digest, PrivateKey()));
  for (auto _ : state) {
    TBroadint m = DeCryptWithKey(PublicKey(), signature);
    benchmark::DoNotOptimize(m);
  }
}
BENCHMARK(BM_DeCrypt)->Unit(benchmark::kMicrosecond);

void BM_DeCryptBuiltInKey(benchmark::State& state) {
  // Reducing the constant modulo the built-in key's modulus keeps the input below the modulus.
  const TBroadint s = BroadMod(
      StrToBroad("98765432109876543210987654321098765432109876543210987654321"
                 "0987654321"),
      BuiltInPackageKey().modulus);
  for (auto _ : state) {
    TBroadint m = DeCrypt(s);
    benchmark::DoNotOptimize(m);
  }
}
BENCHMARK(BM_DeCryptBuiltInKey)->Unit(benchmark::kMicrosecond);

void BM_UnpackRealSizePackage(benchmark::State& state) {
  // The argument is in MiB; for example, 12 << 20 gives 12582912 bytes.
  const size_t size = static_cast<size_t>(state.range(0)) << 20;
  char pattern[] = "/tmp/vel_update_bench_XXXXXX";
  if (mkdtemp(pattern) == nullptr) {
    state.SkipWithError("mkdtemp failed");
    return;
  }
  const std::string dir = std::string(pattern) + "/";
  const std::string payload = RealisticPayload(size);
  TVersionRecord version{};
  WriteShortString(version.Marker, 8, "TarvoKey");
  std::string error;
  const auto file = WritePackageFile(payload, version, PrivateKey(), 9, &error);
  if (!file) {
    state.SkipWithError(error.c_str());
    return;
  }
  std::ofstream(dir + "SERV1312.lbz", std::ios::binary) << *file;
  ContextInDirectory context(dir);
  TPackageUpdater updater(context, PublicKey());
  // Each iteration unpacks the same package file again.
  for (auto _ : state) {
    if (updater.Unpack("SERV1312.lbz") != 0) {
      state.SkipWithError(context.last_error.c_str());
      break;
    }
  }
  // The compressed size goes into a counter, while bytes processed counts the uncompressed payload
  // per iteration.
  state.counters["compressed_MiB"] = static_cast<double>(file->size()) / (1 << 20);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(size));
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_UnpackRealSizePackage)->Arg(12)->Unit(benchmark::kMillisecond);

// The download of release 1312 as the build signs it (downloads/), checked
// with the public half of the key it was signed with.
void BM_UnpackRealDownload(benchmark::State& state) {
  std::string error;
  // The key comes from the file the build used for signing, not from the test keys.
  const auto key = ReadPublicKeyFile(VEL_SIGNING_KEY_FILE, &error);
  if (!key) {
    state.SkipWithError(error.c_str());
    return;
  }
  char pattern[] = "/tmp/vel_update_bench_XXXXXX";
  if (mkdtemp(pattern) == nullptr) {
    state.SkipWithError("mkdtemp failed");
    return;
  }
  const std::string dir = std::string(pattern) + "/";
  std::filesystem::copy_file(VEL_DOWNLOAD_1312, dir + "SERV1312.lbz");
  ContextInDirectory context(dir);
  TPackageUpdater updater(context, *key);
  for (auto _ : state) {
    if (updater.Unpack("SERV1312.lbz") != 0) {
      state.SkipWithError(context.last_error.c_str());
      break;
    }
  }
  state.counters["compressed_MiB"] =
      static_cast<double>(std::filesystem::file_size(dir + "SERV1312.lbz")) /
      (1 << 20);
  // Reads the size of the .lbd file that Unpack left in the directory.
  state.counters["unpacked_MiB"] =
      static_cast<double>(std::filesystem::file_size(dir + "SERV1312.lbd")) /
      (1 << 20);
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_UnpackRealDownload)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
