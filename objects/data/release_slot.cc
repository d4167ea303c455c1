/*
 * Writes release data into, and reads it back from, a fixed-size slot in an ELF section of a
 * data-package template. The slot holds a 256-byte SlotHeader, then the bank records, zero-padded
 * to the capacity. FillPackageTemplate finds the section in the template image and passes its
 * bytes to WriteReleaseSlot, which checks sizes and text lengths before writing. ReadReleaseSlot
 * checks the header and returns a ReleaseInfo whose id and version_text point into the slot, plus
 * a pointer to the records there, so the slot must outlive the returned contents.
 */
#include "objects/data/release_slot.h"

#include <cstring>

#include "base/elf_check.h"

namespace vel {

namespace {

// The header as it lies at the start of the slot. The package and the
// program that fills the template run on the same machine (the template
// passes the ELF check for this machine), so the fields are in its byte
// order.
struct SlotHeader {
  char magic[16];
  uint64_t bank_data_size;
  // The offsets of id (24) and version_text (32) force this array to 8 bytes, so
  // kReleaseSlotIdLength is 7, with one byte left for the terminator.
  char id[kReleaseSlotIdLength + 1];
  char version_text[56];
  int32_t year;
  int32_t quarter;
  int32_t revision;
  int32_t build_date[3];      // year, month, day
  int32_t bank_data_date[3];  // year, month, day
  int32_t method_edition;     // 2013 or 2026
  int32_t iban_rules;         // 1 with IBAN rules, 0 without
  // Holds valid_from at offset 136, the 8-byte boundary for the doubles, with explicit bytes that
  // WriteReleaseSlot zeroes.
  int32_t unused;
  double valid_from;          // days since 30 December 1899
  double valid_until;
  // Brings the header to 256 bytes, a multiple of 16.
  uint8_t reserved[104];
};

// These asserts pin the layout byte by byte, so a slot filled by one build reads the same in
// another. Moving any field breaks compilation.
static_assert(sizeof(SlotHeader) == kReleaseSlotHeaderSize);
static_assert(offsetof(SlotHeader, bank_data_size) == 16);
static_assert(offsetof(SlotHeader, id) == 24);
static_assert(offsetof(SlotHeader, version_text) == 32);
static_assert(offsetof(SlotHeader, year) == 88);
static_assert(offsetof(SlotHeader, build_date) == 100);
static_assert(offsetof(SlotHeader, bank_data_date) == 112);
static_assert(offsetof(SlotHeader, method_edition) == 124);
static_assert(offsetof(SlotHeader, iban_rules) == 128);
static_assert(offsetof(SlotHeader, valid_from) == 136);
static_assert(offsetof(SlotHeader, valid_until) == 144);
static_assert(sizeof(SlotHeader::version_text) > kReleaseSlotVersionLength);
static_assert(kReleaseSlotHeaderSize % 16 == 0, "records stay 16-byte aligned");

// A field can be used as a C string only if a NUL lies inside its array; without one, reading
// would run on into the next field.
template <size_t N>
bool Terminated(const char (&text)[N]) {
  return std::memchr(text, '\0', N) != nullptr;
}

ReleaseDate DateOf(const int32_t (&parts)[3]) {
  return ReleaseDate{parts[0], parts[1], parts[2]};
}

void PutDate(const ReleaseDate& date, int32_t (&parts)[3]) {
  parts[0] = date.year;
  parts[1] = date.month;
  parts[2] = date.day;
}

}  // namespace

ReleaseSlotContents ReadReleaseSlot(const uint8_t* slot) {
  ReleaseSlotContents contents;
  // Until the checks pass, the contents stay unfilled with empty texts, so info.id and
  // version_text are never null.
  contents.info.id = "";
  contents.info.version_text = "";
  contents.info.method_edition = MethodEdition::k2026;
  const auto* header = reinterpret_cast<const SlotHeader*>(slot);
  MethodEdition edition{};
  // The checks are the magic, a bank size within capacity and a whole number of records, a NUL
  // inside both text fields, and an edition year that MethodEditionFromYear knows. Year, quarter,
  // revision and dates are taken as stored.
  if (std::memcmp(header->magic, kReleaseSlotMagic, sizeof header->magic) != 0 ||
      header->bank_data_size > kReleaseSlotCapacity ||
      header->bank_data_size % kBankRecordSize != 0 || !Terminated(header->id) ||
      !Terminated(header->version_text) ||
      !MethodEditionFromYear(header->method_edition, &edition)) {
    return contents;
  }
  contents.filled = true;
  ReleaseInfo& info = contents.info;
  info.id = header->id;
  info.version_text = header->version_text;
  info.year = header->year;
  info.quarter = header->quarter;
  info.revision = header->revision;
  info.build_date = DateOf(header->build_date);
  info.bank_data_date = DateOf(header->bank_data_date);
  info.valid_from = header->valid_from;
  info.valid_until = header->valid_until;
  info.method_edition = edition;
  info.iban_rules = header->iban_rules != 0;
  // The records begin right after the header and are read in place.
  contents.bank_data = slot + kReleaseSlotHeaderSize;
  contents.bank_data_size = static_cast<size_t>(header->bank_data_size);
  return contents;
}

bool WriteReleaseSlot(uint8_t* slot, size_t slot_size, const ReleaseInfo& info,
                      std::string_view bank_block, std::string* error) {
  // Every check runs before the first write, so a failing call leaves the slot untouched.
  if (slot_size != kReleaseSlotSize) {
    *error = "the slot has " + std::to_string(slot_size) + " bytes, expected " +
             std::to_string(kReleaseSlotSize);
    return false;
  }
  if (bank_block.size() % kBankRecordSize != 0) {
    *error = "the bank data are not a whole number of records";
    return false;
  }
  // The message counts banks as bytes divided by the record size.
  if (bank_block.size() > kReleaseSlotCapacity) {
    *error = "the file has " + std::to_string(bank_block.size() / kBankRecordSize) +
             " banks, the data package has room for " +
             std::to_string(kReleaseSlotBanks);
    return false;
  }
  // A null text counts as empty, so a null id fails the check below.
  const std::string_view id = info.id != nullptr ? info.id : "";
  const std::string_view version = info.version_text != nullptr ? info.version_text : "";
  if (id.empty() || id.size() > kReleaseSlotIdLength) {
    *error = "release id '" + std::string(id) + "' is empty or longer than " +
             std::to_string(kReleaseSlotIdLength) + " characters";
    return false;
  }
  if (version.size() > kReleaseSlotVersionLength) {
    *error = "version text longer than " + std::to_string(kReleaseSlotVersionLength) +
             " characters";
    return false;
  }
  // Value-initialized, so reserved, unused and the text tails are zero. With at most 7 id
  // characters and a version text shorter than 56 bytes, as asserted above, both keep a
  // terminating NUL.
  SlotHeader header{};
  std::memcpy(header.magic, kReleaseSlotMagic, sizeof header.magic);
  header.bank_data_size = bank_block.size();
  std::memcpy(header.id, id.data(), id.size());
  std::memcpy(header.version_text, version.data(), version.size());
  header.year = info.year;
  header.quarter = info.quarter;
  header.revision = info.revision;
  PutDate(info.build_date, header.build_date);
  PutDate(info.bank_data_date, header.bank_data_date);
  header.method_edition = static_cast<int32_t>(info.method_edition);
  header.iban_rules = info.iban_rules ? 1 : 0;
  header.valid_from = info.valid_from;
  header.valid_until = info.valid_until;
  std::memcpy(slot, &header, sizeof header);
  std::memcpy(slot + kReleaseSlotHeaderSize, bank_block.data(), bank_block.size());
  // Zeroing the rest of the capacity leaves no bytes of an earlier, longer fill or of the template
  // after the new records.
  std::memset(slot + kReleaseSlotHeaderSize + bank_block.size(), 0,
              kReleaseSlotCapacity - bank_block.size());
  return true;
}

bool FillPackageTemplate(std::string* image, const ReleaseInfo& info,
                         std::string_view bank_block, std::string* error) {
  uint64_t offset = 0;
  uint64_t size = 0;
  std::string reason;
  // On failure, FindElfSection's reason is passed on inside the error text.
  if (!FindElfSection(*image, kReleaseSlotSection, &offset, &size, &reason)) {
    *error = "not a package template of this version (section " +
             std::string(kReleaseSlotSection) + ": " + reason + ")";
    return false;
  }
  // The section must be exactly kReleaseSlotSize bytes, which WriteReleaseSlot checks, and the
  // slot is written in place inside image.
  return WriteReleaseSlot(reinterpret_cast<uint8_t*>(image->data() + offset),
                          static_cast<size_t>(size), info, bank_block, error);
}

}  // namespace vel
