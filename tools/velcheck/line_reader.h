// Reads text lines from a file descriptor in constant memory, for input of
// any size (millions of lines, or a stream that never ends).
#ifndef VEL_TOOLS_VELCHECK_LINE_READER_H_
#define VEL_TOOLS_VELCHECK_LINE_READER_H_

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

namespace vel {

class LineReader {
 public:
  // Lines longer than this are not returned, only reported (kTooLong).
  static constexpr size_t kMaxLineLength = 1024;

  enum class Status {
    kLine,     // `line` holds the next line
    kTooLong,  // the next line was longer than kMaxLineLength; skipped
    kEnd,      // no more input
    kError,    // read failed; error_number() tells why
  };

  // Reads from `fd`, which the reader does not own. `before_read` runs
  // before every read from `fd` (which may block), so that a caller can
  // flush its answers to a partner that waits for them.
  explicit LineReader(int fd, std::function<void()> before_read = {});
  ~LineReader();
  LineReader(const LineReader&) = delete;
  LineReader& operator=(const LineReader&) = delete;

  // The next line without its "\n". A last line without "\n" counts as a
  // line. The view is valid until the next call.
  Status Next(std::string_view* line);

  // Number of the line that the last kLine or kTooLong was about, from 1.
  uint64_t line_number() const { return line_number_; }
  int error_number() const { return error_number_; }

 private:
  // Reads more input after the buffered bytes; false at the end or on error.
  bool Fill();

  int fd_;
  std::function<void()> before_read_;
  std::unique_ptr<char[]> buffer_;
  size_t begin_ = 0;  // unread bytes are buffer_[begin_, end_)
  size_t end_ = 0;
  bool skipping_ = false;  // inside a line that is too long
  bool at_end_ = false;
  uint64_t line_number_ = 0;
  int error_number_ = 0;
};

}  // namespace vel

#endif  // VEL_TOOLS_VELCHECK_LINE_READER_H_
