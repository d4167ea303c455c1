/*
 * Builds DTAUS files from blank-padded 128-byte blocks and checks that DtausFrameFaults finds
 * nothing in agreeing frames and the expected first fault in faulty ones.
 */
#include "tools/velcheck/dtaus_frame.h"

#include <gtest/gtest.h>

#include <string>

namespace vel {
namespace {

std::string Block(std::string start) {
  // Pads with blanks to one block; a longer start would be cut.
  start.resize(128, ' ');
  return start;
}

std::string ARecord() { return Block("0128AGK"); }

// An E record with count 3, account sum 162966, bank code sum 60060090 and
// 12.34 in the amount field of currency modes 0 and 1.
std::string ERecord(const std::string& count = "0000003") {
  // Five blanks after "0128E" put the count at position 11, followed by a zero amount in the first
  // amount field, then the account sum, the bank code sum and 12.34 as digits in the last amount
  // field.
  return Block("0128E     " + count + "0000000000000" + "00000000000162966" +
               "00000000060060090" + "0000000001234");
}

// Two blocks with length "0187"; the frame check reads only its type letter when it is first.
std::string CRecord() { return Block("0187C") + Block(""); }

const DtausRecomputed kSums{"3", "12.34", "162966", "60060090"};

TEST(DtausFrameTest, AgreeingFileHasNoFault) {
  EXPECT_TRUE(DtausFrameFaults(ARecord() + CRecord() + ERecord(), kSums).empty());
  // A file without payments: the E record's count and sums are zero.
  const std::string empty_e = Block("0128E     " + std::string(67, '0'));
  EXPECT_TRUE(DtausFrameFaults(ARecord() + empty_e,
                               DtausRecomputed{"0", "0.00", "0", "0"})
                  .empty());
}

TEST(DtausFrameTest, FaultsOfTheFrame) {
  // Only the first fault of each case is asserted.
  const std::pair<std::string, std::string> cases[] = {
      {"", "the file holds no record"},
      {std::string(256, 'x'), "the file holds no DTAUS record"},
      {CRecord() + ERecord(), "the file does not start with an A record"},
      {ARecord() + CRecord(), "the file does not end with an E record"},
      {ARecord() + CRecord() + ERecord("0000004"),
       "the E record's number of C records is 4, the C records give 3"},
  };
  for (const auto& [bytes, fault] : cases) {
    const std::vector<std::string> faults = DtausFrameFaults(bytes, kSums);
    ASSERT_FALSE(faults.empty()) << fault;
    EXPECT_EQ(faults[0], fault);
  }
  // 12.35 strips to 1235 and 162967 differs too, while the count and bank code sum agree, so
  // exactly two faults appear, in field order.
  const std::vector<std::string> sums = DtausFrameFaults(
      ARecord() + ERecord(), DtausRecomputed{"3", "12.35", "162967", "60060090"});
  EXPECT_EQ(sums, (std::vector<std::string>{
                      "the E record's amount sum is 1234, the C records give 1235",
                      "the E record's account sum is 162966, the C records give "
                      "162967"}));
}

}  // namespace
}  // namespace vel
