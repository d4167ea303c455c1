// The exports of libVelSwift: argument conversion, one proxy call, result
// conversion. The proxy lives from library load to library unload.
#include "VelSwift.h"

#include "api/api_util.h"
#include "api/swift/proxy_vel_swift_object.h"

#define VEL_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

vel::TProxyVelSwiftObject* g_proxy = nullptr;

__attribute__((constructor)) void LibraryStart() {
  g_proxy = vel::NewLibraryProxy<vel::TProxyVelSwiftObject>();
}

__attribute__((destructor)) void LibraryEnd() {
  delete g_proxy;
  g_proxy = nullptr;
}

using vel::FromC;
using vel::IntExport;
using vel::ResultBuffer;
using vel::StringExport;
using Proxy = vel::TProxyVelSwiftObject;

ResultBuffer g_error_message, g_last_error;

}  // namespace

VEL_EXPORT const char* VelSwiftGetErrorMessage(int code) {
  return StringExport(g_error_message, g_proxy,
                      [&](Proxy& p) { return p.GetErrorMessage(code); });
}

VEL_EXPORT const char* VelSwiftGetLastError(void) {
  return StringExport(g_last_error, g_proxy,
                      [&](Proxy& p) { return p.GetLastError(); });
}

VEL_EXPORT void VelSwiftSetProxy(const char* host, int port) {
  IntExport(g_proxy, [&](Proxy& p) {
    p.SetProxy(FromC(host), port);
    return 0;
  });
}

VEL_EXPORT void VelSwiftSetTimeout(int seconds) {
  IntExport(g_proxy, [&](Proxy& p) {
    p.SetTimeout(seconds);
    return 0;
  });
}

VEL_EXPORT int VelSwiftTestBic(const char* bic) {
  return IntExport(g_proxy, [&](Proxy& p) { return p.TestBic(FromC(bic)); });
}
