// CheckFile with a file of arbitrary bytes. A stand-in account check
// refuses some accounts so that the error list is written too. Besides the
// sanitizers' findings, the fuzzer stops on answers that contradict the
// input: a result other than the documented ones, more records counted than
// the file has blocks, or a read error reported for a file made of whole
// records.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "base/local_clock.h"
#include "base/package_object.h"
#include "objects/dtaus/dtaus_object.h"

namespace {

// The A record's date: a fixed day, so that a run does not depend on when.
vel::TLocalTime September9th2013() { return vel::TLocalTime{2013, 9, 9, 10, 0}; }

class SomeRefused : public vel::TVelBaseObjectClass {
 public:
  vel::Integer TestBlzKto(const std::string& blz, const std::string& kto) const override {
    if (blz.empty() || kto.empty()) return -1;
    return (blz.back() + kto.back()) % 3 == 0 ? 13 : 0;
  }
  std::string GetErrorMessage(vel::Integer code) const override {
    return "Ergebnis " + std::to_string(code);
  }
};

struct Setup {
  Setup()
      : dir("/tmp/dtaus_fuzz_" + std::to_string(getpid())),
        manager(dir + "/none.conf"),
        velclass([this] { return &manager; }) {
    vel::SetLocalClock(&September9th2013);
    mkdir(dir.c_str(), 0700);
    manager.RegisterVelClass(vel::kAccountCheckClassName, &check);
    object = velclass.Create();
  }
  std::string dir;
  SomeRefused check;
  vel::TVelPackageObject manager;
  vel::TVelDtausObjectClass velclass;
  std::unique_ptr<vel::TVelBaseObject> object;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Setup setup;
  const std::string path = setup.dir + "/input.dta";
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return 0;
  if (size > 0) std::fwrite(data, 1, size, file);
  std::fclose(file);

  const vel::Integer result = setup.object->CheckFile(path);
  if (result < 0 && result != vel::kDtausIncompleteFile) std::abort();
  if (result == vel::kDtausIncompleteFile && size % 128 == 0 && size > 0) {
    // Whole blocks can still leave a record's further blocks missing; only
    // a file whose records are all one block long is never incomplete.
    bool all_single = true;
    for (size_t at = 0; at < size; at += 128) {
      const bool digits = data[at] >= '0' && data[at] <= '9' && data[at + 1] >= '0' &&
                          data[at + 1] <= '9' && data[at + 2] >= '0' && data[at + 2] <= '9' &&
                          data[at + 3] >= '0' && data[at + 3] <= '9';
      const int length = digits ? (data[at] - '0') * 1000 + (data[at + 1] - '0') * 100 +
                                      (data[at + 2] - '0') * 10 + (data[at + 3] - '0')
                                : 128;
      if (length > 128) all_single = false;
    }
    if (all_single) std::abort();
  }
  setup.object->CheckFile("*A");
  const long count = std::strtol(setup.object->GetLastError().c_str(), nullptr, 10);
  if (count < 0 || static_cast<size_t>(count) > size / 128) std::abort();
  for (const char* query : {"*B", "*C", "*D"}) {
    if (setup.object->CheckFile(query) != 0) std::abort();
  }
  return 0;
}
