// The SEPA clearer directory: the read-only table of the banks that take
// part in the central bank's SEPA clearer, with the schemes each reaches
// (records of objects/sepa/scl_record.h, sorted by BIC, indexes from 1).
//
// SclDirectoryView answers the lookups over any block in memory; the free
// functions answer them over the "SCLDATA" block of the release linked into
// the package, opened by OpenSclDirectory at package initialisation.
//
// Thread rules: OpenSclDirectory and CloseSclDirectory run while no lookup
// runs (the package manager's write lock); between them any number of
// threads may call the lookups at once. Nothing here throws.
#ifndef VEL_OBJECTS_SEPA_SCL_DIRECTORY_H_
#define VEL_OBJECTS_SEPA_SCL_DIRECTORY_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/vel_types.h"
#include "objects/sepa/scl_record.h"

namespace vel {

class SclDirectoryView {
 public:
  SclDirectoryView() = default;
  // A view of `size / kSclRecordSize` records at `data` (not owned), with
  // a hash table of the BICs (12 bytes per slot, at most half of the slots
  // used) built here.
  SclDirectoryView(const uint8_t* data, size_t size);

  Integer Count() const { return count_; }
  // A copy of the record at `index` (1..Count()); all zero outside.
  TSclRecord RecordAt(Integer index) const;
  // The index of the record whose BIC equals `bic` exactly (byte by byte,
  // no trimming or case folding), or 0 (also for a BIC that occurs in no
  // record). Constant time.
  Integer IndexOf(std::string_view bic) const;

 private:
  // A BIC of up to 11 characters A-Z, 0-9 as one number (base 37, a digit
  // per character, 0 for the missing ones); 0 for anything else.
  static uint64_t PackBic(std::string_view bic);
  size_t SlotOf(uint64_t key) const;

  const uint8_t* data_ = nullptr;
  Integer count_ = 0;
  std::vector<uint64_t> slot_keys_;     // 0 = empty slot
  std::vector<uint32_t> slot_indexes_;  // 1-based record index
};

// Checks what the lookups rely on: whole records, BICs of 11 capital
// letters and digits in strictly ascending order, names of 1 to 100
// characters, flags 0 or 1, reserved bytes zero. Returns true, or false
// with the reason (naming the record) in `error` (may be null). An empty
// block is valid (a release without a clearer directory).
bool CheckSclBlock(const uint8_t* data, size_t size, std::string* error);

// Opens the directory over the block of the linked release; the first call
// checks it (CheckSclBlock). A nested call only counts up.
bool OpenSclDirectory(std::string* error = nullptr);
// Counts one opening down; the last one closes the directory. A closed
// directory answers like an empty one.
void CloseSclDirectory();

// Number of records of the open directory.
Integer GetSclAnzahl();
// A copy of the record at the 1-based `index`; all zero outside.
TSclRecord GetSclByIndex(Integer index);
// The 1-based index of the record with exactly this BIC, or 0.
Integer GetSclIndexByBic(std::string_view bic);

}  // namespace vel

#endif  // VEL_OBJECTS_SEPA_SCL_DIRECTORY_H_
