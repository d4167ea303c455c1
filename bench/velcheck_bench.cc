// Throughput of the bulk mode of velcheck: the whole path of one input line
// (read, split, check, format, write) with the real account check of
// libVelCheck, and the same path with an account check that does nothing,
// which shows the tool's own share; then the program as a process, with its
// memory.
//
// The library is loaded as the tool loads it: after the configuration is
// set (without VELCHECK_CONF, the build's data directory), with dlopen.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "tools/velcheck/bulk_processor.h"
#include "tools/velcheck/data_config.h"
#include "tools/velcheck/library_calls.h"
#include "tools/velcheck/library_functions.h"

namespace vel {
namespace {

constexpr int kLines = 100000;

// The functions of libVelCheck, loaded by main.
LibraryFunctions g_library;

class NoCheck : public AccountChecker {
 public:
  int TestBlzKto(const std::string& blz, const std::string& account) override {
    return static_cast<int>((blz.size() + account.size()) % 2) * 13;
  }
  std::string ErrorMessage(int code) override {
    return code == 0 ? "Ok" : "Kontonummer ist ung\xFCltig (falsche Pr\xFC" "fziffer)";
  }
};

// Bank codes of the directory (the first 3000), or a fixed few without data.
std::vector<std::string> SomeBankCodes() {
  std::vector<std::string> codes;
  std::string blz = LibraryText(g_library.VelCheckGetFirstBank());
  while (!blz.empty() && DataErrorOfText(blz) == 0 && codes.size() < 3000) {
    codes.push_back(blz);
    blz = LibraryText(g_library.VelCheckGetNextBank());
  }
  if (codes.empty()) codes = {"37040044", "10060198", "10010424"};
  return codes;
}

// kLines "BLZ;ACCOUNT" lines: directory bank codes, accounts of 1 to 10
// digits, a few percent unknown bank codes.
const std::string& InputText() {
  static const std::string text = [] {
    const std::vector<std::string> codes = SomeBankCodes();
    std::mt19937 random(20131209);
    std::string lines;
    for (int i = 0; i < kLines; ++i) {
      const std::string& blz =
          i % 40 == 0 ? std::string("99999999") : codes[random() % codes.size()];
      const int digits = 1 + static_cast<int>(random() % 10);
      std::string account;
      for (int d = 0; d < digits; ++d) account += static_cast<char>('0' + random() % 10);
      lines += blz + ";" + account + "\n";
    }
    return lines;
  }();
  return text;
}

// The same lines in a temporary file.
FILE* MakeInput() {
  static FILE* input = nullptr;
  if (input != nullptr) return input;
  const std::string& text = InputText();
  input = std::tmpfile();
  std::fwrite(text.data(), 1, text.size(), input);
  std::fflush(input);
  return input;
}

void RunBulk(benchmark::State& state, AccountChecker* checker, bool json) {
  FILE* input = MakeInput();
  FILE* sink = std::fopen("/dev/null", "w");
  std::setvbuf(sink, nullptr, _IOFBF, 1 << 16);
  FILE* errors = std::fopen("/dev/null", "w");
  uint64_t checked = 0;
  for (auto _ : state) {
    lseek(fileno(input), 0, SEEK_SET);
    LineReader reader(fileno(input), [sink] { std::fflush(sink); });
    BulkProcessor processor(checker, sink, errors, TerminalEncoding(true), json);
    const BulkTotals totals = processor.Run(&reader, "input");
    if (totals.data_error) {
      state.SkipWithError("no data package answers");
      break;
    }
    checked += totals.checked;
  }
  state.SetItemsProcessed(static_cast<int64_t>(checked));
  std::fclose(sink);
  std::fclose(errors);
}

void BM_BulkWithLibrary(benchmark::State& state) {
  LibraryAccountChecker checker(g_library);
  RunBulk(state, &checker, false);
}
BENCHMARK(BM_BulkWithLibrary)->Unit(benchmark::kMillisecond);

void BM_BulkWithLibraryJson(benchmark::State& state) {
  LibraryAccountChecker checker(g_library);
  RunBulk(state, &checker, true);
}
BENCHMARK(BM_BulkWithLibraryJson)->Unit(benchmark::kMillisecond);

void BM_BulkToolOnly(benchmark::State& state) {
  NoCheck checker;
  RunBulk(state, &checker, false);
}
BENCHMARK(BM_BulkToolOnly)->Unit(benchmark::kMillisecond);

// The program itself on a file of `lines` lines, its output going to
// /dev/null: lines per minute and the largest resident size of the process,
// which stays the same for 200,000 and 2,000,000 lines (the bulk mode
// streams).
void BM_BulkProgram(benchmark::State& state) {
  const int64_t lines = state.range(0);
  char path[] = "/tmp/vel_bulk_bench_XXXXXX";
  const int fd = mkstemp(path);
  if (fd < 0) {
    state.SkipWithError("mkstemp failed");
    return;
  }
  // The lines of the other benchmarks, repeated (`lines` is a multiple of
  // kLines).
  for (int64_t written = 0; written < lines; written += kLines) {
    const std::string& text = InputText();
    if (write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
      state.SkipWithError("cannot write the input file");
      close(fd);
      unlink(path);
      return;
    }
  }
  close(fd);
  long max_rss_kib = 0;
  double seconds = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
      const int null_fd = open("/dev/null", O_WRONLY);
      dup2(null_fd, STDOUT_FILENO);
      dup2(null_fd, STDERR_FILENO);
      // This process's configuration is a file in its memory; the program
      // finds the data through --data.
      unsetenv(kConfigVariable);
      execl(VELCHECK_TOOL, "velcheck", "--data", VELCHECK_BUILD_DATA_DIR, "bulk",
            path, static_cast<char*>(nullptr));
      _exit(127);
    }
    int status = 0;
    struct rusage usage {};
    if (child < 0 || wait4(child, &status, 0, &usage) != child ||
        !WIFEXITED(status) || WEXITSTATUS(status) >= 2) {
      state.SkipWithError("velcheck bulk failed");
      break;
    }
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    max_rss_kib = std::max(max_rss_kib, usage.ru_maxrss);
  }
  unlink(path);
  if (seconds > 0) {
    state.counters["lines_per_minute"] =
        static_cast<double>(lines) * static_cast<double>(state.iterations()) * 60.0 / seconds;
  }
  state.counters["max_rss_MiB"] = static_cast<double>(max_rss_kib) / 1024.0;
}
BENCHMARK(BM_BulkProgram)
    ->Arg(200000)
    ->Arg(2000000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(2);

}  // namespace
}  // namespace vel

int main(int argc, char** argv) {
  const char* conf = std::getenv(vel::kConfigVariable);
  std::string error;
  if ((conf == nullptr || conf[0] == '\0') &&
      !vel::HandDataDirectoryToLibraries(VELCHECK_BUILD_DATA_DIR, &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 2;
  }
  if (!vel::LoadToolLibrary(vel::ToolLibrary::kCheck, &vel::g_library, &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 2;
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::fflush(stdout);
  return 0;
}
