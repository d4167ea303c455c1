// The account-check library through its C interface, the lock included:
// whole checks by bank code and account, IBAN derivation with the rules,
// and the name search over the whole directory. The library is loaded with
// dlopen after VELCHECK_CONF points at the build's data directory, as a
// program would load it.
#include <benchmark/benchmark.h>
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#ifdef VEL_HAVE_KTOBLZCHECK
#include <ktoblzcheck.h>
#endif

namespace {

struct VelCheckApi {
  int (*test_blz_kto)(const char*, const char*);
  const char* (*get_iban)(const char*, const char*, int);
  const char* (*first_match)(const char*, int);
  const char* (*first_bank)();
  const char* (*next_bank)();
};

const VelCheckApi& Api() {
  static const VelCheckApi api = [] {
    const std::string config = std::string(VEL_BENCH_TMP) + "/VelCheck.conf";
    if (FILE* f = std::fopen(config.c_str(), "w")) {
      std::fprintf(f, "[Directories]\ndata=%s\n", VEL_DATA_DIR);
      std::fclose(f);
    }
    setenv("VELCHECK_CONF", config.c_str(), 1);
    void* handle = dlopen(VEL_CHECK_LIBRARY, RTLD_NOW);
    if (handle == nullptr) {
      std::fprintf(stderr, "%s\n", dlerror());
      std::abort();
    }
    VelCheckApi a{};
    a.test_blz_kto = reinterpret_cast<int (*)(const char*, const char*)>(
        dlsym(handle, "VelCheckTestBlzKto"));
    a.get_iban = reinterpret_cast<const char* (*)(const char*, const char*, int)>(
        dlsym(handle, "VelCheckGetIban"));
    a.first_match = reinterpret_cast<const char* (*)(const char*, int)>(
        dlsym(handle, "VelCheckGetFirstMatch"));
    a.first_bank = reinterpret_cast<const char* (*)()>(dlsym(handle, "VelCheckGetFirstBank"));
    a.next_bank = reinterpret_cast<const char* (*)()>(dlsym(handle, "VelCheckGetNextBank"));
    return a;
  }();
  return api;
}

// Real bank codes of the directory paired with random account numbers.
struct Workload {
  std::vector<std::string> blz;
  std::vector<std::string> kto;
};

const Workload& Mix() {
  static const Workload mix = [] {
    const VelCheckApi& api = Api();
    std::vector<std::string> banks;
    for (std::string b = api.first_bank(); !b.empty() && b != "-999";
         b = api.next_bank()) {
      banks.push_back(b);
    }
    if (banks.empty()) {
      std::fprintf(stderr, "no data package in %s\n", VEL_DATA_DIR);
      std::abort();
    }
    std::mt19937_64 random(20131209);
    Workload w;
    for (int i = 0; i < 4096; ++i) {
      w.blz.push_back(banks[random() % banks.size()]);
      w.kto.push_back(std::to_string(random() % 10000000000ULL));
    }
    return w;
  }();
  return mix;
}

void BM_TestBlzKto(benchmark::State& state) {
  const VelCheckApi& api = Api();
  const Workload& mix = Mix();
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(api.test_blz_kto(mix.blz[i].c_str(), mix.kto[i].c_str()));
    i = (i + 1) & 4095;
  }
}
BENCHMARK(BM_TestBlzKto);

#ifdef VEL_HAVE_KTOBLZCHECK
// The same (bank code, account) pairs checked by Debian's ktoblzcheck, an
// open-source peer, with its own bank data: the figure to compare with
// BM_TestBlzKto.
void BM_PeerKtoBlzCheck(benchmark::State& state) {
  const Workload& mix = Mix();
  AccountNumberCheck* peer = AccountNumberCheck_new();
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        AccountNumberCheck_check(peer, mix.blz[i].c_str(), mix.kto[i].c_str()));
    i = (i + 1) & 4095;
  }
  AccountNumberCheck_delete(peer);
}
BENCHMARK(BM_PeerKtoBlzCheck);
#endif

void BM_GetIbanWithRules(benchmark::State& state) {
  const VelCheckApi& api = Api();
  const Workload& mix = Mix();
  std::vector<std::string> codes;
  for (const std::string& b : mix.blz) codes.push_back(b + "*");
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(api.get_iban(codes[i].c_str(), mix.kto[i].c_str(), 0));
    i = (i + 1) & 4095;
  }
}
BENCHMARK(BM_GetIbanWithRules);

// The same calls from 1, 2 and 4 threads at once: calls of all threads run
// side by side, so items per second should grow with the threads up to the
// number of cores (see doc/concurrency.md).
void BM_TestBlzKtoThreads(benchmark::State& state) {
  const VelCheckApi& api = Api();
  const Workload& mix = Mix();
  size_t i = static_cast<size_t>(state.thread_index()) * 1024;
  for (auto _ : state) {
    benchmark::DoNotOptimize(api.test_blz_kto(mix.blz[i & 4095].c_str(),
                                              mix.kto[i & 4095].c_str()));
    ++i;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TestBlzKtoThreads)->Threads(1)->Threads(2)->Threads(4)->UseRealTime();

void BM_GetIbanThreads(benchmark::State& state) {
  const VelCheckApi& api = Api();
  const Workload& mix = Mix();
  std::vector<std::string> codes;
  for (const std::string& b : mix.blz) codes.push_back(b + "*");
  size_t i = static_cast<size_t>(state.thread_index()) * 1024;
  for (auto _ : state) {
    benchmark::DoNotOptimize(api.get_iban(codes[i & 4095].c_str(),
                                          mix.kto[i & 4095].c_str(), 0));
    ++i;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GetIbanThreads)->Threads(1)->Threads(2)->Threads(4)->UseRealTime();

void BM_GetFirstMatchWholeDirectory(benchmark::State& state) {
  const VelCheckApi& api = Api();
  for (auto _ : state) {
    benchmark::DoNotOptimize(api.first_match("Sparkasse", 1));
  }
}
BENCHMARK(BM_GetFirstMatchWholeDirectory)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
