// The DTAUS library's proxy: one call operation per export, each invoking
// one slot of "VelDtausObject" under the package manager's lock.
#ifndef VEL_API_DTAUS_PROXY_VEL_DTAUS_OBJECT_H_
#define VEL_API_DTAUS_PROXY_VEL_DTAUS_OBJECT_H_

#include <string>

#include "base/proxy_base_object.h"

namespace vel {

class TProxyVelDtausObject : public TProxyBaseObject {
 public:
  // Binds to "VelDtausObject" of `manager` (VelPackage() when null).
  explicit TProxyVelDtausObject(TVelPackageObject* manager = nullptr)
      : TProxyBaseObject("VelDtausObject", manager) {}

  // Slot 3 (class-level); kNoObjectText without the service class.
  std::string GetErrorMessage(Integer code);
  // Slots 4 and 23 to 26 (instance-level); kNoObject or kNoObjectText
  // without an instance.
  std::string GetLastError();
  Integer CreateFile(const std::string& file_name, const std::string& blz,
                     const std::string& kto, const std::string& name,
                     const std::string& reference, Integer file_type,
                     Integer check_accounts, Integer days_ahead);
  Integer WriteFile(const std::string& blz, const std::string& kto,
                    const std::string& name, const std::string& purpose,
                    const std::string& customer_number, Integer text_key,
                    Integer text_key_extension, Currency amount);
  Integer CloseFile();
  Integer CheckFile(const std::string& file_name);
};

}  // namespace vel

#endif  // VEL_API_DTAUS_PROXY_VEL_DTAUS_OBJECT_H_
