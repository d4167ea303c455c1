// Check-digit methods whose calculation is not a single weighted sum:
// 24, 27, 29, 52, 53, 57, 77, 87, 97, B9, C6, D1, D4, E0, E1 and E2.

#include "objects/check/check_blocks.h"
#include "objects/check/check_methods.h"

namespace vel {
namespace {

// Transformation table of methods 27 and 29: row r (1..4), digit x.
constexpr int kTransformation[4][10] = {
    {0, 1, 5, 9, 3, 7, 4, 8, 2, 6},
    {0, 1, 7, 6, 9, 8, 3, 2, 5, 4},
    {0, 1, 8, 4, 6, 2, 9, 5, 7, 3},
    {0, 1, 2, 3, 4, 5, 6, 7, 8, 9},
};

// Weights of the digit sequence built by methods 52 and 53, from its
// rightmost digit leftwards.
constexpr int kBankCodeWeights[12] = {2, 4, 8, 5, 10, 9, 7, 3, 6, 1, 2, 4};

// Check of methods 52 and 53. head holds the first six digits of the
// sequence E (bank-code digits and account digits chosen by the method);
// its sixth digit is the check digit d4. The rest of E is the account
// number from its first non-zero digit among d5..d10 (d10 when d5..d9 are
// all 0) to d10.
int BankCodeSequenceCheck(const int (&head)[6], const AccountDigits& d) {
  int k = 5;
  while (k < 10 && d[k] == 0) ++k;
  if (d[k] == 0) return kCheckZeroAccount;

  int sequence[12];
  int n = 0;
  for (int digit : head) sequence[n++] = digit;
  for (int p = k; p <= 10; ++p) sequence[n++] = d[p];

  // Weighted sum of every digit but the check digit, and the weight that
  // falls on the check digit (the sixth from the left).
  constexpr int kCheckIndex = 5;
  int rest = 0;
  for (int i = 0; i < n; ++i) {
    if (i != kCheckIndex) rest += sequence[i] * kBankCodeWeights[n - 1 - i];
  }
  rest %= 11;
  const int check_weight = kBankCodeWeights[n - 1 - kCheckIndex];

  // The check digit is the digit that makes the whole sum leave remainder
  // 10; when no digit 0..9 does, no account number can be valid.
  for (int e = 0; e <= 9; ++e) {
    if ((rest + e * check_weight) % 11 == 10) {
      return CompareCheckDigit(e, d[4]);
    }
  }
  return kCheckWrongCheckDigit;
}

// Methods C6, D1, D4, E0, E2: start value K plus the reduced sum of d9..dLast
// with the weights 2,1,2,1,... from d9 leftwards; M10; check d10.
int StartValueCheck(const AccountDigits& d, int start, int last) {
  int sum = start;
  int weight = 2;
  for (int p = 9; p >= last; --p) {
    sum += SumTerm(SumKind::kReduced, d[p] * weight);
    weight = 3 - weight;
  }
  return CompareCheckDigit(M10(sum), d[10]);
}

}  // namespace

// 24: d1 of 3..6 counts as 0; d1 = 9 sets d1..d3 to 0. From the first
// non-zero digit p to d9 the weights 1,2,3,1,2,3,... ; S is the sum of
// (w * d + w) mod 11; P = S mod 10; check d10.
int Method24(BankDigits, AccountDigits d) {
  if (d[1] >= 3 && d[1] <= 6) d[1] = 0;
  if (d[1] == 9) d[1] = d[2] = d[3] = 0;
  int p = 1;
  while (p <= 10 && d[p] == 0) ++p;
  if (p > 10) return kCheckZeroAccount;
  int sum = 0;
  int weight = 1;
  for (; p <= 9; ++p) {
    sum += (weight * d[p] + weight) % 11;
    weight = weight == 3 ? 1 : weight + 1;
  }
  return CompareCheckDigit(sum % 10, d[10]);
}

// 27: ten-digit account numbers (d1 not 0) the transformation check,
// all others method 00.
int Method27(BankDigits b, AccountDigits d) {
  if (d[1] != 0) return TransformationCheck(b, d);
  return Method00(b, d);
}

// 29: the transformation check. S = T(1,d9) + T(2,d8) + T(3,d7) + T(4,d6)
// + T(1,d5) + ... + T(1,d1), rows cycling 1,2,3,4 from d9 leftwards; M10;
// check d10.
int Method29(BankDigits, AccountDigits d) {
  int sum = 0;
  for (int p = 9, row = 0; p >= 1; --p, row = (row + 1) % 4) {
    sum += kTransformation[row][d[p]];
  }
  return CompareCheckDigit(M10(sum), d[10]);
}

// 52: eight-digit account numbers combined with the bank code.
// d1 = 9: method 20. d1 or d2 not 0: 16. Otherwise the sequence
// E = b5,b6,b7,b8,d3,d4,dk..d10 with d4 as check digit.
int Method52(BankDigits b, AccountDigits d) {
  if (d[1] == 9) return Method20(b, d);
  if (d[1] != 0 || d[2] != 0) return kCheckNeedEightDigits;
  return BankCodeSequenceCheck({b[5], b[6], b[7], b[8], d[3], d[4]}, d);
}

// 53: nine-digit account numbers combined with the bank code.
// d1 = 9: method 20. d1 not 0: 17. Otherwise the sequence
// E = b5,b6,d3,b8,d2,d4,dk..d10 with d4 as check digit.
int Method53(BankDigits b, AccountDigits d) {
  if (d[1] == 9) return Method20(b, d);
  if (d[1] != 0) return kCheckNeedNineDigits;
  return BankCodeSequenceCheck({b[5], b[6], d[3], b[8], d[2], d[4]}, d);
}

// 57: by the two-digit number m = d1d2.
int Method57(BankDigits, AccountDigits d) {
  const int m = DigitsValue(d, 1, 2);
  if (m == 0) return kCheckWrongCheckDigit;
  if (m <= 31) {
    // Check digit by a date-like structure: d3d4 a month, d7d8d9 below 500.
    const int month = DigitsValue(d, 3, 4);
    if (month >= 1 && month <= 12 && DigitsValue(d, 7, 9) < 500) {
      return kCheckValid;
    }
    if (AccountValue(d) == 185125434LL) return kCheckValid;
    return kCheckWrongCheckDigit;
  }
  switch (m) {
    case 40: case 50: case 91: case 99:
      return kCheckNotPossible;
    case 51: case 55: case 61: case 64: case 65: case 66: case 70:
    case 73: case 74: case 75: case 76: case 77: case 78: case 79:
    case 80: case 81: case 82: case 88: case 94: case 95: {
      const int head = DigitsValue(d, 1, 6);
      if (head == 777777 || head == 888888) return kCheckNotPossible;
      return CompareCheckDigit(
          M10(ReducedSum<1, 9>(d, {1, 2, 1, 2, 1, 2, 1, 2, 1})), d[10]);
    }
    default:
      // The check digit stands at d3.
      return CompareCheckDigit(
          M10(ReducedSumAt(d, {1, 2, 4, 5, 6, 7, 8, 9, 10},
                           {1, 2, 1, 2, 1, 2, 1, 2, 1})),
          d[3]);
  }
}

// 77: S1 = d10..d6 <- 1,2,3,4,5 valid when S1 mod 11 = 0; else
// S2 = d10..d6 <- 5,4,3,4,5 valid when S2 mod 11 = 0; else 13.
int Method77(BankDigits, AccountDigits d) {
  if (PlainSum<10, 6>(d, {1, 2, 3, 4, 5}) % 11 == 0) return kCheckValid;
  if (PlainSum<10, 6>(d, {5, 4, 3, 4, 5}) % 11 == 0) return kCheckValid;
  return kCheckWrongCheckDigit;
}

namespace {

// Variant A of method 87.
int Method87VariantA(const AccountDigits& d) {
  constexpr int kTab1[5] = {0, 4, 3, 2, 6};
  constexpr int kTab2[5] = {7, 1, 5, 9, 8};
  int i = 4;
  while (i <= 10 && d[i] == 0) ++i;
  if (i > 10) return kCheckZeroAccount;

  int c = i % 2;
  int f = 0;
  int a = 0;
  for (int p = i; p <= 9; ++p) {
    int v = d[p];
    switch (v) {
      case 0: v = 5; break;
      case 1: v = 6; break;
      case 5: v = 10; break;
      case 6: v = 1; break;
      default: break;
    }
    const int m = (v > 5 && c == 0) ? 12 - v : v;
    if (c == f) {
      a += m;
    } else {
      a -= m;
    }
    c ^= 1;
    if (v > 5) f ^= 1;
  }
  while (a > 4) a -= 5;
  while (a < 0) a += 5;

  const int p = f == 0 ? kTab1[a] : kTab2[a];
  if (p == d[10]) return kCheckValid;
  if (d[4] == 0) {
    const int alternative = p > 4 ? p - 5 : p + 5;
    if (alternative == d[10]) return kCheckValid;
  }
  return kCheckWrongCheckDigit;
}

}  // namespace

// 87: d3 = 9: X9. Otherwise A; else B: d9..d5 <- 2,3,4,5,6, plain, M11;
// else C: the same sum, M7.
int Method87(BankDigits, AccountDigits d) {
  if (d[3] == 9) return ExceptionRuleX9(d);
  const int s = PlainSum<9, 5>(d, {2, 3, 4, 5, 6});
  return FirstValid([&] { return Method87VariantA(d); },
                    [&] { return CompareCheckDigit(M11(s), d[10]); },
                    [&] { return CompareCheckDigit(M7(s), d[10]); });
}

// 97: d1..d9 read as one number X; P = X mod 11, 10 counting as 0; check
// d10.
int Method97(BankDigits, AccountDigits d) {
  const int p = DigitsValue(d, 1, 9) % 11;
  return CompareCheckDigit(p == 10 ? 0 : p, d[10]);
}

// B9: seven-digit numbers (d1d2d3d4 from 1 to 9) and eight-digit numbers
// (10 to 99) each with their own sum; any other length: 21.
int MethodB9(BankDigits, AccountDigits d) {
  const int n = DigitsValue(d, 1, 4);
  int p;
  if (n >= 1 && n <= 9) {
    p = PlainSum<9, 4>(d, {1, 2, 3, 4, 5, 6}) % 11 % 10;
  } else if (n >= 10 && n <= 99) {
    constexpr int kWeights[7] = {1, 3, 2, 1, 3, 2, 1};  // d9..d3
    int sum = 0;
    for (int i = 0; i < 7; ++i) {
      sum += (kWeights[i] * d[9 - i] + kWeights[i]) % 11;
    }
    p = sum % 10;
  } else {
    return kCheckNeedSevenOrEight;
  }
  if (d[10] == p || d[10] == (p + 5) % 10) return kCheckValid;
  return kCheckWrongCheckDigit;
}

// C6: start value by d1, positions d9..d2.
int MethodC6(BankDigits, AccountDigits d) {
  constexpr int kStart[10] = {30, 33, 36, 38, 45, 41, 43, 31, 40, 40};
  return StartValueCheck(d, kStart[d[1]], 2);
}

// D1: d1 = 8 gives 15; otherwise start value 31, positions d9..d1.
int MethodD1(BankDigits, AccountDigits d) {
  if (d[1] == 8) return kCheckWrongAccountType;
  return StartValueCheck(d, 31, 1);
}

// D4: d1 = 0 gives 20; otherwise start value 29, positions d9..d1.
int MethodD4(BankDigits, AccountDigits d) {
  if (d[1] == 0) return kCheckNeedTenDigits;
  return StartValueCheck(d, 29, 1);
}

// E0: start value 7, positions d9..d1.
int MethodE0(BankDigits, AccountDigits d) { return StartValueCheck(d, 7, 1); }

// E1: every digit d9..d1 enters with its character code (48 + digit), with
// the weights 1,2,3,4,5,6,11,10,9 from d9 leftwards; P = S mod 11 (M11R: a
// remainder of 10 matches no digit); check d10. The character codes add
// 48 times the sum of the weights (51) to the plain sum of the digits.
int MethodE1(BankDigits, AccountDigits d) {
  constexpr int kCharacterCodes = 48 * (1 + 2 + 3 + 4 + 5 + 6 + 11 + 10 + 9);
  return CompareCheckDigit(
      M11R(kCharacterCodes +
           PlainSum<9, 1>(d, {1, 2, 3, 4, 5, 6, 11, 10, 9})),
      d[10]);
}

// E2: d1 of 6 to 9 gives 15. Otherwise method 00 over the fifteen digits
// 438320, d1, d2..d9: the reduced sum of d9..d1 (weights 2,1,... from d9)
// plus 25 for the leading 438320 (weights 1,2,1,2,1,2 on 0,2,3,8,3,4:
// 0 + 4 + 3 + 7 + 3 + 8); M10; check d10.
int MethodE2(BankDigits, AccountDigits d) {
  if (d[1] >= 6) return kCheckWrongAccountType;
  return StartValueCheck(d, 25, 1);
}

}  // namespace vel
