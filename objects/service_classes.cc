#include "objects/service_classes.h"

#include "objects/arbeit/arbeit_object.h"
#include "objects/read/read_object.h"

namespace vel {

namespace {

// One line per service class.
const ServiceClassEntry kServiceClasses[] = {
    {kReadObjectName, &MakeReadObjectClass},
    {kArbeitObjectName, &MakeArbeitObjectClass},
    {nullptr, nullptr},  // placeholder until the first service class lands
};

}  // namespace

std::span<const ServiceClassEntry> ServiceClasses() {
  std::span<const ServiceClassEntry> all(kServiceClasses);
  // Drop the placeholder row.
  if (!all.empty() && all.back().name == nullptr) all = all.first(all.size() - 1);
  return all;
}

void OpenPackageData() {}

void ClosePackageData() {}

}  // namespace vel
