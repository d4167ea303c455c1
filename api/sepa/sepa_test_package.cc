// Test-only data package that registers "VelSepaObject" with the clearer
// directory of the newest release, so the SEPA library can be tested end to
// end. Its clock reads the environment variable VEL_SEPA_TEST_NOW
// ("yyyy-mm-dd hh:mm:ss") at every call when it is set, so a C test can
// move time; without it the system clock counts. Built twice
// (SEPA_TEST_PACKAGE_NUMBER 1 and 2) for exchanges.
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "base/package_object.h"
#include "base/local_clock.h"
#include "objects/sepa/scl_directory.h"
#include "objects/sepa/sepa_object.h"

namespace {

vel::TVelBaseObjectClass* g_sepa_class = nullptr;
vel::TLocalClock g_previous_clock = nullptr;

vel::TLocalTime EnvironmentClock() {
  const char* text = std::getenv("VEL_SEPA_TEST_NOW");
  vel::TLocalTime now{};
  if (text != nullptr && std::sscanf(text, "%d-%d-%d %d:%d:%d", &now.year, &now.month,
                                     &now.day, &now.hour, &now.minute, &now.second) == 6) {
    return now;
  }
  return vel::SystemLocalTime();
}

}  // namespace

extern "C" __attribute__((visibility("default"))) int VelPackageInitialize(
    vel::TVelPackageObject* manager, char*, unsigned) {
  if (g_sepa_class == nullptr) {
    if (!vel::OpenSclDirectory()) return 1;
    g_previous_clock = vel::SetLocalClock(&EnvironmentClock);
    g_sepa_class = vel::MakeVelSepaObjectClass().release();
    manager->RegisterVelClass(vel::kSepaClassName, g_sepa_class);
  }
  return 0;
}

extern "C" __attribute__((visibility("default"))) void VelPackageFinalize(
    vel::TVelPackageObject* manager) {
  if (g_sepa_class == nullptr) return;
  manager->UnregisterVelClass(vel::kSepaClassName);
  delete g_sepa_class;
  g_sepa_class = nullptr;
  vel::SetLocalClock(g_previous_clock);
  vel::CloseSclDirectory();
}
