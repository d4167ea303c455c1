// The update operations of the package manager: they hand the manager's
// fields to TPackageUpdater, which does the work.
#include <climits>

#include "base/package_object.h"
#include "base/update/package_updater.h"

namespace vel {

namespace {

// Every call forwards to the manager, so the updater reads the data directory and current file
// name from it and writes the last error and trailer straight onto it.
class ManagerUpdateContext : public TUpdateContext {
 public:
  explicit ManagerUpdateContext(TVelPackageObject& manager)
      : manager_(manager) {}
  std::string GetDataDirectory() const override {
    return manager_.GetDataDirectory();
  }
  std::string GetCurrentFileName() const override {
    return manager_.GetCurrentFileName();
  }
  void SetLastError(const std::string& text) override {
    manager_.SetLastError(text);
  }
  void SetTrailer(const TVersionRecord& trailer) override {
    manager_.SetTrailer(trailer);
  }

 private:
  TVelPackageObject& manager_;
};

}  // namespace

// Both fields are written under fields_mutex_, the lock the update calls hold while copying them
// into settings.
void TVelPackageObject::UpdateSetProxy(const std::string& host, Integer port) {
  std::lock_guard<std::mutex> guard(fields_mutex_);
  update_proxy_host_ = host;
  update_proxy_port_ = port;
}

void TVelPackageObject::UpdateSetTimeout(Integer seconds) {
  // Seconds become milliseconds; 0 or less leaves the client's default, and
  // a value too large for milliseconds is capped instead of overflowing.
  Integer milliseconds = 0;
  // Compared against INT_MAX / 1000 so that seconds * 1000 is never evaluated when it would exceed
  // INT_MAX.
  if (seconds > INT_MAX / 1000) {
    milliseconds = INT_MAX;
  } else if (seconds > 0) {
    milliseconds = seconds * 1000;
  }
  std::lock_guard<std::mutex> guard(fields_mutex_);
  update_timeout_ms_ = milliseconds;
}

namespace {

// Joins the caller's proxy and timeout with the server URL, deadline, HTTPS rule and CA file,
// which are read anew on every call.
TUpdateSettings Settings(const std::string& host, Integer port,
                         Integer timeout_ms) {
  TUpdateSettings settings;
  settings.server_url = UpdateServerUrl();
  settings.proxy_host = host;
  settings.proxy_port = port;
  settings.timeout_ms = timeout_ms;
  settings.deadline_seconds = UpdateDeadlineSeconds();
  settings.require_https = UpdateRequiresHttps();
  settings.ca_file = UpdateCaFile();
  return settings;
}

}  // namespace

std::string TVelPackageObject::UpdateServerCheck(const std::string& user,
                                                 const std::string& password) {
  TUpdateSettings settings;
  {
    // The lock covers only copying the three fields; the request runs after it is released, so
    // UpdateSetProxy and UpdateSetTimeout never wait for the network.
    std::lock_guard<std::mutex> guard(fields_mutex_);
    settings = Settings(update_proxy_host_, update_proxy_port_,
                        update_timeout_ms_);
  }
  ManagerUpdateContext context(*this);
  // The one-argument constructor uses the built-in keys.
  return TPackageUpdater(context).ServerCheck(settings, user, password);
}

std::string TVelPackageObject::UpdateServerDownload(
    const std::string& user, const std::string& password) {
  TUpdateSettings settings;
  {
    std::lock_guard<std::mutex> guard(fields_mutex_);
    settings = Settings(update_proxy_host_, update_proxy_port_,
                        update_timeout_ms_);
  }
  ManagerUpdateContext context(*this);
  return TPackageUpdater(context).ServerDownload(settings, user, password);
}

// Unpack reads no guarded field, so it takes no lock.
Integer TVelPackageObject::Unpack(const std::string& file_name) {
  ManagerUpdateContext context(*this);
  return TPackageUpdater(context).Unpack(file_name);
}

}  // namespace vel
