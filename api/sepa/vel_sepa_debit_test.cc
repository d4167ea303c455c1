// Direct-debit files and the batch store through libVelSepa's C functions:
// every file written is validated against its schema and read back with
// XPath; the sequence types follow the batch store across merges; two
// processes on one client; an exchange of the data package while a
// direct-debit file is open. The test package's clock reads
// VEL_SEPA_TEST_NOW.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "VelSepa.h"
#include "VelUpdate.h"
#include "base/test_support/test_files.h"
#include "objects/sepa/pain_test_support.h"
#include "objects/sepa/sepa_test_fixture.h"

namespace vel {
namespace {

// The test accounts of sepa_test_fixture.h.
using namespace sepa_test;

class VelSepaDebitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("VEL_SEPA_TEST_NOW", "2013-09-11 09:00:00", 1);  // a Wednesday
    ASSERT_EQ(VelSepaSetSepaVersion(26), 26);
    VelSepaSetBankDays(0, 2, 5);
    VelSepaSetBankHour(12);
    ASSERT_EQ(VelSepaSetDbDirectory(dir_.c_str()), 0);
  }
  void TearDown() override {
    VelSepaCloseDebit("/dev/null");
    VelSepaCloseCredit("/dev/null");
  }
  std::string PathOf(const std::string& name) const { return temp_.path() + name; }

  int Open(int mandant, const char* msg_id = "MSG1") {
    return VelSepaOpenDebit(mandant, msg_id, "Initiator", "", "Glaeubiger GmbH", kOwnIban,
                            kOwnBic, kCreditorId);
  }
  int Write(int kunde, int seq_tp, const char* iban = kDebtorIban,
            const char* bic = kDebtorBic, const char* mandate = "MANDAT-5") {
    return VelSepaWriteDebit(kunde, seq_tp, 1050u, "Schuldner", iban, bic, "", "E2E",
                             "Rechnung", mandate, "2013-09-01");
  }
  // Closes into `name`, validates it and returns its path.
  std::string CloseValid(const std::string& name, const char* message = "008.002.02") {
    const std::string path = PathOf(name);
    EXPECT_EQ(VelSepaCloseDebit(path.c_str()), 0) << VelSepaGetLastError();
    EXPECT_EQ(SchemaErrors(path, message), "") << name;
    return path;
  }
  // One file of one automatic debit for customer 5 of client 1.
  std::string OneDebit(const std::string& name, int seq_tp, const char* iban = kDebtorIban,
                       const char* bic = kDebtorBic) {
    EXPECT_EQ(Open(1), 0) << VelSepaGetLastError();
    EXPECT_EQ(Write(5, seq_tp, iban, bic), 0) << VelSepaGetLastError();
    return CloseValid(name);
  }

  test::TempDir temp_;
  const std::string dir_ = temp_.directory();  // the batch store's directory
};

constexpr char kSeqTp[] = "//p:PmtInf/p:PmtTpInf/p:SeqTp";
constexpr char kMndt[] = "//p:DrctDbtTxInf/p:DrctDbtTx/p:MndtRltdInf";

TEST_F(VelSepaDebitTest, FirstThenRecurringAfterTheMerge) {
  const std::string long_date = VelSepaGetLongDueDate();
  const std::string short_date = VelSepaGetShortDueDate();
  EXPECT_EQ(long_date, "2013-09-18");
  EXPECT_EQ(short_date, "2013-09-13");
  const PainFile first(OneDebit("first.xml", VEL_SEPA_SEQ_AUTO));
  EXPECT_EQ(first.Text(kSeqTp), "FRST");
  EXPECT_EQ(first.Text("//p:PmtInf/p:PmtInfId"), "MSG1-FRST");
  EXPECT_EQ(first.Text("//p:PmtInf/p:ReqdColltnDt"), long_date);
  EXPECT_EQ(first.Text("//p:PmtInf/p:PmtTpInf/p:LclInstrm/p:Cd"), "CORE");
  EXPECT_EQ(first.Text("//p:PmtInf/p:CdtrSchmeId/p:Id/p:PrvtId/p:Othr/p:Id"), kCreditorId);
  EXPECT_EQ(first.Text(std::string(kMndt) + "/p:AmdmntInd"), "false");
  EXPECT_EQ(first.Text("//p:DrctDbtTxInf/p:InstdAmt"), "10.50");
  // The submission deadline counts back the long lead time.
  EXPECT_STREQ(VelSepaGetActualDueDate(), "2013-09-11");
  EXPECT_STREQ(VelSepaGetTempList(), "1:1");
  // Before the merge the debtor is still new.
  EXPECT_EQ(VelSepaSepaCommand("GETSEQTP", 1, 5, 0, "MANDAT-5", kDebtorIban, kDebtorBic), 1);
  ASSERT_EQ(VelSepaMergeTemp(1), 0) << VelSepaGetLastError();
  EXPECT_STREQ(VelSepaGetTempList(), "");
  EXPECT_EQ(VelSepaSepaCommand("GETSEQTP", 1, 5, 0, "MANDAT-5", kDebtorIban, kDebtorBic), 2);
  const PainFile second(OneDebit("second.xml", VEL_SEPA_SEQ_AUTO));
  EXPECT_EQ(second.Text(kSeqTp), "RCUR");
  EXPECT_EQ(second.Text("//p:PmtInf/p:PmtInfId"), "MSG1-RCUR");
  EXPECT_EQ(second.Text("//p:PmtInf/p:ReqdColltnDt"), short_date);
  EXPECT_EQ(second.Text(std::string(kMndt) + "/p:AmdmntInd"), "false");
}

TEST_F(VelSepaDebitTest, OneOffForANewDebtorFinalForAKnownOne) {
  const PainFile one_off(OneDebit("ooff.xml", VEL_SEPA_SEQ_AUTO_LAST));
  EXPECT_EQ(one_off.Text(kSeqTp), "OOFF");
  EXPECT_STREQ(VelSepaGetTempList(), "1:0");  // a one-off is not recorded
  ASSERT_EQ(VelSepaMergeTemp(1), 0);
  OneDebit("first.xml", VEL_SEPA_SEQ_AUTO);
  ASSERT_EQ(VelSepaMergeTemp(1), 0);
  const PainFile final_debit(OneDebit("fnal.xml", VEL_SEPA_SEQ_AUTO_LAST));
  EXPECT_EQ(final_debit.Text(kSeqTp), "FNAL");
  ASSERT_EQ(VelSepaMergeTemp(1), 0) << VelSepaGetLastError();
  // The mandate ended: the debtor is gone from the mandate database.
  EXPECT_EQ(VelSepaSepaCommand("GETSEQTP", 1, 5, 0, "MANDAT-5", kDebtorIban, kDebtorBic), 1);
  EXPECT_EQ(VelSepaSepaCommand("GETSEQTP", 1, 5, 1, "MANDAT-5", kDebtorIban, kDebtorBic), 0);
}

TEST_F(VelSepaDebitTest, ChangedMandateDataGiveAmendmentDetails) {
  OneDebit("first.xml", VEL_SEPA_SEQ_AUTO);
  ASSERT_EQ(VelSepaMergeTemp(1), 0);
  // Another bank: FRST again with the former agent SMNDA; the IBAN is not
  // compared.
  const PainFile bank(OneDebit("bank.xml", VEL_SEPA_SEQ_AUTO, kOtherIban, kOtherBic));
  EXPECT_EQ(bank.Text(kSeqTp), "FRST");
  const std::string details = std::string(kMndt) + "/p:AmdmntInfDtls";
  EXPECT_EQ(bank.Text(std::string(kMndt) + "/p:AmdmntInd"), "true");
  EXPECT_EQ(bank.Text(details + "/p:OrgnlDbtrAgt/p:FinInstnId/p:Othr/p:Id"), "SMNDA");
  EXPECT_EQ(bank.Count(details + "/p:OrgnlDbtrAcct"), 0u);
  ASSERT_EQ(VelSepaDeleteTemp(1), 0);  // the bank rejected that file
  // Same bank, another account: recurring with the former IBAN.
  const PainFile account(OneDebit("account.xml", VEL_SEPA_SEQ_AUTO, kOtherIban, kDebtorBic));
  EXPECT_EQ(account.Text(kSeqTp), "RCUR");
  EXPECT_EQ(account.Text(details + "/p:OrgnlDbtrAcct/p:Id/p:IBAN"), kDebtorIban);
  EXPECT_EQ(account.Count(details + "/p:OrgnlDbtrAgt"), 0u);
  ASSERT_EQ(VelSepaDeleteTemp(1), 0);
  // A new mandate id and creditor: the former ones.
  ASSERT_EQ(VelSepaOpenDebit(1, "MSG2", "Initiator", "", "Neuer Glaeubiger", kOwnIban, kOwnBic,
                             "DE09ZZZ00000000001"),
            0)
      << VelSepaGetLastError();
  ASSERT_EQ(Write(5, VEL_SEPA_SEQ_AUTO, kDebtorIban, kDebtorBic, "MANDAT-NEU"), 0);
  const PainFile mandate(CloseValid("mandate.xml"));
  EXPECT_EQ(mandate.Text(details + "/p:OrgnlMndtId"), "MANDAT-5");
  EXPECT_EQ(mandate.Text(details + "/p:OrgnlCdtrSchmeId/p:Nm"), "Glaeubiger GmbH");
  EXPECT_EQ(mandate.Text(details + "/p:OrgnlCdtrSchmeId/p:Id/p:PrvtId/p:Othr/p:Id"),
            kCreditorId);
  // An explicit sequence type never reads the mandate database.
  ASSERT_EQ(Open(1), 0);
  ASSERT_EQ(Write(5, VEL_SEPA_SEQ_RCUR, kOtherIban, kOtherBic), 0);
  const PainFile explicit_type(CloseValid("explicit.xml"));
  EXPECT_EQ(explicit_type.Text(kSeqTp), "RCUR");
  EXPECT_EQ(explicit_type.Text(std::string(kMndt) + "/p:AmdmntInd"), "false");
}

TEST_F(VelSepaDebitTest, MandateIdIsCutTo35Characters) {
  ASSERT_EQ(Open(1), 0);
  const std::string forty(40, 'M');
  ASSERT_EQ(Write(5, VEL_SEPA_SEQ_AUTO, kDebtorIban, kDebtorBic, forty.c_str()), 0);
  const PainFile file(CloseValid("long.xml"));
  EXPECT_EQ(file.Text(std::string(kMndt) + "/p:MndtId"), std::string(35, 'M'));
  ASSERT_EQ(VelSepaMergeTemp(1), 0);
  // The cut id is the stored one: the next debit is unchanged.
  EXPECT_EQ(VelSepaSepaCommand("GETSEQTP", 1, 5, 0, std::string(35, 'M').c_str(), kDebtorIban,
                               kDebtorBic),
            2);
}

TEST_F(VelSepaDebitTest, ClientZeroWritesWithoutAnyDatabase) {
  ASSERT_EQ(Open(0), 0);
  EXPECT_EQ(Write(5, VEL_SEPA_SEQ_RCUR), VEL_SEPA_INVALID_PARAMETER);
  EXPECT_STREQ(VelSepaGetLastError(),
               "Bei Mandant 0 ohne Automatik muss auch Kunde 0 \xFC" "bergeben werden");
  EXPECT_EQ(Write(0, VEL_SEPA_SEQ_AUTO), VEL_SEPA_INVALID_PARAMETER);
  EXPECT_EQ(Write(0, VEL_SEPA_SEQ_RCUR), 0);
  const PainFile file(CloseValid("zero.xml"));
  EXPECT_EQ(file.Text("//p:GrpHdr/p:NbOfTxs"), "1");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_),
                          std::filesystem::directory_iterator()),
            1);  // the file alone
}

TEST_F(VelSepaDebitTest, RefusedArgumentsAndCallsInTheWrongState) {
  EXPECT_EQ(Write(5, 1), VEL_SEPA_WRITE_ERROR);
  EXPECT_EQ(VelSepaCloseDebit(PathOf("x.xml").c_str()), VEL_SEPA_WRITE_ERROR);
  EXPECT_EQ(Open(-1), VEL_SEPA_INVALID_PARAMETER);
  EXPECT_EQ(VelSepaOpenDebit(1, "M", "I", "", "C", kOwnIban, kOwnBic, ""),
            VEL_SEPA_INVALID_PARAMETER);
  EXPECT_STREQ(VelSepaGetLastError(), "Gl\xE4ubiger-ID ist ung\xFCltig");
  // The creditor's own account and category purpose are checked as a credit
  // transfer checks the debtor's.
  const struct {
    const char* category;
    const char* iban;
    const char* bic;
    const char* text;
  } kOwnAccounts[] = {
      {"", "DE89370400440532013001", kOwnBic, "IBAN ist ung\xFCltig"},
      {"", kOwnIban, "COBADEF", "BIC hat falsches Format"},
      {"GDDS", kOwnIban, kOwnBic, nullptr},
  };
  for (const auto& c : kOwnAccounts) {
    EXPECT_EQ(VelSepaOpenDebit(1, "M", "I", c.category, "C", c.iban, c.bic, kCreditorId),
              VEL_SEPA_INVALID_PARAMETER)
        << c.category << c.iban << c.bic;
    const std::string text = VelSepaGetLastError();
    if (c.text != nullptr) {
      EXPECT_EQ(text, c.text);
    } else {
      EXPECT_EQ(text.rfind("Category Purpose ist ung\xFCltig", 0), 0u) << text;
    }
  }
  EXPECT_EQ(Open(1, "A-MESSAGE-ID-OF-THIRTY-ONE-CHAR"), VEL_SEPA_INVALID_PARAMETER);
  ASSERT_EQ(Open(1), 0);
  EXPECT_EQ(Open(1), VEL_SEPA_FILE_ALREADY_OPEN);
  EXPECT_EQ(Write(5, 4), VEL_SEPA_INVALID_PARAMETER);
  EXPECT_EQ(Write(5, -3), VEL_SEPA_INVALID_PARAMETER);
  EXPECT_EQ(Write(-5, 1), VEL_SEPA_INVALID_PARAMETER);
  EXPECT_EQ(VelSepaWriteDebit(5, 1, 100u, "S", kDebtorIban, kDebtorBic, "", "", "", "M",
                              "01.09.2013"),
            VEL_SEPA_INVALID_PARAMETER);
  EXPECT_EQ(VelSepaWriteDebit(5, 1, 0u, "S", kDebtorIban, kDebtorBic, "", "", "", "M",
                              "2013-09-01"),
            VEL_SEPA_INVALID_PARAMETER);
  EXPECT_EQ(VelSepaWriteCredit(100u, "N", kDebtorIban, kDebtorBic, "", "", ""),
            VEL_SEPA_WRONG_STATE);
  EXPECT_EQ(VelSepaCloseCredit(PathOf("x.xml").c_str()), VEL_SEPA_WRONG_STATE);
  EXPECT_EQ(VelSepaMergeTemp(1), VEL_SEPA_WRONG_STATE);
  EXPECT_EQ(VelSepaSepaCommand("SETDDTYPE", 0, 0, 0, "B2B", "", ""), VEL_SEPA_WRONG_STATE);
  EXPECT_EQ(VelSepaSetSepaVersion(27), 26);
  // The same client's temporary database is in use by this file.
  EXPECT_EQ(VelSepaDeleteTemp(1), VEL_SEPA_CANNOT_OPEN);
  EXPECT_STREQ(VelSepaGetTempList(), "1:0");
  ASSERT_EQ(VelSepaCloseDebit("/dev/null"), 0);
  ASSERT_EQ(VelSepaOpenCredit("M", "P", "I", "", "D", kOwnIban, kOwnBic), 0);
  EXPECT_EQ(Write(5, 1), VEL_SEPA_WRONG_STATE);
  EXPECT_EQ(VelSepaCloseDebit(PathOf("x.xml").c_str()), VEL_SEPA_WRONG_STATE);
  EXPECT_EQ(VelSepaMergeTemp(1), 0);  // a credit-transfer file is no obstacle
}

TEST_F(VelSepaDebitTest, Cor1OnlyFromVersion27) {
  EXPECT_EQ(VelSepaSepaCommand("SETDDTYPE", 0, 0, 0, "cor1", "", ""), VEL_SEPA_BAD_SCHEME);
  ASSERT_EQ(VelSepaSetSepaVersion(27), 27);
  ASSERT_EQ(VelSepaSepaCommand("SETDDTYPE", 0, 0, 0, " cor1 ", "", ""), 0);
  ASSERT_EQ(Open(1), 0) << VelSepaGetLastError();
  ASSERT_EQ(Write(5, VEL_SEPA_SEQ_AUTO, kDebtorIban, ""), 0) << VelSepaGetLastError();
  const PainFile file(CloseValid("cor1.xml", "008.003.02"));
  EXPECT_EQ(file.Text("//p:PmtInf/p:PmtTpInf/p:LclInstrm/p:Cd"), "COR1");
  EXPECT_EQ(file.Text("//p:DrctDbtTxInf/p:DbtrAgt/p:FinInstnId/p:Othr/p:Id"), "NOTPROVIDED");
  EXPECT_EQ(VelSepaSepaCommand("SETDDTYPE", 0, 0, 0, "B2C", "", ""),
            VEL_SEPA_INVALID_PARAMETER);
  ASSERT_EQ(VelSepaSetSepaVersion(-27), 27);
  ASSERT_EQ(Open(1), 0);
  ASSERT_EQ(Write(5, VEL_SEPA_SEQ_RCUR, kDebtorIban, ""), 0) << VelSepaGetLastError();
  const PainFile b2b(CloseValid("b2b.xml", "008.003.02"));
  EXPECT_EQ(b2b.Text("//p:PmtInf/p:PmtTpInf/p:LclInstrm/p:Cd"), "B2B");
}

TEST_F(VelSepaDebitTest, CommandsOnTheBatchStore) {
  EXPECT_EQ(VelSepaSepaCommand("GETSEQTP", 1, 0, 0, "M", kDebtorIban, kDebtorBic),
            VEL_SEPA_BAD_SCHEME);
  EXPECT_EQ(VelSepaSepaCommand("GETSEQTP", 0, 5, 0, "M", kDebtorIban, kDebtorBic),
            VEL_SEPA_BAD_SCHEME);
  EXPECT_EQ(VelSepaSepaCommand("getseqtp", 9, 5, 0, "M", kDebtorIban, kDebtorBic), 1);
  EXPECT_EQ(VelSepaSepaCommand("GETSEQTP", 9, 5, 7, "M", kDebtorIban, kDebtorBic), 0);
  EXPECT_FALSE(std::filesystem::exists(PathOf("mand9.db")));  // only read
  EXPECT_EQ(VelSepaSepaCommand("NOSUCH", 0, 0, 0, "", "", ""), VEL_SEPA_INVALID_FUNCTION);
  EXPECT_STREQ(VelSepaGetLastError(), "Ung\xFCltiges SEPA-Kommando");
  // While a file of the client is open, its store answers.
  OneDebit("first.xml", VEL_SEPA_SEQ_AUTO);
  ASSERT_EQ(VelSepaMergeTemp(1), 0);
  ASSERT_EQ(Open(1), 0);
  EXPECT_EQ(VelSepaSepaCommand("GETSEQTP", 1, 5, 1, "MANDAT-5", kDebtorIban, kDebtorBic), 3);
  ASSERT_EQ(VelSepaCloseDebit("/dev/null"), 0);
  // Export, import, delete.
  const std::string text = PathOf("mand1.txt");
  ASSERT_EQ(VelSepaExportToFile(1, text.c_str()), 0) << VelSepaGetLastError();
  ASSERT_EQ(VelSepaImportFromFile(2, text.c_str()), 0) << VelSepaGetLastError();
  EXPECT_EQ(VelSepaSepaCommand("GETSEQTP", 2, 5, 0, "MANDAT-5", kDebtorIban, kDebtorBic), 2);
  EXPECT_EQ(VelSepaDeleteTemp(1), 0);  // the one of the dropped file above
  EXPECT_EQ(VelSepaDeleteTemp(1), VEL_SEPA_FILE_NOT_FOUND);
  EXPECT_EQ(VelSepaMergeTemp(3), VEL_SEPA_CANNOT_OPEN);
}

TEST_F(VelSepaDebitTest, ASecondProcessOnTheSameClientGetsTheBusyCode) {
  int ready[2], release[2];
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(release), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const char opened = Open(7) == 0 && Write(5, VEL_SEPA_SEQ_AUTO) == 0 ? '1' : '0';
    (void)::write(ready[1], &opened, 1);
    char wait;
    (void)::read(release[0], &wait, 1);
    const int closed = VelSepaCloseDebit((dir_ + "/child.xml").c_str());
    ::_exit(closed == 0 ? 0 : 1);
  }
  char opened = 0;
  ASSERT_EQ(::read(ready[0], &opened, 1), 1);
  EXPECT_EQ(opened, '1');
  EXPECT_EQ(VelSepaMergeTemp(7), VEL_SEPA_CANNOT_OPEN);
  EXPECT_EQ(Open(7), VEL_SEPA_CANNOT_OPEN);  // open, but without the store
  EXPECT_EQ(Write(6, VEL_SEPA_SEQ_AUTO), VEL_SEPA_FILE_NOT_OPEN);
  ASSERT_EQ(VelSepaCloseDebit("/dev/null"), 0);
  (void)::write(release[1], "x", 1);
  int status = -1;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_EQ(status, 0);
  ASSERT_EQ(VelSepaMergeTemp(7), 0) << VelSepaGetLastError();
  EXPECT_EQ(VelSepaSepaCommand("GETSEQTP", 7, 5, 0, "MANDAT-5", kDebtorIban, kDebtorBic), 2);
  for (int fd : {ready[0], ready[1], release[0], release[1]}) ::close(fd);
}

// An exchange of the data package drops the open file as if it were saved
// to the null device: nothing is written, the temporary database stays
// with the debits recorded so far, and the next call finds no open file.
TEST_F(VelSepaDebitTest, ExchangeWhileADebitFileIsOpen) {
  ASSERT_EQ(Open(1), 0);
  ASSERT_EQ(Write(5, VEL_SEPA_SEQ_AUTO), 0);
  ASSERT_EQ(VelUpdateActivate("SERV0001.lbd"), 0);
  EXPECT_EQ(Write(6, VEL_SEPA_SEQ_AUTO), VEL_SEPA_WRITE_ERROR);
  EXPECT_STREQ(VelSepaGetLastError(), "Vor WriteDebit muss OpenDebit aufgerufen werden");
  EXPECT_EQ(VelSepaCloseDebit(PathOf("swapped.xml").c_str()), VEL_SEPA_WRITE_ERROR);
  EXPECT_FALSE(std::filesystem::exists(PathOf("swapped.xml")));
  EXPECT_STREQ(VelSepaGetTempList(), "1:1");
  // The store was closed: the client is free again.
  EXPECT_EQ(VelSepaMergeTemp(1), 0) << VelSepaGetLastError();
  EXPECT_EQ(VelSepaSepaCommand("GETSEQTP", 1, 5, 0, "MANDAT-5", kDebtorIban, kDebtorBic), 2);
  ASSERT_EQ(VelUpdateActivate("SERV0002.lbd"), 0);
}

}  // namespace
}  // namespace vel
