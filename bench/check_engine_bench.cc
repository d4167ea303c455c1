// Speed of one account check: TestByRule over a fixed mix of every method
// number (0..144) and random account numbers of realistic lengths. The
// target is a median of at most 15 ns per check. A second mix takes the
// methods as often as the banks of the newest release use them (each method
// at least once), with the banks' own codes.
//
// Run: check_engine_bench --benchmark_repetitions=9
//      --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>

#include <cstddef>
#include <algorithm>
#include <cstdint>
#include <random>
#include <string_view>
#include <vector>

#include "objects/check/bank_directory.h"
#include "objects/check/check_digits.h"

namespace {

// One query, stored compactly so that the mix stays in the cache the way a
// caller's own strings would.
struct Query {
  char blz[8];
  char account[10];
  std::uint8_t account_length;
  std::uint8_t method;

  std::string_view Blz() const { return {blz, sizeof blz}; }
  std::string_view Account() const { return {account, account_length}; }
};

constexpr std::size_t kMixSize = 4096;  // a power of two

// Each method number equally often, in random order; accounts of 10 digits
// (60 %) or 6 to 9 digits; random eight-digit bank codes.
std::vector<Query> MakeMix() {
  std::mt19937 random(20130909);
  std::uniform_int_distribution<int> digit(0, 9);
  std::uniform_int_distribution<int> length_pick(0, 9);
  std::vector<Query> mix(kMixSize);
  for (std::size_t i = 0; i < kMixSize; ++i) {
    Query& q = mix[i];
    q.method = static_cast<std::uint8_t>(i % vel::kMethodCount);
    for (char& c : q.blz) c = static_cast<char>('0' + digit(random));
    q.blz[0] = static_cast<char>('1' + digit(random) % 8);
    const int pick = length_pick(random);
    q.account_length = static_cast<std::uint8_t>(pick < 6 ? 10 : pick);
    for (char& c : q.account) c = static_cast<char>('0' + digit(random));
    q.account[0] = static_cast<char>('1' + digit(random) % 9);
  }
  std::shuffle(mix.begin(), mix.end(), random);
  return mix;
}

// TestByRule over `mix` with the methods of `edition` (resolved once, as
// the account check does), one query per iteration, round and round.
void RunMix(benchmark::State& state, const std::vector<Query>& mix,
            vel::MethodEdition edition = vel::MethodEdition::k2013) {
  const vel::MethodDispatch& methods = vel::DispatchOf(edition);
  std::size_t i = 0;
  for (auto _ : state) {
    const Query& q = mix[i];
    benchmark::DoNotOptimize(
        vel::TestByRule(q.Blz(), q.Account(), q.method, methods));
    i = (i + 1) & (kMixSize - 1);
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_TestByRuleMix(benchmark::State& state) { RunMix(state, MakeMix()); }
BENCHMARK(BM_TestByRuleMix);

// Bank codes and methods of the release's banks that are not deleted, as
// often as they occur, plus one query of every method number; random
// accounts as above.
std::vector<Query> MakeDirectoryMix() {
  std::vector<Query> mix = MakeMix();
  if (!vel::OpenBankDirectory()) return mix;
  std::vector<vel::TBankRecord> banks;
  for (vel::Integer i = 1; i <= vel::GetBankAnzahl(); ++i) {
    const vel::TBankRecord record = vel::GetBankByIndex(i);
    if (record.ChangeMark != 'D') banks.push_back(record);
  }
  vel::CloseBankDirectory();
  if (banks.empty()) return mix;
  std::mt19937 random(20131209);
  // The uniform mix holds every method; keep its first query of each and
  // give every other query a bank of the directory.
  std::vector<bool> kept(vel::kMethodCount, false);
  for (Query& q : mix) {
    if (!kept[q.method]) {
      kept[q.method] = true;
      continue;
    }
    const vel::TBankRecord& bank = banks[random() % banks.size()];
    q.method = bank.Rule;
    uint32_t code = bank.Blz;
    for (int i = 7; i >= 0; --i) {
      q.blz[i] = static_cast<char>('0' + code % 10);
      code /= 10;
    }
  }
  return mix;
}

void BM_TestByRuleDirectoryMix(benchmark::State& state) {
  RunMix(state, MakeDirectoryMix());
}
BENCHMARK(BM_TestByRuleDirectoryMix);

// The same queries with the methods of the 2026 edition.
void BM_TestByRuleDirectoryMix2026(benchmark::State& state) {
  RunMix(state, MakeDirectoryMix(), vel::MethodEdition::k2026);
}
BENCHMARK(BM_TestByRuleDirectoryMix2026);

// The digit preparation alone, for comparison.
void BM_PrepareDigits(benchmark::State& state) {
  const std::vector<Query> mix = MakeMix();
  std::size_t i = 0;
  vel::BankDigits b;
  vel::AccountDigits d;
  for (auto _ : state) {
    const Query& q = mix[i];
    benchmark::DoNotOptimize(vel::PrepareDigits(q.Blz(), q.Account(), b, d));
    benchmark::DoNotOptimize(d);
    i = (i + 1) & (kMixSize - 1);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PrepareDigits);

}  // namespace

BENCHMARK_MAIN();
