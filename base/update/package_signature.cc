/*
 * Hashes a payload with SHA-1 and reads the 20 digest bytes as one big number M, first byte most
 * significant, which is signed as textbook RSA and written as decimal text. The check reads the
 * trailer's Signature field as a length byte followed by text. It refuses anything that is not a
 * decimal number below the modulus, then hands the number to DeCryptWithKey and compares the
 * result with a fresh digest of the payload.
 */
#include "base/update/package_signature.h"

#include <openssl/evp.h>

#include <cstddef>

namespace vel {

TPackageDigest PackageDigest(std::string_view payload) {
  TPackageDigest digest{};
  unsigned int size = 0;
  // EVP_Digest fails only on allocation failure; the digest then stays zero
  // and no signature matches it.
  EVP_Digest(payload.data(), payload.size(), digest.data(), &size,
             EVP_sha1(), nullptr);
  return digest;
}

TBroadint DigestToBroad(const TPackageDigest& digest) {
  TBroadint m = Broad0();
  const TBroadint base = Broad256();
  // Horner's rule in base 256: digest bytes 0x01 0x02 give m = 1, then 1*256 + 2 = 258, so the
  // last byte ends up least significant.
  for (uint8_t byte : digest) m = Add(Mul(m, base), IntToBroad(byte));
  return m;
}

bool DecryptedMatchesDigest(TBroadint m, const TPackageDigest& digest) {
  const TBroadint base = Broad256();
  // Compares from D[19] upward; the final IsZero refuses an M equal to the digest plus 256^20.
  for (int i = static_cast<int>(kPackageDigestSize) - 1; i >= 0; --i) {
    if (BroadToInt(BroadMod(m, base)) != digest[i]) return false;
    m = Divide(m, base);
  }
  return IsZero(m);
}

SignatureVerdict CheckPackageSignature(std::string_view payload,
                                       const uint8_t* trailer,
                                       const TPackageKey& key) {
  const uint8_t* field = trailer + offsetof(TVersionRecord, Signature);
  // field[0] is the text length; the digits start at field + 1.
  if (field[0] > kSignatureFieldCapacity) return SignatureVerdict::kMalformed;
  std::string_view text(reinterpret_cast<const char*>(field + 1), field[0]);
  for (char c : text) {
    if (c < '0' || c > '9') return SignatureVerdict::kMalformed;
  }
  // Leading zeros are allowed; what remains must fit below the modulus, which
  // also keeps every product of DeCrypt within the digits of a TBroadint.
  const size_t first = text.find_first_not_of('0');
  const size_t significant = first == std::string_view::npos ? 0
                                                             : text.size() - first;
  if (significant > static_cast<size_t>(BroadLength(key.modulus))) {
    return SignatureVerdict::kMalformed;
  }
  const TBroadint s = StrToBroad(text);
  if (Cmp(s, key.modulus) >= 0) return SignatureVerdict::kMalformed;
  const TBroadint m = DeCryptWithKey(key, s);
  return DecryptedMatchesDigest(m, PackageDigest(payload))
             ? SignatureVerdict::kGenuine
             : SignatureVerdict::kMismatch;
}

std::string SignDigest(const TPackageDigest& digest,
                       const TPrivatePackageKey& key) {
  return BroadToStr(
      Power(DigestToBroad(digest), key.private_exponent, key.modulus));
}

}  // namespace vel
