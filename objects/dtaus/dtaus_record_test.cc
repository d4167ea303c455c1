/*
 * Tests the record formatters byte for byte against hand-built strings, the order and limits of
 * the extension parts, the block fill for every part count from 0 to 15, the E record sums, the
 * parsing of the length field, and the reader's statuses over whole and damaged in-memory files.
 * The last two tests compare C records and a complete file with those of another writer read from
 * test data found under VEL_SOURCE_DIR (or the current directory), and allow exactly the two field
 * differences they name.
 */
#include "objects/dtaus/dtaus_record.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "base/test_support/test_files.h"
#include "objects/dtaus/dtaus_text.h"

namespace vel {
namespace {

std::string Blanks(size_t n) { return std::string(n, ' '); }

// A normal-mode credit transfer with names and purpose under 27 characters, so its C record has no
// extension parts and is 256 bytes.
TCRecordData CreditTransfer() {
  TCRecordData data;
  data.own_blz = "10020030";
  data.own_kto = "0000012345";
  data.own_name = "FIRMA MUSTER";
  data.payee_blz = "20020030";
  data.payee_kto = "0000054321";
  data.payee_name = "EMPFAENGER";
  data.purpose = "RECHNUNG 4711";
  data.customer_number = "00000000099";
  data.text_key = 51;
  data.text_key_extension = 0;
  data.cents = 123456;
  return data;
}

TEST(DtausRecordTest, ARecordBytes) {
  TARecordData data;
  data.type = kDtausDebit;
  data.blz = "37040044";
  data.kto = "7828970037";
  data.name = "GIMME YOUR MONEY AG";
  data.reference = "0000000000";
  data.created = {2013, 1, 1};
  data.execution = {2013, 1, 1};
  // The 19-character name is padded with 8 blanks; the creation date 2013-01-01 appears as
  // "010113" and the execution date as "01012013".
  const std::string expected = "0128ALK3704004400000000GIMME YOUR MONEY AG" + Blanks(8) +
                               "010113" + Blanks(4) + "78289700370000000000" + Blanks(15) +
                               "01012013" + Blanks(24) + "1";
  EXPECT_EQ(FormatARecord(data), expected);

  data.type = kDtausCredit;
  data.name = "A NAME OF MORE THAN TWENTY-SEVEN CHARACTERS";
  data.currency_mode = kCurrencySpecialOther;
  data.execution = {2014, 12, 31};
  const std::string record = FormatARecord(data);
  ASSERT_EQ(record.size(), 128u);
  EXPECT_EQ(record.substr(4, 3), "AGK");
  // Only the first 27 characters of the long name are kept.
  EXPECT_EQ(record.substr(23, 27), "A NAME OF MORE THAN TWENTY-");
  // Positions 96-103 hold the execution date as ddmmyyyy.
  EXPECT_EQ(record.substr(95, 8), "31122014");
  EXPECT_EQ(record[127], ' ');  // currency mode 2: no euro flag
}

TEST(DtausRecordTest, CRecordWithoutExtensionPartsIsTwoBlocks) {
  const std::string expected =
      // First block.
      std::string("0187C") + "10020030" + "20020030" + "0000054321" + "0000000000990" +
      "51" + "000" + " " + "00000000000" + "10020030" + "0000012345" + "00000123456" +
      Blanks(3) + "EMPFAENGER" + Blanks(17) + Blanks(8) +
      // Second block.
      "FIRMA MUSTER" + Blanks(15) + "RECHNUNG 4711" + Blanks(14) + "1" + Blanks(2) + "00" +
      Blanks(69);
  // 187 characters of fields plus 69 blanks make the two blocks.
  ASSERT_EQ(expected.size(), 256u);
  EXPECT_EQ(FormatCRecord(CreditTransfer()), expected);
}

TEST(DtausRecordTest, CRecordCurrencyModesMoveBankDataAndAmounts) {
  TCRecordData data = CreditTransfer();
  // The layout is chosen by currency_mode alone; own_blz holds the special code so positions 6-13
  // read "99935000" in every case.
  data.own_blz = "99935000";
  struct Case {
    Integer mode;
    bool blz_empty;
    bool kto_empty;
    const char* f14;  // positions 14-21
    const char* f22;  // 22-31
    const char* f51;  // 51-61
    const char* f62;  // 62-69
    const char* f70;  // 70-79
    const char* f80;  // 80-90
    char flag;        // 183
  } const cases[] = {
      {kCurrencyNormal, false, false, "20020030", "0000054321", "00000000000", "99935000",
       "0000012345", "00000123456", '1'},
      {kCurrencySpecialEuro, false, false, "99935000", "0000000000", "00000000000",
       "20020030", "0000054321", "00000123456", '1'},
      {kCurrencySpecialOther, false, false, "99935000", "0000000000", "00000123456",
       "20020030", "0000054321", "00000000000", ' '},
      {kCurrencySpecialEuro, true, true, "99935000", "0000000000", "00000000000",
       "99935000", "1111111111", "00000123456", '1'},
  };
  for (const Case& c : cases) {
    data.currency_mode = c.mode;
    data.payee_blz_empty = c.blz_empty;
    data.payee_kto_empty = c.kto_empty;
    const std::string r = FormatCRecord(data);
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " empty " << c.blz_empty);
    ASSERT_EQ(r.size(), 256u);
    EXPECT_EQ(r.substr(5, 8), "99935000");
    EXPECT_EQ(r.substr(13, 8), c.f14);
    EXPECT_EQ(r.substr(21, 10), c.f22);
    EXPECT_EQ(r.substr(50, 11), c.f51);
    EXPECT_EQ(r.substr(61, 8), c.f62);
    EXPECT_EQ(r.substr(69, 10), c.f70);
    EXPECT_EQ(r.substr(79, 11), c.f80);
    EXPECT_EQ(r[182], c.flag);
  }
}

TEST(DtausRecordTest, ExtensionPartsInOrderAndLimits) {
  const std::string payee(40, 'P');
  // A 30-character own name leaves "ABC" for its part; a 40-character payee name leaves 13
  // characters.
  const std::string own = std::string(27, 'O') + "ABC";
  std::string purpose;
  for (int i = 0; i < 14; ++i) purpose += std::string(27, static_cast<char>('a' + i));
  // 14 * 27 = 378 characters reach the purpose limit; the first 27 stay in the record and the next
  // 13 become parts, so the tail gets none.
  purpose += "TAIL BEYOND 378";  // dropped
  const auto parts = GetErweiterungsteile(own, payee, purpose);
  ASSERT_EQ(parts.size(), 15u);
  EXPECT_EQ(parts[0].type, kPartPayeeName);
  EXPECT_EQ(parts[0].text, std::string(13, 'P') + Blanks(14));
  for (int i = 1; i <= 13; ++i) {
    EXPECT_EQ(parts[i].type, kPartPurpose);
    EXPECT_EQ(parts[i].text, std::string(27, static_cast<char>('a' + i)));
  }
  EXPECT_EQ(parts[14].type, kPartOwnName);
  EXPECT_EQ(parts[14].text, "ABC" + Blanks(24));

  // Exactly 27 characters need no part; 28 need one.
  EXPECT_TRUE(GetErweiterungsteile(std::string(27, 'X'), std::string(27, 'X'),
                                   std::string(27, 'X'))
                  .empty());
  const auto one = GetErweiterungsteile("", "", std::string(28, 'X'));
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(one[0].text, "X" + Blanks(26));
  // A name longer than 54 characters keeps only characters 28 to 54.
  const auto name = GetErweiterungsteile(std::string(27, 'A') + std::string(27, 'B') + "CC",
                                         "", "");
  ASSERT_EQ(name.size(), 1u);
  EXPECT_EQ(name[0].text, std::string(27, 'B'));
}

// 187 + 15 * 29 = 622 bytes, padded to six blocks of 128.
TEST(DtausRecordTest, FifteenPartRecordIs622BytesInSixBlocks) {
  TCRecordData data = CreditTransfer();
  data.payee_name = std::string(27, 'N') + "NAME REST" + std::string(4, 'M');  // 40
  data.own_name = std::string(27, 'O') + "OWN";                             // 30
  data.purpose.clear();
  for (int i = 0; i < 14; ++i) data.purpose += std::string(27, static_cast<char>('A' + i));
  ASSERT_EQ(data.purpose.size(), 378u);
  const std::string r = FormatCRecord(data);
  ASSERT_EQ(r.size(), 6u * 128u);
  EXPECT_EQ(r.substr(0, 4), "0622");
  EXPECT_EQ(r.substr(185, 2), "15");

  auto part = [](const char* type, const std::string& text) {
    return std::string(type) + TextField(text, 27);
  };
  // Second block: header, the first and second extension, 11 blanks.
  std::string expected_tail = part("01", "NAME REST" + std::string(4, 'M')) +
                              part("02", std::string(27, 'B')) + Blanks(11);
  // Blocks 3 to 5: four parts and 12 blanks each.
  for (int block = 0; block < 3; ++block) {
    for (int i = 0; i < 4; ++i) {
      expected_tail += part("02", std::string(27, static_cast<char>('C' + block * 4 + i)));
    }
    expected_tail += Blanks(12);
  }
  // Block 6: the own name's part and 99 blanks.
  expected_tail += part("03", "OWN");
  expected_tail += Blanks(99);
  EXPECT_EQ(r.substr(187), expected_tail);
}

TEST(DtausRecordTest, BlockFillByPartCount) {
  // Blanks after the last extension, for every count from none to fifteen.
  const int fill[] = {69, 40, 11, 99, 70, 41, 12, 99, 70, 41, 12, 99, 70, 41, 12, 99};
  const int blocks[] = {2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 6};
  for (int n = 0; n <= 15; ++n) {
    TCRecordData data = CreditTransfer();
    // Up to 13 purpose parts, then the payee's and the own name's part;
    // every part's text is full, so the fill starts right after the last.
    data.purpose = std::string(27 * (std::min(n, 13) + 1), 'Z');
    // Parts 14 and 15 come from 54-character names, which give one full part each.
    data.payee_name = n >= 14 ? std::string(54, 'P') : "P";
    data.own_name = n == 15 ? std::string(54, 'O') : "O";
    const std::string r = FormatCRecord(data);
    SCOPED_TRACE(testing::Message() << n << " parts");
    ASSERT_EQ(NormalizeDigits(r.substr(185, 2), 2), NormalizeNumber(n, 2));
    EXPECT_EQ(r.size(), static_cast<size_t>(blocks[n]) * 128);
    EXPECT_EQ(CRecordBlocks(n), blocks[n]);
    EXPECT_EQ(r.substr(0, 4), NormalizeNumber(187 + 29 * n, 4));
    // With no parts the last non-blank is the count "00" at position 187, which gives the fill of
    // 69.
    const size_t last = r.find_last_not_of(' ');
    EXPECT_EQ(r.size() - 1 - last, static_cast<size_t>(fill[n]));
    // The reader skips exactly the blocks the writer wrote.
    EXPECT_EQ(FurtherBlocksForLength(CRecordLength(n)) + 1, blocks[n]);
  }
}

TEST(DtausRecordTest, ERecordBytes) {
  TDtausTotals totals;
  totals.ClearSummen();
  totals.AddRecord("10020030", "0000000001", "150");
  totals.AddRecord("20020030", "0000000002", "250");
  const std::string expected = "0128E" + Blanks(5) + "0000002" + "0000000000000" +
                               "00000000000000003" + "00000000030040060" + "0000000000400" +
                               Blanks(51);
  EXPECT_EQ(FormatERecord(totals, kCurrencyNormal), expected);
  const std::string other = FormatERecord(totals, kCurrencySpecialOther);
  // In mode 2 the amount sum moves to positions 18-30 and positions 65-77 hold zeros.
  EXPECT_EQ(other.substr(17, 13), "0000000000400");
  EXPECT_EQ(other.substr(64, 13), "0000000000000");
}

TEST(DtausRecordTest, ERecordKeepsTheLastDigitsOfLongSums) {
  TDtausTotals totals;
  totals.ClearSummen();
  for (int i = 0; i < 3; ++i) {
    // 3 * 2147483647 = 6442450941 cents and 3 * 99999999 = 299999997 for the bank codes.
    totals.AddRecord("99999999", "9999999999", "2147483647");
  }
  // A 21-digit account sum is cut to its last 17 digits in the record.
  totals.SummeKto = NormalizeDigits("123456789012345678901", kSumDigits);
  const std::string r = FormatERecord(totals, kCurrencyNormal);
  EXPECT_EQ(r.substr(10, 7), "0000003");
  EXPECT_EQ(r.substr(30, 17), "56789012345678901");
  EXPECT_EQ(r.substr(47, 17), "00000000299999997");
  EXPECT_EQ(r.substr(64, 13), "0006442450941");
}

TEST(DtausRecordTest, LengthFieldAndFurtherBlocks) {
  struct Case {
    const char* block;
    int length;
    int further;
  } const cases[] = {
      {"0128A", 128, 0}, {"0187C", 187, 1}, {"0256C", 256, 1}, {"0257C", 257, 2},
      {"0384C", 384, 2}, {"0385C", 385, 3}, {"0500C", 500, 3}, {"0501C", 501, 4},
      {"0600C", 600, 4}, {"0601C", 601, 5}, {"0622C", 622, 5}, {"9999C", 9999, 5},
      {"0000C", 0, 0},   {"ABCD", 128, 0},  {" 187", 128, 0},  {"01", 128, 0},
      {"", 128, 0},      {"-187", 128, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RecordLengthField(c.block), c.length) << c.block;
    EXPECT_EQ(FurtherBlocksForLength(RecordLengthField(c.block)), c.further) << c.block;
  }
}

TEST(DtausRecordTest, ReadCRecordFieldsTakesThePositionsOfTheFirstBlock) {
  const std::string r = FormatCRecord(CreditTransfer());
  const TCRecordFields f = ReadCRecordFields(r);
  EXPECT_EQ(f.blz, "20020030");
  EXPECT_EQ(f.kto, "0000054321");
  EXPECT_EQ(f.customer_number, "00000000099");
  EXPECT_EQ(f.cents, "00000123456");
  EXPECT_EQ(f.name, "EMPFAENGER" + Blanks(17));
  // A short text yields short (or empty) fields instead of reading past it.
  const TCRecordFields s = ReadCRecordFields("0187C123");
  EXPECT_EQ(s.blz, "");
  EXPECT_EQ(s.name, "");
}

// --- reader over damaged input ------------------------------------------------

struct ReadResult {
  std::vector<TDtausRecordReader::Status> statuses;
  std::vector<std::string> kinds;  // fifth character of each first block
  int64_t last_offset = 0;
};

// fmemopen takes a writable buffer, so the bytes are copied; empty input uses an empty temporary
// file because fmemopen may reject a size of zero.
ReadResult ReadAll(const std::string& bytes) {
  ReadResult result;
  std::string copy = bytes;
  std::FILE* file = copy.empty() ? std::tmpfile() : fmemopen(copy.data(), copy.size(), "rb");
  EXPECT_NE(file, nullptr);
  TDtausRecordReader reader(file);
  std::string block;
  // The bound ends the loop even if a reader never stops returning kRecord.
  for (int guard = 0; guard < 1000; ++guard) {
    const auto status = reader.Next(&block);
    result.statuses.push_back(status);
    if (status == TDtausRecordReader::Status::kRecord ||
        status == TDtausRecordReader::Status::kMissingBlocks) {
      result.kinds.push_back(block.substr(4, 1));
    }
    result.last_offset = reader.record_offset();
    // Reading stops at the first status other than kRecord, whose offset is the last one recorded.
    if (status != TDtausRecordReader::Status::kRecord) break;
  }
  std::fclose(file);
  return result;
}

using S = TDtausRecordReader::Status;

TEST(DtausRecordReaderTest, WholeFileReadsEveryRecord) {
  TDtausTotals totals;
  totals.ClearSummen();
  TARecordData header;
  header.blz = "10020030";
  header.kto = "0000012345";
  header.reference = "0000000000";
  TCRecordData big = CreditTransfer();
  // 300 purpose characters give 11 parts: length 506, five blocks, so the file is 128 + 256 + 640
  // + 128 = 1152 bytes.
  big.purpose = std::string(300, 'X');
  const std::string file = FormatARecord(header) + FormatCRecord(CreditTransfer()) +
                           FormatCRecord(big) + FormatERecord(totals, 0);
  const ReadResult r = ReadAll(file);
  EXPECT_EQ(r.statuses, (std::vector<S>{S::kRecord, S::kRecord, S::kRecord, S::kRecord, S::kEnd}));
  EXPECT_EQ(r.kinds, (std::vector<std::string>{"A", "C", "C", "E"}));
  // After the last record kEnd sets record_offset to the number of bytes read, the file size.
  EXPECT_EQ(r.last_offset, static_cast<int64_t>(file.size()));
}

TEST(DtausRecordReaderTest, DamagedFilesEndWithADistinctStatus) {
  const std::string c = FormatCRecord(CreditTransfer());  // 256 bytes
  std::string long_length = c;
  long_length.replace(0, 4, "0622");
  std::string two_blocks_of_garbage(256, '\xFF');
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<S> statuses;
    int64_t last_offset;
  } const cases[] = {
      {"empty", "", {S::kEnd}, 0},
      {"30 bytes", std::string("0128ABCDEFGHIJKLMNOPQRSTUVWXYZ"), {S::kPartialBlock}, 0},
      {"one block and a bit", std::string(128, '0') + "0128", {S::kRecord, S::kPartialBlock},
       128},
      {"C record cut after its first block", c.substr(0, 128), {S::kMissingBlocks}, 0},
      {"C record cut inside its second block", c.substr(0, 200), {S::kMissingBlocks}, 0},
      {"length 622 with two blocks", long_length, {S::kMissingBlocks}, 0},
      {"length field not a number", two_blocks_of_garbage, {S::kRecord, S::kRecord, S::kEnd},
       256},
  };
  for (const auto& c : cases) {
    const ReadResult r = ReadAll(c.bytes);
    EXPECT_EQ(r.statuses, c.statuses) << c.what;
    EXPECT_EQ(r.last_offset, c.last_offset) << c.what;
  }
}

// --- comparison with C records of another writer -------------------------------

std::string SourceDir() {
  // Without the variable the test data are looked up relative to the current directory.
  const char* dir = std::getenv("VEL_SOURCE_DIR");
  return dir != nullptr ? dir : ".";
}

std::string TestData(const std::string& name) {
  return SourceDir() + "/objects/dtaus/testdata/" + name;
}

using test::ReadFileBytes;

struct CField {
  const char* name;
  size_t pos;  // counted from 1
  size_t len;
};
// Every field of the first 187 bytes of a C record.
const CField kCFields[] = {
    {"length", 1, 4},          {"kind", 5, 1},          {"first bank code", 6, 8},
    {"payee bank code", 14, 8}, {"payee account", 22, 10}, {"customer number", 32, 13},
    {"text key", 45, 2},       {"key extension", 47, 3}, {"reserve", 50, 1},
    {"other amount", 51, 11},  {"own bank code", 62, 8}, {"own account", 70, 10},
    {"euro amount", 80, 11},   {"reserve", 91, 3},      {"payee name", 94, 27},
    {"reserve", 121, 8},       {"own name", 129, 27},   {"purpose", 156, 27},
    {"currency", 183, 1},      {"reserve", 184, 2},     {"parts", 186, 2},
};

// Rebuilds the payment of the other writer's records; the label picks text key 51 for "_GK_" and 5
// otherwise, a 54-character own name that needs one extension part, or a shorter purpose.
TCRecordData KingPayment(const std::string& label) {
  TCRecordData data;
  data.own_blz = "37040044";
  data.own_kto = "7828970037";
  data.own_name = "GIMME YOUR MONEY AG";
  data.payee_blz = "37040044";
  data.payee_kto = "0002787777";
  data.payee_name = "PETER & MAY GMBH";
  data.purpose = "SALESKING MONATSBEITRAG 08/10 FREELANCER VERSION";
  data.customer_number = "00000000000";
  data.text_key = label.find("_GK_") != std::string::npos ? 51 : 5;
  data.cents = 22025;
  if (label.find("long_owner_name") != std::string::npos) {
    data.own_name = "A VERY LONG NAME EXEEDING 27 CHARACTERS EVEN LONGER 54";
  }
  if (label.find("default_text") != std::string::npos) {
    data.purpose = "DEFAULT VERWENDUNGSZWECK";
  }
  return data;
}

TEST(DtausRecordTest, CRecordsMatchThoseOfAnotherWriterFieldByField) {
  std::ifstream in(TestData("king_dtaus/king_c_records.txt"), std::ios::binary);
  ASSERT_TRUE(in.good()) << "test data missing";
  std::string line;
  std::string label;
  int compared = 0;
  // A line starting "# c_" names the following record; other comment lines and empty lines are
  // skipped, and each remaining line must be a whole 256-byte C record.
  while (std::getline(in, line)) {
    if (line.rfind("# c_", 0) == 0) {
      label = line.substr(2);
      continue;
    }
    if (line.empty() || line[0] == '#') continue;
    ASSERT_EQ(line.size(), 256u) << label;
    const std::string ours = FormatCRecord(KingPayment(label));
    SCOPED_TRACE(label);
    // The other writer fills positions 6-13 with zeros where this writer
    // puts the own bank code, and it aligns the own name to the right where
    // this writer aligns every text field to the left. Every other field is
    // equal.
    for (const CField& f : kCFields) {
      const std::string theirs_field = line.substr(f.pos - 1, f.len);
      const std::string ours_field = ours.substr(f.pos - 1, f.len);
      if (f.pos == 6) {
        EXPECT_EQ(theirs_field, "00000000");
        EXPECT_EQ(ours_field, "37040044");
      } else if (f.pos == 129) {
        EXPECT_EQ(TrimBlanks(ours_field), TrimBlanks(theirs_field));
        EXPECT_EQ(ours_field, TextField(TrimBlanks(ours_field), 27));
      } else {
        EXPECT_EQ(ours_field, theirs_field) << f.name << " at " << f.pos;
      }
    }
    // Extension parts and fill after position 187.
    EXPECT_EQ(ours.substr(187, 256 - 187), line.substr(187)) << "extension parts";
    ++compared;
  }
  // The test data are expected to hold exactly four C records.
  EXPECT_EQ(compared, 4);
}

TEST(DtausRecordTest, WholeFileOfAnotherWriterDiffersOnlyInTwoFields) {
  const std::string theirs = ReadFileBytes(TestData("king_dtaus/king_single_booking_LK_dated_010113.dta"));
  ASSERT_EQ(theirs.size(), 512u);
  TARecordData header;
  header.type = kDtausDebit;
  header.blz = "37040044";
  header.kto = "7828970037";
  header.name = "GIMME YOUR MONEY AG";
  header.reference = "0000000000";
  header.created = {2013, 1, 1};
  header.execution = {2013, 1, 1};
  TCRecordData payment = KingPayment("c_LK_default_text_0187");
  TDtausTotals totals;
  totals.ClearSummen();
  totals.AddRecord(payment.payee_blz, payment.payee_kto, std::to_string(payment.cents));
  std::string ours = FormatARecord(header) + FormatCRecord(payment) + FormatERecord(totals, 0);
  // A, C and E records of 128, 256 and 128 bytes give 512 bytes.
  ASSERT_EQ(ours.size(), theirs.size());
  EXPECT_EQ(ours.substr(128 + 5, 8), "37040044");
  // The other writer's zeros replace the own bank code at positions 6-13 of the C record, its
  // first byte being at 128.
  ours.replace(128 + 5, 8, "00000000");
  EXPECT_EQ(ours.substr(256, 27), TextField("GIMME YOUR MONEY AG", 27));
  // The own name at the start of the C record's second block is right-aligned there: 8 blanks and
  // the 19-character name make 27.
  ours.replace(256, 27, Blanks(8) + "GIMME YOUR MONEY AG");
  EXPECT_EQ(ours, theirs);
}

}  // namespace
}  // namespace vel
