// Key files: plain text, one "name=value" pair per line, "#" starts a
// comment line. A public key file has "modulus" (decimal) and
// "exponent_bits" (bit positions separated by commas); a private key file
// has "modulus", "exponent_bits" and "private_exponent" (decimal). See
// keys/README.md.
#ifndef VEL_BASE_UPDATE_PACKAGE_KEY_FILE_H_
#define VEL_BASE_UPDATE_PACKAGE_KEY_FILE_H_

#include <map>
#include <optional>
#include <string>

#include "base/update/package_key.h"

namespace vel {

// The name=value pairs of the file; nullopt with a reason when it cannot be
// read or a line is neither a comment, blank nor a pair.
std::optional<std::map<std::string, std::string>> ReadKeyFileValues(
    const std::string& path, std::string* error);

std::optional<TPackageKey> ReadPublicKeyFile(const std::string& path,
                                             std::string* error);
// Also checks that the private exponent undoes the public one (a test value
// is signed and verified), so a mismatched pair is refused here.
std::optional<TPrivatePackageKey> ReadPrivateKeyFile(const std::string& path,
                                                     std::string* error);

}  // namespace vel

#endif  // VEL_BASE_UPDATE_PACKAGE_KEY_FILE_H_
