// The exports of libVelUpdate. There is no proxy: every body asks the
// package manager directly (creating it on first use).
#include "VelUpdate.h"

#include <string>

#include "api/library_shell.h"
#include "base/package_object.h"

namespace {
using vel::FromC;
using Manager = vel::TVelPackageObject;
// Every export passes this pointer to VelPackage, not a manager object, to the shell helper
// together with a lambda that does the work on the manager it is given.
constexpr auto kManager = &vel::VelPackage;
}  // namespace

// Codes the manager does not know still get a text. The API test expects "Unbekannter Fehlercode
// Nr. 42" for code 42.
VEL_EXPORT const char* VelUpdateGetErrorMessage(int code) {
  return vel::StringExport(
      kManager, [&](Manager& m) { return m.GetErrorMessage(code); });
}

VEL_EXPORT const char* VelUpdateGetLastError(void) {
  return vel::StringExport(kManager,
                           [&](Manager& m) { return m.GetLastError(); });
}

VEL_EXPORT const char* VelUpdateGetCurrentFileName(void) {
  return vel::StringExport(kManager,
                           [&](Manager& m) { return m.GetCurrentFileName(); });
}

VEL_EXPORT const char* VelUpdateGetNewestFileName(void) {
  return vel::StringExport(kManager,
                           [&](Manager& m) { return m.GetNewestFileName(); });
}

// The tests show that a port of 0 makes later requests go direct again, and that a NULL host is
// accepted.
VEL_EXPORT void VelUpdateSetProxy(const char* host, int port) {
  vel::ProcExport(kManager,
                  [&](Manager& m) { m.UpdateSetProxy(FromC(host), port); });
}

VEL_EXPORT void VelUpdateSetTimeout(int seconds) {
  vel::ProcExport(kManager, [&](Manager& m) { m.UpdateSetTimeout(seconds); });
}

// Check and download report their outcome in the text itself. The tests see "+" and the package
// name on success and "-" and a message on failure. A NULL user or password is sent as empty.
VEL_EXPORT const char* VelUpdateServerCheck(const char* user,
                                            const char* password) {
  return vel::StringExport(kManager, [&](Manager& m) {
    return m.UpdateServerCheck(FromC(user), FromC(password));
  });
}

VEL_EXPORT const char* VelUpdateServerDownload(const char* user,
                                               const char* password) {
  return vel::StringExport(kManager, [&](Manager& m) {
    return m.UpdateServerDownload(FromC(user), FromC(password));
  });
}

// Unpack and Activate answer with a status code, and the details go to the last error. A NULL file
// name fails as a source error.
VEL_EXPORT int VelUpdateUnpack(const char* file_name) {
  return vel::IntExport(kManager,
                        [&](Manager& m) { return m.Unpack(FromC(file_name)); });
}

VEL_EXPORT int VelUpdateActivate(const char* file_name) {
  return vel::IntExport(
      kManager, [&](Manager& m) { return m.Activate(FromC(file_name)); });
}
