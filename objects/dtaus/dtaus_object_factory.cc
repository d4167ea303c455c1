// The class object as the data package registers it. Kept apart from
// dtaus_object.cc so that programs which make their own class object (tests,
// benchmarks) need not link the package glue.
#include "objects/dtaus/dtaus_object.h"
#include "objects/package.h"

namespace vel {

std::unique_ptr<TVelBaseObjectClass> MakeVelDtausObjectClass() {
  return std::make_unique<TVelDtausObjectClass>(&PackageManager);
}

}  // namespace vel
