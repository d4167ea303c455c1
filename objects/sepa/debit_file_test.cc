// Direct-debit files of the service class under every message version
// (26, 27, 39): each file is validated against its schema and the edge
// cases are read back with XPath in the element names of the version;
// a round trip reads back every transaction.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "objects/sepa/pain_test_support.h"
#include "objects/sepa/sepa_object.h"
#include "objects/sepa/sepa_record.h"
#include "objects/sepa/sepa_test_fixture.h"

namespace vel {
namespace {

// The test accounts of sepa_test_fixture.h.
using namespace sepa_test;

// Mandate-related information of a transaction, the parent of AmdmntInd and AmdmntInfDtls.
constexpr char kMndt[] = "//p:DrctDbtTxInf/p:DrctDbtTx/p:MndtRltdInf";

class DebitFileTest : public sepa_test::SepaFileTest {
 protected:
  // A fixed clock, so that the due dates of the tests are known in advance.
  DebitFileTest() : SepaFileTest({2013, 9, 11, 9, 0, 0}) {}  // a Wednesday

  Integer Open(Integer mandant, const char* bic = kOwnBic) {
    return sepa_->OpenDebit(mandant, "MSG1", "Initiator", "", "Glaeubiger GmbH", kOwnIban, bic,
                            kCreditorId);
  }
  // An automatic sequence type (negative) for customer 5, else without
  // a customer.
  Integer Write(Integer seq_tp, const char* iban = kDebtorIban, const char* bic = kDebtorBic) {
    // An amount of 1050000 is written as "105.00", as Currency counts ten-thousandths: the round
    // trip writes 100 as "0.01".
    return sepa_->WriteDebit(seq_tp < 0 ? 5 : 0, seq_tp, 1050000, "Schuldner", iban, bic, "", "E2E", "Rechnung",
                             "MANDAT-5", "2013-09-01");
  }
  // Closes into `name`, validates it against the schema of the version and
  // returns its path.
  std::string CloseValid(const std::string& name) {
    const std::string path = PathOf(name);
    EXPECT_EQ(sepa_->CloseDebit(path), 0) << sepa_->GetLastError();
    EXPECT_EQ(SchemaErrors(path, sepa_->debit_pain_version()), "") << name;
    return path;
  }
};

TEST_P(DebitFileTest, BlocksPerSequenceTypeWithTheCreditorOncePerBlock) {
  ASSERT_EQ(Open(0), 0);
  // Mandant 0, so the explicit sequence types are used with customer 0 and nothing is recorded.
  ASSERT_EQ(Write(seqFRST), 0) << sepa_->GetLastError();
  ASSERT_EQ(Write(seqRCUR), 0);
  ASSERT_EQ(Write(seqFRST, kOtherIban, kOtherBic), 0);
  const PainFile f(CloseValid("blocks.xml"));
  ASSERT_TRUE(f.ok());
  EXPECT_EQ(f.Texts("//p:PmtInf/p:PmtTpInf/p:SeqTp"),
            (std::vector<std::string>{"FRST", "RCUR"}));
  EXPECT_EQ(f.Texts("//p:PmtInf/p:PmtInfId"),
            (std::vector<std::string>{"MSG1-FRST", "MSG1-RCUR"}));
  // Transactions are grouped by sequence type, not by order of writing: both FRST writes come
  // first, which is why the debtor agents read DebtorBic, OtherBic, DebtorBic.
  EXPECT_EQ(f.Texts("//p:PmtInf/p:NbOfTxs"), (std::vector<std::string>{"2", "1"}));
  // Three writes of 105.00 each.
  EXPECT_EQ(f.Text("//p:GrpHdr/p:CtrlSum"), "315.00");
  // The collection date is a plain date in every version.
  EXPECT_EQ(f.Count("//p:PmtInf/p:ReqdColltnDt/p:Dt"), 0u);
  EXPECT_EQ(f.Texts("//p:PmtInf/p:ReqdColltnDt"),
            (std::vector<std::string>{"2013-09-18", "2013-09-13"}));
  EXPECT_EQ(f.Texts("//p:PmtInf/p:CdtrSchmeId/p:Id/p:PrvtId/p:Othr/p:Id"),
            (std::vector<std::string>{kCreditorId, kCreditorId}));
  EXPECT_EQ(f.Count("//p:DrctDbtTxInf/p:CdtrSchmeId"), 0u);
  EXPECT_EQ(f.Texts("//p:PmtInf/p:CdtrAgt/p:FinInstnId/" + Bic()),
            (std::vector<std::string>{kOwnBic, kOwnBic}));
  EXPECT_EQ(f.Texts("//p:DrctDbtTxInf/p:DbtrAgt/p:FinInstnId/" + Bic()),
            (std::vector<std::string>{kDebtorBic, kOtherBic, kDebtorBic}));
  EXPECT_EQ(f.Texts("//p:PmtInf/p:PmtTpInf/p:LclInstrm/p:Cd"),
            (std::vector<std::string>{"CORE", "CORE"}));
}

TEST_P(DebitFileTest, B2BFromANegativeVersion) {
  // The negative version selects B2B and is returned as the positive version.
  ASSERT_EQ(sepa_->SetSepaVersion(-GetParam()), GetParam());
  ASSERT_EQ(Open(0), 0);
  ASSERT_EQ(Write(seqOOFF), 0);
  const PainFile f(CloseValid("b2b.xml"));
  EXPECT_EQ(f.Text("//p:PmtInf/p:PmtTpInf/p:LclInstrm/p:Cd"), "B2B");
  EXPECT_EQ(f.Text("//p:PmtInf/p:PmtTpInf/p:SeqTp"), "OOFF");
}

TEST_P(DebitFileTest, DebtorWithoutBicOnlyWhereTheVersionAllowsIt) {
  ASSERT_EQ(Open(0), 0);
  if (!sepa_->credit_pain_version().iban_only) {
    // Where the credit version is not IBAN-only, the empty BIC is refused and the still empty file
    // is discarded.
    EXPECT_EQ(Write(seqRCUR, kDebtorIban, ""), 160);
    ASSERT_EQ(sepa_->CloseDebit("/dev/null"), 0);
    return;
  }
  ASSERT_EQ(Write(seqRCUR, kDebtorIban, ""), 0) << sepa_->GetLastError();
  const PainFile f(CloseValid("ibanonly.xml"));
  EXPECT_EQ(f.Text("//p:DrctDbtTxInf/p:DbtrAgt/p:FinInstnId/p:Othr/p:Id"), "NOTPROVIDED");
  EXPECT_EQ(f.Count("//p:DrctDbtTxInf/p:DbtrAgt/p:FinInstnId/" + Bic()), 0u);
}

TEST_P(DebitFileTest, AmendmentDetailsAfterAChangeOfBankOrAccount) {
  ASSERT_EQ(Open(1), 0);
  // Customer 5 is unknown at first, so -1 gives FRST and records the mandate for the merge.
  ASSERT_EQ(Write(-1), 0);
  CloseValid("first.xml");
  // The merge must come after CloseDebit, as MergeTemp is refused while a debit file is open.
  ASSERT_EQ(sepa_->MergeTemp(1), 0) << sepa_->GetLastError();
  const std::string details = std::string(kMndt) + "/p:AmdmntInfDtls";
  // Another bank: FRST again, the former agent "SMNDA".
  ASSERT_EQ(Open(1), 0);
  ASSERT_EQ(Write(-1, kOtherIban, kOtherBic), 0);
  const PainFile bank(CloseValid("bank.xml"));
  EXPECT_EQ(bank.Text("//p:PmtInf/p:PmtTpInf/p:SeqTp"), "FRST");
  EXPECT_EQ(bank.Text(std::string(kMndt) + "/p:AmdmntInd"), "true");
  EXPECT_EQ(bank.Text(details + "/p:OrgnlDbtrAgt/p:FinInstnId/p:Othr/p:Id"), "SMNDA");
  // Dropping the temporary records of the second file lets the third write be judged only against
  // the merged first one.
  ASSERT_EQ(sepa_->DeleteTemp(1), 0);
  // Same bank, another account: RCUR with the former IBAN.
  ASSERT_EQ(Open(1), 0);
  ASSERT_EQ(Write(-1, kOtherIban, kDebtorBic), 0);
  const PainFile account(CloseValid("account.xml"));
  EXPECT_EQ(account.Text("//p:PmtInf/p:PmtTpInf/p:SeqTp"), "RCUR");
  EXPECT_EQ(account.Text(details + "/p:OrgnlDbtrAcct/p:Id/p:IBAN"), kDebtorIban);
  // Same bank: no former agent, so SetSequenceType keeps RCUR.
  EXPECT_EQ(account.Count(details + "/p:OrgnlDbtrAgt"), 0u);
}

// Every transaction's amount, IBAN, BIC, name and ids read back from the
// file, in the order of the writes.
TEST_P(DebitFileTest, RoundTripReadsBackEveryTransaction) {
  const struct {
    Currency amount;
    const char* amount_text;
    const char* name;
    const char* iban;
    const char* bic;
    const char* e2e;
    const char* mandate;
  } kDebits[] = {
      {100, "0.01", "Erste", kDebtorIban, kDebtorBic, "E2E-A", "M-A"},
      {9876543200, "987654.32", "Zweiter Schuldner", kOtherIban, "COBADEFFXXX", "E2E-B", "M-B"},
      {1000000, "100.00", "Dritte", kOwnIban, kDebtorBic, "E2E-C", "M-C"},
  };
  ASSERT_EQ(Open(0), 0);
  for (const auto& d : kDebits) {
    // Customer 0 with an explicit RCUR: all three go into one block and none into the store.
    ASSERT_EQ(sepa_->WriteDebit(0, seqRCUR, d.amount, d.name, d.iban, d.bic, "", d.e2e, "R",
                                d.mandate, "2013-09-01"),
              0)
        << sepa_->GetLastError();
  }
  const PainFile f(CloseValid("roundtrip.xml"));
  ASSERT_TRUE(f.ok());
  EXPECT_EQ(f.Text("//p:GrpHdr/p:MsgId"), "MSG1");
  EXPECT_EQ(f.Text("//p:PmtInf/p:PmtInfId"), "MSG1-RCUR");
  ASSERT_EQ(f.Count("//p:DrctDbtTxInf"), std::size(kDebits));
  for (size_t i = 0; i < std::size(kDebits); ++i) {
    const auto& d = kDebits[i];
    // XPath positions count from 1.
    const std::string tx = "(//p:DrctDbtTxInf)[" + std::to_string(i + 1) + "]";
    EXPECT_EQ(f.Text(tx + "/p:InstdAmt"), d.amount_text) << i;
    EXPECT_EQ(f.Text(tx + "/p:DbtrAcct/p:Id/p:IBAN"), d.iban) << i;
    EXPECT_EQ(f.Text(tx + "/p:DbtrAgt/p:FinInstnId/" + Bic()), d.bic) << i;
    EXPECT_EQ(f.Text(tx + "/p:Dbtr/p:Nm"), d.name) << i;
    EXPECT_EQ(f.Text(tx + "/p:PmtId/p:EndToEndId"), d.e2e) << i;
    EXPECT_EQ(f.Text(tx + "/p:DrctDbtTx/p:MndtRltdInf/p:MndtId"), d.mandate) << i;
    EXPECT_EQ(f.Text(tx + "/p:DrctDbtTx/p:MndtRltdInf/p:DtOfSgntr"), "2013-09-01") << i;
  }
}

// The message versions for which the fixture runs every test.
INSTANTIATE_TEST_SUITE_P(Versions, DebitFileTest, ::testing::Values(26, 27, 39),
                         sepa_test::VersionName);

}  // namespace
}  // namespace vel
