// GetIban through the account-check service class of the data package: its
// TestBlzKto and GetRule must lead the rules to the same results as the
// directory-based stand-in the other IBAN tests use, for every bank of the
// 2013-09-09 release.
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "objects/check/bank_directory.h"
#include "objects/check/vel_check_object.h"
#include "objects/data/release_data.h"
#include "objects/iban/get_iban.h"
#include "objects/iban/iban_test_fixture.h"
#include "objects/iban/iban_test_support.h"

namespace vel {
namespace {

using CheckObjectIbanTest = BankDirectoryTest;

TEST_F(CheckObjectIbanTest, SameResultsAsTheStandInForEveryBank) {
  const TVelCheckObjectClass check_class(CurrentRelease());
  const DirectoryCheckClass stand_in;
  const char* accounts[] = {"1234567890", "0012345676", "0000123455",
                            "1116123454", "0998000000", "36"};
  int ibans = 0;
  for (Integer i = 1; i <= GetBankAnzahl(); ++i) {
    char bank_code[9];
    std::snprintf(bank_code, sizeof bank_code, "%08u", GetBankByIndex(i).Blz);
    for (const char* account : accounts) {
      for (const char* treatment : {"*", "+"}) {
        const std::string blz = std::string(bank_code) + treatment;
        const std::string through_slot =
            check_class.GetIban(blz, account, false);
        ASSERT_EQ(through_slot, GetIban(stand_in, blz, account, false))
            << blz << " " << account;
        if (through_slot[0] != '*') ++ibans;
      }
    }
  }
  // Enough of the calls must have produced an IBAN for the comparison to
  // mean something.
  EXPECT_GT(ibans, 2000);
}

}  // namespace
}  // namespace vel
