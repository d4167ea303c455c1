/*
 * Parses and checks keys, and performs the public-key exponentiation of the signature check.
 * ParsePackageKey validates the decimal modulus and turns the comma list of exponent bit positions
 * into a bitset. ParsePrivatePackageKey reuses it for the modulus checks. BuiltInPackageKey parses
 * the build-time key once, and DeCrypt applies it through DeCryptWithKey.
 */
#include "base/update/package_key.h"

#include <cstdlib>

#include "base/text_util.h"
#include "base/update/update_build_settings.h"  // generated at build time

namespace vel {

std::optional<TPackageKey> ParsePackageKey(std::string_view modulus_digits,
                                           std::string_view exponent_bits,
                                           std::string* error) {
  auto fail = [error](const std::string& reason) -> std::optional<TPackageKey> {
    if (error) *error = reason;
    return std::nullopt;
  };
  if (!AllDigits(modulus_digits)) {
    return fail("modulus is not a decimal number");
  }
  TPackageKey key;
  key.modulus = StrToBroad(modulus_digits);
  // Only significant digits count toward the 2 to 74 limit: "0003233" has 4, while all zeros or a
  // single digit such as "7" are refused.
  const size_t leading_zeros = modulus_digits.find_first_not_of('0');
  const size_t significant = leading_zeros == std::string_view::npos
                                 ? 0
                                 : modulus_digits.size() - leading_zeros;
  if (significant < 2 || significant > kKeyMaxModulusDigits) {
    return fail("modulus must have 2 to 74 significant digits");
  }
  size_t start = 0;
  bool any = false;
  // Uses <= so that the item after the last comma, and an empty list, are each examined as one
  // item; start moves past the end only after the last item.
  while (start <= exponent_bits.size()) {
    size_t end = exponent_bits.find(',', start);
    if (end == std::string_view::npos) end = exponent_bits.size();
    std::string_view item = exponent_bits.substr(start, end - start);
    while (!item.empty() && item.front() == ' ') item.remove_prefix(1);
    while (!item.empty() && item.back() == ' ') item.remove_suffix(1);
    // At most three digits keeps atoi in range; values from 118 to 999 are then refused below.
    if (!AllDigits(item) || item.size() > 3) {
      return fail("exponent bit position is not a number");
    }
    const int position = std::atoi(std::string(item).c_str());
    if (position > kKeyTopExponentBit) {
      return fail("exponent bit position above 117");
    }
    key.exponent.set(position);
    any = true;
    start = end + 1;
  }
  if (!any) return fail("exponent has no bit set");
  return key;
}

std::optional<TPrivatePackageKey> ParsePrivatePackageKey(
    std::string_view modulus_digits, std::string_view private_exponent_digits,
    std::string* error) {
  std::string reason;
  // "0" is a valid exponent list, so only the modulus checks can fail here.
  if (!ParsePackageKey(modulus_digits, "0", &reason)) {
    if (error) *error = reason;
    return std::nullopt;
  }
  if (!AllDigits(private_exponent_digits) ||
      private_exponent_digits.size() > kBroadMaxDigits) {
    if (error) *error = "private exponent is not a decimal number";
    return std::nullopt;
  }
  return TPrivatePackageKey{StrToBroad(modulus_digits),
                            StrToBroad(private_exponent_digits)};
}

const TPackageKey& BuiltInPackageKey() {
  // Parsed once, on first use; every later call returns the same object.
  static const TPackageKey key = [] {
    std::string error;
    std::optional<TPackageKey> parsed =
        ParsePackageKey(kBuiltInKeyModulus, kBuiltInKeyExponentBits, &error);
    // The build checks the key file, so this cannot fail; an empty modulus
    // would only make every signature check fail.
    return parsed ? *parsed : TPackageKey{Broad0(), {}};
  }();
  return key;
}

TBroadint DeCryptWithKey(const TPackageKey& key, const TBroadint& s) {
  TBroadint r = Broad1();
  // Each step squares and then multiplies when the bit is set, reducing after each product. With E
  // = 17 (bits 4 and 0), r stays 1 through bit 5, becomes s at bit 4, is s^8 after bit 1, and
  // reaches s^17 at bit 0.
  for (int i = kKeyTopExponentBit; i >= 0; --i) {
    r = BroadMod(Mul(r, r), key.modulus);
    if (key.exponent.test(i)) r = BroadMod(Mul(r, s), key.modulus);
  }
  return r;
}

TBroadint DeCrypt(const TBroadint& s) {
  return DeCryptWithKey(BuiltInPackageKey(), s);
}

}  // namespace vel
