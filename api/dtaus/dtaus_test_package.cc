// Test-only data package that registers "VelDtausObject" and a stand-in for
// "VelCheckObject", so the DTAUS library can be tested end to end without
// the bank data. Built twice (DTAUS_TEST_PACKAGE_NUMBER 1 and 2); the
// account check's texts name the package, so a test can tell which one
// answered.
#include <memory>
#include <string>

#include "base/package_object.h"
#include "base/vel_base_object.h"
#include "objects/dtaus/dtaus_object.h"

namespace {

// Accepts every account except the account number 13 (result 13) and the
// bank code 00000000 (result -1).
class TestCheckClass : public vel::TVelBaseObjectClass {
 public:
  vel::Integer TestBlzKto(const std::string& blz,
                          const std::string& kto) const override {
    if (blz == "00000000") return -1;
    if (kto == "0000000013") return 13;
    return 0;
  }
  std::string GetErrorMessage(vel::Integer code) const override {
    return "Testpr\xFC" "fung " + std::to_string(code) + " aus Paket " +
           std::to_string(DTAUS_TEST_PACKAGE_NUMBER);
  }
};

vel::TVelPackageObject* g_manager = nullptr;
vel::TVelBaseObjectClass* g_check_class = nullptr;
vel::TVelBaseObjectClass* g_dtaus_class = nullptr;

}  // namespace

extern "C" __attribute__((visibility("default"))) int VelPackageInitialize(
    vel::TVelPackageObject* manager, char*, unsigned) {
  if (g_dtaus_class == nullptr) {
    g_manager = manager;
    g_check_class = new TestCheckClass();
    g_dtaus_class = new vel::TVelDtausObjectClass([] { return g_manager; });
    manager->RegisterVelClass(vel::kAccountCheckClassName, g_check_class);
    manager->RegisterVelClass(vel::kDtausClassName, g_dtaus_class);
  }
  return 0;
}

extern "C" __attribute__((visibility("default"))) void VelPackageFinalize(
    vel::TVelPackageObject* manager) {
  if (g_dtaus_class == nullptr) return;
  manager->UnregisterVelClass(vel::kDtausClassName);
  manager->UnregisterVelClass(vel::kAccountCheckClassName);
  delete g_dtaus_class;
  delete g_check_class;
  g_dtaus_class = nullptr;
  g_check_class = nullptr;
  g_manager = nullptr;
}
