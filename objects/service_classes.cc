/*
 * Lists the package's service classes with their factory functions, and opens and closes the data
 * directories around their registration. The bank directory is opened before the clearer
 * directory. If the second one fails, the first is closed again before the exception, so a failed
 * open leaves nothing open. Closing runs in the reverse order.
 */
#include "objects/service_classes.h"

#include <stdexcept>
#include <string>

#include "objects/arbeit/arbeit_object.h"
#include "objects/check/bank_directory.h"
#include "objects/check/vel_check_object.h"
#include "objects/dtaus/dtaus_object.h"
#include "objects/read/read_object.h"
#include "objects/sepa/scl_directory.h"
#include "objects/sepa/sepa_object.h"
#include "objects/swift/swift_object.h"

namespace vel {

namespace {

// One line per service class.
const ServiceClassEntry kServiceClasses[] = {
    {"VelCheckObject", &NewVelCheckObjectClass},
    {kReadObjectName, &MakeReadObjectClass},
    {kArbeitObjectName, &MakeArbeitObjectClass},
    {kDtausClassName, &MakeVelDtausObjectClass},
    {kSepaClassName, &MakeVelSepaObjectClass},
    {kSwiftClassName, &MakeVelSwiftObjectClass},
};

}  // namespace

std::span<const ServiceClassEntry> ServiceClasses() {
  // The span views a static array, so it stays valid for the whole run.
  return std::span<const ServiceClassEntry>(kServiceClasses);
}

void OpenPackageData() {
  std::string error;
  if (!OpenBankDirectory(&error)) {
    throw std::runtime_error("BANKDATA: " + error);
  }
  if (!OpenSclDirectory(&error)) {
    CloseBankDirectory();
    throw std::runtime_error("SCLDATA: " + error);
  }
}

void ClosePackageData() {
  CloseSclDirectory();
  CloseBankDirectory();
}

}  // namespace vel
