// Ties the result codes that include/VelDtaus.h publishes to the constants
// of the DTAUS service, so that the two lists cannot drift apart: the build
// fails when they differ. Compiles to nothing.
#include "include/VelDtaus.h"
#include "objects/dtaus/dtaus_messages.h"
#include "objects/dtaus/dtaus_record.h"

namespace vel {

static_assert(VEL_DTAUS_CREDIT == kDtausCredit);
static_assert(VEL_DTAUS_DEBIT == kDtausDebit);

static_assert(VEL_DTAUS_OK == kDtausOk);
static_assert(VEL_DTAUS_FILE_STILL_OPEN == kDtausFileStillOpen);
static_assert(VEL_DTAUS_BAD_FILE_TYPE == kDtausBadFileType);
static_assert(VEL_DTAUS_OWN_ACCOUNT_INVALID == kDtausOwnAccountInvalid);
static_assert(VEL_DTAUS_CANNOT_CREATE == kDtausCannotCreate);
static_assert(VEL_DTAUS_A_RECORD_FAILED == kDtausARecordFailed);
static_assert(VEL_DTAUS_NO_CURRENCY_COUNTRY == kDtausNoCurrencyCountry);
static_assert(VEL_DTAUS_BAD_EXECUTION_DATE == kDtausBadExecutionDate);
static_assert(VEL_DTAUS_NO_FILE_TO_WRITE == kDtausNoFileToWrite);
static_assert(VEL_DTAUS_BAD_TEXT_KEY == kDtausBadTextKey);
static_assert(VEL_DTAUS_PAYEE_ACCOUNT_INVALID == kDtausPayeeAccountInvalid);
static_assert(VEL_DTAUS_C_RECORD_FAILED == kDtausCRecordFailed);
static_assert(VEL_DTAUS_BAD_AMOUNT == kDtausBadAmount);
static_assert(VEL_DTAUS_BAD_TEXT_KEY_EXTENSION == kDtausBadTextKeyExtension);
static_assert(VEL_DTAUS_NO_FILE_TO_CLOSE == kDtausNoFileToClose);
static_assert(VEL_DTAUS_E_RECORD_FAILED == kDtausERecordFailed);
static_assert(VEL_DTAUS_CANNOT_OPEN == kDtausCannotOpen);
static_assert(VEL_DTAUS_UNKNOWN_QUERY == kDtausUnknownQuery);
static_assert(VEL_DTAUS_INCOMPLETE_FILE == kDtausIncompleteFile);

}  // namespace vel
