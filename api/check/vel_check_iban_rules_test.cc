// Every IBAN rule of the release of 2013-09-09 through the exported
// VelCheckGetIban with "*", as a program calls it: the library is loaded
// with dlopen after VELCHECK_CONF names a data directory holding SERV1309.
// The expected IBANs carry check digits computed here, independently of
// the library.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "base/test_package_dir.h"
#include "objects/iban/iban_rule_cases.h"

namespace vel {
namespace {

// "DE", check digits by ISO 7064 MOD 97-10 over bank code, account and
// "DE00" as digits, bank code, account.
std::string ExpectedIban(const std::string& bank_code, const std::string& account) {
  const std::string digits = bank_code + account + "131400";
  int remainder = 0;
  for (char c : digits) remainder = (remainder * 10 + (c - '0')) % 97;
  const int check = 98 - remainder;
  return "DE" + std::string(1, static_cast<char>('0' + check / 10)) +
         std::string(1, static_cast<char>('0' + check % 10)) + bank_code + account;
}

using GetIbanFunc = const char* (*)(const char*, const char*, int);
using TestIbanFunc = int (*)(const char*);

TEST(VelCheckIbanRulesTest, EveryRuleThroughTheCInterface) {
  TestPackageDir dir;
  dir.Add(PACKAGE_1309, "SERV1309.lbd");
  setenv("VELCHECK_CONF", dir.config().c_str(), 1);
  void* library = dlopen(VEL_CHECK_LIBRARY, RTLD_NOW);
  ASSERT_NE(library, nullptr) << dlerror();
  auto get_iban = reinterpret_cast<GetIbanFunc>(dlsym(library, "VelCheckGetIban"));
  auto test_iban = reinterpret_cast<TestIbanFunc>(dlsym(library, "VelCheckTestIban"));
  ASSERT_NE(get_iban, nullptr);
  ASSERT_NE(test_iban, nullptr);

  int rules_built = 0;
  for (const RuleCase& c : kRuleCases) {
    SCOPED_TRACE(std::string("rule ") + std::to_string(c.rule) + " " +
                 c.bank_code + " " + c.account + ": " + c.why);
    const std::string result =
        get_iban((std::string(c.bank_code) + "*").c_str(), c.account, 0);
    if (c.bic[0] == '*') {
      EXPECT_EQ(result, c.bic);
      continue;
    }
    const std::string iban = ExpectedIban(c.iban_bank_code, c.iban_account);
    EXPECT_EQ(result, iban + "~" + c.bic);
    EXPECT_EQ(test_iban(iban.c_str()), 0);
    ++rules_built;
  }
  EXPECT_GT(rules_built, 50);
  dlclose(library);
}

}  // namespace
}  // namespace vel
