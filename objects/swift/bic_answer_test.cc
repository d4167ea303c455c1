/*
 * Checks ParseBicAnswer against a table of pages, each built to reach one branch, and against two
 * large pages. Page wraps a fragment in a full page with both markers, so the count is whatever
 * the fragment leaves before " Record(s)".
 */
#include "objects/swift/bic_answer.h"

#include <gtest/gtest.h>

#include <string>

namespace vel {
namespace {

struct AnswerCase {
  const char* what;
  std::string page;
  Integer expected;
};

std::string Page(const std::string& count_html) {
  return "<html><body><h2>Query results</h2><table><tr><td>" + count_html +
         " Record(s)</td></tr></table></body></html>";
}

TEST(ParseBicAnswerTest, TableOfAnswers) {
  // "no tag at all before the count" keeps "Query results: 12" as the count and fails on its
  // letters. "lone closing bracket" leaves nothing after its '>'. "unclosed tag start" has no '>'
  // at all, so the whole prefix is read. The NUL case uses the length constructor, because a
  // literal would end at the NUL.
  const AnswerCase cases[] = {
      {"count in bold", Page("<b>3</b>"), 3},
      {"zero in a cell", "Query results <td>0</td> Record(s)", kBicNotFound},
      {"word instead of a count", "Query results <td>none</td> Record(s)",
       kBicCountUnreadable},
      {"one record", Page("<b>1</b>"), 1},
      {"count right after a tag", Page("<span>17"), 17},
      {"blanks around the count", Page("<b> 42 </b>  \n"), 42},
      {"nested closing tags", Page("<td><b><i>5</i></b>"), 5},
      {"leading zeros", Page("<b>007</b>"), 7},
      {"many zeros", Page("<b>0000</b>"), kBicNotFound},
      {"largest Integer", Page("<b>2147483647</b>"), 2147483647},
      {"one beyond the largest Integer", Page("<b>2147483648</b>"),
       kBicCountUnreadable},
      {"huge number", Page("<b>" + std::string(400, '9') + "</b>"),
       kBicCountUnreadable},
      {"negative count is no error code", Page("<b>-200</b>"),
       kBicCountUnreadable},
      {"plus sign", Page("<b>+4</b>"), kBicCountUnreadable},
      {"number with text", Page("<b>3 von 4</b>"), kBicCountUnreadable},
      {"hex text", Page("<b>0x10</b>"), kBicCountUnreadable},
      {"empty count", Page("<b></b>"), kBicCountUnreadable},
      {"only tags before the marker", "<b></b> Record(s) Query results",
       kBicCountUnreadable},
      {"marker at the very start", " Record(s) Query results",
       kBicCountUnreadable},
      {"count at the page start without tag", "12 Record(s) Query results", 12},
      {"no tag at all before the count", "Query results: 12 Record(s)",
       kBicCountUnreadable},
      {"results marker after the records marker",
       "<b>8</b> Record(s) <h2>Query results</h2>", 8},
      {"only the first records marker counts",
       "Query results <b>2</b> Record(s) <b>9</b> Record(s)", 2},
      {"lone closing bracket", "Query results 5> Record(s)",
       kBicCountUnreadable},
      {"unclosed tag start before the count", "Query results <b 6 Record(s)",
       kBicCountUnreadable},
      {"NUL byte in the count", Page(std::string("<b>3\0</b>", 9)),
       kBicCountUnreadable},
      {"no results marker", "<b>3</b> Record(s)", kBicAnswerUnreadable},
      {"no records marker", "Query results <b>3</b> Records",
       kBicAnswerUnreadable},
      {"records marker without its blank", "Query results <b>3</b>Record(s)",
       kBicAnswerUnreadable},
      {"markers in other letter case", "query results <b>3</b> record(s)",
       kBicAnswerUnreadable},
      {"empty page", "", kBicAnswerUnreadable},
  };
  for (const AnswerCase& c : cases) {
    // The case name is printed with each failure, since every case shares one loop.
    EXPECT_EQ(ParseBicAnswer(c.page), c.expected) << c.what;
  }
}

TEST(ParseBicAnswerTest, LargePageWithCountAtItsEnd) {
  // One megabyte of filler between the markers must not hide a count that follows it.
  std::string page = "<h2>Query results</h2>" + std::string(1 << 20, 'x');
  page += "<td>123</td> Record(s)";
  EXPECT_EQ(ParseBicAnswer(page), 123);
  // A page of nothing but tags before the marker ends in an empty count.
  std::string tags = "Query results ";
  // The 100000 empty tag pairs are stripped one at a time, each rfind finding the '<' next to the
  // end, and the empty remainder is unreadable.
  for (int i = 0; i < 100000; ++i) tags += "<i></i>";
  EXPECT_EQ(ParseBicAnswer(tags + " Record(s)"), kBicCountUnreadable);
}

}  // namespace
}  // namespace vel
