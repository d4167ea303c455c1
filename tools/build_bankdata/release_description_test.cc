/*
 * Tests the release description: parsing a full text, the version text it yields, refusing
 * malformed or inconsistent texts with their exact messages, the validity periods of quarters as
 * day numbers, and the quarter a date belongs to.
 */
#include "tools/build_bankdata/release_description.h"

#include <gtest/gtest.h>

#include <string>

namespace vel {
namespace {

// This text covers a comment, a blank line, a key without spaces around "=", a CRLF line end,
// surrounding blanks, and a last line without a newline.
const char kRelease1309[] =
    "# comment line\n"
    "build_date = 2013-09-01\n"
    "\n"
    "bank_data_date=2013-09-09\r\n"
    "  year = 2013  \n"
    "quarter = 3\n"
    "revision = 3\n"
    "method_edition = 2013";

TEST(ReleaseDescriptionTest, ParsesAndFormatsTheVersionText) {
  ReleaseDescription d;
  std::string error;
  ASSERT_TRUE(ParseReleaseDescription("r.release", kRelease1309, &d, &error))
      << error;
  EXPECT_EQ(d.build_date.year, 2013);
  EXPECT_EQ(d.build_date.month, 9);
  EXPECT_EQ(d.build_date.day, 1);
  EXPECT_EQ(d.bank_data_date.day, 9);
  EXPECT_EQ(d.year, 2013);
  EXPECT_EQ(d.quarter, 3);
  EXPECT_EQ(d.revision, 3);
  EXPECT_EQ(d.method_edition, MethodEdition::k2013);
  const std::string text = VersionText(d);
  EXPECT_EQ(text, "Version vom 01.09.13 (BLZ-Stand: 09.09.13) Rev 3");
  // A one-digit revision gives exactly the capacity of 48 characters.
  EXPECT_EQ(text.size(), kVersionTextCapacity);
}

// Offsets count from 1 January 2013 as day 0. For example, 9 September is 243 days of January to
// August plus 8, which is 251, and 2014 quarter 1 starts 365 + 61 days later, on 3 March.
TEST(ReleaseDescriptionTest, ValidityPeriodStartsOnTheMondayAfterASaturday) {
  // Day numbers count from 30 December 1899: 1 January 2013 is day 41275.
  const TDate kJan1st2013 = 41275;
  const struct {
    int year, quarter;
    ReleaseDate start;
    TDate valid_from, valid_until;
  } cases[] = {
      // 1 September 2013 is a Sunday: Saturday the 7th, Monday the 9th.
      {2013, 3, {2013, 9, 9}, kJan1st2013 + 251, kJan1st2013 + 341},
      // 1 December 2013 is a Sunday; 1 March 2014 is itself a Saturday, so
      // the next quarter starts on Monday 3 March.
      {2013, 4, {2013, 12, 9}, kJan1st2013 + 342, kJan1st2013 + 365 + 60},
      {2014, 1, {2014, 3, 3}, kJan1st2013 + 365 + 61, kJan1st2013 + 365 + 158},
      // 1 June 2013 is a Saturday itself: the start is Monday 3 June.
      {2013, 2, {2013, 6, 3}, kJan1st2013 + 153, kJan1st2013 + 250},
  };
  for (const auto& c : cases) {
    const ReleaseDate start = QuarterStart(c.year, c.quarter);
    EXPECT_EQ(start.year, c.start.year) << c.year << "/" << c.quarter;
    EXPECT_EQ(start.month, c.start.month) << c.year << "/" << c.quarter;
    EXPECT_EQ(start.day, c.start.day) << c.year << "/" << c.quarter;
    EXPECT_EQ(DayNumberOf(start), c.valid_from);
    EXPECT_EQ(ValidFrom(c.year, c.quarter), c.valid_from);
    EXPECT_EQ(ValidUntil(c.year, c.quarter), c.valid_until);
  }
  // The known fixed point of the day count.
  EXPECT_EQ(DayNumberOf({1899, 12, 30}), 0.0);
  EXPECT_EQ(DayNumberOf({2013, 1, 1}), kJan1st2013);
}

// Covers 41 years of quarters. Each period must end the day before the next one starts, with
// quarter 4 followed by quarter 1 of the next year.
TEST(ReleaseDescriptionTest, QuartersFollowEachOtherWithoutGap) {
  for (int year = 2000; year <= 2040; ++year) {
    for (int quarter = 1; quarter <= 4; ++quarter) {
      const TDate next_from =
          quarter == 4 ? ValidFrom(year + 1, 1) : ValidFrom(year, quarter + 1);
      EXPECT_EQ(ValidUntil(year, quarter) + 1, next_from);
      // Every start is a Monday: day 2 (1 January 1900) was a Monday.
      const int64_t from = static_cast<int64_t>(ValidFrom(year, quarter));
      // Every start is at least day 2, so the remainder is never negative.
      EXPECT_EQ((from - 2) % 7, 0) << year << "/" << quarter;
    }
  }
}

// The quarter of a date is the one whose validity period contains it, also
// on the first and last day of a period and before the March start.
TEST(ReleaseDescriptionTest, QuarterOfADate) {
  struct Case {
    ReleaseDate date;
    int32_t year;
    int32_t quarter;
  };
  // The cases sit on period edges. 2022-09-05 is the first day of quarter 3 and 2022-09-04 the
  // last day of quarter 2. 2013-03-03 comes before the March start and so belongs to 2012 quarter
  // 4.
  const Case cases[] = {
      {{2022, 9, 5}, 2022, 3},  {{2022, 9, 4}, 2022, 2},  {{2026, 12, 8}, 2026, 4},
      {{2027, 1, 15}, 2026, 4}, {{2013, 3, 3}, 2012, 4},  {{2013, 3, 4}, 2013, 1},
      {{2013, 12, 9}, 2013, 4}, {{2013, 12, 8}, 2013, 3},
  };
  for (const Case& c : cases) {
    int32_t year = 0;
    int32_t quarter = 0;
    QuarterOfDate(c.date, &year, &quarter);
    EXPECT_EQ(year, c.year) << c.date.year << "-" << c.date.month << "-" << c.date.day;
    EXPECT_EQ(quarter, c.quarter) << c.date.year << "-" << c.date.month << "-" << c.date.day;
    const TDate day = DayNumberOf(c.date);
    // Checks the result against the validity period as well as against the table.
    EXPECT_TRUE(ValidFrom(year, quarter) <= day && day <= ValidUntil(year, quarter));
  }
}

TEST(ReleaseDescriptionTest, NamesTheMethodEdition) {
  std::string text = kRelease1309;
  // 21 is the length of "method_edition = 2013", so only the value changes.
  text.replace(text.find("method_edition = 2013"), 21, "method_edition = 2026");
  ReleaseDescription d;
  std::string error;
  ASSERT_TRUE(ParseReleaseDescription("r.release", text, &d, &error))
      << error;
  EXPECT_EQ(d.method_edition, MethodEdition::k2026);
}

TEST(ReleaseDescriptionTest, BadDescriptionsAreRefused) {
  const std::string good_tail =
      "year = 2013\nquarter = 3\nrevision = 3\nmethod_edition = 2013\n";
  const struct {
    std::string content;
    std::string message;
  } cases[] = {
      {"build_date = 2013-09-01\nbank_data_date = 2013-09-09\n" + good_tail +
           "color = blue\n",
       "r.release:7: unknown key 'color'"},
      {"build_date = 2013-09-01\nbuild_date = 2013-09-02\n",
       "r.release:2: key 'build_date' given twice"},
      {"build_date 2013-09-01\n", "r.release:1: expected 'key = value'"},
      {"build_date = 2013-02-29\n",
       "r.release:1: bad value '2013-02-29' for 'build_date'"},
      {"build_date = 01.09.13\n",
       "r.release:1: bad value '01.09.13' for 'build_date'"},
      {"quarter = 5\n", "r.release:1: bad value '5' for 'quarter'"},
      {"quarter = 0\n", "r.release:1: bad value '0' for 'quarter'"},
      {"revision = 10\n", "r.release:1: bad value '10' for 'revision'"},
      {"revision = -1\n", "r.release:1: bad value '-1' for 'revision'"},
      {"year = 13\n", "r.release:1: bad value '13' for 'year'"},
      {"build_date = 2013-09-01\n" + good_tail,
       "r.release: key 'bank_data_date' missing"},
      {"build_date = 2013-09-01\nbank_data_date = 2013-09-09\n"
       "year = 2013\nquarter = 3\nrevision = 3\n",
       "r.release: key 'method_edition' missing"},
      {"method_edition = 2014\n",
       "r.release:1: bad value '2014' for 'method_edition'"},
      {"method_edition = current\n",
       "r.release:1: bad value 'current' for 'method_edition'"},
      {"build_date = 2013-09-01\nbank_data_date = 2013-09-08\n" + good_tail,
       "r.release:2: bank data date 2013-09-08 lies outside the validity "
       "period of 2013 quarter 3 (2013-09-09 on)"},
      {"build_date = 2013-09-01\nbank_data_date = 2013-12-09\n" + good_tail,
       "r.release:2: bank data date 2013-12-09 lies outside the validity "
       "period of 2013 quarter 3 (2013-09-09 on)"},
  };
  for (const auto& c : cases) {
    ReleaseDescription d;
    std::string error;
    EXPECT_FALSE(ParseReleaseDescription("r.release", c.content, &d, &error))
        << c.content;
    EXPECT_EQ(error, c.message);
  }
}

}  // namespace
}  // namespace vel
