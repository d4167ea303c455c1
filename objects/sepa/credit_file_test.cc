// Credit-transfer files end to end, under SEPA version 26 (the 2013
// messages) and 39 (pain.001.001.09): every file with a transaction is
// validated against its schema, and the cases that matter are read back
// with XPath.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "base/stream.h"
#include "base/test_support/test_files.h"
#include "objects/sepa/pain_test_support.h"
#include "objects/sepa/sepa_checks.h"
#include "objects/sepa/sepa_document.h"
#include "objects/sepa/sepa_object.h"
#include "objects/sepa/sepa_test_fixture.h"

namespace vel {
namespace {

// A valid IBAN; changing its last digit to 1 makes the open below fail with "IBAN ist ungültig".
constexpr char kOwnIban[] = "DE89370400440532013000";
constexpr char kPayeeIban[] = "DE02120300000000202051";
constexpr char kOwnBic[] = "COBADEFFXXX";
constexpr char kPayeeBic[] = "AACSDE33";
// Currency counts ten-thousandths. kEuro is one euro, 12345 * 100 is 123.45 and 100 is 0.01.
constexpr Currency kEuro = 10000;

class CreditFileTest : public sepa_test::SepaFileTest {
 protected:
  // The fake clock is before the cut-off hour, so writes made now get 2013-09-11 as their
  // execution date.
  CreditFileTest() : SepaFileTest({2013, 9, 11, 9, 5, 7}) {}  // a Wednesday

  // The fourth argument, the category purpose, is empty. Passing "" as bic tries an IBAN-only
  // sender.
  Integer Open(const char* bic = kOwnBic) {
    return sepa_->OpenCredit("MSG-1", "PMT-1", "Initiator GmbH", "", "Debitor AG",
                             kOwnIban, bic);
  }
  // The purpose is empty. An empty e2e is written as NOTPROVIDED.
  Integer Write(Currency amount, const char* bic = kPayeeBic, const char* e2e = "E2E-1") {
    return sepa_->WriteCredit(amount, "Payee", kPayeeIban, bic, "", e2e, "Rechnung 1");
  }
  // Closes into `name`, checks the schema and returns the path.
  std::string CloseValid(const std::string& name) {
    // The schema check uses the message of the version selected at close time, so it must run
    // before the version is changed.
    const std::string path = PathOf(name);
    EXPECT_EQ(sepa_->CloseCredit(path), 0) << sepa_->GetLastError();
    EXPECT_EQ(SchemaErrors(path, sepa_->credit_pain_version().message), "") << name;
    return path;
  }
  // XPath of the execution dates of the blocks.
  std::string Dates() const {
    // The version's execution_date_in_dt flag decides whether ReqdExctnDt wraps the date in a Dt
    // element.
    return sepa_->credit_pain_version().execution_date_in_dt ? "//p:PmtInf/p:ReqdExctnDt/p:Dt"
                                                              : "//p:PmtInf/p:ReqdExctnDt";
  }
  // Counts directory entries, which shows that a failed or finished save leaves no temporary files
  // behind.
  size_t FilesInDir() const { return test::ListDirectory(dir_.path()).size(); }
};

// Both writes fall on the same default date, so they share one PmtInf block.
TEST_P(CreditFileTest, OneBlockForTwoWritesOnTheDefaultDate) {
  ASSERT_EQ(Open(), 0);
  ASSERT_EQ(Write(12345 * 100), 0);
  ASSERT_EQ(Write(5 * kEuro), 0);
  const std::string path = CloseValid("two.xml");
  // A payment file names accounts: a new one is for its owner only.
  EXPECT_EQ(std::filesystem::status(path).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  const PainFile f(path);
  ASSERT_TRUE(f.ok());
  EXPECT_EQ(f.Text("/p:Document/p:CstmrCdtTrfInitn/p:GrpHdr/p:MsgId"), "MSG-1");
  EXPECT_EQ(f.Text("//p:GrpHdr/p:CreDtTm"), "2013-09-11T09:05:07");
  // The group header counts transactions across all blocks: 123.45 + 5.00 = 128.45.
  EXPECT_EQ(f.Text("//p:GrpHdr/p:NbOfTxs"), "2");
  EXPECT_EQ(f.Text("//p:GrpHdr/p:CtrlSum"), "128.45");
  EXPECT_EQ(f.Text("//p:GrpHdr/p:InitgPty/p:Nm"), "Initiator GmbH");
  EXPECT_EQ(f.Count("//p:PmtInf"), 1u);
  EXPECT_EQ(f.Text("//p:PmtInf/p:PmtInfId"), "PMT-1");
  EXPECT_EQ(f.Text("//p:PmtInf/p:PmtMtd"), "TRF");
  EXPECT_EQ(f.Text("//p:PmtInf/p:NbOfTxs"), "2");
  EXPECT_EQ(f.Text("//p:PmtInf/p:CtrlSum"), "128.45");
  EXPECT_EQ(f.Text(Dates()), "2013-09-11");
  EXPECT_EQ(f.Text("//p:PmtInf/p:DbtrAgt/p:FinInstnId/" + Bic()), kOwnBic);
  EXPECT_EQ(f.Text("//p:PmtInf/p:ChrgBr"), "SLEV");
  EXPECT_EQ(f.Texts("//p:CdtTrfTxInf/p:Amt/p:InstdAmt"),
            (std::vector<std::string>{"123.45", "5.00"}));
  EXPECT_EQ(f.Texts("//p:CdtTrfTxInf/p:CdtrAgt/p:FinInstnId/" + Bic()),
            (std::vector<std::string>{"AACSDE33", "AACSDE33"}));
  EXPECT_EQ(f.Text("(//p:CdtTrfTxInf)[1]/p:RmtInf/p:Ustrd"), "Rechnung 1");
  // An empty purpose argument writes no Purp element at all.
  EXPECT_EQ(f.Count("//p:CdtTrfTxInf/p:Purp"), 0u);
  // With a single block, the actual due date is that block's execution date.
  EXPECT_EQ(sepa_->GetActualDueDate(), "2013-09-11");
}

TEST_P(CreditFileTest, DocumentFrameOfEachVersion) {
  // Versions 25 and 27 are exercised here too, whatever the suite parameter, on one object that is
  // reopened for each.
  for (Integer version : {25, 26, 27, 39}) {
    sepa_->SetSepaVersion(version);
    ASSERT_EQ(Open(), 0);
    ASSERT_EQ(Write(kEuro), 0);
    const std::string path = CloseValid("frame" + std::to_string(version) + ".xml");
    const std::string message = sepa_->credit_pain_version().message;
    const std::string ns = "urn:iso:std:iso:20022:tech:xsd:pain." + message;
    const std::string text = test::ReadFileBytes(path);
    // rfind at position 0 matches only at the start, so the declaration must be the file's first
    // bytes, followed by a newline and Document.
    EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Document", 0), 0u);
    EXPECT_NE(text.find("<Document xmlns=\"" + ns +
                        "\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                        "xsi:schemaLocation=\"" + ns + " pain." + message + ".xsd\">"),
              std::string::npos);
    // Two spaces per level.
    EXPECT_NE(text.find("\n  <CstmrCdtTrfInitn>\n    <GrpHdr>\n      <MsgId>"),
              std::string::npos);
    // Pins the exact layout of the first transaction: indentation, the EndToEndId, and the amount
    // with two decimals and a Ccy attribute.
    EXPECT_NE(text.find("\n      <ChrgBr>SLEV</ChrgBr>\n      <CdtTrfTxInf>\n        <PmtId>\n"
                        "          <EndToEndId>E2E-1</EndToEndId>\n        </PmtId>\n"
                        "        <Amt>\n          <InstdAmt Ccy=\"EUR\">1.00</InstdAmt>\n"),
              std::string::npos);
    EXPECT_NE(text.find("\n      </CdtTrfTxInf>\n    </PmtInf>\n  </CstmrCdtTrfInitn>\n"
                        "</Document>\n"),
              std::string::npos);
  }
}

TEST_P(CreditFileTest, ManualDateMakesASecondBlockWithTheSamePmtInfId) {
  // The manual date 24 December is a holiday, as are the 25th and 26th, so it moves to Friday 27
  // December.
  ASSERT_EQ(sepa_->SepaCommand("CALCDUEDATE", 0, 1, 0, "2013-12-24", "", ""), 0);
  ASSERT_EQ(Open(), 0);
  ASSERT_EQ(Write(kEuro), 0);  // manual date, mode falls back to 0
  // Only the first write used the manual date. These two go to a second block on 2013-09-11 (2 + 3
  // = 5.00).
  ASSERT_EQ(Write(2 * kEuro), 0);
  ASSERT_EQ(Write(3 * kEuro), 0);
  const PainFile f(CloseValid("manual.xml"));
  EXPECT_EQ(f.Texts(Dates()), (std::vector<std::string>{"2013-12-27", "2013-09-11"}));
  // Both blocks take the PmtInfId given to OpenCredit; it is not made unique per block.
  EXPECT_EQ(f.Texts("//p:PmtInf/p:PmtInfId"), (std::vector<std::string>{"PMT-1", "PMT-1"}));
  EXPECT_EQ(f.Texts("//p:PmtInf/p:NbOfTxs"), (std::vector<std::string>{"1", "2"}));
  EXPECT_EQ(f.Texts("//p:PmtInf/p:CtrlSum"), (std::vector<std::string>{"1.00", "5.00"}));
  // After the close: the last business day for the earliest block.
  EXPECT_EQ(sepa_->GetActualDueDate(), "2013-09-11");
}

// Each write reads the clock. At 12:00:01 the date moves to Thursday the 12th, and after midnight
// into Friday the 13th it becomes that Friday, giving three blocks.
TEST_P(CreditFileTest, PassingTheCutOffOrMidnightBetweenWritesMovesTheDate) {
  ASSERT_EQ(Open(), 0);
  ASSERT_EQ(Write(kEuro), 0);
  clock_.Set({2013, 9, 11, 12, 0, 1});  // past the cut-off hour
  ASSERT_EQ(Write(kEuro), 0);
  EXPECT_EQ(sepa_->GetActualDueDate(), "2013-09-12");
  clock_.Set({2013, 9, 13, 0, 0, 1});  // Friday after midnight
  ASSERT_EQ(Write(kEuro), 0);
  const PainFile f(CloseValid("cutoff.xml"));
  EXPECT_EQ(f.Texts(Dates()),
            (std::vector<std::string>{"2013-09-11", "2013-09-12", "2013-09-13"}));
}

// IBAN-only needs version 27 or later, so 26 is raised to 27 here while 39 stays 39.
TEST_P(CreditFileTest, IbanOnlyFromVersion27) {
  sepa_->SetSepaVersion(GetParam() == 39 ? 39 : 27);
  // The sender's agent becomes Othr/Id NOTPROVIDED. A payee without a BIC gets no CdtrAgt, and an
  // empty e2e becomes NOTPROVIDED.
  ASSERT_EQ(Open(""), 0);
  ASSERT_EQ(Write(kEuro, ""), 0);
  ASSERT_EQ(Write(kEuro, kPayeeBic, ""), 0);
  const PainFile f(CloseValid("ibanonly.xml"));
  EXPECT_EQ(f.Text("//p:PmtInf/p:DbtrAgt/p:FinInstnId/p:Othr/p:Id"), "NOTPROVIDED");
  EXPECT_EQ(f.Count("//p:PmtInf/p:DbtrAgt/p:FinInstnId/" + Bic()), 0u);
  EXPECT_EQ(f.Count("(//p:CdtTrfTxInf)[1]/p:CdtrAgt"), 0u);
  EXPECT_EQ(f.Count("(//p:CdtTrfTxInf)[2]/p:CdtrAgt"), 1u);
  EXPECT_EQ(f.Texts("//p:CdtTrfTxInf/p:PmtId/p:EndToEndId"),
            (std::vector<std::string>{"E2E-1", "NOTPROVIDED"}));
  // Under 26 an empty BIC is refused, for the sender and for a payee.
  sepa_->SetSepaVersion(26);
  // 160 is the code for a refused field in this suite; the texts below tell the refusals apart.
  EXPECT_EQ(Open(""), 160);
  EXPECT_EQ(sepa_->GetLastError(), "IBAN-only erst ab SEPA-Version 2.7 zugelassen");
  ASSERT_EQ(Open(), 0);
  EXPECT_EQ(Write(kEuro, ""), 160);
  EXPECT_EQ(sepa_->GetLastError(), "IBAN-only erst ab SEPA-Version 2.7 zugelassen");
}

// The expected values show the mapping. A space in the message id becomes '.', while '&', '<' and
// '>' become spaces in names and remittance text. Codes are trimmed and upper-cased, the IBAN
// loses its spaces and case, and the payee BIC loses its trailing '!'.
TEST_P(CreditFileTest, TextsMappedAmountsAndCodes) {
  ASSERT_EQ(sepa_->OpenCredit("MSG 1/\xC4", "PMT \xFC", "Init \xDF", " sala ",
                              "Debitor", "de89 3704 0044 0532 0130 00", " cobadeff "),
            0);
  ASSERT_EQ(sepa_->WriteCredit(100, "M\xFCller & S\xF6hne", kPayeeIban, "ABCDDEFF500!",
                               " gdds ", "", "Caf\xE9 <Rechnung>"),
            0);
  // This amount needs more than 32 bits in ten-thousandths and is written as 42949672.95.
  ASSERT_EQ(sepa_->WriteCredit(429496729500, "Gro\xDF", kPayeeIban, kPayeeBic, "", "E",
                               ""),
            0);
  ASSERT_EQ(sepa_->WriteCredit(12345000, "Dritter", kPayeeIban, kPayeeBic, "", "E", ""),
            0);
  const PainFile f(CloseValid("mapped.xml"));
  EXPECT_EQ(f.Text("//p:GrpHdr/p:MsgId"), "MSG.1/Ae");
  EXPECT_EQ(f.Text("//p:GrpHdr/p:InitgPty/p:Nm"), "Init ss");
  EXPECT_EQ(f.Text("//p:PmtInf/p:PmtInfId"), "PMT ue");
  EXPECT_EQ(f.Text("//p:PmtInf/p:PmtTpInf/p:CtgyPurp/p:Cd"), "SALA");
  EXPECT_EQ(f.Text("//p:PmtInf/p:DbtrAcct/p:Id/p:IBAN"), kOwnIban);
  EXPECT_EQ(f.Text("//p:PmtInf/p:DbtrAgt/p:FinInstnId/" + Bic()), "COBADEFF");
  EXPECT_EQ(f.Texts("//p:Cdtr/p:Nm"),
            (std::vector<std::string>{"Mueller   Soehne", "Gross", "Dritter"}));
  EXPECT_EQ(f.Texts("//p:InstdAmt"),
            (std::vector<std::string>{"0.01", "42949672.95", "1234.50"}));
  EXPECT_EQ(f.Texts("//p:InstdAmt/@Ccy"), (std::vector<std::string>{"EUR", "EUR", "EUR"}));
  // 0.01 + 42949672.95 + 1234.50 = 42950907.46.
  EXPECT_EQ(f.Text("//p:GrpHdr/p:CtrlSum"), "42950907.46");
  EXPECT_EQ(f.Text("(//p:CdtTrfTxInf)[1]/p:CdtrAgt/p:FinInstnId/" + Bic()), "ABCDDEFF500");
  EXPECT_EQ(f.Text("(//p:CdtTrfTxInf)[1]/p:Purp/p:Cd"), "GDDS");
  EXPECT_EQ(f.Text("(//p:CdtTrfTxInf)[1]/p:PmtId/p:EndToEndId"), "NOTPROVIDED");
  EXPECT_EQ(f.Text("(//p:CdtTrfTxInf)[1]/p:RmtInf/p:Ustrd"), "Cafe  Rechnung ");
  // An empty remittance text writes no RmtInf element.
  EXPECT_EQ(f.Count("(//p:CdtTrfTxInf)[2]/p:RmtInf"), 0u);
}

TEST_P(CreditFileTest, Latin1TextsAreWrittenAsUtf8) {
  // Builds a document without the SEPA object to check the encoding: the Latin-1 byte is written
  // as two UTF-8 bytes. With no blocks, NbOfTxs is 0.
  TPmtInfList blocks("P", "", "D\xFC", kOwnIban, kOwnBic);
  TSepaDocument document(*CreditPainVersionOf(GetParam()), "M", {2013, 9, 11, 9, 0, 0},
                         std::move(blocks));
  document.set_initiating_party("Stra\xDF" "e");
  std::string xml, error;
  ASSERT_TRUE(document.Serialize(&xml, &error));
  EXPECT_NE(xml.find("<Nm>Stra\xC3\x9F" "e</Nm>"), std::string::npos);
  EXPECT_NE(xml.find("<NbOfTxs>0</NbOfTxs>"), std::string::npos);
}

// With no writes there is no block, so the due date reports a year-9999 day instead of a block's
// date.
TEST_P(CreditFileTest, CloseWithoutWritesHasNoBlock) {
  ASSERT_EQ(Open(), 0);
  const std::string path = PathOf("empty.xml");
  ASSERT_EQ(sepa_->CloseCredit(path), 0);
  const PainFile f(path);
  EXPECT_EQ(f.Text("//p:GrpHdr/p:NbOfTxs"), "0");
  EXPECT_EQ(f.Text("//p:GrpHdr/p:CtrlSum"), "0.00");
  EXPECT_EQ(f.Count("//p:PmtInf"), 0u);
  EXPECT_EQ(sepa_->GetActualDueDate().substr(0, 4), "9999");
}

// Before an open, write and close answer 29. Each refused open leaves no file open, and a second
// open while one is open answers 4.
TEST_P(CreditFileTest, RefusedCallsChangeNothing) {
  const std::string long_name(71, 'x');
  const std::string long_id(36, 'e');
  const std::string bad_purpose =
      std::string("Purpose ist ung\xFCltig, siehe ") + kIsoCodeListAddress;
  EXPECT_EQ(Write(kEuro), 29);
  EXPECT_EQ(sepa_->GetLastError(), "Vor WriteCredit muss OpenCredit aufgerufen werden");
  EXPECT_EQ(sepa_->CloseCredit(PathOf("x.xml")), 29);
  EXPECT_EQ(sepa_->GetLastError(), "Vor CloseCredit muss OpenCredit aufgerufen werden");
  const struct {
    const char* fields[7];
    Integer code;
    const char* text;
  } kOpens[] = {
      {{"", "P", "I", "", "D", kOwnIban, kOwnBic}, 160, "Leeres Feld nicht zugelassen"},
      {{"M", "P", "I", "", "", kOwnIban, kOwnBic}, 160, "Leeres Feld nicht zugelassen"},
      {{"M", "P", "I", "", "D", "", kOwnBic}, 160, "Leeres Feld nicht zugelassen"},
      {{"M", "P", "I", "", "D", "DE89370400440532013001", kOwnBic}, 160,
       "IBAN ist ung\xFCltig"},
      {{"M", "P", "I", "", "D", "8937040044053201300000", kOwnBic}, 160,
       "IBAN ist ung\xFCltig"},
      {{"M", "P", "I", "", "D", kOwnIban, "COBADEF"}, 160, "BIC hat falsches Format"},
      {{"M", "P", "I", "", "D", kOwnIban, "1234DEFF!"}, 160, "BIC hat falsches Format"},
      {{"M", "P", "I", "", "D", kOwnIban, "NOSUCHDEFFF"}, 160,
       "BIC ist nicht im SCL-Directory der Bundesbank enthalten"},
      {{"M", "P", "I", "GDDS", "D", kOwnIban, kOwnBic}, 160, nullptr},
      {{"M", "P", long_name.c_str(), "", "D", kOwnIban, kOwnBic}, 160, nullptr},
  };
  // A null text means only the code is checked for that case.
  for (const auto& c : kOpens) {
    EXPECT_EQ(sepa_->OpenCredit(c.fields[0], c.fields[1], c.fields[2], c.fields[3],
                                c.fields[4], c.fields[5], c.fields[6]),
              c.code)
        << c.fields[0] << c.fields[2] << c.fields[5] << c.fields[6];
    if (c.text != nullptr) {
      EXPECT_EQ(sepa_->GetLastError(), c.text);
    }
    // A refused open must leave the object closed, so the next case starts from the same state.
    EXPECT_FALSE(sepa_->credit_file_open());
  }
  ASSERT_EQ(Open(), 0);
  EXPECT_EQ(Open(), 4);
  EXPECT_EQ(sepa_->GetLastError(), "Es ist bereits eine Datei ge\xF6" "ffnet");
  const struct {
    Currency amount;
    const char* name;
    const char* iban;
    const char* bic;
    const char* purpose;
    const char* e2e;
    const char* text;
  } kWrites[] = {
      {0, "N", kPayeeIban, kPayeeBic, "", "", "Leeres Feld nicht zugelassen"},
      {kEuro, "", kPayeeIban, kPayeeBic, "", "", "Leeres Feld nicht zugelassen"},
      {kEuro, "N", "", kPayeeBic, "", "", "Leeres Feld nicht zugelassen"},
      {kEuro, "N", "DE02120300000000202052", kPayeeBic, "", "", "IBAN ist ung\xFCltig"},
      {kEuro, "N", kPayeeIban, "AACS-E33", "", "", "BIC hat falsches Format"},
      {kEuro, "N", kPayeeIban, "AGESDK21", "", "",
       "BIC ist nicht f\xFCr \xDC" "berweisungen erreichbar"},
      {kEuro, "N", kPayeeIban, kPayeeBic, "XXXX", "", bad_purpose.c_str()},
      {kEuro, "N", kPayeeIban, kPayeeBic, "", long_id.c_str(), nullptr},
      {-kEuro, "N", kPayeeIban, kPayeeBic, "", "", nullptr},
  };
  // Every refused write answers 160, including a zero and a negative amount, a 36-character e2e id
  // and a payee BIC not reachable for transfers.
  for (const auto& c : kWrites) {
    EXPECT_EQ(sepa_->WriteCredit(c.amount, c.name, c.iban, c.bic, c.purpose, c.e2e, ""),
              160)
        << c.name << c.iban << c.bic;
    if (c.text != nullptr) {
      EXPECT_EQ(sepa_->GetLastError(), c.text);
    }
  }
  // The object is still usable: one good write, a valid file with it alone.
  ASSERT_EQ(Write(7 * kEuro), 0);
  // None of the refused writes were kept, so the file holds only the 7.00 payment.
  const PainFile f(CloseValid("after_refusals.xml"));
  EXPECT_EQ(f.Text("//p:GrpHdr/p:NbOfTxs"), "1");
  EXPECT_EQ(f.Text("//p:GrpHdr/p:CtrlSum"), "7.00");
}

TEST_P(CreditFileTest, FailedSaveLeavesNoFileAndClosesAnyway) {
  const std::string existing = PathOf("existing.xml");
  { std::ofstream(existing) << "old"; }
  ASSERT_EQ(Open(), 0);
  ASSERT_EQ(Write(kEuro), 0);
  // The target directory does not exist.
  EXPECT_EQ(sepa_->CloseCredit(PathOf("missing/dir/file.xml")), 29);
  EXPECT_NE(sepa_->GetLastError().find("Fehler beim Speichern der Datei"), std::string::npos);
  EXPECT_FALSE(sepa_->credit_file_open());
  // A directory stands where the file should go: the rename fails, the
  // temporary file is gone.
  std::filesystem::create_directory(PathOf("a_directory"));
  ASSERT_EQ(Open(), 0);
  ASSERT_EQ(Write(kEuro), 0);
  EXPECT_EQ(sepa_->CloseCredit(PathOf("a_directory")), 29);
  EXPECT_EQ(FilesInDir(), 2u);  // existing.xml and a_directory, nothing else
  // The failed closes did not touch the file that was already there.
  EXPECT_EQ(test::ReadFileBytes(existing), "old");
  // Replacing an existing file works; it keeps its permissions.
  std::filesystem::permissions(existing, std::filesystem::perms::owner_read |
                                             std::filesystem::perms::owner_write |
                                             std::filesystem::perms::group_read);
  ASSERT_EQ(Open(), 0);
  ASSERT_EQ(Write(kEuro), 0);
  // Replaces existing.xml through the normal close; the entry count stays at two.
  CloseValid("existing.xml");
  EXPECT_EQ(FilesInDir(), 2u);
  // The replaced file keeps the group-read bit set above, unlike a new file, which gets owner read
  // and write only.
  EXPECT_EQ(std::filesystem::status(existing).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                std::filesystem::perms::group_read);
  // The null device stays a device.
  ASSERT_EQ(Open(), 0);
  // Closing with no writes onto the null device succeeds without replacing it with a regular file.
  EXPECT_EQ(sepa_->CloseCredit("/dev/null"), 0);
  EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
}

// Every transaction's amount, IBAN, BIC, name and ids read back from the
// file, in the order of the writes.
TEST_P(CreditFileTest, RoundTripReadsBackEveryTransaction) {
  // The second payment uses another bank's IBAN and an 11-character BIC; 9876543200
  // ten-thousandths is 987654.32.
  const struct {
    Currency amount;
    const char* amount_text;
    const char* name;
    const char* iban;
    const char* bic;
    const char* e2e;
  } kPayments[] = {
      {100, "0.01", "Erster", kPayeeIban, kPayeeBic, "E2E-A"},
      {9876543200, "987654.32", "Zweite Firma", "DE02500105170137075030", "COBADEFFXXX", "E2E-B"},
      {100 * kEuro, "100.00", "Dritte", kOwnIban, "AACSDE33", "E2E-C"},
  };
  ASSERT_EQ(sepa_->OpenCredit("MSG-RT", "PMT-RT", "Init", "", "Debitor AG", kOwnIban, kOwnBic),
            0);
  for (const auto& p : kPayments) {
    ASSERT_EQ(sepa_->WriteCredit(p.amount, p.name, p.iban, p.bic, "", p.e2e, "R"), 0)
        << sepa_->GetLastError();
  }
  const PainFile f(CloseValid("roundtrip.xml"));
  ASSERT_TRUE(f.ok());
  EXPECT_EQ(f.Text("//p:GrpHdr/p:MsgId"), "MSG-RT");
  EXPECT_EQ(f.Text("//p:PmtInf/p:PmtInfId"), "PMT-RT");
  // The count is asserted first so that each indexed path below refers to an existing transaction.
  ASSERT_EQ(f.Count("//p:CdtTrfTxInf"), std::size(kPayments));
  for (size_t i = 0; i < std::size(kPayments); ++i) {
    const auto& p = kPayments[i];
    // XPath positions start at 1, hence i + 1.
    const std::string tx = "(//p:CdtTrfTxInf)[" + std::to_string(i + 1) + "]";
    EXPECT_EQ(f.Text(tx + "/p:Amt/p:InstdAmt"), p.amount_text) << i;
    EXPECT_EQ(f.Text(tx + "/p:CdtrAcct/p:Id/p:IBAN"), p.iban) << i;
    EXPECT_EQ(f.Text(tx + "/p:CdtrAgt/p:FinInstnId/" + Bic()), p.bic) << i;
    EXPECT_EQ(f.Text(tx + "/p:Cdtr/p:Nm"), p.name) << i;
    EXPECT_EQ(f.Text(tx + "/p:PmtId/p:EndToEndId"), p.e2e) << i;
  }
}

// Freezing with an open file drops the file and writes nothing to disk, but keeps the due date.
TEST_P(CreditFileTest, FreezeWhileOpenDropsTheFile) {
  ASSERT_EQ(Open(), 0);
  ASSERT_EQ(Write(kEuro), 0);
  TMemoryStream stream;
  sepa_->Freeze(stream);
  EXPECT_FALSE(sepa_->credit_file_open());
  EXPECT_EQ(FilesInDir(), 0u);
  EXPECT_EQ(sepa_->GetActualDueDate(), "2013-09-11");
  auto thawed = TVelSepaObjectClass().Thaw(stream);
  auto* t = static_cast<TVelSepaObject*>(thawed.get());
  EXPECT_FALSE(t->credit_file_open());
  // The thawed object has no file open: a write answers 29 until a fresh OpenCredit succeeds.
  EXPECT_EQ(t->WriteCredit(kEuro, "N", kPayeeIban, kPayeeBic, "", "", ""), 29);
  EXPECT_EQ(t->OpenCredit("M", "P", "I", "", "D", kOwnIban, kOwnBic), 0);
}

// Runs every test under versions 26 and 39; VersionName gives each instance its name.
INSTANTIATE_TEST_SUITE_P(Versions, CreditFileTest, ::testing::Values(26, 39),
                         sepa_test::VersionName);

}  // namespace
}  // namespace vel
