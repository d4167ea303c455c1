// Check-digit methods with a two-digit code whose check depends on
// conditions on the account number, tries several variants one after the
// other, or refuses certain account numbers. A variant sequence "A, else B"
// returns 0 as soon as one variant accepts, otherwise the result of the
// last variant run (FirstValid).

#include "objects/check/check_blocks.h"
#include "objects/check/check_methods.h"

namespace vel {

// 08: account numbers below 60000: 4. Otherwise method 00.
int Method08(BankDigits b, AccountDigits d) {
  if (AccountValue(d) < 60000) return kCheckNotPossible;
  return Method00(b, d);
}

// 09: the bank uses no check digits.
int Method09(BankDigits, AccountDigits) { return kCheckNoCheckDigits; }

// 13, single position: d7..d2 <- 2,1,2,1,2,1, reduced, M10, check d8.
int Method13Single(BankDigits, AccountDigits d) {
  return CompareCheckDigit(M10(ReducedSum<7, 2>(d, {2, 1, 2, 1, 2, 1})),
                           d[8]);
}

// 13: the single-position check; when it fails and d1 = d2 = 0, the same
// check on the number shifted left by two.
int Method13(BankDigits b, AccountDigits d) {
  const int result = Method13Single(b, d);
  if (result == kCheckValid || d[1] != 0 || d[2] != 0) return result;
  return Method13Single(b, ShiftedLeft(d, 2));
}

// 25: d1 not 0: 17. S = d9..d2 <- 2..9, plain; P = 11 - (S mod 11), 11
// becomes 0. P = 10: with d2 of 8 or 9 valid exactly when d10 = 0, other d2
// give 15. Otherwise compare P with d10.
int Method25(BankDigits, AccountDigits d) {
  if (d[1] != 0) return kCheckNeedNineDigits;
  int p = 11 - PlainSum<9, 2>(d, {2, 3, 4, 5, 6, 7, 8, 9}) % 11;
  if (p == 11) p = 0;
  if (p == 10) {
    if (d[2] == 8 || d[2] == 9) return CompareCheckDigit(0, d[10]);
    return kCheckWrongAccountType;
  }
  return CompareCheckDigit(p, d[10]);
}

// 26: d1 = d2 = 0 shifts left by two first. Then d7..d1 <- 2,3,4,5,6,7,2,
// plain, M11, check d8.
int Method26(BankDigits, AccountDigits d) {
  if (d[1] == 0 && d[2] == 0) d = ShiftedLeft(d, 2);
  return CompareCheckDigit(M11(PlainSum<7, 1>(d, {2, 3, 4, 5, 6, 7, 2})),
                           d[8]);
}

// 41: d4 = 9: d9..d4 <- 2,1,2,1,2,1, reduced, M10. Otherwise method 00.
int Method41(BankDigits b, AccountDigits d) {
  if (d[4] == 9) {
    return CompareCheckDigit(M10(ReducedSum<9, 4>(d, {2, 1, 2, 1, 2, 1})),
                             d[10]);
  }
  return Method00(b, d);
}

// 45: d1 = 0 or d5 = 1: 4. Otherwise method 00.
int Method45(BankDigits b, AccountDigits d) {
  if (d[1] == 0 || d[5] == 1) return kCheckNotPossible;
  return Method00(b, d);
}

// 49: method 00, else method 01.
int Method49(BankDigits b, AccountDigits d) {
  return FirstValid([&] { return Method00(b, d); },
                    [&] { return Method01(b, d); });
}

namespace {

// The single check of method 50: d1..d6 <- 7,6,5,4,3,2, plain, M11,
// check d7.
int Method50Single(const AccountDigits& d) {
  return CompareCheckDigit(M11(PlainSum<1, 6>(d, {7, 6, 5, 4, 3, 2})), d[7]);
}

}  // namespace

// 50: the single check; when it fails and d1 = d2 = d3 = 0, the same check
// on the number shifted left by three.
int Method50(BankDigits, AccountDigits d) {
  const int result = Method50Single(d);
  if (result == kCheckValid || d[1] != 0 || d[2] != 0 || d[3] != 0) {
    return result;
  }
  return Method50Single(ShiftedLeft(d, 3));
}

// 51: d3 = 9: X9. Otherwise A: d9..d4 <- 2..7, plain, M11; else B:
// d9..d5 <- 2..6, plain, M11; else C: d9..d4 <- 2,1,2,1,2,1, reduced, M10;
// else D: d10 of 7, 8 or 9 is invalid (M7 yields only 0..6), otherwise
// d9..d5 <- 2..6, plain, M7.
int Method51(BankDigits, AccountDigits d) {
  if (d[3] == 9) return ExceptionRuleX9(d);
  const int s5 = PlainSum<9, 5>(d, {2, 3, 4, 5, 6});
  return FirstValid(
      [&] {
        return CompareCheckDigit(M11(PlainSum<9, 4>(d, {2, 3, 4, 5, 6, 7})),
                                 d[10]);
      },
      [&] { return CompareCheckDigit(M11(s5), d[10]); },
      [&] {
        return CompareCheckDigit(M10(ReducedSum<9, 4>(d, {2, 1, 2, 1, 2, 1})),
                                 d[10]);
      },
      [&] {
        if (d[10] >= 7) return kCheckWrongCheckDigit;
        return CompareCheckDigit(M7(s5), d[10]);
      });
}

// 54: d1 = 4 and d2 = 9: S = d9..d3 <- 2,3,4,5,6,7,2, plain;
// P = 11 - (S mod 11), valid exactly when P = d10 (10 and 11 match
// nothing). Any other start: 15.
int Method54(BankDigits, AccountDigits d) {
  if (d[1] != 4 || d[2] != 9) return kCheckWrongAccountType;
  const int p = 11 - PlainSum<9, 3>(d, {2, 3, 4, 5, 6, 7, 2}) % 11;
  return CompareCheckDigit(p, d[10]);
}

// 56: S = d9..d1 <- 2,3,4,5,6,7,2,3,4, plain; P = 11 - (S mod 11); P of 10
// or 11 with d1 = 9 becomes P - 3. Compare P with d10.
int Method56(BankDigits, AccountDigits d) {
  int p = 11 - PlainSum<9, 1>(d, {2, 3, 4, 5, 6, 7, 2, 3, 4}) % 11;
  if (p >= 10 && d[1] == 9) p -= 3;
  return CompareCheckDigit(p, d[10]);
}

// 59: d1 = d2 = 0 (at most eight digits): 4. Otherwise method 00.
int Method59(BankDigits b, AccountDigits d) {
  if (d[1] == 0 && d[2] == 0) return kCheckNotPossible;
  return Method00(b, d);
}

namespace {

// Methods 61 and 65: with d9 equal to marker the nine positions
// d10,d9,d7..d1 take part, otherwise d7..d1; reduced, M10, check d8.
int Method61Or65(const AccountDigits& d, int marker) {
  if (d[9] == marker) {
    return CompareCheckDigit(
        M10(ReducedSumAt(d, {10, 9, 7, 6, 5, 4, 3, 2, 1},
                         {2, 1, 2, 1, 2, 1, 2, 1, 2})),
        d[8]);
  }
  return CompareCheckDigit(M10(ReducedSum<7, 1>(d, {2, 1, 2, 1, 2, 1, 2})),
                           d[8]);
}

}  // namespace

// 61: d9 = 8 includes d10 and d9 in the sum; see Method61Or65.
int Method61(BankDigits, AccountDigits d) { return Method61Or65(d, 8); }

// 63, single position: d1 not 0 gives 15. S = d7..d2 <- 2,1,2,1,2,1,
// reduced; P = M10. P not d8: 13. P = d8 with S = 0: 13 when d9 or d10 is
// not 0, else 14. Otherwise valid.
int Method63Single(BankDigits, AccountDigits d) {
  if (d[1] != 0) return kCheckWrongAccountType;
  const int s = ReducedSum<7, 2>(d, {2, 1, 2, 1, 2, 1});
  if (M10(s) != d[8]) return kCheckWrongCheckDigit;
  if (s == 0) {
    return (d[9] != 0 || d[10] != 0) ? kCheckWrongCheckDigit
                                     : kCheckZeroAccount;
  }
  return kCheckValid;
}

// 63: the single-position check; when it fails and d1 = d2 = d3 = 0, the
// same check on the number shifted left by two.
int Method63(BankDigits b, AccountDigits d) {
  const int result = Method63Single(b, d);
  if (result == kCheckValid || d[1] != 0 || d[2] != 0 || d[3] != 0) {
    return result;
  }
  return Method63Single(b, ShiftedLeft(d, 2));
}

// 65: as 61 with the marker d9 = 9.
int Method65(BankDigits, AccountDigits d) { return Method61Or65(d, 9); }

// 66: d1 not 0: 15. S = d9,d8,d7,d6,d5,d2 <- 2,3,4,5,6,7, plain;
// P = (11 - S mod 11) mod 10.
int Method66(BankDigits, AccountDigits d) {
  if (d[1] != 0) return kCheckWrongAccountType;
  const int s = PlainSumAt(d, {9, 8, 7, 6, 5, 2}, {2, 3, 4, 5, 6, 7});
  return CompareCheckDigit((11 - s % 11) % 10, d[10]);
}

// 68: d1 = 0 and d2 = 4: 4. Ten digits: d4 = 9 gives d9..d4 <- 2,1,2,1,2,1,
// reduced, M10, other d4 give 15. Otherwise A: d9..d2 <- 2,1,2,1,2,1,2,1,
// reduced, M10; else B: d9,d8,d7,d6,d5,d2 <- 2,1,2,1,2,1, reduced, M10.
int Method68(BankDigits, AccountDigits d) {
  if (d[1] == 0 && d[2] == 4) return kCheckNotPossible;
  if (d[1] != 0) {
    if (d[4] != 9) return kCheckWrongAccountType;
    return CompareCheckDigit(M10(ReducedSum<9, 4>(d, {2, 1, 2, 1, 2, 1})),
                             d[10]);
  }
  return FirstValid(
      [&] {
        return CompareCheckDigit(
            M10(ReducedSum<9, 2>(d, {2, 1, 2, 1, 2, 1, 2, 1})), d[10]);
      },
      [&] {
        return CompareCheckDigit(
            M10(ReducedSumAt(d, {9, 8, 7, 6, 5, 2}, {2, 1, 2, 1, 2, 1})),
            d[10]);
      });
}

// 69: d1 = 9, d2 = 3: 4. d1 = 9, d2 = 7: the transformation check alone.
// Otherwise A: d7..d1 <- 2,3,4,5,6,7,8, plain, M11, check d8; else the
// transformation check.
int Method69(BankDigits b, AccountDigits d) {
  if (d[1] == 9 && d[2] == 3) return kCheckNotPossible;
  if (d[1] == 9 && d[2] == 7) return TransformationCheck(b, d);
  return FirstValid(
      [&] {
        return CompareCheckDigit(
            M11(PlainSum<7, 1>(d, {2, 3, 4, 5, 6, 7, 8})), d[8]);
      },
      [&] { return TransformationCheck(b, d); });
}

// 70: d4 = 5, or d4 = 6 with d5 = 9: d9..d4 <- 2..7. Otherwise
// d9..d1 <- 2,3,4,5,6,7,2,3,4. Plain, M11, check d10.
int Method70(BankDigits, AccountDigits d) {
  if (d[4] == 5 || (d[4] == 6 && d[5] == 9)) {
    return CompareCheckDigit(M11(PlainSum<9, 4>(d, {2, 3, 4, 5, 6, 7})),
                             d[10]);
  }
  return CompareCheckDigit(
      M11(PlainSum<9, 1>(d, {2, 3, 4, 5, 6, 7, 2, 3, 4})), d[10]);
}

// 73: d3 = 9: X9. Otherwise A: d9..d4 <- 2,1,2,1,2,1, reduced, M10; else
// B: d9..d5 <- 2,1,2,1,2, reduced, M10; else C: the sum of B, M7.
int Method73(BankDigits, AccountDigits d) {
  if (d[3] == 9) return ExceptionRuleX9(d);
  const int s5 = ReducedSum<9, 5>(d, {2, 1, 2, 1, 2});
  return FirstValid(
      [&] {
        return CompareCheckDigit(M10(ReducedSum<9, 4>(d, {2, 1, 2, 1, 2, 1})),
                                 d[10]);
      },
      [&] { return CompareCheckDigit(M10(s5), d[10]); },
      [&] { return CompareCheckDigit(M7(s5), d[10]); });
}

// 74: method 00. When it fails and the number has exactly six digits:
// S = d9..d5 <- 2,1,2,1,2, reduced; P = (15 - S mod 10) mod 10, the
// distance from S up to the next number ending in 5; check d10.
int Method74(BankDigits b, AccountDigits d) {
  const int result = Method00(b, d);
  if (result == kCheckValid || AccountLength(d) != 6) return result;
  const int s = ReducedSum<9, 5>(d, {2, 1, 2, 1, 2});
  return CompareCheckDigit((15 - s % 10) % 10, d[10]);
}

// 75: d1 = d2 = d3 = 0: d5..d9 <- 2,1,2,1,2, check d10. Otherwise d2 = 9:
// d3..d7 <- 2,1,2,1,2, check d8. Otherwise d2..d6 <- 2,1,2,1,2, check d7.
// Reduced, M10.
int Method75(BankDigits, AccountDigits d) {
  if (d[1] == 0 && d[2] == 0 && d[3] == 0) {
    return CompareCheckDigit(M10(ReducedSum<5, 9>(d, {2, 1, 2, 1, 2})),
                             d[10]);
  }
  if (d[2] == 9) {
    return CompareCheckDigit(M10(ReducedSum<3, 7>(d, {2, 1, 2, 1, 2})), d[8]);
  }
  return CompareCheckDigit(M10(ReducedSum<2, 6>(d, {2, 1, 2, 1, 2})), d[7]);
}

// 76, single position: d1 of 1, 2, 3 or 5 gives 15. Otherwise
// S = d7..d2 <- 2,3,4,5,6,7, plain; r = S mod 11; r = 10 gives 4; valid
// exactly when r = d8.
int Method76Single(BankDigits, AccountDigits d) {
  if (d[1] == 1 || d[1] == 2 || d[1] == 3 || d[1] == 5) {
    return kCheckWrongAccountType;
  }
  const int r = PlainSum<7, 2>(d, {2, 3, 4, 5, 6, 7}) % 11;
  if (r == 10) return kCheckNotPossible;
  return CompareCheckDigit(r, d[8]);
}

// 76: the single-position check; when it fails and d1 = d2 = 0, the same
// check on the number shifted left by two.
int Method76(BankDigits b, AccountDigits d) {
  const int result = Method76Single(b, d);
  if (result == kCheckValid || d[1] != 0 || d[2] != 0) return result;
  return Method76Single(b, ShiftedLeft(d, 2));
}

// 78: exactly eight digits: 4. Otherwise method 00.
int Method78(BankDigits b, AccountDigits d) {
  if (AccountLength(d) == 8) return kCheckNotPossible;
  return Method00(b, d);
}

// 79: d1 of 1, 2 or 9: d8..d1 <- 2,1,2,1,2,1,2,1, check d9. d1 of 3 to 8:
// d9..d1 <- 2,1,2,1,2,1,2,1,2, check d10. Reduced, M10. d1 = 0: 15.
int Method79(BankDigits, AccountDigits d) {
  if (d[1] == 0) return kCheckWrongAccountType;
  if (d[1] == 1 || d[1] == 2 || d[1] == 9) {
    return CompareCheckDigit(
        M10(ReducedSum<8, 1>(d, {2, 1, 2, 1, 2, 1, 2, 1})), d[9]);
  }
  return CompareCheckDigit(
      M10(ReducedSum<9, 1>(d, {2, 1, 2, 1, 2, 1, 2, 1, 2})), d[10]);
}

// 80: d3 = 9: X9. Otherwise A: d9..d5 <- 2,1,2,1,2, reduced, M10; else B:
// the sum of A, M7.
int Method80(BankDigits, AccountDigits d) {
  if (d[3] == 9) return ExceptionRuleX9(d);
  const int s = ReducedSum<9, 5>(d, {2, 1, 2, 1, 2});
  return FirstValid([&] { return CompareCheckDigit(M10(s), d[10]); },
                    [&] { return CompareCheckDigit(M7(s), d[10]); });
}

// 81: d3 = 9: X9. Otherwise d9..d4 <- 2,3,4,5,6,7, plain, M11.
int Method81(BankDigits, AccountDigits d) {
  if (d[3] == 9) return ExceptionRuleX9(d);
  return CompareCheckDigit(M11(PlainSum<9, 4>(d, {2, 3, 4, 5, 6, 7})), d[10]);
}

// 82: d3 = d4 = 9: method 10. Otherwise d9..d5 <- 2,3,4,5,6, plain, M11.
int Method82(BankDigits b, AccountDigits d) {
  if (d[3] == 9 && d[4] == 9) return Method10(b, d);
  return CompareCheckDigit(M11(PlainSum<9, 5>(d, {2, 3, 4, 5, 6})), d[10]);
}

// 83: d3 = d4 = 9: d9..d3 <- 2,3,4,5,6,7,8, plain, M11. Otherwise A:
// d9..d4 <- 2..7, plain, M11; else B: d9..d5 <- 2..6, plain, M11; else C:
// d10 of 7, 8 or 9 gives 4, otherwise the sum of B, M7. Every failure is
// reported as 4, never as 13.
int Method83(BankDigits, AccountDigits d) {
  int result;
  if (d[3] == 9 && d[4] == 9) {
    result = CompareCheckDigit(M11(PlainSum<9, 3>(d, {2, 3, 4, 5, 6, 7, 8})),
                               d[10]);
  } else {
    const int s5 = PlainSum<9, 5>(d, {2, 3, 4, 5, 6});
    result = FirstValid(
        [&] {
          return CompareCheckDigit(M11(PlainSum<9, 4>(d, {2, 3, 4, 5, 6, 7})),
                                   d[10]);
        },
        [&] { return CompareCheckDigit(M11(s5), d[10]); },
        [&] {
          if (d[10] >= 7) return kCheckNotPossible;
          return CompareCheckDigit(M7(s5), d[10]);
        });
  }
  return result == kCheckValid ? kCheckValid : kCheckNotPossible;
}

// 84: d3 = 9: X9. Otherwise A: d9..d5 <- 2,3,4,5,6, plain, M11; else B:
// the sum of A, M7; else C: d9..d5 <- 2,1,2,1,2, plain, M10.
int Method84(BankDigits, AccountDigits d) {
  if (d[3] == 9) return ExceptionRuleX9(d);
  const int s = PlainSum<9, 5>(d, {2, 3, 4, 5, 6});
  return FirstValid(
      [&] { return CompareCheckDigit(M11(s), d[10]); },
      [&] { return CompareCheckDigit(M7(s), d[10]); },
      [&] {
        return CompareCheckDigit(M10(PlainSum<9, 5>(d, {2, 1, 2, 1, 2})),
                                 d[10]);
      });
}

// 85: d3 = d4 = 9: d9..d3 <- 2,3,4,5,6,7,8, plain, M11X. Otherwise A:
// d9..d4 <- 2..7, plain, M11; else B: d9..d5 <- 2..6, plain, M11; else C:
// d10 of 7, 8 or 9 is invalid (M7 yields only 0..6), otherwise the sum of
// B, M7.
int Method85(BankDigits, AccountDigits d) {
  if (d[3] == 9 && d[4] == 9) {
    return CompareCheckDigit(
        M11X(PlainSum<9, 3>(d, {2, 3, 4, 5, 6, 7, 8})), d[10]);
  }
  const int s5 = PlainSum<9, 5>(d, {2, 3, 4, 5, 6});
  return FirstValid(
      [&] {
        return CompareCheckDigit(M11(PlainSum<9, 4>(d, {2, 3, 4, 5, 6, 7})),
                                 d[10]);
      },
      [&] { return CompareCheckDigit(M11(s5), d[10]); },
      [&] {
        if (d[10] >= 7) return kCheckWrongCheckDigit;
        return CompareCheckDigit(M7(s5), d[10]);
      });
}

// 86: d3 = 9: X9. Otherwise A: d9..d4 <- 2,1,2,1,2,1, reduced, M10; else
// B: d9..d4 <- 2,3,4,5,6,7, plain, M11.
int Method86(BankDigits, AccountDigits d) {
  if (d[3] == 9) return ExceptionRuleX9(d);
  return FirstValid(
      [&] {
        return CompareCheckDigit(M10(ReducedSum<9, 4>(d, {2, 1, 2, 1, 2, 1})),
                                 d[10]);
      },
      [&] {
        return CompareCheckDigit(M11(PlainSum<9, 4>(d, {2, 3, 4, 5, 6, 7})),
                                 d[10]);
      });
}

// 88: d3 = 9: d9..d3 <- 2,3,4,5,6,7,8. Otherwise d9..d4 <- 2,3,4,5,6,7.
// Plain, M11, check d10.
int Method88(BankDigits, AccountDigits d) {
  if (d[3] == 9) {
    return CompareCheckDigit(M11(PlainSum<9, 3>(d, {2, 3, 4, 5, 6, 7, 8})),
                             d[10]);
  }
  return CompareCheckDigit(M11(PlainSum<9, 4>(d, {2, 3, 4, 5, 6, 7})), d[10]);
}

// 89: ten digits: 4. Eight or nine digits: method 10. Seven digits: the
// products d9*2, d8*3, d7*4, d6*5, d5*6, d4*7 each replaced by their digit
// sum, M11. Six digits or fewer: 4.
int Method89(BankDigits b, AccountDigits d) {
  const int length = AccountLength(d);
  if (length == 8 || length == 9) return Method10(b, d);
  if (length != 7) return kCheckNotPossible;
  constexpr int kWeights[6] = {2, 3, 4, 5, 6, 7};  // d9..d4
  int s = 0;
  for (int i = 0; i < 6; ++i) {
    const int product = d[9 - i] * kWeights[i];
    s += product / 10 + product % 10;
  }
  return CompareCheckDigit(M11(s), d[10]);
}

// 90: d3 = 9: d9..d3 <- 2,3,4,5,6,7,8, plain, M11. Otherwise A:
// d9..d4 <- 2..7, plain, M11; else B: S5 = d9..d5 <- 2..6, plain, M11;
// else C: d10 of 7, 8 or 9 gives 4, otherwise S5, M7; else D: S5, M9;
// else E: d9..d5 <- 2,1,2,1,2, plain, M10.
int Method90(BankDigits, AccountDigits d) {
  if (d[3] == 9) {
    return CompareCheckDigit(M11(PlainSum<9, 3>(d, {2, 3, 4, 5, 6, 7, 8})),
                             d[10]);
  }
  const int s5 = PlainSum<9, 5>(d, {2, 3, 4, 5, 6});
  return FirstValid(
      [&] {
        return CompareCheckDigit(M11(PlainSum<9, 4>(d, {2, 3, 4, 5, 6, 7})),
                                 d[10]);
      },
      [&] { return CompareCheckDigit(M11(s5), d[10]); },
      [&] {
        if (d[10] >= 7) return kCheckNotPossible;
        return CompareCheckDigit(M7(s5), d[10]);
      },
      [&] { return CompareCheckDigit(M9(s5), d[10]); },
      [&] {
        return CompareCheckDigit(M10(PlainSum<9, 5>(d, {2, 1, 2, 1, 2})),
                                 d[10]);
      });
}

// 91: check digit at d7. A: d6..d1 <- 2,3,4,5,6,7; else B: d6..d1 <-
// 7,6,5,4,3,2; else C: d10,d9,d8,d6..d1 <- 2,3,4,5,6,7,8,9,10; else D:
// d6..d1 <- 2,4,8,5,10,9. Plain, M11. Every failure is reported as 4,
// never as 13.
int Method91(BankDigits, AccountDigits d) {
  const int result = FirstValid(
      [&] {
        return CompareCheckDigit(M11(PlainSum<6, 1>(d, {2, 3, 4, 5, 6, 7})),
                                 d[7]);
      },
      [&] {
        return CompareCheckDigit(M11(PlainSum<6, 1>(d, {7, 6, 5, 4, 3, 2})),
                                 d[7]);
      },
      [&] {
        return CompareCheckDigit(
            M11(PlainSumAt(d, {10, 9, 8, 6, 5, 4, 3, 2, 1},
                           {2, 3, 4, 5, 6, 7, 8, 9, 10})),
            d[7]);
      },
      [&] {
        return CompareCheckDigit(M11(PlainSum<6, 1>(d, {2, 4, 8, 5, 10, 9})),
                                 d[7]);
      });
  return result == kCheckValid ? kCheckValid : kCheckNotPossible;
}

// 93: any of d1..d4 not 0: A: d5..d1 <- 2,3,4,5,6, plain, M11, check d6;
// else B: the sum of A, M7, check d6. d1..d4 all 0: A: d9..d5 <- 2..6,
// plain, M11, check d10; else B: the sum of A, M7.
int Method93(BankDigits, AccountDigits d) {
  if (d[1] != 0 || d[2] != 0 || d[3] != 0 || d[4] != 0) {
    const int s = PlainSum<5, 1>(d, {2, 3, 4, 5, 6});
    return FirstValid([&] { return CompareCheckDigit(M11(s), d[6]); },
                      [&] { return CompareCheckDigit(M7(s), d[6]); });
  }
  const int s = PlainSum<9, 5>(d, {2, 3, 4, 5, 6});
  return FirstValid([&] { return CompareCheckDigit(M11(s), d[10]); },
                    [&] { return CompareCheckDigit(M7(s), d[10]); });
}

// 95: account numbers 0000000001..0001999999, 0009000000..0025999999,
// 0396000000..0499999999, 0700000000..0799999999 and
// 0910000000..0989999999 (tested on d1d2d3d4): 4. Otherwise method 06.
int Method95(BankDigits b, AccountDigits d) {
  const int n = DigitsValue(d, 1, 4);
  if (n <= 1 || (n >= 9 && n <= 25) || (n >= 396 && n <= 499) ||
      (n >= 700 && n <= 799) || (n >= 910 && n <= 989)) {
    return kCheckNotPossible;
  }
  return Method06(b, d);
}

// 96: method 19, else method 00, else account numbers 0001300000 to
// 0099399999 are valid; any other gives the result of method 00.
int Method96(BankDigits b, AccountDigits d) {
  if (Method19(b, d) == kCheckValid) return kCheckValid;
  const int result = Method00(b, d);
  if (result == kCheckValid) return kCheckValid;
  const long long value = AccountValue(d);
  if (value >= 1300000LL && value <= 99399999LL) return kCheckValid;
  return result;
}

// 98: d9..d3 <- 3,1,7,3,1,7,3, plain, M10; else method 32.
int Method98(BankDigits b, AccountDigits d) {
  return FirstValid(
      [&] {
        return CompareCheckDigit(
            M10(PlainSum<9, 3>(d, {3, 1, 7, 3, 1, 7, 3})), d[10]);
      },
      [&] { return Method32(b, d); });
}

// 99: account numbers 0396000000 to 0499999999: 4. Otherwise method 06.
int Method99(BankDigits b, AccountDigits d) {
  const int n = DigitsValue(d, 1, 4);
  if (n >= 396 && n <= 499) return kCheckNotPossible;
  return Method06(b, d);
}

}  // namespace vel
