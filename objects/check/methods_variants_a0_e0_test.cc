#include <gtest/gtest.h>

#include "objects/check/check_digits.h"
#include "objects/check/method_test_case.h"

namespace vel {
namespace {

TEST(VariantMethodsA0ToD9Test, CatalogueExamples) {
  const MethodCase cases[] = {
      {"A0", "0000000999", kCheckNotPossible},
      {"A0", "4875749118", kCheckValid},
      {"A0", "4875749119", kCheckWrongCheckDigit},
      {"A1", "1078666617", kCheckValid},  // ten digits
      {"A1", "0013340187", kCheckValid},  // eight digits
      {"A1", "0123456789", kCheckNeedEightOrTen},
      {"A1", "0001234567", kCheckNeedEightOrTen},
      {"A4", "3499125242", kCheckValid},  // d3 = d4 = 9
      {"A4", "2612462889", kCheckValid},
      {"B0", "0123456789", kCheckNeedTenDigits},
      {"B0", "8123456789", kCheckWrongAccountType},
      {"B0", "1234567190", kCheckNotPossible},  // d8 = 1
      {"B0", "1234567868", kCheckValid},
      {"B0", "1234567690", kCheckNotPossible},  // d8 = 6
      {"B0", "1234567869", kCheckWrongCheckDigit},
      {"B6", "0269101462", kCheckValid},  // 2691 range: method 20
      {"B6", "0123404431", kCheckValid},  // method 53 with 12345678
      {"B6", "1130445166", kCheckValid},  // method 20
      // Upper end of the 2691..2699 range: method 20 (S = 183, P = 4);
      // method 53 would want d4 = 7.
      {"B6", "0269900004", kCheckValid},
      {"B7", "0000999999", kCheckNotPossible},
      {"B7", "0006000000", kCheckNotPossible},
      {"B7", "0900000000", kCheckNotPossible},
      {"B7", "0001281718", kCheckValid},
      {"B7", "0779237609", kCheckValid},
      {"B7", "0779237608", kCheckWrongCheckDigit},
      {"B7", "0899000008", kCheckValid},  // upper end of the range
      {"B8", "5100000000", kCheckNotPossible},
      {"B8", "9010000000", kCheckNotPossible},
      {"B8", "9100000000", kCheckNotPossible},
      {"B8", "5000000000", kCheckWrongCheckDigit},
      {"B8", "9110000000", kCheckValid},  // method 20
      {"C0", "0017046557", kCheckValid},  // eight digits: method 52
      {"C0", "1358735570", kCheckValid},  // method 20
      {"C1", "5636060710", kCheckValid},
      {"C1", "5636060711", kCheckWrongCheckDigit},
      {"C1", "0720429355", kCheckValid},  // method 17
      {"C5", "0030000000", kCheckNotPossible},
      {"C5", "0050000000", kCheckNotPossible},
      {"C5", "0060000000", kCheckWrongAccountType},
      {"C5", "0000090000", kCheckWrongAccountType},
      {"C5", "0001100000", kCheckWrongAccountType},  // seven digits
      {"C5", "0900000000", kCheckWrongAccountType},
      {"C5", "2000000000", kCheckWrongAccountType},
      {"C5", "7000000000", kCheckNotPossible},
      {"C5", "8500000000", kCheckNotPossible},
      {"C5", "7100000000", kCheckWrongAccountType},
      {"C5", "8600000000", kCheckWrongAccountType},
      {"C5", "0116772326", kCheckValid},  // method 75
      {"C5", "3737504310", kCheckValid},  // method 00
      {"C5", "1399315827", kCheckValid},  // transformation check
      {"D0", "5700000000", kCheckNotPossible},
      {"D8", "0012345678", kCheckNotPossible},
      {"D8", "0123456789", kCheckWrongAccountType},
      {"D8", "0000123456", kCheckWrongAccountType},
      {"D8", "1940199530", kCheckValid},
      {"D2", "5520340930", kCheckValid},
      // In a range that 95 leaves unchecked; valid under 06 only, so 00
      // and 68 decide.
      {"D2", "0010000009", kCheckWrongCheckDigit},
  };
  ExpectCases(cases);
}

// Conditions that decide between the combined methods. Each account is
// valid under exactly one of the two methods involved (worked out below),
// so the condition shows in the result.
TEST(VariantMethodsA0ToD9Test, ConditionsChooseTheMethod) {
  const MethodCase cases[] = {
      // 8000000008 and 9000000009 are valid under 10 and 07, not under 00.
      {"A5", "8000000008", kCheckValid},  // 00 fails, d1 = 8: method 10
      {"A5", "9000000009", kCheckWrongCheckDigit},  // d1 = 9: no method 10
      {"B4", "8000000008", kCheckValid},
      {"B4", "9000000009", kCheckWrongCheckDigit},
      // 8000000003 and 7000000005 are valid under 00, not under 05.
      {"B5", "7000000005", kCheckValid},  // d1 <= 7: method 00 follows
      {"B5", "8000000003", kCheckWrongCheckDigit},
      // 0800000002 is valid under 00, not under 01.
      {"A6", "0800000002", kCheckValid},
      {"A6", "0700000002", kCheckWrongCheckDigit},
      // B2: d1 of 8 or 9 uses 00, below uses 02.
      {"B2", "8000000003", kCheckValid},
      // C3/C4: d1 = 9 uses 58 (d9..d5 only).
      {"C3", "9000000000", kCheckValid},
      {"C4", "9000000000", kCheckValid},
      {"C4", "0000000000", kCheckZeroAccount},
      // D5: S = 5*2 = 10 fails M11 (1) and M7 (4); M10 gives 0.
      {"D5", "0000000050", kCheckValid},
      // D8: d1 not 0 uses 00.
      {"D8", "8000000003", kCheckValid},
      // D0: d1d2 = 57 is not checked; other 5x numbers use method 20.
      {"D0", "5799999999", kCheckNotPossible},
      {"D0", "5800000000", kCheckWrongCheckDigit},
  };
  ExpectCases(cases);
}

// A 4 from method 95 counts as a failure inside D2.
TEST(VariantMethodsA0ToD9Test, D2TreatsNoCheckOfMethod95AsFailure) {
  // 0001501824 lies in a range method 95 does not check; method 00
  // accepts it.
  EXPECT_EQ(TestByRule("12345678", "0001501824", 95), kCheckNotPossible);
  EXPECT_EQ(TestByRule("12345678", "0001501824", MethodNumber("D2")),
            kCheckValid);
  // 0001501825 fails 00; method 68 (d1 = 0, d2 not 4) decides.
  EXPECT_EQ(TestByRule("12345678", "0001501825", MethodNumber("D2")),
            TestByRule("12345678", "0001501825", 68));
}

TEST(VariantMethodsA0ToD9Test, MethodsE3AndE4) {
  const MethodCase cases[] = {
      {"E3", "1501824", kCheckValid},     // method 00
      {"E3", "2345678909", kCheckValid},  // method 21 only
      {"E3", "1501823", kCheckValid},     // method 21 only
      {"E3", "0123456789", kCheckWrongCheckDigit},
      {"E3", "7414398260", kCheckWrongCheckDigit},
      {"E4", "1501836", kCheckValid},    // method 02
      {"E4", "1501824", kCheckValid},    // method 00 only
      {"E4", "12345007", kCheckWrongCheckDigit},
      {"E4", "87654005", kCheckWrongCheckDigit},
  };
  ExpectCasesInBothEditions(cases);
}

}  // namespace
}  // namespace vel
