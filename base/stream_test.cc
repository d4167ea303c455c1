#include "base/stream.h"

#include <gtest/gtest.h>

namespace vel {
namespace {

TEST(MemoryStreamTest, WriteReadSeek) {
  TMemoryStream stream;
  EXPECT_EQ(stream.Write("hello", 5), 5);
  EXPECT_EQ(stream.Size(), 5);
  EXPECT_EQ(stream.Position(), 5);
  char buffer[8] = {0};
  EXPECT_EQ(stream.Read(buffer, 8), 0);
  EXPECT_EQ(stream.Seek(1), 1);
  EXPECT_EQ(stream.Read(buffer, 8), 4);
  EXPECT_EQ(std::string(buffer, 4), "ello");
  // Seeking is clamped to the content.
  EXPECT_EQ(stream.Seek(-3), 0);
  EXPECT_EQ(stream.Seek(99), 5);
  // Writing inside overwrites, writing past the end grows.
  stream.Seek(3);
  stream.Write("PING", 4);
  EXPECT_EQ(stream.Data(), "helPING");
  stream.Clear();
  EXPECT_EQ(stream.Size(), 0);
  EXPECT_EQ(stream.Position(), 0);
}

}  // namespace
}  // namespace vel
