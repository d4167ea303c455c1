/*
 * Tests TVelSepaObject with the clock held at a fixed local time and the clearer directory opened
 * around each test. Checks its defaults, the version and debit-type setters, how lead days are
 * clamped, the cut-off hour, due dates that follow the clock, manual due dates, BIC reachability,
 * error texts, the batch-store directory, and Freeze/Thaw. Each test builds its object through
 * NewObject, so any batch store lands in a fresh temporary directory. Expected dates are worked
 * out by hand from the German bank calendar.
 */
#include "objects/sepa/sepa_object.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "base/stream.h"
#include "base/test_support/test_files.h"
#include "objects/context/context.h"
#include "objects/sepa/scl_directory.h"
#include "objects/sepa/sepa_test_clock.h"

namespace vel {
namespace {

// Wednesday 11 September 2013, 9:00.
constexpr TLocalTime kWednesdayMorning{2013, 9, 11, 9, 0, 0};

class SepaObjectTest : public ::testing::Test {
 protected:
  // ASSERT_TRUE fails fatally, so without the directory the test body never runs. The BIC tests
  // depend on its entries.
  void SetUp() override { ASSERT_TRUE(OpenSclDirectory()); }
  void TearDown() override { CloseSclDirectory(); }
  // An object with its batch store in the test directory.
  std::unique_ptr<TVelSepaObject> NewObject() {
    auto object = std::make_unique<TVelSepaObject>();
    // EXPECT rather than ASSERT, because gtest's ASSERT macros only compile in functions returning
    // void, and this helper returns the object.
    EXPECT_EQ(object->SetDbDirectory(dir_.string()), 0);
    return object;
  }
  ScopedTestClock clock_{kWednesdayMorning};
  test::TempDir temp_;
  // Must stay declared after temp_: members are initialised in declaration order, so an earlier
  // dir_ would read an unconstructed temp_.
  const std::filesystem::path dir_ = temp_.directory();  // the batch store's directory
};

// At 9:00, before the cut-off at 12, counting starts today. A credit offset of 0 gives Wednesday
// the 11th. Two business days give Friday the 13th, and five give Thursday 12, Friday 13, Monday
// 16, Tuesday 17 and Wednesday 18.
TEST_F(SepaObjectTest, DefaultsOfANewObject) {
  auto o = NewObject();
  EXPECT_EQ(o->sepa_version(), 26);
  EXPECT_EQ(o->debit_type(), debitCORE);
  EXPECT_STREQ(o->credit_pain_version().message, "001.002.03");
  EXPECT_EQ(o->debit_pain_version(), "008.002.02");
  EXPECT_EQ(o->credit_bank_offset(), 0);
  EXPECT_EQ(o->short_bank_offset(), 2);
  EXPECT_EQ(o->long_bank_offset(), 5);
  EXPECT_EQ(o->bank_hour(), 12);
  EXPECT_EQ(o->GetActualDueDate(), "2013-09-11");
  EXPECT_EQ(o->GetShortDueDate(), "2013-09-13");
  EXPECT_EQ(o->GetLongDueDate(), "2013-09-18");
}

// A negative version selects B2B as well as the version. Every rejected value, including both
// Integer extremes, leaves both settings untouched.
TEST_F(SepaObjectTest, SepaVersionAndDebitType) {
  auto o = NewObject();
  EXPECT_EQ(o->SetSepaVersion(-27), 27);
  EXPECT_EQ(o->debit_type(), debitB2B);
  EXPECT_STREQ(o->credit_pain_version().message, "001.003.03");
  EXPECT_EQ(o->debit_pain_version(), "008.003.02");
  for (Integer bad : {28, 38, 40, 24, 0, -28, -2147483647 - 1, 2147483647}) {
    EXPECT_EQ(o->SetSepaVersion(bad), 27) << bad;
    EXPECT_EQ(o->debit_type(), debitB2B) << bad;
  }
  // 39: the 2019 messages, B2B as well.
  EXPECT_EQ(o->SetSepaVersion(-39), 39);
  EXPECT_EQ(o->debit_type(), debitB2B);
  EXPECT_STREQ(o->credit_pain_version().message, "001.001.09");
  EXPECT_EQ(o->debit_pain_version(), "008.001.08");
  // A positive version sets the debit type back to CORE.
  EXPECT_EQ(o->SetSepaVersion(25), 25);
  EXPECT_EQ(o->debit_type(), debitCORE);
  EXPECT_STREQ(o->credit_pain_version().message, "001.002.03");
  // While a file is open the version stays.
  ASSERT_EQ(o->OpenCredit("M", "P", "I", "", "D", "DE89370400440532013000", "COBADEFFXXX"), 0);
  // With a credit file open the call is ignored and returns the version still in force.
  EXPECT_EQ(o->SetSepaVersion(27), 25);
}

// With CORE, the short and long offsets cannot go below 2 and 5, and a negative credit offset
// becomes 0.
TEST_F(SepaObjectTest, BankDaysAreClampedToTheMinimumsOfTheDebitType) {
  auto o = NewObject();
  o->SetBankDays(-3, 0, 0);
  EXPECT_EQ(o->credit_bank_offset(), 0);
  EXPECT_EQ(o->short_bank_offset(), 2);
  EXPECT_EQ(o->long_bank_offset(), 5);
  // For B2B the minimum of both debit offsets is 1.
  o->SetSepaVersion(-26);
  o->SetBankDays(0, 0, 0);
  EXPECT_EQ(o->short_bank_offset(), 1);
  EXPECT_EQ(o->long_bank_offset(), 1);
}

TEST_F(SepaObjectTest, CutOffHourMovesTheStartingDay) {
  auto o = NewObject();
  clock_.Set({2013, 9, 11, 11, 59, 59});
  o->SetBankHour(12);
  EXPECT_EQ(o->GetActualDueDate(), "2013-09-11");
  // The cut-off is inclusive: at exactly 12:00 counting already starts on the next business day.
  clock_.Set({2013, 9, 11, 12, 0, 0});
  o->SetBankHour(12);
  EXPECT_EQ(o->GetActualDueDate(), "2013-09-12");
  // An hour outside 0..23 is ignored, but the dates are computed anew.
  o->SetBankHour(24);
  EXPECT_EQ(o->bank_hour(), 12);
  // At 12:00 an hour of 0 is also passed, so the date stays on the 12th.
  o->SetBankHour(0);
  EXPECT_EQ(o->GetActualDueDate(), "2013-09-12");
}

// Built at 23:59 on 31 December, after the cut-off. 1 January is skipped, so counting starts on
// Thursday 2 January. Two business days are Friday 3 and Monday 6; five reach Thursday 9. From
// 12:00 on the 2nd, the start is the 3rd and the short date is Tuesday 7.
TEST_F(SepaObjectTest, DueDatesFollowTheClockWithoutASetter) {
  // Made on 31 December 2013 at 23:59, used on 2 January 2014 at 9:00.
  clock_.Set({2013, 12, 31, 23, 59, 0});
  auto o = NewObject();
  EXPECT_EQ(o->GetShortDueDate(), "2014-01-06");  // 2 days after 2 January
  clock_.Set({2014, 1, 2, 9, 0, 0});
  EXPECT_EQ(o->GetActualDueDate(), "2014-01-02");
  EXPECT_EQ(o->GetShortDueDate(), "2014-01-06");
  EXPECT_EQ(o->GetLongDueDate(), "2014-01-09");
  // Passing the cut-off hour on the same day moves them by a business day.
  clock_.Set({2014, 1, 2, 12, 0, 0});
  EXPECT_EQ(o->GetActualDueDate(), "2014-01-03");
  EXPECT_EQ(o->GetShortDueDate(), "2014-01-07");
  // Ten years on: Good Friday 2024 (29 March) is skipped.
  clock_.Set({2024, 3, 27, 13, 0, 0});
  EXPECT_EQ(o->GetActualDueDate(), "2024-03-28");
  EXPECT_EQ(o->GetShortDueDate(), "2024-04-03");
}

TEST_F(SepaObjectTest, GetMinDateWithAGivenDateIgnoresTheCutOff) {
  auto o = NewObject();
  clock_.Set({2013, 9, 11, 23, 0, 0});
  EXPECT_EQ(o->GetMinDate(0, DayNumber(2013, 9, 11)), DayNumber(2013, 9, 11));
  // A date of 0 means today. At 23:00 the cut-off is passed, so that becomes the 12th, while an
  // explicit date is kept as given.
  EXPECT_EQ(o->GetMinDate(0, 0), DayNumber(2013, 9, 12));
  EXPECT_TRUE(o->IsBankHoliday(DayNumber(2030, 12, 25)));
}

TEST_F(SepaObjectTest, ManualDueDateModes) {
  auto o = NewObject();
  // 24 December 2013 with mode 2: the first business day after the 26th.
  EXPECT_EQ(o->SepaCommand(" calcduedate ", 0, 2, 0, " 2013-12-24 ", "", ""), 0);
  EXPECT_EQ(o->GetActualDueDate(), "2013-12-27");
  // Only the yyyy-mm-dd form is parsed; the dotted form is refused with 160.
  EXPECT_EQ(o->SepaCommand("CALCDUEDATE", 0, 1, 0, "24.12.2013", "", ""), 160);
  EXPECT_EQ(o->GetLastError(), "Datum ist nicht auswertbar");
  // A date years ahead skips its holidays too.
  EXPECT_EQ(o->SepaCommand("CALCDUEDATE", 1, 0, 0, "2030-12-23", "", ""), 0);
  EXPECT_EQ(o->GetActualDueDate(), "2030-12-27");
  EXPECT_EQ(o->SepaCommand("NOSUCH", 0, 0, 0, "", "", ""), 1);
  EXPECT_EQ(o->GetLastError(), "Ung\xFCltiges SEPA-Kommando");
}

TEST_F(SepaObjectTest, DebitTypeCommand) {
  auto o = NewObject();
  // COR1 is refused with 87 while version 26 is set, and accepted once version 27 is set.
  EXPECT_EQ(o->SepaCommand("SETDDTYPE", 0, 0, 0, "cor1", "", ""), 87);
  EXPECT_EQ(o->SepaCommand("SETDDTYPE", 0, 0, 0, " b2b ", "", ""), 0);
  EXPECT_EQ(o->debit_type(), debitB2B);
  EXPECT_EQ(o->SepaCommand("SETDDTYPE", 0, 0, 0, "XYZ", "", ""), 160);
  o->SetSepaVersion(27);
  EXPECT_EQ(o->SepaCommand("SETDDTYPE", 0, 0, 0, "COR1", "", ""), 0);
  EXPECT_EQ(o->debit_type(), debitCOR1);
  ASSERT_EQ(o->OpenCredit("M", "P", "I", "", "D", "DE89370400440532013000", ""), 0);
  // An open file blocks the change with 117, and the type already set is kept.
  EXPECT_EQ(o->SepaCommand("SETDDTYPE", 0, 0, 0, "CORE", "", ""), 117);
  EXPECT_EQ(o->debit_type(), debitCOR1);
}

// The scheme decides reachability. For example, the same BIC gives 0 for SCT but 21 for SDD, B2B
// and COR1.
TEST_F(SepaObjectTest, BicSclCommandAndReachability) {
  auto o = NewObject();
  const struct {
    const char* bic;
    const char* scheme;
    Integer expected;
  } kCases[] = {
      {"AACSDE33", "SCT", 0},     {"AACSDE33XXX", "COR1", 0},
      {"AABSDE31", "SCT", 0},     {"AABSDE31", "SDD", 21},
      {"AABSDE31", "B2B", 21},    {"AABSDE31", "COR1", 21},
      {"AGESDK21", "SCT", 21},    {"AGESDK21", "B2B", 0},
      {"aacsde33", "SCT", 13},    {"NOSUCHDEXXX", "SCT", 13},
      {"AACSDE33", "sct", 87},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(o->SepaCommandBICSCL(c.bic, c.scheme), c.expected) << c.bic << c.scheme;
  }
  // SepaCommandBICSCL itself neither trims nor upper-cases, so a lower-case BIC is not found.
  EXPECT_EQ(o->SepaCommandBICSCL("aacsde33", "SCT"), 13);
  EXPECT_EQ(o->GetLastError(), "BIC aacsde33 nicht im SCL-Directory gefunden");
  // Even when the scheme is refused, the BIC was looked up first, so the last error holds the bank
  // name.
  EXPECT_EQ(o->SepaCommandBICSCL("AACSDE33", "sct"), 87);
  EXPECT_EQ(o->GetLastError(), "SPARKASSE AACHEN");
  // The command trims and upper-cases.
  EXPECT_EQ(o->SepaCommand(" bicscl ", 0, 0, 0, " aacsde33 ", "sct", ""), 0);
  EXPECT_EQ(o->GetLastError(), "SPARKASSE AACHEN");

  // SCT only: own bank and payee yes, debtor of a core debit no.
  EXPECT_TRUE(o->IsBicSclOk("AABSDE31", bicOwn));
  EXPECT_TRUE(o->IsBicSclOk("AABSDE31", bicTrf));
  EXPECT_FALSE(o->IsBicSclOk("AABSDE31", bicDd));
  EXPECT_EQ(o->GetLastError(), "BIC ist nicht f\xFCr Basislastschriften erreichbar");
  // Listed but not reachable for SCT: own bank yes, payee no.
  EXPECT_TRUE(o->IsBicSclOk("AGESDK21", bicOwn));
  EXPECT_FALSE(o->IsBicSclOk("AGESDK21", bicTrf));
  // The literal is split because hex escapes run on over hex digits: "\xDCb" would read as one
  // escape.
  EXPECT_EQ(o->GetLastError(), "BIC ist nicht f\xFCr \xDC" "berweisungen erreichbar");
  EXPECT_FALSE(o->IsBicSclOk("NOSUCHDEXXX", bicOwn));
  EXPECT_EQ(o->GetLastError(), "BIC ist nicht im SCL-Directory der Bundesbank enthalten");
  // B2B debits test the B2B flag; COR1 debits need a German BIC.
  o->SepaCommand("SETDDTYPE", 0, 0, 0, "B2B", "", "");
  EXPECT_FALSE(o->IsBicSclOk("ABAGATWW", bicDd));
  EXPECT_EQ(o->GetLastError(), "BIC ist nicht f\xFCr Firmenlastschriften erreichbar");
  o->SetSepaVersion(27);
  o->SepaCommand("SETDDTYPE", 0, 0, 0, "COR1", "", "");
  EXPECT_FALSE(o->IsBicSclOk("ABAGATWW", bicDd));
  EXPECT_EQ(o->GetLastError(), "COR1-Lastschriften sind nur bei deutschen BICs m\xF6glich");
  EXPECT_TRUE(o->IsBicSclOk("AACSDE33", bicDd));
  // A type outside the enum returns false with an internal error text.
  EXPECT_FALSE(o->IsBicSclOk("AACSDE33", static_cast<TBicType>(9)));
  EXPECT_NE(o->GetLastError().find("Interner Fehler 7"), std::string::npos);
}

TEST_F(SepaObjectTest, ErrorMessages) {
  EXPECT_EQ(SepaErrorMessage(0), "OK");
  EXPECT_EQ(SepaErrorMessage(117), "Aufruf passt nicht zum gegenw\xE4rtigen Zustand");
  EXPECT_EQ(SepaErrorMessage(160), "Ung\xFCltige Parameter");
  // Codes without a fixed text, negative ones included, fall back to the numbered text.
  EXPECT_EQ(SepaErrorMessage(21), "SEPA-Fehler Nr. 21");
  EXPECT_EQ(SepaErrorMessage(-7), "SEPA-Fehler Nr. -7");
  // Split for the same hex-escape reason, since f is a hex digit.
  EXPECT_EQ(TVelSepaObjectClass().GetErrorMessage(6), "Datei nicht ge\xF6" "ffnet");
}

TEST_F(SepaObjectTest, DbDirectory) {
  auto o = NewObject();
  const std::string nested = (dir_ / "a" / "b").string();
  // The trailing slash is dropped, and the missing nested directories are created.
  EXPECT_EQ(o->SetDbDirectory(nested + "/"), 0);
  EXPECT_EQ(o->GetDbDirectory(), nested);
  EXPECT_TRUE(std::filesystem::is_directory(nested));
  EXPECT_EQ(o->TestDbDirectory(), 0);
  EXPECT_EQ(o->GetLastError(), "");
  EXPECT_FALSE(std::filesystem::exists(nested + "/test.db"));
  // Below a plain file no directory can be made.
  const std::string file = (dir_ / "plain").string();
  { std::FILE* f = std::fopen(file.c_str(), "w"); ASSERT_NE(f, nullptr); std::fclose(f); }
  // When the call fails, the directory already set is kept.
  EXPECT_EQ(o->SetDbDirectory(file + "/sub"), 82);
  EXPECT_EQ(o->GetLastError(), "Verzeichnis " + file +
                                   "/sub existiert nicht und kann auch nicht angelegt werden");
  EXPECT_EQ(o->GetDbDirectory(), nested);
  // Skipped for root, which ignores permission bits; otherwise the read-only directory makes the
  // test database impossible to create.
  if (::geteuid() != 0) {
    ::chmod(nested.c_str(), 0500);
    EXPECT_EQ(o->TestDbDirectory(), 82);
    EXPECT_EQ(o->GetLastError().rfind("Fehler beim Anlegen der Test-Datenbank \"", 0), 0u);
    ::chmod(nested.c_str(), 0700);
  }
}

// Freeze stores the version without its sign and keeps the debit type as a separate item.
TEST_F(SepaObjectTest, FreezeAndThawCarryTheSettings) {
  auto o = NewObject();
  o->SetSepaVersion(-27);
  o->SetBankDays(3, 4, 6);
  o->SetBankHour(15);
  o->SepaCommand("CALCDUEDATE", 0, 2, 0, "2013-12-24", "", "");
  TMemoryStream stream;
  o->Freeze(stream);
  TContext context(stream);
  context.ReadAll();
  EXPECT_EQ(context.GetItem("DbDirectory"), dir_.string());
  EXPECT_EQ(context.GetItem("SepaVersion"), "27");
  EXPECT_EQ(context.GetItem("DebitType"), "1");
  EXPECT_EQ(context.GetItem("BankHour"), "15");

  // The thawed object drops the manual date. At 9:00, before the cut-off at 15, three credit days
  // from Wednesday the 11th run over 12, 13 and 16, giving Monday the 16th.
  auto thawed = TVelSepaObjectClass().Thaw(stream);
  auto* t = static_cast<TVelSepaObject*>(thawed.get());
  EXPECT_EQ(t->sepa_version(), 27);
  EXPECT_EQ(t->debit_type(), debitB2B);
  EXPECT_EQ(t->credit_bank_offset(), 3);
  EXPECT_EQ(t->short_bank_offset(), 4);
  EXPECT_EQ(t->long_bank_offset(), 6);
  EXPECT_EQ(t->bank_hour(), 15);
  EXPECT_EQ(t->GetDbDirectory(), dir_.string());
  // The manual date is not carried over: the computed date again.
  EXPECT_EQ(t->GetActualDueDate(), "2013-09-16");

  // An empty stream thaws to offsets and hour 0, version 26 of Create.
  TMemoryStream empty;
  // Items missing from the stream leave the hour and the offsets at 0, not at Create's defaults,
  // while the version stays 26.
  auto fresh = TVelSepaObjectClass().Thaw(empty);
  auto* f = static_cast<TVelSepaObject*>(fresh.get());
  EXPECT_EQ(f->sepa_version(), 26);
  EXPECT_EQ(f->bank_hour(), 0);
  EXPECT_EQ(f->short_bank_offset(), 0);
}

}  // namespace
}  // namespace vel
