/*
 * Checks the release writer from two sides: the binary bank block and the generated source that
 * embeds it. EncodeBankBlock must lay the records out back to back, so that DecodeBankRecord
 * restores each one byte for byte, with multi-byte fields stored little endian at fixed offsets.
 * GenerateReleaseSource must embed the block file through ".incbin" in a section named after the
 * release id, describe the release, and keep its label local. It must also refuse any id or path
 * it cannot write into the source, always explaining why in the error text.
 */
#include "tools/build_bankdata/release_writer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace vel {
namespace {

// Every field gets a non-zero and distinct value, so the byte checks below can find each one. The
// memset clears the whole object first, so no leftover byte enters the memcmp comparison.
TBankRecord SampleRecord(uint32_t blz, const char* name) {
  TBankRecord r;
  std::memset(&r, 0, sizeof r);
  r.Blz = blz;
  SetBankText(r.Name58, name);
  r.Plz = 1067;
  r.Pan = 12345;
  r.Rule = 140;
  r.ChangeMark = 'U';
  // The four bytes differ so that their order shows: stored little endian, 0x04 lands at offset
  // 154 and 0x01 at 157.
  r.SuccessorBlz = 0x01020304;
  r.IbanRule = 0x0506;
  r.IbanRuleVersion = 7;
  return r;
}

TEST(ReleaseWriterTest, BlockHoldsTheRecordsInOrderLittleEndian) {
  const std::vector<TBankRecord> records = {SampleRecord(10000000, "Erste"),
                                            SampleRecord(20000000, "Zweite")};
  const std::string block = EncodeBankBlock(records);
  // The block has no header: its size is just the record count times kBankRecordSize.
  ASSERT_EQ(block.size(), 2 * kBankRecordSize);
  const auto* bytes = reinterpret_cast<const uint8_t*>(block.data());
  for (size_t i = 0; i < records.size(); ++i) {
    const TBankRecord back = DecodeBankRecord(bytes + i * kBankRecordSize);
    // The comparison covers every byte of the struct, so a field lost or shifted by encoding or
    // decoding fails here.
    EXPECT_EQ(std::memcmp(&back, &records[i], kBankRecordSize), 0);
  }
  // Spot checks of the byte layout of the second record.
  const uint8_t* second = bytes + kBankRecordSize;
  EXPECT_EQ(second[0], 20000000 & 0xff);
  // The BLZ takes offsets 0 to 3, low byte first, so its highest byte sits at offset 3.
  EXPECT_EQ(second[3], 20000000 >> 24);
  // The name is stored as a length byte followed by its characters.
  EXPECT_EQ(second[4], 6);  // length of "Zweite"
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(second + 5), 6), "Zweite");
  EXPECT_EQ(second[63], 1067 & 0xff);
  EXPECT_EQ(second[147], 140);
  EXPECT_EQ(second[152], 'U');
  EXPECT_EQ(second[154], 0x04);
  EXPECT_EQ(second[157], 0x01);
  // IbanRule 0x0506 is little endian as well: 0x06 at offset 179, 0x05 at 180, with the rule
  // version right after at 181.
  EXPECT_EQ(second[179], 0x06);
  EXPECT_EQ(second[180], 0x05);
  EXPECT_EQ(second[181], 7);
}

// A single release description shared by the source tests, so the expected texts below can be
// derived from these fields.
ReleaseDescription Release1309() {
  ReleaseDescription d;
  d.build_date = {2013, 9, 1};
  d.bank_data_date = {2013, 9, 9};
  d.year = 2013;
  d.quarter = 3;
  d.revision = 3;
  d.method_edition = MethodEdition::k2026;
  return d;
}

TEST(ReleaseWriterTest, SourceEmbedsTheBlockAndDescribesTheRelease) {
  std::string source;
  std::string error;
  // 728 is passed as the block size and comes back in the generated text as "(728 bytes)".
  ASSERT_TRUE(GenerateReleaseSource("1309", Release1309(), "/tmp/b/bankdata.bin",
                                    728, &source, &error))
      << error;
  // The quotes around the .incbin path are escaped in the generated source, so the assembler text
  // sits inside a string literal there. The version text shows the build and bank data dates as
  // DD.MM.YY.
  const char* expected_parts[] = {
      ".incbin \\\"/tmp/b/bankdata.bin\\\"",
      ".rodata.vel_bankdata_1309",
      ".balign 16",
      ".quad vel_bankdata_1309_end - vel_bankdata_1309",
      "(728 bytes)",
      ".popsection",
      "\"Version vom 01.09.13 (BLZ-Stand: 09.09.13) Rev 3\"",
      "    2013,\n    3,\n    3,\n",
      "{2013, 9, 1}",
      "{2013, 9, 9}",
      "41526.0",  // 9 September 2013
      "41616.0",  // 8 December 2013
      "static_cast<MethodEdition>(2026),",
      "return static_cast<size_t>(vel_bankdata_1309_size);",
      "VEL_RELEASE_HIDDEN const uint8_t vel_bankdata_1309[]",
      "VEL_RELEASE_HIDDEN const uint64_t vel_bankdata_1309_size",
  };
  for (const char* part : expected_parts) {
    // A missing part prints the whole generated source to help diagnose the failure.
    EXPECT_NE(source.find(part), std::string::npos) << part << "\n" << source;
  }
  // The label must stay local: no .globl anywhere.
  EXPECT_EQ(source.find(".globl"), std::string::npos);
}

// Refused inputs are: an empty id, an id with a blank or quote, a relative path, a path containing
// a quote, backslash or newline, and an empty path.
TEST(ReleaseWriterTest, RefusesWhatCannotBeWrittenIntoTheSource) {
  const struct {
    const char* id;
    const char* path;
  } cases[] = {
      {"", "/tmp/b.bin"},         {"13 09", "/tmp/b.bin"},
      {"13\"09", "/tmp/b.bin"},   {"1309", "b.bin"},
      {"1309", "/tmp/a\"b.bin"},  {"1309", "/tmp/a\\b.bin"},
      {"1309", "/tmp/a\nb.bin"},  {"1309", ""},
  };
  for (const auto& c : cases) {
    std::string source;
    std::string error;
    EXPECT_FALSE(GenerateReleaseSource(c.id, Release1309(), c.path, 182,
                                       &source, &error))
        << c.id << " " << c.path;
    // A refusal must always come with a reason.
    EXPECT_FALSE(error.empty());
  }
}

}  // namespace
}  // namespace vel
