// TSepaRecord: one record of the SEPA batch store (mandate, temporary and
// sort databases), exactly as it lies in the files (see
// doc/sepa_batch_store.md), and its 242-character text line used by export
// and import. This header and sepa_record.cc are the only places that know
// either layout: the store reads and writes records through them, the
// export writes lines and the import reads lines through them.
//
// The numeric fields are unaligned: copy them (or use the accessors);
// never bind a reference to one.
//
// Pure functions; any thread may call them.
#ifndef VEL_OBJECTS_SEPA_SEPA_RECORD_H_
#define VEL_OBJECTS_SEPA_SEPA_RECORD_H_

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "base/short_string.h"
#include "base/vel_types.h"
#include "base/date_util.h"

namespace vel {

static_assert(std::endian::native == std::endian::little,
              "batch-store records are stored little-endian");

// The sequence types of direct debits (ordinals as stored in the record).
enum TSequenceType : Integer { seqOOFF = 0, seqFRST = 1, seqRCUR = 2, seqFNAL = 3 };

// "OOFF", "FRST", "RCUR", "FNAL" by ordinal.
inline constexpr const char* kSequenceTypeCodes[] = {"OOFF", "FRST", "RCUR", "FNAL"};

#pragma pack(push, 1)
struct TSepaRecord {
  int32_t Kunde;           // customer number of the debtor
  uint8_t MandateId[36];   // text[35]
  uint8_t CdtrName[72];    // text[71]: creditor name
  uint8_t CreditorId[36];  // text[35]: creditor identifier
  uint8_t Iban[36];        // text[35]: debtor IBAN
  uint8_t Bic[12];         // text[11]: debtor BIC, may be empty
  uint8_t EndToEndId[36];  // text[35]
  int32_t SeqType;         // TSequenceType ordinal 0..3
  double Date;             // collection date, days since 30 December 1899
  uint8_t Reserved[12];    // zero
};
#pragma pack(pop)

inline constexpr size_t kSepaRecordSize = 256;

static_assert(sizeof(TSepaRecord) == kSepaRecordSize);
static_assert(alignof(TSepaRecord) == 1);
static_assert(offsetof(TSepaRecord, Kunde) == 0);
static_assert(offsetof(TSepaRecord, MandateId) == 4);
static_assert(offsetof(TSepaRecord, CdtrName) == 40);
static_assert(offsetof(TSepaRecord, CreditorId) == 112);
static_assert(offsetof(TSepaRecord, Iban) == 148);
static_assert(offsetof(TSepaRecord, Bic) == 184);
static_assert(offsetof(TSepaRecord, EndToEndId) == 196);
static_assert(offsetof(TSepaRecord, SeqType) == 232);
static_assert(offsetof(TSepaRecord, Date) == 236);
static_assert(offsetof(TSepaRecord, Reserved) == 244);

// The text of a length-prefixed field; a length byte above the field's
// capacity counts as the capacity.
template <size_t N>
inline std::string_view SepaText(const uint8_t (&field)[N]) {
  return ShortStringView(field, N - 1);
}

// The values of one record.
struct TSepaRecordFields {
  Integer kunde = 0;
  std::string_view mandate_id, cdtr_name, creditor_id, iban, bic, end_to_end_id;
  Integer seq_type = 0;
  TDayNumber date = 0;
};

// A zero-filled record with `fields`, strings cut to their field sizes.
TSepaRecord MakeSepaRecord(const TSepaRecordFields& fields);

// Record <-> bytes (kSepaRecordSize bytes at `bytes` / `out`).
TSepaRecord DecodeSepaRecord(const uint8_t* bytes);
void EncodeSepaRecord(const TSepaRecord& record, uint8_t* out);

// The customer number of the record at `bytes`, without copying it.
inline int32_t SepaRecordKunde(const uint8_t* bytes) {
  int32_t kunde;
  std::memcpy(&kunde, bytes, sizeof kunde);
  return kunde;
}

// The collection date of a record as a whole day (the fraction of a time
// of day is dropped; a value that is no finite day of the years 1 to 9999
// gives 0).
TDayNumber SepaRecordDay(const TSepaRecord& record);

// Length of a text line without its line end.
inline constexpr size_t kSepaLineLength = 242;

// The text line of `record` (kSepaLineLength characters, no line end).
// False when a value does not fit its column (a customer number of more
// than 10 characters, a creditor name of 71 characters, an IBAN of 35, a
// sequence type outside 0..3): the line would not read back as the record,
// and `error` names the field.
bool SepaRecordToLine(const TSepaRecord& record, std::string* line, std::string* error);

// Reads one text line (without line end) into `record`: 0, or 13 with the
// reason in `error` (wrong length, missing end mark "$", a customer number
// or sequence type that is no integer or out of range). The string fields
// are trimmed and mapped as the writer of direct debits maps them, then
// cut to their column widths, so every record read writes back as a line.
Integer ConvertLineToSepaRecord(std::string_view line, TSepaRecord* record,
                                std::string* error);

}  // namespace vel

#endif  // VEL_OBJECTS_SEPA_SEPA_RECORD_H_
