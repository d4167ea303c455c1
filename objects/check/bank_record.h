// TBankRecord: one bank of the bank directory, exactly as it lies in the
// "BANKDATA" block (see doc/bank_record.md). The block is read in place, so
// the struct is packed, little-endian and never reordered. This header is
// the only place that knows the byte layout: the build tool writes records
// through it and the directory reads them through it.
//
// The integer fields are unaligned: read them by value (a copy, or
// uint32_t{r.Blz} in a test macro); never bind a reference to one, which the
// undefined-behaviour sanitizer reports as a misaligned access.
#ifndef VEL_OBJECTS_CHECK_BANK_RECORD_H_
#define VEL_OBJECTS_CHECK_BANK_RECORD_H_

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "base/short_string.h"
#include "objects/check/method_code.h"

namespace vel {

static_assert(std::endian::native == std::endian::little,
              "bank records are stored little-endian and read in place");

#pragma pack(push, 1)
struct TBankRecord {
  uint32_t Blz;             // bank code 10000000..89999999
  uint8_t Name58[59];       // text[58]: full name
  uint32_t Plz;             // postcode, shown with five digits
  uint8_t Ort[36];          // text[35]: city
  uint8_t Name27[28];       // text[27]: short name
  uint32_t Pan;             // PAN institute number, 0 = none
  uint8_t Bic[12];          // text[11]: BIC or empty
  uint8_t Rule;             // check-digit method number (method_code.h)
  uint32_t RecordNo;        // record number in the central bank's file
  char ChangeMark;          // 'A' added, 'D' deleted, 'M' modified, 'U' unchanged
  uint8_t DeleteFlag;       // 1 = announced for deletion
  uint32_t SuccessorBlz;    // successor bank code, 0 = none
  uint8_t Name20[21];       // text[20]: short name cut to 20 characters
  uint16_t IbanRule;        // IBAN rule number, 0 = standard
  uint8_t IbanRuleVersion;  // version of the IBAN rule
};
#pragma pack(pop)

inline constexpr size_t kBankRecordSize = 182;

static_assert(sizeof(TBankRecord) == kBankRecordSize);
static_assert(alignof(TBankRecord) == 1);
static_assert(offsetof(TBankRecord, Blz) == 0);
static_assert(offsetof(TBankRecord, Name58) == 4);
static_assert(offsetof(TBankRecord, Plz) == 63);
static_assert(offsetof(TBankRecord, Ort) == 67);
static_assert(offsetof(TBankRecord, Name27) == 103);
static_assert(offsetof(TBankRecord, Pan) == 131);
static_assert(offsetof(TBankRecord, Bic) == 135);
static_assert(offsetof(TBankRecord, Rule) == 147);
static_assert(offsetof(TBankRecord, RecordNo) == 148);
static_assert(offsetof(TBankRecord, ChangeMark) == 152);
static_assert(offsetof(TBankRecord, DeleteFlag) == 153);
static_assert(offsetof(TBankRecord, SuccessorBlz) == 154);
static_assert(offsetof(TBankRecord, Name20) == 158);
static_assert(offsetof(TBankRecord, IbanRule) == 179);
static_assert(offsetof(TBankRecord, IbanRuleVersion) == 181);

// Lowest and highest bank code a record may carry.
inline constexpr uint32_t kLowestBlz = 10000000;
inline constexpr uint32_t kHighestBlz = 89999999;

// The text of a length-prefixed field of a record, e.g. BankText(r.Name58).
// A length byte above the field's capacity counts as the capacity, so a
// damaged record never reads outside its field.
template <size_t N>
inline std::string_view BankText(const uint8_t (&field)[N]) {
  static_assert(N >= 2);
  return ShortStringView(field, N - 1);
}

// Stores `text` in a length-prefixed field, cut to the field's capacity; the
// unused character bytes become zero.
template <size_t N>
inline void SetBankText(uint8_t (&field)[N], std::string_view text) {
  static_assert(N >= 2);
  // An empty view may carry a null pointer, which must not reach memcpy.
  WriteShortString(field, N - 1, text.empty() ? std::string_view("", 0) : text);
}

// Copies the record that starts at `bytes` (kBankRecordSize bytes).
inline TBankRecord DecodeBankRecord(const uint8_t* bytes) {
  TBankRecord record;
  std::memcpy(&record, bytes, kBankRecordSize);
  return record;
}

// Writes `record` to `out` (kBankRecordSize bytes).
inline void EncodeBankRecord(const TBankRecord& record, uint8_t* out) {
  std::memcpy(out, &record, kBankRecordSize);
}

// The bank code of the record that starts at `bytes`, without copying the
// whole record.
inline uint32_t ReadBlz(const uint8_t* bytes) {
  uint32_t blz;
  std::memcpy(&blz, bytes + offsetof(TBankRecord, Blz), sizeof blz);
  return blz;
}

}  // namespace vel

#endif  // VEL_OBJECTS_CHECK_BANK_RECORD_H_
