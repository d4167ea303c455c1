// The IBAN rules and GetIban against the real bank directory of 2013-09-09.
// Every expected IBAN is built by the test's own mod-97 computation
// (ReferenceGermanIban) from the bank code and account number the rule must
// arrive at.
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "objects/check/bank_directory.h"
#include "objects/iban/get_iban.h"
#include "objects/iban/iban_rules.h"
#include "objects/iban/iban_rule_cases.h"
#include "objects/iban/iban_test_fixture.h"
#include "objects/iban/iban_test_support.h"

namespace vel {
namespace {

class ReleaseTest : public BankDirectoryTest {
 protected:
  static int IbanRuleOf(const std::string& bank_code) {
    const Integer index = GetBankIndexByString(bank_code);
    return index < 0 ? -1 : GetBankByIndex(index).IbanRule;
  }
};

TEST_F(ReleaseTest, RulesEndToEnd) {
  for (const RuleCase& c : kRuleCases) {
    SCOPED_TRACE(std::string("rule ") + std::to_string(c.rule) + " " +
                 c.bank_code + " " + c.account + ": " + c.why);
    ASSERT_EQ(IbanRuleOf(c.bank_code), c.rule) << "release data changed";
    const std::string result =
        GetIban(check_class_, std::string(c.bank_code) + "*", c.account, false);
    if (c.bic[0] == '*') {
      EXPECT_EQ(result, c.bic);
    } else {
      EXPECT_EQ(result, ReferenceGermanIban(c.iban_bank_code, c.iban_account) +
                            "~" + c.bic);
    }
  }
}

TEST_F(ReleaseTest, EveryRuleOfTheReleaseHasACase) {
  std::set<int> covered;
  for (const RuleCase& c : kRuleCases) covered.insert(c.rule);
  std::set<int> used;
  for (Integer i = 1; i <= GetBankAnzahl(); ++i) {
    used.insert(GetBankByIndex(i).IbanRule);
  }
  EXPECT_EQ(used.size(), 54u);
  for (int rule : used) EXPECT_TRUE(covered.count(rule)) << "rule " << rule;
}

TEST_F(ReleaseTest, ConvertLeavesTheValuesTheIbanIsBuiltFrom) {
  std::string bank_code = " 68351976 ";
  std::string account = "1116123454 ";
  EXPECT_EQ(Convert(check_class_, bank_code, account), "SOLADES1SFH");
  EXPECT_EQ(bank_code, "68351557");
  EXPECT_EQ(account, "3047123454");

  // Rule 36: not refused (between the first two ranges); the values change
  // even though the new account then fails its check digit.
  bank_code = "20050000";
  account = "0000123456";
  EXPECT_EQ(Convert(check_class_, bank_code, account), "*13");
  EXPECT_EQ(bank_code, "21050000");
  EXPECT_EQ(account, "0123456000");

  // Moved in from temporaries: GCC 12 at -O3 warns falsely (-Wrestrict)
  // about assigning a literal to these strings here.
  bank_code = std::string("99999999");
  account = std::string("1");
  EXPECT_EQ(Convert(check_class_, bank_code, account), "*-1");
}

// An account test that refuses everything shows which rules test the
// account and which do not.
class RejectingCheckClass : public DirectoryCheckClass {
 public:
  Integer TestBlzKto(const std::string&, const std::string&) const override {
    return 13;
  }
};

TEST_F(ReleaseTest, RulesThatSkipTheAccountTest) {
  const RejectingCheckClass rejecting;
  struct Case {
    const char* bank_code;
    const char* account;
    const char* expected;
  };
  const Case cases[] = {
      {"62220000*", "1234567890",
       "DE96500604000000011404~GENODEFFXXX"},         // rule 41
      {"35060190*", "55111", nullptr},                 // rule 26, listed
      {"32060362*", "4444", nullptr},                  // rule 27, listed
      {"13091054*", "9999999999", nullptr},            // rule 30, listed
      {"30060010*", "1234956789", nullptr},            // rule 49, rotated
      {"10010010*", "1234572123", "*13"},              // rule 0 tests
      {"35060190*", "1234567892", "*13"},              // rule 26, other
      {"30060010*", "36", "*13"},                      // rule 49, mapped
  };
  for (const Case& c : cases) {
    const std::string result = GetIban(rejecting, c.bank_code, c.account, false);
    if (c.expected != nullptr) {
      EXPECT_EQ(result, c.expected) << c.bank_code << " " << c.account;
    } else {
      EXPECT_EQ(result, GetIban(check_class_, c.bank_code, c.account, false))
          << c.bank_code << " " << c.account;
      EXPECT_NE(result[0], '*') << c.bank_code << " " << c.account;
    }
  }
  ASSERT_EQ(ReferenceGermanIban("50060400", "0000011404"),
            "DE96500604000000011404");
}

TEST_F(ReleaseTest, DetermineBicFollowsSuccessors) {
  struct Case {
    const char* bank_code;
    bool check_account;
    const char* expected;
  };
  const Case cases[] = {
      // Announced for deletion, successor 13061078.
      {"13061088", true, "GENODEF1HWI"},
      {"13061088", false, "GENODEF1HWI"},
      // Deleted with successor 25060180: refused by the account test.
      {"25960192", true, "*-1"},
      {"25960192", false, "HALLDE2HXXX"},
      // Deleted without successor: its own BIC when not tested.
      {"15061658", true, "*-1"},
      {"15061658", false, "GENODEF1STG"},
      // Not in the directory.
      {"99999999", true, "*-1"},
      {"99999999", false, "*I4"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DetermineBic(check_class_, c.bank_code, "1234567897",
                           c.check_account),
              c.expected)
        << c.bank_code << (c.check_account ? " with" : " without") << " test";
  }
}

TEST_F(ReleaseTest, DetermineBicWithoutTestStillWantsTenDigits) {
  EXPECT_EQ(DetermineBic(check_class_, "10010010", "12345678901", false),
            "*11");
  EXPECT_EQ(DetermineBic(check_class_, "10010010", "12345x7890", false),
            "*12");
  EXPECT_EQ(DetermineBic(check_class_, "10010010", "1234567890", false),
            "PBNKDEFF100");
}

TEST_F(ReleaseTest, CorrectSubDecisionTable) {
  struct Case {
    const char* bank_code;  // check-digit method in the comment
    const char* account;
    const char* expected;
  };
  const Case cases[] = {
      {"10040000", "0012346302", "1234630200"},  // 13: both valid -> B
      {"10040000", "0012346300", "0012346300"},  // 13: only A
      {"10040000", "0012345676", "1234567600"},  // 13: only B
      {"10040000", "0012345670", "*13"},         // 13: neither
      {"10070000", "0001230200", "0123020000"},  // 63: both valid -> B
      {"10070000", "0001230002", "0123000200"},  // 63: only B
      {"10070000", "0012300100", "*13"},         // 63: neither
      {"10080000", "0012300600", "0012300600"},  // 76: only A
      {"10080000", "0012300000", "*13"},         // 76: neither
      {"10040000", "0000000000", "*24 I5"},      // no digits in reading A
      {"10040000", "00abcdefgh", "*24 I5"},
      {"10040000", "1234567890", "1234567890"},  // does not begin 00
      {"10010010", "0012345670", "0012345670"},  // method 24
      {"99999999", "0012345670", "0012345670"},  // unknown bank
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CorrectSub(c.bank_code, c.account), c.expected)
        << c.bank_code << " " << c.account;
  }
}

}  // namespace
}  // namespace vel
