// Test helper: a proxy for the test-only service "VelTestObject" of the
// fixture packages in base/testdata.
#ifndef VEL_BASE_TEST_FIXTURE_PROXY_H_
#define VEL_BASE_TEST_FIXTURE_PROXY_H_

#include <string>

#include "base/proxy_base_object.h"

namespace vel {

class TestFixtureProxy : public TProxyBaseObject {
 public:
  explicit TestFixtureProxy(TVelPackageObject* manager,
                            const std::string& name = "VelTestObject")
      : TProxyBaseObject(name, manager) {}

  // Class level: the package version * 1000 + length of both texts.
  Integer TestBlzKto(const std::string& blz, const std::string& kto) {
    return CallInt<kSlotTestBlzKto>(
        [&](const TVelBaseObjectClass& c) { return c.TestBlzKto(blz, kto); });
  }
  std::string GetVersion() {
    return CallString<kSlotGetVersion>(
        [&](const TVelBaseObjectClass& c) { return c.GetVersion(); });
  }
  std::string GetErrorMessage(Integer code) {
    return CallString<kSlotGetErrorMessage>(
        [&](const TVelBaseObjectClass& c) { return c.GetErrorMessage(code); });
  }
  // Instance level: counts and answers the count.
  std::string Count() {
    return CallString<kSlotGetFirstBank>(
        [&](TVelBaseObject& o) { return o.GetFirstBank(); });
  }
  // Instance level: "<count>@<package version>".
  std::string Peek() {
    return CallString<kSlotGetNextBank>(
        [&](TVelBaseObject& o) { return o.GetNextBank(); });
  }
  std::string GetLastError() {
    return CallString<kSlotGetLastError>(
        [&](TVelBaseObject& o) { return o.GetLastError(); });
  }
  // A procedure slot the fixture does not implement (abstract call).
  void SetBankHour(Integer hour) {
    CallProc<kSlotSetBankHour>([&](TVelBaseObject& o) { o.SetBankHour(hour); });
  }
};

}  // namespace vel

#endif  // VEL_BASE_TEST_FIXTURE_PROXY_H_
