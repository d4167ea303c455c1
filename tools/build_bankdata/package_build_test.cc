/*
 * Tests the package build from a central-bank file: the bank data date read from a file name, a
 * full build into a copy of the package template whose release slot is then read back the way the
 * package reads it, the refusal of a file without IBAN rules unless the request allows it, and the
 * errors for requests that cannot make a package. The fixture keeps each bank text it reads in
 * texts_, because a request holds only a string_view of it.
 */
#include "tools/build_bankdata/package_build.h"

#include <gtest/gtest.h>

#include <string>

#include "base/elf_check.h"
#include "base/test_support/test_files.h"
#include "objects/data/release_slot.h"

namespace vel {
namespace {

// Directory of the test bank files; Request appends "/" and the file name to it.
const std::string kTestData = VEL_BANKDATA_TESTDATA;

TEST(PackageBuildTest, DateOfTheFileName) {
  struct Case {
    const char* name;
    bool found;
    ReleaseDate date;
  };
  // Only the last path component is searched, so a date in a directory name is not found. The run
  // must be exactly eight digits (seven or nine fail), the day must exist (30 February fails), and
  // the year must be 1990 or later. A four-digit "2022" before the real date is skipped.
  const Case cases[] = {
      {"blz_20220905.txt", true, {2022, 9, 5}},
      {"/data/2013/blz_20131209.txt", true, {2013, 12, 9}},
      {"BLZ_20261208", true, {2026, 12, 8}},
      {"bank-2022-x-20220905-full.txt", true, {2022, 9, 5}},
      {"20220905_1234_blz.txt", true, {2022, 9, 5}},
      {"/data/20220905/blz.txt", false, {}},
      {"blz_2022090.txt", false, {}},
      {"blz_202209051.txt", false, {}},
      {"blz_20221305.txt", false, {}},
      {"blz_20220230.txt", false, {}},
      {"blz_19890101.txt", false, {}},
      {"blz.txt", false, {}},
  };
  for (const Case& c : cases) {
    const std::optional<ReleaseDate> date = BankDataDateOfFileName(c.name);
    ASSERT_EQ(date.has_value(), c.found) << c.name;
    if (!c.found) continue;
    EXPECT_EQ(date->year, c.date.year) << c.name;
    EXPECT_EQ(date->month, c.date.month) << c.name;
    EXPECT_EQ(date->day, c.date.day) << c.name;
  }
}

class PackageBuildFromTemplateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Every test builds from this template image, so an empty read stops the test at once.
    template_ = test::ReadFileBytes(VEL_TEST_TEMPLATE);
    ASSERT_FALSE(template_.empty());
  }

  // The text is stored in texts_ first because request.bank_text only views it. The fixed build
  // date makes the version text predictable ("13.12.26").
  PackageBuildRequest Request(const std::string& file) {
    texts_.push_back(test::ReadFileBytes(kTestData + "/" + file));
    PackageBuildRequest request;
    request.bank_file_name = file;
    request.bank_text = texts_.back();
    request.build_date = {2026, 12, 13};
    return request;
  }

  // The slot of a built package, read as the package reads it.
  ReleaseSlotContents SlotOf(const std::string& image) {
    uint64_t offset = 0;
    uint64_t size = 0;
    std::string error;
    // The release slot lives in its own ELF section. Its offset in the image is where
    // ReadReleaseSlot starts reading.
    EXPECT_TRUE(FindElfSection(image, kReleaseSlotSection, &offset, &size, &error)) << error;
    return ReadReleaseSlot(reinterpret_cast<const uint8_t*>(image.data() + offset));
  }

  std::string template_;
  std::vector<std::string> texts_;
};

// A bank data date of 2013-12-09 is the first day of quarter 4 of 2013, and it gives the name
// "SERV1312" from year 13 and month 12.
TEST_F(PackageBuildFromTemplateTest, FileWithIbanRules) {
  PackageBuildRequest request = Request("synthetic_banks.txt");
  request.bank_data_date = ReleaseDate{2013, 12, 9};
  PackageBuildResult result;
  std::string error;
  ASSERT_TRUE(BuildPackage(template_, request, &result, &error)) << error;
  EXPECT_EQ(result.package_name, "SERV1312.lbd");
  EXPECT_EQ(result.version_text, "Version vom 13.12.26 (BLZ-Stand: 09.12.13) Rev 1");
  EXPECT_EQ(result.description.year, 2013);
  EXPECT_EQ(result.description.quarter, 4);
  EXPECT_EQ(result.banks, 8u);
  // Two of the eight banks carry IBAN rules newer than the engine.
  ASSERT_EQ(result.unknown_rule_banks.size(), 2u);
  // In the order of the bank codes.
  EXPECT_EQ(result.unknown_rule_banks[0].rule, 99);
  EXPECT_EQ(result.unknown_rule_banks[1].rule, 55);
  EXPECT_LT(result.unknown_rule_banks[0].blz, result.unknown_rule_banks[1].blz);
  // The slot is filled in place, so the image keeps the template's size and must still pass the
  // ELF check.
  ASSERT_EQ(result.image.size(), template_.size());
  std::string elf_error;
  EXPECT_TRUE(CheckElfBytes(result.image, &elf_error)) << elf_error;

  const ReleaseSlotContents slot = SlotOf(result.image);
  ASSERT_TRUE(slot.filled);
  EXPECT_STREQ(slot.info.id, "1312");
  EXPECT_STREQ(slot.info.version_text, result.version_text.c_str());
  EXPECT_EQ(slot.info.method_edition, MethodEdition::k2026);
  EXPECT_TRUE(slot.info.iban_rules);
  // The slot's validity period is the one ReleaseDescription derives for 2013 quarter 4.
  EXPECT_EQ(slot.info.valid_from, ValidFrom(2013, 4));
  EXPECT_EQ(slot.info.valid_until, ValidUntil(2013, 4));
  EXPECT_EQ(slot.bank_data_size, 8 * kBankRecordSize);
}

TEST_F(PackageBuildFromTemplateTest, FileWithoutIbanRulesOnlyWhenAskedFor) {
  PackageBuildRequest request = Request("short_crlf_banks.txt");
  request.bank_data_date = ReleaseDate{2022, 9, 5};
  PackageBuildResult result;
  std::string error;
  EXPECT_FALSE(BuildPackage(template_, request, &result, &error));
  EXPECT_EQ(error, std::string("short_crlf_banks.txt: ") + kMissingIbanRulesReason);
  EXPECT_TRUE(result.image.empty());

  request.without_iban_rules = true;
  ASSERT_TRUE(BuildPackage(template_, request, &result, &error)) << error;
  EXPECT_EQ(result.package_name, "SERV2209.lbd");
  EXPECT_FALSE(SlotOf(result.image).info.iban_rules);
}

// Each case starts from a fresh request, and its captureless lambda, held as a function pointer,
// changes only the fields under test.
TEST_F(PackageBuildFromTemplateTest, RefusesWhatCannotMakeAPackage) {
  struct Case {
    const char* what;
    const char* file;
    void (*adjust)(PackageBuildRequest& request);
    const char* error_begins;
  };
  const Case cases[] = {
      {"no date in the name", "synthetic_banks.txt", [](PackageBuildRequest&) {},
       "synthetic_banks.txt: the file name carries no date"},
      {"quarter not of the date", "synthetic_banks.txt",
       [](PackageBuildRequest& r) {
         r.bank_data_date = ReleaseDate{2013, 12, 9};
         r.quarter = 2;
       },
       "bank data date 2013-12-09 lies outside the validity period of 2013 quarter 2"},
      {"quarter out of range", "synthetic_banks.txt",
       [](PackageBuildRequest& r) {
         r.bank_data_date = ReleaseDate{2013, 12, 9};
         r.quarter = 5;
       },
       "the quarter must be 1 to 4"},
      {"revision of two digits", "synthetic_banks.txt",
       [](PackageBuildRequest& r) {
         r.bank_data_date = ReleaseDate{2013, 12, 9};
         r.revision = 10;
       },
       "the revision must be 0 to 9"},
      {"malformed line", "bad_method_banks.txt",
       [](PackageBuildRequest& r) { r.bank_data_date = ReleaseDate{2013, 12, 9}; },
       "bad_method_banks.txt:3: check-digit method 'F0'"},
  };
  for (const Case& c : cases) {
    PackageBuildRequest request = Request(c.file);
    c.adjust(request);
    PackageBuildResult result;
    std::string error;
    EXPECT_FALSE(BuildPackage(template_, request, &result, &error)) << c.what;
    // rfind with position 0 tests that the error begins with the expected text.
    EXPECT_EQ(error.rfind(c.error_begins, 0), 0u) << c.what << ": " << error;
    // A refused build leaves result untouched, so the package name stays empty.
    EXPECT_TRUE(result.package_name.empty()) << c.what;
  }

  // Something that is not the template of this version.
  PackageBuildRequest request = Request("synthetic_banks.txt");
  request.bank_data_date = ReleaseDate{2013, 12, 9};
  PackageBuildResult result;
  std::string error;
  // The bank text itself is passed as the template, so the refusal must come from the template
  // check.
  EXPECT_FALSE(BuildPackage(texts_.back(), request, &result, &error));
  EXPECT_EQ(error.rfind("package template: ", 0), 0u) << error;
}

}  // namespace
}  // namespace vel
