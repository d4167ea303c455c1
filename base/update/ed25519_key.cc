/*
 * Implements Ed25519 key handling on libcrypto's EVP interface. Hex text is parsed into fixed
 * 32-byte arrays, and a seed yields its public key through a raw private EVP_PKEY. Signing and
 * verifying build a fresh EVP_PKEY and digest context on each call, held by unique_ptr so every
 * return path frees them. Key files arrive through ReadKeyFileValues as name-to-value maps; the
 * private reader loads the public value first, then requires the seed to derive exactly that key.
 * Apart from the built-in key, computed once, nothing is kept between calls.
 */
#include "base/update/ed25519_key.h"

#include <openssl/evp.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <memory>

#include "base/update/package_key_file.h"
#include "base/update/update_build_settings.h"  // generated at build time

namespace vel {

namespace {

struct PkeyFree {
  void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct MdCtxFree {
  void operator()(EVP_MD_CTX* ctx) const { EVP_MD_CTX_free(ctx); }
};
using Pkey = std::unique_ptr<EVP_PKEY, PkeyFree>;
using MdCtx = std::unique_ptr<EVP_MD_CTX, MdCtxFree>;

// Returns -1 for any other character so that ParseHex32 can reject it.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool ParseHex32(std::string_view hex, std::array<uint8_t, kEd25519KeySize>* out) {
  // Exactly 64 characters are required; on a bad digit, *out may already hold the bytes written
  // before it.
  if (hex.size() != 2 * kEd25519KeySize) return false;
  for (size_t i = 0; i < kEd25519KeySize; ++i) {
    // Each byte is two digits, high one first: "a3" gives 10 * 16 + 3 = 163.
    const int high = HexDigit(hex[2 * i]);
    const int low = HexDigit(hex[2 * i + 1]);
    if (high < 0 || low < 0) return false;
    (*out)[i] = static_cast<uint8_t>(high * 16 + low);
  }
  return true;
}

std::optional<TEd25519PublicKey> PublicOfSeed(
    const std::array<uint8_t, kEd25519KeySize>& seed) {
  // The 32-byte seed is the raw private key; libcrypto derives the public half from it.
  Pkey key(EVP_PKEY_new_raw_private_key(EVP_PKEY_ED25519, nullptr, seed.data(),
                                        seed.size()));
  if (!key) return std::nullopt;
  TEd25519PublicKey result;
  size_t size = result.bytes.size();
  // size goes in as the buffer length and comes back as the bytes written; anything but 32 counts
  // as failure.
  if (EVP_PKEY_get_raw_public_key(key.get(), result.bytes.data(), &size) != 1 ||
      size != result.bytes.size()) {
    return std::nullopt;
  }
  return result;
}

}  // namespace

std::string HexText(const uint8_t* bytes, size_t size) {
  static const char kHex[] = "0123456789abcdef";
  std::string text;
  text.reserve(2 * size);
  for (size_t i = 0; i < size; ++i) {
    // High nibble first, so byte 163 becomes "a3" and the text is always twice the byte count.
    text.push_back(kHex[bytes[i] >> 4]);
    text.push_back(kHex[bytes[i] & 15]);
  }
  return text;
}

TEd25519KeyId Ed25519KeyId(const TEd25519PublicKey& key) {
  uint8_t digest[SHA256_DIGEST_LENGTH];
  // Only the first kEd25519KeyIdSize bytes of the 32-byte digest are kept.
  SHA256(key.bytes.data(), key.bytes.size(), digest);
  TEd25519KeyId id;
  for (size_t i = 0; i < id.size(); ++i) id[i] = digest[i];
  return id;
}

std::optional<TEd25519PublicKey> ParseEd25519PublicKey(std::string_view hex,
                                                       std::string* error) {
  TEd25519PublicKey key;
  if (!ParseHex32(hex, &key.bytes)) {
    if (error) *error = "an Ed25519 public key is 64 hexadecimal digits";
    return std::nullopt;
  }
  return key;
}

const TEd25519PublicKey* BuiltInEd25519Key() {
  // C++ runs this initializer once, even when several threads make the first call together, and
  // the static outlives every returned pointer.
  static const std::optional<TEd25519PublicKey> key = [] {
    const std::string_view hex = kBuiltInEd25519PublicKeyHex;
    // The build checks the form; an empty setting means no key.
    return hex.empty() ? std::nullopt : ParseEd25519PublicKey(hex, nullptr);
  }();
  // A setting that fails to parse also gives nullopt, and so nullptr, just like an empty setting.
  return key ? &*key : nullptr;
}

std::optional<TEd25519PublicKey> ReadEd25519PublicKeyFile(
    const std::string& path, std::string* error) {
  const auto values = ReadKeyFileValues(path, error);
  if (!values) return std::nullopt;
  const auto it = values->find("ed25519_public");
  if (it == values->end()) {
    if (error) *error = path + ": key file has no ed25519_public";
    return std::nullopt;
  }
  std::string reason;
  auto key = ParseEd25519PublicKey(it->second, &reason);
  // The parser's reason gets the path in front of it; error is not written on success.
  if (!key && error) *error = path + ": " + reason;
  return key;
}

std::optional<TEd25519PrivateKey> ReadEd25519PrivateKeyFile(
    const std::string& path, std::string* error) {
  // The public value is read and checked first, so a file without it fails with that reason; the
  // file is then read a second time for the seed.
  const auto public_key = ReadEd25519PublicKeyFile(path, error);
  if (!public_key) return std::nullopt;
  const auto values = ReadKeyFileValues(path, error);
  if (!values) return std::nullopt;
  const auto it = values->find("ed25519_private");
  TEd25519PrivateKey key;
  if (it == values->end() || !ParseHex32(it->second, &key.seed)) {
    if (error) {
      *error = path + ": ed25519_private missing or not 64 hexadecimal digits";
    }
    return std::nullopt;
  }
  const auto derived = PublicOfSeed(key.seed);
  // A seed that libcrypto rejects and one that derives a different key both fail here, so a
  // returned key's seed and public key belong together.
  if (!derived || derived->bytes != public_key->bytes) {
    if (error) *error = path + ": ed25519_public does not belong to ed25519_private";
    return std::nullopt;
  }
  key.public_key = *public_key;
  return key;
}

std::optional<TEd25519PrivateKey> GenerateEd25519Key(std::string* error) {
  TEd25519PrivateKey key;
  // RAND_priv_bytes returns 1 only when it filled all 32 bytes.
  if (RAND_priv_bytes(key.seed.data(), static_cast<int>(key.seed.size())) != 1) {
    if (error) *error = "no random bytes for a new key";
    return std::nullopt;
  }
  const auto derived = PublicOfSeed(key.seed);
  if (!derived) {
    if (error) *error = "libcrypto cannot make an Ed25519 key";
    return std::nullopt;
  }
  key.public_key = *derived;
  return key;
}

std::optional<TEd25519Signature> Ed25519Sign(const TEd25519PrivateKey& key,
                                             std::string_view message,
                                             std::string* error) {
  Pkey pkey(EVP_PKEY_new_raw_private_key(EVP_PKEY_ED25519, nullptr,
                                         key.seed.data(), key.seed.size()));
  MdCtx ctx(EVP_MD_CTX_new());
  TEd25519Signature signature;
  size_t size = signature.size();
  // Ed25519 signs the message in one pass, so no digest type is given, and the signature must be
  // exactly 64 bytes.
  if (!pkey || !ctx ||
      EVP_DigestSignInit(ctx.get(), nullptr, nullptr, nullptr, pkey.get()) != 1 ||
      EVP_DigestSign(ctx.get(), signature.data(), &size,
                     reinterpret_cast<const unsigned char*>(message.data()),
                     message.size()) != 1 ||
      size != signature.size()) {
    if (error) *error = "libcrypto cannot sign with the Ed25519 key";
    return std::nullopt;
  }
  return signature;
}

bool Ed25519Verify(const TEd25519PublicKey& key, std::string_view message,
                   const TEd25519Signature& signature) {
  Pkey pkey(EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr,
                                        key.bytes.data(), key.bytes.size()));
  MdCtx ctx(EVP_MD_CTX_new());
  if (!pkey || !ctx ||
      EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, pkey.get()) != 1) {
    return false;
  }
  // Only a return of 1 means valid; a bad signature and a libcrypto error both give false.
  return EVP_DigestVerify(ctx.get(), signature.data(), signature.size(),
                          reinterpret_cast<const unsigned char*>(message.data()),
                          message.size()) == 1;
}

}  // namespace vel
