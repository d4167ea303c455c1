// The exports of libVelDtaus: the shell's bodies around one proxy call each.
// Unloading the library frees the instance, which finishes a file still
// open.
#include "VelDtaus.h"

#include "api/dtaus/proxy_vel_dtaus_object.h"
#include "api/library_shell.h"

namespace {
using vel::FromC;
using Proxy = vel::TProxyVelDtausObject;
using Shell = vel::Library<Proxy>;
}  // namespace

// The int code widens to Integer inside the lambda. Shell::String turns the returned std::string
// into the const char* handed to C. The C test expects the text from one export to stay valid
// after a call to another.
VEL_EXPORT const char* VelDtausGetErrorMessage(int code) {
  return Shell::String([&](Proxy& p) { return p.GetErrorMessage(code); });
}

VEL_EXPORT const char* VelDtausGetLastError(void) {
  return Shell::String([&](Proxy& p) { return p.GetLastError(); });
}

// Each C string goes through FromC, NULL included. The C test expects a NULL file_name to come
// back as VEL_DTAUS_CANNOT_CREATE rather than to crash.
VEL_EXPORT int VelDtausCreateFile(const char* file_name, const char* blz,
                                  const char* kto, const char* name,
                                  const char* reference, int file_type,
                                  int check_accounts, int days_ahead) {
  return Shell::Int([&](Proxy& p) {
    return p.CreateFile(FromC(file_name), FromC(blz), FromC(kto), FromC(name),
                        FromC(reference), file_type, check_accounts,
                        days_ahead);
  });
}

// The whole unsigned range reaches CentsToCurrency. The C test expects 2147483647 cents to be
// accepted and 2147483648 or more to come back as VEL_DTAUS_BAD_AMOUNT.
VEL_EXPORT int VelDtausWriteFile(const char* blz, const char* kto,
                                 const char* name, const char* purpose,
                                 const char* customer_number, int text_key,
                                 int text_key_extension,
                                 unsigned int amount_cents) {
  return Shell::Int([&](Proxy& p) {
    // NULL for purpose or customer_number is allowed; FromC converts it like any other argument.
    return p.WriteFile(FromC(blz), FromC(kto), FromC(name), FromC(purpose),
                       FromC(customer_number), text_key, text_key_extension,
                       vel::CentsToCurrency(amount_cents));
  });
}

VEL_EXPORT int VelDtausCloseFile(void) {
  // The capture list is unused; this only forwards to the proxy's CloseFile.
  return Shell::Int([&](Proxy& p) { return p.CloseFile(); });
}

VEL_EXPORT int VelDtausCheckFile(const char* file_name) {
  // The "*A" to "*D" queries use this same export; their answers are read afterwards through
  // VelDtausGetLastError.
  return Shell::Int([&](Proxy& p) { return p.CheckFile(FromC(file_name)); });
}
