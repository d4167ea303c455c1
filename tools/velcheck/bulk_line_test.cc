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
  const Case cases[] = {
      {"37040044;532013000", Kind::kEntry, "37040044", "532013000"},
      {" 37040044 ;\t532013000 \r", Kind::kEntry, "37040044", "532013000"},
      {"37040044;", Kind::kEntry, "37040044", ""},
      {";", Kind::kEntry, "", ""},
      {"1002003x;12a", Kind::kEntry, "1002003x", "12a"},
      {"", Kind::kBlank, "", ""},
      {" \t\r", Kind::kBlank, "", ""},
      {"37040044 532013000", Kind::kMalformed, "", ""},
      {"37040044;532013000;x", Kind::kMalformed, "", ""},
      {";;", Kind::kMalformed, "", ""},
      {std::string("3704\0" "0044;1", 11), Kind::kMalformed, "", ""},
  };
  for (const auto& c : cases) {
    const BulkLine parsed = ParseBulkLine(c.line);
    EXPECT_EQ(parsed.kind, c.kind) << c.line;
    EXPECT_EQ(parsed.blz, c.blz) << c.line;
    EXPECT_EQ(parsed.account, c.account) << c.line;
    EXPECT_EQ(parsed.problem != nullptr, c.kind == Kind::kMalformed) << c.line;
  }
}

TEST(BulkLineTest, NamesTheProblem) {
  EXPECT_STREQ(ParseBulkLine("abc").problem, "expected BLZ;ACCOUNT, found no ';'");
  EXPECT_STREQ(ParseBulkLine("a;b;c").problem,
               "expected BLZ;ACCOUNT, found more than one ';'");
  EXPECT_STREQ(ParseBulkLine(std::string("a\0;b", 4)).problem,
               "the line contains a NUL byte");
}

}  // namespace
}  // namespace vel
