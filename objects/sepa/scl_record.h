// TSclRecord: one bank of the SEPA clearer directory, exactly as it lies in
// the "SCLDATA" block (see doc/scl_record.md). The block is read in place,
// so the struct is packed and never reordered. This header is the only
// place that knows the byte layout: the build tool writes records through
// it and the directory reads them through it.
#ifndef VEL_OBJECTS_SEPA_SCL_RECORD_H_
#define VEL_OBJECTS_SEPA_SCL_RECORD_H_

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "base/short_string.h"

namespace vel {

#pragma pack(push, 1)
struct TSclRecord {
  uint8_t Bic[12];        // text[11]: BIC, 8-character BICs with "XXX"
  uint8_t Name[101];      // text[100]: bank name
  uint8_t Reserved1[5];   // zero
  uint8_t Sct;            // 1 = reachable for SEPA credit transfers
  uint8_t Sdd;            // 1 = reachable for core direct debits
  uint8_t B2b;            // 1 = reachable for business direct debits
  uint8_t Cor1;           // 1 = reachable for COR1 direct debits
  uint8_t Reserved2[6];   // zero
};
#pragma pack(pop)

inline constexpr size_t kSclRecordSize = 128;
inline constexpr size_t kSclBicLength = 11;
inline constexpr size_t kSclNameLength = 100;

static_assert(sizeof(TSclRecord) == kSclRecordSize);
static_assert(alignof(TSclRecord) == 1);
static_assert(offsetof(TSclRecord, Bic) == 0);
static_assert(offsetof(TSclRecord, Name) == 12);
static_assert(offsetof(TSclRecord, Reserved1) == 113);
static_assert(offsetof(TSclRecord, Sct) == 118);
static_assert(offsetof(TSclRecord, Sdd) == 119);
static_assert(offsetof(TSclRecord, B2b) == 120);
static_assert(offsetof(TSclRecord, Cor1) == 121);
static_assert(offsetof(TSclRecord, Reserved2) == 122);

// The text of a length-prefixed field (a length byte above the field's
// capacity counts as the capacity).
template <size_t N>
inline std::string_view SclText(const uint8_t (&field)[N]) {
  return ShortStringView(field, N - 1);
}

// Stores `text` in a length-prefixed field, cut to its capacity; the unused
// bytes become zero.
template <size_t N>
inline void SetSclText(uint8_t (&field)[N], std::string_view text) {
  WriteShortString(field, N - 1, text.empty() ? std::string_view("", 0) : text);
}

// The BIC of the record that starts at `bytes`, without copying it.
inline std::string_view SclBicAt(const uint8_t* bytes) {
  return ShortStringView(bytes + offsetof(TSclRecord, Bic), kSclBicLength);
}

inline TSclRecord DecodeSclRecord(const uint8_t* bytes) {
  TSclRecord record;
  std::memcpy(&record, bytes, kSclRecordSize);
  return record;
}

inline void EncodeSclRecord(const TSclRecord& record, uint8_t* out) {
  std::memcpy(out, &record, kSclRecordSize);
}

}  // namespace vel

#endif  // VEL_OBJECTS_SEPA_SCL_RECORD_H_
