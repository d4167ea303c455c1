/*
 * Tests the release slot on two levels: WriteReleaseSlot and ReadReleaseSlot on a plain buffer,
 * then FillPackageTemplate on the linked template file named by VEL_TEST_TEMPLATE. Each write test
 * prefills its buffer with a marker byte, so both the zeroing of unused room and the promise of an
 * unchanged slot on refusal can be observed. The damage test writes one good slot and corrupts a
 * copy of it per case. The template tests find the slot with FindElfSection, so they depend on the
 * section name and size the header declares.
 */
#include "objects/data/release_slot.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/elf_check.h"
#include "base/test_support/test_files.h"

namespace vel {
namespace {

// Field offsets of the slot header (doc/release_slot.md).
constexpr size_t kBankSizeAt = 16;
// The id field starts eight bytes before the version field. The "id without its end" damage below
// fills exactly those eight bytes, so no zero is left inside it.
constexpr size_t kIdAt = 24;
constexpr size_t kVersionAt = 32;
constexpr size_t kMethodEditionAt = 124;

// The version text is 48 characters long, exactly kReleaseSlotVersionLength, so the round trip
// covers the longest text a slot accepts.
ReleaseInfo SampleInfo() {
  ReleaseInfo info{};
  info.id = "2209";
  info.version_text = "Version vom 13.12.26 (BLZ-Stand: 05.09.22) Rev 1";
  info.year = 2022;
  info.quarter = 3;
  info.revision = 1;
  info.build_date = {2026, 12, 13};
  info.bank_data_date = {2022, 9, 5};
  info.valid_from = 44809;
  info.valid_until = 44899;
  info.method_edition = MethodEdition::k2026;
  info.iban_rules = false;
  return info;
}

// `count` records whose bytes are all `count` + their index, to see them
// back in place.
std::string SampleBlock(size_t count) {
  // With count 3 the block holds three records whose bytes are 3, 4 and 5. Each record is
  // recognisable, and blocks of different counts differ. The value is truncated to char, so large
  // counts repeat byte values.
  std::string block;
  for (size_t i = 0; i < count; ++i) {
    block.append(kBankRecordSize, static_cast<char>(count + i));
  }
  return block;
}

TEST(ReleaseSlotTest, WrittenSlotReadsBack) {
  // Prefilled with 0xAA, not zero, so the check after the records proves the writer cleared the
  // room itself.
  std::vector<uint8_t> slot(kReleaseSlotSize, 0xAA);
  const std::string block = SampleBlock(3);
  std::string error;
  ASSERT_TRUE(WriteReleaseSlot(slot.data(), slot.size(), SampleInfo(), block, &error))
      << error;
  const ReleaseSlotContents contents = ReadReleaseSlot(slot.data());
  ASSERT_TRUE(contents.filled);
  const ReleaseInfo& info = contents.info;
  EXPECT_STREQ(info.id, "2209");
  EXPECT_STREQ(info.version_text, SampleInfo().version_text);
  EXPECT_EQ(info.year, 2022);
  EXPECT_EQ(info.quarter, 3);
  EXPECT_EQ(info.revision, 1);
  EXPECT_EQ(info.build_date.day, 13);
  EXPECT_EQ(info.bank_data_date.month, 9);
  EXPECT_EQ(info.valid_from, 44809);
  EXPECT_EQ(info.valid_until, 44899);
  EXPECT_EQ(info.method_edition, MethodEdition::k2026);
  EXPECT_FALSE(info.iban_rules);
  ASSERT_EQ(contents.bank_data_size, block.size());
  // The bank data is read in place: it points into the slot directly after the 256-byte header,
  // not into a copy.
  EXPECT_EQ(contents.bank_data, slot.data() + kReleaseSlotHeaderSize);
  EXPECT_EQ(std::memcmp(contents.bank_data, block.data(), block.size()), 0);
  // The rest of the room is cleared: nothing of an earlier filling stays.
  for (size_t i = kReleaseSlotHeaderSize + block.size(); i < slot.size(); ++i) {
    ASSERT_EQ(slot[i], 0) << "byte " << i;
  }
  // The same slot filled again with a release with IBAN rules.
  ReleaseInfo with_rules = SampleInfo();
  with_rules.iban_rules = true;
  // A second write with one record instead of three must shrink the stored size to one record and
  // carry the new IBAN flag, not keep the earlier header.
  ASSERT_TRUE(WriteReleaseSlot(slot.data(), slot.size(), with_rules, SampleBlock(1), &error));
  EXPECT_TRUE(ReadReleaseSlot(slot.data()).info.iban_rules);
  EXPECT_EQ(ReadReleaseSlot(slot.data()).bank_data_size, kBankRecordSize);
}

// A slot that is empty or does not hold together is read as a package
// without bank data, never past its end.
TEST(ReleaseSlotTest, EmptyOrDamagedSlotsHaveNoData) {
  // One valid slot with two records is written once. Each damage below is applied to a fresh copy,
  // so each case breaks exactly one rule of the header.
  std::vector<uint8_t> good(kReleaseSlotSize, 0);
  std::string error;
  ASSERT_TRUE(WriteReleaseSlot(good.data(), good.size(), SampleInfo(), SampleBlock(2), &error));

  struct Damage {
    const char* what;
    void (*apply)(std::vector<uint8_t>& slot);
  };
  const Damage damages[] = {
      {"empty slot", [](std::vector<uint8_t>& s) { std::fill(s.begin(), s.end(), 0); }},
      {"other magic", [](std::vector<uint8_t>& s) { s[0] = 'X'; }},
      {"size past the room",
       [](std::vector<uint8_t>& s) {
         // The size is written with memcpy in host byte order, as eight bytes at the size field.
         // One record more than the capacity would make the reader run past the slot's end.
         const uint64_t size = kReleaseSlotCapacity + kBankRecordSize;
         std::memcpy(&s[kBankSizeAt], &size, sizeof size);
       }},
      {"size not whole records",
       [](std::vector<uint8_t>& s) {
         // One record plus one byte: inside the room, but not a whole number of records.
         const uint64_t size = kBankRecordSize + 1;
         std::memcpy(&s[kBankSizeAt], &size, sizeof size);
       }},
      {"id without its end",
       [](std::vector<uint8_t>& s) { std::memset(&s[kIdAt], 'A', kReleaseSlotIdLength + 1); }},
      {"version text without its end",
       [](std::vector<uint8_t>& s) { std::memset(&s[kVersionAt], 'V', 56); }},
      {"unknown method edition",
       [](std::vector<uint8_t>& s) {
         const int32_t edition = 2019;
         // An edition value the reader does not accept; the four bytes are written in host order
         // at the edition field.
         std::memcpy(&s[kMethodEditionAt], &edition, sizeof edition);
       }},
  };
  for (const Damage& damage : damages) {
    // The copy keeps `good` intact for the next case.
    std::vector<uint8_t> slot = good;
    damage.apply(slot);
    const ReleaseSlotContents contents = ReadReleaseSlot(slot.data());
    EXPECT_FALSE(contents.filled) << damage.what;
    EXPECT_EQ(contents.bank_data_size, 0u) << damage.what;
    // Even a damaged slot must give empty texts, not null pointers or pointers into the broken
    // header.
    EXPECT_STREQ(contents.info.id, "") << damage.what;
    EXPECT_STREQ(contents.info.version_text, "") << damage.what;
  }
}

TEST(ReleaseSlotTest, WriteRefusesWhatDoesNotFit) {
  struct Case {
    const char* what;
    size_t slot_size;
    std::string block;
    const char* id;
    const char* version;
  };
  const std::string long_version(kReleaseSlotVersionLength + 1, 'V');
  // Each case breaks exactly one limit: a slot 16 bytes short, three bytes of a partial record,
  // one bank too many, an empty id, an 8-character id against the limit of 7, and a 49-character
  // version against 48.
  const Case cases[] = {
      {"slot of another size", kReleaseSlotSize - 16, SampleBlock(1), "2209", "v"},
      {"part of a record", kReleaseSlotSize, std::string(kBankRecordSize + 3, 'x'), "2209", "v"},
      {"more banks than room", kReleaseSlotSize, SampleBlock(kReleaseSlotBanks + 1), "2209", "v"},
      {"empty id", kReleaseSlotSize, SampleBlock(1), "", "v"},
      {"long id", kReleaseSlotSize, SampleBlock(1), "12345678", "v"},
      {"long version text", kReleaseSlotSize, SampleBlock(1), "2209", long_version.c_str()},
  };
  for (const Case& c : cases) {
    // The buffer is always full size, even when the case passes a smaller slot_size, so the
    // comparison below covers every byte the writer could have touched.
    std::vector<uint8_t> slot(kReleaseSlotSize, 0x5A);
    ReleaseInfo info = SampleInfo();
    info.id = c.id;
    info.version_text = c.version;
    std::string error;
    EXPECT_FALSE(WriteReleaseSlot(slot.data(), c.slot_size, info, c.block, &error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
    EXPECT_EQ(slot, std::vector<uint8_t>(kReleaseSlotSize, 0x5A)) << c.what;
  }
  // Exactly as many banks as there is room for fit.
  std::vector<uint8_t> slot(kReleaseSlotSize);
  std::string error;
  // The boundary case: exactly kReleaseSlotBanks records fill the capacity and are accepted.
  EXPECT_TRUE(WriteReleaseSlot(slot.data(), slot.size(), SampleInfo(),
                               SampleBlock(kReleaseSlotBanks), &error))
      << error;
}

// The template as the build links it: its slot is found by the section
// name, and the filled copy is still a loadable shared object.
TEST(ReleaseSlotTest, FillsTheSlotOfTheLinkedTemplate) {
  const std::string template_image = test::ReadFileBytes(VEL_TEST_TEMPLATE);
  uint64_t offset = 0;
  uint64_t size = 0;
  std::string error;
  // The slot is located by section name, as FillPackageTemplate locates it. Its size must match
  // kReleaseSlotSize, or the template was linked for another layout.
  ASSERT_TRUE(FindElfSection(template_image, kReleaseSlotSection, &offset, &size, &error))
      << error;
  ASSERT_EQ(size, kReleaseSlotSize);
  const auto* slot = reinterpret_cast<const uint8_t*>(template_image.data() + offset);
  // A freshly linked template carries an all-zero slot, which reads as a package without bank
  // data.
  EXPECT_FALSE(ReadReleaseSlot(slot).filled) << "the template's slot is empty";

  std::string image = template_image;
  const std::string block = SampleBlock(5);
  ASSERT_TRUE(FillPackageTemplate(&image, SampleInfo(), block, &error)) << error;
  ASSERT_EQ(image.size(), template_image.size());
  // Filling must leave the image a valid ELF file of the same length, with only the slot's bytes
  // changed.
  EXPECT_TRUE(CheckElfBytes(image, &error)) << error;
  const ReleaseSlotContents contents =
      ReadReleaseSlot(reinterpret_cast<const uint8_t*>(image.data() + offset));
  ASSERT_TRUE(contents.filled);
  EXPECT_STREQ(contents.info.id, "2209");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(contents.bank_data),
                        contents.bank_data_size),
            block);
  // Outside the slot not a byte changed.
  EXPECT_EQ(image.compare(0, offset, template_image, 0, offset), 0);
  EXPECT_EQ(image.compare(offset + size, std::string::npos, template_image, offset + size,
                          std::string::npos),
            0);
}

TEST(ReleaseSlotTest, FillRefusesOtherFiles) {
  const std::string template_image = test::ReadFileBytes(VEL_TEST_TEMPLATE);
  struct Case {
    const char* what;
    std::string image;
  };
  std::string renamed = template_image;
  // The section names come last in the file, after the code's own copy of
  // the name.
  const size_t at = renamed.rfind(kReleaseSlotSection);
  ASSERT_NE(at, std::string::npos);
  // The name's last character, the layout number, becomes '9'. The template then has no section
  // named kReleaseSlotSection.
  renamed[at + std::strlen(kReleaseSlotSection) - 1] = '9';  // a later layout
  const Case cases[] = {
      {"not a shared object", std::string(4096, 'x')},
      {"cut template", template_image.substr(0, template_image.size() - 4096)},
      {"template of another layout", renamed},
  };
  for (const Case& c : cases) {
    std::string image = c.image;
    std::string error;
    EXPECT_FALSE(FillPackageTemplate(&image, SampleInfo(), SampleBlock(1), &error)) << c.what;
    EXPECT_EQ(image, c.image) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
  }
}

}  // namespace
}  // namespace vel
