#include "tools/build_bankdata/name20.h"

#include <gtest/gtest.h>

#include <string>

namespace vel {
namespace {

TEST(Name20Test, DerivesByTheDocumentedRule) {
  const struct {
    const char* short_name;
    const char* name20;
  } cases[] = {
      // Short enough: kept, trailing blanks removed.
      {"", ""},
      {"Postbank", "Postbank"},
      {"Postbank      ", "Postbank"},
      {"Sparkasse Hildesheim", "Sparkasse Hildesheim"},  // exactly 20
      // A blank right after the 20th character keeps all 20.
      {"Sparkasse Hildesheim Goslar", "Sparkasse Hildesheim"},
      // Cut before the last word that does not fit.
      {"Bankhaus L\xF6" "bbecke Berlin", "Bankhaus L\xF6" "bbecke"},
      {"Deutsche Bank Fil Berlin", "Deutsche Bank Fil"},
      // A comma or a word of punctuation left at the end goes too.
      {"Commerzbank Gf WK, Berlin", "Commerzbank Gf WK"},
      {"Landesbank Berlin - E 1 -", "Landesbank Berlin"},
      {"Raiffeisenbank / - Nord", "Raiffeisenbank"},
      // Punctuation inside a word stays.
      {"VB Nordschaumburg -alt-", "VB Nordschaumburg"},
      {"Ld Bk Hess-Th\xFCr, Gz, Dus", "Ld Bk Hess-Th\xFCr, Gz"},
      // Whole words would keep fewer than 10 characters: hard cut.
      {"UniCredit Bank-HypoVereinbk", "UniCredit Bank-HypoV"},
      {"Raiffbk Pasewalk-Strasb alt", "Raiffbk Pasewalk-Str"},
      // No blank at all: hard cut.
      {"Volksbankraiffeisenbankxyz", "Volksbankraiffeisenb"},
      // A hard cut does not leave a blank at the end.
      {"Abcdefgh            Xyzabc", "Abcdefgh"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DeriveName20(c.short_name), c.name20) << c.short_name;
  }
}

TEST(Name20Test, ResultIsAShortPrefix) {
  // Every length of a name with blanks at changing places.
  const std::string words = "Aa Bbbb Cc Ddddddd E Ffffff Gg Hhhhhhhhhh";
  for (size_t length = 0; length <= 27; ++length) {
    for (size_t shift = 0; shift + length <= words.size(); ++shift) {
      const std::string name = words.substr(shift, length);
      const std::string name20 = DeriveName20(name);
      EXPECT_LE(name20.size(), kName20Length) << name;
      EXPECT_EQ(name.compare(0, name20.size(), name20), 0) << name;
      if (name20.size() < name.size() && name.find_first_not_of(' ') != std::string::npos) {
        EXPECT_FALSE(name20.empty()) << name;
      }
    }
  }
}

}  // namespace
}  // namespace vel
