// Bank lookups in the directory of the release of 2013-09-09 (target: a
// lookup by bank-code text in at most 40 ns), and the build of a release
// block from the central bank's file (target: under one second).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "objects/check/bank_directory.h"
#include "tools/build_bankdata/bank_file.h"
#include "tools/build_bankdata/package_build.h"
#include "tools/build_bankdata/release_writer.h"

namespace vel {
namespace {

// Opens the directory once for the whole program.
struct DirectoryOpener {
  DirectoryOpener() { ok = OpenBankDirectory(&error); }
  bool ok = false;
  std::string error;
};

bool DirectoryOpen(benchmark::State& state) {
  static DirectoryOpener opener;
  if (!opener.ok) state.SkipWithError(opener.error.c_str());
  return opener.ok;
}

// Bank codes of the directory in random order, as 8-digit texts.
std::vector<std::string> PresentCodes() {
  std::vector<std::string> codes;
  for (Integer i = 1; i <= GetBankAnzahl(); ++i) {
    char text[16];
    std::snprintf(text, sizeof text, "%8.8u", GetBankByIndex(i).Blz);
    codes.push_back(text);
  }
  std::shuffle(codes.begin(), codes.end(), std::mt19937(1309));
  return codes;
}

// Codes in the range that the directory does not hold.
std::vector<std::string> AbsentCodes() {
  std::vector<std::string> codes;
  std::mt19937 random(42);
  std::uniform_int_distribution<uint32_t> any(kLowestBlz, kHighestBlz);
  while (codes.size() < 4096) {
    const uint32_t blz = any(random);
    if (GetBankIndexByInteger(blz) == -1) codes.push_back(std::to_string(blz));
  }
  return codes;
}

void BM_IndexByStringPresent(benchmark::State& state) {
  if (!DirectoryOpen(state)) return;
  const std::vector<std::string> codes = PresentCodes();
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(GetBankIndexByString(codes[i]));
    if (++i == codes.size()) i = 0;
  }
}
BENCHMARK(BM_IndexByStringPresent);

void BM_IndexByStringAbsent(benchmark::State& state) {
  if (!DirectoryOpen(state)) return;
  const std::vector<std::string> codes = AbsentCodes();
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(GetBankIndexByString(codes[i]));
    if (++i == codes.size()) i = 0;
  }
}
BENCHMARK(BM_IndexByStringAbsent);

void BM_IndexByIntegerPresent(benchmark::State& state) {
  if (!DirectoryOpen(state)) return;
  std::vector<uint32_t> codes;
  for (const std::string& text : PresentCodes()) {
    codes.push_back(static_cast<uint32_t>(std::stoul(text)));
  }
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(GetBankIndexByInteger(codes[i]));
    if (++i == codes.size()) i = 0;
  }
}
BENCHMARK(BM_IndexByIntegerPresent);

// Lookup and copy of the record, as the name getters of the account check
// do.
void BM_RecordByString(benchmark::State& state) {
  if (!DirectoryOpen(state)) return;
  const std::vector<std::string> codes = PresentCodes();
  size_t i = 0;
  for (auto _ : state) {
    const TBankRecord record = GetBankByIndex(GetBankIndexByString(codes[i]));
    benchmark::DoNotOptimize(record);
    if (++i == codes.size()) i = 0;
  }
}
BENCHMARK(BM_RecordByString);

// The linear scan: every bank without a PAN.
void BM_BlzByPanScan(benchmark::State& state) {
  if (!DirectoryOpen(state)) return;
  for (auto _ : state) {
    benchmark::DoNotOptimize(GetBlzByPan("0"));
  }
}
BENCHMARK(BM_BlzByPanScan)->Unit(benchmark::kMicrosecond);

// Reading the central bank's file of 2013-09-09 and encoding the block, as
// the build tool does (without the file writes).
void BM_BuildReleaseBlock(benchmark::State& state) {
  std::ifstream in(VEL_BANK_FILE_1309, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  const std::string text = content.str();
  if (text.empty()) {
    state.SkipWithError("cannot read " VEL_BANK_FILE_1309);
    return;
  }
  for (auto _ : state) {
    std::vector<TBankRecord> records;
    std::string error;
    if (!ReadBankFile("blz_20130909.txt", text, &records, &error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    benchmark::DoNotOptimize(EncodeBankBlock(records));
  }
}
BENCHMARK(BM_BuildReleaseBlock)->Unit(benchmark::kMillisecond);

// What "velcheck package build" does between reading its two files and
// writing the package: check the central bank's file, fill a copy of the
// package template (about 20 MB). Target: at most 10 s for the whole
// command; this part is most of it.
void BM_BuildPackageFromTemplate(benchmark::State& state) {
  std::string text;
  std::string template_image;
  std::string error;
  if (!ReadInputFile(VEL_BANK_FILE_1309, size_t{1} << 26, &text, &error) ||
      !ReadInputFile(VEL_PACKAGE_TEMPLATE, size_t{1} << 30, &template_image, &error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  PackageBuildRequest request;
  request.bank_file_name = "blz_20130909.txt";
  request.bank_text = text;
  request.build_date = {2026, 12, 13};
  for (auto _ : state) {
    PackageBuildResult result;
    if (!BuildPackage(template_image, request, &result, &error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    benchmark::DoNotOptimize(result.image.data());
  }
}
BENCHMARK(BM_BuildPackageFromTemplate)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vel

BENCHMARK_MAIN();
