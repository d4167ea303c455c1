// The exports of libVelRead: argument conversion, one proxy call, result
// conversion. The proxy lives from library load to library unload.
#include "VelRead.h"

#include "api/api_util.h"
#include "api/read/proxy_vel_read_object.h"

#define VEL_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

vel::TProxyVelReadObject* g_proxy = nullptr;

__attribute__((constructor)) void LibraryStart() {
  g_proxy = vel::NewLibraryProxy<vel::TProxyVelReadObject>();
}

__attribute__((destructor)) void LibraryEnd() {
  delete g_proxy;
  g_proxy = nullptr;
}

using vel::FromC;
using vel::IntExport;
using vel::ResultBuffer;
using vel::StringExport;
using Proxy = vel::TProxyVelReadObject;

ResultBuffer g_error_message, g_last_error;

}  // namespace

// Argument and result copies can exhaust the heap; StringExport and
// IntExport answer that failure like one inside the service.

VEL_EXPORT const char* VelReadGetErrorMessage(int code) {
  return StringExport(g_error_message, g_proxy,
                      [&](Proxy& p) { return p.GetErrorMessage(code); });
}

VEL_EXPORT const char* VelReadGetLastError(void) {
  return StringExport(g_last_error, g_proxy,
                      [&](Proxy& p) { return p.GetLastError(); });
}

VEL_EXPORT int VelReadReadMt940(int mode, const char* text1,
                                const char* text2, const char* text3,
                                const char* text4, const char* text5,
                                int flags) {
  return IntExport(g_proxy, [&](Proxy& p) {
    return p.ReadMt940(mode, FromC(text1), FromC(text2), FromC(text3),
                       FromC(text4), FromC(text5), flags);
  });
}
