/*
 * Tests ReadSclFile on a plain file, on the published variants of the format and on damaged files.
 * For damaged files it checks the exact "file:line: reason" texts, and it also checks the byte
 * layout EncodeSclBlock gives the first record.
 */
#include "tools/build_bankdata/scl_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vel {
namespace {

bool Read(const std::string& content, std::vector<TSclRecord>* records,
          std::string* error) {
  // The fixed name makes every error text start with "scl.csv:".
  return ReadSclFile("scl.csv", content, records, error);
}

TEST(SclFileTest, ReadsSortsAndPadsEightCharacterBics) {
  // The banks are listed out of BIC order, with CRLF line ends, to exercise both the sort and the
  // padding of the 8-character BIC.
  const std::string content =
      "BIC;Name;SERVICE SCT;SERVICE COR;SERVICE COR1;SERVICE B2B\r\n"
      "MALADE51SI5;Landesbank Rheinland-Pfalz;1;1;1;0\r\n"
      "AACSDE33;SPARKASSE AACHEN;1;0;0;1\r\n";
  std::vector<TSclRecord> records;
  std::string error;
  ASSERT_TRUE(Read(content, &records, &error)) << error;
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(SclText(records[0].Bic), "AACSDE33XXX");
  EXPECT_EQ(SclText(records[0].Name), "SPARKASSE AACHEN");
  EXPECT_EQ(records[0].Sct, 1);
  EXPECT_EQ(records[0].Sdd, 0);
  EXPECT_EQ(records[0].Cor1, 0);
  EXPECT_EQ(records[0].B2b, 1);
  EXPECT_EQ(SclText(records[1].Bic), "MALADE51SI5");
  EXPECT_EQ(SclText(records[1].Name), "LANDESBANK RHEINLAND-PFALZ");
  EXPECT_EQ(records[1].B2b, 0);
  const std::string block = EncodeSclBlock(records);
  ASSERT_EQ(block.size(), 2 * kSclRecordSize);
  // The block starts with a length byte of 11, followed by the padded BIC text.
  EXPECT_EQ(block.substr(0, 12), std::string("\x0B" "AACSDE33XXX"));
}

TEST(SclFileTest, AcceptsThePublishedVariants) {
  // Validity line, older header spelling, an extra column, padded fields,
  // columns in another order, LF line ends and no final line end.
  const std::string content =
      "Gueltig ab / valid from 21.07.2014;;;;;;\n"
      "Name;BIC;Service SCT;Service SCC;Service B2B;Service COR1;Service SDD\n"
      " Bank \xC4 & Co ; ABCDDEFFXXX ; 1 ;0; 0 ; 1 ; 1 ";
  std::vector<TSclRecord> records;
  std::string error;
  ASSERT_TRUE(Read(content, &records, &error)) << error;
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(SclText(records[0].Bic), "ABCDDEFFXXX");
  // The byte \xC4 comes out as "AE" and "&" as a blank. Inner blanks stay, and only the edges are
  // trimmed.
  EXPECT_EQ(SclText(records[0].Name), "BANK AE   CO");
  EXPECT_EQ(records[0].Sct, 1);
  // Each flag is read through its own column position, even with the unknown SCC column between
  // the others.
  EXPECT_EQ(records[0].B2b, 0);
  EXPECT_EQ(records[0].Cor1, 1);
  EXPECT_EQ(records[0].Sdd, 1);
}

TEST(SclFileTest, DamagedFilesStopWithFileLineAndReason) {
  const std::string header =
      "BIC;Name;SERVICE SCT;SERVICE COR;SERVICE COR1;SERVICE B2B\n";
  const std::string good = "ABCDDEFFXXX;BANK;1;1;1;1\n";
  const struct {
    std::string content;
    const char* expected;
  } kCases[] = {
      {"", "scl.csv:1: no header line"},
      {"BIC;Name;SERVICE SCT;SERVICE COR1;SERVICE B2B\n",
       "scl.csv:1: header lacks the column 'SERVICE COR'"},
      {header, "scl.csv:1: no bank listed"},
      {header + good + "ABCDDEFF;BANK;1;1\n", "scl.csv:3: has 4 fields, the header names 6"},
      {header + "ABCD-EFF;BANK;1;1;1;1\n",
       "scl.csv:2: BIC 'ABCD-EFF' is not 8 or 11 letters and digits"},
      {header + "ABCDDEF;BANK;1;1;1;1\n",
       "scl.csv:2: BIC 'ABCDDEF' is not 8 or 11 letters and digits"},
      {header + good + "ABCDDEFF;OTHER;1;1;1;1\n", "scl.csv:3: BIC ABCDDEFFXXX listed twice"},
      {header + "ABCDDEFF;BANK;1;2;1;1\n", "scl.csv:2: scheme flag '2' is not 0 or 1"},
      {header + "ABCDDEFF;BANK;1;;1;1\n", "scl.csv:2: scheme flag '' is not 0 or 1"},
      {header + "ABCDDEFF; ;1;1;1;1\n", "scl.csv:2: empty name"},
      {header + "ABCDDEFF;" + std::string(101, 'A') + ";1;1;1;1\n",
       "scl.csv:2: name longer than 100 characters"},
  };
  for (const auto& c : kCases) {
    std::vector<TSclRecord> records;
    std::string error;
    EXPECT_FALSE(Read(c.content, &records, &error)) << c.expected;
    EXPECT_EQ(error, c.expected);
  }
}

}  // namespace
}  // namespace vel
