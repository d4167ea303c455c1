/*
 * Tests TContext's byte format and its reading rules on in-memory streams. Each test writes items
 * with one context and reads them with another, or reads bytes built by hand. This covers the
 * exact layout, rewinding, case-insensitive lookup, typed round trips, and recovery from cut or
 * damaged streams.
 */
#include "objects/context/context.h"

#include <gtest/gtest.h>

#include <string>

namespace vel {
namespace {

// Turns small integers into bytes, so tests can spell length bytes and markers, including 0 and
// 0xFF.
std::string Bytes(std::initializer_list<int> values) {
  std::string out;
  for (int v : values) out.push_back(static_cast<char>(v));
  return out;
}

// Writes one item with an empty value and one integer item, and returns the bytes for other tests
// to compare or read.
std::string WriteProxyItems() {
  TMemoryStream stream;
  TContext context(stream);
  context.WriteBegin();
  context.Write("ProxyHost", "");
  context.Write("ProxyPort", Integer{8080});
  context.WriteEnd();
  return stream.Data();
}

TEST(ContextTest, WritesExactBytes) {
  // Both names have 9 bytes, hence the length byte 9. The empty value has a zero length, and 8080
  // is stored as its four-character text.
  const std::string expected =
      std::string("TarvoKey") + Bytes({9}) + "ProxyHost" + Bytes({0, 0, 0, 0}) +
      Bytes({9}) + "ProxyPort" + Bytes({4, 0, 0, 0}) + "8080" + Bytes({0});
  EXPECT_EQ(WriteProxyItems(), expected);
}

TEST(ContextTest, WriteBeginRewindsTheStream) {
  TMemoryStream stream(std::string(20, 'x'));
  // The stream is positioned after 20 filler bytes, yet WriteBegin must still put the magic at
  // offset 0 and leave the position right after it.
  stream.Seek(20);
  TContext context(stream);
  context.WriteBegin();
  EXPECT_EQ(stream.Data().substr(0, 8), "TarvoKey");
  EXPECT_EQ(stream.Position(), 8);
}

TEST(ContextTest, ReadsItemsBackIgnoringCase) {
  TMemoryStream stream(WriteProxyItems());
  TContext context(stream);
  context.ReadAll();
  EXPECT_EQ(context.GetCount(), 2);
  EXPECT_EQ(context.GetItem("proxyport"), "8080");
  // An empty value is still an item. GetItem returns empty for both cases, but HasItem tells the
  // empty value apart from a missing name.
  EXPECT_EQ(context.GetItem("PROXYHOST"), "");
  EXPECT_TRUE(context.HasItem("ProxyHost"));
  EXPECT_EQ(context.GetItem("Timeout"), "");
  EXPECT_FALSE(context.HasItem("Timeout"));
  EXPECT_EQ(context.GetInteger("ProxyPort", 0), 8080);
  EXPECT_EQ(context.GetInteger("Timeout", 7), 7);
}

TEST(ContextTest, TypedValuesRoundTrip) {
  TMemoryStream stream;
  TContext writer(stream);
  writer.WriteBegin();
  writer.Write("Yes", true);
  writer.Write("No", false);
  writer.Write("Negative", Integer{-42});
  // The value holds a NUL and 0xFF. Because lengths are stored explicitly, these bytes come back
  // unchanged.
  writer.Write("Binary", std::string_view("a\0b\xFF", 4));
  writer.Write("Twice", "first");
  writer.Write("twice", "second");
  writer.WriteEnd();

  TContext reader(stream);
  reader.ReadAll();
  EXPECT_EQ(reader.GetItem("Yes"), "-1");
  EXPECT_TRUE(reader.GetBoolean("Yes", false));
  EXPECT_FALSE(reader.GetBoolean("No", true));
  EXPECT_EQ(reader.GetInteger("Negative", 0), -42);
  EXPECT_EQ(reader.GetItem("Binary"), std::string("a\0b\xFF", 4));
  // Both Twice items are stored, which is why the count is 6, but a lookup returns the one written
  // first.
  EXPECT_EQ(reader.GetItem("TWICE"), "first");
  EXPECT_EQ(reader.GetCount(), 6);
}

TEST(ContextTest, BooleanAndIntegerParsing) {
  struct Case {
    const char* text;
    bool boolean;    // read with default false
    Integer number;  // read with default 99
  };
  // "yes" matches neither word, "12x" has trailing text, and 2147483648 does not fit Integer, so
  // all three fall back to both defaults. "-1", the stored form of true, reads as true.
  const Case cases[] = {
      {"True", true, 99},  {"false", false, 99}, {"1", true, 1},
      {"0", false, 0},     {"-1", true, -1},     {"yes", false, 99},
      {"", false, 99},     {"12x", false, 99},   {"2147483648", false, 99},
  };
  for (const Case& c : cases) {
    TMemoryStream stream;
    TContext writer(stream);
    writer.WriteBegin();
    writer.Write("Item", c.text);
    writer.WriteEnd();
    TContext reader(stream);
    reader.ReadAll();
    EXPECT_EQ(reader.GetBoolean("Item", false), c.boolean) << c.text;
    EXPECT_EQ(reader.GetInteger("Item", 99), c.number) << c.text;
  }
}

TEST(ContextTest, DamagedStreamsKeepCompleteItems) {
  TMemoryStream full;
  TContext writer(full);
  writer.WriteBegin();
  writer.Write("One", "1");
  writer.Write("Two", "22");
  writer.Write("Three", "333");
  writer.WriteEnd();
  const std::string bytes = full.Data();
  // Offset where the third item starts: magic + two items.
  const size_t third = 8 + (1 + 3 + 4 + 1) + (1 + 3 + 4 + 2);

  struct Case {
    std::string name;
    std::string bytes;
    Integer count;
  };
  // Rebuilds the third item with a bad length. FF FF FF FF reads as -1, and FF FF FF 7F reads as
  // 2147483647, far beyond the 3 bytes left. Both stop reading before any allocation and keep the
  // first two items.
  std::string negative_length = bytes.substr(0, third) + Bytes({5}) + "Three" +
                                Bytes({0xFF, 0xFF, 0xFF, 0xFF}) + "333";
  std::string huge_length = bytes.substr(0, third) + Bytes({5}) + "Three" +
                            Bytes({0xFF, 0xFF, 0xFF, 0x7F}) + "333";
  const Case cases[] = {
      {"empty", "", 0},
      {"short magic", "Tarvo", 0},
      {"foreign magic", "TarvoKex" + bytes.substr(8), 0},
      {"only magic", "TarvoKey", 0},
      {"magic and end", "TarvoKey" + Bytes({0}), 0},
      {"cut in third name", bytes.substr(0, third + 3), 2},
      {"cut in third length", bytes.substr(0, third + 1 + 5 + 2), 2},
      {"cut in third value", bytes.substr(0, third + 1 + 5 + 4 + 1), 2},
      {"missing end marker", bytes.substr(0, bytes.size() - 1), 3},
      {"negative length", negative_length, 2},
      {"length past end", huge_length, 2},
      {"complete", bytes, 3},
  };
  for (const Case& c : cases) {
    TMemoryStream stream(c.bytes);
    TContext reader(stream);
    reader.ReadAll();
    EXPECT_EQ(reader.GetCount(), c.count) << c.name;
    if (c.count >= 2) {
      EXPECT_EQ(reader.GetItem("One"), "1") << c.name;
      EXPECT_EQ(reader.GetItem("Two"), "22") << c.name;
    }
    if (c.count < 3) {
      EXPECT_EQ(reader.GetItem("Three"), "") << c.name;
    }
  }
}

TEST(ContextTest, ReadAllStartsOverEachTime) {
  TMemoryStream stream(WriteProxyItems());
  TContext reader(stream);
  reader.ReadAll();
  // Each ReadAll starts over from the magic, so a second call does not double the count.
  reader.ReadAll();
  EXPECT_EQ(reader.GetCount(), 2);
}

TEST(ContextTest, OverlongNamesAreCutAndEmptyNamesSkipped) {
  TMemoryStream stream;
  TContext writer(stream);
  writer.WriteBegin();
  // The 300-byte name is stored as its first 255 bytes. The empty-named item is not written, so
  // the item after it is read rather than ending the stream early.
  writer.Write(std::string(300, 'N'), "long");
  writer.Write("", "nameless");
  writer.Write("After", "ok");
  writer.WriteEnd();
  TContext reader(stream);
  reader.ReadAll();
  EXPECT_EQ(reader.GetCount(), 2);
  EXPECT_EQ(reader.GetItem(std::string(255, 'N')), "long");
  EXPECT_EQ(reader.GetItem("After"), "ok");
}

}  // namespace
}  // namespace vel
