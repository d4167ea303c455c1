// Cost of the working-days count: a whole year (365 days against up to 19
// holidays), one month, and the Easter date alone.
#include <benchmark/benchmark.h>

#include "objects/arbeit/holidays.h"
#include "objects/arbeit/working_days.h"

namespace vel {
namespace {

void BM_ArbeitstageYear(benchmark::State& state) {
  int year = 1990;
  for (auto _ : state) {
    benchmark::DoNotOptimize(Arbeitstage(year, 0, 0, 2047));
    year = year == 2100 ? 1990 : year + 1;
  }
}
BENCHMARK(BM_ArbeitstageYear);

void BM_ArbeitstageMonth(benchmark::State& state) {
  int month = 1;
  for (auto _ : state) {
    benchmark::DoNotOptimize(Arbeitstage(2024, month, 0, 0));
    month = month == 12 ? 1 : month + 1;
  }
}
BENCHMARK(BM_ArbeitstageMonth);

void BM_EasterSunday(benchmark::State& state) {
  int year = 1583;
  for (auto _ : state) {
    benchmark::DoNotOptimize(EasterSunday(year));
    year = year == 9999 ? 1583 : year + 1;
  }
}
BENCHMARK(BM_EasterSunday);

}  // namespace
}  // namespace vel

BENCHMARK_MAIN();
