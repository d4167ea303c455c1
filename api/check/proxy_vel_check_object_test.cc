/*
 * Tests the extended version text built from a TVersionRecord: field order, flag words, and dates
 * rendered without the time of day. It also pins EncodeDate and FormatDdMmYy to a day count in
 * which 30.12.1899 is day 0.
 */
#include "api/check/proxy_vel_check_object.h"

#include <gtest/gtest.h>

#include "base/date_util.h"
#include "base/short_string.h"

namespace vel {
namespace {

TEST(VersionExtendedTest, FormatsEveryField) {
  TVersionRecord record{};
  // Marker and PackageName are filled but never appear in the text.
  WriteShortString(record.Marker, 8, "TarvoKey");
  WriteShortString(record.PackageName, 16, "VelObjects");
  WriteShortString(record.VersionText, 48,
                   "Version vom 01.09.13 (BLZ-Stand: 09.09.13) Rev 3");
  record.Year = 2013;
  record.Quarter = 3;
  record.Revision = 3;
  record.ValidFrom = EncodeDate(2013, 9, 9);
  record.ValidUntil = EncodeDate(2013, 12, 8);
  record.Flag1 = 1;
  record.Flag2 = 0;
  EXPECT_EQ(FormatVersionExtended(record),
            "Version vom 01.09.13 (BLZ-Stand: 09.09.13) Rev 3"
            "~2013~3~3~09.09.13~08.12.13~True~False~~");

  record.Flag1 = 0;
  record.Flag2 = 7;  // any non-zero byte is true
  record.ValidFrom = EncodeDate(2001, 1, 2) + 0.75;  // time of day ignored
  EXPECT_EQ(FormatVersionExtended(record),
            "Version vom 01.09.13 (BLZ-Stand: 09.09.13) Rev 3"
            "~2013~3~3~02.01.01~08.12.13~False~True~~");
}

TEST(DateUtilTest, EncodesTheDayCount) {
  EXPECT_EQ(EncodeDate(1899, 12, 30), 0.0);
  EXPECT_EQ(EncodeDate(1900, 1, 1), 2.0);
  EXPECT_EQ(EncodeDate(2013, 9, 9), 41526.0);
  EXPECT_EQ(FormatDdMmYy(41526.0), "09.09.13");
  // A negative day count still formats, and only two year digits are kept.
  EXPECT_EQ(FormatDdMmYy(-1.0), "29.12.99");
}

}  // namespace
}  // namespace vel
