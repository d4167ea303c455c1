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

// The copy changes only when the instance took the setting, so it always
// equals the instance's settings (which its frozen state carries across an
// exchange of the data package).
void TProxyVelSwiftObject::SetProxy(const std::string& host, Integer port) {
  CallProc<kSlotSetProxy>([&](TVelBaseObject& o) {
    o.SetProxy(host, port);
    std::lock_guard<std::mutex> guard(settings_mutex_);
    settings_.proxy_host = host;
    settings_.proxy_port = port;
  });
}

void TProxyVelSwiftObject::SetTimeout(Integer seconds) {
  CallProc<kSlotSetTimeout>([&](TVelBaseObject& o) {
    o.SetTimeout(seconds);
    std::lock_guard<std::mutex> guard(settings_mutex_);
    settings_.timeout_ms = BicTimeoutMs(seconds);
  });
}

Integer TProxyVelSwiftObject::TestBic(const std::string& bic) {
  // Without an instance no request is made.
  const Integer bound =
      CallInt<kSlotTestBic>([](TVelBaseObject&) { return Integer{0}; });
  if (bound != 0) return bound;
  TBicQuerySettings settings;
  {
    std::lock_guard<std::mutex> guard(settings_mutex_);
    settings = settings_;
  }
  // The wait for the service, with no lock held and no data-package code
  // running.
  TPreparedBicExchange prepared(bic, PostBicQuery(bic, settings));
  // The instance reads the prepared answer (and stores its LastError); an
  // exchange of the data package in between only means that the new
  // instance gets it.
  return CallInt<kSlotTestBic>(
      [&](TVelBaseObject& o) { return o.TestBic(bic); });
}

}  // namespace vel
