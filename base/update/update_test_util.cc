/*
 * Provides helpers for the update tests: unique temporary directories that remove themselves, the
 * committed test keys, test packages built in memory and small file helpers. Each key getter loads
 * its key file under VEL_SOURCE_DIR once into a function-local static. If loading throws, C++
 * leaves that static uninitialized and the next call tries again. Packages are made either by
 * WritePackageFile with the test private key or by hand, with a trailer whose Signature field is
 * filled directly and then compressed with zlib. Test certificates come from openssl commands run
 * through the shell.
 */
#include "base/update/update_test_util.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

#include "base/short_string.h"
#include "base/update/package_file.h"
#include "base/update/package_key_file.h"
#include "base/update/signature_file.h"

namespace vel::test {

TempDir::TempDir() {
  const char* base = std::getenv("TMPDIR");
  // An empty TMPDIR counts as unset, so the pattern falls back to /tmp. mkdtemp replaces the six
  // trailing X characters with a unique suffix.
  std::string pattern = std::string(base && *base ? base : "/tmp") +
                        "/vel_update_test_XXXXXX";
  // mkdtemp writes the generated name back into its argument, so it needs a writable,
  // NUL-terminated buffer.
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  if (mkdtemp(buffer.data()) == nullptr) {
    throw std::runtime_error("mkdtemp failed");
  }
  // The trailing slash lets callers append file names directly, for example path() + "ca.pem".
  path_ = std::string(buffer.data()) + "/";
}

TempDir::~TempDir() {
  std::error_code ignored;
  // The error_code overload keeps the destructor from throwing. A directory that cannot be removed
  // is silently left behind.
  std::filesystem::remove_all(path_, ignored);
}

std::string SourceDir() {
  const char* dir = std::getenv("VEL_SOURCE_DIR");
  if (dir == nullptr || *dir == '\0') {
    throw std::runtime_error("VEL_SOURCE_DIR is not set");
  }
  return dir;
}

const TPackageKey& TestPublicKey() {
  // The lambda runs on the first call only. On success every later call returns the same cached
  // key.
  static const TPackageKey key = [] {
    std::string error;
    auto parsed = ReadPublicKeyFile(
        SourceDir() + "/keys/test/package_test_public.key", &error);
    if (!parsed) throw std::runtime_error(error);
    return *parsed;
  }();
  return key;
}

namespace {

// Shared by both Ed25519 getters. The file name is taken relative to keys/test under the source
// directory.
TEd25519PrivateKey LoadEd25519Key(const std::string& file) {
  std::string error;
  auto key = ReadEd25519PrivateKeyFile(SourceDir() + "/keys/test/" + file,
                                       &error);
  if (!key) throw std::runtime_error(error);
  return *key;
}

}  // namespace

const TEd25519PrivateKey& Ed25519TestPrivateKey() {
  static const TEd25519PrivateKey key =
      LoadEd25519Key("package_ed25519_test_private.key");
  return key;
}

const TEd25519PrivateKey& Ed25519OtherPrivateKey() {
  static const TEd25519PrivateKey key =
      LoadEd25519Key("package_ed25519_other_private.key");
  return key;
}

std::string SignatureFileFor(const std::string& file_name,
                             const std::string& package_file,
                             const TEd25519PrivateKey& key) {
  std::string error;
  // Failure is reported by throwing the signer's error text, never by returning an empty string.
  auto bytes = SignPackageFile(key, file_name, package_file, &error);
  if (!bytes) throw std::runtime_error(error);
  return *bytes;
}

void MakeTestCertificates(const std::string& directory) {
  // The directory must already end in "/" because file names are appended without a separator, as
  // TempDir::path() provides.
  const std::string d = directory;
  WriteFileOrDie(d + "server.ext",
                 "basicConstraints=CA:FALSE\n"
                 "subjectAltName=IP:127.0.0.1\n"
                 "extendedKeyUsage=serverAuth\n");
  const std::string quiet = " >/dev/null 2>&1";
  // The order matters. The first command makes ca.key and ca.pem, and the third needs them
  // together with server.csr from the second and server.ext written above. The fourth, self-signed
  // certificate depends on none of the others.
  const std::string commands[] = {
      "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes"
      " -keyout " + d + "ca.key -out " + d + "ca.pem -days 2"
      " -subj '/CN=Update Test CA'"
      " -addext basicConstraints=critical,CA:TRUE"
      " -addext keyUsage=critical,keyCertSign,cRLSign" + quiet,
      "openssl req -new -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes"
      " -keyout " + d + "server.key -out " + d + "server.csr"
      " -subj '/CN=127.0.0.1'" + quiet,
      "openssl x509 -req -in " + d + "server.csr -CA " + d + "ca.pem -CAkey " +
          d + "ca.key -CAcreateserial -days 2 -extfile " + d +
          "server.ext -out " + d + "server.pem" + quiet,
      "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes"
      " -keyout " + d + "self.key -out " + d + "self.pem -days 2"
      " -subj '/CN=127.0.0.1' -addext subjectAltName=IP:127.0.0.1" + quiet,
  };
  for (const std::string& command : commands) {
    // Stops at the first non-zero status, which also covers a shell that cannot run. Files from
    // earlier commands stay in the directory.
    if (std::system(command.c_str()) != 0) {
      throw std::runtime_error("openssl failed: " + command);
    }
  }
}

const TPrivatePackageKey& TestPrivateKey() {
  static const TPrivatePackageKey key = [] {
    std::string error;
    auto parsed = ReadPrivateKeyFile(
        SourceDir() + "/keys/test/package_test_private.key", &error);
    if (!parsed) throw std::runtime_error(error);
    return *parsed;
  }();
  return key;
}

TVersionRecord SampleVersion(const std::string& text) {
  // Empty braces zero every field that is not set below.
  TVersionRecord record{};
  WriteShortString(record.Marker, 8, "TarvoKey");
  WriteShortString(record.PackageName, 16, "VelObjects");
  WriteShortString(record.VersionText, 48, text);
  record.Year = 2013;
  record.Quarter = 4;
  record.Revision = 1;
  record.ValidFrom = 41617.0;   // 09.12.2013
  record.ValidUntil = 41707.0;  // 09.03.2014
  record.Flag1 = 1;
  return record;
}

std::string SamplePayload(size_t size, unsigned seed) {
  // Fixed-width text records with a few varying fields, like a bank list.
  std::mt19937 random(seed);
  std::string payload;
  payload.reserve(size);
  static const char* const kNames[] = {"Sparkasse", "Volksbank", "Raiffeisenbank",
                                       "Deutsche Bank", "Commerzbank"};
  while (payload.size() < size) {
    char record[96];
    // Each record is 85 characters: an 8-digit number from 10000000 to 99999999, a literal '1', a
    // name padded to 40, a zero-padded number from 0 to 99998, a city padded to 30, and a newline.
    // That fits the 96-byte buffer.
    std::snprintf(record, sizeof(record), "%08u1%-40s%05u%-30s\n",
                  static_cast<unsigned>(random() % 90000000 + 10000000),
                  kNames[random() % 5],
                  static_cast<unsigned>(random() % 99999),
                  random() % 2 ? "Berlin" : "Muenchen");
    payload.append(record);
  }
  // The loop can overshoot by up to 84 bytes, so the last record may be cut short. A size of 0
  // yields an empty string.
  payload.resize(size);
  return payload;
}

std::string PackWithSignatureText(const std::string& payload,
                                  const std::string& signature_text) {
  TVersionRecord trailer = SampleVersion("Test");
  // The field is length-prefixed: byte 0 holds the count and the text follows. A 200-character
  // text stores 150 in byte 0 plus its first 150 characters, and the bytes after the text stay
  // zero.
  std::memset(trailer.Signature, 0, sizeof(trailer.Signature));
  const size_t length = std::min<size_t>(signature_text.size(), 150);
  trailer.Signature[0] = static_cast<uint8_t>(length);
  std::memcpy(trailer.Signature + 1, signature_text.data(), length);
  std::string content = payload;
  // Appends the first kTrailerSize bytes of the record's in-memory layout right after the payload,
  // so both are compressed as one stream.
  content.append(reinterpret_cast<const char*>(&trailer), kTrailerSize);
  // compressBound gives the worst-case output size. compress2 then replaces size with the actual
  // compressed length, which the resize below keeps.
  uLongf size = compressBound(static_cast<uLong>(content.size()));
  std::string out(size, '\0');
  if (compress2(reinterpret_cast<Bytef*>(out.data()), &size,
                reinterpret_cast<const Bytef*>(content.data()),
                static_cast<uLong>(content.size()), 6) != Z_OK) {
    throw std::runtime_error("compress2 failed");
  }
  out.resize(size);
  return out;
}

std::string SignedPackage(const std::string& payload,
                          const std::string& version_text) {
  std::string error;
  // Uses compression level 6, the same level PackWithSignatureText passes to compress2.
  auto file = WritePackageFile(payload, SampleVersion(version_text),
                               TestPrivateKey(), 6, &error);
  if (!file) throw std::runtime_error(error);
  return *file;
}

std::string ReadFileOrEmpty(const std::string& path) {
  // A file that cannot be opened yields no characters, so the result is an empty string rather
  // than an exception.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void WriteFileOrDie(const std::string& path, const std::string& data) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(data.data(), static_cast<std::streamsize>(data.size()));
  // A failed open also makes the write fail, so this single check covers both cases.
  if (!out) throw std::runtime_error("cannot write " + path);
}

bool FileExists(const std::string& path) {
  struct stat info;
  // True for any existing entry, directories included. False also when stat fails for any other
  // reason.
  return ::stat(path.c_str(), &info) == 0;
}

std::vector<std::string> ListDirectory(const std::string& directory) {
  std::vector<std::string> names;
  // A directory that is missing or unreadable gives an empty list instead of an error.
  if (DIR* dir = ::opendir(directory.c_str())) {
    while (dirent* entry = ::readdir(dir)) {
      const std::string name = entry->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    ::closedir(dir);
  }
  // readdir returns entries in no guaranteed order, so sorting makes the result stable enough to
  // compare in tests.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace vel::test
