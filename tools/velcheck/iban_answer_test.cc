/*
 * Table-driven tests of the IBAN helpers: the bank code and account forms, the treatment suffixes
 * and names, how each kind of derivation answer is read, and that refusal descriptions differ.
 */
#include "tools/velcheck/iban_answer.h"

#include <gtest/gtest.h>

#include <set>

namespace vel {
namespace {

TEST(IbanAnswerTest, BankCodeForm) {
  EXPECT_TRUE(IsBankCodeForm("37040044"));
  EXPECT_TRUE(IsBankCodeForm("00000000"));
  // Wrong length, a non-digit, a ninth treatment character, a leading blank and a sign are each
  // rejected.
  for (const char* bad : {"", "3704004", "370400440", "3704004x", "37040044+",
                          " 3704004", "-3704004"}) {
    EXPECT_FALSE(IsBankCodeForm(bad)) << bad;
  }
}

TEST(IbanAnswerTest, AccountFormCodes) {
  // "1234567890a" shows that the length check comes first (11, not 12); "0000000001" is fine
  // because one digit is non-zero.
  const std::pair<const char*, int> cases[] = {
      {"1234", 0},         {"0532013000", 0}, {"0000000001", 0},
      {"", 14},            {"0", 14},         {"0000000000", 14},
      {"12345678901", 11}, {"1234567890a", 11}, {"12a", 12},
      {" 1", 12},          {"-1", 12},        {"1.0", 12},
  };
  for (const auto& [account, code] : cases) {
    EXPECT_EQ(AccountFormCode(account), code) << account;
  }
}

TEST(IbanAnswerTest, Treatments) {
  EXPECT_STREQ(TreatmentSuffix(IbanTreatment::kNone), "");
  EXPECT_STREQ(TreatmentSuffix(IbanTreatment::kRules), "*");
  EXPECT_STREQ(TreatmentSuffix(IbanTreatment::kCheck), "+");
  EXPECT_STREQ(TreatmentName(IbanTreatment::kNone), "none");
  EXPECT_STREQ(TreatmentName(IbanTreatment::kRules), "rules");
  EXPECT_STREQ(TreatmentName(IbanTreatment::kCheck), "check");
}

TEST(IbanAnswerTest, ReadsAnswers) {
  using K = IbanAnswer::Kind;
  struct Case {
    std::string result;
    K kind;
    std::string iban;
    std::optional<std::string> bic;
    std::optional<int> code;
  };
  // Blanks of the paper form are kept, a trailing "~" gives an empty BIC that is present, and "*",
  // "*-", "*1234567" and the empty answer are refused without a code.
  const Case cases[] = {
      {"DE30100000000000001234", K::kIban, "DE30100000000000001234", {}, {}},
      {"DE30 1000 0000 0000 0012 34", K::kIban, "DE30 1000 0000 0000 0012 34", {}, {}},
      {"DE89370400440532013000~COBADEFFXXX", K::kIban, "DE89370400440532013000",
       "COBADEFFXXX", {}},
      {"DE89 3704 0044 0532 0130 00~", K::kIban, "DE89 3704 0044 0532 0130 00",
       "", {}},
      {"*13", K::kRefused, "", {}, 13},
      {"*-1", K::kRefused, "", {}, -1},
      {"*11", K::kRefused, "", {}, 11},
      {"*24 NS", K::kRefused, "", {}, {}},
      {"*24 UN", K::kRefused, "", {}, {}},
      {"*I4", K::kRefused, "", {}, {}},
      {"*", K::kRefused, "", {}, {}},
      {"*-", K::kRefused, "", {}, {}},
      {"*1234567", K::kRefused, "", {}, {}},
      {"", K::kRefused, "", {}, {}},
      {"-999", K::kDataError, "", {}, -999},
      {"-998", K::kDataError, "", {}, -998},
  };
  for (const auto& c : cases) {
    const IbanAnswer answer = InterpretIbanResult(c.result);
    EXPECT_EQ(answer.kind, c.kind) << c.result;
    EXPECT_EQ(answer.iban, c.iban) << c.result;
    EXPECT_EQ(answer.bic, c.bic) << c.result;
    EXPECT_EQ(answer.code, c.code) << c.result;
    // The refusal field holds the whole answer only when the answer is refused.
    EXPECT_EQ(answer.refusal, c.kind == K::kRefused ? c.result : "") << c.result;
  }
}

TEST(IbanAnswerTest, DescribesEachRefusalDifferently) {
  std::set<std::string> texts;
  // Nine inputs, including an unknown refusal and the empty answer; a set size of nine requires
  // each to get its own text.
  for (const char* refusal :
       {"*24 NS", "*24 UN", "*24 I1", "*24 I2", "*24 I3", "*I4",
        "*IBAN-Regeln fehlen in dieser Datenversion", "*99 ZZ", ""}) {
    const std::string text = DescribeIbanRefusal(refusal);
    EXPECT_FALSE(text.empty()) << refusal;
    texts.insert(text);
  }
  EXPECT_EQ(texts.size(), 9u);
  // I5 and I6 share the texts of I1 and I2.
  EXPECT_EQ(DescribeIbanRefusal("*24 I5"), DescribeIbanRefusal("*24 I1"));
  EXPECT_EQ(DescribeIbanRefusal("*24 I6"), DescribeIbanRefusal("*24 I2"));
}

}  // namespace
}  // namespace vel
