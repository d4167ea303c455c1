// Seekable byte streams used to carry frozen service state and to read
// binary data.
#ifndef VEL_BASE_STREAM_H_
#define VEL_BASE_STREAM_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "base/export.h"

namespace vel {

// A seekable byte stream. Read and Write move the position; Write past the
// end grows the stream. Not thread-safe: one owner uses it at a time.
class VEL_BASE_API TStream {
 public:
  virtual ~TStream();

  // Copies up to `count` bytes from the position into `buffer`; returns the
  // number of bytes copied (0 at the end).
  virtual int64_t Read(void* buffer, int64_t count) = 0;
  // Writes `count` bytes at the position; returns the number written.
  virtual int64_t Write(const void* buffer, int64_t count) = 0;
  // Sets the absolute position, clamped to 0..Size(); returns it.
  virtual int64_t Seek(int64_t position) = 0;
  virtual int64_t Position() const = 0;
  virtual int64_t Size() const = 0;
};

// A stream held in memory.
class VEL_BASE_API TMemoryStream final : public TStream {
 public:
  TMemoryStream();
  explicit TMemoryStream(std::string_view initial);
  ~TMemoryStream() override;

  int64_t Read(void* buffer, int64_t count) override;
  int64_t Write(const void* buffer, int64_t count) override;
  int64_t Seek(int64_t position) override;
  int64_t Position() const override { return position_; }
  int64_t Size() const override { return static_cast<int64_t>(data_.size()); }

  // The whole content, independent of the position.
  const std::string& Data() const { return data_; }
  void Clear();

 private:
  std::string data_;
  int64_t position_ = 0;
};

}  // namespace vel

#endif  // VEL_BASE_STREAM_H_
