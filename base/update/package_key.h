// The public key that data packages are signed with, and DeCrypt, the
// modular exponentiation of the signature check.
//
// A key is a modulus N of at most 74 decimal digits (so that N * N fits the
// 149 digits of a TBroadint) and an exponent E given as a set of bit
// positions; only positions 117 down to 0 take part in DeCrypt. The key
// built into the base package is chosen at build time (see keys/README.md).
#ifndef VEL_BASE_UPDATE_PACKAGE_KEY_H_
#define VEL_BASE_UPDATE_PACKAGE_KEY_H_

#include <bitset>
#include <optional>
#include <string>
#include <string_view>

#include "base/update/broadint.h"

namespace vel {

inline constexpr int kKeyMaxModulusDigits = 74;
inline constexpr int kKeyExponentBits = 120;      // positions 0 to 119
inline constexpr int kKeyTopExponentBit = 117;    // highest position used

struct TPackageKey {
  TBroadint modulus;
  std::bitset<kKeyExponentBits> exponent;
};

// The signing half of a key: the same modulus and the private exponent D
// with (M^D)^E = M modulo N. Used only by the publishing tool and tests.
struct TPrivatePackageKey {
  TBroadint modulus;
  TBroadint private_exponent;
};

// Builds a key from the decimal modulus text and the exponent as a list of
// bit positions separated by commas (for example "16,0" for 65537). Returns
// nullopt, with a reason in `error`, when the modulus is not a plain decimal
// number of 2 to 74 digits or a position is not a number from 0 to 117.
std::optional<TPackageKey> ParsePackageKey(std::string_view modulus_digits,
                                           std::string_view exponent_bits,
                                           std::string* error);

// Builds a signing key from the decimal modulus and private exponent; nullopt
// with a reason when either is not a plain decimal number or the modulus has
// more than 74 digits.
std::optional<TPrivatePackageKey> ParsePrivatePackageKey(
    std::string_view modulus_digits, std::string_view private_exponent_digits,
    std::string* error);

// The key compiled into this build. Valid for the life of the process.
const TPackageKey& BuiltInPackageKey();

// S to the power E modulo N with the built-in key: square and multiply from
// bit 117 down to bit 0, reducing after every step.
TBroadint DeCrypt(const TBroadint& s);

// The same with an explicit key.
TBroadint DeCryptWithKey(const TPackageKey& key, const TBroadint& s);

}  // namespace vel

#endif  // VEL_BASE_UPDATE_PACKAGE_KEY_H_
