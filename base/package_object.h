// The package manager: one per process. It reads the data directory from the
// configuration file, loads the newest data package, keeps the registry of
// service classes that the package registers, keeps the list of live
// proxies, and exchanges the package (Activate) while callers keep running.
// See doc/data_package.md.
#ifndef VEL_BASE_PACKAGE_OBJECT_H_
#define VEL_BASE_PACKAGE_OBJECT_H_

#include <memory>
#include <mutex>
#include <sys/types.h>

#include <string>
#include <utility>
#include <vector>

#include "base/export.h"
#include "base/package_config.h"
#include "base/service_lock.h"
#include "base/vel_types.h"
#include "base/version_record.h"

namespace vel {
class TVelPackageObject;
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

namespace vel {

struct TProxyBinding;
class TVelBaseObjectClass;

// Result codes of Activate and Unpack.
inline constexpr Integer kPackageOk = 0;
inline constexpr Integer kPackageSourceError = 3;
inline constexpr Integer kPackageTargetError = 5;
inline constexpr Integer kPackageDamaged = 13;
inline constexpr Integer kPackageLost = 14;
// Activate from inside a service call: nothing changed. The number of
// kPackageDamaged, which callers already take for "not exchanged".
inline constexpr Integer kPackageInsideCall = kPackageDamaged;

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
  // Uses a configuration read before (see VelReadConfiguration).
  explicit TVelPackageObject(const PackageConfig& config);
  // Unloads the data package if one is loaded.
  ~TVelPackageObject();
  TVelPackageObject(const TVelPackageObject&) = delete;
  TVelPackageObject& operator=(const TVelPackageObject&) = delete;

  // Class registry. Called by the data package's initialisation and
  // finalisation, which run under the write lock; lookups run under the
  // read lock. Lookups ignore letter case and find the first entry of a
  // name registered twice.
  void RegisterVelClass(const std::string& name,
                        const TVelBaseObjectClass* velclass);
  void UnregisterVelClass(const std::string& name);
  const TVelBaseObjectClass* GetVelClassByName(const std::string& name) const;

  // Proxy list. A proxy is frozen and thawed by every Activate. Callers
  // hold the read lock, so the list never changes during an exchange.
  void AddProxyObject(TProxyBinding* proxy);
  void RemoveProxyObject(TProxyBinding* proxy);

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
  // the loaded package untouched (13, or 14 when none is loaded). The
  // dynamic loader runs
  // outside the lock (the new package is opened before, the old one closed
  // after the exchange); under the write lock only freeze, finalisation of
  // the old package, initialisation of the new one and thaw run. The
  // previous package counts as loadable again while its file is still in
  // the data directory. Called from inside a service call (the thread
  // holds the read lock) it changes nothing and returns kPackageInsideCall
  // (13).
  Integer Activate(const std::string& file_name);

  // The process-wide reader/writer lock (base/service_lock.h): service
  // calls read, Activate writes. It lives in the base package, so it stays
  // while data packages come and go.
  void ReadEnter() { lock_.ReadEnter(); }
  bool TryReadEnter() { return lock_.TryReadEnter(); }
  void ReadLeave() { lock_.ReadLeave(); }
  bool WriteEnter() { return lock_.WriteEnter(); }
  void WriteLeave() { lock_.WriteLeave(); }

  // Around fork() (registered for the process-wide manager): the parent
  // waits for running calls and exchanges; the child starts with every
  // lock and mutex free.
  void PrepareFork();
  void ParentAfterFork();
  void ChildAfterFork();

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
  // A package file opened by the dynamic loader with its entry points.
  struct OpenedPackage {
    void* handle = nullptr;
    VelPackageInitializeFunc initialize = nullptr;
    VelPackageFinalizeFunc finalize = nullptr;
    // The name the loader knows the object by, and the file it came from.
    std::string load_path;
    dev_t device = 0;
    ino_t inode = 0;
  };
  // Opens `path` (no lock held); on failure returns false with a text in
  // `error`. `active` is the package that is active. The loader answers a
  // name it has loaded already with that object, even when the file was
  // replaced since; a replaced file of the active name is therefore given
  // to the loader spelled another way ("dir/./NAME") and loaded anew, while
  // the unchanged file is given by the active package's own name.
  static bool OpenPackageFile(const std::string& path, const OpenedPackage& active,
                              OpenedPackage* package, std::string* error);
  // Runs the package's initialisation (under the write lock).
  bool InitializePackage(const OpenedPackage& package, const std::string& path,
                         std::string* error);
  // Frees bindings whose library is gone (under the write lock).
  void DropReleasedProxies();
  // Last-error text of an Activate that finds no package.
  std::string NoPackageText() const;

  OpenedPackage package_;
  std::string data_directory_;
  std::string config_file_;
  std::string setup_problem_;
  std::string current_file_name_;
  TVersionRecord trailer_{};
  std::vector<std::pair<std::string, const TVelBaseObjectClass*>> registry_;
  TServiceLock lock_;
  std::vector<TProxyBinding*> proxies_;
  // Guards proxies_ among readers that bind or unbind at the same time.
  std::mutex list_mutex_;
  // One Activate at a time, also while the loader runs outside the lock.
  std::mutex activate_mutex_;
  bool fork_inside_call_ = false;
  std::string last_error_;
  std::string update_proxy_host_;
  Integer update_proxy_port_ = 0;
  Integer update_timeout_ms_ = 0;
  // Guards the text fields above that are read without the service lock
  // (last error, file names, data directory, trailer).
  mutable std::mutex fields_mutex_;
};

// Reads the configuration file (VELCHECK_CONF or /etc/VelCheck.conf) once
// per process and keeps its data directory for the process-wide manager.
// Every library calls it while it is loaded, so the configuration in force
// when the first library was loaded counts, as when the manager was made
// at that moment. Takes no lock of the manager.
VEL_BASE_API void VelReadConfiguration();

// The process-wide manager. The first call uses the configuration read by
// VelReadConfiguration (reading it now if nobody did), activates the newest data package
// and then stores the manager; later calls return the same object. Other
// threads wait for the first call to finish. Do not make the first call
// from a library's initialisation (it loads the data package). The manager
// and its package stay until the process ends: threads still calling while
// the process exits keep working.
VEL_BASE_API TVelPackageObject* VelPackage();

// True once the process has begun to exit (main returned or exit was
// called after the manager was made). Libraries then leave their proxies
// alone for threads that still call.
VEL_BASE_API bool VelProcessExiting();

}  // namespace vel

#endif  // VEL_BASE_PACKAGE_OBJECT_H_
