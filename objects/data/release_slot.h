// The release slot: room in a data package for a bank-data release that is
// written into the package file after it was linked. A package template
// (VelPackageTemplate.lbd) is linked once with an empty slot; filling the
// slot of a copy with the bank records and the release description of a
// central-bank file makes a complete data package without a compiler or a
// linker. Format: doc/release_slot.md.
//
// The slot is the ELF section kReleaseSlotSection, kReleaseSlotSize bytes:
// a 256-byte header followed by room for kReleaseSlotCapacity bytes of bank
// records. The reader and the writer of the header are both here.
#ifndef VEL_OBJECTS_DATA_RELEASE_SLOT_H_
#define VEL_OBJECTS_DATA_RELEASE_SLOT_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "objects/check/bank_record.h"
#include "objects/data/release_info.h"

namespace vel {

// The section name carries the layout version: a template of another
// layout has no section of this name.
inline constexpr char kReleaseSlotSection[] = "vel_release_slot_1";

// The header of a filled slot begins with these 16 bytes; an empty slot
// (all zero) is a package without bank data.
inline constexpr char kReleaseSlotMagic[16] = {'V', 'E', 'L', ' ', 'R', 'E',
                                               'L', 'E', 'A', 'S', 'E', ' ',
                                               'S', 'L', 'O', 'T'};

// Room for this many banks (the central bank's files of the last decades
// have 3,000 to 5,000).
inline constexpr size_t kReleaseSlotBanks = 16384;
inline constexpr size_t kReleaseSlotHeaderSize = 256;
inline constexpr size_t kReleaseSlotCapacity = kReleaseSlotBanks * kBankRecordSize;
inline constexpr size_t kReleaseSlotSize = kReleaseSlotHeaderSize + kReleaseSlotCapacity;

// The longest release id and version text a slot holds.
inline constexpr size_t kReleaseSlotIdLength = 7;
inline constexpr size_t kReleaseSlotVersionLength = 48;

// What a slot holds, as the package reads it in place.
struct ReleaseSlotContents {
  bool filled = false;               // false: empty or damaged slot
  ReleaseInfo info{};                // id and version text point into the slot
  const uint8_t* bank_data = nullptr;
  size_t bank_data_size = 0;         // a whole number of bank records
};

// Reads the slot that begins at `slot` (kReleaseSlotSize bytes). An empty
// slot, or one whose header is not consistent (unknown magic, sizes beyond
// the capacity, texts without their terminating zero, an unknown method
// edition), gives `filled` false, an id and version text of "", and no bank
// data. Never reads outside the slot.
ReleaseSlotContents ReadReleaseSlot(const uint8_t* slot);

// Fills the slot `slot` of `slot_size` bytes with `info` and the bank
// records `bank_block` (EncodeBankRecord's bytes, one record after the
// other); the rest of the room is zeroed. False with a reason in `error`,
// and the slot unchanged, when `slot_size` is not kReleaseSlotSize, the
// block is not a whole number of records or larger than the room, or the id
// or version text is too long.
bool WriteReleaseSlot(uint8_t* slot, size_t slot_size, const ReleaseInfo& info,
                      std::string_view bank_block, std::string* error);

// Fills the slot of `image`, the bytes of a package template, in place. False
// with a reason in `error`, and `image` unchanged, when the image is not a
// shared object of this machine, has no slot section or one of another size,
// or WriteReleaseSlot refuses.
bool FillPackageTemplate(std::string* image, const ReleaseInfo& info,
                         std::string_view bank_block, std::string* error);

}  // namespace vel

#endif  // VEL_OBJECTS_DATA_RELEASE_SLOT_H_
