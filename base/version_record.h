// The 304-byte version record: the answer of the version slot and, in its
// first 256 bytes, the trailer of every downloaded data package. The layout
// is fixed; see doc/version_record.md.
#ifndef VEL_BASE_VERSION_RECORD_H_
#define VEL_BASE_VERSION_RECORD_H_

#include <cstddef>
#include <cstdint>

namespace vel {

#pragma pack(push, 1)
struct TVersionRecord {
  uint8_t Marker[9];        // text[8]: "TarvoKey"
  uint8_t Signature[151];   // text[150]: decimal signature in a trailer
  uint8_t PackageName[17];  // text[16]: "VelObjects"
  uint8_t VersionText[49];  // text[48]
  int32_t Year;
  int32_t Quarter;
  int32_t Revision;
  double ValidFrom;   // days since 30 December 1899
  double ValidUntil;  // days since 30 December 1899
  uint8_t Flag1;      // Boolean
  uint8_t Flag2;      // Boolean
  // Edition of the check-digit methods the release answers with, as its
  // year (2013, 2026); 0 where not stated. Past the trailer's 256 bytes.
  uint16_t MethodEdition;
  uint8_t Reserved[46];
};
#pragma pack(pop)

static_assert(sizeof(TVersionRecord) == 304);
static_assert(offsetof(TVersionRecord, Signature) == 9);
static_assert(offsetof(TVersionRecord, PackageName) == 160);
static_assert(offsetof(TVersionRecord, VersionText) == 177);
static_assert(offsetof(TVersionRecord, Year) == 226);
static_assert(offsetof(TVersionRecord, Quarter) == 230);
static_assert(offsetof(TVersionRecord, Revision) == 234);
static_assert(offsetof(TVersionRecord, ValidFrom) == 238);
static_assert(offsetof(TVersionRecord, ValidUntil) == 246);
static_assert(offsetof(TVersionRecord, Flag1) == 254);
static_assert(offsetof(TVersionRecord, Flag2) == 255);
static_assert(offsetof(TVersionRecord, MethodEdition) == 256);
static_assert(offsetof(TVersionRecord, Reserved) == 258);

// Number of bytes of the record that form a package trailer.
inline constexpr size_t kTrailerSize = 256;

}  // namespace vel

#endif  // VEL_BASE_VERSION_RECORD_H_
