// Check-digit methods with a letter code (A0 to E4) that combine whole
// methods or variants, some with conditions on the account number. The
// letter methods with algorithms of their own (B9, C6, D1, D4, E0, E1, E2)
// and D7
// live with the individual and the single-sum methods.

#include "objects/check/check_blocks.h"
#include "objects/check/check_methods.h"

namespace vel {

// A0: d1..d7 all 0 (at most three digits): 4. Otherwise
// d9..d5 <- 2,4,8,5,10, plain, M11.
int MethodA0(BankDigits, AccountDigits d) {
  if (AccountLength(d) <= 3) return kCheckNotPossible;
  return CompareCheckDigit(M11(PlainSum<9, 5>(d, {2, 4, 8, 5, 10})), d[10]);
}

// A1: ten digits or exactly eight digits: d9..d3 <- 2,1,2,1,2,1,2, reduced,
// M10. Any other length: 19.
int MethodA1(BankDigits, AccountDigits d) {
  const int length = AccountLength(d);
  if (length != 10 && length != 8) return kCheckNeedEightOrTen;
  return CompareCheckDigit(M10(ReducedSum<9, 3>(d, {2, 1, 2, 1, 2, 1, 2})),
                           d[10]);
}

// A2: method 00, else method 04.
int MethodA2(BankDigits b, AccountDigits d) {
  return FirstValid([&] { return Method00(b, d); },
                    [&] { return Method04(b, d); });
}

// A3: method 00, else method 10.
int MethodA3(BankDigits b, AccountDigits d) {
  return FirstValid([&] { return Method00(b, d); },
                    [&] { return Method10(b, d); });
}

// A4: d3 = d4 = 9: d9..d5 <- 2,3,4,5,6, plain, M11. Otherwise
// d9..d4 <- 2,3,4,5,6,7, plain, M11; else the same sum, M7. When the
// result so far is not 0: method 93.
int MethodA4(BankDigits b, AccountDigits d) {
  int result;
  if (d[3] == 9 && d[4] == 9) {
    result = CompareCheckDigit(M11(PlainSum<9, 5>(d, {2, 3, 4, 5, 6})), d[10]);
  } else {
    const int s = PlainSum<9, 4>(d, {2, 3, 4, 5, 6, 7});
    result = FirstValid([&] { return CompareCheckDigit(M11(s), d[10]); },
                        [&] { return CompareCheckDigit(M7(s), d[10]); });
  }
  if (result == kCheckValid) return kCheckValid;
  return Method93(b, d);
}

// A5: method 00; when it fails and d1 is not 9: method 10.
int MethodA5(BankDigits b, AccountDigits d) {
  const int result = Method00(b, d);
  if (result == kCheckValid || d[1] == 9) return result;
  return Method10(b, d);
}

// A6: d2 = 8: method 00. Otherwise method 01.
int MethodA6(BankDigits b, AccountDigits d) {
  if (d[2] == 8) return Method00(b, d);
  return Method01(b, d);
}

// A7: method 00, else method 03.
int MethodA7(BankDigits b, AccountDigits d) {
  return FirstValid([&] { return Method00(b, d); },
                    [&] { return Method03(b, d); });
}

// A8: d3 = 9: X9. Otherwise d9..d4 <- 2,3,4,5,6,7, plain, M11; else
// d9..d4 <- 2,1,2,1,2,1, reduced, M10.
int MethodA8(BankDigits, AccountDigits d) {
  if (d[3] == 9) return ExceptionRuleX9(d);
  return FirstValid(
      [&] {
        return CompareCheckDigit(M11(PlainSum<9, 4>(d, {2, 3, 4, 5, 6, 7})),
                                 d[10]);
      },
      [&] {
        return CompareCheckDigit(M10(ReducedSum<9, 4>(d, {2, 1, 2, 1, 2, 1})),
                                 d[10]);
      });
}

// A9: method 01, else method 06.
int MethodA9(BankDigits b, AccountDigits d) {
  return FirstValid([&] { return Method01(b, d); },
                    [&] { return Method06(b, d); });
}

// B0: d1 = 0: 20. d1 = 8: 15. d8 of 1, 2, 3 or 6: 4. Otherwise method 06.
int MethodB0(BankDigits b, AccountDigits d) {
  if (d[1] == 0) return kCheckNeedTenDigits;
  if (d[1] == 8) return kCheckWrongAccountType;
  if (d[8] == 1 || d[8] == 2 || d[8] == 3 || d[8] == 6) {
    return kCheckNotPossible;
  }
  return Method06(b, d);
}

// B1: method 05, else method 01.
int MethodB1(BankDigits b, AccountDigits d) {
  return FirstValid([&] { return Method05(b, d); },
                    [&] { return Method01(b, d); });
}

// B2: d1 from 0 to 7: method 02. d1 of 8 or 9: method 00.
int MethodB2(BankDigits b, AccountDigits d) {
  if (d[1] <= 7) return Method02(b, d);
  return Method00(b, d);
}

// B3: d1 = 9: method 06. Otherwise method 32.
int MethodB3(BankDigits b, AccountDigits d) {
  if (d[1] == 9) return Method06(b, d);
  return Method32(b, d);
}

// B4: method 00; when it fails and d1 is not 9: method 07.
int MethodB4(BankDigits b, AccountDigits d) {
  const int result = Method00(b, d);
  if (result == kCheckValid || d[1] == 9) return result;
  return Method07(b, d);
}

// B5: method 05; when it fails and d1 is at most 7: method 00.
int MethodB5(BankDigits b, AccountDigits d) {
  const int result = Method05(b, d);
  if (result == kCheckValid || d[1] > 7) return result;
  return Method00(b, d);
}

// B6: d1 = 0 and d2d3d4d5 not from 2691 to 2699: method 53 with the bank
// code. Otherwise method 20.
int MethodB6(BankDigits b, AccountDigits d) {
  const int n = DigitsValue(d, 2, 5);
  if (d[1] == 0 && (n < 2691 || n > 2699)) return Method53(b, d);
  return Method20(b, d);
}

// B7: account numbers 0001000000 to 0005999999 and 0700000000 to
// 0899999999 (tested on d1d2d3d4): method 01. Otherwise 4.
int MethodB7(BankDigits b, AccountDigits d) {
  const int n = DigitsValue(d, 1, 4);
  if ((n >= 1 && n <= 5) || (n >= 700 && n <= 899)) return Method01(b, d);
  return kCheckNotPossible;
}

// B8: method 20, else the transformation check. When both fail: 4 for
// d1d2 from 51 to 59 and for d1d2d3 from 901 to 910; 13 otherwise.
int MethodB8(BankDigits b, AccountDigits d) {
  if (Method20(b, d) == kCheckValid) return kCheckValid;
  if (TransformationCheck(b, d) == kCheckValid) return kCheckValid;
  const int first_two = DigitsValue(d, 1, 2);
  const int first_three = DigitsValue(d, 1, 3);
  if ((first_two >= 51 && first_two <= 59) ||
      (first_three >= 901 && first_three <= 910)) {
    return kCheckNotPossible;
  }
  return kCheckWrongCheckDigit;
}

// C0: exactly eight digits: method 52 with the bank code; when that fails,
// method 20. Any other length: method 20.
int MethodC0(BankDigits b, AccountDigits d) {
  if (AccountLength(d) == 8 && Method52(b, d) == kCheckValid) {
    return kCheckValid;
  }
  return Method20(b, d);
}

// C1: d1 = 5: S = d1..d9 <- 1,2,1,2,1,2,1,2,1, reduced;
// P = 10 - ((S - 1) mod 11) with the remainder taking the sign of S - 1;
// 10 becomes 0; S = 0 is invalid; check d10. Otherwise method 17.
int MethodC1(BankDigits b, AccountDigits d) {
  if (d[1] != 5) return Method17(b, d);
  const int s = ReducedSum<1, 9>(d, {1, 2, 1, 2, 1, 2, 1, 2, 1});
  int p = 10 - (s - 1) % 11;
  if (p == 10) p = 0;
  return CompareCheckDigit(p, d[10]);
}

// C2: method 22, else method 00.
int MethodC2(BankDigits b, AccountDigits d) {
  return FirstValid([&] { return Method22(b, d); },
                    [&] { return Method00(b, d); });
}

// C3: d1 = 9: method 58. Otherwise method 00.
int MethodC3(BankDigits b, AccountDigits d) {
  if (d[1] == 9) return Method58(b, d);
  return Method00(b, d);
}

// C4: d1 = 9: method 58. Otherwise method 15.
int MethodC4(BankDigits b, AccountDigits d) {
  if (d[1] == 9) return Method58(b, d);
  return Method15(b, d);
}

// C5: by the leading digits, tested in this order.
int MethodC5(BankDigits b, AccountDigits d) {
  if (d[1] == 0) {
    if (d[2] >= 1 && d[2] <= 8) return Method75(b, d);
    if (d[2] == 9) return kCheckWrongAccountType;
    // d1 = d2 = 0.
    if (d[3] >= 3 && d[3] <= 5) return kCheckNotPossible;
    if (d[3] != 0) return kCheckWrongAccountType;  // 1, 2, 6..9
    // d1 = d2 = d3 = 0.
    if (d[4] == 0 && d[5] >= 1 && d[5] <= 8) return Method75(b, d);
    return kCheckWrongAccountType;
  }
  switch (d[1]) {
    case 1: case 4: case 5: case 6: case 9:
      return TransformationCheck(b, d);
    case 2:
      return kCheckWrongAccountType;
    case 3:
      return Method00(b, d);
    case 7:
      return d[2] == 0 ? kCheckNotPossible : kCheckWrongAccountType;
    default:  // 8
      return d[2] == 5 ? kCheckNotPossible : kCheckWrongAccountType;
  }
}

// C7: method 63 with its retry, else method 06.
int MethodC7(BankDigits b, AccountDigits d) {
  return FirstValid([&] { return Method63(b, d); },
                    [&] { return Method06(b, d); });
}

// C8: method 00, else method 04, else method 07.
int MethodC8(BankDigits b, AccountDigits d) {
  return FirstValid([&] { return Method00(b, d); },
                    [&] { return Method04(b, d); },
                    [&] { return Method07(b, d); });
}

// C9: method 00, else method 07.
int MethodC9(BankDigits b, AccountDigits d) {
  return FirstValid([&] { return Method00(b, d); },
                    [&] { return Method07(b, d); });
}

// D0: d1 = 5 and d2 = 7: 4. Otherwise method 20.
int MethodD0(BankDigits b, AccountDigits d) {
  if (d[1] == 5 && d[2] == 7) return kCheckNotPossible;
  return Method20(b, d);
}

// D2: method 95, else method 00, else method 68. A 4 from method 95 counts
// as a failure.
int MethodD2(BankDigits b, AccountDigits d) {
  return FirstValid([&] { return Method95(b, d); },
                    [&] { return Method00(b, d); },
                    [&] { return Method68(b, d); });
}

// D3: method 00, else method 27.
int MethodD3(BankDigits b, AccountDigits d) {
  return FirstValid([&] { return Method00(b, d); },
                    [&] { return Method27(b, d); });
}

// D5: d3 = d4 = 9: d9..d3 <- 2,3,4,5,6,7,8, plain, M11. Otherwise
// S = d9..d4 <- 2,3,4,5,6,7, plain: M11; else M7 of S; else M10 of S.
int MethodD5(BankDigits, AccountDigits d) {
  if (d[3] == 9 && d[4] == 9) {
    return CompareCheckDigit(M11(PlainSum<9, 3>(d, {2, 3, 4, 5, 6, 7, 8})),
                             d[10]);
  }
  const int s = PlainSum<9, 4>(d, {2, 3, 4, 5, 6, 7});
  return FirstValid([&] { return CompareCheckDigit(M11(s), d[10]); },
                    [&] { return CompareCheckDigit(M7(s), d[10]); },
                    [&] { return CompareCheckDigit(M10(s), d[10]); });
}

// D6: method 07, else method 03, else method 00.
int MethodD6(BankDigits b, AccountDigits d) {
  return FirstValid([&] { return Method07(b, d); },
                    [&] { return Method03(b, d); },
                    [&] { return Method00(b, d); });
}

// D8: d1 not 0: method 00. d1 = d2 = 0 and d3 not 0 (eight digits): 4.
// Otherwise 15.
int MethodD8(BankDigits b, AccountDigits d) {
  if (d[1] != 0) return Method00(b, d);
  if (d[2] == 0 && d[3] != 0) return kCheckNotPossible;
  return kCheckWrongAccountType;
}

// D9: method 00, else method 10, else method 18.
int MethodD9(BankDigits b, AccountDigits d) {
  return FirstValid([&] { return Method00(b, d); },
                    [&] { return Method10(b, d); },
                    [&] { return Method18(b, d); });
}

// E3: method 00, else method 21.
int MethodE3(BankDigits b, AccountDigits d) {
  return FirstValid([&] { return Method00(b, d); },
                    [&] { return Method21(b, d); });
}

// E4: method 02, else method 00.
int MethodE4(BankDigits b, AccountDigits d) {
  return FirstValid([&] { return Method02(b, d); },
                    [&] { return Method00(b, d); });
}

}  // namespace vel
