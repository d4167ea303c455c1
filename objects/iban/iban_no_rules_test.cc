// A release built from a central-bank file without IBAN rules (168-character
// records, testdata of the bank-data build): no bank's rule is known, so the
// derivation by rule answers one distinct refusal for every bank instead of
// applying rule 0. The other treatments do not depend on the rules.
#include <string>

#include <gtest/gtest.h>

#include "objects/check/bank_directory.h"
#include "objects/data/release_data.h"
#include "objects/iban/get_iban.h"
#include "objects/iban/iban_rules.h"
#include "objects/iban/iban_test_fixture.h"
#include "objects/iban/iban_test_support.h"

namespace vel {
namespace {

using NoIbanRulesTest = BankDirectoryTest;

TEST_F(NoIbanRulesTest, DerivationByRuleIsRefusedForEveryBank) {
  ASSERT_FALSE(CurrentRelease().iban_rules);
  for (const char* bank : {"10020000", "20000001", "30000000", "50000000", "89999999"}) {
    EXPECT_EQ(GetIban(check_class_, std::string(bank) + "*", "1234567890", false),
              kNoIbanRules)
        << bank;
  }
  // A bank code the directory does not know stays "*-1".
  EXPECT_EQ(GetIban(check_class_, "10000000*", "1234567890", false), kUnknownBank);
  // Without the rule treatment the IBAN is built as always.
  EXPECT_EQ(GetIban(check_class_, "10020000", "1234567890", false),
            "DE71100200001234567890");
}

}  // namespace
}  // namespace vel
