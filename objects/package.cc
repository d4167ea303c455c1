#include "objects/package.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <memory>
#include <utility>
#include <vector>

#include "objects/service_classes.h"

namespace vel {

namespace {

using ClassList = std::vector<std::unique_ptr<TVelBaseObjectClass>>;
// Each manager that initialised the package, with its nesting count. A
// process normally has one manager; tests may have several, and each gets
// the classes registered in its own registry.
using ManagerList = std::vector<std::pair<TVelPackageObject*, int>>;

// Package state: heap objects behind plain pointers, created by the first
// initialisation and freed by the last finalisation, so nothing here needs
// a destructor when the library is unloaded.
ClassList* g_classes = nullptr;
ManagerList* g_managers = nullptr;

void CopyError(char* error, unsigned error_size, const char* text) {
  if (error != nullptr && error_size > 0) {
    std::snprintf(error, error_size, "%s", text);
  }
}

ManagerList::iterator FindManager(TVelPackageObject* manager) {
  return std::find_if(g_managers->begin(), g_managers->end(),
                      [&](const auto& entry) { return entry.first == manager; });
}

void RegisterAll(TVelPackageObject* manager) {
  size_t i = 0;
  for (const ServiceClassEntry& entry : ServiceClasses()) {
    manager->RegisterVelClass(entry.name, (*g_classes)[i++].get());
  }
}

void UnregisterAll(TVelPackageObject* manager) {
  for (const ServiceClassEntry& entry : ServiceClasses()) {
    manager->UnregisterVelClass(entry.name);
  }
}

// Opens the data and makes the class objects; on failure nothing stays open.
bool OpenPackage(char* error, unsigned error_size) {
  bool data_open = false;
  try {
    OpenPackageData();
    data_open = true;
    auto classes = std::make_unique<ClassList>();
    for (const ServiceClassEntry& entry : ServiceClasses()) {
      classes->push_back(entry.make_class());
    }
    g_managers = new ManagerList();
    g_classes = classes.release();
    return true;
  } catch (const std::exception& e) {
    CopyError(error, error_size, e.what());
  } catch (...) {
    CopyError(error, error_size, "unbekannter Fehler");
  }
  if (data_open) ClosePackageData();
  return false;
}

void ClosePackage() {
  delete g_classes;
  g_classes = nullptr;
  delete g_managers;
  g_managers = nullptr;
  ClosePackageData();
}

}  // namespace

int InitializePackage(TVelPackageObject* manager, char* error,
                      unsigned error_size) {
  if (g_classes == nullptr && !OpenPackage(error, error_size)) return 1;
  auto it = FindManager(manager);
  if (it != g_managers->end()) {
    ++it->second;  // nested: only counts up
    return 0;
  }
  try {
    RegisterAll(manager);
    g_managers->emplace_back(manager, 1);
  } catch (...) {
    UnregisterAll(manager);
    if (g_managers->empty()) ClosePackage();
    CopyError(error, error_size, "Registrierung fehlgeschlagen");
    return 1;
  }
  return 0;
}

void FinalizePackage(TVelPackageObject* manager) {
  if (g_managers == nullptr) return;
  auto it = FindManager(manager);
  if (it == g_managers->end()) return;
  if (--it->second > 0) return;
  UnregisterAll(manager);
  g_managers->erase(it);
  if (g_managers->empty()) ClosePackage();
}

TVelPackageObject* PackageManager() {
  return g_managers != nullptr && !g_managers->empty() ? g_managers->front().first
                                                       : nullptr;
}

}  // namespace vel
