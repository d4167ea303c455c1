// Exported entry points of the data package; the package manager looks them
// up after loading the library.
#include "objects/package.h"

extern "C" __attribute__((visibility("default"))) int VelPackageInitialize(
    vel::TVelPackageObject* manager, char* error, unsigned error_size) {
  return vel::InitializePackage(manager, error, error_size);
}

extern "C" __attribute__((visibility("default"))) void VelPackageFinalize(
    vel::TVelPackageObject* manager) {
  vel::FinalizePackage(manager);
}
