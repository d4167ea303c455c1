// Helpers shared by the flat C libraries: argument and result conversion.
#ifndef VEL_API_API_UTIL_H_
#define VEL_API_API_UTIL_H_

#include <cstring>
#include <string>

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

// An amount in cents (read as unsigned 32-bit) as a Currency value.
inline Currency CentsToCurrency(unsigned int cents) {
  return static_cast<Currency>(cents) * (kCurrencyScale / 100);
}

}  // namespace vel

#endif  // VEL_API_API_UTIL_H_
