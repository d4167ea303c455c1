// The methods the central bank amended after September 2013, in their form
// of the 2026 edition. Each comment names what changed against the 2013
// form, which keeps the plain routine name (Method45 and so on) and stays
// the answer of the releases of 2013.

#include "objects/check/check_blocks.h"
#include "objects/check/check_methods.h"

namespace vel {

// 45: account numbers beginning with 48 carry no check digit either (4).
int Method45Of2026(BankDigits b, AccountDigits d) {
  if (d[1] == 4 && d[2] == 8) return kCheckNotPossible;
  return Method45(b, d);
}

// 53: only nine-digit account numbers are built into the sequence with the
// bank code; fewer digits give 17. Ten digits beginning with 9 still go to
// method 20; other ten-digit numbers are computed from their last nine
// digits (the sequence never reads d1).
int Method53Of2026(BankDigits b, AccountDigits d) {
  if (d[1] == 0 && d[2] == 0) return kCheckNeedNineDigits;
  if (d[1] != 9) d[1] = 0;
  return Method53(b, d);
}

// 59: account numbers of fewer than nine digits are not checked and count
// as valid (0, where the 2013 form answers 4).
int Method59Of2026(BankDigits b, AccountDigits d) {
  if (d[1] == 0 && d[2] == 0) return kCheckValid;
  return Method00(b, d);
}

// 66: after the test of d1, d2 = 9 marks an account without check digit (4).
int Method66Of2026(BankDigits b, AccountDigits d) {
  if (d[1] == 0 && d[2] == 9) return kCheckNotPossible;
  return Method66(b, d);
}

// 74: the 2013 form, else method 04.
int Method74Of2026(BankDigits b, AccountDigits d) {
  return FirstValid([&] { return Method74(b, d); },
                    [&] { return Method04(b, d); });
}

// 76: a remainder of 10 (no check digit can match it) is a wrong number
// (13) instead of 4; the retry on the shifted number is unchanged.
int Method76Of2026(BankDigits b, AccountDigits d) {
  const int result = Method76(b, d);
  return result == kCheckNotPossible ? kCheckWrongCheckDigit : result;
}

// 87: the 2013 form, else (not for d3 = 9) variant D:
// d9..d4 <- 2,3,4,5,6,7, plain, M11, check d10.
int Method87Of2026(BankDigits b, AccountDigits d) {
  const int result = Method87(b, d);
  if (result == kCheckValid || d[3] == 9) return result;
  return CompareCheckDigit(M11(PlainSum<9, 4>(d, {2, 3, 4, 5, 6, 7})),
                           d[10]);
}

// 90: the 2013 form, else (not for d3 = 9) variant G:
// d9..d4 <- 2,1,2,1,2,1, plain, M7, check d10.
int Method90Of2026(BankDigits b, AccountDigits d) {
  const int result = Method90(b, d);
  if (result == kCheckValid || d[3] == 9) return result;
  return CompareCheckDigit(M7(PlainSum<9, 4>(d, {2, 1, 2, 1, 2, 1})), d[10]);
}

// 91: a number that no variant accepts is wrong (13) instead of 4.
int Method91Of2026(BankDigits b, AccountDigits d) {
  const int result = Method91(b, d);
  return result == kCheckValid ? kCheckValid : kCheckWrongCheckDigit;
}

// B1: method 05, else method 01, else method 00.
int MethodB1Of2026(BankDigits b, AccountDigits d) {
  return FirstValid([&] { return MethodB1(b, d); },
                    [&] { return Method00(b, d); });
}

// B4: d1 = 9 method 00, any other d1 method 07 alone (the 2013 form tries
// method 00 first for every number).
int MethodB4Of2026(BankDigits b, AccountDigits d) {
  if (d[1] == 9) return Method00(b, d);
  return Method07(b, d);
}

// C2: method 22, else method 00, else method 04.
int MethodC2Of2026(BankDigits b, AccountDigits d) {
  return FirstValid([&] { return MethodC2(b, d); },
                    [&] { return Method04(b, d); });
}

}  // namespace vel
