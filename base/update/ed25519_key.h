// The Ed25519 keys of the modern package signature: the public key built
// into the base package (when the build names one), key files, the key id,
// and signing and verifying through OpenSSL libcrypto.
//
// Key files use the text form of keys/README.md: a public file has the line
// "ed25519_public=" and 64 hexadecimal digits (the 32-byte public key); a
// private file has "ed25519_private=" (the 32-byte seed) and also
// "ed25519_public=", which must match it.
//
// All functions are safe to call from several threads at once; nothing
// throws.
#ifndef VEL_BASE_UPDATE_ED25519_KEY_H_
#define VEL_BASE_UPDATE_ED25519_KEY_H_

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vel {

inline constexpr size_t kEd25519KeySize = 32;
inline constexpr size_t kEd25519SignatureSize = 64;
inline constexpr size_t kEd25519KeyIdSize = 8;

using TEd25519KeyId = std::array<uint8_t, kEd25519KeyIdSize>;
using TEd25519Signature = std::array<uint8_t, kEd25519SignatureSize>;

struct TEd25519PublicKey {
  std::array<uint8_t, kEd25519KeySize> bytes{};
};

// The signing half; only the publishing tool and tests use it.
struct TEd25519PrivateKey {
  std::array<uint8_t, kEd25519KeySize> seed{};
  TEd25519PublicKey public_key;
};

// The first eight bytes of the SHA-256 digest of the 32 public key bytes.
// Names the key inside a signature file, so that a signature made with
// another key is reported as such.
TEd25519KeyId Ed25519KeyId(const TEd25519PublicKey& key);

// 64 hexadecimal digits (either case) as a public key; nullopt with a
// reason otherwise. The key is not checked further: a key that is no valid
// curve point simply verifies nothing.
std::optional<TEd25519PublicKey> ParseEd25519PublicKey(std::string_view hex,
                                                       std::string* error);

// The key built into this build, or nullptr when the build has none (the
// build setting VEL_PACKAGE_ED25519_PUBLIC_KEY is empty). Valid for the
// life of the process.
const TEd25519PublicKey* BuiltInEd25519Key();

// Key files (see above). The private reader also checks that the public
// line belongs to the seed.
std::optional<TEd25519PublicKey> ReadEd25519PublicKeyFile(
    const std::string& path, std::string* error);
std::optional<TEd25519PrivateKey> ReadEd25519PrivateKeyFile(
    const std::string& path, std::string* error);

// A new random key pair; nullopt with a reason when libcrypto fails.
std::optional<TEd25519PrivateKey> GenerateEd25519Key(std::string* error);

// Signs `message`; nullopt with a reason when libcrypto fails.
std::optional<TEd25519Signature> Ed25519Sign(const TEd25519PrivateKey& key,
                                             std::string_view message,
                                             std::string* error);

// Whether `signature` is a valid signature of `message` by `key`.
bool Ed25519Verify(const TEd25519PublicKey& key, std::string_view message,
                   const TEd25519Signature& signature);

// Lower-case hexadecimal text of bytes.
std::string HexText(const uint8_t* bytes, size_t size);

}  // namespace vel

#endif  // VEL_BASE_UPDATE_ED25519_KEY_H_
