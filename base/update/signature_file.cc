/*
 * Builds, parses and checks the fixed 82-byte signature file that sits beside a package. Header
 * assembles the 18 leading bytes (magic, version, algorithm, key id); both the file writer and
 * SignedMessagePrefix start with them, so the signed message repeats the file's own header.
 * SignPackageFile derives the key id, appends the name-length byte, the name and the package
 * bytes, and signs the result. CheckSignatureFile runs in three stages: parse, compare the key id,
 * then verify against a message the caller has built. No state is kept between calls.
 */
#include "base/update/signature_file.h"

#include <cstring>

namespace vel {

namespace {

// kSignatureFileMagic is a 9-byte array including its terminating NUL; passing an explicit length
// of 8 keeps the NUL out of the file.
constexpr size_t kMagicSize = 8;

// Yields 8 + 1 + 1 + key_id.size() bytes, which is kSignatureHeaderSize (18) for an 8-byte key id.
std::string Header(const TEd25519KeyId& key_id) {
  std::string header(kSignatureFileMagic, kMagicSize);
  header.push_back(static_cast<char>(kSignatureFileVersion));
  header.push_back(static_cast<char>(kSignatureAlgorithmEd25519));
  header.append(reinterpret_cast<const char*>(key_id.data()), key_id.size());
  return header;
}

}  // namespace

std::optional<TSignatureFile> ParseSignatureFile(std::string_view bytes,
                                                 std::string* reason) {
  // The exact-size check comes first, so every fixed offset read below (8, 9, 10, 18) is in range.
  if (bytes.size() != kSignatureFileSize) {
    *reason = "Gr\xF6\xDF" "e " + std::to_string(bytes.size()) + " statt " +
              std::to_string(kSignatureFileSize) + " Bytes";
    return std::nullopt;
  }
  if (bytes.substr(0, kMagicSize) != std::string_view(kSignatureFileMagic, kMagicSize)) {
    *reason = "keine Signaturdatei (Kennung fehlt)";
    return std::nullopt;
  }
  // The cast to uint8_t makes a byte above 127 appear in the reason as 128 to 255 rather than as a
  // negative number.
  if (static_cast<uint8_t>(bytes[8]) != kSignatureFileVersion) {
    *reason = "unbekannte Formatversion " +
              std::to_string(static_cast<uint8_t>(bytes[8]));
    return std::nullopt;
  }
  if (static_cast<uint8_t>(bytes[9]) != kSignatureAlgorithmEd25519) {
    *reason = "unbekanntes Verfahren " +
              std::to_string(static_cast<uint8_t>(bytes[9]));
    return std::nullopt;
  }
  TSignatureFile file;
  // The key id and the signature are copied without any check of their content; whether they fit
  // the key and the message is decided only by CheckSignatureFile.
  std::memcpy(file.key_id.data(), bytes.data() + 10, file.key_id.size());
  std::memcpy(file.signature.data(), bytes.data() + kSignatureHeaderSize,
              file.signature.size());
  return file;
}

std::string WriteSignatureFile(const TSignatureFile& file) {
  std::string bytes = Header(file.key_id);
  bytes.append(reinterpret_cast<const char*>(file.signature.data()),
               file.signature.size());
  return bytes;
}

std::optional<std::string> SignedMessagePrefix(const TEd25519KeyId& key_id,
                                               std::string_view file_name) {
  // The length is stored in a single byte, so 256 would wrap to 0. For example, "SERV1312.lbz" (12
  // bytes) gives a prefix of 18 + 1 + 12 = 31 bytes.
  if (file_name.empty() || file_name.size() > 255) return std::nullopt;
  std::string prefix = Header(key_id);
  prefix.push_back(static_cast<char>(file_name.size()));
  prefix.append(file_name);
  return prefix;
}

std::optional<std::string> SignPackageFile(const TEd25519PrivateKey& key,
                                           std::string_view file_name,
                                           std::string_view package_file,
                                           std::string* error) {
  TSignatureFile file;
  // The id comes from the public half, so it matches the Ed25519KeyId(key) that CheckSignatureFile
  // expects.
  file.key_id = Ed25519KeyId(key.public_key);
  auto message = SignedMessagePrefix(file.key_id, file_name);
  if (!message) {
    if (error) *error = "the file name must have 1 to 255 bytes";
    return std::nullopt;
  }
  message->append(package_file);
  const auto signature = Ed25519Sign(key, *message, error);
  if (!signature) return std::nullopt;
  file.signature = *signature;
  return WriteSignatureFile(file);
}

TSignatureFileVerdict CheckSignatureFile(std::string_view signature_bytes,
                                         const TEd25519PublicKey& key,
                                         std::string_view message,
                                         std::string* reason) {
  std::string detail;
  const auto file = ParseSignatureFile(signature_bytes, &detail);
  if (!file) {
    *reason = "ist fehlerhaft: " + detail;
    return TSignatureFileVerdict::kMalformed;
  }
  // The id comparison runs before verification, so a file from another key is reported as
  // kOtherKey. A file from another key that carries our id gets past this step and fails only in
  // Ed25519Verify, as kWrong.
  const TEd25519KeyId expected = Ed25519KeyId(key);
  if (file->key_id != expected) {
    *reason = "wurde mit einem anderen Schl\xFCssel gemacht (Schl\xFCssel-ID " +
              HexText(file->key_id.data(), file->key_id.size()) + " statt " +
              HexText(expected.data(), expected.size()) + ")";
    return TSignatureFileVerdict::kOtherKey;
  }
  if (!Ed25519Verify(key, message, file->signature)) {
    *reason = "passt nicht zu Inhalt und Namen der Paketdatei";
    return TSignatureFileVerdict::kWrong;
  }
  return TSignatureFileVerdict::kGenuine;
}

}  // namespace vel
