// Test-only data package that registers just "VelReadObject", so the
// library can be tested end to end without the bank data.
#include <memory>

#include "base/package_object.h"
#include "objects/read/read_object.h"

namespace {

vel::TVelBaseObjectClass* read_class = nullptr;

}  // namespace

extern "C" __attribute__((visibility("default"))) int VelPackageInitialize(
    vel::TVelPackageObject* manager, char*, unsigned) {
  if (read_class == nullptr) {
    read_class = vel::MakeReadObjectClass().release();
    manager->RegisterVelClass(vel::kReadObjectName, read_class);
  }
  return 0;
}

extern "C" __attribute__((visibility("default"))) void VelPackageFinalize(
    vel::TVelPackageObject* manager) {
  if (read_class == nullptr) return;
  manager->UnregisterVelClass(vel::kReadObjectName);
  delete read_class;
  read_class = nullptr;
}
