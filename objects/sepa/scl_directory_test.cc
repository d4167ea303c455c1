/*
 * Tests the clearer directory both over the shipped release block and over small blocks built
 * here. The fixture opens the directory before each test and closes it after, so the free lookups
 * see the linked block. The SclBlockTest cases need no open directory: they call CheckSclBlock and
 * a SclDirectoryView directly on records encoded with EncodeSclRecord.
 */
#include "objects/sepa/scl_directory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "objects/data/release_data.h"

namespace vel {
namespace {

class SclDirectoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    // ASSERT stops the test here if the shipped block fails CheckSclBlock, and prints the reason.
    ASSERT_TRUE(OpenSclDirectory(&error)) << error;
  }
  void TearDown() override { CloseSclDirectory(); }
};

TEST_F(SclDirectoryTest, HoldsTheShippedDirectorySorted) {
  EXPECT_EQ(GetSclAnzahl(), 48020);
  // The record count must match the raw block size exactly, so no partial record was dropped.
  EXPECT_EQ(SclDataSize(), 48020u * kSclRecordSize);
  const TSclRecord first = GetSclByIndex(1);
  EXPECT_EQ(SclText(first.Bic), "AABAFI22TMS");
  EXPECT_EQ(SclText(first.Name), "BANK OF ALAND PLC");
}

TEST_F(SclDirectoryTest, FindsEveryRecordByItsBic) {
  // Looking up each record's own BIC must give back its index. With strictly ascending BICs no
  // record is shadowed by an earlier duplicate, so any fault in packing, hashing or probing shows
  // here.
  for (Integer i = 1; i <= GetSclAnzahl(); ++i) {
    const TSclRecord r = GetSclByIndex(i);
    ASSERT_EQ(GetSclIndexByBic(SclText(r.Bic)), i) << SclText(r.Bic);
  }
}

TEST_F(SclDirectoryTest, LookupIsExact) {
  const Integer aachen = GetSclIndexByBic("AACSDE33XXX");
  ASSERT_GT(aachen, 0);
  const TSclRecord r = GetSclByIndex(aachen);
  EXPECT_EQ(SclText(r.Name), "SPARKASSE AACHEN");
  EXPECT_EQ(r.Sct + r.Sdd + r.B2b + r.Cor1, 4);
  EXPECT_EQ(GetSclIndexByBic("AACSDE33"), 0);      // callers append "XXX"
  EXPECT_EQ(GetSclIndexByBic("aacsde33xxx"), 0);   // callers upper-case
  EXPECT_EQ(GetSclIndexByBic("AACSDE33XXX "), 0);
  EXPECT_EQ(GetSclIndexByBic(""), 0);
  EXPECT_EQ(GetSclIndexByBic("ZZZZZZZZZZZ"), 0);
  EXPECT_EQ(GetSclIndexByBic("AAAAAAAAAAA"), 0);
}

TEST_F(SclDirectoryTest, IndexOutsideGivesAZeroRecord) {
  for (Integer index : {0, -1, GetSclAnzahl() + 1}) {
    const TSclRecord r = GetSclByIndex(index);
    const TSclRecord zero{};
    // A byte-by-byte compare is valid because the packed struct has no padding.
    EXPECT_EQ(std::memcmp(&r, &zero, sizeof r), 0) << index;
  }
}

// Only Sct is set, so the flags pass CheckSclBlock; every other byte, the reserved ones included,
// stays zero.
TSclRecord MakeRecord(const char* bic, const char* name) {
  TSclRecord r{};
  SetSclText(r.Bic, bic);
  SetSclText(r.Name, name);
  r.Sct = 1;
  return r;
}

std::string Block(const std::vector<TSclRecord>& records) {
  // The string starts all zero, and each record overwrites its own 128 bytes.
  std::string block(records.size() * kSclRecordSize, '\0');
  for (size_t i = 0; i < records.size(); ++i) {
    EncodeSclRecord(records[i], reinterpret_cast<uint8_t*>(&block[i * kSclRecordSize]));
  }
  return block;
}

TEST(SclBlockTest, RefusesDamagedBlocks) {
  const TSclRecord a = MakeRecord("AAAADEFFXXX", "A");
  const TSclRecord b = MakeRecord("BBBBDEFFXXX", "B");
  std::string error;
  const std::string good = Block({a, b});
  EXPECT_TRUE(CheckSclBlock(reinterpret_cast<const uint8_t*>(good.data()), good.size(), &error));
  EXPECT_TRUE(CheckSclBlock(nullptr, 0, &error));  // no directory
  EXPECT_FALSE(CheckSclBlock(reinterpret_cast<const uint8_t*>(good.data()), good.size() - 1, &error));
  // 255 is the two-record size of 256 minus the cut byte.
  EXPECT_EQ(error, "size 255 is not a multiple of 128");

  TSclRecord short_bic = MakeRecord("AAAADEFF", "A");
  TSclRecord bad_char = MakeRecord("AAAADEFFxxx", "A");
  TSclRecord no_name = MakeRecord("CCCCDEFFXXX", "");
  TSclRecord bad_flag = b;
  bad_flag.Sdd = 2;
  TSclRecord reserved = b;
  reserved.Reserved2[5] = 1;
  TSclRecord long_name = b;
  // The length byte is set directly, since SetSclText would cut the name to 100 characters.
  long_name.Name[0] = 101;
  const struct {
    std::vector<TSclRecord> records;
    const char* expected;
  } kCases[] = {
      {{b, a}, "record 2: BIC AAAADEFFXXX is not above the one before"},
      {{a, a}, "record 2: BIC AAAADEFFXXX is not above the one before"},
      {{short_bic}, "record 1: BIC is not 11 characters"},
      {{bad_char}, "record 1: BIC holds a character other than A-Z, 0-9"},
      {{a, no_name}, "record 2: name length out of 1..100"},
      {{a, long_name}, "record 2: name length out of 1..100"},
      {{a, bad_flag}, "record 2: scheme flag other than 0 or 1"},
      {{a, reserved}, "record 2: reserved bytes not zero"},
  };
  // Each case holds one fault. The records before it are valid, so the message also proves that
  // the check reached the faulty record and named it.
  for (const auto& c : kCases) {
    const std::string block = Block(c.records);
    EXPECT_FALSE(CheckSclBlock(reinterpret_cast<const uint8_t*>(block.data()),
                               block.size(), &error))
        << c.expected;
    EXPECT_EQ(error, c.expected);
  }
}

TEST(SclBlockTest, ViewFindsInASmallBlock) {
  const std::string block = Block({MakeRecord("AAAADEFFXXX", "A"),
                                   MakeRecord("BBBBDEFFXXX", "B"),
                                   MakeRecord("CCCCDEFFXXX", "C")});
  // The view is built without CheckSclBlock; it only needs whole records.
  const SclDirectoryView view(reinterpret_cast<const uint8_t*>(block.data()), block.size());
  EXPECT_EQ(view.IndexOf("AAAADEFFXXX"), 1);
  EXPECT_EQ(view.IndexOf("BBBBDEFFXXX"), 2);
  EXPECT_EQ(view.IndexOf("CCCCDEFFXXX"), 3);
  EXPECT_EQ(view.IndexOf("BBBBDEFFXXY"), 0);
  // A default view has an empty slot table and answers 0.
  EXPECT_EQ(SclDirectoryView().IndexOf("AAAADEFFXXX"), 0);
}

}  // namespace
}  // namespace vel
