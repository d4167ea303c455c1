// The exports of libVelArbeit. The proxy lives from library load to library
// unload; the two text exports answer without it.
#include "VelArbeit.h"

#include "api/api_util.h"
#include "api/arbeit/proxy_vel_arbeit_object.h"
#include "base/vel_base_object.h"

#define VEL_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// Text of result code -1 of the count.
constexpr const char kInvalidParametersText[] =
    "Ung\xFCltige Parameter: Jahr oder Zeitraum ist nicht zul\xE4ssig.";

vel::TProxyVelArbeitObject* g_proxy = nullptr;

__attribute__((constructor)) void LibraryStart() {
  g_proxy = vel::NewLibraryProxy<vel::TProxyVelArbeitObject>();
}

__attribute__((destructor)) void LibraryEnd() {
  delete g_proxy;
  g_proxy = nullptr;
}

using vel::ResultBuffer;
using vel::ToC;

ResultBuffer g_error_message, g_last_error;

}  // namespace

VEL_EXPORT const char* VelArbeitGetErrorMessage(int code) {
  try {
    if (code == VEL_ARBEIT_INVALID_PARAMETERS) {
      return ToC(g_error_message, kInvalidParametersText);
    }
    return ToC(g_error_message, vel::UnknownErrorText(code));
  } catch (...) {
    // Only an exhausted heap gets here; the short text needs none.
    return ToC(g_error_message, vel::kServiceFailureText);
  }
}

VEL_EXPORT const char* VelArbeitGetLastError(void) {
  return ToC(g_last_error, vel::kNoFurtherInformation);
}

VEL_EXPORT int VelArbeitArbeitstage(int year, int period, int saturdays,
                                    int holidays) {
  return vel::IntExport(g_proxy, [&](vel::TProxyVelArbeitObject& p) {
    return p.Arbeitstage(year, period, saturdays, holidays);
  });
}
