/*
 * Reads key files as name=value text and turns them into checked keys. ReadKeyFileValues gathers
 * the pairs into a map, and Value looks up one required name. The public and private readers pass
 * the values on to the parsers in package_key, and the private reader also proves that the two
 * exponents belong together.
 */
#include "base/update/package_key_file.h"

#include <fstream>

namespace vel {

namespace {

// Strips spaces, tabs and line ends from both sides; a line of blanks becomes empty.
std::string TrimBlanks(const std::string& text) {
  const char* blanks = " \t\r\n";
  const size_t first = text.find_first_not_of(blanks);
  if (first == std::string::npos) return "";
  const size_t last = text.find_last_not_of(blanks);
  return text.substr(first, last - first + 1);
}

std::optional<std::string> Value(const std::map<std::string, std::string>& v,
                                 const std::string& name, std::string* error) {
  auto it = v.find(name);
  if (it == v.end()) {
    if (error) *error = "key file has no " + name;
    return std::nullopt;
  }
  return it->second;
}

}  // namespace

std::optional<std::map<std::string, std::string>> ReadKeyFileValues(
    const std::string& path, std::string* error) {
  std::ifstream in(path);
  if (!in) {
    if (error) *error = "cannot read key file " + path;
    return std::nullopt;
  }
  std::map<std::string, std::string> values;
  std::string line;
  // Counts every line, comments and blanks included, so reported positions match the file.
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    const std::string trimmed = TrimBlanks(line);
    if (trimmed.empty() || trimmed[0] == '#') continue;
    // The first '=' splits the line, so a value may itself contain '='.
    const size_t equals = trimmed.find('=');
    if (equals == std::string::npos) {
      if (error) {
        *error = path + ":" + std::to_string(number) + ": expected name=value";
      }
      return std::nullopt;
    }
    // A repeated name keeps its last value.
    values[TrimBlanks(trimmed.substr(0, equals))] =
        TrimBlanks(trimmed.substr(equals + 1));
  }
  return values;
}

std::optional<TPackageKey> ReadPublicKeyFile(const std::string& path,
                                             std::string* error) {
  auto values = ReadKeyFileValues(path, error);
  if (!values) return std::nullopt;
  auto modulus = Value(*values, "modulus", error);
  // Both lookups run before the check, so when both are missing the reason names the later one.
  auto bits = Value(*values, "exponent_bits", error);
  if (!modulus || !bits) return std::nullopt;
  return ParsePackageKey(*modulus, *bits, error);
}

std::optional<TPrivatePackageKey> ReadPrivateKeyFile(const std::string& path,
                                                     std::string* error) {
  auto values = ReadKeyFileValues(path, error);
  if (!values) return std::nullopt;
  auto modulus = Value(*values, "modulus", error);
  auto bits = Value(*values, "exponent_bits", error);
  auto exponent = Value(*values, "private_exponent", error);
  if (!modulus || !bits || !exponent) return std::nullopt;
  // The public half checks the modulus and exponent bits; the private half then checks the private
  // exponent.
  auto public_key = ParsePackageKey(*modulus, *bits, error);
  if (!public_key) return std::nullopt;
  auto private_key = ParsePrivatePackageKey(*modulus, *exponent, error);
  if (!private_key) return std::nullopt;
  // A round trip with a fixed value catches a private exponent that does not
  // belong to the public one.
  const TBroadint probe = BroadMod(
      StrToBroad("1234567891011121314151617181920"), private_key->modulus);
  const TBroadint signed_probe =
      Power(probe, private_key->private_exponent, private_key->modulus);
  if (Cmp(DeCryptWithKey(*public_key, signed_probe), probe) != 0) {
    if (error) *error = "private exponent does not match the public key";
    return std::nullopt;
  }
  return private_key;
}

}  // namespace vel
