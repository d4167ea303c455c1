// The working-days library's proxy: the call operation of its one service
// export, invoking slot 48 of "VelArbeitObject" under the package manager's
// lock.
#ifndef VEL_API_ARBEIT_PROXY_VEL_ARBEIT_OBJECT_H_
#define VEL_API_ARBEIT_PROXY_VEL_ARBEIT_OBJECT_H_

#include "base/proxy_base_object.h"

namespace vel {

class TProxyVelArbeitObject : public TProxyBaseObject {
 public:
  // Binds to "VelArbeitObject" of `manager` (VelPackage() when null).
  explicit TProxyVelArbeitObject(TVelPackageObject* manager = nullptr)
      : TProxyBaseObject("VelArbeitObject", manager) {}

  // Slot 48 (class-level): the working days of a period; kNoObject without
  // the service class, kServiceFailure when the service throws.
  Integer Arbeitstage(Integer year, Integer period, Integer saturdays,
                      Integer holidays);
};

}  // namespace vel

#endif  // VEL_API_ARBEIT_PROXY_VEL_ARBEIT_OBJECT_H_
