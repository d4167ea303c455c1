// The batch store on disk: opening, searching, comparing, appending,
// listing, export and import, merging, damaged files and the lock between
// instances and processes.
#include "objects/sepa/sepa_mini_database.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/test_support/test_files.h"
#include "objects/sepa/sepa_object.h"

namespace vel {
namespace {

constexpr char kIban[] = "DE02120300000000202051";
constexpr char kOtherIban[] = "DE89370400440532013000";
constexpr char kBic[] = "BYLADEM1001";
constexpr char kCreditor[] = "Glaeubiger GmbH";
constexpr char kCreditorId[] = "DE98ZZZ09999999999";

class SepaMiniDatabaseTest : public ::testing::Test {
 protected:
  std::string PathOf(const std::string& name) const { return temp_.path() + name; }

  // Builds a record whose mandate id is "M" plus the customer number, so Record(5, seqRCUR)
  // carries "M5" and a search can show which record it found; only the customer, sequence type and
  // IBAN vary.
  static TSepaRecord Record(Integer kunde, Integer seq_type, const char* iban = kIban) {
    return MakeSepaRecord({kunde, "M" + std::to_string(kunde), kCreditor, kCreditorId, iban,
                           kBic, "E2E", seq_type, DayNumber(2013, 9, 13)});
  }
  // Writes records as they are into `name`.
  void WriteFile(const std::string& name, const std::vector<TSepaRecord>& records,
                 size_t extra_bytes = 0) {
    std::ofstream out(PathOf(name), std::ios::binary | std::ios::trunc);
    for (const TSepaRecord& r : records) {
      out.write(reinterpret_cast<const char*>(&r), kSepaRecordSize);
    }
    out << std::string(extra_bytes, 'x');
  }
  // Reads whole records until the first short read, so a trailing partial record is dropped and
  // never shows up in the result.
  std::vector<TSepaRecord> ReadFile(const std::string& name) {
    std::ifstream in(PathOf(name), std::ios::binary);
    std::vector<TSepaRecord> records;
    TSepaRecord r;
    while (in.read(reinterpret_cast<char*>(&r), kSepaRecordSize)) records.push_back(r);
    return records;
  }
  // The customer numbers in file order, used to check the order of a merged or imported database.
  std::vector<Integer> Customers(const std::string& name) {
    std::vector<Integer> kunden;
    for (const TSepaRecord& r : ReadFile(name)) kunden.push_back(r.Kunde);
    return kunden;
  }

  test::TempDir temp_;
  // Declared after temp_, so temp_ is built first and its directory exists when dir_ is set from
  // it.
  const std::string dir_ = temp_.directory();  // the batch store's directory
};

// PathOf joins temp_.path() and the name directly, while dir_ has no trailing "/", so equality
// here shows that GetDbFileName adds the separator itself.
TEST_F(SepaMiniDatabaseTest, FileNamesOfTheThreeKinds) {
  TSepaMiniDatabase db(dir_);
  EXPECT_EQ(db.GetDbFileName(12), PathOf("mand12.db"));
  EXPECT_EQ(db.GetDbFileName(-12), PathOf("temp12.db"));
  EXPECT_EQ(db.GetDbFileName(0), PathOf("new0.db"));
  // The most negative Integer is written as -2147483647 - 1, and the expected name carries the
  // full magnitude 2147483648, so negating the client number must not overflow.
  EXPECT_EQ(db.GetDbFileName(-2147483647 - 1), PathOf("temp2147483648.db"));
}

TEST_F(SepaMiniDatabaseTest, OpenCreatesOwnerOnlyFilesAndReplacesTheTemporaryDatabase) {
  // A leftover temporary database with one record, to show that Open truncates it to 0 bytes.
  WriteFile("temp3.db", {Record(1, seqFRST)});
  TSepaMiniDatabase db(dir_);
  ASSERT_EQ(db.Open(3), 0) << db.last_error();
  EXPECT_TRUE(db.IsMandOpen());
  EXPECT_TRUE(db.IsTempOpen());
  EXPECT_EQ(std::filesystem::file_size(PathOf("temp3.db")), 0u);
  for (const char* name : {"mand3.db", "temp3.db", "mand3.lck"}) {
    struct stat info {};
    ASSERT_EQ(::stat(PathOf(name).c_str(), &info), 0) << name;
    // Masking with 077 keeps the group and other permission bits; zero means owner-only for the
    // database, the temporary database and the lock file.
    EXPECT_EQ(info.st_mode & 077, 0u) << name;
  }
  // A second Open on the same instance returns kSepaAlreadyExists instead of reopening.
  EXPECT_EQ(db.Open(3), kSepaAlreadyExists);
  EXPECT_EQ(db.Close(), 0);
  EXPECT_EQ(db.Close(), kSepaFileNotOpen);
  // With neither file open, Close reports both missing files in last_error, joined by " / ".
  EXPECT_EQ(db.last_error(),
            "Keine Mandanten-Datenbank ge\xF6" "ffnet / Keine tempor\xE4re Datenbank ge\xF6" "ffnet");
  EXPECT_EQ(db.Open(0), kSepaInvalidParameter);
}

TEST_F(SepaMiniDatabaseTest, SearchFindsEveryCustomerOfASortedDatabase) {
  std::vector<TSepaRecord> records;
  // The keys include negative numbers and the largest Integer, so the search is tried at both ends
  // and across zero.
  for (Integer k : {-50, -3, 1, 2, 7, 100, 101, 5000, 2147483647}) {
    records.push_back(Record(k, seqRCUR));
  }
  WriteFile("mand1.db", records);
  TSepaMiniDatabase db(dir_);
  ASSERT_EQ(db.OpenMandReadOnly(1), 0);
  EXPECT_EQ(db.OpenMandReadOnly(1), kSepaAlreadyExists);
  for (size_t i = 0; i < records.size(); ++i) {
    TSepaRecord found;
    // Each customer's index equals its position in the written file, which holds only when that
    // file is sorted.
    EXPECT_EQ(db.GetMandRecord(records[i].Kunde, &found), static_cast<Integer>(i));
    EXPECT_EQ(SepaText(found.MandateId), "M" + std::to_string(records[i].Kunde));
  }
  TSepaRecord none;
  // The misses lie below the first key, at zero, between two keys and just under the last key.
  for (Integer k : {-51, 0, 3, 102, 2147483646}) EXPECT_EQ(db.GetMandRecord(k, &none), -1) << k;
  TSepaMiniDatabase other(dir_);
  // Unlike Open, OpenMandReadOnly creates no missing database and returns kSepaCannotOpen.
  EXPECT_EQ(other.OpenMandReadOnly(2), kSepaCannotOpen);  // not created
  EXPECT_FALSE(std::filesystem::exists(PathOf("mand2.db")));
}

TEST_F(SepaMiniDatabaseTest, DetailRecordNamesWhatChanged) {
  WriteFile("mand1.db", {Record(5, seqRCUR)});
  TSepaMiniDatabase db(dir_);
  ASSERT_EQ(db.OpenMandReadOnly(1), 0);
  const TDetailRecord missing = db.GetDetailRecord(6, "M6", kCreditor, kCreditorId, kIban, kBic);
  EXPECT_EQ(missing.status, detailNotFound);
  const TDetailRecord same = db.GetDetailRecord(5, "M5", kCreditor, kCreditorId, kIban, kBic);
  EXPECT_EQ(same.status, detailFoundUnchanged);
  // Changing the mandate id, the creditor name and the creditor id together reports all three
  // stored values.
  const TDetailRecord mandate =
      db.GetDetailRecord(5, "NEU", "Andere", "DE11ZZZ1", kIban, kBic);
  EXPECT_EQ(mandate.status, detailFoundChanged);
  EXPECT_EQ(mandate.former_mandate_id, "M5");
  EXPECT_EQ(mandate.former_cdtr_name, kCreditor);
  EXPECT_EQ(mandate.former_creditor_id, kCreditorId);
  const TDetailRecord iban =
      db.GetDetailRecord(5, "M5", kCreditor, kCreditorId, kOtherIban, kBic);
  EXPECT_EQ(iban.status, detailFoundChanged);
  EXPECT_EQ(iban.former_debtor_iban, kIban);
  // A changed IBAN with the same BIC leaves former_debtor_agent empty.
  EXPECT_EQ(iban.former_debtor_agent, "");
  // Another BIC: the debtor changed banks; the IBAN is not compared.
  const TDetailRecord bank =
      db.GetDetailRecord(5, "M5", kCreditor, kCreditorId, kOtherIban, "COBADEFFXXX");
  EXPECT_EQ(bank.status, detailFoundChanged);
  EXPECT_EQ(bank.former_debtor_agent, "SMNDA");
  EXPECT_EQ(bank.former_debtor_iban, "");
}

TEST_F(SepaMiniDatabaseTest, AppendWritesWholeRecordsInWriteOrder) {
  TSepaMiniDatabase db(dir_);
  // Appending before Open fails with kSepaFileNotOpen.
  EXPECT_EQ(db.AppendTemp(1, "M", "C", "I", kIban, kBic, "E", seqFRST, 0), kSepaFileNotOpen);
  ASSERT_EQ(db.Open(4), 0);
  ASSERT_EQ(db.AppendTemp(9, std::string(40, 'A'), kCreditor, kCreditorId, kIban, "", "E1",
                          seqFRST, DayNumber(2013, 9, 18)),
            0);
  // A day number of 0 is accepted as the date.
  ASSERT_EQ(db.AppendTemp(2, "M2", kCreditor, kCreditorId, kIban, kBic, "E2", seqRCUR, 0), 0);
  ASSERT_EQ(db.Close(), 0);
  const std::vector<TSepaRecord> temp = ReadFile("temp4.db");
  ASSERT_EQ(temp.size(), 2u);
  // Customer 9 stays before 2: the temporary database keeps the order of the writes and is not
  // sorted.
  EXPECT_EQ(temp[0].Kunde, 9);
  EXPECT_EQ(SepaText(temp[0].MandateId), std::string(35, 'A'));
  EXPECT_EQ(SepaRecordDay(temp[0]), DayNumber(2013, 9, 18));
  EXPECT_EQ(temp[1].Kunde, 2);
}

TEST_F(SepaMiniDatabaseTest, ListShowsEveryTemporaryDatabaseWithItsRecords) {
  TSepaMiniDatabase db(dir_);
  EXPECT_EQ(db.ListTemp(), "");
  // Only files named like temporary databases count; temp.txt and mand7.db must not appear. The
  // count after the colon is the number of records, so temp12.db lists as 12:3.
  WriteFile("temp12.db", {Record(1, seqFRST), Record(2, seqFRST), Record(3, seqFRST)});
  WriteFile("temp7.db", {Record(1, seqFRST)});
  WriteFile("mand7.db", {Record(1, seqFRST)});
  WriteFile("temp.txt", {Record(1, seqFRST)});
  const std::string list = db.ListTemp();
  // The directory order is not fixed, so either order of the two entries passes.
  EXPECT_TRUE(list == "12:3 7:1" || list == "7:1 12:3") << list;
  TSepaMiniDatabase missing(dir_ + "/nowhere");
  EXPECT_EQ(missing.ListTemp(), "");
}

TEST_F(SepaMiniDatabaseTest, DeleteTemp) {
  TSepaMiniDatabase db(dir_);
  // A missing temporary database gives kSepaFileNotFound, with its full path in last_error.
  EXPECT_EQ(db.DeleteTemp(8), kSepaFileNotFound);
  EXPECT_EQ(db.last_error(), "Die Datei " + PathOf("temp8.db") + " existiert nicht");
  WriteFile("temp8.db", {Record(1, seqFRST)});
  EXPECT_EQ(db.DeleteTemp(8), 0);
  EXPECT_FALSE(std::filesystem::exists(PathOf("temp8.db")));
  TSepaMiniDatabase missing(dir_ + "/nowhere");
  // A missing directory gives kSepaDirectoryNotFound rather than a missing-file code.
  EXPECT_EQ(missing.DeleteTemp(8), kSepaDirectoryNotFound);
}

// Merge cases: the mandate database before, the temporary database, the
// customers and sequence types after.
TEST_F(SepaMiniDatabaseTest, MergeReplacesInsertsAndRemoves) {
  struct Case {
    const char* what;
    std::vector<TSepaRecord> mand, temp;
    // Each pair is (customer, sequence type) in mandate database order after the merge.
    std::vector<std::pair<Integer, Integer>> after;
  };
  // In "first of a new customer goes in order", mand 2, 9 and temp 5, 1 merge to 1, 2, 5, 9. In
  // "first after final", the later FRST undoes the FNAL of the same customer, because the last
  // collection per customer decides.
  const Case cases[] = {
      {"recurring replaces", {Record(5, seqFRST)}, {Record(5, seqRCUR)}, {{5, seqRCUR}}},
      {"first of a new customer goes in order",
       {Record(2, seqRCUR), Record(9, seqRCUR)}, {Record(5, seqFRST), Record(1, seqFRST)},
       {{1, seqFRST}, {2, seqRCUR}, {5, seqFRST}, {9, seqRCUR}}},
      {"final removes", {Record(2, seqRCUR), Record(5, seqRCUR)}, {Record(5, seqFNAL)},
       {{2, seqRCUR}}},
      {"final of an unknown customer leaves no trace", {Record(2, seqRCUR)},
       {Record(3, seqFNAL)}, {{2, seqRCUR}}},
      {"two collections of a new customer give one record", {},
       {Record(4, seqFRST), Record(4, seqRCUR)}, {{4, seqRCUR}}},
      {"first after final brings the customer back", {Record(4, seqRCUR)},
       {Record(4, seqFNAL), Record(4, seqFRST)}, {{4, seqFRST}}},
      {"empty temporary database keeps all", {Record(1, seqRCUR)}, {}, {{1, seqRCUR}}},
  };
  for (const Case& c : cases) {
    // Each case rewrites both files and uses a fresh instance; MergeTemp needs no Open before it.
    WriteFile("mand1.db", c.mand);
    WriteFile("temp1.db", c.temp);
    TSepaMiniDatabase db(dir_);
    ASSERT_EQ(db.MergeTemp(1), 0) << c.what << ": " << db.last_error();
    std::vector<std::pair<Integer, Integer>> after;
    for (const TSepaRecord& r : ReadFile("mand1.db")) after.emplace_back(r.Kunde, r.SeqType);
    EXPECT_EQ(after, c.after) << c.what;
    // A successful merge removes both the temporary database and the sort database new1.db.
    EXPECT_FALSE(std::filesystem::exists(PathOf("temp1.db"))) << c.what;
    EXPECT_FALSE(std::filesystem::exists(PathOf("new1.db"))) << c.what;
  }
}

TEST_F(SepaMiniDatabaseTest, MergeRefusesMissingUnsortedAndCutFilesWithoutChangingThem) {
  TSepaMiniDatabase db(dir_);
  WriteFile("temp1.db", {Record(5, seqFRST)});
  // Without a mandate database, MergeTemp creates none; it returns kSepaCannotOpen and names
  // mand1.db.
  EXPECT_EQ(db.MergeTemp(1), kSepaCannotOpen);  // never had a mandate database
  EXPECT_NE(db.last_error().find("mand1.db"), std::string::npos);
  // Client 0 is refused with kSepaInvalidParameter.
  EXPECT_EQ(db.MergeTemp(0), kSepaInvalidParameter);

  struct Case {
    const char* what;
    size_t mand_extra, temp_extra;
    bool unsorted;
    Integer code;
    const char* text;
  };
  // 100 extra bytes cut the mandate database and 1 extra byte cuts the temporary database; the
  // third case swaps 7 and 3 so that the database is unsorted.
  const Case cases[] = {
      {"mandate database cut", 100, 0, false, kSepaInvalidData, "unvollst\xE4ndigen Satz"},
      {"temporary database cut", 0, 1, false, kSepaInvalidData, "unvollst\xE4ndigen Satz"},
      {"mandate database unsorted", 0, 0, true, kSepaInvalidData, "nicht aufsteigend sortiert"},
  };
  for (const Case& c : cases) {
    if (c.unsorted) {
      WriteFile("mand1.db", {Record(7, seqRCUR), Record(3, seqRCUR)});
    } else {
      WriteFile("mand1.db", {Record(3, seqRCUR), Record(7, seqRCUR)}, c.mand_extra);
    }
    WriteFile("temp1.db", {Record(5, seqFRST)}, c.temp_extra);
    // The bytes of both files are kept so that after each refusal the test can show neither
    // changed and no new1.db was left behind.
    const std::string mand_before = test::ReadFileBytes(PathOf("mand1.db"));
    const std::string temp_before = test::ReadFileBytes(PathOf("temp1.db"));
    EXPECT_EQ(db.MergeTemp(1), c.code) << c.what;
    EXPECT_NE(db.last_error().find(c.text), std::string::npos) << c.what << db.last_error();
    EXPECT_EQ(test::ReadFileBytes(PathOf("mand1.db")), mand_before) << c.what;
    EXPECT_EQ(test::ReadFileBytes(PathOf("temp1.db")), temp_before) << c.what;
    EXPECT_FALSE(std::filesystem::exists(PathOf("new1.db"))) << c.what;
  }
}

TEST_F(SepaMiniDatabaseTest, OpenForWritingReportsAPartialTrailingRecord) {
  // One record plus 17 bytes; last_error must name the 17 stray bytes.
  WriteFile("mand2.db", {Record(1, seqRCUR)}, 17);
  TSepaMiniDatabase db(dir_);
  EXPECT_EQ(db.Open(2), kSepaInvalidData);
  EXPECT_NE(db.last_error().find("17 Bytes"), std::string::npos) << db.last_error();
  // After the refusal, neither file stays open.
  EXPECT_FALSE(db.IsMandOpen());
  EXPECT_FALSE(db.IsTempOpen());
  // The lock is released again.
  WriteFile("mand2.db", {Record(1, seqRCUR)});
  // A second Open on the same instance succeeds only if the failed Open released the client's
  // lock, because a held lock gives kSepaCannotOpen even within one process.
  EXPECT_EQ(db.Open(2), 0) << db.last_error();
}

TEST_F(SepaMiniDatabaseTest, ExportAndImportReproduceTheRecords) {
  std::vector<TSepaRecord> records;
  for (Integer k : {-3, 1, 17, 2000000000}) records.push_back(Record(k, seqRCUR));
  // Record 1 gets an empty BIC, another end-to-end id, a FRST type and another date, so more
  // column contents go through the round trip.
  records[1] = MakeSepaRecord({1, "M1", kCreditor, kCreditorId, kIban, "", "NOTPROVIDED",
                               seqFRST, DayNumber(2014, 1, 2)});
  WriteFile("mand6.db", records);
  TSepaMiniDatabase db(dir_);
  const std::string text = PathOf("mand6.txt");
  ASSERT_EQ(db.ExportToFile(6, text), 0) << db.last_error();
  const std::string exported = test::ReadFileBytes(text);
  // Each record becomes one line of kSepaLineLength characters plus a line feed.
  EXPECT_EQ(exported.size(), records.size() * (kSepaLineLength + 1));
  // The database is removed first, so the import must create it.
  std::filesystem::remove(PathOf("mand6.db"));
  ASSERT_EQ(db.ImportFromFile(6, text), 0) << db.last_error();
  const std::vector<TSepaRecord> back = ReadFile("mand6.db");
  ASSERT_EQ(back.size(), records.size());
  for (size_t i = 0; i < records.size(); ++i) {
    // Records are compared as raw bytes, padding included, so the export and import reproduce each
    // byte.
    EXPECT_EQ(std::memcmp(&back[i], &records[i], kSepaRecordSize), 0) << i;
  }
  // Carriage returns before the line feeds are accepted.
  std::string crlf;
  std::istringstream lines(exported);
  // getline drops the "\n", and each line is ended again with "\r\n".
  for (std::string line; std::getline(lines, line);) crlf += line + "\r\n";
  std::ofstream(text, std::ios::binary | std::ios::trunc) << crlf;
  // N = -6 imports into the temporary database temp6.db.
  ASSERT_EQ(db.ImportFromFile(-6, text), 0) << db.last_error();
  EXPECT_EQ(ReadFile("temp6.db").size(), records.size());

  EXPECT_EQ(db.ExportToFile(9, text), kSepaFileNotFound);
  TSepaMiniDatabase missing(dir_ + "/nowhere");
  EXPECT_EQ(missing.ExportToFile(6, text), kSepaDirectoryNotFound);
  // The missing directory is reported before the text file is looked at.
  EXPECT_EQ(missing.ImportFromFile(6, text), kSepaDirectoryNotFound);
  EXPECT_EQ(db.ImportFromFile(6, PathOf("none.txt")), kSepaFileNotFound);
}

TEST_F(SepaMiniDatabaseTest, ImportRefusesBadTextsBeforeTouchingTheDatabase) {
  WriteFile("mand6.db", {Record(1, seqRCUR), Record(2, seqRCUR), Record(3, seqRCUR)});
  TSepaMiniDatabase db(dir_);
  const std::string text = PathOf("mand6.txt");
  ASSERT_EQ(db.ExportToFile(6, text), 0);
  const std::string good = test::ReadFileBytes(text);
  const std::string before = test::ReadFileBytes(PathOf("mand6.db"));
  // The export is split at the fixed line width plus one line feed into its three lines.
  const std::string line1 = good.substr(0, kSepaLineLength + 1);
  const std::string line2 = good.substr(kSepaLineLength + 1, kSepaLineLength + 1);
  const std::string line3 = good.substr(2 * (kSepaLineLength + 1));
  struct Case {
    const char* what;
    std::string text;
    std::string reason;
  };
  const Case cases[] = {
      {"short line", line1 + line2.substr(1), "Zeilenl\xE4nge ist nicht 242 Zeichen: "},
      {"customers descending", line1 + line3 + line2, "Zeile 3: Kundennummer 2 "},
      {"customer twice", line1 + line2 + line2, "Zeile 3: Kundennummer 2 "},
  };
  for (const Case& c : cases) {
    std::ofstream(text, std::ios::binary | std::ios::trunc) << c.text;
    EXPECT_EQ(db.ImportFromFile(6, text), kSepaInvalidData) << c.what;
    EXPECT_EQ(db.last_error().substr(0, c.reason.size()), c.reason) << c.what;
    // On each refusal the mandate database stays byte for byte as before.
    EXPECT_EQ(test::ReadFileBytes(PathOf("mand6.db")), before) << c.what;
  }
  // A temporary database keeps the order of the writes: no order needed.
  std::ofstream(text, std::ios::binary | std::ios::trunc) << line3 + line1;
  // The same descending order, 3 then 1, is accepted for a temporary database and kept as written.
  EXPECT_EQ(db.ImportFromFile(-6, text), 0) << db.last_error();
  EXPECT_EQ(Customers("temp6.db"), (std::vector<Integer>{3, 1}));
  // A 241-character line creates no database.
  std::ofstream(text, std::ios::binary | std::ios::trunc) << line1.substr(1);
  // A refused import creates no database at all.
  EXPECT_EQ(db.ImportFromFile(11, text), kSepaInvalidData);
  EXPECT_FALSE(std::filesystem::exists(PathOf("mand11.db")));
}

TEST_F(SepaMiniDatabaseTest, ExportRefusesARecordThatDoesNotFitItsLine) {
  // A creditor name of 71 characters is too wide for its export column, so ExportToFile returns
  // kSepaInvalidData and names "Kunde 1".
  WriteFile("mand6.db", {MakeSepaRecord({1, "M", std::string(71, 'N'), kCreditorId, kIban,
                                         kBic, "E", seqRCUR, 0})});
  TSepaMiniDatabase db(dir_);
  EXPECT_EQ(db.ExportToFile(6, PathOf("out.txt")), kSepaInvalidData);
  EXPECT_NE(db.last_error().find("Kunde 1"), std::string::npos);
}

TEST_F(SepaMiniDatabaseTest, AClientsDatabasesHaveOneWriterAtATime) {
  WriteFile("mand5.db", {Record(1, seqRCUR)});
  TSepaMiniDatabase writer(dir_);
  ASSERT_EQ(writer.Open(5), 0);
  TSepaMiniDatabase other(dir_);
  // A second instance in the same process is locked out of client 5 like another process would be.
  EXPECT_EQ(other.Open(5), kSepaCannotOpen);
  EXPECT_NE(other.last_error().find("anderen Vorgang"), std::string::npos) << other.last_error();
  // MergeTemp and DeleteTemp take the same lock, so both fail and temp5.db survives.
  EXPECT_EQ(other.MergeTemp(5), kSepaCannotOpen);
  EXPECT_EQ(other.DeleteTemp(5), kSepaCannotOpen);
  EXPECT_TRUE(std::filesystem::exists(PathOf("temp5.db")));
  // The lock is per client, so client 6 opens at the same time.
  EXPECT_EQ(other.Open(6), 0);  // another client is free
  EXPECT_EQ(other.Close(), 0);
  TSepaMiniDatabase reader(dir_);
  // Reading takes no lock and succeeds while the writer holds client 5.
  EXPECT_EQ(reader.OpenMandReadOnly(5), 0);  // reading needs no lock
  ASSERT_EQ(writer.AppendTemp(2, "M2", kCreditor, kCreditorId, kIban, kBic, "E", seqFRST, 0), 0);
  ASSERT_EQ(writer.Close(), 0);
  // After the writer's Close releases the lock, the merge adds customer 2 after customer 1.
  EXPECT_EQ(other.MergeTemp(5), 0) << other.last_error();
  EXPECT_EQ(Customers("mand5.db"), (std::vector<Integer>{1, 2}));
}

TEST_F(SepaMiniDatabaseTest, ASecondProcessGetsTheBusyCode) {
  WriteFile("mand5.db", {Record(1, seqRCUR)});
  // The child reports through ready whether its Open succeeded, then blocks on release while
  // holding client 5's lock.
  int ready[2], release[2];
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(release), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    TSepaMiniDatabase db(dir_);
    const char result = db.Open(5) == 0 ? '1' : '0';
    (void)::write(ready[1], &result, 1);
    char wait;
    (void)::read(release[0], &wait, 1);
    db.AppendTemp(3, "M3", kCreditor, kCreditorId, kIban, kBic, "E", seqFRST, 0);
    db.Close();
    ::_exit(0);
  }
  char opened = 0;
  // The parent waits until the child holds the lock before it tests anything.
  ASSERT_EQ(::read(ready[0], &opened, 1), 1);
  ASSERT_EQ(opened, '1');
  TSepaMiniDatabase db(dir_);
  // Another process's lock gives kSepaCannotOpen for both merging and opening.
  EXPECT_EQ(db.MergeTemp(5), kSepaCannotOpen);
  EXPECT_EQ(db.Open(5), kSepaCannotOpen);
  // The missing text file is reported as kSepaFileNotFound, not as the busy code, so the import
  // looks at its text file before it tries the lock.
  EXPECT_EQ(db.ImportFromFile(5, PathOf("none.txt")), kSepaFileNotFound);
  (void)::write(release[1], "x", 1);
  int status = 0;
  // Waiting for the child's exit makes sure its Close has released the lock and its customer 3 is
  // in temp5.db.
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_EQ(db.MergeTemp(5), 0) << db.last_error();
  // The merge folds the child's collection in, so the database holds customers 1 and 3.
  EXPECT_EQ(Customers("mand5.db"), (std::vector<Integer>{1, 3}));
  for (int fd : {ready[0], ready[1], release[0], release[1]}) ::close(fd);
}

}  // namespace
}  // namespace vel
