// The exports of libVelArbeit. The count goes through the proxy; the two
// text exports answer without it.
#include "VelArbeit.h"

#include "api/arbeit/proxy_vel_arbeit_object.h"
#include "api/library_shell.h"
#include "base/vel_base_object.h"

namespace {

// Text of result code -1 of the count.
constexpr const char kInvalidParametersText[] =
    "Ung\xFCltige Parameter: Jahr oder Zeitraum ist nicht zul\xE4ssig.";

using Proxy = vel::TProxyVelArbeitObject;
using Shell = vel::Library<Proxy>;

}  // namespace

VEL_EXPORT const char* VelArbeitGetErrorMessage(int code) {
  return vel::TextExport([&] {
    if (code == VEL_ARBEIT_INVALID_PARAMETERS) {
      return std::string(kInvalidParametersText);
    }
    return vel::UnknownErrorText(code);
  });
}

VEL_EXPORT const char* VelArbeitGetLastError(void) {
  return vel::TextExport([] { return vel::kNoFurtherInformation; });
}

VEL_EXPORT int VelArbeitArbeitstage(int year, int period, int saturdays,
                                    int holidays) {
  return Shell::Int([&](Proxy& p) {
    return p.Arbeitstage(year, period, saturdays, holidays);
  });
}
