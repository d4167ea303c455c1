// The signature of a data package: the SHA-1 digest D of the payload, read
// as a big-endian number M, signed as S = M^D mod N (textbook RSA, no
// padding). The trailer of a package carries S as decimal digits in its
// Signature field. A package is genuine when S^E mod N equals M exactly.
#ifndef VEL_BASE_UPDATE_PACKAGE_SIGNATURE_H_
#define VEL_BASE_UPDATE_PACKAGE_SIGNATURE_H_

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/update/broadint.h"
#include "base/update/package_key.h"
#include "base/version_record.h"

namespace vel {

inline constexpr size_t kPackageDigestSize = 20;
using TPackageDigest = std::array<uint8_t, kPackageDigestSize>;

// Signature fields hold at most this many characters.
inline constexpr size_t kSignatureFieldCapacity = 150;

// SHA-1 of `payload`.
TPackageDigest PackageDigest(std::string_view payload);

// The digest as one non-negative number, D[0] most significant.
TBroadint DigestToBroad(const TPackageDigest& digest);

// True when M equals the digest read as a big-endian number: the lowest 20
// base-256 digits of M are D[19] .. D[0] and nothing is left above them.
bool DecryptedMatchesDigest(TBroadint m, const TPackageDigest& digest);

enum class SignatureVerdict {
  kGenuine,
  kMismatch,   // a well-formed signature of other content
  kMalformed,  // length byte above 150, a non-digit, or a value >= N
};

// Checks the Signature field of `trailer` (the first 256 bytes of a version
// record) against `payload` with `key`.
SignatureVerdict CheckPackageSignature(std::string_view payload,
                                       const uint8_t* trailer,
                                       const TPackageKey& key);

// The decimal signature of `digest` (no leading zeros).
std::string SignDigest(const TPackageDigest& digest,
                       const TPrivatePackageKey& key);

}  // namespace vel

#endif  // VEL_BASE_UPDATE_PACKAGE_SIGNATURE_H_
