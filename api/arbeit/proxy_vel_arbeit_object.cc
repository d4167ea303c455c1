/*
 * Forwards the count to the service class through CallInt, keyed by kSlotArbeitstage, which
 * supplies kNoObject or kServiceFailure when the call cannot be made.
 */
#include "api/arbeit/proxy_vel_arbeit_object.h"

namespace vel {

Integer TProxyVelArbeitObject::Arbeitstage(Integer year, Integer period,
                                           Integer saturdays,
                                           Integer holidays) {
  return CallInt<kSlotArbeitstage>([&](const TVelBaseObjectClass& c) {
    return c.Arbeitstage(year, period, saturdays, holidays);
  });
}

}  // namespace vel
