// Initialisation and finalisation of the data package: the code behind the
// package's exported entry points.
#ifndef VEL_OBJECTS_PACKAGE_H_
#define VEL_OBJECTS_PACKAGE_H_

#include "base/package_object.h"

namespace vel {

// Opens the package data and registers every service class with `manager`.
// A nested call only counts up. Returns 0, or 1 with a reason in `error`.
// Called by the package manager under its write lock.
int InitializePackage(TVelPackageObject* manager, char* error,
                      unsigned error_size);
// Undoes one InitializePackage; the last one unregisters the classes and
// releases the data.
void FinalizePackage(TVelPackageObject* manager);

// The manager that loaded this package (null when not initialised). Service
// objects use it to find other service classes by name.
TVelPackageObject* PackageManager();

}  // namespace vel

#endif  // VEL_OBJECTS_PACKAGE_H_
