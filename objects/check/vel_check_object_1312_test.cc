// The account-check service against the real release of 2013-12-09, the
// first that assigns a method newer than E0: bank 50131000 uses E1.
#include <gtest/gtest.h>

#include "objects/check/bank_directory.h"
#include "objects/check/check_digits.h"
#include "objects/check/vel_check_object.h"
#include "objects/data/release_data.h"

namespace vel {
namespace {

TEST(CheckObject1312Test, BankWithMethodE1IsChecked) {
  std::string error;
  ASSERT_TRUE(OpenBankDirectory(&error)) << error;
  const TVelCheckObjectClass check_class(CurrentRelease());
  EXPECT_EQ(CurrentRelease().method_edition, MethodEdition::k2013);
  EXPECT_EQ(check_class.GetRule("50131000"), MethodNumber("E1"));
  // The central bank's worked example of E1 and its test accounts.
  EXPECT_EQ(check_class.TestBlzKto("50131000", "0134211909"), kCheckValid);
  EXPECT_EQ(check_class.TestBlzKto("50131000", "0100041104"), kCheckValid);
  EXPECT_EQ(check_class.TestBlzKto("50131000", "0134211908"),
            kCheckWrongCheckDigit);
  EXPECT_EQ(check_class.TestBlzKto("50131000", "0987402008"),
            kCheckWrongCheckDigit);
  EXPECT_EQ(check_class.GetErrorMessage(
                check_class.TestBlzKto("50131000", "0150013107")),
            "Kontonummer ist ung\xFCltig (falsche Pr\xFC" "fziffer)");
  CloseBankDirectory();
}

}  // namespace
}  // namespace vel
