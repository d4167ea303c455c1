// The exports of libVelRead: the shell's bodies around one proxy call each.
#include "VelRead.h"

#include "api/library_shell.h"
#include "api/read/proxy_vel_read_object.h"

namespace {
using vel::FromC;
using Proxy = vel::TProxyVelReadObject;
using Shell = vel::Library<Proxy>;
}  // namespace

// code is captured by reference, which holds because the lambda runs before the export returns.
VEL_EXPORT const char* VelReadGetErrorMessage(int code) {
  return Shell::String([&](Proxy& p) { return p.GetErrorMessage(code); });
}

VEL_EXPORT const char* VelReadGetLastError(void) {
  return Shell::String([&](Proxy& p) { return p.GetLastError(); });
}

VEL_EXPORT int VelReadReadMt940(int mode, const char* text1,
                                const char* text2, const char* text3,
                                const char* text4, const char* text5,
                                int flags) {
  // FromC turns each NULL text into an empty string inside the guarded body, so a failure in
  // conversion also answers kServiceFailure.
  return Shell::Int([&](Proxy& p) {
    return p.ReadMt940(mode, FromC(text1), FromC(text2), FromC(text3),
                       FromC(text4), FromC(text5), flags);
  });
}
