// The exports of libVelSwift: the shell's bodies around one proxy call each.
// A BIC test waits for the directory service without the package manager's
// lock (see proxy_vel_swift_object.h).
#include "VelSwift.h"

#include "api/library_shell.h"
#include "api/swift/proxy_vel_swift_object.h"

namespace {
using vel::FromC;
using Proxy = vel::TProxyVelSwiftObject;
using Shell = vel::Library<Proxy>;
}  // namespace

VEL_EXPORT const char* VelSwiftGetErrorMessage(int code) {
  return Shell::String([&](Proxy& p) { return p.GetErrorMessage(code); });
}

VEL_EXPORT const char* VelSwiftGetLastError(void) {
  return Shell::String([&](Proxy& p) { return p.GetLastError(); });
}

VEL_EXPORT void VelSwiftSetProxy(const char* host, int port) {
  Shell::Proc([&](Proxy& p) { p.SetProxy(FromC(host), port); });
}

VEL_EXPORT void VelSwiftSetTimeout(int seconds) {
  Shell::Proc([&](Proxy& p) { p.SetTimeout(seconds); });
}

VEL_EXPORT int VelSwiftTestBic(const char* bic) {
  return Shell::Int([&](Proxy& p) { return p.TestBic(FromC(bic)); });
}
