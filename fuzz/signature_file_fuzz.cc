// Arbitrary bytes as the signature file of a package: the reader must end,
// accept exactly the 82-byte files of the format (which the writer then
// reproduces byte for byte), and the check must never call one genuine for
// a fixed package file it was not made for.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "base/update/ed25519_key.h"
#include "base/update/signature_file.h"

namespace {

// Any valid key will do: no input can carry a signature by it.
const vel::TEd25519PublicKey& Key() {
  static const vel::TEd25519PublicKey key = *vel::ParseEd25519PublicKey(
      "47b5c6a7178320525ccd4e47779323ba3b89df73c2989611b02e9aee0d997f5b",
      nullptr);
  return key;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::string reason;
  const auto parsed = vel::ParseSignatureFile(bytes, &reason);
  if (parsed) {
    if (size != vel::kSignatureFileSize) std::abort();
    if (vel::WriteSignatureFile(*parsed) != bytes) std::abort();
  } else if (reason.empty()) {
    std::abort();
  }
  std::string message =
      *vel::SignedMessagePrefix(vel::Ed25519KeyId(Key()), "SERV1312.lbz");
  message += "package bytes";
  const vel::TSignatureFileVerdict verdict =
      vel::CheckSignatureFile(bytes, Key(), message, &reason);
  if (verdict == vel::TSignatureFileVerdict::kGenuine) std::abort();
  if ((verdict == vel::TSignatureFileVerdict::kMalformed) != !parsed) {
    std::abort();
  }
  return 0;
}
