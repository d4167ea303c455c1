// Ties the result codes that the C headers publish to the constants the
// code uses, so that the two lists cannot drift apart: the build fails
// when they differ. Compiles to nothing.
#include "base/package_object.h"
#include "base/proxy_base_object.h"
#include "include/VelArbeit.h"
#include "include/VelCheck.h"
#include "include/VelDtaus.h"
#include "include/VelRead.h"
#include "include/VelUpdate.h"

namespace vel {

// Every library answers -999 without a data package and -998 after a
// failure inside the service.
static_assert(VEL_CHECK_NO_DATA_PACKAGE == kNoObject);
static_assert(VEL_DTAUS_NO_DATA_PACKAGE == kNoObject);
static_assert(VEL_READ_NO_DATA_PACKAGE == kNoObject);
static_assert(VEL_ARBEIT_NO_DATA_PACKAGE == kNoObject);
static_assert(VEL_CHECK_SERVICE_FAILURE == kServiceFailure);
static_assert(VEL_DTAUS_SERVICE_FAILURE == kServiceFailure);
static_assert(VEL_READ_SERVICE_FAILURE == kServiceFailure);
static_assert(VEL_ARBEIT_SERVICE_FAILURE == kServiceFailure);
static_assert(VEL_UPDATE_SERVICE_FAILURE == kServiceFailure);

// The package manager's results of Unpack and Activate.
static_assert(VEL_UPDATE_OK == kPackageOk);
static_assert(VEL_UPDATE_SOURCE_ERROR == kPackageSourceError);
static_assert(VEL_UPDATE_TARGET_ERROR == kPackageTargetError);
static_assert(VEL_UPDATE_DAMAGED == kPackageDamaged);
static_assert(VEL_UPDATE_LOST == kPackageLost);
static_assert(VEL_UPDATE_INSIDE_CALL == kPackageInsideCall);

}  // namespace vel
