// The signature file of a downloaded package (NAME.lbz.sig beside
// NAME.lbz): the modern Ed25519 signature over the whole package file and
// its name. Reader, writer and check in one place; the format is described
// in doc/package_trailer.md.
//
//   offset 0, 8 bytes   magic "VelPkSig"
//   offset 8, 1 byte    format version, 1
//   offset 9, 1 byte    algorithm, 1 = Ed25519
//   offset 10, 8 bytes  key id (Ed25519KeyId of the signing key)
//   offset 18, 64 bytes Ed25519 signature
//   82 bytes in all; a file of any other size is malformed.
//
// The signed message is the first 18 bytes of the signature file, one byte
// with the length of the package's file name (without directory), that
// name, and then every byte of the package file.
//
// Pure functions on bytes; safe to call from several threads at once.
#ifndef VEL_BASE_UPDATE_SIGNATURE_FILE_H_
#define VEL_BASE_UPDATE_SIGNATURE_FILE_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/update/ed25519_key.h"

namespace vel {

inline constexpr char kSignatureFileMagic[] = "VelPkSig";  // 8 characters
inline constexpr uint8_t kSignatureFileVersion = 1;
inline constexpr uint8_t kSignatureAlgorithmEd25519 = 1;
inline constexpr size_t kSignatureHeaderSize = 18;
inline constexpr size_t kSignatureFileSize =
    kSignatureHeaderSize + kEd25519SignatureSize;  // 82
// Appended to the package's file name to name its signature file.
inline constexpr char kSignatureFileSuffix[] = ".sig";

struct TSignatureFile {
  TEd25519KeyId key_id{};
  TEd25519Signature signature{};
};

// Reads a signature file. nullopt with a short German reason when the size,
// the magic, the version or the algorithm is not the one above.
std::optional<TSignatureFile> ParseSignatureFile(std::string_view bytes,
                                                 std::string* reason);

// The 82 bytes of a signature file.
std::string WriteSignatureFile(const TSignatureFile& file);

// The part of the signed message before the package bytes, for a key id
// and the package's file name (without directory, 1 to 255 bytes); nullopt
// for a name outside that length.
std::optional<std::string> SignedMessagePrefix(const TEd25519KeyId& key_id,
                                               std::string_view file_name);

// Signs a package file under its name and returns the signature file's
// bytes; nullopt with a reason when the name is unusable or libcrypto fails.
std::optional<std::string> SignPackageFile(const TEd25519PrivateKey& key,
                                           std::string_view file_name,
                                           std::string_view package_file,
                                           std::string* error);

enum class TSignatureFileVerdict {
  kGenuine,
  kMalformed,  // not a signature file of this format
  kOtherKey,   // made with a key other than `key`
  kWrong,      // does not match the package file or its name
};

// Checks `signature_bytes` against `message`, which must be
// SignedMessagePrefix(Ed25519KeyId(key), name) followed by the package
// file (built by the caller, so that a large file is not copied again).
// `reason` receives a short German explanation when not genuine.
TSignatureFileVerdict CheckSignatureFile(std::string_view signature_bytes,
                                         const TEd25519PublicKey& key,
                                         std::string_view message,
                                         std::string* reason);

}  // namespace vel

#endif  // VEL_BASE_UPDATE_SIGNATURE_FILE_H_
