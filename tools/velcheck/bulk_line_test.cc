/*
 * Tests ParseBulkLine against a table of lines with the expected kind and, for entries, the two
 * fields, then a format with another delimiter and columns, and finally the exact problem texts.
 */
#include "tools/velcheck/bulk_line.h"

#include <gtest/gtest.h>

#include <string>

namespace vel {
namespace {

using Kind = BulkLine::Kind;

TEST(BulkLineTest, SplitsAndClassifiesLines) {
  struct Case {
    std::string line;
    Kind kind;
    std::string blz;
    std::string account;
  };
  // The cases expect blanks, tabs and CR around fields to be trimmed, empty fields to be allowed,
  // further columns to be ignored, and quoted fields to keep a ';' and turn "" into one quote. A
  // missing ';', an unclosed quote, text after a closing quote or a NUL byte are expected to make
  // the line malformed.
  const Case cases[] = {
      {"37040044;532013000", Kind::kEntry, "37040044", "532013000"},
      {" 37040044 ;\t532013000 \r", Kind::kEntry, "37040044", "532013000"},
      {"37040044;", Kind::kEntry, "37040044", ""},
      {";", Kind::kEntry, "", ""},
      {"1002003x;12a", Kind::kEntry, "1002003x", "12a"},
      {"37040044;532013000;M\xFCller", Kind::kEntry, "37040044", "532013000"},
      {";;", Kind::kEntry, "", ""},
      // RFC 4180 quoting.
      {"\"37040044\";\"532013000\"", Kind::kEntry, "37040044", "532013000"},
      {" \"37040044\" ; \"532013000\" \r", Kind::kEntry, "37040044", "532013000"},
      {"\"3704;0044\";\"a\"\"b\"", Kind::kEntry, "3704;0044", "a\"b"},
      {"\"\";\"\"", Kind::kEntry, "", ""},
      {"", Kind::kBlank, "", ""},
      {" \t\r", Kind::kBlank, "", ""},
      {"37040044 532013000", Kind::kMalformed, "", ""},
      {"\"37040044;532013000", Kind::kMalformed, "", ""},
      {"\"3704\"x;1", Kind::kMalformed, "", ""},
      {std::string("3704\0" "0044;1", 11), Kind::kMalformed, "", ""},
  };
  // Fields are compared only for entries; the problem text must be non-empty exactly when the line
  // is malformed.
  for (const auto& c : cases) {
    const BulkLine parsed = ParseBulkLine(c.line);
    EXPECT_EQ(parsed.kind, c.kind) << c.line;
    if (c.kind == Kind::kEntry) {
      EXPECT_EQ(parsed.blz, c.blz) << c.line;
      EXPECT_EQ(parsed.account, c.account) << c.line;
    }
    EXPECT_EQ(!parsed.problem.empty(), c.kind == Kind::kMalformed) << c.line;
  }
}

TEST(BulkLineTest, OtherDelimitersAndColumns) {
  // Delimiter ',', bank code in column 3 and account in column 2, so the comma inside the quoted
  // first field must not count as a separator.
  const BulkFormat format{',', 3, 2};
  const BulkLine parsed =
      ParseBulkLine("\"M\xFCller, Hans\",532013000,37040044,x", format);
  EXPECT_EQ(parsed.kind, Kind::kEntry) << parsed.problem;
  EXPECT_EQ(parsed.blz, "37040044");
  EXPECT_EQ(parsed.account, "532013000");
  // Two fields are fewer than the three this format needs.
  EXPECT_EQ(ParseBulkLine("a,b", format).problem,
            "expected at least 3 fields separated by ',', found 2");
  // A semicolon is an ordinary character with another delimiter.
  EXPECT_EQ(ParseBulkLine("x;y,1,2", format).blz, "2");
}

TEST(BulkLineTest, NamesTheProblem) {
  EXPECT_EQ(ParseBulkLine("abc").problem,
            "expected at least 2 fields separated by ';', found 1");
  EXPECT_EQ(ParseBulkLine("\"ab;c").problem, "field 1: a quoted field is not closed");
  EXPECT_EQ(ParseBulkLine("1;\"2\" 3").problem, "field 2: text after the closing quote");
  // The explicit length 4 keeps the NUL in the string; without it the literal would end before the
  // NUL.
  EXPECT_EQ(ParseBulkLine(std::string("a\0;b", 4)).problem,
            "the line contains a NUL byte");
}

}  // namespace
}  // namespace vel
