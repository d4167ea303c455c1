// SEPA direct debits against the batch store.
// Targets: a direct-debit file of 100,000 automatic debits (open, write,
// close to disk) against a mandate database of 1,000,000 customers in at
// most 5 s; MergeTemp of 100,000 collections into 1,000,000 customers in at
// most 3 s. Peak resident set reported for both (counter peak_rss_mb, the
// process's getrusage figure: run one benchmark per process with
// --benchmark_filter to read it for that benchmark alone).
//
// The mandate database of 1,000,000 customers (256 MB) is written once per
// process into the build directory and removed at the end.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "objects/sepa/scl_directory.h"
#include "objects/sepa/sepa_mini_database.h"
#include "objects/sepa/sepa_object.h"

namespace {

constexpr int kCustomers = 1000000;
constexpr int kDebits = 100000;
constexpr char kIban[] = "DE02120300000000202051";
constexpr char kBic[] = "AACSDE33";
constexpr char kCreditor[] = "Bench GmbH";
constexpr char kCreditorId[] = "DE98ZZZ09999999999";

double PeakRssMb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// Customers 2, 4, ..., 2,000,000, each with the data a debit compares.
class Store {
 public:
  Store() {
    dir_ = std::string(VEL_BENCH_TMP) + "/batch_store_bench_" + std::to_string(getpid());
    std::filesystem::create_directories(dir_);
    std::ofstream out(pristine(), std::ios::binary | std::ios::trunc);
    std::vector<char> chunk;
    chunk.reserve(4096 * vel::kSepaRecordSize);
    for (int i = 1; i <= kCustomers; ++i) {
      const vel::TSepaRecord r = vel::MakeSepaRecord(
          {2 * i, "MANDAT-" + std::to_string(2 * i), kCreditor, kCreditorId, kIban, kBic,
           "E2E", vel::seqRCUR, 41530});
      const char* bytes = reinterpret_cast<const char*>(&r);
      chunk.insert(chunk.end(), bytes, bytes + vel::kSepaRecordSize);
      if (chunk.size() == chunk.capacity()) {
        out.write(chunk.data(), static_cast<std::streamsize>(chunk.size()));
        chunk.clear();
      }
    }
    out.write(chunk.data(), static_cast<std::streamsize>(chunk.size()));
  }
  ~Store() { std::filesystem::remove_all(dir_); }
  const std::string& dir() const { return dir_; }
  std::string pristine() const { return dir_ + "/pristine.db"; }
  // A fresh copy of the database, written back to disk before the timed
  // part, so that the timing does not include the write-back of the copy.
  void Reset() const {
    std::filesystem::copy_file(pristine(), dir_ + "/mand1.db",
                               std::filesystem::copy_options::overwrite_existing);
    ::sync();
  }

 private:
  std::string dir_;
};

const Store& TheStore() {
  static const Store store;
  return store;
}

// Debits for every other customer of the database and as many new ones.
vel::Integer CustomerOf(int i) { return i % 2 == 0 ? 2 * (i * 9 + 1) : 2 * i + 1; }

void DebitFile(benchmark::State& state) {
  static const bool opened = vel::OpenSclDirectory();
  if (!opened) {
    state.SkipWithError("no clearer directory");
    return;
  }
  const Store& store = TheStore();
  const std::string path = store.dir() + "/debit.xml";
  for (auto _ : state) {
    state.PauseTiming();
    store.Reset();
    state.ResumeTiming();
    vel::TVelSepaObject sepa;
    sepa.SetDbDirectory(store.dir());
    if (sepa.OpenDebit(1, "MSG-BENCH", "Bench GmbH", "", kCreditor, "DE89370400440532013000",
                       "COBADEFFXXX", kCreditorId) != 0) {
      state.SkipWithError(sepa.GetLastError().c_str());
      return;
    }
    for (int i = 0; i < kDebits; ++i) {
      const vel::Integer kunde = CustomerOf(i);
      if (sepa.WriteDebit(kunde, -1, static_cast<vel::Currency>(i % 1000 + 1) * 100,
                          "Schuldner " + std::to_string(i), kIban, kBic, "", "",
                          "Beitrag 2013", "MANDAT-" + std::to_string(kunde),
                          "2013-01-15") != 0) {
        state.SkipWithError(sepa.GetLastError().c_str());
        return;
      }
    }
    if (sepa.CloseDebit(path) != 0) {
      state.SkipWithError(sepa.GetLastError().c_str());
      return;
    }
  }
  state.counters["peak_rss_mb"] = PeakRssMb();
  state.SetItemsProcessed(state.iterations() * kDebits);
}

void MergeTemp(benchmark::State& state) {
  const Store& store = TheStore();
  for (auto _ : state) {
    state.PauseTiming();
    store.Reset();
    {
      vel::TSepaMiniDatabase db(store.dir());
      if (db.Open(1) != 0) {
        state.SkipWithError(db.last_error().c_str());
        return;
      }
      for (int i = 0; i < kDebits; ++i) {
        const vel::Integer kunde = CustomerOf(i);
        db.AppendTemp(kunde, "MANDAT-" + std::to_string(kunde), kCreditor, kCreditorId, kIban,
                      kBic, "E2E", i % 20 == 0 ? vel::seqFNAL : vel::seqRCUR, 41535);
      }
      db.Close();
    }
    ::sync();
    state.ResumeTiming();
    vel::TSepaMiniDatabase db(store.dir());
    if (db.MergeTemp(1) != 0) {
      state.SkipWithError(db.last_error().c_str());
      return;
    }
  }
  state.counters["peak_rss_mb"] = PeakRssMb();
  state.SetItemsProcessed(state.iterations() * kDebits);
}

}  // namespace

BENCHMARK(DebitFile)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(MergeTemp)->Unit(benchmark::kMillisecond)->Iterations(2);

BENCHMARK_MAIN();
