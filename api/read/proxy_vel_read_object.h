// The statement library's proxy: one call operation per export, each
// invoking one slot of "VelReadObject" under the package manager's lock.
#ifndef VEL_API_READ_PROXY_VEL_READ_OBJECT_H_
#define VEL_API_READ_PROXY_VEL_READ_OBJECT_H_

#include <string>

#include "base/proxy_base_object.h"

namespace vel {

class TProxyVelReadObject : public TProxyBaseObject {
 public:
  // Binds to "VelReadObject" of `manager` (VelPackage() when null).
  explicit TProxyVelReadObject(TVelPackageObject* manager = nullptr)
      : TProxyBaseObject("VelReadObject", manager) {}

  // Slot 3 (class-level); kNoObjectText without the service class.
  std::string GetErrorMessage(Integer code);
  // Slot 4 (instance-level); kNoObjectText without an instance.
  std::string GetLastError();
  // Slot 22 (instance-level); kNoObject without an instance.
  Integer ReadMt940(Integer mode, const std::string& text1,
                    const std::string& text2, const std::string& text3,
                    const std::string& text4, const std::string& text5,
                    Integer flags);
};

}  // namespace vel

#endif  // VEL_API_READ_PROXY_VEL_READ_OBJECT_H_
