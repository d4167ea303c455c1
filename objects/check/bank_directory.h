// The bank directory: the read-only table of German banks that the data
// package carries as its "BANKDATA" block (records of objects/check/
// bank_record.h, sorted by bank code, indexes counted from 1).
//
// BankDirectoryView answers the lookups over any block in memory; the free
// functions answer them over the block of the release linked into the
// package, opened by OpenBankDirectory at package initialisation.
//
// Thread rules: OpenBankDirectory and CloseBankDirectory run while no lookup
// runs (the package manager's write lock); between them any number of
// threads may call the lookups at once. Nothing here throws.
#ifndef VEL_OBJECTS_CHECK_BANK_DIRECTORY_H_
#define VEL_OBJECTS_CHECK_BANK_DIRECTORY_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/vel_types.h"
#include "objects/check/bank_record.h"

namespace vel {

// What an account check reads of a record, kept in the view's hash table
// so that a check by bank code touches one small entry instead of the
// record. index is 1..Count() (0 marks an empty slot of the table).
struct TBankCheckFields {
  uint32_t blz;
  uint32_t index;
  uint32_t successor_blz;
  uint8_t rule;
  uint8_t change_mark;
  uint8_t delete_flag;
  uint8_t reserved;
};
static_assert(sizeof(TBankCheckFields) == 16);

// A read-only view of a block of bank records. It does not own the block,
// which must outlive the view; it keeps a hash table of the bank codes with
// the check fields of each record (16 bytes per slot, at most a third of the
// slots used). The record count is the block size divided by the record
// size; a trailing partial record is not part of the view.
class BankDirectoryView {
 public:
  // An empty directory: count 0, every lookup misses.
  BankDirectoryView() = default;
  BankDirectoryView(const uint8_t* data, size_t size);

  // Number of records.
  Integer Count() const { return count_; }

  // A copy of the record at `index` (1..Count()); the all-zero record for
  // any other index.
  TBankRecord RecordAt(Integer index) const;

  // The bank code of the record at `index` (1..Count()), 0 outside.
  uint32_t BlzAt(Integer index) const;

  // The index of the record whose bank code is `blz`, or -1 (also for 0 and
  // codes above 99999999). On a block with every code once, as
  // CheckBankBlock demands, this is the one record with that code; otherwise
  // the first. Takes constant time (a hash table built with the view).
  Integer IndexOf(uint32_t blz) const;

  // The check fields of the record whose bank code is `blz` (as IndexOf
  // finds it), or null. Valid as long as the view.
  const TBankCheckFields* CheckFieldsOf(uint32_t blz) const;

  // The same for the number in `text` (see IndexOfText).
  const TBankCheckFields* CheckFieldsOfText(std::string_view text) const;

  // IndexOf the number in `text`, or -1 when the text is not a whole decimal
  // integer (leading blanks and one sign are allowed, nothing may follow the
  // digits) or the number lies outside 10000000..89999999.
  Integer IndexOfText(std::string_view text) const;

  // Every bank code whose PAN equals the number in `text`, as 8 digits
  // joined by "+", in directory order (deleted banks included); empty when
  // none. A text that is not a whole integer matches no bank.
  std::string BlzListByPan(std::string_view text) const;

 private:
  size_t HashSlot(uint32_t blz) const;

  const uint8_t* data_ = nullptr;
  Integer count_ = 0;
  // Open-addressing hash table over the bank codes, at most a third full, with
  // the check fields of each record; an empty slot has index 0. 2^hash_bits_
  // slots.
  std::vector<TBankCheckFields> slots_;
  int hash_bits_ = 0;
};

// Checks what the lookups rely on: a non-empty block of whole records, bank
// codes within 10000000..89999999 and strictly ascending, text length bytes
// within their fields. Returns true, or false with the reason in `error`
// (may be null).
bool CheckBankBlock(const uint8_t* data, size_t size, std::string* error);

// Opens the directory over the block of the linked release. The first call
// checks the block (CheckBankBlock) and returns false with the reason in
// `error` (may be null) when it is damaged; a nested call only counts up.
bool OpenBankDirectory(std::string* error = nullptr);

// Counts one opening down; the last one closes the directory. A closed
// directory answers like an empty one.
void CloseBankDirectory();

// Number of records of the open directory.
Integer GetBankAnzahl();

// A copy of the record at `index` (1-based); the all-zero record outside
// 1..GetBankAnzahl().
TBankRecord GetBankByIndex(Integer index);

// Index of the bank code `blz`, or -1.
Integer GetBankIndexByInteger(uint32_t blz);

// Index of the bank code written in `text` (see IndexOfText), or -1.
Integer GetBankIndexByString(std::string_view text);

// The check fields of the bank code written in `text` (see IndexOfText),
// or null. Valid while the directory is open.
const TBankCheckFields* FindBankCheckFields(std::string_view text);

// Bank codes with the PAN written in `text`, joined by "+" (see
// BlzListByPan).
std::string GetBlzByPan(std::string_view text);

}  // namespace vel

#endif  // VEL_OBJECTS_CHECK_BANK_DIRECTORY_H_
