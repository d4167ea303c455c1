// The data of the bank-data release linked into this binary: the
// "BANKDATA" block (bank records, see doc/bank_record.md), the "SCLDATA"
// block (SEPA clearer directory) and the release description. Each release library vel_release_<id> defines these
// functions; a data package or test links exactly one of them. The symbols
// are hidden, so two data packages loaded into one process never see each
// other's data.
#ifndef VEL_OBJECTS_DATA_RELEASE_DATA_H_
#define VEL_OBJECTS_DATA_RELEASE_DATA_H_

#include <cstddef>
#include <cstdint>

#include "objects/data/release_info.h"

#define VEL_RELEASE_HIDDEN __attribute__((visibility("hidden")))

namespace vel {

// First byte of the "BANKDATA" block; it lives in read-only memory for the
// life of the binary and is read in place.
VEL_RELEASE_HIDDEN const uint8_t* BankDataBlock();

// Size of the block in bytes (a whole number of bank records).
VEL_RELEASE_HIDDEN size_t BankDataSize();

// First byte of the "SCLDATA" block (SEPA clearer directory, see
// doc/scl_record.md), read in place like the bank data; a release built
// without a clearer directory has an empty block.
VEL_RELEASE_HIDDEN const uint8_t* SclDataBlock();

// Size of that block in bytes (a whole number of 128-byte records).
VEL_RELEASE_HIDDEN size_t SclDataSize();

// Description of the release.
VEL_RELEASE_HIDDEN const ReleaseInfo& CurrentRelease();

}  // namespace vel

#endif  // VEL_OBJECTS_DATA_RELEASE_DATA_H_
