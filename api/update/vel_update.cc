// The exports of libVelUpdate. There is no proxy: every export asks the
// package manager directly (creating it on first use) and converts the
// result. Nothing is thrown across the C interface.
#include "VelUpdate.h"

#include <string>

#include "api/api_util.h"
#include "base/package_object.h"
#include "base/proxy_base_object.h"

#define VEL_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

using vel::FromC;
using vel::ResultBuffer;
using vel::ToC;

ResultBuffer g_error_message, g_last_error, g_current_file_name,
    g_newest_file_name, g_server_check, g_server_download;

// Runs `op` on the manager; `no_manager` when there is none, `failure` when
// it throws.
template <typename R, typename Op>
R WithManager(R no_manager, R failure, Op&& op) {
  try {
    vel::TVelPackageObject* manager = vel::VelPackage();
    if (manager == nullptr) return no_manager;
    return op(*manager);
  } catch (...) {
    return failure;
  }
}

const char* StringResult(ResultBuffer& buffer, const auto& op) {
  try {
    return ToC(buffer, WithManager<std::string>(vel::kNoObjectText,
                                                vel::kServiceFailureText, op));
  } catch (...) {
    // The short failure text fits the string's own storage.
    return ToC(buffer, vel::kServiceFailureText);
  }
}

}  // namespace

VEL_EXPORT const char* VelUpdateGetErrorMessage(int code) {
  return StringResult(g_error_message, [code](vel::TVelPackageObject& m) {
    return m.GetErrorMessage(code);
  });
}

VEL_EXPORT const char* VelUpdateGetLastError(void) {
  return StringResult(g_last_error,
                      [](vel::TVelPackageObject& m) { return m.GetLastError(); });
}

VEL_EXPORT const char* VelUpdateGetCurrentFileName(void) {
  return StringResult(g_current_file_name, [](vel::TVelPackageObject& m) {
    return m.GetCurrentFileName();
  });
}

VEL_EXPORT const char* VelUpdateGetNewestFileName(void) {
  return StringResult(g_newest_file_name, [](vel::TVelPackageObject& m) {
    return m.GetNewestFileName();
  });
}

VEL_EXPORT void VelUpdateSetProxy(const char* host, int port) {
  WithManager<int>(0, 0, [&](vel::TVelPackageObject& m) {
    m.UpdateSetProxy(FromC(host), port);
    return 0;
  });
}

VEL_EXPORT void VelUpdateSetTimeout(int seconds) {
  WithManager<int>(0, 0, [seconds](vel::TVelPackageObject& m) {
    m.UpdateSetTimeout(seconds);
    return 0;
  });
}

VEL_EXPORT const char* VelUpdateServerCheck(const char* user,
                                            const char* password) {
  return StringResult(g_server_check, [&](vel::TVelPackageObject& m) {
    return m.UpdateServerCheck(FromC(user), FromC(password));
  });
}

VEL_EXPORT const char* VelUpdateServerDownload(const char* user,
                                               const char* password) {
  return StringResult(g_server_download, [&](vel::TVelPackageObject& m) {
    return m.UpdateServerDownload(FromC(user), FromC(password));
  });
}

VEL_EXPORT int VelUpdateUnpack(const char* file_name) {
  return WithManager<int>(vel::kNoObject, vel::kServiceFailure,
                          [&](vel::TVelPackageObject& m) {
                            return m.Unpack(FromC(file_name));
                          });
}

VEL_EXPORT int VelUpdateActivate(const char* file_name) {
  return WithManager<int>(vel::kNoObject, vel::kServiceFailure,
                          [&](vel::TVelPackageObject& m) {
                            return m.Activate(FromC(file_name));
                          });
}
