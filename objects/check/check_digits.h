// The check-digit engine: decides whether a German account number is valid
// for a bank code under one of the central bank's check-digit methods.
//
// Method numbers: see method_code.h ("00".."99" are 0..99, "A0" is 100,
// "E4", the last method of the catalogue, is 144).
//
// Editions: the central bank amended some methods after September 2013.
// The engine keeps both definitions; a release names the edition it
// answers with (MethodEdition), and its caller resolves that once into a
// MethodDispatch, so a check costs the same in either edition.
//
// Everything here is a pure function of its arguments: reentrant, no
// allocation, no shared mutable data, nothing throws.
#ifndef VEL_OBJECTS_CHECK_CHECK_DIGITS_H_
#define VEL_OBJECTS_CHECK_CHECK_DIGITS_H_

#include <cstdint>
#include <string_view>

#include "objects/check/method_code.h"

namespace vel {

// Result codes of the engine. Their message texts belong to the account-check
// service object.
inline constexpr int kCheckValid = 0;              // account number valid
inline constexpr int kCheckUnknownMethod = 1;      // unknown method number
inline constexpr int kCheckNoCheckDigits = 3;      // bank uses no check digits
inline constexpr int kCheckNotPossible = 4;        // no check for this number
inline constexpr int kCheckTooLong = 11;           // more than ten characters
inline constexpr int kCheckNotDigit = 12;          // character other than 0-9
inline constexpr int kCheckWrongCheckDigit = 13;   // wrong check digit
inline constexpr int kCheckZeroAccount = 14;       // account number is zero
inline constexpr int kCheckWrongAccountType = 15;  // wrong account-type digit
inline constexpr int kCheckNeedEightDigits = 16;   // exactly eight digits
inline constexpr int kCheckNeedNineDigits = 17;    // exactly nine digits
inline constexpr int kCheckNeedEightOrTen = 19;    // eight or ten digits
inline constexpr int kCheckNeedTenDigits = 20;     // exactly ten digits
inline constexpr int kCheckNeedSevenOrEight = 21;  // seven or eight digits

// The eight digits b1..b8 of a bank code. Indexing is by position, 1-based
// as in the catalogue: b[1] is the leftmost digit, b[8] the rightmost.
// A position outside 1..8 is a programming error.
struct BankDigits {
  std::uint8_t digit[8];

  constexpr int operator[](int position) const { return digit[position - 1]; }
  constexpr std::uint8_t& operator[](int position) {
    return digit[position - 1];
  }
};

// The ten digits d1..d10 of an account number, right-aligned and padded
// with zeros on the left. Indexing is by position, 1-based: d[1] is the
// leftmost digit, d[10] the last. A position outside 1..10 is a
// programming error.
struct AccountDigits {
  std::uint8_t digit[10];

  constexpr int operator[](int position) const { return digit[position - 1]; }
  constexpr std::uint8_t& operator[](int position) {
    return digit[position - 1];
  }
};

static_assert(sizeof(BankDigits) == 8, "BankDigits must stay eight bytes");
static_assert(sizeof(AccountDigits) == 10,
              "AccountDigits must stay ten bytes");

// Signature shared by all method routines (check_methods.h).
using MethodRoutine = int (*)(BankDigits b, AccountDigits d);

// The routine of every method number in one edition.
struct MethodDispatch {
  MethodRoutine routine[kMethodCount];
};

// The dispatch table of an edition; a constant that lives as long as the
// program. An edition outside the enumeration gets the 2013 table.
const MethodDispatch& DispatchOf(MethodEdition edition);

// Splits bank code and account number into digits.
// b receives the low four bits of the first eight characters of blz (for
// "0".."9" their values; other characters are not validated and give
// 0..15); characters missing from a shorter blz count as 0.
// d receives the account digits right-aligned.
// Returns kCheckTooLong (kto longer than ten characters), kCheckNotDigit
// (first character outside "0".."9"), kCheckZeroAccount (empty or all
// zeros) or kCheckValid, checked in this order. b is always filled; d
// holds the account digits for kCheckValid and kCheckZeroAccount and is all
// zeros for kCheckTooLong and kCheckNotDigit.
int PrepareDigits(std::string_view blz, std::string_view kto, BankDigits& b,
                  AccountDigits& d);

// Checks account number kto for bank code blz under method number method
// with the routines of `methods` (DispatchOf the release's edition).
// The result of PrepareDigits is returned when it is not kCheckValid (also
// for method 9 and unknown methods); then method 9 gives
// kCheckNoCheckDigits, method 12 and numbers outside 0..kMethodCount - 1
// give kCheckUnknownMethod, and every other number the result of its
// method: kCheckValid or one of the error codes above. blz normally holds
// the eight digits of a bank code found in the bank directory; only
// methods 52, 53, B6 and C0 look at it.
int TestByRule(std::string_view blz, std::string_view kto, int method,
               const MethodDispatch& methods);

// The same with the methods of the 2013 edition.
int TestByRule(std::string_view blz, std::string_view kto, int method);

// The single-position checks of methods 13, 63 and 76: the check of the
// account number in the position given, without the method's retry on the
// number shifted two places to the left. kCheckValid when valid, a non-zero
// result code otherwise (13: kCheckWrongCheckDigit; 63: also
// kCheckWrongAccountType and kCheckZeroAccount; 76: also
// kCheckWrongAccountType and kCheckNotPossible).
int Method13Single(BankDigits b, AccountDigits d);
int Method63Single(BankDigits b, AccountDigits d);
int Method76Single(BankDigits b, AccountDigits d);

}  // namespace vel

#endif  // VEL_OBJECTS_CHECK_CHECK_DIGITS_H_
