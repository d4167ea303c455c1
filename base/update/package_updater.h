// The update operations of the package manager: asking the update server
// for a package, downloading it, and verifying and unpacking it into the
// data directory. Activation is not part of this; the manager does it.
//
// The updater works on what it needs from the manager through
// TUpdateContext, so it can be tested without a manager. It keeps no state
// of its own: every call reads the context and the settings it is given.
// Nothing here throws; failures are result strings or codes plus the last
// error text. No lock is taken; calls may run concurrently with service
// calls (they never touch the loaded package file).
#ifndef VEL_BASE_UPDATE_PACKAGE_UPDATER_H_
#define VEL_BASE_UPDATE_PACKAGE_UPDATER_H_

#include <string>

#include "base/update/ed25519_key.h"
#include "base/update/http_client.h"
#include "base/update/package_key.h"
#include "base/vel_types.h"
#include "base/version_record.h"

namespace vel {

// The parts of the package manager the update works on.
class TUpdateContext {
 public:
  virtual ~TUpdateContext() = default;
  // Empty or ending in "/".
  virtual std::string GetDataDirectory() const = 0;
  virtual std::string GetCurrentFileName() const = 0;
  virtual void SetLastError(const std::string& text) = 0;
  virtual void SetTrailer(const TVersionRecord& trailer) = 0;
};

// How to reach the update server.
struct TUpdateSettings {
  std::string server_url;  // scheme, host and port, e.g. "http://host:8080"
  std::string proxy_host;
  Integer proxy_port = 0;
  Integer timeout_ms = 0;  // read timeout; 0 = the HTTP client's default
  // Longest time one request may take; 0 = no limit beyond the minimum
  // transfer rate. The manager uses UpdateDeadlineSeconds().
  Integer deadline_seconds = 0;
  // Largest download accepted.
  size_t max_download = kMaxDownloadSize;
  // Refuse a server address that is not https:// (build setting
  // VEL_UPDATE_REQUIRE_HTTPS).
  bool require_https = false;
  // CA certificates that replace the system store; empty: the system store.
  std::string ca_file;
};

// Environment variable that replaces the built-in update server address
// (for tests and local servers), e.g. VELCHECK_UPDATE_URL=http://127.0.0.1:8080
inline constexpr const char kUpdateUrlEnvironmentVariable[] =
    "VELCHECK_UPDATE_URL";

// The server address to use: the environment variable when set and not
// empty, otherwise the address chosen at build time. A trailing "/" is
// removed.
std::string UpdateServerUrl();

// Environment variable that replaces the built-in deadline of a request to
// the update server, in whole seconds (1 to 86400), e.g.
// VELCHECK_UPDATE_DEADLINE=120. velcheck's --deadline option sets it.
inline constexpr const char kUpdateDeadlineEnvironmentVariable[] =
    "VELCHECK_UPDATE_DEADLINE";

// The deadline to use: the environment variable when it holds a valid
// number, otherwise the one chosen at build time (10 minutes unless the
// build sets VEL_UPDATE_DEADLINE_SECONDS).
Integer UpdateDeadlineSeconds();

// Whether a build refuses update server addresses that are not https://.
bool UpdateRequiresHttps();

// Environment variable naming a CA file (PEM) that replaces the system's CA
// store for the update; honoured only in builds for tests with a test CA
// (VEL_UPDATE_TEST_CA_ENVIRONMENT), ignored otherwise.
inline constexpr const char kUpdateCaFileEnvironmentVariable[] =
    "VELCHECK_UPDATE_CA_FILE";

// The CA file to use: the environment variable when the build honours it,
// otherwise empty (the system store).
std::string UpdateCaFile();

// Largest signature file a download accepts.
inline constexpr size_t kMaxSignatureDownload = 4096;

// The complete request address for a user and password, inserted as they
// are except for bytes that cannot travel in a request line at all (control
// characters, blank, "#", bytes above 127), which are percent-encoded.
std::string UpdateRequestUrl(const std::string& server_url,
                             const std::string& user,
                             const std::string& password);

// The request address of the signature file of the package `file_name`:
// the same query with "what=signature" and "&file=" and the name appended.
std::string SignatureRequestUrl(const std::string& server_url,
                                const std::string& user,
                                const std::string& password,
                                const std::string& file_name);

// Target name of Unpack: `file_name` with the extension after its last "/"
// replaced by ".lbd", or ".lbd" appended when it has none.
std::string UnpackTargetName(const std::string& file_name);

class TPackageUpdater {
 public:
  // The keys built into this build: the RSA key of the trailer and, when
  // the build has one, the Ed25519 key of the signature file.
  explicit TPackageUpdater(TUpdateContext& context);
  // Explicit keys (tests and tools); `modern_key` null means a package
  // needs no signature file. The keys must outlive the updater.
  TPackageUpdater(TUpdateContext& context, const TPackageKey& key,
                  const TEd25519PublicKey* modern_key = nullptr);

  // HEAD request. "+" and the file name when a package is offered, otherwise
  // one of the "-..." results. Leaves the last error unchanged except for a
  // transport failure ("-" and a short reason), which sets it.
  std::string ServerCheck(const TUpdateSettings& settings,
                          const std::string& user, const std::string& password);

  // GET request; stores the package under the offered name in the data
  // directory (complete or not at all) and sets the last error. The body
  // goes straight to a temporary file beside the target, never whole into
  // memory. Names that could leave the data directory or are no package
  // download are refused with "-" and the name. Temporary files that an
  // interrupted download or unpack left in the data directory more than an
  // hour ago are removed first. With an Ed25519 key, the package's
  // signature file (NAME.sig) is fetched after it in a second request and
  // stored beside it; when that fails the result is "-" and the name (the
  // package file stays, Unpack would refuse it).
  std::string ServerDownload(const TUpdateSettings& settings,
                             const std::string& user,
                             const std::string& password);

  // Verifies the downloaded file `file_name` (relative to the data
  // directory) and writes its payload as UnpackTargetName(file_name).
  // Returns 0, 3, 5 or 13 and sets the last error. Removes stale temporary
  // files first, as ServerDownload does. With an Ed25519 key, the file's
  // signature file (`file_name` + ".sig") must hold a valid signature of
  // the whole file and its name by that key; otherwise the result is 13
  // and neither the target nor the trailer buffer is touched.
  Integer Unpack(const std::string& file_name);

 private:
  // Reads the whole package file from `fd` into `message` behind the
  // prefix of the signed message and checks its signature file. Empty when
  // genuine, otherwise the last-error text.
  std::string ReadSignedMessage(int fd, const std::string& file_name,
                                std::string* message) const;

  TUpdateContext& context_;
  const TPackageKey& key_;
  const TEd25519PublicKey* modern_key_;
};

}  // namespace vel

#endif  // VEL_BASE_UPDATE_PACKAGE_UPDATER_H_
