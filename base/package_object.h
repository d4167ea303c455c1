// The package manager: one per process. It reads the data directory from the
// configuration file, loads the newest data package, keeps the registry of
// service classes that the package registers, keeps the list of live
// proxies, and exchanges the package (Activate) while callers keep running.
// See doc/data_package.md.
#ifndef VEL_BASE_PACKAGE_OBJECT_H_
#define VEL_BASE_PACKAGE_OBJECT_H_

#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "base/export.h"
#include "base/vel_types.h"
#include "base/version_record.h"

namespace vel {

class TProxyBaseObject;
class TVelBaseObjectClass;

// Result codes of Activate and Unpack.
inline constexpr Integer kPackageOk = 0;
inline constexpr Integer kPackageSourceError = 3;
inline constexpr Integer kPackageTargetError = 5;
inline constexpr Integer kPackageDamaged = 13;
inline constexpr Integer kPackageLost = 14;

// Configuration file read when no VELCHECK_CONF environment variable names
// another one.
inline constexpr const char kDefaultConfigFile[] = "/etc/VelCheck.conf";
inline constexpr const char kConfigEnvironmentVariable[] = "VELCHECK_CONF";

class VEL_BASE_API TVelPackageObject {
 public:
  // Reads the data directory from `config_file` (INI, section "Directories",
  // key "data"; see base/package_config.h). Without a usable value the data
  // directory is `installed_data_directory` (the installation's data
  // directory by default), never the working directory. Does not activate
  // a package: VelPackage() does that, tests call Activate.
  explicit TVelPackageObject(const std::string& config_file);
  TVelPackageObject(const std::string& config_file,
                    const std::string& installed_data_directory);
  // Unloads the data package if one is loaded.
  ~TVelPackageObject();
  TVelPackageObject(const TVelPackageObject&) = delete;
  TVelPackageObject& operator=(const TVelPackageObject&) = delete;

  // Class registry. Called by the data package's initialisation and
  // finalisation, which run under the write lock. Lookups ignore letter case
  // and find the first entry of a name registered twice.
  void RegisterVelClass(const std::string& name,
                        const TVelBaseObjectClass* velclass);
  void UnregisterVelClass(const std::string& name);
  const TVelBaseObjectClass* GetVelClassByName(const std::string& name) const;

  // Proxy list. A proxy is frozen and thawed by every Activate.
  void AddProxyObject(TProxyBaseObject* proxy);
  void RemoveProxyObject(TProxyBaseObject* proxy);

  // The data directory always ends in "/" unless it is empty (the working
  // directory).
  std::string GetDataDirectory() const;
  void SetDataDirectory(const std::string& directory);

  // The configuration file read at creation, and what was wrong with the
  // setup (empty when the file named an existing directory). Activate
  // repeats the problem in its last error when it finds no package.
  std::string GetConfigFile() const;
  std::string GetSetupProblem() const;

  // File name (without directory) of the loaded package; empty when none.
  std::string GetCurrentFileName() const;
  // The newest data package of the data directory, or empty.
  std::string GetNewestFileName() const;
  // Outcome text of the last Activate, Unpack or UpdateServerDownload.
  std::string GetLastError() const;
  void SetLastError(const std::string& text);
  // Text of a result code of Activate or Unpack.
  std::string GetErrorMessage(Integer code) const;

  // Loads `file_name` from the data directory (the newest package when
  // empty) in place of the loaded one, freezing and thawing every proxy.
  // Returns 0, 3 (nothing to load), 13 (new package refused, previous one
  // back) or 14 (both failed, no package loaded). A file that is not a
  // complete shared library for this machine (a cut copy, for one) is
  // refused before the loader sees it; with an empty name the newest file
  // that passes this check is taken. A name that is no regular file leaves
  // the loaded package untouched (13, or 14 when none is loaded).
  Integer Activate(const std::string& file_name);

  // The process-wide recursive lock. Readers and the writer exclude each
  // other: at most one service call runs at a time.
  void ReadEnter() { lock_.lock(); }
  void ReadLeave() { lock_.unlock(); }
  void WriteEnter() { lock_.lock(); }
  void WriteLeave() { lock_.unlock(); }

  // Trailer of the last package checked by Unpack.
  TVersionRecord GetTrailer() const;
  void SetTrailer(const TVersionRecord& trailer);

  // Data update (base/update/package_update_members.cc). No lock is taken;
  // they never touch the loaded package. The proxy (used when the host is
  // not empty and the port not 0) and the read timeout apply to every later
  // request. Check and download answer "+" and the file name, or "-" and a
  // reason; Unpack returns 0, 3, 5 or 13. See doc/package_trailer.md.
  void UpdateSetProxy(const std::string& host, Integer port);
  void UpdateSetTimeout(Integer seconds);
  std::string UpdateServerCheck(const std::string& user,
                                const std::string& password);
  std::string UpdateServerDownload(const std::string& user,
                                   const std::string& password);
  Integer Unpack(const std::string& file_name);

 private:
  // Loads the package file `path`; on failure returns false with a text in
  // `error`.
  bool LoadPackage(const std::string& path, std::string* error);
  void UnloadPackage();
  // Last-error text of an Activate that finds no package.
  std::string NoPackageText() const;

  void* package_handle_ = nullptr;
  std::string data_directory_;
  std::string config_file_;
  std::string setup_problem_;
  std::string current_file_name_;
  TVersionRecord trailer_{};
  std::vector<std::pair<std::string, const TVelBaseObjectClass*>> registry_;
  std::recursive_mutex lock_;
  std::vector<TProxyBaseObject*> proxies_;
  std::string last_error_;
  std::string update_proxy_host_;
  Integer update_proxy_port_ = 0;
  Integer update_timeout_ms_ = 0;
  // Guards the text fields above that are read without the service lock
  // (last error, file names, data directory, trailer).
  mutable std::mutex fields_mutex_;
};

// The process-wide manager. The first call reads the configuration file
// (VELCHECK_CONF or /etc/VelCheck.conf), stores the manager and activates
// the newest data package; later calls return the same object.
VEL_BASE_API TVelPackageObject* VelPackage();

}  // namespace vel

// Entry points every data package exports. Initialise registers the
// package's classes with `manager` and returns 0, or a non-zero value with a
// reason in `error` (NUL-terminated, at most error_size bytes). Finalise
// unregisters them. A nested initialisation only counts up.
extern "C" {
typedef int (*VelPackageInitializeFunc)(vel::TVelPackageObject* manager,
                                        char* error, unsigned error_size);
typedef void (*VelPackageFinalizeFunc)(vel::TVelPackageObject* manager);
}
inline constexpr const char kPackageInitializeSymbol[] = "VelPackageInitialize";
inline constexpr const char kPackageFinalizeSymbol[] = "VelPackageFinalize";

#endif  // VEL_BASE_PACKAGE_OBJECT_H_
