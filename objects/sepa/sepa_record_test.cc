// The batch-store record and its text line: layout, round trips, and every
// way a line or a record can be damaged.
#include "objects/sepa/sepa_record.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "base/date_util.h"

namespace vel {
namespace {

// Every text fits both its field and its column, so LineOf succeeds and the line reads back to the
// identical bytes.
TSepaRecord Sample() {
  return MakeSepaRecord({4711, "MANDAT-0815", "Glaeubiger GmbH", "DE98ZZZ09999999999",
                         "DE02120300000000202051", "BYLADEM1001", "E2E-1", seqRCUR,
                         DayNumber(2013, 9, 13)});
}

std::string LineOf(const TSepaRecord& record) {
  std::string line, error;
  // EXPECT rather than ASSERT, because gtest's ASSERT macros can only be used in functions that
  // return void.
  EXPECT_TRUE(SepaRecordToLine(record, &line, &error)) << error;
  return line;
}

TEST(SepaRecordTest, BytesLieWhereTheFormatSaysAndUnusedBytesAreZero) {
  uint8_t bytes[kSepaRecordSize];
  EncodeSepaRecord(Sample(), bytes);
  // 4711 is 0x1267, so the low byte 0x67 comes first.
  EXPECT_EQ(bytes[0], 0x67);  // 4711 little-endian
  EXPECT_EQ(bytes[1], 0x12);
  // MandateId begins at offset 4 with its length byte, and its 11 characters follow from offset 5.
  EXPECT_EQ(bytes[4], 11);  // length of the mandate id
  EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes + 5), 11), "MANDAT-0815");
  // The byte after the text is zero because MakeSepaRecord zeroes the record first.
  EXPECT_EQ(bytes[5 + 11], 0);
  // The 11-character BIC fills the Bic field at 184 to its capacity.
  EXPECT_EQ(bytes[184], 11);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes + 185), 11), "BYLADEM1001");
  // SeqType lies at 232 and holds seqRCUR, the ordinal 2.
  EXPECT_EQ(bytes[232], 2);
  double date;
  std::memcpy(&date, bytes + 236, sizeof date);
  EXPECT_EQ(date, DayNumber(2013, 9, 13));
  // Reserved, bytes 244 to 255, must stay zero.
  for (size_t i = 244; i < kSepaRecordSize; ++i) EXPECT_EQ(bytes[i], 0) << i;
  const TSepaRecord back = DecodeSepaRecord(bytes);
  EXPECT_EQ(std::memcmp(&back, bytes, kSepaRecordSize), 0);
}

TEST(SepaRecordTest, StringsAreCutToTheirFields) {
  const std::string long_text(100, 'X');
  // Each 100-character string is cut to its field capacity: 35, 71 or 11.
  const TSepaRecord r = MakeSepaRecord({1, long_text, long_text, long_text, long_text,
                                        long_text, long_text, seqFRST, 0});
  EXPECT_EQ(SepaText(r.MandateId).size(), 35u);
  EXPECT_EQ(SepaText(r.CdtrName).size(), 71u);
  EXPECT_EQ(SepaText(r.Bic).size(), 11u);
  EXPECT_EQ(SepaText(r.EndToEndId).size(), 35u);
}

TEST(SepaRecordTest, DamagedLengthBytesAndDatesStayInsideTheRecord) {
  TSepaRecord r = Sample();
  // A length byte of 200 exceeds the capacity of 11 and is read as 11, so no read goes past the
  // field.
  r.Bic[0] = 200;  // longer than the field
  EXPECT_EQ(SepaText(r.Bic).size(), 11u);
  for (double bad : {std::numeric_limits<double>::quiet_NaN(),
                     std::numeric_limits<double>::infinity(), -1e300, 1e300}) {
    r.Date = bad;
    EXPECT_EQ(SepaRecordDay(r), 0) << bad;
  }
  // floor drops the 0.75 day, leaving the whole day.
  r.Date = DayNumber(2013, 9, 13) + 0.75;  // a time of day is dropped
  EXPECT_EQ(SepaRecordDay(r), DayNumber(2013, 9, 13));
}

TEST(SepaRecordTest, LineHasItsColumnsAndReadsBackAsTheRecord) {
  const std::string line = LineOf(Sample());
  ASSERT_EQ(line.size(), kSepaLineLength);
  // The customer number is left-aligned and padded with blanks to its 10 characters.
  EXPECT_EQ(line.substr(0, 10), "4711      ");
  EXPECT_EQ(line.substr(10, 11), "MANDAT-0815");
  EXPECT_EQ(line.substr(150, 22), "DE02120300000000202051");
  EXPECT_EQ(line[230], '2');
  EXPECT_EQ(line.substr(231, 10), "2013-09-13");
  EXPECT_EQ(line[241], '$');
  TSepaRecord back;
  std::string error;
  ASSERT_EQ(ConvertLineToSepaRecord(line, &back, &error), 0) << error;
  const TSepaRecord sample = Sample();
  // Reading back must not change the sample's texts, or the bytes would differ.
  EXPECT_EQ(std::memcmp(&back, &sample, kSepaRecordSize), 0);
}

TEST(SepaRecordTest, ReaderMapsTextsAsTheWriterOfDebitsDoes) {
  std::string line = LineOf(Sample());
  // A lower-case IBAN with blanks, padded to the 34 of its column, must read back as the sample's
  // IBAN.
  line.replace(150, 34, std::string("de02 1203 0000 0000 2020 51") + std::string(7, ' '));
  // The mapped "Ä" lengthens the mandate id, and the blank is not kept in an id.
  line.replace(10, 35, "M\xC4" "NDAT 1" + std::string(27, ' '));
  TSepaRecord r;
  std::string error;
  ASSERT_EQ(ConvertLineToSepaRecord(line, &r, &error), 0) << error;
  EXPECT_EQ(SepaText(r.Iban), "DE02120300000000202051");
  EXPECT_EQ(SepaText(r.MandateId), "MAeNDAT.1");
}

TEST(SepaRecordTest, DamagedLinesAreRefusedWithTheirReason) {
  // Each case damages the good line in one way. The reason is compared as a prefix, because the
  // message goes on with the line or the parse reason.
  const std::string good = LineOf(Sample());
  struct Case {
    const char* what;
    std::string line;
    std::string reason;
  };
  auto with = [&](size_t at, std::string_view text) {
    std::string line = good;
    line.replace(at, text.size(), text);
    return line;
  };
  // "customer empty" trims to nothing, "customer too large" overflows a 32-bit Integer, and
  // "sequence type 4" parses but is out of range.
  const Case cases[] = {
      {"241 characters", good.substr(0, 241), "Zeilenl\xE4nge ist nicht 242 Zeichen: "},
      {"243 characters", good + " ", "Zeilenl\xE4nge ist nicht 242 Zeichen: "},
      {"empty", "", "Zeilenl\xE4nge ist nicht 242 Zeichen: "},
      {"no end mark", with(241, "#"), "Fehlendes Zeilenendezeichen '$': "},
      {"customer not a number", with(0, "47x1      "), "Ung\xFCltige Kundennummer 47x1: "},
      {"customer empty", with(0, "          "), "Ung\xFCltige Kundennummer : "},
      {"customer too large", with(0, "9999999999"), "Ung\xFCltige Kundennummer 9999999999: "},
      {"sequence type letter", with(230, "R"), "Ung\xFCltiger Sequenztyp: R: "},
      {"sequence type 4", with(230, "4"),
       "Ung\xFCltiger Sequenztyp: 4 (muss zwischen 0 und 3 liegen)"},
  };
  for (const Case& c : cases) {
    // The record starts filled from Sample, so the zero Kunde afterwards shows that the reader
    // reset it.
    TSepaRecord r = Sample();
    std::string error;
    EXPECT_EQ(ConvertLineToSepaRecord(c.line, &r, &error), 13) << c.what;
    EXPECT_EQ(error.substr(0, c.reason.size()), c.reason) << c.what;
    EXPECT_EQ(r.Kunde, 0) << c.what;  // nothing half-read is kept
  }
}

TEST(SepaRecordTest, MappedTextsAreCutToTheirColumnsSoTheyWriteBack) {
  std::string line = LineOf(Sample());
  // 70 characters that map to 140 must be cut back to the 70 of the column; otherwise
  // SepaRecordToLine would refuse the record it read.
  line.replace(45, 70, std::string(70, '\xC4'));  // every "Ä" becomes "Ae"
  TSepaRecord r;
  std::string error;
  ASSERT_EQ(ConvertLineToSepaRecord(line, &r, &error), 0) << error;
  EXPECT_EQ(SepaText(r.CdtrName).size(), 70u);
  std::string again;
  EXPECT_TRUE(SepaRecordToLine(r, &again, &error)) << error;
}

TEST(SepaRecordTest, InvalidDateReadsAsZeroAndNegativeCustomersReadBack) {
  TSepaRecord r;
  std::string error;
  std::string line = LineOf(Sample());
  // February 30 is read without error, but its day is 0.
  line.replace(231, 10, "2013-02-30");
  ASSERT_EQ(ConvertLineToSepaRecord(line, &r, &error), 0);
  EXPECT_EQ(SepaRecordDay(r), 0);
  // from_chars takes the minus sign, and "-42" with its 3 characters fits the column for writing
  // back.
  line.replace(0, 10, "-42       ");
  ASSERT_EQ(ConvertLineToSepaRecord(line, &r, &error), 0);
  EXPECT_EQ(r.Kunde, -42);
}

TEST(SepaRecordTest, WriterRefusesValuesThatWouldNotReadBack) {
  struct Case {
    const char* what;
    TSepaRecord record;
  };
  const std::string name71(71, 'N');
  const std::string iban35 = "DE" + std::string(33, '1');
  TSepaRecord bad_type = Sample();
  bad_type.SeqType = 7;
  // Each value fits its record field but not its column. The error must contain the common ending
  // of the writer's message.
  const Case cases[] = {
      {"customer of 11 characters",
       MakeSepaRecord({std::numeric_limits<Integer>::min(), "M", "C", "I", "DE1", "", "E",
                       seqFRST, 0})},
      {"creditor name of 71", MakeSepaRecord({1, "M", name71, "I", "DE1", "", "E", seqFRST, 0})},
      {"IBAN of 35", MakeSepaRecord({1, "M", "C", "I", iban35, "", "E", seqFRST, 0})},
      {"sequence type 7", bad_type},
  };
  for (const Case& c : cases) {
    std::string line, error;
    EXPECT_FALSE(SepaRecordToLine(c.record, &line, &error)) << c.what;
    EXPECT_NE(error.find("passt nicht in die Textzeile"), std::string::npos) << c.what;
  }
}

}  // namespace
}  // namespace vel
