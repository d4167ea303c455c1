/*
 * Checks the bank-detail readers against tables of good and bad inputs: MethodCode's two-character
 * codes, the change information, the extended version text and the short dates. Each bad input
 * breaks exactly one rule of its format, so a failing case names the rule that no longer holds.
 */
#include "tools/velcheck/bank_details.h"

#include <gtest/gtest.h>

namespace vel {
namespace {

TEST(BankDetailsTest, MethodCodes) {
  // Numbers 0 to 99 give two digits and 100 to 144 a letter plus a digit (100 "A0", 119 "B9", 141
  // "E1"); -1, 145 and -999 give the empty code.
  const std::pair<int, const char*> cases[] = {
      {0, "00"},  {9, "09"},  {13, "13"}, {99, "99"}, {100, "A0"},
      {119, "B9"}, {139, "D9"}, {140, "E0"}, {141, "E1"}, {144, "E4"},
      {-1, ""},    {145, ""},   {-999, ""},
  };
  for (const auto& [method, code] : cases) {
    EXPECT_EQ(MethodCode(method), code) << method;
  }
}

TEST(BankDetailsTest, ReadsChangeInformation) {
  const std::optional<BankChange> unchanged = ParseBankChange("|U|000|00000000|$|");
  ASSERT_TRUE(unchanged);
  EXPECT_EQ(unchanged->mark, 'U');
  EXPECT_FALSE(unchanged->deletion_announced);
  EXPECT_FALSE(unchanged->has_successor());

  const std::optional<BankChange> going = ParseBankChange("|M|001|12345678|$|");
  ASSERT_TRUE(going);
  EXPECT_EQ(going->mark, 'M');
  EXPECT_TRUE(going->deletion_announced);
  EXPECT_TRUE(going->has_successor());
  EXPECT_EQ(going->successor, "12345678");

  // In turn: a two-digit count, a seven-digit successor, no closing bar, no leading bar, a
  // two-letter mark, a non-digit count, "#" instead of "$", and a seventh part.
  for (const char* bad : {"", "-999", "|M|01|12345678|$|", "|M|001|1234567|$|",
                          "|M|001|12345678|$", "M|001|12345678|$|",
                          "|MM|001|12345678|$|", "|M|0x1|12345678|$|",
                          "|M|001|12345678|#|", "|M|001|12345678|$||"}) {
    EXPECT_FALSE(ParseBankChange(bad)) << bad;
  }
  EXPECT_STREQ(ChangeMarkName('D'), "deleted");
  EXPECT_STREQ(ChangeMarkName('A'), "added");
  EXPECT_STREQ(ChangeMarkName('M'), "modified");
  EXPECT_STREQ(ChangeMarkName('U'), "unchanged");
  EXPECT_STREQ(ChangeMarkName('?'), "unknown");
}

TEST(BankDetailsTest, ReadsTheExtendedVersion) {
  const std::optional<VersionDetails> details = ParseVersionExtended(
      "Version vom 01.09.13 (BLZ-Stand: 09.09.13) Rev 3~2013~3~3~09.09.13~"
      "08.12.13~True~False~~");
  ASSERT_TRUE(details);
  EXPECT_EQ(details->text, "Version vom 01.09.13 (BLZ-Stand: 09.09.13) Rev 3");
  EXPECT_EQ(details->year, 2013);
  EXPECT_EQ(details->quarter, 3);
  EXPECT_EQ(details->revision, 3);
  EXPECT_EQ(details->valid_from, "09.09.13");
  EXPECT_EQ(details->valid_until, "08.12.13");
  EXPECT_TRUE(details->flag1);
  EXPECT_FALSE(details->flag2);

  // A "~" inside the version text stays part of it, because the nine separators are counted from
  // the end.
  const std::optional<VersionDetails> tilde =
      ParseVersionExtended("a~b~2014~1~7~10.03.14~08.06.14~False~True~~");
  ASSERT_TRUE(tilde);
  EXPECT_EQ(tilde->text, "a~b");
  EXPECT_EQ(tilde->year, 2014);
  EXPECT_EQ(tilde->revision, 7);
  EXPECT_FALSE(tilde->flag1);
  EXPECT_TRUE(tilde->flag2);

  // An empty version text is accepted; only the nine trailing fields are required.
  const std::optional<VersionDetails> empty_text =
      ParseVersionExtended("~2013~4~1~09.12.13~02.03.14~True~False~~");
  ASSERT_TRUE(empty_text);
  EXPECT_EQ(empty_text->text, "");

  // The two long bad texts with eight tildes in all fail for want of a ninth; the others break a
  // number, a flag or the overall form.
  for (const char* bad :
       {"", "-999", "~~", "x~2013~3~3~09.09.13~08.12.13~True~False~",
        "x~20x3~3~3~09.09.13~08.12.13~True~False~~",
        "x~2013~3~3~09.09.13~08.12.13~yes~False~~",
        "2013~3~3~09.09.13~08.12.13~True~False~~"}) {
    EXPECT_FALSE(ParseVersionExtended(bad)) << bad;
  }
}

TEST(BankDetailsTest, ShortDatesAsIso) {
  // "01.01.70" and "01.01.69" sit on either side of the century pivot.
  const std::pair<const char*, std::optional<std::string>> cases[] = {
      {"09.09.13", "2013-09-09"}, {"02.03.14", "2014-03-02"},
      {"31.12.99", "1999-12-31"}, {"01.01.70", "1970-01-01"},
      {"01.01.69", "2069-01-01"}, {"1.1.13", std::nullopt},
      {"09-09-13", std::nullopt}, {"aa.bb.cc", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& [date, iso] : cases) {
    EXPECT_EQ(ShortDateToIso(date), iso) << date;
  }
}

}  // namespace
}  // namespace vel
