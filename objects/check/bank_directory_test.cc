// The directory of the release of 2013-09-09 (vel_release_1309), checked
// against its source file, which this test reads with its own simple
// field cutter.
#include "objects/check/bank_directory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "objects/data/release_data.h"

namespace vel {
namespace {

// One bank record of the source file, the fields as text.
struct SourceBank {
  // The 1-based line of the source file, used only in the trace messages.
  size_t line;
  std::string blz, name, plz, ort, short_name, pan, bic, method, record_no,
      mark, deletion, successor, iban_rule, iban_version;
};

// An empty or all-blank text gives the empty string, because find_last_not_of then returns npos.
std::string RightTrimmed(const std::string& text) {
  const size_t last = text.find_last_not_of(' ');
  return last == std::string::npos ? std::string() : text.substr(0, last + 1);
}

// A missing VEL_SOURCE_DIR fails an expectation and yields an empty list, so the size assertion of
// the first test fails instead of the suite crashing.
std::vector<SourceBank> ReadSourceBanks() {
  const char* source_dir = std::getenv("VEL_SOURCE_DIR");
  EXPECT_NE(source_dir, nullptr) << "VEL_SOURCE_DIR is not set";
  if (source_dir == nullptr) return {};
  const std::string path =
      std::string(source_dir) + "/data/bundesbank/blz_20130909.txt";
  // Binary mode applies no newline translation, so a line ending in '\r' would be 175 bytes long
  // and fail the length check.
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in.good()) << path;
  std::vector<SourceBank> banks;
  std::string line;
  size_t number = 0;
  while (std::getline(in, line)) {
    ++number;
    EXPECT_EQ(line.size(), 174u) << "line " << number;
    // Only lines of the fixed 174-byte layout whose ninth character is '1' are kept; others are
    // skipped after the length expectation.
    if (line.size() != 174 || line[8] != '1') continue;
    // Positions are 1-based as in the file's layout: cut(1, 8) returns bytes 0..7, the bank code.
    auto cut = [&line](size_t from_1based, size_t length) {
      return line.substr(from_1based - 1, length);
    };
    // Text fields are right-trimmed as the directory stores them; numeric fields keep their
    // blanks, so a missing PAN stays as five blanks.
    banks.push_back({number, cut(1, 8), RightTrimmed(cut(10, 58)), cut(68, 5),
                     RightTrimmed(cut(73, 35)), RightTrimmed(cut(108, 27)),
                     cut(135, 5), RightTrimmed(cut(140, 11)), cut(151, 2),
                     cut(153, 6), cut(159, 1), cut(160, 1), cut(161, 8),
                     cut(169, 4), cut(173, 2)});
  }
  // All codes have eight digits, so text order equals numeric order and banks[i] pairs with
  // directory index i + 1.
  std::sort(banks.begin(), banks.end(),
            [](const SourceBank& a, const SourceBank& b) { return a.blz < b.blz; });
  return banks;
}

class BankDirectoryTest : public ::testing::Test {
 protected:
  // One opening serves the whole suite; the source list lives on the heap behind a static pointer
  // and is freed in TearDownTestSuite.
  static void SetUpTestSuite() {
    std::string error;
    ASSERT_TRUE(OpenBankDirectory(&error)) << error;
    banks_ = new std::vector<SourceBank>(ReadSourceBanks());
  }
  static void TearDownTestSuite() {
    CloseBankDirectory();
    delete banks_;
    banks_ = nullptr;
  }
  static const std::vector<SourceBank>& Banks() { return *banks_; }

  static std::vector<SourceBank>* banks_;
};

std::vector<SourceBank>* BankDirectoryTest::banks_ = nullptr;

TEST_F(BankDirectoryTest, EveryRecordEqualsItsSourceLine) {
  ASSERT_EQ(Banks().size(), 4051u);
  ASSERT_EQ(GetBankAnzahl(), static_cast<Integer>(Banks().size()));
  for (size_t i = 0; i < Banks().size(); ++i) {
    const SourceBank& s = Banks()[i];
    const TBankRecord r = GetBankByIndex(static_cast<Integer>(i + 1));
    SCOPED_TRACE("source line " + std::to_string(s.line));
    EXPECT_EQ(uint32_t{r.Blz}, std::stoul(s.blz));
    EXPECT_EQ(BankText(r.Name58), s.name);
    EXPECT_EQ(uint32_t{r.Plz}, std::stoul(s.plz));
    EXPECT_EQ(BankText(r.Ort), s.ort);
    EXPECT_EQ(BankText(r.Name27), s.short_name);
    // A blank PAN field must be stored as 0.
    EXPECT_EQ(uint32_t{r.Pan}, s.pan == "     " ? 0u : std::stoul(s.pan));
    EXPECT_EQ(BankText(r.Bic), s.bic);
    EXPECT_EQ(r.Rule, MethodNumber(s.method));
    EXPECT_EQ(uint32_t{r.RecordNo}, std::stoul(s.record_no));
    EXPECT_EQ(r.ChangeMark, s.mark[0]);
    EXPECT_EQ(r.DeleteFlag, s.deletion == "1" ? 1 : 0);
    EXPECT_EQ(uint32_t{r.SuccessorBlz}, std::stoul(s.successor));
    EXPECT_EQ(uint16_t{r.IbanRule}, std::stoul(s.iban_rule));
    EXPECT_EQ(r.IbanRuleVersion, std::stoul(s.iban_version));
    // The 20-character name is the short name, or a shorter prefix of it.
    const std::string_view name20 = BankText(r.Name20);
    EXPECT_LE(name20.size(), 20u);
    EXPECT_FALSE(name20.empty());
    // The stored 20-character name must be a prefix of the short name; when the short name fits
    // into 20 characters, it must be identical.
    EXPECT_EQ(s.short_name.compare(0, name20.size(), name20), 0) << name20;
    if (s.short_name.size() <= 20) {
      EXPECT_EQ(name20, s.short_name);
    }
  }
}

TEST_F(BankDirectoryTest, EveryCodeIsFoundAndItsNeighboursAreNot) {
  for (size_t i = 0; i < Banks().size(); ++i) {
    const uint32_t blz = std::stoul(Banks()[i].blz);
    const Integer index = static_cast<Integer>(i + 1);
    ASSERT_EQ(GetBankIndexByInteger(blz), index) << blz;
    // Both lookups must agree with the position in the sorted source list.
    ASSERT_EQ(GetBankIndexByString(Banks()[i].blz), index) << blz;
    // blz + 1 is checked as a miss only when the next record does not carry it; after 10000000,
    // for example, 10000001 must give -1.
    const bool next_taken =
        i + 1 < Banks().size() && std::stoul(Banks()[i + 1].blz) == blz + 1;
    if (!next_taken) {
      ASSERT_EQ(GetBankIndexByInteger(blz + 1), -1) << blz + 1;
    }
  }
}

TEST_F(BankDirectoryTest, CheckFieldsEqualTheRecord) {
  for (Integer index = 1; index <= GetBankAnzahl(); ++index) {
    const TBankRecord record = GetBankByIndex(index);
    const std::string code = std::to_string(record.Blz);
    // std::to_string needs no zero padding here because every valid code has eight digits.
    const TBankCheckFields* fields = FindBankCheckFields(code);
    ASSERT_NE(fields, nullptr) << code;
    EXPECT_EQ(fields->blz, uint32_t{record.Blz}) << code;
    EXPECT_EQ(fields->index, static_cast<uint32_t>(index)) << code;
    EXPECT_EQ(fields->rule, uint8_t{record.Rule}) << code;
    EXPECT_EQ(fields->change_mark, uint8_t(record.ChangeMark)) << code;
    EXPECT_EQ(fields->delete_flag, uint8_t{record.DeleteFlag}) << code;
    EXPECT_EQ(fields->successor_blz, uint32_t{record.SuccessorBlz}) << code;
  }
  // "1002003" has seven digits and lies below the range, "x" and "" are not numbers, and
  // "99999999" lies above the highest code.
  for (const char* absent : {"10000001", "1002003", "x", "", "99999999"}) {
    EXPECT_EQ(FindBankCheckFields(absent), nullptr) << absent;
  }
}

TEST_F(BankDirectoryTest, FirstAndLastRecord) {
  EXPECT_EQ(GetBankIndexByString("10000000"), 1);
  EXPECT_EQ(GetBankIndexByString("87096214"), GetBankAnzahl());
  const TBankRecord first = GetBankByIndex(1);
  EXPECT_EQ(uint32_t{first.Blz}, 10000000u);
  EXPECT_EQ(BankText(first.Name58), "Bundesbank");
  EXPECT_EQ(uint32_t{first.Plz}, 10591u);
  EXPECT_EQ(BankText(first.Ort), "Berlin");
  EXPECT_EQ(BankText(first.Bic), "MARKDEF1100");
  EXPECT_EQ(uint32_t{first.Pan}, 20100u);
  EXPECT_EQ(first.Rule, 9);
  const TBankRecord last = GetBankByIndex(GetBankAnzahl());
  EXPECT_EQ(uint32_t{last.Blz}, 87096214u);
  EXPECT_EQ(BankText(last.Name58), "Volksbank Chemnitz");
  EXPECT_EQ(uint32_t{last.Plz}, 9003u);
}

TEST_F(BankDirectoryTest, IndexesOutsideTheTableGiveTheZeroRecord) {
  // -1, 0 and Count() + 1 lie outside 1..Count() and must all yield the all-zero record.
  for (Integer index : {-1, 0, GetBankAnzahl() + 1}) {
    const TBankRecord r = GetBankByIndex(index);
    EXPECT_EQ(uint32_t{r.Blz}, 0u) << index;
    EXPECT_EQ(BankText(r.Name58), "") << index;
    EXPECT_EQ(r.Rule, 0) << index;
    EXPECT_EQ(r.ChangeMark, '\0') << index;
    EXPECT_EQ(uint32_t{r.SuccessorBlz}, 0u) << index;
  }
}

// These cases follow TextToInteger: a leading blank is skipped, but a trailing blank, a letter or
// a trailing sign rejects the text, and nine-digit or out-of-range numbers miss.
TEST_F(BankDirectoryTest, TextsThatAreNoBankCode) {
  const struct {
    const char* text;
    Integer index;
  } cases[] = {
      {" 10000000", 1},
      {"10000000 ", -1},
      {"9999999", -1},
      {"90000000", -1},
      {"100000000", -1},
      {"1000000O", -1},
      {"", -1},
      {"10000001", -1},  // between the first two entries
      {"87096215", -1},  // beyond the last entry
      {"89999999", -1},  // top of the range, beyond the last entry
      {"10000000+", -1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GetBankIndexByString(c.text), c.index) << "'" << c.text << "'";
  }
  EXPECT_EQ(GetBankIndexByInteger(0), -1);
  EXPECT_EQ(GetBankIndexByInteger(9999999), -1);
  EXPECT_EQ(GetBankIndexByInteger(99999999), -1);
  // The integer lookup goes straight to the hash table without a range check, so even the largest
  // uint32_t value must simply miss.
  EXPECT_EQ(GetBankIndexByInteger(4294967295u), -1);
}

// Records marked 'D' stay in the directory and are still found by code.
TEST_F(BankDirectoryTest, DeletedBanksStayInTheDirectory) {
  size_t deleted = 0;
  for (const SourceBank& s : Banks()) {
    if (s.mark != "D") continue;
    ++deleted;
    const Integer index = GetBankIndexByString(s.blz);
    ASSERT_GT(index, 0) << s.blz;
    EXPECT_EQ(GetBankByIndex(index).ChangeMark, 'D');
  }
  EXPECT_EQ(deleted, 26u);
}

TEST_F(BankDirectoryTest, BankCodesByPan) {
  // Expected lists from the source file.
  auto expected_for = [](const std::string& pan) {
    std::string list;
    for (const SourceBank& s : Banks()) {
      const std::string own = s.pan == "     " ? "00000" : s.pan;
      if (own != pan) continue;
      if (!list.empty()) list += '+';
      list += s.blz;
    }
    return list;
  };
  const std::string without_pan = expected_for("00000");
  // 737 separators mean 738 banks without a PAN.
  EXPECT_EQ(std::count(without_pan.begin(), without_pan.end(), '+'), 737);
  EXPECT_EQ(GetBlzByPan("0"), without_pan);
  EXPECT_EQ(GetBlzByPan("29044"), "51230500+51230555");
  EXPECT_EQ(GetBlzByPan("29044"), expected_for("29044"));
  EXPECT_EQ(GetBlzByPan("20100"), expected_for("20100"));
  EXPECT_NE(GetBlzByPan("20100").find("10000000"), std::string::npos);
  // A text that is not a number is searched as a PAN no record carries, so the result is empty;
  // the empty text fails conversion the same way.
  EXPECT_EQ(GetBlzByPan("2O100"), "");
  EXPECT_EQ(GetBlzByPan("abc"), "");
  EXPECT_EQ(GetBlzByPan(""), "");
  EXPECT_EQ(GetBlzByPan("99999"), expected_for("99999"));
}

TEST_F(BankDirectoryTest, ReleaseDescription) {
  const ReleaseInfo& info = CurrentRelease();
  EXPECT_STREQ(info.id, "1309");
  EXPECT_STREQ(info.version_text,
               "Version vom 01.09.13 (BLZ-Stand: 09.09.13) Rev 3");
  EXPECT_EQ(info.year, 2013);
  EXPECT_EQ(info.quarter, 3);
  EXPECT_EQ(info.revision, 3);
  EXPECT_EQ(info.bank_data_date.year, 2013);
  EXPECT_EQ(info.bank_data_date.month, 9);
  EXPECT_EQ(info.bank_data_date.day, 9);
  // 9 September 2013 and 8 December 2013 as days since 30 December 1899.
  EXPECT_EQ(info.valid_from, 41526.0);
  EXPECT_EQ(info.valid_until, 41616.0);
  EXPECT_EQ(BankDataSize(), Banks().size() * kBankRecordSize);
  // The release block must start on a 16-byte boundary.
  EXPECT_EQ(reinterpret_cast<uintptr_t>(BankDataBlock()) % 16, 0u);
}

// Opening counts up, closing counts down; a closed directory answers like
// an empty one. Runs after the suite's own opening, so it nests.
TEST_F(BankDirectoryTest, NestedOpeningCountsUp) {
  // This nests the opening to a count of 2; the next close only brings it back to 1.
  ASSERT_TRUE(OpenBankDirectory());
  CloseBankDirectory();
  EXPECT_EQ(GetBankAnzahl(), 4051);  // still open once
  CloseBankDirectory();
  EXPECT_EQ(GetBankAnzahl(), 0);
  EXPECT_EQ(GetBankIndexByString("10000000"), -1);
  EXPECT_EQ(uint32_t{GetBankByIndex(1).Blz}, 0u);
  EXPECT_EQ(GetBlzByPan("0"), "");
  // At count 0, CloseBankDirectory returns without changing anything.
  CloseBankDirectory();  // one too many: harmless
  EXPECT_EQ(GetBankAnzahl(), 0);
  std::string error;
  // Reopening restores the count of 1, so the suite's final close stays balanced.
  ASSERT_TRUE(OpenBankDirectory(&error)) << error;  // for TearDownTestSuite
  EXPECT_EQ(GetBankIndexByString("10000000"), 1);
}

}  // namespace
}  // namespace vel
