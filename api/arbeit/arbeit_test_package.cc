// Test-only data package that registers just "VelArbeitObject", so the
// library can be tested end to end without the bank data.
#include <memory>

#include "base/package_object.h"
#include "objects/arbeit/arbeit_object.h"

namespace {

vel::TVelBaseObjectClass* arbeit_class = nullptr;

}  // namespace

extern "C" __attribute__((visibility("default"))) int VelPackageInitialize(
    vel::TVelPackageObject* manager, char*, unsigned) {
  if (arbeit_class == nullptr) {
    arbeit_class = vel::MakeArbeitObjectClass().release();
    manager->RegisterVelClass(vel::kArbeitObjectName, arbeit_class);
  }
  return 0;
}

extern "C" __attribute__((visibility("default"))) void VelPackageFinalize(
    vel::TVelPackageObject* manager) {
  if (arbeit_class == nullptr) return;
  manager->UnregisterVelClass(vel::kArbeitObjectName);
  delete arbeit_class;
  arbeit_class = nullptr;
}
