// Test-only shared object that stands for code planted under a package
// name: when anything loads it, its constructor leaves a marker file named
// by VEL_PLANTED_MARKER. Tests show that it is never loaded.
#include <cstdio>
#include <cstdlib>

namespace {

__attribute__((constructor)) void LeaveMarker() {
  const char* marker = std::getenv("VEL_PLANTED_MARKER");
  if (marker == nullptr) return;
  if (std::FILE* file = std::fopen(marker, "w")) {
    std::fputs("loaded\n", file);
    std::fclose(file);
  }
}

}  // namespace
