// Ties the result codes that include/VelRead.h publishes to the constants
// of the statement service, so that the two lists cannot drift apart: the
// build fails when they differ. Compiles to nothing.
#include "include/VelRead.h"
#include "objects/read/read_object.h"

namespace vel {

static_assert(VEL_READ_NOT_AVAILABLE == kReadNotAvailable);
static_assert(VEL_READ_OK == kReadOk);
static_assert(VEL_READ_UNKNOWN_DATABASE_TYPE == kReadUnknownDatabaseType);
static_assert(VEL_READ_ADO_MISSING == kReadAdoMissing);
static_assert(VEL_READ_DATABASE_NOT_OPENED == kReadDatabaseNotOpened);
static_assert(VEL_READ_STATEMENT_NOT_OPENED == kReadStatementNotOpened);
static_assert(VEL_READ_STATEMENT_WRITE_FAILED == kReadStatementWriteFailed);
static_assert(VEL_READ_TURNOVER_WRITE_FAILED == kReadTurnoverWriteFailed);

}  // namespace vel
