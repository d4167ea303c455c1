// The exports of libVelCheck: the shell's bodies around one proxy call each.
#include "VelCheck.h"

#include "api/check/proxy_vel_check_object.h"
#include "api/library_shell.h"
#include "base/vel_base_object.h"

namespace {
using vel::FromC;
using Proxy = vel::TProxyVelCheckObject;
using Shell = vel::Library<Proxy>;
}  // namespace

// Unlike VelCheckGetLastError, this goes to the service, so the message text comes from the active
// package.
VEL_EXPORT const char* VelCheckGetErrorMessage(int code) {
  return Shell::String([&](Proxy& p) { return p.GetErrorMessage(code); });
}

// A fixed text that answers without the proxy.
VEL_EXPORT const char* VelCheckGetLastError(void) {
  return vel::TextExport([] { return vel::kNoFurtherInformation; });
}

VEL_EXPORT const char* VelCheckGetVersion(void) {
  return Shell::String([&](Proxy& p) { return p.GetVersion(); });
}

// The proxy builds this text from the version record; the service returns no ready-made text.
VEL_EXPORT const char* VelCheckGetVersionExtended(void) {
  return Shell::String([&](Proxy& p) { return p.GetVersionExtended(); });
}

VEL_EXPORT int VelCheckGetMethodEdition(void) {
  return Shell::Int([&](Proxy& p) { return p.GetMethodEdition(); });
}

// FromC turns NULL into an empty string, so a NULL argument reaches the service as "". The
// conventions test shows TestBlzKto(NULL, NULL) answering the same as ("", "").
VEL_EXPORT int VelCheckGetRule(const char* blz) {
  return Shell::Int([&](Proxy& p) { return p.GetRule(FromC(blz)); });
}

VEL_EXPORT int VelCheckTestBlzKto(const char* blz, const char* kto) {
  return Shell::Int(
      [&](Proxy& p) { return p.TestBlzKto(FromC(blz), FromC(kto)); });
}

VEL_EXPORT int VelCheckTestIban(const char* iban) {
  return Shell::Int([&](Proxy& p) { return p.TestIban(FromC(iban)); });
}

VEL_EXPORT int VelCheckTestCC(const char* card_number) {
  return Shell::Int([&](Proxy& p) { return p.TestCC(FromC(card_number)); });
}

// Any non-zero flag is passed on as true.
VEL_EXPORT const char* VelCheckGetIban(const char* blz, const char* kto,
                                       int flag) {
  return Shell::String([&](Proxy& p) {
    return p.GetIban(FromC(blz), FromC(kto), flag != 0);
  });
}

VEL_EXPORT const char* VelCheckGetBic(const char* blz) {
  return Shell::String([&](Proxy& p) { return p.GetBic(FromC(blz)); });
}

VEL_EXPORT const char* VelCheckGetBankName58(const char* blz) {
  return Shell::String([&](Proxy& p) { return p.GetBankName58(FromC(blz)); });
}

VEL_EXPORT const char* VelCheckGetBankName20(const char* blz) {
  return Shell::String([&](Proxy& p) { return p.GetBankName20(FromC(blz)); });
}

VEL_EXPORT const char* VelCheckGetBankName27(const char* blz) {
  return Shell::String([&](Proxy& p) { return p.GetBankName27(FromC(blz)); });
}

// Same answer as VelCheckGetBankName27, in a buffer of its own.
VEL_EXPORT const char* VelCheckGetBankName(const char* blz) {
  return Shell::String([&](Proxy& p) { return p.GetBankName27(FromC(blz)); });
}

VEL_EXPORT const char* VelCheckGetBankPlz(const char* blz) {
  return Shell::String([&](Proxy& p) { return p.GetBankPlz(FromC(blz)); });
}

VEL_EXPORT const char* VelCheckGetBankOrt(const char* blz) {
  return Shell::String([&](Proxy& p) { return p.GetBankOrt(FromC(blz)); });
}

// First and Next share the enumeration state of the library's one service object.
VEL_EXPORT const char* VelCheckGetFirstBank(void) {
  return Shell::String([&](Proxy& p) { return p.GetFirstBank(); });
}

VEL_EXPORT const char* VelCheckGetNextBank(void) {
  return Shell::String([&](Proxy& p) { return p.GetNextBank(); });
}

VEL_EXPORT const char* VelCheckGetFirstMatch(const char* pattern, int flag) {
  return Shell::String([&](Proxy& p) {
    return p.GetFirstMatch(FromC(pattern), flag != 0);
  });
}

VEL_EXPORT const char* VelCheckGetNextMatch(void) {
  return Shell::String([&](Proxy& p) { return p.GetNextMatch(); });
}

// Answers 0 without touching the proxy or the service.
VEL_EXPORT int VelCheckInit(void) { return 0; }
