/*
 * Tests the length lookup, including case, empty and one-letter keys. Also tests that
 * CheckIbanFormat reports the expected problem kind for valid, mis-sized, foreign and badly typed
 * IBANs.
 */
#include "tools/velcheck/iban_formats.h"

#include <gtest/gtest.h>

namespace vel {
namespace {

TEST(IbanFormatsTest, RegistryLengths) {
  // The lowercase, empty and one-letter keys show that the lookup wants exactly two capital
  // letters and does not match prefixes.
  const std::pair<const char*, std::optional<int>> cases[] = {
      {"DE", 22}, {"GB", 22}, {"AD", 24}, {"YE", 30}, {"NO", 15},
      {"LC", 32}, {"RU", 33}, {"XX", std::nullopt}, {"de", std::nullopt},
      {"", std::nullopt}, {"D", std::nullopt},
  };
  for (const auto& [country, length] : cases) {
    EXPECT_EQ(IbanLengthOf(country), length) << country;
  }
}

TEST(IbanFormatsTest, CountryAndLengthAreChecked) {
  using Kind = IbanFormatProblem::Kind;
  // The lowercase grouped IBAN must pass, because blanks are dropped and letters upper-cased
  // before the country and length are checked.
  const std::pair<const char*, Kind> cases[] = {
      {"DE89370400440532013000", Kind::kNone},
      {"de89 3704 0044 0532 0130 00", Kind::kNone},
      {"GB29NWBK60161331926819", Kind::kNone},
      {"DE863704004405320130", Kind::kLength},        // 20 characters
      {"GB29NWBK601613319268191234", Kind::kLength},  // 26 characters
      {"XX46370400440532013000", Kind::kCountry},
      {"4689370400440532013000", Kind::kCountry},
      {"", Kind::kCountry},
      {"DE89-3704", Kind::kCharacters},
  };
  for (const auto& [iban, kind] : cases) {
    const IbanFormatProblem problem = CheckIbanFormat(iban);
    EXPECT_EQ(problem.kind, kind) << iban;
    // A text must be present for every problem kind and absent for kNone.
    EXPECT_EQ(problem.text.empty(), kind == Kind::kNone) << iban;
    if (kind != Kind::kNone) {
      // Every problem text must start with "IBAN" and must never contain the word "Kontonummer".
      EXPECT_EQ(problem.text.find("Kontonummer"), std::string::npos) << iban;
      EXPECT_EQ(problem.text.rfind("IBAN", 0), 0u) << problem.text;
    }
  }
  // Pins the exact length message: the registry length 22 and the counted length 20.
  EXPECT_EQ(CheckIbanFormat("DE863704004405320130").text,
            "IBAN ist ung\xFCltig: eine IBAN aus DE hat 22 Stellen, diese hat 20");
}

}  // namespace
}  // namespace vel
