/*
 * Implements the in-memory stream as a string plus a position: reads copy from the position and
 * stop at the end of the string, while writes overwrite at the position and grow the string when
 * they pass its end.
 */
#include "base/stream.h"

#include <algorithm>
#include <cstring>

namespace vel {

TStream::~TStream() = default;

TMemoryStream::TMemoryStream() = default;

TMemoryStream::TMemoryStream(std::string_view initial) : data_(initial) {}

TMemoryStream::~TMemoryStream() = default;

int64_t TMemoryStream::Read(void* buffer, int64_t count) {
  if (count <= 0) return 0;
  const int64_t available = Size() - position_;
  // For example, with size 5, position 1 and count 8, available is 4, so 4 bytes are copied and
  // the position becomes 5.
  const int64_t n = std::min(count, available);
  if (n <= 0) return 0;
  std::memcpy(buffer, data_.data() + position_, static_cast<size_t>(n));
  position_ += n;
  return n;
}

int64_t TMemoryStream::Write(const void* buffer, int64_t count) {
  if (count <= 0) return 0;
  const size_t end = static_cast<size_t>(position_ + count);
  if (end > data_.size()) data_.resize(end);
  std::memcpy(data_.data() + position_, buffer, static_cast<size_t>(count));
  position_ += count;
  return count;
}

int64_t TMemoryStream::Seek(int64_t position) {
  position_ = std::clamp<int64_t>(position, 0, Size());
  return position_;
}

void TMemoryStream::Clear() {
  data_.clear();
  position_ = 0;
}

}  // namespace vel
