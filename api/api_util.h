// Helpers shared by the flat C libraries: argument and result conversion.
#ifndef VEL_API_API_UTIL_H_
#define VEL_API_API_UTIL_H_

#include <cstring>
#include <string>

#include "base/proxy_base_object.h"
#include "base/vel_types.h"

namespace vel {

// Size of every result buffer; results are cut to kResultBufferSize - 2
// characters.
inline constexpr size_t kResultBufferSize = 256;
inline constexpr size_t kMaxResultLength = kResultBufferSize - 2;

// One export's result buffer.
struct ResultBuffer {
  char text[kResultBufferSize];
};

// A C string argument as a string; NULL counts as empty.
inline std::string FromC(const char* text) {
  return text != nullptr ? std::string(text) : std::string();
}

// Copies the first 254 characters of `result` and a NUL into `buffer` and
// returns the buffer. A NUL inside the result ends the C text there.
inline const char* ToC(ResultBuffer& buffer, const std::string& result) {
  const size_t length = result.size() < kMaxResultLength ? result.size()
                                                         : kMaxResultLength;
  std::memcpy(buffer.text, result.data(), length);
  buffer.text[length] = '\0';
  return buffer.text;
}

// Same for a fixed C text; never allocates.
inline const char* ToC(ResultBuffer& buffer, const char* result) {
  size_t length = std::strlen(result);
  if (length > kMaxResultLength) length = kMaxResultLength;
  std::memcpy(buffer.text, result, length);
  buffer.text[length] = '\0';
  return buffer.text;
}

// The proxy a library makes when it is loaded, or null when that fails (its
// exports then answer -999 / "-999").
template <typename Proxy>
Proxy* NewLibraryProxy() noexcept {
  try {
    return new Proxy();
  } catch (...) {
    return nullptr;
  }
}

// The body of a string export: runs `call` on the library's proxy and
// copies its answer into `buffer`. Without a proxy (the library failed to
// start) the answer is "-999"; an exception (memory exhausted while copying
// arguments or results) answers "-998". Nothing escapes to the C caller.
template <typename Proxy, typename Call>
const char* StringExport(ResultBuffer& buffer, Proxy* proxy,
                         Call&& call) noexcept {
  if (proxy == nullptr) return ToC(buffer, kNoObjectText);
  try {
    return ToC(buffer, call(*proxy));
  } catch (...) {
    return ToC(buffer, kServiceFailureText);
  }
}

// The body of an integer export, with the same rules: -999 without a
// proxy, -998 for an exception.
template <typename Proxy, typename Call>
int IntExport(Proxy* proxy, Call&& call) noexcept {
  if (proxy == nullptr) return kNoObject;
  try {
    return call(*proxy);
  } catch (...) {
    return kServiceFailure;
  }
}

// An amount in cents (read as unsigned 32-bit) as a Currency value.
inline Currency CentsToCurrency(unsigned int cents) {
  return static_cast<Currency>(cents) * (kCurrencyScale / 100);
}

}  // namespace vel

#endif  // VEL_API_API_UTIL_H_
