// The IBAN rules on a small synthetic release (see
// testdata/write_synthetic_banks.cmake) for what the real release does not
// contain: long successor chains, a cycle, a missing successor, unknown
// rule numbers, rule 50 and a bank without BIC. Every bank there uses
// check-digit method 09, so any account number passes the account test.
#include <string>

#include <gtest/gtest.h>

#include "objects/check/bank_directory.h"
#include "objects/iban/get_iban.h"
#include "objects/iban/iban_rules.h"
#include "objects/iban/iban_test_fixture.h"
#include "objects/iban/iban_test_support.h"

namespace vel {
namespace {

using SyntheticReleaseTest = BankDirectoryTest;

TEST_F(SyntheticReleaseTest, SuccessorChains) {
  struct Case {
    const char* bank_code;
    const char* expected;
    const char* why;
  };
  const Case cases[] = {
      {"30000000", "ENDADE33XXX", "100 links are followed"},
      {"30000050", "ENDADE33XXX", "from the middle of the chain"},
      {"30000100", "ENDADE33XXX", "end of the chain"},
      {"31000000", "*I4", "101 links are too many"},
      {"31000001", "ENDBDE33XXX", "the same chain from its second link"},
      {"32000000", "*I4", "successor missing from the directory"},
      {"34000000", "*I4", "a cycle ends after 100 links"},
  };
  for (const Case& c : cases) {
    for (bool check_account : {true, false}) {
      EXPECT_EQ(DetermineBic(check_class_, c.bank_code, "1234567890",
                             check_account),
                c.expected)
          << c.bank_code << ": " << c.why;
    }
    // Through GetIban the error replaces the IBAN.
    const std::string result =
        GetIban(check_class_, std::string(c.bank_code) + "*", "1234567890",
                false);
    if (c.expected[0] == '*') {
      EXPECT_EQ(result, c.expected) << c.bank_code;
    } else {
      EXPECT_EQ(result, ReferenceGermanIban(c.bank_code, "1234567890") + "~" +
                            c.expected)
          << c.bank_code;
    }
  }
}

TEST_F(SyntheticReleaseTest, RuleNumbers) {
  struct Case {
    const char* bank_code;
    const char* iban_bank_code;
    const char* bic;
  };
  const Case cases[] = {
      {"33000000", "", "*1"},                   // rule 55
      {"33000001", "", "*1"},                   // rule 9999
      {"33000002", "33000002", "RULEDE33054"},  // rule 54, highest known
      {"28252760", "28550000", "MERGDE22XXX"},  // rule 50
      {"10020000", "", "*24 NS"},               // rule 20 refuses the code
      {"50040033", "", "*24 NS"},               // rule 5 refuses the code
      {"28550000", "28550000", "MERGDE22XXX"},  // rule 0
  };
  for (const Case& c : cases) {
    const std::string result = GetIban(
        check_class_, std::string(c.bank_code) + "*", "1234567890", false);
    if (c.bic[0] == '*') {
      EXPECT_EQ(result, c.bic) << c.bank_code;
    } else {
      EXPECT_EQ(result,
                ReferenceGermanIban(c.iban_bank_code, "1234567890") + "~" +
                    c.bic)
          << c.bank_code;
    }
  }
}

TEST_F(SyntheticReleaseTest, EmptyBicLeavesTheSeparator) {
  const std::string iban = ReferenceGermanIban("35000000", "0000001234");
  EXPECT_EQ(GetIban(check_class_, "35000000*", "1234", false), iban + "~");
  std::string grouped;
  for (size_t i = 0; i < iban.size(); ++i) {
    if (i > 0 && i % 4 == 0) grouped.push_back(' ');
    grouped.push_back(iban[i]);
  }
  EXPECT_EQ(GetIban(check_class_, "35000000*", "1234", true), grouped + "~");
}

TEST_F(SyntheticReleaseTest, RotationWithoutTestRefusesWhatIsNoAccount) {
  // Rule 49 is not in this release; its no-test branch is reached through
  // DetermineBic directly: a rotated text that is no account number must
  // not become an IBAN.
  EXPECT_EQ(DetermineBic(check_class_, "28550000", "9x78901234", false),
            "*12");
  EXPECT_EQ(DetermineBic(check_class_, "28550000", "96789012345", false),
            "*11");
}

}  // namespace
}  // namespace vel
