/*
 * Implements the statement proxy's three operations. Each passes a slot constant and a lambda to
 * the base class's CallString or CallInt, which run the lambda on the service class or instance.
 */
#include "api/read/proxy_vel_read_object.h"

namespace vel {

// The lambda takes the class, not an instance, so a message is available without an instance.
std::string TProxyVelReadObject::GetErrorMessage(Integer code) {
  return CallString<kSlotGetErrorMessage>(
      [&](const TVelBaseObjectClass& c) { return c.GetErrorMessage(code); });
}

std::string TProxyVelReadObject::GetLastError() {
  return CallString<kSlotGetLastError>(
      [](TVelBaseObject& o) { return o.GetLastError(); });
}

Integer TProxyVelReadObject::ReadMt940(Integer mode, const std::string& text1,
                                       const std::string& text2,
                                       const std::string& text3,
                                       const std::string& text4,
                                       const std::string& text5,
                                       Integer flags) {
  // Arguments are captured by reference; they stay alive for the whole call.
  return CallInt<kSlotReadMt940>([&](TVelBaseObject& o) {
    return o.ReadMt940(mode, text1, text2, text3, text4, text5, flags);
  });
}

}  // namespace vel
