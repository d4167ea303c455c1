// SEPA credit-transfer files and the clearer-directory test.
// Targets: 100,000 payments over 5 execution dates written (open, write,
// close to disk) in at most 1 s, in SEPA version 26 and 39, with a peak resident set of at most
// 200 MB; the 1,000,000-payment file is reported. IsBicSclOk at most
// 200 ns.
//
// The peak resident set is the process's (getrusage), reported as the
// counter peak_rss_mb after each run; run one benchmark per process
// (--benchmark_filter) to read it for that benchmark alone.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "objects/sepa/scl_directory.h"
#include "objects/sepa/sepa_object.h"

namespace {

double PeakRssMb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// Payees: real BICs of the directory that reach SCT, with IBANs that pass
// the check digits.
struct Payee {
  std::string name;
  std::string iban;
  std::string bic;
};

std::vector<Payee> MakePayees() {
  std::vector<Payee> payees;
  const char* ibans[] = {"DE02120300000000202051", "DE89370400440532013000",
                         "DE02500105170137075030", "DE88100900001234567892"};
  for (vel::Integer i = 1; i <= vel::GetSclAnzahl() && payees.size() < 1000; i += 37) {
    const vel::TSclRecord r = vel::GetSclByIndex(i);
    if (r.Sct != 1) continue;
    payees.push_back({"Empf\xE4nger " + std::to_string(i), ibans[payees.size() % 4],
                      std::string(vel::SclText(r.Bic))});
  }
  return payees;
}

void WriteFile(benchmark::State& state) {
  static const bool opened = vel::OpenSclDirectory();
  if (!opened) {
    state.SkipWithError("no clearer directory");
    return;
  }
  const std::vector<Payee> payees = MakePayees();
  const int count = static_cast<int>(state.range(0));
  const std::string path =
      std::string(VEL_BENCH_TMP) + "/sepa_bench_" + std::to_string(getpid()) + ".xml";
  const char* dates[] = {"2013-09-16", "2013-09-17", "2013-09-18", "2013-09-19",
                         "2013-09-20"};
  for (auto _ : state) {
    vel::TVelSepaObject sepa;
    if (sepa.SetSepaVersion(static_cast<vel::Integer>(state.range(1))) != state.range(1)) {
      state.SkipWithError("version refused");
      return;
    }
    if (sepa.OpenCredit("MSG-BENCH", "PMT-BENCH", "Bench GmbH", "", "Bench AG",
                        "DE89370400440532013000", "COBADEFFXXX") != 0) {
      state.SkipWithError("open refused");
      return;
    }
    for (int i = 0; i < count; ++i) {
      if (i % (count / 5) == 0) {
        sepa.SepaCommand("CALCDUEDATE", 0, 2, 0, dates[(i / (count / 5)) % 5], "", "");
      }
      const Payee& p = payees[static_cast<size_t>(i) % payees.size()];
      const std::string e2e = "E2E-" + std::to_string(i);
      if (sepa.WriteCredit(static_cast<vel::Currency>(i % 100000 + 1) * 100, p.name, p.iban,
                           p.bic, "", e2e, "Rechnung Nr. 4711 vom 01.09.2013") != 0) {
        state.SkipWithError("write refused");
        return;
      }
    }
    if (sepa.CloseCredit(path) != 0) {
      state.SkipWithError(sepa.GetLastError().c_str());
      return;
    }
  }
  std::remove(path.c_str());
  state.counters["peak_rss_mb"] = PeakRssMb();
  state.SetItemsProcessed(state.iterations() * count);
}
// Arguments: payments, SEPA version.
BENCHMARK(WriteFile)
    ->Args({100000, 26})
    ->Args({100000, 39})
    ->ArgNames({"payments", "version"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(WriteFile)
    ->Args({1000000, 39})
    ->ArgNames({"payments", "version"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

void IsBicSclOk(benchmark::State& state) {
  static const bool opened = vel::OpenSclDirectory();
  if (!opened) {
    state.SkipWithError("no clearer directory");
    return;
  }
  std::vector<std::string> bics;
  std::mt19937 random(42);
  for (int i = 0; i < 4096; ++i) {
    const vel::Integer index =
        static_cast<vel::Integer>(random() % static_cast<unsigned>(vel::GetSclAnzahl())) + 1;
    bics.emplace_back(vel::SclText(vel::GetSclByIndex(index).Bic));
  }
  vel::TVelSepaObject sepa;
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(sepa.IsBicSclOk(bics[i++ & 4095], vel::bicTrf));
  }
}
BENCHMARK(IsBicSclOk);

}  // namespace

BENCHMARK_MAIN();
