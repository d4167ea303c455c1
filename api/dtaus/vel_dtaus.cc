// The exports of libVelDtaus: argument conversion, one proxy call, result
// conversion. The proxy lives from library load to library unload.
#include "VelDtaus.h"

#include "api/api_util.h"
#include "api/dtaus/proxy_vel_dtaus_object.h"

#define VEL_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

vel::TProxyVelDtausObject* g_proxy = nullptr;

__attribute__((constructor)) void LibraryStart() {
  g_proxy = vel::NewLibraryProxy<vel::TProxyVelDtausObject>();
}

// Destroying the proxy frees the instance, which finishes a file still open.
__attribute__((destructor)) void LibraryEnd() {
  delete g_proxy;
  g_proxy = nullptr;
}

using vel::FromC;
using vel::IntExport;
using vel::ResultBuffer;
using vel::StringExport;
using Proxy = vel::TProxyVelDtausObject;

ResultBuffer g_error_message, g_last_error;

}  // namespace

// Argument and result copies can exhaust the heap; StringExport and
// IntExport answer that failure like one inside the service.

VEL_EXPORT const char* VelDtausGetErrorMessage(int code) {
  return StringExport(g_error_message, g_proxy,
                      [&](Proxy& p) { return p.GetErrorMessage(code); });
}

VEL_EXPORT const char* VelDtausGetLastError(void) {
  return StringExport(g_last_error, g_proxy,
                      [&](Proxy& p) { return p.GetLastError(); });
}

VEL_EXPORT int VelDtausCreateFile(const char* file_name, const char* blz,
                                  const char* kto, const char* name,
                                  const char* reference, int file_type,
                                  int check_accounts, int days_ahead) {
  return IntExport(g_proxy, [&](Proxy& p) {
    return p.CreateFile(FromC(file_name), FromC(blz), FromC(kto), FromC(name),
                        FromC(reference), file_type, check_accounts,
                        days_ahead);
  });
}

VEL_EXPORT int VelDtausWriteFile(const char* blz, const char* kto,
                                 const char* name, const char* purpose,
                                 const char* customer_number, int text_key,
                                 int text_key_extension,
                                 unsigned int amount_cents) {
  return IntExport(g_proxy, [&](Proxy& p) {
    return p.WriteFile(FromC(blz), FromC(kto), FromC(name), FromC(purpose),
                       FromC(customer_number), text_key, text_key_extension,
                       vel::CentsToCurrency(amount_cents));
  });
}

VEL_EXPORT int VelDtausCloseFile(void) {
  return IntExport(g_proxy, [&](Proxy& p) { return p.CloseFile(); });
}

VEL_EXPORT int VelDtausCheckFile(const char* file_name) {
  return IntExport(g_proxy,
                   [&](Proxy& p) { return p.CheckFile(FromC(file_name)); });
}
