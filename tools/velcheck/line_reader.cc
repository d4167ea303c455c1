/*
 * Splits bytes read from a file descriptor into lines, in one fixed 64 KiB buffer, so memory stays
 * constant whatever the input size. Next looks for a line break in the unread bytes
 * buffer_[begin_, end_) and calls Fill only when none is there, so a line that has already arrived
 * comes back without another read. Fill moves the unread bytes to the front before reading more,
 * which keeps begin_ at 0 after every Fill. A line longer than kMaxLineLength is dropped while it
 * is still arriving: skipping_ carries that state across fills until its line break or the end of
 * input, and the line is reported once as kTooLong.
 */
#include "tools/velcheck/line_reader.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace vel {

namespace {

constexpr size_t kBufferSize = 64 * 1024;
// After compaction, at most kMaxLineLength unread bytes remain (more are dropped), so the buffer
// always has free space for the next read.
static_assert(kBufferSize > 2 * LineReader::kMaxLineLength,
              "the buffer must hold a full line and room to read more");

}  // namespace

LineReader::LineReader(int fd, std::function<void()> before_read)
    : fd_(fd),
      before_read_(std::move(before_read)),
      buffer_(new char[kBufferSize]) {}

LineReader::~LineReader() = default;

bool LineReader::Fill() {
  // at_end_ stays set after end of input or an error, so later calls never read again and Next
  // keeps giving the same kEnd or kError.
  if (at_end_) return false;
  if (begin_ > 0) {
    std::memmove(buffer_.get(), buffer_.get() + begin_, end_ - begin_);
    end_ -= begin_;
    begin_ = 0;
  }
  // Runs once for each Fill, before a read that may block, and not again on an EINTR retry.
  if (before_read_) before_read_();
  for (;;) {
    const ssize_t got = read(fd_, buffer_.get() + end_, kBufferSize - end_);
    if (got > 0) {
      end_ += static_cast<size_t>(got);
      return true;
    }
    if (got == 0) {
      at_end_ = true;
      return false;
    }
    // An interrupted read is retried; any other failure keeps errno for error_number() and ends
    // the input.
    if (errno == EINTR) continue;
    error_number_ = errno;
    at_end_ = true;
    return false;
  }
}

LineReader::Status LineReader::Next(std::string_view* line) {
  // Offsets up to `searched` are already known to hold no '\n', so bytes are never scanned twice
  // across fills.
  size_t searched = begin_;  // bytes before this hold no line break
  for (;;) {
    const char* start = buffer_.get() + searched;
    const void* found = std::memchr(start, '\n', end_ - searched);
    if (found != nullptr) {
      const size_t newline =
          static_cast<size_t>(static_cast<const char*>(found) - buffer_.get());
      const size_t line_begin = begin_;
      begin_ = newline + 1;
      ++line_number_;
      // The length excludes the '\n': with kMaxLineLength 1024, a 1024-byte line is returned and a
      // 1025-byte one is kTooLong. When skipping_ is set, this '\n' ends a line whose start was
      // already dropped.
      if (skipping_ || newline - line_begin > kMaxLineLength) {
        skipping_ = false;
        return Status::kTooLong;
      }
      *line = std::string_view(buffer_.get() + line_begin, newline - line_begin);
      return Status::kLine;
    }
    // Dropping the partial line keeps memory bounded. If the line goes on past another full
    // buffer, this runs again with skipping_ still set.
    if (end_ - begin_ > kMaxLineLength) {
      // Too long already: forget what is buffered and look for its end.
      skipping_ = true;
      begin_ = end_ = 0;
    }
    // The count of unread bytes already searched; Fill moves them to offset 0, where this count is
    // also their end.
    searched = end_ - begin_;
    if (!Fill()) {
      // A read error wins over buffered bytes: an unterminated partial line is not returned.
      if (error_number_ != 0) return Status::kError;
      // A too-long line that ends at the end of input, without '\n', is still reported and
      // counted.
      if (skipping_) {
        skipping_ = false;
        ++line_number_;
        return Status::kTooLong;
      }
      if (end_ > begin_) {
        // The last line has no line break.
        const size_t line_begin = begin_;
        begin_ = end_;
        ++line_number_;
        *line = std::string_view(buffer_.get() + line_begin, end_ - line_begin);
        return Status::kLine;
      }
      return Status::kEnd;
    }
    searched += begin_;  // begin_ is 0 after Fill
  }
}

}  // namespace vel
