#include "base/package_object.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <filesystem>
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

bool IsRegularFile(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Scoped write side of the manager's lock.
class WriteLock {
 public:
  explicit WriteLock(TVelPackageObject* manager) : manager_(manager) {
    manager_->WriteEnter();
  }
  ~WriteLock() { manager_->WriteLeave(); }
  WriteLock(const WriteLock&) = delete;
  WriteLock& operator=(const WriteLock&) = delete;

 private:
  TVelPackageObject* manager_;
};

}  // namespace

TVelPackageObject::TVelPackageObject(const std::string& config_file)
    : TVelPackageObject(config_file, InstalledDataDirectory()) {}

TVelPackageObject::TVelPackageObject(
    const std::string& config_file,
    const std::string& installed_data_directory) {
  const PackageConfig config =
      ReadPackageConfig(config_file, installed_data_directory);
  data_directory_ = WithTrailingSlash(config.data_directory);
  config_file_ = config.config_file;
  setup_problem_ = config.problem;
}

TVelPackageObject::~TVelPackageObject() {
  // Proxies normally leave before the manager. Any that remain lose their
  // instance now, while the package that made it is still loaded.
  for (TProxyBaseObject* proxy : std::vector<TProxyBaseObject*>(proxies_)) {
    proxy->DetachFromManager();
  }
  proxies_.clear();
  if (package_handle_ != nullptr) UnloadPackage();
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

void TVelPackageObject::AddProxyObject(TProxyBaseObject* proxy) {
  std::lock_guard<std::recursive_mutex> guard(lock_);
  proxies_.push_back(proxy);
}

void TVelPackageObject::RemoveProxyObject(TProxyBaseObject* proxy) {
  std::lock_guard<std::recursive_mutex> guard(lock_);
  auto it = std::find(proxies_.begin(), proxies_.end(), proxy);
  if (it != proxies_.end()) proxies_.erase(it);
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

  WriteLock guard(this);
  // Freezing and thawing must not stop half-way: a proxy that fails is left
  // without an instance and the others carry on.
  for (TProxyBaseObject* proxy : proxies_) {
    try {
      proxy->Freeze();
    } catch (...) {
    }
  }
  if (package_handle_ != nullptr) UnloadPackage();

  const std::string directory = GetDataDirectory();
  Integer result = kPackageOk;
  std::string new_error;
  if (LoadPackage(directory + name, &new_error)) {
    std::lock_guard<std::mutex> fields(fields_mutex_);
    current_file_name_ = name;
    last_error_ = "Ok";
  } else {
    const std::string previous = GetCurrentFileName();
    std::string old_error;
    if (!previous.empty() && LoadPackage(directory + previous, &old_error)) {
      SetLastError(new_error);
      result = kPackageDamaged;
    } else {
      if (previous.empty()) old_error = "kein Datenpaket war geladen";
      std::lock_guard<std::mutex> fields(fields_mutex_);
      last_error_ = "Neues Laden fehlgeschlagen wegen: " + new_error +
                    " / Altes Laden fehlgeschlagen wegen: " + old_error;
      current_file_name_.clear();
      result = kPackageLost;
    }
  }

  for (TProxyBaseObject* proxy : proxies_) {
    try {
      proxy->Thaw();
    } catch (...) {
    }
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

bool TVelPackageObject::LoadPackage(const std::string& path,
                                    std::string* error) {
  // A name without a slash would make the loader search the library path
  // instead of the working directory.
  const std::string load_path =
      path.find('/') == std::string::npos ? "./" + path : path;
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
  auto initialize = reinterpret_cast<VelPackageInitializeFunc>(
      dlsym(handle, kPackageInitializeSymbol));
  auto finalize = reinterpret_cast<VelPackageFinalizeFunc>(
      dlsym(handle, kPackageFinalizeSymbol));
  if (initialize == nullptr || finalize == nullptr) {
    dlclose(handle);
    *error = path + ": kein Datenpaket (Einstiegspunkte fehlen)";
    return false;
  }
  char reason[512] = {0};
  if (initialize(this, reason, sizeof(reason)) != 0) {
    reason[sizeof(reason) - 1] = '\0';
    dlclose(handle);
    *error = path + ": Initialisierung fehlgeschlagen: " + reason;
    return false;
  }
  package_handle_ = handle;
  return true;
}

void TVelPackageObject::UnloadPackage() {
  auto finalize = reinterpret_cast<VelPackageFinalizeFunc>(
      dlsym(package_handle_, kPackageFinalizeSymbol));
  if (finalize != nullptr) finalize(this);
  dlclose(package_handle_);
  package_handle_ = nullptr;
}

// ---------------------------------------------------------------------------
// The process-wide manager.

namespace {

std::atomic<TVelPackageObject*> g_manager{nullptr};
std::recursive_mutex g_create_mutex;

std::string ConfigFileName() {
  const char* from_environment = std::getenv(kConfigEnvironmentVariable);
  if (from_environment != nullptr && from_environment[0] != '\0') {
    return from_environment;
  }
  return kDefaultConfigFile;
}

// Runs when the base package is unloaded (at process end): unloads the data
// package and frees the manager.
__attribute__((destructor)) void DestroyManager() {
  delete g_manager.exchange(nullptr);
}

}  // namespace

TVelPackageObject* VelPackage() {
  TVelPackageObject* manager = g_manager.load(std::memory_order_acquire);
  if (manager != nullptr) return manager;
  std::lock_guard<std::recursive_mutex> create(g_create_mutex);
  manager = g_manager.load(std::memory_order_acquire);
  if (manager != nullptr) return manager;
  manager = new TVelPackageObject(ConfigFileName());
  // Hold the service lock from the moment the manager becomes visible until
  // the first package is active, so that no other thread calls into a
  // manager that has not loaded its package yet.
  manager->WriteEnter();
  g_manager.store(manager, std::memory_order_release);
  manager->Activate("");
  manager->WriteLeave();
  return manager;
}

}  // namespace vel
