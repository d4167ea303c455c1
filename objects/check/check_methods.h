// Declarations of the routines of every check-digit method, one routine per
// method code, named after the code (Method00 .. Method99, MethodA0 ..
// MethodE4). Each takes its own copies of the bank-code digits and the
// account digits (see check_digits.h) and returns a result code of the
// engine. Only methods 52, 53, B6 and C0 look at the bank-code digits.
// Routines are pure and reentrant.
//
// Callers outside the engine normally go through TestByRule, which also
// handles method 09 (no check digits) and unknown method numbers; the
// routines are declared here for the dispatch table and the tests.
#ifndef VEL_OBJECTS_CHECK_CHECK_METHODS_H_
#define VEL_OBJECTS_CHECK_CHECK_METHODS_H_

#include "objects/check/check_digits.h"

namespace vel {

// Methods of one weighted sum, one derivation and one comparison
// (methods_single_sum.cc).
int Method00(BankDigits b, AccountDigits d);
int Method01(BankDigits b, AccountDigits d);
int Method02(BankDigits b, AccountDigits d);
int Method03(BankDigits b, AccountDigits d);
int Method04(BankDigits b, AccountDigits d);
int Method05(BankDigits b, AccountDigits d);
int Method06(BankDigits b, AccountDigits d);
int Method07(BankDigits b, AccountDigits d);
int Method10(BankDigits b, AccountDigits d);
int Method11(BankDigits b, AccountDigits d);
int Method14(BankDigits b, AccountDigits d);
int Method15(BankDigits b, AccountDigits d);
int Method16(BankDigits b, AccountDigits d);
int Method17(BankDigits b, AccountDigits d);
int Method18(BankDigits b, AccountDigits d);
int Method19(BankDigits b, AccountDigits d);
int Method20(BankDigits b, AccountDigits d);
int Method21(BankDigits b, AccountDigits d);
int Method22(BankDigits b, AccountDigits d);
int Method23(BankDigits b, AccountDigits d);
int Method28(BankDigits b, AccountDigits d);
int Method30(BankDigits b, AccountDigits d);
int Method31(BankDigits b, AccountDigits d);
int Method32(BankDigits b, AccountDigits d);
int Method33(BankDigits b, AccountDigits d);
int Method34(BankDigits b, AccountDigits d);
int Method35(BankDigits b, AccountDigits d);
int Method36(BankDigits b, AccountDigits d);
int Method37(BankDigits b, AccountDigits d);
int Method38(BankDigits b, AccountDigits d);
int Method39(BankDigits b, AccountDigits d);
int Method40(BankDigits b, AccountDigits d);
int Method42(BankDigits b, AccountDigits d);
int Method43(BankDigits b, AccountDigits d);
int Method44(BankDigits b, AccountDigits d);
int Method46(BankDigits b, AccountDigits d);
int Method47(BankDigits b, AccountDigits d);
int Method48(BankDigits b, AccountDigits d);
int Method55(BankDigits b, AccountDigits d);
int Method58(BankDigits b, AccountDigits d);
int Method60(BankDigits b, AccountDigits d);
int Method62(BankDigits b, AccountDigits d);
int Method64(BankDigits b, AccountDigits d);
int Method67(BankDigits b, AccountDigits d);
int Method71(BankDigits b, AccountDigits d);
int Method72(BankDigits b, AccountDigits d);
int Method92(BankDigits b, AccountDigits d);
int Method94(BankDigits b, AccountDigits d);
int MethodD7(BankDigits b, AccountDigits d);

// Methods with algorithms of their own (methods_individual.cc).
int Method24(BankDigits b, AccountDigits d);
int Method27(BankDigits b, AccountDigits d);
int Method29(BankDigits b, AccountDigits d);
int Method52(BankDigits b, AccountDigits d);
int Method53(BankDigits b, AccountDigits d);
int Method57(BankDigits b, AccountDigits d);
int Method77(BankDigits b, AccountDigits d);
int Method87(BankDigits b, AccountDigits d);
int Method97(BankDigits b, AccountDigits d);
int MethodB9(BankDigits b, AccountDigits d);
int MethodC6(BankDigits b, AccountDigits d);
int MethodD1(BankDigits b, AccountDigits d);
int MethodD4(BankDigits b, AccountDigits d);
int MethodE0(BankDigits b, AccountDigits d);
int MethodE1(BankDigits b, AccountDigits d);
int MethodE2(BankDigits b, AccountDigits d);

// The transformation check shared by methods 27, 29, 69, B8, C5 and D3:
// the whole of method 29.
inline int TransformationCheck(BankDigits b, AccountDigits d) {
  return Method29(b, d);
}

// Methods with variants, codes 08 to 99 (methods_variants_00_99.cc).
// Method 09 is the bank without check digits: it always answers
// kCheckNoCheckDigits.
int Method09(BankDigits b, AccountDigits d);
int Method08(BankDigits b, AccountDigits d);
int Method13(BankDigits b, AccountDigits d);
int Method25(BankDigits b, AccountDigits d);
int Method26(BankDigits b, AccountDigits d);
int Method41(BankDigits b, AccountDigits d);
int Method45(BankDigits b, AccountDigits d);
int Method49(BankDigits b, AccountDigits d);
int Method50(BankDigits b, AccountDigits d);
int Method51(BankDigits b, AccountDigits d);
int Method54(BankDigits b, AccountDigits d);
int Method56(BankDigits b, AccountDigits d);
int Method59(BankDigits b, AccountDigits d);
int Method61(BankDigits b, AccountDigits d);
int Method63(BankDigits b, AccountDigits d);
int Method65(BankDigits b, AccountDigits d);
int Method66(BankDigits b, AccountDigits d);
int Method68(BankDigits b, AccountDigits d);
int Method69(BankDigits b, AccountDigits d);
int Method70(BankDigits b, AccountDigits d);
int Method73(BankDigits b, AccountDigits d);
int Method74(BankDigits b, AccountDigits d);
int Method75(BankDigits b, AccountDigits d);
int Method76(BankDigits b, AccountDigits d);
int Method78(BankDigits b, AccountDigits d);
int Method79(BankDigits b, AccountDigits d);
int Method80(BankDigits b, AccountDigits d);
int Method81(BankDigits b, AccountDigits d);
int Method82(BankDigits b, AccountDigits d);
int Method83(BankDigits b, AccountDigits d);
int Method84(BankDigits b, AccountDigits d);
int Method85(BankDigits b, AccountDigits d);
int Method86(BankDigits b, AccountDigits d);
int Method88(BankDigits b, AccountDigits d);
int Method89(BankDigits b, AccountDigits d);
int Method90(BankDigits b, AccountDigits d);
int Method91(BankDigits b, AccountDigits d);
int Method93(BankDigits b, AccountDigits d);
int Method95(BankDigits b, AccountDigits d);
int Method96(BankDigits b, AccountDigits d);
int Method98(BankDigits b, AccountDigits d);
int Method99(BankDigits b, AccountDigits d);

// Methods with variants, codes A0 to E4 (methods_variants_a0_e0.cc).
int MethodA0(BankDigits b, AccountDigits d);
int MethodA1(BankDigits b, AccountDigits d);
int MethodA2(BankDigits b, AccountDigits d);
int MethodA3(BankDigits b, AccountDigits d);
int MethodA4(BankDigits b, AccountDigits d);
int MethodA5(BankDigits b, AccountDigits d);
int MethodA6(BankDigits b, AccountDigits d);
int MethodA7(BankDigits b, AccountDigits d);
int MethodA8(BankDigits b, AccountDigits d);
int MethodA9(BankDigits b, AccountDigits d);
int MethodB0(BankDigits b, AccountDigits d);
int MethodB1(BankDigits b, AccountDigits d);
int MethodB2(BankDigits b, AccountDigits d);
int MethodB3(BankDigits b, AccountDigits d);
int MethodB4(BankDigits b, AccountDigits d);
int MethodB5(BankDigits b, AccountDigits d);
int MethodB6(BankDigits b, AccountDigits d);
int MethodB7(BankDigits b, AccountDigits d);
int MethodB8(BankDigits b, AccountDigits d);
int MethodC0(BankDigits b, AccountDigits d);
int MethodC1(BankDigits b, AccountDigits d);
int MethodC2(BankDigits b, AccountDigits d);
int MethodC3(BankDigits b, AccountDigits d);
int MethodC4(BankDigits b, AccountDigits d);
int MethodC5(BankDigits b, AccountDigits d);
int MethodC7(BankDigits b, AccountDigits d);
int MethodC8(BankDigits b, AccountDigits d);
int MethodC9(BankDigits b, AccountDigits d);
int MethodD0(BankDigits b, AccountDigits d);
int MethodD2(BankDigits b, AccountDigits d);
int MethodD3(BankDigits b, AccountDigits d);
int MethodD5(BankDigits b, AccountDigits d);
int MethodD6(BankDigits b, AccountDigits d);
int MethodD8(BankDigits b, AccountDigits d);
int MethodD9(BankDigits b, AccountDigits d);
int MethodE3(BankDigits b, AccountDigits d);
int MethodE4(BankDigits b, AccountDigits d);

// The methods the central bank amended after 2013, in their form of the
// 2026 edition (methods_amended_2026.cc). The 2013 form keeps the plain
// name; each of these starts from it where the amendment only adds to it.
int Method45Of2026(BankDigits b, AccountDigits d);
int Method53Of2026(BankDigits b, AccountDigits d);
int Method59Of2026(BankDigits b, AccountDigits d);
int Method66Of2026(BankDigits b, AccountDigits d);
int Method74Of2026(BankDigits b, AccountDigits d);
int Method76Of2026(BankDigits b, AccountDigits d);
int Method87Of2026(BankDigits b, AccountDigits d);
int Method90Of2026(BankDigits b, AccountDigits d);
int Method91Of2026(BankDigits b, AccountDigits d);
int MethodB1Of2026(BankDigits b, AccountDigits d);
int MethodB4Of2026(BankDigits b, AccountDigits d);
int MethodC2Of2026(BankDigits b, AccountDigits d);

// The routine behind method 12 and every number without a method.
int UnknownMethod(BankDigits b, AccountDigits d);

}  // namespace vel

#endif  // VEL_OBJECTS_CHECK_CHECK_METHODS_H_
