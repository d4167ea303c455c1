// The service classes of the data package and the data they open when the
// package is loaded.
#ifndef VEL_OBJECTS_SERVICE_CLASSES_H_
#define VEL_OBJECTS_SERVICE_CLASSES_H_

#include <memory>
#include <span>

#include "base/vel_base_object.h"

namespace vel {

struct ServiceClassEntry {
  // Name under which the class is registered ("VelCheckObject", ...).
  const char* name;
  // Makes the class object; the package owns it while it is loaded.
  std::unique_ptr<TVelBaseObjectClass> (*make_class)();
};

// Every service class of the package, in registration order.
std::span<const ServiceClassEntry> ServiceClasses();

// Opens the data blocks (bank directory, ...) before the classes are
// registered, and releases them after they are unregistered.
void OpenPackageData();
void ClosePackageData();

}  // namespace vel

#endif  // VEL_OBJECTS_SERVICE_CLASSES_H_
