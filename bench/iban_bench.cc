// GetIban with the "*" treatment (IBAN rules) on the 2013-09-09 release,
// called through the account-check service class (slot 11).
#include <string>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>

#include "objects/check/bank_directory.h"
#include "objects/check/vel_check_object.h"
#include "objects/data/release_data.h"
#include "objects/iban/iban_check.h"

namespace vel {
namespace {

struct DirectoryOpener {
  DirectoryOpener() { OpenBankDirectory(); }
  ~DirectoryOpener() { CloseBankDirectory(); }
};

void RunGetIban(benchmark::State& state, const std::string& bank_code,
                const std::string& account) {
  static DirectoryOpener opener;
  const TVelCheckObjectClass check_class(CurrentRelease());
  for (auto _ : state) {
    std::string iban = check_class.GetIban(bank_code, account, false);
    benchmark::DoNotOptimize(iban);
  }
}

// Rule 0 (standard), the most common case.
void BM_GetIbanRule0(benchmark::State& state) {
  RunGetIban(state, "10010010*", "1234572123");
}
BENCHMARK(BM_GetIbanRule0);

// Rule 5 with its bank-code table, sub-account correction and BIC override.
void BM_GetIbanRule5(benchmark::State& state) {
  RunGetIban(state, "10040000*", "0012345676");
}
BENCHMARK(BM_GetIbanRule5);

// Rule 32: branch table lookup.
void BM_GetIbanRule32(benchmark::State& state) {
  RunGetIban(state, "10020890*", "1234576123");
}
BENCHMARK(BM_GetIbanRule32);

// Rule 20 with a mapped account and a refused one.
void BM_GetIbanRule20(benchmark::State& state) {
  RunGetIban(state, "50070010*", "9999");
}
BENCHMARK(BM_GetIbanRule20);

// Plain construction for comparison.
void BM_GetIbanPlain(benchmark::State& state) {
  RunGetIban(state, "10010010", "1234572123");
}
BENCHMARK(BM_GetIbanPlain);

void BM_TestIban(benchmark::State& state) {
  const std::string iban = "DE89 3704 0044 0532 0130 00";
  for (auto _ : state) benchmark::DoNotOptimize(TestIban(iban));
}
BENCHMARK(BM_TestIban);

}  // namespace
}  // namespace vel

BENCHMARK_MAIN();
