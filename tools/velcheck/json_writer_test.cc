/*
 * Tests the escaping of single string literals, the building of an object in call order including
 * Latin-1 conversion and Clear, and the splicing of tail fields into finished objects.
 */
#include "tools/velcheck/json_writer.h"

#include <gtest/gtest.h>

namespace vel {
namespace {

TEST(JsonWriterTest, EscapesWhatJsonRequires) {
  // The NUL case needs the length-taking constructor, or the string would stop at the NUL. The
  // UTF-8 and slash cases must pass through unescaped.
  const std::pair<std::string, std::string> cases[] = {
      {"", "\"\""},
      {"plain", "\"plain\""},
      {"say \"hi\"", "\"say \\\"hi\\\"\""},
      {"back\\slash", "\"back\\\\slash\""},
      {"a\nb\rc\td", "\"a\\nb\\rc\\td\""},
      {std::string("\x01\x1f", 2), "\"\\u0001\\u001f\""},
      {std::string("nul\0x", 5), "\"nul\\u0000x\""},
      {"\x7f", "\"\\u007f\""},
      {"K\xC3\xB6ln", "\"K\xC3\xB6ln\""},
      {"/slash", "\"/slash\""},
  };
  for (const auto& [input, expected] : cases) {
    std::string out;
    AppendJsonString(&out, input);
    EXPECT_EQ(out, expected);
  }
}

TEST(JsonWriterTest, BuildsObjectsInCallOrder) {
  JsonObject object;
  EXPECT_EQ(object.Finish(), "{}");
  // The Latin-1 byte 0xF6 must come out as the two UTF-8 bytes C3 B6. 4000000000 exceeds 32 bits
  // and checks the int64_t path.
  object.AddLatin1("city", "K\xF6ln")
      .AddUtf8("result", "valid")
      .AddInteger("code", -999)
      .AddInteger("line", 4000000000LL)
      .AddBool("yes", true)
      .AddBool("no", false)
      .AddNull("successor");
  EXPECT_EQ(object.Finish(),
            "{\"city\":\"K\xC3\xB6ln\",\"result\":\"valid\",\"code\":-999,"
            "\"line\":4000000000,\"yes\":true,\"no\":false,\"successor\":null}");
  // After Clear the next field starts a new object with its own opening brace.
  object.Clear();
  object.AddLatin1("text", "Pr\xFC" "fziffer \"x\"");
  EXPECT_EQ(object.Finish(), "{\"text\":\"Pr\xC3\xBC" "fziffer \\\"x\\\"\"}");
}

TEST(JsonWriterTest, TailFieldsEndTheObject) {
  EXPECT_EQ(WithTailFields("{\"a\":1}", "\"b\":2"), "{\"a\":1,\"b\":2}");
  // An empty object receives the fields without a leading comma.
  EXPECT_EQ(WithTailFields("{}", "\"b\":2"), "{\"b\":2}");
  EXPECT_EQ(WithTailFields("{\"a\":1}", ""), "{\"a\":1}");
}

}  // namespace
}  // namespace vel
