/*
 * Tests LineReader by feeding text through a temporary file and recording, for each result, its
 * status, the line text and the line number. The cases cover plain splitting, lines at and over
 * the length limit, input spanning many buffer fills, a read error, and a pipe whose writer keeps
 * it open.
 */
#include "tools/velcheck/line_reader.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <future>
#include <string>
#include <vector>

namespace vel {
namespace {

// A file descriptor reading `text` from an unnamed temporary file.
class TextFile {
 public:
  // rewind moves the stream back to the start, and fd() then reads the written text from the first
  // byte.
  explicit TextFile(const std::string& text) : file_(std::tmpfile()) {
    std::fwrite(text.data(), 1, text.size(), file_);
    std::fflush(file_);
    std::rewind(file_);
  }
  ~TextFile() { std::fclose(file_); }
  int fd() const { return fileno(file_); }

 private:
  FILE* file_;
};

struct Event {
  LineReader::Status status;
  std::string line;
  uint64_t number;
  bool operator==(const Event&) const = default;
};

// Reads until kEnd. A kError is recorded once and then the loop stops, because the reader would
// return kError forever.
std::vector<Event> ReadAll(const std::string& text) {
  TextFile file(text);
  LineReader reader(file.fd());
  std::vector<Event> events;
  for (;;) {
    std::string_view line;
    const LineReader::Status status = reader.Next(&line);
    if (status == LineReader::Status::kEnd) break;
    // Only kLine carries text; other statuses are stored with an empty string so that whole events
    // can be compared.
    events.push_back({status, status == LineReader::Status::kLine
                                  ? std::string(line)
                                  : std::string(),
                      reader.line_number()});
    if (status == LineReader::Status::kError) break;
  }
  return events;
}

constexpr auto kLine = LineReader::Status::kLine;
constexpr auto kTooLong = LineReader::Status::kTooLong;
constexpr size_t kMax = LineReader::kMaxLineLength;

TEST(LineReaderTest, SplitsLines) {
  const std::pair<std::string, std::vector<Event>> cases[] = {
      {"", {}},
      {"a;1\n", {{kLine, "a;1", 1}}},
      {"a;1", {{kLine, "a;1", 1}}},
      {"a\n\nb\n", {{kLine, "a", 1}, {kLine, "", 2}, {kLine, "b", 3}}},
      {"a\r\nb\r\n", {{kLine, "a\r", 1}, {kLine, "b\r", 2}}},
      {"\n", {{kLine, "", 1}}},
  };
  for (const auto& [text, expected] : cases) {
    EXPECT_EQ(ReadAll(text), expected) << text;
  }
}

TEST(LineReaderTest, SkipsLinesThatAreTooLong) {
  const std::string longest(kMax, 'x');
  const std::string too_long(kMax + 1, 'x');
  // 300 KiB is several times the 64 KiB buffer, so the reader drops buffered bytes more than once
  // while skipping one line.
  const std::string huge(300 * 1024, 'y');  // spans several buffer fills
  const std::pair<std::string, std::vector<Event>> cases[] = {
      {longest + "\nok\n", {{kLine, longest, 1}, {kLine, "ok", 2}}},
      {too_long + "\nok\n", {{kTooLong, "", 1}, {kLine, "ok", 2}}},
      {"a\n" + huge + "\nb\n",
       {{kLine, "a", 1}, {kTooLong, "", 2}, {kLine, "b", 3}}},
      {"a\n" + huge, {{kLine, "a", 1}, {kTooLong, "", 2}}},
      {huge + "\n" + huge + "\n",
       {{kTooLong, "", 1}, {kTooLong, "", 2}}},
  };
  for (const auto& [text, expected] : cases) {
    EXPECT_EQ(ReadAll(text), expected) << text.size() << " bytes";
  }
}

TEST(LineReaderTest, ReadsManyLinesAcrossBufferBorders) {
  std::string text;
  // About half a megabyte of short lines, so many of them cross the border between two buffer
  // fills.
  for (int i = 0; i < 50000; ++i) text += std::to_string(i) + ";" + std::to_string(i * 7) + "\n";
  const std::vector<Event> events = ReadAll(text);
  ASSERT_EQ(events.size(), 50000u);
  // Samples every 997th line, checking its text and that numbering starts at 1.
  for (int i = 0; i < 50000; i += 997) {
    EXPECT_EQ(events[static_cast<size_t>(i)].line,
              std::to_string(i) + ";" + std::to_string(i * 7));
    EXPECT_EQ(events[static_cast<size_t>(i)].number, static_cast<uint64_t>(i + 1));
  }
}

TEST(LineReaderTest, ReportsReadErrors) {
  // Descriptor -1 makes read fail with EBADF.
  LineReader reader(-1);
  std::string_view line;
  EXPECT_EQ(reader.Next(&line), LineReader::Status::kError);
  EXPECT_EQ(reader.error_number(), EBADF);
  // The error is sticky: a second call reports it again and reads nothing.
  EXPECT_EQ(reader.Next(&line), LineReader::Status::kError);
}

// A line that has arrived must come back without waiting for more input,
// or a partner that writes a line and waits for the answer would hang.
TEST(LineReaderTest, AnswersALineBeforeTheStreamEnds) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  int flushes = 0;
  LineReader reader(fds[0], [&flushes] { ++flushes; });
  // The write end stays open, so a reader that asked for more input would block here.
  ASSERT_EQ(write(fds[1], "37040044;1\n", 11), 11);
  // Next runs on another thread, so a reader that blocks cannot hang the test itself.
  auto first = std::async(std::launch::async, [&reader] {
    std::string_view line;
    const LineReader::Status status = reader.Next(&line);
    return std::make_pair(status, std::string(line));
  });
  const bool ready =
      first.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
  close(fds[1]);  // unblocks the reader if it still waits
  const auto [status, line] = first.get();
  EXPECT_TRUE(ready) << "the reader waited for more input";
  EXPECT_EQ(status, LineReader::Status::kLine);
  EXPECT_EQ(line, "37040044;1");
  // The first Next found the buffer empty and filled it once; the line was then found without a
  // second read.
  EXPECT_EQ(flushes, 1);  // called before the read
  std::string_view rest;
  // The second Next needs input, so it calls the callback again and reads 0 bytes from the closed
  // pipe.
  EXPECT_EQ(reader.Next(&rest), LineReader::Status::kEnd);
  EXPECT_EQ(flushes, 2);
  close(fds[0]);
}

}  // namespace
}  // namespace vel
