// The BIC library's proxy: one call operation per export, each invoking one
// slot of "VelSwiftObject" under the package manager's lock.
#ifndef VEL_API_SWIFT_PROXY_VEL_SWIFT_OBJECT_H_
#define VEL_API_SWIFT_PROXY_VEL_SWIFT_OBJECT_H_

#include <string>

#include "base/proxy_base_object.h"

namespace vel {

class TProxyVelSwiftObject : public TProxyBaseObject {
 public:
  // Binds to "VelSwiftObject" of `manager` (VelPackage() when null).
  explicit TProxyVelSwiftObject(TVelPackageObject* manager = nullptr)
      : TProxyBaseObject("VelSwiftObject", manager) {}

  // Slot 3 (class-level); kNoObjectText without the service class.
  std::string GetErrorMessage(Integer code);
  // Slots 4 and 49 to 51 (instance-level); kNoObject or kNoObjectText
  // without an instance, the setters then do nothing.
  std::string GetLastError();
  void SetProxy(const std::string& host, Integer port);
  void SetTimeout(Integer seconds);
  Integer TestBic(const std::string& bic);
};

}  // namespace vel

#endif  // VEL_API_SWIFT_PROXY_VEL_SWIFT_OBJECT_H_
