// Test-only data package that registers "VelSwiftObject" and a stand-in for
// "VelCheckObject" (every account valid), so the BIC library can be tested
// end to end, and next to account checks, without the bank data. Built
// twice (SWIFT_TEST_PACKAGE_NUMBER 1 and 2) so that tests can exchange one
// for the other.
#include <memory>
#include <string>

#include "base/package_object.h"
#include "base/vel_base_object.h"
#include "objects/swift/swift_object.h"

namespace {

class TestCheckClass : public vel::TVelBaseObjectClass {
 public:
  vel::Integer TestBlzKto(const std::string&,
                          const std::string&) const override {
    return 0;
  }
  std::string GetErrorMessage(vel::Integer code) const override {
    return "Testpr\xFC" "fung " + std::to_string(code) + " aus Paket " +
           std::to_string(SWIFT_TEST_PACKAGE_NUMBER);
  }
};

vel::TVelBaseObjectClass* g_check_class = nullptr;
vel::TVelBaseObjectClass* g_swift_class = nullptr;

}  // namespace

extern "C" __attribute__((visibility("default"))) int VelPackageInitialize(
    vel::TVelPackageObject* manager, char*, unsigned) {
  if (g_swift_class == nullptr) {
    g_check_class = new TestCheckClass();
    g_swift_class = new vel::TVelSwiftObjectClass();
    manager->RegisterVelClass("VelCheckObject", g_check_class);
    manager->RegisterVelClass(vel::kSwiftClassName, g_swift_class);
  }
  return 0;
}

extern "C" __attribute__((visibility("default"))) void VelPackageFinalize(
    vel::TVelPackageObject* manager) {
  if (g_swift_class == nullptr) return;
  manager->UnregisterVelClass(vel::kSwiftClassName);
  manager->UnregisterVelClass("VelCheckObject");
  delete g_swift_class;
  delete g_check_class;
  g_swift_class = nullptr;
  g_check_class = nullptr;
}
