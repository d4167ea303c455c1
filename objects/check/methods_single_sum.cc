// Check-digit methods of one weighted sum, one derivation of the check
// digit and one comparison, with no condition on the account number.
// The comment above each routine is its row of the method catalogue:
// positions <- weights, kind of sum, derivation, check position.

#include "objects/check/check_blocks.h"
#include "objects/check/check_methods.h"

namespace vel {

// 00: d9..d1 <- 2,1,2,1,2,1,2,1,2, reduced, M10, check d10.
int Method00(BankDigits, AccountDigits d) {
  return CompareCheckDigit(
      M10(ReducedSum<9, 1>(d, {2, 1, 2, 1, 2, 1, 2, 1, 2})), d[10]);
}

// 01: d9..d1 <- 3,7,1,3,7,1,3,7,1, plain, M10, check d10.
int Method01(BankDigits, AccountDigits d) {
  return CompareCheckDigit(
      M10(PlainSum<9, 1>(d, {3, 7, 1, 3, 7, 1, 3, 7, 1})), d[10]);
}

// 02: d9..d1 <- 2,3,4,5,6,7,8,9,2, plain, M11X, check d10.
int Method02(BankDigits, AccountDigits d) {
  return CompareCheckDigit(
      M11X(PlainSum<9, 1>(d, {2, 3, 4, 5, 6, 7, 8, 9, 2})), d[10]);
}

// 03: d9..d1 <- 2,1,2,1,2,1,2,1,2, plain, M10, check d10.
int Method03(BankDigits, AccountDigits d) {
  return CompareCheckDigit(
      M10(PlainSum<9, 1>(d, {2, 1, 2, 1, 2, 1, 2, 1, 2})), d[10]);
}

// 04: d9..d1 <- 2,3,4,5,6,7,2,3,4, plain, M11X, check d10.
int Method04(BankDigits, AccountDigits d) {
  return CompareCheckDigit(
      M11X(PlainSum<9, 1>(d, {2, 3, 4, 5, 6, 7, 2, 3, 4})), d[10]);
}

// 05: d9..d1 <- 7,3,1,7,3,1,7,3,1, plain, M10, check d10.
int Method05(BankDigits, AccountDigits d) {
  return CompareCheckDigit(
      M10(PlainSum<9, 1>(d, {7, 3, 1, 7, 3, 1, 7, 3, 1})), d[10]);
}

// 06: d9..d1 <- 2,3,4,5,6,7,2,3,4, plain, M11, check d10.
int Method06(BankDigits, AccountDigits d) {
  return CompareCheckDigit(
      M11(PlainSum<9, 1>(d, {2, 3, 4, 5, 6, 7, 2, 3, 4})), d[10]);
}

// 07: d9..d1 <- 2,3,4,5,6,7,8,9,10, plain, M11X, check d10.
int Method07(BankDigits, AccountDigits d) {
  return CompareCheckDigit(
      M11X(PlainSum<9, 1>(d, {2, 3, 4, 5, 6, 7, 8, 9, 10})), d[10]);
}

// 10: d9..d1 <- 2,3,4,5,6,7,8,9,10, plain, M11, check d10.
int Method10(BankDigits, AccountDigits d) {
  return CompareCheckDigit(
      M11(PlainSum<9, 1>(d, {2, 3, 4, 5, 6, 7, 8, 9, 10})), d[10]);
}

// 11: d9..d1 <- 2,3,4,5,6,7,8,9,10, plain; P = 11 - (S mod 11), 10 becomes
// 9, 11 becomes 0; check d10.
int Method11(BankDigits, AccountDigits d) {
  int p = 11 - PlainSum<9, 1>(d, {2, 3, 4, 5, 6, 7, 8, 9, 10}) % 11;
  if (p == 10) p = 9;
  if (p == 11) p = 0;
  return CompareCheckDigit(p, d[10]);
}

// 14: d9..d4 <- 2,3,4,5,6,7, plain, M11X, check d10.
int Method14(BankDigits, AccountDigits d) {
  return CompareCheckDigit(M11X(PlainSum<9, 4>(d, {2, 3, 4, 5, 6, 7})),
                           d[10]);
}

// 15: d9..d6 <- 2,3,4,5, plain, M11, check d10.
int Method15(BankDigits, AccountDigits d) {
  return CompareCheckDigit(M11(PlainSum<9, 6>(d, {2, 3, 4, 5})), d[10]);
}

// 16: d9..d1 <- 2,3,4,5,6,7,2,3,4, plain; P = 11 - (S mod 11); P = 10 is
// valid exactly when d10 = d9; 11 becomes 0; check d10.
int Method16(BankDigits, AccountDigits d) {
  const int p = 11 - PlainSum<9, 1>(d, {2, 3, 4, 5, 6, 7, 2, 3, 4}) % 11;
  if (p == 10) return CompareCheckDigit(d[9], d[10]);
  return CompareCheckDigit(p == 11 ? 0 : p, d[10]);
}

// 17: d2..d7 <- 1,2,1,2,1,2, reduced; P = 10 - ((S - 1) mod 11) with the
// remainder taking the sign of S - 1; 10 becomes 0; S = 0 (P = 11) is
// invalid; check d8.
int Method17(BankDigits, AccountDigits d) {
  const int s = ReducedSum<2, 7>(d, {1, 2, 1, 2, 1, 2});
  int p = 10 - (s - 1) % 11;
  if (p == 10) p = 0;
  return CompareCheckDigit(p, d[8]);
}

// 18: d9..d1 <- 3,9,7,1,3,9,7,1,3, plain, M10, check d10.
int Method18(BankDigits, AccountDigits d) {
  return CompareCheckDigit(
      M10(PlainSum<9, 1>(d, {3, 9, 7, 1, 3, 9, 7, 1, 3})), d[10]);
}

// 19: d9..d1 <- 2,3,4,5,6,7,8,9,1, plain, M11, check d10.
int Method19(BankDigits, AccountDigits d) {
  return CompareCheckDigit(
      M11(PlainSum<9, 1>(d, {2, 3, 4, 5, 6, 7, 8, 9, 1})), d[10]);
}

// 20: d9..d1 <- 2,3,4,5,6,7,8,9,3, plain, M11, check d10.
int Method20(BankDigits, AccountDigits d) {
  return CompareCheckDigit(
      M11(PlainSum<9, 1>(d, {2, 3, 4, 5, 6, 7, 8, 9, 3})), d[10]);
}

// 21: d9..d1 <- 2,1,2,1,2,1,2,1,2, reduced; S is replaced by its digit sum
// until it is a single digit; P = 10 - S (S = 0 is invalid); check d10.
int Method21(BankDigits, AccountDigits d) {
  int s = ReducedSum<9, 1>(d, {2, 1, 2, 1, 2, 1, 2, 1, 2});
  while (s >= 10) s = s / 10 + s % 10;
  return CompareCheckDigit(10 - s, d[10]);
}

// 22: d9..d1 <- 3,1,3,1,3,1,3,1,3, units, M10, check d10.
int Method22(BankDigits, AccountDigits d) {
  return CompareCheckDigit(
      M10(UnitsSum<9, 1>(d, {3, 1, 3, 1, 3, 1, 3, 1, 3})), d[10]);
}

// 23: d6..d1 <- 2,3,4,5,6,7, plain; P = 11 - (S mod 11); P = 10 is valid
// exactly when d7 = d6; 11 becomes 0; check d7.
int Method23(BankDigits, AccountDigits d) {
  const int p = 11 - PlainSum<6, 1>(d, {2, 3, 4, 5, 6, 7}) % 11;
  if (p == 10) return CompareCheckDigit(d[6], d[7]);
  return CompareCheckDigit(p == 11 ? 0 : p, d[7]);
}

// 28: d7..d1 <- 2,3,4,5,6,7,8, plain, M11, check d8.
int Method28(BankDigits, AccountDigits d) {
  return CompareCheckDigit(M11(PlainSum<7, 1>(d, {2, 3, 4, 5, 6, 7, 8})),
                           d[8]);
}

// 30: d1..d9 <- 2,0,0,0,0,1,2,1,2, plain, M10, check d10.
int Method30(BankDigits, AccountDigits d) {
  return CompareCheckDigit(
      M10(PlainSum<1, 9>(d, {2, 0, 0, 0, 0, 1, 2, 1, 2})), d[10]);
}

// 31: d9..d1 <- 9,8,7,6,5,4,3,2,1, plain, M11R, check d10.
int Method31(BankDigits, AccountDigits d) {
  return CompareCheckDigit(
      M11R(PlainSum<9, 1>(d, {9, 8, 7, 6, 5, 4, 3, 2, 1})), d[10]);
}

// 32: d9..d4 <- 2,3,4,5,6,7, plain, M11, check d10.
int Method32(BankDigits, AccountDigits d) {
  return CompareCheckDigit(M11(PlainSum<9, 4>(d, {2, 3, 4, 5, 6, 7})), d[10]);
}

// 33: d9..d5 <- 2,3,4,5,6, plain, M11, check d10.
int Method33(BankDigits, AccountDigits d) {
  return CompareCheckDigit(M11(PlainSum<9, 5>(d, {2, 3, 4, 5, 6})), d[10]);
}

// 34: d7..d1 <- 2,4,8,5,10,9,7, plain, M11, check d8.
int Method34(BankDigits, AccountDigits d) {
  return CompareCheckDigit(M11(PlainSum<7, 1>(d, {2, 4, 8, 5, 10, 9, 7})),
                           d[8]);
}

// 35: d9..d1 <- 2,3,4,5,6,7,8,9,10, plain; P = S mod 11; remainder 10 is
// valid exactly when d10 = d9; check d10.
int Method35(BankDigits, AccountDigits d) {
  const int p = PlainSum<9, 1>(d, {2, 3, 4, 5, 6, 7, 8, 9, 10}) % 11;
  if (p == 10) return CompareCheckDigit(d[9], d[10]);
  return CompareCheckDigit(p, d[10]);
}

// 36: d9..d6 <- 2,4,8,5, plain, M11, check d10.
int Method36(BankDigits, AccountDigits d) {
  return CompareCheckDigit(M11(PlainSum<9, 6>(d, {2, 4, 8, 5})), d[10]);
}

// 37: d9..d5 <- 2,4,8,5,10, plain, M11, check d10.
int Method37(BankDigits, AccountDigits d) {
  return CompareCheckDigit(M11(PlainSum<9, 5>(d, {2, 4, 8, 5, 10})), d[10]);
}

// 38: d9..d4 <- 2,4,8,5,10,9, plain, M11, check d10.
int Method38(BankDigits, AccountDigits d) {
  return CompareCheckDigit(M11(PlainSum<9, 4>(d, {2, 4, 8, 5, 10, 9})),
                           d[10]);
}

// 39: d9..d3 <- 2,4,8,5,10,9,7, plain, M11, check d10.
int Method39(BankDigits, AccountDigits d) {
  return CompareCheckDigit(M11(PlainSum<9, 3>(d, {2, 4, 8, 5, 10, 9, 7})),
                           d[10]);
}

// 40: d9..d1 <- 2,4,8,5,10,9,7,3,6, plain, M11, check d10.
int Method40(BankDigits, AccountDigits d) {
  return CompareCheckDigit(
      M11(PlainSum<9, 1>(d, {2, 4, 8, 5, 10, 9, 7, 3, 6})), d[10]);
}

// 42: d9..d2 <- 2,3,4,5,6,7,8,9, plain, M11, check d10.
int Method42(BankDigits, AccountDigits d) {
  return CompareCheckDigit(
      M11(PlainSum<9, 2>(d, {2, 3, 4, 5, 6, 7, 8, 9})), d[10]);
}

// 43: d9..d1 <- 1,2,3,4,5,6,7,8,9, plain, M10, check d10.
int Method43(BankDigits, AccountDigits d) {
  return CompareCheckDigit(
      M10(PlainSum<9, 1>(d, {1, 2, 3, 4, 5, 6, 7, 8, 9})), d[10]);
}

// 44: d9..d5 <- 2,4,8,5,10, plain, M11, check d10 (the same as 37).
int Method44(BankDigits, AccountDigits d) {
  return CompareCheckDigit(M11(PlainSum<9, 5>(d, {2, 4, 8, 5, 10})), d[10]);
}

// 46: d7..d3 <- 2,3,4,5,6, plain, M11, check d8.
int Method46(BankDigits, AccountDigits d) {
  return CompareCheckDigit(M11(PlainSum<7, 3>(d, {2, 3, 4, 5, 6})), d[8]);
}

// 47: d8..d4 <- 2,3,4,5,6, plain, M11, check d9.
int Method47(BankDigits, AccountDigits d) {
  return CompareCheckDigit(M11(PlainSum<8, 4>(d, {2, 3, 4, 5, 6})), d[9]);
}

// 48: d8..d3 <- 2,3,4,5,6,7, plain, M11, check d9.
int Method48(BankDigits, AccountDigits d) {
  return CompareCheckDigit(M11(PlainSum<8, 3>(d, {2, 3, 4, 5, 6, 7})), d[9]);
}

// 55: d9..d1 <- 2,3,4,5,6,7,8,7,8, plain, M11, check d10.
int Method55(BankDigits, AccountDigits d) {
  return CompareCheckDigit(
      M11(PlainSum<9, 1>(d, {2, 3, 4, 5, 6, 7, 8, 7, 8})), d[10]);
}

// 58: d9..d5 <- 2,3,4,5,6, plain, M11X, check d10.
int Method58(BankDigits, AccountDigits d) {
  return CompareCheckDigit(M11X(PlainSum<9, 5>(d, {2, 3, 4, 5, 6})), d[10]);
}

// 60: d9..d3 <- 2,1,2,1,2,1,2, reduced, M10, check d10.
int Method60(BankDigits, AccountDigits d) {
  return CompareCheckDigit(M10(ReducedSum<9, 3>(d, {2, 1, 2, 1, 2, 1, 2})),
                           d[10]);
}

// 62: d7..d3 <- 2,1,2,1,2, reduced, M10, check d8.
int Method62(BankDigits, AccountDigits d) {
  return CompareCheckDigit(M10(ReducedSum<7, 3>(d, {2, 1, 2, 1, 2})), d[8]);
}

// 64: d1..d6 <- 9,10,5,8,4,2, plain, M11, check d7.
int Method64(BankDigits, AccountDigits d) {
  return CompareCheckDigit(M11(PlainSum<1, 6>(d, {9, 10, 5, 8, 4, 2})), d[7]);
}

// 67: d7..d1 <- 2,1,2,1,2,1,2, reduced, M10, check d8.
int Method67(BankDigits, AccountDigits d) {
  return CompareCheckDigit(M10(ReducedSum<7, 1>(d, {2, 1, 2, 1, 2, 1, 2})),
                           d[8]);
}

// 71: d2..d7 <- 6,5,4,3,2,1, plain; P = 11 - (S mod 11), 10 becomes 1,
// 11 becomes 0; check d10.
int Method71(BankDigits, AccountDigits d) {
  int p = 11 - PlainSum<2, 7>(d, {6, 5, 4, 3, 2, 1}) % 11;
  if (p == 10) p = 1;
  if (p == 11) p = 0;
  return CompareCheckDigit(p, d[10]);
}

// 72: d9..d4 <- 2,1,2,1,2,1, reduced, M10, check d10.
int Method72(BankDigits, AccountDigits d) {
  return CompareCheckDigit(M10(ReducedSum<9, 4>(d, {2, 1, 2, 1, 2, 1})),
                           d[10]);
}

// 92: d9..d4 <- 3,7,1,3,7,1, plain, M10, check d10.
int Method92(BankDigits, AccountDigits d) {
  return CompareCheckDigit(M10(PlainSum<9, 4>(d, {3, 7, 1, 3, 7, 1})), d[10]);
}

// 94: d9..d1 <- 1,2,1,2,1,2,1,2,1, reduced, M10, check d10.
int Method94(BankDigits, AccountDigits d) {
  return CompareCheckDigit(
      M10(ReducedSum<9, 1>(d, {1, 2, 1, 2, 1, 2, 1, 2, 1})), d[10]);
}

// D7: d9..d1 <- 2,1,2,1,2,1,2,1,2, reduced; P = S mod 10 (the units digit
// of the sum itself); check d10.
int MethodD7(BankDigits, AccountDigits d) {
  return CompareCheckDigit(
      ReducedSum<9, 1>(d, {2, 1, 2, 1, 2, 1, 2, 1, 2}) % 10, d[10]);
}

}  // namespace vel
