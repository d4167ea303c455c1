// The shell every flat C library is made of: the export macro, the
// library's proxy and its life cycle, the guarded bodies of the exports and
// the result buffers. A library is its export table: each export converts
// its C arguments inside a body of this file and calls one proxy operation
// (or the package manager, for the update library).
//
// Rules kept here for every library:
// - Nothing is thrown to the C caller: an exception anywhere in the body
//   (argument conversion, service, result copy) answers kServiceFailure or
//   kServiceFailureText. This is the one catch-all of a call.
// - Without a proxy or manager the answer is kNoObject / kNoObjectText.
// - A string answer is copied into a buffer of the export and of the
//   calling thread (at most 254 characters and a NUL); it stays valid until
//   the same thread calls the same export again. Other threads and other
//   exports never touch it.
// - The proxy is made on the first call of the library; while the library
//   is loaded only the configuration file is read (see Library below): a library's initialisation and finalisation never
//   wait for the package manager's lock. When the library is unloaded, the
//   proxy is given up without waiting; at process end it is left alone for
//   threads that still call.
//
// Include this header in exactly one file per library (the export table):
// it defines the library's proxy slot and its unload routine.
#ifndef VEL_API_LIBRARY_SHELL_H_
#define VEL_API_LIBRARY_SHELL_H_

#include <atomic>
#include <cstring>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "base/package_object.h"
#include "base/proxy_base_object.h"
#include "base/vel_types.h"

#define VEL_EXPORT extern "C" __attribute__((visibility("default")))

namespace vel {

// Size of every result buffer; results are cut to kMaxResultLength
// characters.
inline constexpr size_t kResultBufferSize = 256;
inline constexpr size_t kMaxResultLength = kResultBufferSize - 2;

struct ResultBuffer {
  char text[kResultBufferSize];
};

// The calling thread's result buffer of one export. `Key` is the type of
// the export's body (every lambda has a type of its own), so each export
// gets its own buffer without naming one.
template <typename Key>
char* ThreadResultBuffer() noexcept {
  thread_local ResultBuffer buffer;
  return buffer.text;
}

// Copies the first 254 characters of `result` and a NUL into `buffer`. A
// NUL inside the result ends the C text there.
inline const char* CopyResult(char* buffer, const std::string& result) noexcept {
  const size_t length = result.size() < kMaxResultLength ? result.size()
                                                         : kMaxResultLength;
  std::memcpy(buffer, result.data(), length);
  buffer[length] = '\0';
  return buffer;
}

inline const char* CopyResult(char* buffer, const char* result) noexcept {
  size_t length = std::strlen(result);
  if (length > kMaxResultLength) length = kMaxResultLength;
  std::memcpy(buffer, result, length);
  buffer[length] = '\0';
  return buffer;
}

// A C string argument as a string; NULL counts as empty.
inline std::string FromC(const char* text) {
  return text != nullptr ? std::string(text) : std::string();
}

// An amount in cents (read as unsigned 32-bit) as a Currency value.
inline Currency CentsToCurrency(unsigned int cents) {
  return static_cast<Currency>(cents) * (kCurrencyScale / 100);
}

// The guarded bodies. `get` yields the proxy or manager (null: none);
// `call` converts the arguments and runs the operation on it.
template <typename Get, typename Call>
int IntExport(Get&& get, Call&& call) noexcept {
  try {
    auto* target = get();
    if (target == nullptr) return kNoObject;
    return call(*target);
  } catch (...) {
    return kServiceFailure;
  }
}

template <typename Get, typename Call>
const char* StringExport(Get&& get, Call&& call) noexcept {
  char* buffer = ThreadResultBuffer<std::decay_t<Call>>();
  try {
    auto* target = get();
    if (target == nullptr) return CopyResult(buffer, kNoObjectText);
    return CopyResult(buffer, call(*target));
  } catch (...) {
    return CopyResult(buffer, kServiceFailureText);
  }
}

// A procedure: does nothing without a target or after a failure.
template <typename Get, typename Call>
void ProcExport(Get&& get, Call&& call) noexcept {
  try {
    auto* target = get();
    if (target != nullptr) call(*target);
  } catch (...) {
  }
}

// A string export answered by the library itself (no service).
template <typename Text>
const char* TextExport(Text&& text) noexcept {
  char* buffer = ThreadResultBuffer<std::decay_t<Text>>();
  try {
    return CopyResult(buffer, text());
  } catch (...) {
    return CopyResult(buffer, kServiceFailureText);
  }
}

namespace {

// This library's proxy, made by the first call.
std::atomic<TProxyBaseObject*> g_library_proxy{nullptr};

// Runs when the library is unloaded (dlclose or process end).
__attribute__((destructor)) void LibraryEnd() {
  if (VelProcessExiting()) return;  // other threads may still be calling
  TProxyBaseObject* proxy = g_library_proxy.exchange(nullptr);
  if (proxy == nullptr) return;
  try {
    proxy->ReleaseWithoutWaiting();
  } catch (...) {
    return;  // the binding stays with the manager
  }
  delete proxy;
}

// The library's proxy; the first call makes it (and, for the first library
// of the process, the package manager). Two threads making it at once keep
// the first and drop the other.
template <typename Proxy>
Proxy* LibraryProxy() {
  TProxyBaseObject* proxy = g_library_proxy.load(std::memory_order_acquire);
  if (proxy == nullptr) {
    auto fresh = std::make_unique<Proxy>();
    TProxyBaseObject* expected = nullptr;
    if (g_library_proxy.compare_exchange_strong(expected, fresh.get(),
                                                std::memory_order_acq_rel)) {
      proxy = fresh.release();
    } else {
      proxy = expected;
    }
  }
  return static_cast<Proxy*>(proxy);
}

}  // namespace

inline bool ReadConfigurationAtLoad() noexcept {
  try {
    VelReadConfiguration();
  } catch (...) {
  }
  return true;
}

// The export bodies of a library served by `Proxy`. A library that uses
// them reads the configuration while it is loaded (`started` is
// initialised then), as a library that made its proxy at load time did: the
// configuration in force when the first such library was loaded counts.
// The update library has no proxy and reads it at its first call.
template <typename Proxy>
struct Library {
  static inline const bool started = ReadConfigurationAtLoad();

  template <typename Call>
  static int Int(Call&& call) noexcept {
    (void)started;
    return IntExport(LibraryProxy<Proxy>, std::forward<Call>(call));
  }
  template <typename Call>
  static const char* String(Call&& call) noexcept {
    (void)started;
    return StringExport(LibraryProxy<Proxy>, std::forward<Call>(call));
  }
  template <typename Call>
  static void Proc(Call&& call) noexcept {
    (void)started;
    ProcExport(LibraryProxy<Proxy>, std::forward<Call>(call));
  }
};

}  // namespace vel

#endif  // VEL_API_LIBRARY_SHELL_H_
