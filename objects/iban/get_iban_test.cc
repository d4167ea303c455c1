// GetIban's three treatments against the real bank directory of 2013-09-09.
#include "objects/iban/get_iban.h"

#include <string>

#include <gtest/gtest.h>

#include "objects/check/bank_directory.h"
#include "objects/iban/iban_test_fixture.h"
#include "objects/iban/iban_test_support.h"

namespace vel {
namespace {

// Accepts every account, so that the sub-account decision sees accounts the
// real account test would already have refused.
class AcceptingCheckClass : public DirectoryCheckClass {
 public:
  Integer TestBlzKto(const std::string&, const std::string&) const override {
    return 0;
  }
};

// The paper form, written here independently: a blank after every fourth
// character of the IBAN part.
std::string Grouped(const std::string& iban) {
  std::string out;
  for (size_t i = 0; i < iban.size(); ++i) {
    if (i > 0 && i % 4 == 0) out.push_back(' ');
    out.push_back(iban[i]);
  }
  return out;
}

class GetIbanTest : public BankDirectoryTest {
 protected:
  std::string Iban(const std::string& bank_code, const std::string& account,
                   bool formatted = false) const {
    return GetIban(check_class_, bank_code, account, formatted);
  }
};

TEST_F(GetIbanTest, PlainConstruction) {
  ASSERT_EQ(ReferenceGermanIban("10000000", "0000001234"),
            "DE30100000000000001234");
  EXPECT_EQ(Iban("10000000", "1234"), "DE30100000000000001234");
  EXPECT_EQ(Iban("10000000", "1234", true), "DE30 1000 0000 0000 0012 34");
  EXPECT_EQ(Iban(" 10000000\t", " 1234 "), "DE30100000000000001234");
  // Nothing is validated without a treatment.
  EXPECT_EQ(Iban("12345678", "12345678901"),
            ReferenceGermanIban("12345678", "12345678901"));
  EXPECT_EQ(Iban("12345678", "12345678901").size(), 23u);
  const std::string nine = Iban("12345678-", "1");
  EXPECT_EQ(nine.substr(0, 2), "DE");
  EXPECT_EQ(nine.substr(4), "12345678-0000000001");
  EXPECT_EQ(Iban("99999999", "1"), ReferenceGermanIban("99999999", "0000000001"));
}

TEST_F(GetIbanTest, RuleTreatment) {
  const std::string expected =
      ReferenceGermanIban("10010010", "1234572123") + "~PBNKDEFF100";
  EXPECT_EQ(Iban("10010010*", "1234572123"), expected);
  EXPECT_EQ(Iban(" 10010010*ignored ", "1234572123 "), expected);
  EXPECT_EQ(Iban("10010010*", "1234572123", true),
            Grouped(ReferenceGermanIban("10010010", "1234572123")) +
                "~PBNKDEFF100");
  // Errors of the rules are never formatted.
  EXPECT_EQ(Iban("10010010*", "12345678901"), "*11");
  EXPECT_EQ(Iban("10010010*", "1234572124", true), "*13");
  EXPECT_EQ(Iban("10010222*", "1234578123", true), "*24 NS");
  EXPECT_EQ(Iban("99999999*", "1"), "*-1");
}

TEST_F(GetIbanTest, AccountTestTreatment) {
  struct Case {
    const char* bank_code;
    const char* account;
    const char* iban_account;  // the account the IBAN carries
    const char* error;         // or the error
  };
  const Case cases[] = {
      {"10010010+", "1234572123", "1234572123", nullptr},
      {"10010010+", "1234572124", nullptr, "*13"},
      {"10010010+", "12345678901", nullptr, "*11"},
      {"10010010+", "12a", nullptr, "*12"},
      {"99999999+", "1234572123", nullptr, "*-1"},
      {"25960192+", "1234567890", nullptr, "*-1"},  // deleted bank
      {"10010424+", "1234567890", "1234567890", nullptr},  // method 09: 3
      // Method 13: the readings of a sub-account number.
      {"10040000+", "0012346302", nullptr, "*24 UN"},
      {"10040000+", "0012346300", "0012346300", nullptr},
      {"10040000+", "0012345676", "1234567600", nullptr},
      {"10040000+", "0012345670", nullptr, "*13"},  // the account test fails
      // Method 24 has no sub-accounts: the account stays as it is.
      {"10010010+", "0012345673", "0012345673", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.bank_code) + " " + c.account);
    const std::string result = Iban(c.bank_code, c.account);
    if (c.error != nullptr) {
      EXPECT_EQ(result, c.error);
    } else {
      EXPECT_EQ(result, ReferenceGermanIban(std::string(c.bank_code, 8),
                                            c.iban_account));
    }
  }
}

TEST_F(GetIbanTest, SubAccountDecisionTable) {
  // With an account test that accepts everything, all four rows of the
  // decision table are reached.
  const AcceptingCheckClass accepting;
  struct Case {
    const char* account;
    const char* iban_account;
    const char* error;
  };
  const Case cases[] = {
      {"0012346302", nullptr, "*24 UN"},
      {"0012346300", "0012346300", nullptr},
      {"0012345676", "1234567600", nullptr},
      {"0012345670", nullptr, "*24 I3"},
      {"0000000000", nullptr, "*24 I1"},
      {"1234567890", "1234567890", nullptr},
  };
  for (const Case& c : cases) {
    const std::string result = GetIban(accepting, "10040000+", c.account, true);
    if (c.error != nullptr) {
      EXPECT_EQ(result, c.error) << c.account;
    } else {
      EXPECT_EQ(result, Grouped(ReferenceGermanIban("10040000", c.iban_account)))
          << c.account;
    }
  }
}

TEST_F(GetIbanTest, CorrectSubAndGetIbanDifferWhereBothReadingsAreValid) {
  const std::string account = "0012346302";
  // The rules take reading B ...
  EXPECT_EQ(GetIban(check_class_, "10040000*", account, false),
            ReferenceGermanIban("10040000", "1234630200") + "~COBADEFFXXX");
  // ... the account-test treatment refuses.
  EXPECT_EQ(GetIban(check_class_, "10040000+", account, false), "*24 UN");
}

}  // namespace
}  // namespace vel
