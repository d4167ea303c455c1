#include "api/swift/proxy_vel_swift_object.h"

namespace vel {

std::string TProxyVelSwiftObject::GetErrorMessage(Integer code) {
  return CallString<kSlotGetErrorMessage>(
      [&](const TVelBaseObjectClass& c) { return c.GetErrorMessage(code); });
}

std::string TProxyVelSwiftObject::GetLastError() {
  return CallString<kSlotGetLastError>(
      [](TVelBaseObject& o) { return o.GetLastError(); });
}

void TProxyVelSwiftObject::SetProxy(const std::string& host, Integer port) {
  CallProc<kSlotSetProxy>([&](TVelBaseObject& o) { o.SetProxy(host, port); });
}

void TProxyVelSwiftObject::SetTimeout(Integer seconds) {
  CallProc<kSlotSetTimeout>([&](TVelBaseObject& o) { o.SetTimeout(seconds); });
}

Integer TProxyVelSwiftObject::TestBic(const std::string& bic) {
  return CallInt<kSlotTestBic>([&](TVelBaseObject& o) { return o.TestBic(bic); });
}

}  // namespace vel
