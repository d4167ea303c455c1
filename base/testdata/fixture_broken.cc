// Test-only data package whose initialisation fails.
#include <cstdio>

#include "base/package_object.h"

// Writes the reason into the caller's buffer, cut to error_size by snprintf, and returns nonzero
// so that initialisation counts as failed.
extern "C" __attribute__((visibility("default"))) int VelPackageInitialize(
    vel::TVelPackageObject*, char* error, unsigned error_size) {
  std::snprintf(error, error_size, "%s", "fixture refuses to start");
  return 1;
}

extern "C" __attribute__((visibility("default"))) void VelPackageFinalize(
    vel::TVelPackageObject*) {}
