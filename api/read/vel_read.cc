// The exports of libVelRead: argument conversion, one proxy call, result
// conversion. The proxy lives from library load to library unload.
#include "VelRead.h"

#include "api/api_util.h"
#include "api/read/proxy_vel_read_object.h"

#define VEL_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

vel::TProxyVelReadObject* g_proxy = nullptr;

__attribute__((constructor)) void LibraryStart() {
  try {
    g_proxy = new vel::TProxyVelReadObject();
  } catch (...) {
    g_proxy = nullptr;
  }
}

__attribute__((destructor)) void LibraryEnd() {
  delete g_proxy;
  g_proxy = nullptr;
}

using vel::FromC;
using vel::ResultBuffer;
using vel::ToC;

ResultBuffer g_error_message, g_last_error;

}  // namespace

// Argument and result copies can exhaust the heap; that failure is answered
// like one inside the service.

VEL_EXPORT const char* VelReadGetErrorMessage(int code) {
  if (g_proxy == nullptr) return ToC(g_error_message, vel::kNoObjectText);
  try {
    return ToC(g_error_message, g_proxy->GetErrorMessage(code));
  } catch (...) {
    return ToC(g_error_message, vel::kServiceFailureText);
  }
}

VEL_EXPORT const char* VelReadGetLastError(void) {
  if (g_proxy == nullptr) return ToC(g_last_error, vel::kNoObjectText);
  try {
    return ToC(g_last_error, g_proxy->GetLastError());
  } catch (...) {
    return ToC(g_last_error, vel::kServiceFailureText);
  }
}

VEL_EXPORT int VelReadReadMt940(int mode, const char* text1,
                                const char* text2, const char* text3,
                                const char* text4, const char* text5,
                                int flags) {
  if (g_proxy == nullptr) return vel::kNoObject;
  try {
    return g_proxy->ReadMt940(mode, FromC(text1), FromC(text2), FromC(text3),
                              FromC(text4), FromC(text5), flags);
  } catch (...) {
    return vel::kServiceFailure;
  }
}
