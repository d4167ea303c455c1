// The BIC library's proxy: one call operation per export, each invoking one
// slot of "VelSwiftObject" under the package manager's lock.
//
// TestBic does not wait for the network under that lock or the proxy's
// instance mutex: the proxy keeps a copy of the settings it passed to the
// instance, posts the form itself through the base package holding neither,
// and then, in an instance-level call under both, hands the answer to the
// instance's TestBic as this thread's prepared exchange. So account checks
// of other threads, this library's other calls and an exchange of the data
// package go on while a BIC test waits; the answer goes to whichever
// instance is bound when it arrives.
#ifndef VEL_API_SWIFT_PROXY_VEL_SWIFT_OBJECT_H_
#define VEL_API_SWIFT_PROXY_VEL_SWIFT_OBJECT_H_

#include <mutex>
#include <string>

#include "base/bic_directory.h"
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
  // Waits for the network without the package manager's lock (see above).
  Integer TestBic(const std::string& bic);

 private:
  // What slots 49 and 50 last set in a bound instance.
  std::mutex settings_mutex_;
  TBicQuerySettings settings_;
};

}  // namespace vel

#endif  // VEL_API_SWIFT_PROXY_VEL_SWIFT_OBJECT_H_
