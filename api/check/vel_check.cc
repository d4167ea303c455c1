// The exports of libVelCheck: argument conversion, one proxy call, result
// conversion. The proxy lives from library load to library unload.
#include "VelCheck.h"

#include "api/api_util.h"
#include "api/check/proxy_vel_check_object.h"
#include "base/vel_base_object.h"

#define VEL_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

vel::TProxyVelCheckObject* g_proxy = nullptr;

__attribute__((constructor)) void LibraryStart() {
  g_proxy = vel::NewLibraryProxy<vel::TProxyVelCheckObject>();
}

__attribute__((destructor)) void LibraryEnd() {
  delete g_proxy;
  g_proxy = nullptr;
}

using vel::FromC;
using vel::IntExport;
using vel::ResultBuffer;
using vel::StringExport;
using vel::ToC;
using Proxy = vel::TProxyVelCheckObject;

ResultBuffer g_error_message, g_last_error, g_version, g_version_extended,
    g_iban, g_bic, g_name58, g_name20, g_name27, g_name, g_plz, g_ort,
    g_first_bank, g_next_bank, g_first_match, g_next_match;

}  // namespace

VEL_EXPORT const char* VelCheckGetErrorMessage(int code) {
  return StringExport(g_error_message, g_proxy,
                      [&](Proxy& p) { return p.GetErrorMessage(code); });
}

VEL_EXPORT const char* VelCheckGetLastError(void) {
  return ToC(g_last_error, vel::kNoFurtherInformation);
}

VEL_EXPORT const char* VelCheckGetVersion(void) {
  return StringExport(g_version, g_proxy,
                      [&](Proxy& p) { return p.GetVersion(); });
}

VEL_EXPORT const char* VelCheckGetVersionExtended(void) {
  return StringExport(g_version_extended, g_proxy,
                      [&](Proxy& p) { return p.GetVersionExtended(); });
}

VEL_EXPORT int VelCheckGetRule(const char* blz) {
  return IntExport(g_proxy, [&](Proxy& p) { return p.GetRule(FromC(blz)); });
}

VEL_EXPORT int VelCheckTestBlzKto(const char* blz, const char* kto) {
  return IntExport(g_proxy, [&](Proxy& p) {
    return p.TestBlzKto(FromC(blz), FromC(kto));
  });
}

VEL_EXPORT int VelCheckTestIban(const char* iban) {
  return IntExport(g_proxy, [&](Proxy& p) { return p.TestIban(FromC(iban)); });
}

VEL_EXPORT int VelCheckTestCC(const char* card_number) {
  return IntExport(g_proxy,
                   [&](Proxy& p) { return p.TestCC(FromC(card_number)); });
}

VEL_EXPORT const char* VelCheckGetIban(const char* blz, const char* kto,
                                       int flag) {
  return StringExport(g_iban, g_proxy, [&](Proxy& p) {
    return p.GetIban(FromC(blz), FromC(kto), flag != 0);
  });
}

VEL_EXPORT const char* VelCheckGetBic(const char* blz) {
  return StringExport(g_bic, g_proxy,
                      [&](Proxy& p) { return p.GetBic(FromC(blz)); });
}

VEL_EXPORT const char* VelCheckGetBankName58(const char* blz) {
  return StringExport(g_name58, g_proxy,
                      [&](Proxy& p) { return p.GetBankName58(FromC(blz)); });
}

VEL_EXPORT const char* VelCheckGetBankName20(const char* blz) {
  return StringExport(g_name20, g_proxy,
                      [&](Proxy& p) { return p.GetBankName20(FromC(blz)); });
}

VEL_EXPORT const char* VelCheckGetBankName27(const char* blz) {
  return StringExport(g_name27, g_proxy,
                      [&](Proxy& p) { return p.GetBankName27(FromC(blz)); });
}

VEL_EXPORT const char* VelCheckGetBankName(const char* blz) {
  return StringExport(g_name, g_proxy,
                      [&](Proxy& p) { return p.GetBankName27(FromC(blz)); });
}

VEL_EXPORT const char* VelCheckGetBankPlz(const char* blz) {
  return StringExport(g_plz, g_proxy,
                      [&](Proxy& p) { return p.GetBankPlz(FromC(blz)); });
}

VEL_EXPORT const char* VelCheckGetBankOrt(const char* blz) {
  return StringExport(g_ort, g_proxy,
                      [&](Proxy& p) { return p.GetBankOrt(FromC(blz)); });
}

VEL_EXPORT const char* VelCheckGetFirstBank(void) {
  return StringExport(g_first_bank, g_proxy,
                      [&](Proxy& p) { return p.GetFirstBank(); });
}

VEL_EXPORT const char* VelCheckGetNextBank(void) {
  return StringExport(g_next_bank, g_proxy,
                      [&](Proxy& p) { return p.GetNextBank(); });
}

VEL_EXPORT const char* VelCheckGetFirstMatch(const char* pattern, int flag) {
  return StringExport(g_first_match, g_proxy, [&](Proxy& p) {
    return p.GetFirstMatch(FromC(pattern), flag != 0);
  });
}

VEL_EXPORT const char* VelCheckGetNextMatch(void) {
  return StringExport(g_next_match, g_proxy,
                      [&](Proxy& p) { return p.GetNextMatch(); });
}

VEL_EXPORT int VelCheckInit(void) { return 0; }
