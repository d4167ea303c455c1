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

// The complete request address for a user and password, inserted as they
// are except for bytes that cannot travel in a request line at all (control
// characters, blank, "#", bytes above 127), which are percent-encoded.
std::string UpdateRequestUrl(const std::string& server_url,
                             const std::string& user,
                             const std::string& password);

// Target name of Unpack: `file_name` with the extension after its last "/"
// replaced by ".lbd", or ".lbd" appended when it has none.
std::string UnpackTargetName(const std::string& file_name);

class TPackageUpdater {
 public:
  // `key` must outlive the updater.
  explicit TPackageUpdater(TUpdateContext& context,
                           const TPackageKey& key = BuiltInPackageKey());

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
  // hour ago are removed first.
  std::string ServerDownload(const TUpdateSettings& settings,
                             const std::string& user,
                             const std::string& password);

  // Verifies the downloaded file `file_name` (relative to the data
  // directory) and writes its payload as UnpackTargetName(file_name).
  // Returns 0, 3, 5 or 13 and sets the last error. Removes stale temporary
  // files first, as ServerDownload does.
  Integer Unpack(const std::string& file_name);

 private:
  TUpdateContext& context_;
  const TPackageKey& key_;
};

}  // namespace vel

#endif  // VEL_BASE_UPDATE_PACKAGE_UPDATER_H_
