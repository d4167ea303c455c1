#include "base/date_util.h"

#include <gtest/gtest.h>

#include <limits>

namespace vel {
namespace {

TEST(DateUtilTest, EncodeAndFormat) {
  const struct {
    int year;
    unsigned month, day;
    TDate date;
    const char* text;
  } kCases[] = {
      {1899, 12, 30, 0, "30.12.99"},
      {1900, 1, 1, 2, "01.01.00"},
      {2013, 9, 9, 41526, "09.09.13"},
      {1, 1, 1, static_cast<TDate>(kFirstDateDay), "01.01.01"},
      {9999, 12, 31, static_cast<TDate>(kLastDateDay), "31.12.99"},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(EncodeDate(c.year, c.month, c.day), c.date) << c.text;
    EXPECT_EQ(FormatDdMmYy(c.date), c.text) << c.date;
    // The time of day does not change the day.
    EXPECT_EQ(FormatDdMmYy(c.date + 0.75), c.text) << c.date;
  }
}

TEST(DateUtilTest, ValuesThatAreNoDateGiveDayZero) {
  for (TDate bad : {std::numeric_limits<TDate>::quiet_NaN(),
                    std::numeric_limits<TDate>::infinity(),
                    -std::numeric_limits<TDate>::infinity(), 1e300, -1e300,
                    static_cast<TDate>(kLastDateDay + 1),
                    static_cast<TDate>(kFirstDateDay - 1)}) {
    EXPECT_EQ(FormatDdMmYy(bad), "30.12.99") << bad;
  }
}

}  // namespace
}  // namespace vel
