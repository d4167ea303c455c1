// Writing 100,000 payments with the account test, and checking that file.
// Target: each under 0.5 s.
//
// In process: the service object with a stand-in account check that accepts
// every account, so the writer's and checker's own cost shows.
// Through the library: libVelDtaus loaded with dlopen after VELCHECK_CONF
// points at the build's data directory, so the real account check of the
// data package tests every account, and every call passes the proxy and the
// lock, as in a program. The payments use real bank codes and accounts that
// the account check accepts (picked once through libVelCheck).
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "base/package_object.h"
#include "objects/dtaus/dtaus_object.h"
#include "objects/dtaus/dtaus_record.h"

namespace {

// Each write pass produces this many payments, and the count check after a check run compares the
// reported text with this number, "100000".
constexpr int kPayments = 100000;

// The process id in the name keeps runs that share VEL_BENCH_TMP apart; for example, name
// "write_local" in process 4242 gives VEL_BENCH_TMP/write_local_4242.dta.
std::string TempFile(const char* name) {
  return std::string(VEL_BENCH_TMP) + "/" + name + "_" + std::to_string(getpid()) + ".dta";
}

// --- in process -----------------------------------------------------------------

class AcceptAllCheck : public vel::TVelBaseObjectClass {
 public:
  // Answers 0 for every bank code and account, so the in-process timings carry no cost of a real
  // account check.
  vel::Integer TestBlzKto(const std::string&, const std::string&) const override { return 0; }
};

// The members are built in declaration order, so check and manager exist before the body registers
// check under the account-check class name, and only then is the DTAUS class made with a lambda
// that hands out the manager. Destruction runs in reverse, so velclass goes first and check
// outlives the manager that points at it.
struct InProcess {
  InProcess() : manager(std::string(VEL_BENCH_TMP) + "/none.conf") {
    manager.RegisterVelClass(vel::kAccountCheckClassName, &check);
    velclass = std::make_unique<vel::TVelDtausObjectClass>([this] { return &manager; });
  }
  AcceptAllCheck check;
  vel::TVelPackageObject manager;
  std::unique_ptr<vel::TVelDtausObjectClass> velclass;
};

// Built on first use and then shared by both in-process benchmarks, so registration happens once
// per process.
InProcess& Local() {
  static InProcess local;
  return local;
}

// Payees with eight-digit bank codes and up to ten-digit accounts.
struct Payee {
  std::string blz;
  std::string kto;
};

// The fixed seed gives the same 4096 payees on every run, and 4096 lets callers cycle through them
// with a mask of 4095.
std::vector<Payee> SyntheticPayees() {
  std::mt19937_64 random(61);
  std::vector<Payee> payees;
  for (int i = 0; i < 4096; ++i) {
    // 10000000 plus a remainder below 89999999 yields at most 99999998, so every bank code has
    // eight digits; accounts run from 0 to 9999999999, printed without leading zeros.
    payees.push_back({std::to_string(10000000 + random() % 89999999),
                      std::to_string(random() % 10000000000ULL)});
  }
  return payees;
}

void WriteInProcess(const std::string& path, const std::vector<Payee>& payees) {
  std::unique_ptr<vel::TVelBaseObject> o = Local().velclass->Create();
  o->CreateFile(path, "10020030", "1234567890", "Bench GmbH", "1", vel::kDtausCredit, 1, 1);
  for (int i = 0; i < kPayments; ++i) {
    // The mask wraps the index over the 4096 payees; for example, payment 4096 reuses payee 0 and
    // payment 5000 uses payee 904.
    const Payee& p = payees[static_cast<size_t>(i) & 4095];
    // The amount factor runs from 1 for payment 0 to 100000 for the last payment, since i never
    // reaches 100000 here.
    o->WriteFile(p.blz, p.kto, "Zahlungsempf\xE4nger Nummer 12345",
                 "Rechnung 2013-4711 vom 9. September 2013", "4711", 51, 0,
                 (i % 100000 + 1) * vel::Currency{100});
  }
  o->CloseFile();
}

// Payees are made outside the timed loop; each iteration writes the whole file again over the same
// path, which is removed once at the end.
void BM_WriteInProcess(benchmark::State& state) {
  const std::vector<Payee> payees = SyntheticPayees();
  const std::string path = TempFile("write_local");
  for (auto _ : state) WriteInProcess(path, payees);
  state.SetItemsProcessed(state.iterations() * kPayments);
  std::remove(path.c_str());
}
// Three fixed iterations, since one iteration already writes 100000 payments.
BENCHMARK(BM_WriteInProcess)->Unit(benchmark::kMillisecond)->Iterations(3);

// The file is written once before the timed loop, so only CheckFile is measured; a nonzero result
// marks the run as failed.
void BM_CheckInProcess(benchmark::State& state) {
  const std::string path = TempFile("check_local");
  WriteInProcess(path, SyntheticPayees());
  std::unique_ptr<vel::TVelBaseObject> o = Local().velclass->Create();
  for (auto _ : state) {
    if (o->CheckFile(path) != 0) state.SkipWithError("check failed");
  }
  // After CheckFile("*A"), the last-error text must read the payment count of the checked file;
  // any other text marks the result as wrong.
  o->CheckFile("*A");
  if (o->GetLastError() != std::to_string(kPayments)) state.SkipWithError("wrong count");
  state.SetItemsProcessed(state.iterations() * kPayments);
  std::remove(path.c_str());
}
BENCHMARK(BM_CheckInProcess)->Unit(benchmark::kMillisecond)->Iterations(3);

// --- through the library ----------------------------------------------------------

#ifdef VEL_DTAUS_LIBRARY

struct Api {
  // Set only when 4096 accepted payees were found and check_file("*A") returned 0; both library
  // benchmarks skip otherwise.
  bool ok = false;
  // Each pointer type must match the exported function's signature, because Bind casts the raw
  // dlsym address to it.
  int (*create_file)(const char*, const char*, const char*, const char*, const char*, int, int,
                     int) = nullptr;
  int (*write_file)(const char*, const char*, const char*, const char*, const char*, int, int,
                    unsigned) = nullptr;
  int (*close_file)() = nullptr;
  int (*check_file)(const char*) = nullptr;
  const char* (*last_error)() = nullptr;
  int (*test_blz_kto)(const char*, const char*) = nullptr;
  const char* (*first_bank)() = nullptr;
  const char* (*next_bank)() = nullptr;
  std::vector<Payee> payees;  // accepted by the account check
};

// F is deduced from the member's type, so one template serves every entry point.
template <typename F>
void Bind(void* handle, const char* name, F* function) {
  *function = reinterpret_cast<F>(dlsym(handle, name));
}

// The lambda runs once, on first call. It writes a config naming the data directory, exports it,
// loads both libraries, collects the bank codes, and keeps random pairs that the account check
// accepts. Benchmarks call it before their timed loops, so this setup cost never enters the
// timings.
const Api& Library() {
  static const Api api = [] {
    Api a;
    const std::string config = std::string(VEL_BENCH_TMP) + "/VelDtaus.conf";
    if (FILE* f = std::fopen(config.c_str(), "w")) {
      std::fprintf(f, "[Directories]\ndata=%s\n", VEL_DATA_DIR);
      std::fclose(f);
    }
    // This must come before dlopen so that the loaded libraries find the config; the third
    // argument overwrites any existing value.
    setenv("VELCHECK_CONF", config.c_str(), 1);
    void* dtaus = dlopen(VEL_DTAUS_LIBRARY, RTLD_NOW);
    void* check = dlopen(VEL_CHECK_LIBRARY, RTLD_NOW);
    // If either library fails to load, ok stays false and the benchmarks skip.
    if (dtaus == nullptr || check == nullptr) return a;
    Bind(dtaus, "VelDtausCreateFile", &a.create_file);
    Bind(dtaus, "VelDtausWriteFile", &a.write_file);
    Bind(dtaus, "VelDtausCloseFile", &a.close_file);
    Bind(dtaus, "VelDtausCheckFile", &a.check_file);
    Bind(dtaus, "VelDtausGetLastError", &a.last_error);
    Bind(check, "VelCheckTestBlzKto", &a.test_blz_kto);
    Bind(check, "VelCheckGetFirstBank", &a.first_bank);
    Bind(check, "VelCheckGetNextBank", &a.next_bank);
    std::vector<std::string> banks;
    // The bank list ends at an empty string or at "-999".
    for (std::string b = a.first_bank(); !b.empty() && b != "-999"; b = a.next_bank()) {
      banks.push_back(b);
    }
    std::mt19937_64 random(20130909);
    // Drawing stops at 4096 accepted pairs or after 2,000,000 tries; with no bank codes the loop
    // does not run at all.
    for (int tries = 0; !banks.empty() && a.payees.size() < 4096 && tries < 2000000; ++tries) {
      Payee p{banks[random() % banks.size()], std::to_string(random() % 10000000000ULL)};
      const int r = a.test_blz_kto(p.blz.c_str(), p.kto.c_str());
      // Results 0 through 10 count as accepted; negative or larger results drop the pair.
      if (r >= 0 && r <= 10) a.payees.push_back(p);
    }
    // The DTAUS service must be in the package too.
    a.ok = a.payees.size() == 4096 && a.check_file("*A") == 0;
    return a;
  }();
  return api;
}

bool WriteThroughLibrary(const Api& api, const std::string& path) {
  // The own account is one the account check accepts too.
  const Payee& own = api.payees.front();
  // The own account also comes from the accepted payees, so the header passes the real account
  // check.
  if (api.create_file(path.c_str(), own.blz.c_str(), own.kto.c_str(), "Bench GmbH", "1", 1, 1,
                      1) != 0) {
    return false;
  }
  int written = 0;
  for (int i = 0; i < kPayments; ++i) {
    const Payee& p = api.payees[static_cast<size_t>(i) & 4095];
    if (api.write_file(p.blz.c_str(), p.kto.c_str(), "Zahlungsempf\xE4nger Nummer 12345",
                       "Rechnung 2013-4711 vom 9. September 2013", "4711", 51, 0,
                       static_cast<unsigned>(i % 100000 + 1)) == 0) {
      ++written;
    }
  }
  // Success needs both a clean close and all 100000 writes returning 0.
  return api.close_file() == 0 && written == kPayments;
}

void BM_WriteWithAccountCheck(benchmark::State& state) {
  const Api& api = Library();
  if (!api.ok) {
    state.SkipWithError("no data package with the account check and DTAUS services");
    return;
  }
  const std::string path = TempFile("write_api");
  for (auto _ : state) {
    if (!WriteThroughLibrary(api, path)) state.SkipWithError("writing failed");
  }
  state.SetItemsProcessed(state.iterations() * kPayments);
  std::remove(path.c_str());
}
BENCHMARK(BM_WriteWithAccountCheck)->Unit(benchmark::kMillisecond)->Iterations(3);

// One file is written before the timed loop; each iteration then checks it through the library
// with the real account check.
void BM_CheckWithAccountCheck(benchmark::State& state) {
  const Api& api = Library();
  if (!api.ok) {
    state.SkipWithError("no data package with the account check and DTAUS services");
    return;
  }
  const std::string path = TempFile("check_api");
  if (!WriteThroughLibrary(api, path)) {
    state.SkipWithError("writing failed");
    return;
  }
  for (auto _ : state) {
    if (api.check_file(path.c_str()) != 0) state.SkipWithError("accounts refused");
  }
  // The same count check as in process, here read through the exported last-error call.
  api.check_file("*A");
  if (std::string(api.last_error()) != std::to_string(kPayments)) {
    state.SkipWithError("wrong count");
  }
  state.SetItemsProcessed(state.iterations() * kPayments);
  std::remove(path.c_str());
}
BENCHMARK(BM_CheckWithAccountCheck)->Unit(benchmark::kMillisecond)->Iterations(3);

#endif  // VEL_DTAUS_LIBRARY

}  // namespace

BENCHMARK_MAIN();
