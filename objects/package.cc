#include "objects/package.h"

#include <cstdio>
#include <exception>
#include <memory>
#include <vector>

#include "objects/service_classes.h"

namespace vel {

namespace {

// Package state. Plain pointers and counters only: nothing here needs a
// destructor at unload time.
int g_init_count = 0;
TVelPackageObject* g_manager = nullptr;
std::vector<std::unique_ptr<TVelBaseObjectClass>>* g_classes = nullptr;

void CopyError(char* error, unsigned error_size, const char* text) {
  if (error != nullptr && error_size > 0) {
    std::snprintf(error, error_size, "%s", text);
  }
}

}  // namespace

int InitializePackage(TVelPackageObject* manager, char* error,
                      unsigned error_size) {
  if (g_init_count > 0) {
    ++g_init_count;
    return 0;
  }
  try {
    OpenPackageData();
    auto classes = std::make_unique<std::vector<std::unique_ptr<TVelBaseObjectClass>>>();
    for (const ServiceClassEntry& entry : ServiceClasses()) {
      classes->push_back(entry.make_class());
      manager->RegisterVelClass(entry.name, classes->back().get());
    }
    g_classes = classes.release();
    g_manager = manager;
    g_init_count = 1;
    return 0;
  } catch (const std::exception& e) {
    for (const ServiceClassEntry& entry : ServiceClasses()) {
      manager->UnregisterVelClass(entry.name);
    }
    ClosePackageData();
    CopyError(error, error_size, e.what());
  } catch (...) {
    CopyError(error, error_size, "unbekannter Fehler");
  }
  return 1;
}

void FinalizePackage(TVelPackageObject* manager) {
  if (g_init_count == 0) return;
  if (--g_init_count > 0) return;
  for (const ServiceClassEntry& entry : ServiceClasses()) {
    manager->UnregisterVelClass(entry.name);
  }
  delete g_classes;
  g_classes = nullptr;
  g_manager = nullptr;
  ClosePackageData();
}

TVelPackageObject* PackageManager() { return g_manager; }

}  // namespace vel
