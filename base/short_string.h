// Length-prefixed text fields of fixed binary records: one length byte
// followed by a fixed number of character bytes, of which only the first
// "length" count.
#ifndef VEL_BASE_SHORT_STRING_H_
#define VEL_BASE_SHORT_STRING_H_

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace vel {

// Reads a field of `capacity` characters (the field occupies capacity + 1
// bytes). A length byte above the capacity is read as the capacity.
inline std::string ReadShortString(const uint8_t* field, size_t capacity) {
  const size_t length = std::min<size_t>(field[0], capacity);
  return std::string(reinterpret_cast<const char*>(field + 1), length);
}

// A view of the same field without copying.
inline std::string_view ShortStringView(const uint8_t* field, size_t capacity) {
  const size_t length = std::min<size_t>(field[0], capacity);
  return std::string_view(reinterpret_cast<const char*>(field + 1), length);
}

// Writes `text` cut to `capacity` characters; the unused bytes become zero.
inline void WriteShortString(uint8_t* field, size_t capacity,
                             std::string_view text) {
  const size_t length = std::min(text.size(), capacity);
  std::memset(field, 0, capacity + 1);
  field[0] = static_cast<uint8_t>(length);
  if (length > 0) std::memcpy(field + 1, text.data(), length);
}

}  // namespace vel

#endif  // VEL_BASE_SHORT_STRING_H_
