/*
 * Tests ReadBankFile by assembling central-bank lines from BankLine, whose defaults form one valid
 * bank record, and spoiling single fields. The lines are read through Read under the name
 * "test.txt". The tests check the decoded TBankRecord fields, which line ends are accepted, and
 * that only bank records (kind 1) are kept, sorted by code. They also check the exact error text
 * "test.txt:<line>: <reason>" for bad fields, bad lengths, duplicate bank records, branches
 * without a bank and an empty file; every failing field case must also leave `records` empty.
 */
#include "tools/build_bankdata/bank_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vel {
namespace {

// One line of the central bank's file, assembled field by field so that a
// test can spoil exactly one field.
struct BankLine {
  // Every default is valid on its own, so a test changes only the field it is about, and a second
  // line needs only a different bank code.
  std::string blz = "10020000";
  std::string kind = "1";
  std::string name = "Berliner Testbank";
  std::string plz = "10117";
  std::string ort = "Berlin";
  std::string short_name = "Berliner Testbank";
  std::string pan = "10020";
  std::string bic = "BETEDEBBXXX";
  std::string method = "A3";
  std::string record_no = "000042";
  std::string mark = "M";
  std::string deletion = "1";
  std::string successor = "10030000";
  // Six digits: in the expected results "004201" becomes IbanRule 42 and IbanRuleVersion 1, so the
  // first four digits give the rule and the last two its version.
  std::string iban_rule = "004201";  // absent in the short format

  // Pads with blanks up to `width`. Text that is already as long or longer is returned unchanged,
  // so an oversized value lengthens the line; the malformed cases guard against that by asserting
  // the length.
  static std::string Pad(const std::string& text, size_t width) {
    return text.size() >= width ? text : text + std::string(width - text.size(), ' ');
  }

  // The widths add up to 8+1+58+5+35+27+5+11+2+6+1+1+8 = 168. Unpadded fields (code, kind,
  // postcode, method, record number, marks, successor) must be given at their exact width, or the
  // line length changes.
  std::string Short() const {
    return blz + kind + Pad(name, 58) + plz + Pad(ort, 35) +
           Pad(short_name, 27) + Pad(pan, 5) + Pad(bic, 11) + method +
           record_no + mark + deletion + successor;
  }
  // 168 + 6 IBAN-rule digits = 174, the long format.
  std::string Long() const { return Short() + iban_rule; }
};

// The fixed file name "test.txt" is the prefix of every expected error text; this wrapper does not
// ask whether the file has IBAN rules.
bool Read(const std::string& content, std::vector<TBankRecord>* records,
          std::string* error) {
  return ReadBankFile("test.txt", content, records, error);
}

TEST(BankFileTest, LongFormatFillsEveryField) {
  const BankLine line;
  ASSERT_EQ(line.Long().size(), kBankLineLong);
  std::vector<TBankRecord> records;
  std::string error;
  ASSERT_TRUE(Read(line.Long() + "\n", &records, &error)) << error;
  ASSERT_EQ(records.size(), 1u);
  const TBankRecord& r = records[0];
  EXPECT_EQ(uint32_t{r.Blz}, 10020000u);
  EXPECT_EQ(BankText(r.Name58), "Berliner Testbank");
  EXPECT_EQ(uint32_t{r.Plz}, 10117u);
  EXPECT_EQ(BankText(r.Ort), "Berlin");
  EXPECT_EQ(BankText(r.Name27), "Berliner Testbank");
  // The short name has 17 characters, at most 20, so the derived 20-character name is the whole
  // short name.
  EXPECT_EQ(BankText(r.Name20), "Berliner Testbank");
  EXPECT_EQ(uint32_t{r.Pan}, 10020u);
  EXPECT_EQ(BankText(r.Bic), "BETEDEBBXXX");
  // Method codes with a letter count on from 100: A0 is 100, so "A3" becomes 103.
  EXPECT_EQ(r.Rule, 103);  // "A3"
  EXPECT_EQ(uint32_t{r.RecordNo}, 42u);
  EXPECT_EQ(r.ChangeMark, 'M');
  EXPECT_EQ(r.DeleteFlag, 1);
  EXPECT_EQ(uint32_t{r.SuccessorBlz}, 10030000u);
  EXPECT_EQ(uint16_t{r.IbanRule}, 42);
  EXPECT_EQ(r.IbanRuleVersion, 1);
  // Unused text bytes are zero, so equal input gives equal blocks.
  EXPECT_EQ(r.Name58[1 + 17], 0);
  // Index 58 is the byte after a 58-character name; it must be zero, like every unused byte.
  EXPECT_EQ(r.Name58[58], 0);
}

// The same line without the last six characters leaves both the IBAN rule and its version at 0.
TEST(BankFileTest, ShortFormatHasNoIbanRule) {
  const BankLine line;
  ASSERT_EQ(line.Short().size(), kBankLineShort);
  std::vector<TBankRecord> records;
  std::string error;
  ASSERT_TRUE(Read(line.Short() + "\n", &records, &error)) << error;
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(uint32_t{records[0].Blz}, 10020000u);
  EXPECT_EQ(uint32_t{records[0].SuccessorBlz}, 10030000u);
  EXPECT_EQ(uint16_t{records[0].IbanRule}, 0);
  EXPECT_EQ(records[0].IbanRuleVersion, 0);
}

TEST(BankFileTest, AcceptsCrlfAndMissingFinalLineEnd) {
  BankLine first;
  BankLine second;
  second.blz = "20000000";
  // Both formats go through three endings: CRLF throughout, no line end after the last line, and
  // LF mixed with CRLF.
  for (const bool long_format : {false, true}) {
    const std::string a = long_format ? first.Long() : first.Short();
    const std::string b = long_format ? second.Long() : second.Short();
    for (const std::string& content :
         {a + "\r\n" + b + "\r\n", a + "\r\n" + b, a + "\n" + b + "\r\n"}) {
      std::vector<TBankRecord> records;
      std::string error;
      ASSERT_TRUE(Read(content, &records, &error)) << error;
      ASSERT_EQ(records.size(), 2u);
      // Records are sorted, so 20000000 comes second after 10020000, and its IBAN rule shows which
      // format was read.
      EXPECT_EQ(uint32_t{records[1].Blz}, 20000000u);
      EXPECT_EQ(uint16_t{records[1].IbanRule}, long_format ? 42 : 0);
    }
  }
}

// Input order is 80000000, its branch, 30000000 (marked D), then 10000000. The output has three
// records in ascending order: the branch is dropped and the record marked D is kept.
TEST(BankFileTest, KeepsBanksOnlySortedAndKeepsDeletedOnes) {
  BankLine high;
  high.blz = "80000000";
  BankLine deleted;
  deleted.blz = "30000000";
  deleted.mark = "D";
  BankLine branch = high;
  branch.kind = "2";
  branch.name = "Filiale";
  BankLine low;
  low.blz = "10000000";
  const std::string content = high.Long() + "\n" + branch.Long() + "\n" +
                              deleted.Long() + "\n" + low.Long() + "\n";
  std::vector<TBankRecord> records;
  std::string error;
  ASSERT_TRUE(Read(content, &records, &error)) << error;
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(uint32_t{records[0].Blz}, 10000000u);
  EXPECT_EQ(uint32_t{records[1].Blz}, 30000000u);
  EXPECT_EQ(records[1].ChangeMark, 'D');
  EXPECT_EQ(uint32_t{records[2].Blz}, 80000000u);
  // The name comes from the bank record, not from the branch line "Filiale" that follows it.
  EXPECT_EQ(BankText(records[2].Name58), "Berliner Testbank");
}

// Both a blank PAN and "00000" become 0. A blank BIC becomes empty, and an 8-character BIC is
// accepted and kept without padding.
TEST(BankFileTest, BlankPanAndBicAreNone) {
  BankLine line;
  line.pan = "";
  line.bic = "";
  BankLine eight = line;
  eight.blz = "20000000";
  eight.pan = "00000";
  eight.bic = "BETEDEBB";
  std::vector<TBankRecord> records;
  std::string error;
  ASSERT_TRUE(Read(line.Long() + "\n" + eight.Long() + "\n", &records, &error))
      << error;
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(uint32_t{records[0].Pan}, 0u);
  EXPECT_EQ(BankText(records[0].Bic), "");
  EXPECT_EQ(uint32_t{records[1].Pan}, 0u);
  EXPECT_EQ(BankText(records[1].Bic), "BETEDEBB");
}

TEST(BankFileTest, KeepsLatin1AndDerivesName20) {
  BankLine line;
  // The literal is split after \xF6 because a hex escape would otherwise also swallow the hex
  // digit 'b'.
  line.name = "Bankhaus L\xF6" "bbecke";
  line.ort = "M\xFCnchen";
  line.short_name = "Bankhaus L\xF6" "bbecke M\xFCnchen";
  std::vector<TBankRecord> records;
  std::string error;
  // No line end at all after the only line.
  ASSERT_TRUE(Read(line.Long(), &records, &error)) << error;
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(BankText(records[0].Name58), "Bankhaus L\xF6" "bbecke");
  EXPECT_EQ(BankText(records[0].Ort), "M\xFCnchen");
  EXPECT_EQ(BankText(records[0].Name27), "Bankhaus L\xF6" "bbecke M\xFCnchen");
  // "Bankhaus Löbbecke München" has 25 characters. The last blank within the first 21 is at index
  // 17, which leaves "Bankhaus Löbbecke" (17 characters, at least 10).
  EXPECT_EQ(BankText(records[0].Name20), "Bankhaus L\xF6" "bbecke");
}

// The letter gives the tens above 100 (A=100, B=110, C=120, D=130, E=140), plus the digit: "B5" is
// 115. The catalogue ends at E4 = 144.
TEST(BankFileTest, MethodCodesMapToNumbers) {
  const struct {
    const char* code;
    int number;
  } cases[] = {{"00", 0}, {"09", 9}, {"99", 99}, {"A0", 100},
               {"B5", 115}, {"D9", 139}, {"E0", 140}, {"E4", 144}};
  for (const auto& c : cases) {
    BankLine line;
    line.method = c.code;
    std::vector<TBankRecord> records;
    std::string error;
    ASSERT_TRUE(Read(line.Long(), &records, &error)) << c.code << ": " << error;
    EXPECT_EQ(records[0].Rule, c.number) << c.code;
  }
}

// A line (the second of the file) with one spoiled field, and the message.
struct MalformedCase {
  const char* what;
  // Spoils one field of an otherwise valid line in place.
  void (*spoil)(BankLine&);
  // The expected reason, without the "test.txt:2: " prefix.
  std::string message;
};

TEST(BankFileTest, MalformedLineStopsWithFileLineAndReason) {
  const MalformedCase cases[] = {
      {"bank code letter", [](BankLine& l) { l.blz = "1002000X"; },
       "bank code '1002000X' is not 8 digits"},
      {"bank code blank", [](BankLine& l) { l.blz = " 1002000"; },
       "bank code ' 1002000' is not 8 digits"},
      {"bank code low", [](BankLine& l) { l.blz = "09999999"; },
       "bank code '09999999' is outside 10000000..89999999"},
      {"bank code high", [](BankLine& l) { l.blz = "90000000"; },
       "bank code '90000000' is outside 10000000..89999999"},
      {"record kind", [](BankLine& l) { l.kind = "3"; },
       "record kind '3' is neither 1 (bank) nor 2 (branch)"},
      {"control character", [](BankLine& l) { l.name = "Test\tbank"; },
       "control character in name 'Test\\x09bank" +
           std::string(49, ' ') + "'"},
      {"blank name", [](BankLine& l) { l.name = ""; }, "name is blank"},
      {"blank city", [](BankLine& l) { l.ort = ""; }, "city is blank"},
      {"blank short name", [](BankLine& l) { l.short_name = ""; },
       "short name is blank"},
      {"postcode", [](BankLine& l) { l.plz = "1011A"; },
       "postcode '1011A' is not 5 digits"},
      {"postcode blank", [](BankLine& l) { l.plz = "     "; },
       "postcode '     ' is not 5 digits"},
      {"pan partly blank", [](BankLine& l) { l.pan = "100 0"; },
       "PAN '100 0' is neither 5 digits nor blank"},
      {"bic lower case", [](BankLine& l) { l.bic = "betedebbxxx"; },
       "BIC 'betedebbxxx' is neither blank nor 8 or 11 capital letters and "
       "digits"},
      {"bic ten characters", [](BankLine& l) { l.bic = "BETEDEBBXX"; },
       "BIC 'BETEDEBBXX ' is neither blank nor 8 or 11 capital letters and "
       "digits"},
      {"method letter F", [](BankLine& l) { l.method = "F0"; },
       "check-digit method 'F0' is not a method of the catalogue "
       "(00..99, A0..E4)"},
      {"method lower case", [](BankLine& l) { l.method = "a1"; },
       "check-digit method 'a1' is not a method of the catalogue "
       "(00..99, A0..E4)"},
      {"method digit letter", [](BankLine& l) { l.method = "1A"; },
       "check-digit method '1A' is not a method of the catalogue "
       "(00..99, A0..E4)"},
      {"method beyond the catalogue", [](BankLine& l) { l.method = "E5"; },
       "check-digit method 'E5' is not a method of the catalogue "
       "(00..99, A0..E4)"},
      {"method blank", [](BankLine& l) { l.method = "  "; },
       "check-digit method '  ' is not a method of the catalogue "
       "(00..99, A0..E4)"},
      {"record number", [](BankLine& l) { l.record_no = "00004 "; },
       "record number '00004 ' is not 6 digits"},
      {"change mark", [](BankLine& l) { l.mark = "X"; },
       "change mark 'X' is not A, D, M or U"},
      {"deletion flag", [](BankLine& l) { l.deletion = "2"; },
       "deletion flag '2' is not 0 or 1"},
      {"successor letter", [](BankLine& l) { l.successor = "1003000O"; },
       "successor bank code '1003000O' is not 8 digits"},
      {"successor out of range", [](BankLine& l) { l.successor = "00000001"; },
       "successor bank code '00000001' is neither 00000000 nor within "
       "10000000..89999999"},
      {"iban rule", [](BankLine& l) { l.iban_rule = "0042 1"; },
       "IBAN rule '0042 1' is not 6 digits"},
  };
  const BankLine good;
  for (const MalformedCase& c : cases) {
    BankLine bad;
    // Code 20000000 keeps the bad line from clashing with the good line's 10020000, so only the
    // spoiled field can cause the error.
    bad.blz = "20000000";
    c.spoil(bad);
    // Every spoiled line must keep 174 characters, so the expected message is about the field and
    // not the length.
    ASSERT_EQ(bad.Long().size(), kBankLineLong) << c.what;
    std::vector<TBankRecord> records;
    std::string error;
    EXPECT_FALSE(Read(good.Long() + "\n" + bad.Long() + "\n", &records, &error))
        << c.what;
    EXPECT_EQ(error, "test.txt:2: " + c.message) << c.what;
    // A failed read must leave no partial result in `records`.
    EXPECT_TRUE(records.empty()) << c.what;
  }
}

// A branch line (kind 2) gets the same field checks: "1O117" has the letter O.
TEST(BankFileTest, BranchLinesAreCheckedToo) {
  BankLine bank;
  BankLine branch = bank;
  branch.kind = "2";
  branch.plz = "1O117";
  std::vector<TBankRecord> records;
  std::string error;
  EXPECT_FALSE(Read(bank.Long() + "\n" + branch.Long() + "\n", &records, &error));
  EXPECT_EQ(error, "test.txt:2: postcode '1O117' is not 5 digits");
}

TEST(BankFileTest, WrongLineLengthsStop) {
  const std::string good = BankLine().Long();
  const struct {
    std::string content;
    std::string message;
  } cases[] = {
      {good + "\n" + good.substr(0, 173) + "\n",
       "test.txt:2: line is 173 characters long, expected 168 or 174"},
      {good + "\n" + good + " \n",
       "test.txt:2: line is 175 characters long, expected 168 or 174"},
      {good + "\n" + good.substr(0, 169) + "\r\n",
       "test.txt:2: line is 169 characters long, expected 168 or 174"},
      // A lone CR inside the line is no line end.
      {good + "\r\r\n", "test.txt:1: line is 175 characters long, expected 168 "
                        "or 174"},
      {good + "\n\n" + good + "\n", "test.txt:2: empty line"},
      {good + "\n\r\n", "test.txt:2: empty line"},
      {good + "\n" + good.substr(0, 168) + "\n",
       "test.txt:2: line is 168 characters long, but line 1 has 174"},
  };
  for (const auto& c : cases) {
    std::vector<TBankRecord> records;
    std::string error;
    EXPECT_FALSE(Read(c.content, &records, &error)) << c.message;
    EXPECT_EQ(error, c.message);
  }
}

TEST(BankFileTest, SecondBankRecordOfACodeStops) {
  BankLine first;
  BankLine other;
  other.blz = "20000000";
  BankLine again = first;
  again.name = "Zweite Testbank";
  std::vector<TBankRecord> records;
  std::string error;
  EXPECT_FALSE(Read(first.Long() + "\n" + other.Long() + "\n" + again.Long() +
                        "\n",
                    &records, &error));
  EXPECT_EQ(error,
            "test.txt:3: bank code 10020000 has a second bank record (1); "
            "the first is on line 1");
}

TEST(BankFileTest, BranchesWithoutBankRecordStop) {
  BankLine bank;
  BankLine orphan;
  orphan.blz = "30000000";
  orphan.kind = "2";
  std::vector<TBankRecord> records;
  std::string error;
  EXPECT_FALSE(Read(bank.Long() + "\n" + orphan.Long() + "\n" + orphan.Long() +
                        "\n",
                    &records, &error));
  EXPECT_EQ(error,
            "test.txt:2: bank code 30000000 has branch records (2) but no "
            "bank record (1)");
}

// Empty content has no line to name, so the message carries only the file name.
TEST(BankFileTest, FileWithoutBanksStops) {
  std::vector<TBankRecord> records;
  std::string error;
  EXPECT_FALSE(Read("", &records, &error));
  EXPECT_EQ(error, "test.txt: no bank records (1) in the file");
}

}  // namespace
}  // namespace vel
