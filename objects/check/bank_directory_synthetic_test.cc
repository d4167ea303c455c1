// A small release made by vel_add_release from a hand-written file
// (tools/build_bankdata/testdata/synthetic_banks.txt): the block must hold
// the bank records of that file, sorted, with every field converted.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "objects/check/bank_directory.h"
#include "objects/data/release_data.h"

namespace vel {
namespace {

// SetUp opens the directory and TearDown closes it, so the open count goes 0, 1, 0 around every
// test; a failed open stops the test before any lookup runs.
class SyntheticReleaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(OpenBankDirectory(&error)) << error;
  }
  void TearDown() override { CloseBankDirectory(); }

  // A code that is not found gives index -1, which fails the expectation, and GetBankByIndex(-1)
  // then returns the all-zero record, so the field checks that follow fail instead of reading past
  // the block.
  static TBankRecord Bank(const char* blz) {
    const Integer index = GetBankIndexByString(blz);
    EXPECT_GT(index, 0) << blz;
    return GetBankByIndex(index);
  }
};

// The expected codes are listed in ascending order because the directory keeps records sorted by
// code; index i + 1 must hold expected[i].
TEST_F(SyntheticReleaseTest, HoldsTheBankRecordsSorted) {
  const std::vector<uint32_t> expected = {10020000, 20000001, 20000002,
                                          20000003, 30000000, 50000000,
                                          80000000, 89999999};
  ASSERT_EQ(GetBankAnzahl(), static_cast<Integer>(expected.size()));
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(uint32_t{GetBankByIndex(static_cast<Integer>(i + 1)).Blz}, expected[i]);
  }
  // The block must hold exactly these eight records and no trailing bytes.
  EXPECT_EQ(BankDataSize(), expected.size() * kBankRecordSize);
}

TEST_F(SyntheticReleaseTest, FieldsOfSelectedBanks) {
  // The bank record wins over the branch line of the same code.
  const TBankRecord central = Bank("30000000");
  EXPECT_EQ(uint32_t{central.Plz}, 40212u);
  EXPECT_EQ(BankText(central.Ort), "D\xFCsseldorf");
  EXPECT_EQ(central.Rule, 140);  // "E0"
  EXPECT_EQ(uint32_t{central.RecordNo}, 10u);
  EXPECT_EQ(uint16_t{central.IbanRule}, 99);
  EXPECT_EQ(central.IbanRuleVersion, 0);
  EXPECT_EQ(BankText(central.Bic), "TESTDEDDXXX");

  const TBankRecord landesbank = Bank("50000000");
  EXPECT_EQ(uint32_t{landesbank.Plz}, 1067u);
  EXPECT_EQ(BankText(landesbank.Name58),
            "Landesbank Teststadt - Girozentrale -");
  EXPECT_EQ(BankText(landesbank.Name27), "Landesbank Test - E 1 -");
  EXPECT_EQ(BankText(landesbank.Name20), "Landesbank Test - E");
  EXPECT_EQ(BankText(landesbank.Bic), "LATEDE8D");
  EXPECT_EQ(landesbank.Rule, 101);  // "A1"
  // A bank with DeleteFlag 1 is still found by its code.
  EXPECT_EQ(landesbank.DeleteFlag, 1);
  EXPECT_EQ(uint16_t{landesbank.IbanRule}, 55);

  const TBankRecord last = Bank("89999999");
  EXPECT_EQ(BankText(last.Name20), "UniCredit Bank-HypoV");
  EXPECT_EQ(last.Rule, 139);  // "D9"
  // A bank without a PAN stores 0, which is why 89999999 appears in the list for "0" below.
  EXPECT_EQ(uint32_t{last.Pan}, 0u);
  EXPECT_EQ(BankText(last.Bic), "");
}

// Each record's SuccessorBlz names the next code of the chain, and the last link stores 0; the
// change marks are 'D', 'M' and 'A' along the chain.
TEST_F(SyntheticReleaseTest, SuccessorChain) {
  const TBankRecord old_bank = Bank("20000001");
  EXPECT_EQ(old_bank.ChangeMark, 'D');
  EXPECT_EQ(uint32_t{old_bank.SuccessorBlz}, 20000002u);
  const TBankRecord middle = Bank("20000002");
  EXPECT_EQ(middle.ChangeMark, 'M');
  EXPECT_EQ(middle.DeleteFlag, 1);
  EXPECT_EQ(uint32_t{middle.SuccessorBlz}, 20000003u);
  const TBankRecord new_bank = Bank("20000003");
  EXPECT_EQ(new_bank.ChangeMark, 'A');
  EXPECT_EQ(uint32_t{new_bank.SuccessorBlz}, 0u);
  EXPECT_EQ(uint16_t{new_bank.IbanRule}, 5);
  EXPECT_EQ(new_bank.IbanRuleVersion, 1);
  EXPECT_EQ(BankText(new_bank.Name20), "Nordbank neu");
}

TEST_F(SyntheticReleaseTest, PanLists) {
  // Codes with the same PAN come back in directory order joined by '+', so 30000000 precedes
  // 50000000.
  EXPECT_EQ(GetBlzByPan("30000"), "30000000+50000000");
  // "0" matches every bank stored without a PAN.
  EXPECT_EQ(GetBlzByPan("0"), "20000001+20000002+80000000+89999999");
  EXPECT_EQ(GetBlzByPan("10020"), "10020000");
}

// These values come from CurrentRelease and not from the directory lookups.
TEST_F(SyntheticReleaseTest, ReleaseDescription) {
  const ReleaseInfo& info = CurrentRelease();
  EXPECT_STREQ(info.id, "9001");
  EXPECT_STREQ(info.version_text,
               "Version vom 20.02.14 (BLZ-Stand: 03.03.14) Rev 7");
  EXPECT_EQ(info.year, 2014);
  EXPECT_EQ(info.quarter, 1);
  EXPECT_EQ(info.revision, 7);
  EXPECT_EQ(info.build_date.day, 20);
  EXPECT_EQ(info.build_date.month, 2);
  // 3 March 2014 and 8 June 2014 as days since 30 December 1899.
  EXPECT_EQ(info.valid_from, 41701.0);
  EXPECT_EQ(info.valid_until, 41798.0);
}

}  // namespace
}  // namespace vel
