#include "base/package_object.h"

#include <dlfcn.h>
#include <link.h>
#include <pthread.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <new>
#include <system_error>

#include "base/elf_check.h"
#include "base/package_config.h"
#include "base/proxy_base_object.h"
#include "base/text_util.h"
#include "base/vel_base_object.h"

namespace vel {

namespace {

// Kinds of data package, in order of priority, each in its three spellings.
constexpr const char* kPackagePrefixes[] = {"SERV", "serv", "Serv",
                                            "BANK", "bank", "Bank"};
constexpr const char kPackageExtension[] = ".lbd";

// True for "<prefix><four characters>.lbd" with the prefix and the
// extension matched exactly.
bool MatchesPackageName(const std::string& name, const char* prefix) {
  const size_t prefix_length = std::strlen(prefix);
  const size_t extension_length = sizeof(kPackageExtension) - 1;
  if (name.size() != prefix_length + 4 + extension_length) return false;
  return name.compare(0, prefix_length, prefix) == 0 &&
         name.compare(prefix_length + 4, extension_length,
                      kPackageExtension) == 0;
}

std::string WithTrailingSlash(const std::string& directory) {
  if (directory.empty() || directory.back() == '/') return directory;
  return directory + "/";
}

// The data packages of `directory` (empty: the working directory), newest
// first: the kinds in order of priority, within a kind by name descending.
std::vector<std::string> PackagesNewestFirst(const std::string& directory) {
  const std::filesystem::path path = directory.empty() ? "." : directory;
  std::vector<std::string> names;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(path, ec), end;
       !ec && it != end; it.increment(ec)) {
    std::error_code type_ec;
    if (!it->is_regular_file(type_ec)) continue;
    names.push_back(it->path().filename().string());
  }
  std::vector<std::string> packages;
  for (const char* prefix : kPackagePrefixes) {
    const size_t first = packages.size();
    for (const std::string& name : names) {
      if (MatchesPackageName(name, prefix)) packages.push_back(name);
    }
    std::sort(packages.begin() + static_cast<std::ptrdiff_t>(first),
              packages.end(), [](const std::string& a, const std::string& b) {
                return CompareIgnoreCase(a, b) > 0;
              });
  }
  return packages;
}

// The newest package of `directory` whose file passes the check of a
// loadable library, so that a cut newest file gives way to the one before;
// the newest of all when none passes (its load then fails with the reason).
std::string NewestLoadablePackage(const std::string& directory) {
  const std::vector<std::string> names = PackagesNewestFirst(directory);
  for (const std::string& name : names) {
    std::string ignored;
    if (CheckElfFile(directory + name, &ignored)) return name;
  }
  return names.empty() ? std::string() : names.front();
}

// Leaves the write side of a lock taken before, on every path.
class WriteSection {
 public:
  explicit WriteSection(TServiceLock* lock) : lock_(lock) {}
  ~WriteSection() { lock_->WriteLeave(); }
  WriteSection(const WriteSection&) = delete;
  WriteSection& operator=(const WriteSection&) = delete;

 private:
  TServiceLock* lock_;
};

// True when `path` names a regular file.
bool IsRegularFile(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

TVelPackageObject::TVelPackageObject(const std::string& config_file)
    : TVelPackageObject(config_file, InstalledDataDirectory()) {}

TVelPackageObject::TVelPackageObject(
    const std::string& config_file,
    const std::string& installed_data_directory)
    : TVelPackageObject(
          ReadPackageConfig(config_file, installed_data_directory)) {}

TVelPackageObject::TVelPackageObject(const PackageConfig& config)
    : data_directory_(WithTrailingSlash(config.data_directory)),
      config_file_(config.config_file),
      setup_problem_(config.problem) {}

TVelPackageObject::~TVelPackageObject() {
  // Proxies normally leave before the manager. Any that remain lose their
  // instance now, while the package that made it is still loaded; bindings
  // whose library is gone are freed.
  for (TProxyBinding* proxy : proxies_) {
    if (proxy->released.load(std::memory_order_acquire)) {
      delete proxy;
    } else {
      proxy->Detach();
    }
  }
  proxies_.clear();
  if (package_.handle != nullptr) {
    package_.finalize(this);
    dlclose(package_.handle);
  }
}

void TVelPackageObject::RegisterVelClass(const std::string& name,
                                         const TVelBaseObjectClass* velclass) {
  registry_.emplace_back(name, velclass);
}

void TVelPackageObject::UnregisterVelClass(const std::string& name) {
  auto it = std::find_if(registry_.begin(), registry_.end(),
                         [&](const auto& entry) {
                           return EqualsIgnoreCase(entry.first, name);
                         });
  if (it != registry_.end()) registry_.erase(it);
}

const TVelBaseObjectClass* TVelPackageObject::GetVelClassByName(
    const std::string& name) const {
  for (const auto& entry : registry_) {
    if (EqualsIgnoreCase(entry.first, name)) return entry.second;
  }
  return nullptr;
}

void TVelPackageObject::AddProxyObject(TProxyBinding* proxy) {
  ReadEnter();
  {
    std::lock_guard<std::mutex> guard(list_mutex_);
    proxies_.push_back(proxy);
  }
  ReadLeave();
}

void TVelPackageObject::RemoveProxyObject(TProxyBinding* proxy) {
  ReadEnter();
  {
    std::lock_guard<std::mutex> guard(list_mutex_);
    auto it = std::find(proxies_.begin(), proxies_.end(), proxy);
    if (it != proxies_.end()) proxies_.erase(it);
  }
  ReadLeave();
}

void TVelPackageObject::DropReleasedProxies() {
  auto released = [](TProxyBinding* proxy) {
    if (!proxy->released.load(std::memory_order_acquire)) return false;
    delete proxy;  // frees the instance while its package is loaded
    return true;
  };
  proxies_.erase(std::remove_if(proxies_.begin(), proxies_.end(), released),
                 proxies_.end());
}

std::string TVelPackageObject::GetDataDirectory() const {
  std::lock_guard<std::mutex> guard(fields_mutex_);
  return data_directory_;
}

void TVelPackageObject::SetDataDirectory(const std::string& directory) {
  std::lock_guard<std::mutex> guard(fields_mutex_);
  data_directory_ = WithTrailingSlash(directory);
}

std::string TVelPackageObject::GetConfigFile() const {
  std::lock_guard<std::mutex> guard(fields_mutex_);
  return config_file_;
}

std::string TVelPackageObject::GetSetupProblem() const {
  std::lock_guard<std::mutex> guard(fields_mutex_);
  return setup_problem_;
}

std::string TVelPackageObject::GetCurrentFileName() const {
  std::lock_guard<std::mutex> guard(fields_mutex_);
  return current_file_name_;
}

std::string TVelPackageObject::GetLastError() const {
  std::lock_guard<std::mutex> guard(fields_mutex_);
  return last_error_;
}

void TVelPackageObject::SetLastError(const std::string& text) {
  std::lock_guard<std::mutex> guard(fields_mutex_);
  last_error_ = text;
}

TVersionRecord TVelPackageObject::GetTrailer() const {
  std::lock_guard<std::mutex> guard(fields_mutex_);
  return trailer_;
}

void TVelPackageObject::SetTrailer(const TVersionRecord& trailer) {
  std::lock_guard<std::mutex> guard(fields_mutex_);
  trailer_ = trailer;
}

std::string TVelPackageObject::GetNewestFileName() const {
  const std::vector<std::string> names = PackagesNewestFirst(GetDataDirectory());
  return names.empty() ? std::string() : names.front();
}

std::string TVelPackageObject::GetErrorMessage(Integer code) const {
  switch (code) {
    case kPackageOk:
      return "Ok";
    case kPackageSourceError:
      return "Quelldatei kann nicht ge\xF6" "ffnet werden";
    case kPackageTargetError:
      return "Zieldatei kann nicht geschrieben werden";
    case kPackageDamaged:
      return "Datei ist fehlerhaft";
    case kPackageLost:
      return "Datei ist fehlerhaft; alte Datei ist verschwunden";
    default:
      return "Unbekannter Fehlercode Nr. " + std::to_string(code);
  }
}

Integer TVelPackageObject::Activate(const std::string& file_name) {
  const std::string name =
      file_name.empty() ? NewestLoadablePackage(GetDataDirectory()) : file_name;
  if (name.empty()) {
    SetLastError(NoPackageText());
    return kPackageSourceError;
  }
  // A name that is no regular file fails to load for certain: the loaded
  // package stays as it is instead of being unloaded and loaded again.
  const std::string new_path = GetDataDirectory() + name;
  if (!IsRegularFile(new_path)) {
    const std::string reason =
        new_path + ": Datei fehlt oder ist keine gew\xF6hnliche Datei";
    if (!GetCurrentFileName().empty()) {
      SetLastError(reason);
      return kPackageDamaged;
    }
    SetLastError("Neues Laden fehlgeschlagen wegen: " + reason +
                 " / Altes Laden fehlgeschlagen wegen: kein Datenpaket war "
                 "geladen");
    return kPackageLost;
  }
  if (lock_.HeldByThisThread()) {
    // A service call cannot wait for itself to end.
    SetLastError(name + ": Austausch innerhalb eines Aufrufs nicht m\xF6glich");
    return kPackageInsideCall;
  }
  std::lock_guard<std::mutex> one_activation(activate_mutex_);
  const std::string directory = GetDataDirectory();
  const std::string previous = GetCurrentFileName();

  // The loader runs without the lock: a thread that holds the loader's own
  // lock (a library being loaded or unloaded) may wait for ours.
  OpenedPackage fresh;
  std::string new_error;
  const bool opened =
      OpenPackageFile(directory + name, package_, &fresh, &new_error);
  void* to_close[2] = {nullptr, nullptr};
  if (!opened) to_close[0] = fresh.handle;

  Integer result = kPackageOk;
  if (!WriteEnter()) {  // not reached: a reading thread returned above
    if (fresh.handle != nullptr) dlclose(fresh.handle);
    return kPackageDamaged;
  }
  {
    WriteSection section(&lock_);
    DropReleasedProxies();
    // Freezing and thawing must not stop half-way: a proxy that fails is left
    // without an instance and the others carry on.
    for (TProxyBinding* proxy : proxies_) {
      try {
        proxy->Freeze();
      } catch (...) {
      }
    }
    const OpenedPackage old = package_;
    if (old.handle != nullptr) old.finalize(this);
    package_ = OpenedPackage();

    if (opened && InitializePackage(fresh, directory + name, &new_error)) {
      package_ = fresh;
      to_close[1] = old.handle;
      std::lock_guard<std::mutex> fields(fields_mutex_);
      current_file_name_ = name;
      last_error_ = "Ok";
    } else {
      if (opened) to_close[0] = fresh.handle;
      // The previous package back: its code is still loaded; it counts as
      // loadable while its file is still there.
      const std::string previous_path = directory + previous;
      std::string old_error;
      bool restored = false;
      if (previous.empty() || old.handle == nullptr) {
        old_error = "kein Datenpaket war geladen";
      } else if (!IsRegularFile(previous_path)) {
        old_error = previous_path + ": Datei ist nicht mehr vorhanden";
      } else {
        restored = InitializePackage(old, previous_path, &old_error);
      }
      if (restored) {
        package_ = old;
        SetLastError(new_error);
        result = kPackageDamaged;
      } else {
        to_close[1] = old.handle;
        std::lock_guard<std::mutex> fields(fields_mutex_);
        last_error_ = "Neues Laden fehlgeschlagen wegen: " + new_error +
                      " / Altes Laden fehlgeschlagen wegen: " + old_error;
        current_file_name_.clear();
        result = kPackageLost;
      }
    }

    for (TProxyBinding* proxy : proxies_) {
      try {
        proxy->Thaw();
      } catch (...) {
      }
    }
  }

  for (void* handle : to_close) {
    if (handle != nullptr) dlclose(handle);
  }
  return result;
}

std::string TVelPackageObject::NoPackageText() const {
  // The fixed sentence first (callers compare it), then where the manager
  // looked and what was wrong with the setup.
  std::string text = "Keine Datei verf\xFCgbar.";
  const std::string directory = GetDataDirectory();
  text += " Im Datenverzeichnis \"" + (directory.empty() ? "." : directory) +
          "\" liegt kein Datenpaket (SERV????.lbd oder BANK????.lbd)";
  const std::string problem = GetSetupProblem();
  if (!problem.empty()) text += "; " + problem;
  return text + ".";
}

bool TVelPackageObject::OpenPackageFile(const std::string& path,
                                        const OpenedPackage& active,
                                        OpenedPackage* package,
                                        std::string* error) {
  // A name without a slash would make the loader search the library path
  // instead of the working directory.
  std::string load_path =
      path.find('/') == std::string::npos ? "./" + path : path;
  struct stat file {};
  if (::stat(load_path.c_str(), &file) == 0 && active.handle != nullptr) {
    if (file.st_dev == active.device && file.st_ino == active.inode) {
      load_path = active.load_path;  // the same file: the same object
    } else if (load_path == active.load_path) {
      load_path.insert(load_path.rfind('/') + 1, "./");  // replaced file
    }
  }
  // The loader maps a cut file without complaint and the process dies of
  // SIGBUS when it touches the missing part: such a file is refused here.
  std::string refusal;
  if (!CheckElfFile(load_path, &refusal)) {
    *error = path + ": " + refusal;
    return false;
  }
  dlerror();
  void* handle = dlopen(load_path.c_str(), RTLD_LAZY | RTLD_LOCAL);
  if (handle == nullptr) {
    const char* reason = dlerror();
    *error = path + ": " + (reason != nullptr ? reason : "nicht ladbar");
    return false;
  }
  package->handle = handle;
  // The name the loader knows the object by: the first spelling it was
  // loaded with, when this path named a file that was loaded already.
  struct link_map* map = nullptr;
  package->load_path =
      dlinfo(handle, RTLD_DI_LINKMAP, &map) == 0 && map != nullptr && map->l_name != nullptr
          ? std::string(map->l_name)
          : load_path;
  package->device = file.st_dev;
  package->inode = file.st_ino;
  package->initialize = reinterpret_cast<VelPackageInitializeFunc>(
      dlsym(handle, kPackageInitializeSymbol));
  package->finalize = reinterpret_cast<VelPackageFinalizeFunc>(
      dlsym(handle, kPackageFinalizeSymbol));
  if (package->initialize == nullptr || package->finalize == nullptr) {
    *error = path + ": kein Datenpaket (Einstiegspunkte fehlen)";
    return false;
  }
  return true;
}

bool TVelPackageObject::InitializePackage(const OpenedPackage& package,
                                          const std::string& path,
                                          std::string* error) {
  char reason[512] = {0};
  if (package.initialize(this, reason, sizeof(reason)) != 0) {
    reason[sizeof(reason) - 1] = '\0';
    *error = path + ": Initialisierung fehlgeschlagen: " + reason;
    return false;
  }
  return true;
}

void TVelPackageObject::PrepareFork() {
  // A thread that forks from inside a call must not wait for an exchange
  // that waits for it.
  fork_inside_call_ = lock_.HeldByThisThread();
  if (!fork_inside_call_) activate_mutex_.lock();
  lock_.PrepareFork();
  fields_mutex_.lock();
  list_mutex_.lock();
}

void TVelPackageObject::ParentAfterFork() {
  list_mutex_.unlock();
  fields_mutex_.unlock();
  lock_.ParentAfterFork();
  if (!fork_inside_call_) activate_mutex_.unlock();
}

void TVelPackageObject::ChildAfterFork() {
  list_mutex_.unlock();
  fields_mutex_.unlock();
  lock_.ChildAfterFork();
  if (fork_inside_call_) {
    new (&activate_mutex_) std::mutex();
  } else {
    activate_mutex_.unlock();
  }
}

// ---------------------------------------------------------------------------
// The process-wide manager.

namespace {

std::atomic<TVelPackageObject*> g_manager{nullptr};
std::mutex g_create_mutex;
// The manager under construction, for a nested VelPackage() of the thread
// that makes it.
thread_local TVelPackageObject* t_creating = nullptr;
std::atomic<bool> g_exiting{false};

std::string ConfigFileName() {
  const char* from_environment = std::getenv(kConfigEnvironmentVariable);
  if (from_environment != nullptr && from_environment[0] != '\0') {
    return from_environment;
  }
  return kDefaultConfigFile;
}

// The manager is never destroyed: at process end other threads may still
// be inside a call, and the data package must stay for them.
void MarkExiting() { g_exiting.store(true, std::memory_order_release); }

void PrepareFork() {
  g_create_mutex.lock();
  if (TVelPackageObject* manager = g_manager.load()) manager->PrepareFork();
}

void ParentAfterFork() {
  if (TVelPackageObject* manager = g_manager.load()) manager->ParentAfterFork();
  g_create_mutex.unlock();
}

void ChildAfterFork() {
  if (TVelPackageObject* manager = g_manager.load()) manager->ChildAfterFork();
  g_create_mutex.unlock();
}

std::once_flag g_handlers_once;
std::once_flag g_configuration_once;
PackageConfig* g_configuration = nullptr;  // never freed

void InstallProcessHandlers() {
  std::call_once(g_handlers_once, [] {
    std::atexit(MarkExiting);
    pthread_atfork(PrepareFork, ParentAfterFork, ChildAfterFork);
  });
}

}  // namespace

void VelReadConfiguration() {
  std::call_once(g_configuration_once, [] {
    g_configuration = new PackageConfig(
        ReadPackageConfig(ConfigFileName(), InstalledDataDirectory()));
  });
}

TVelPackageObject* VelPackage() {
  TVelPackageObject* manager = g_manager.load(std::memory_order_acquire);
  if (manager != nullptr) return manager;
  if (t_creating != nullptr) return t_creating;
  InstallProcessHandlers();
  std::lock_guard<std::mutex> create(g_create_mutex);
  manager = g_manager.load(std::memory_order_acquire);
  if (manager != nullptr) return manager;
  VelReadConfiguration();
  auto fresh = std::make_unique<TVelPackageObject>(*g_configuration);
  // Other threads see the manager only once its first package is active.
  t_creating = fresh.get();
  fresh->Activate("");
  t_creating = nullptr;
  manager = fresh.release();
  g_manager.store(manager, std::memory_order_release);
  return manager;
}

bool VelProcessExiting() { return g_exiting.load(std::memory_order_acquire); }

}  // namespace vel
