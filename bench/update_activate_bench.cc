// Activate exchanges SERV1309 and SERV1312 while proxies of every service
// are bound. Reported per exchange: the time of Activate, and the longest
// time a reader (a service call entering the lock) had to wait, which is
// how long the exchange held the lock against callers.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "base/package_object.h"
#include "base/proxy_base_object.h"

namespace {

using Clock = std::chrono::steady_clock;

void BM_ActivateExchange(benchmark::State& state) {
  char pattern[] = "/tmp/vel_activate_bench_XXXXXX";
  if (mkdtemp(pattern) == nullptr) {
    state.SkipWithError("mkdtemp failed");
    return;
  }
  const std::string dir = pattern;
  std::filesystem::copy_file(PACKAGE_1309, dir + "/SERV1309.lbd");
  std::filesystem::copy_file(PACKAGE_1312, dir + "/SERV1312.lbd");
  std::ofstream(dir + "/VelCheck.conf") << "[Directories]\ndata=" << dir
                                        << "\n";
  {
    vel::TVelPackageObject manager(dir + "/VelCheck.conf");
    if (manager.Activate("SERV1309.lbd") != 0) {
      state.SkipWithError(manager.GetLastError().c_str());
      return;
    }
    std::vector<std::unique_ptr<vel::TProxyBaseObject>> proxies;
    for (const char* name : {"VelCheckObject", "VelSepaObject", "VelDtausObject",
                             "VelSwiftObject", "VelReadObject", "VelArbeitObject"}) {
      proxies.push_back(std::make_unique<vel::TProxyBaseObject>(name, &manager));
    }

    // A caller that enters and leaves the lock all the time and notes the
    // longest wait.
    std::atomic<bool> done{false};
    std::atomic<int64_t> longest_wait_ns{0};
    std::thread reader([&] {
      while (!done.load(std::memory_order_relaxed)) {
        const auto start = Clock::now();
        manager.ReadEnter();
        const auto waited = Clock::now() - start;
        manager.ReadLeave();
        const int64_t ns =
            std::chrono::duration_cast<std::chrono::nanoseconds>(waited).count();
        int64_t seen = longest_wait_ns.load(std::memory_order_relaxed);
        while (ns > seen &&
               !longest_wait_ns.compare_exchange_weak(seen, ns)) {
        }
        std::this_thread::yield();
      }
    });

    bool newer = true;
    for (auto _ : state) {
      if (manager.Activate(newer ? "SERV1312.lbd" : "SERV1309.lbd") != 0) {
        state.SkipWithError(manager.GetLastError().c_str());
        break;
      }
      newer = !newer;
    }
    done = true;
    reader.join();
    state.counters["longest_reader_wait_ms"] =
        static_cast<double>(longest_wait_ns.load()) / 1e6;
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_ActivateExchange)->Unit(benchmark::kMillisecond)->Iterations(40);

}  // namespace

BENCHMARK_MAIN();
