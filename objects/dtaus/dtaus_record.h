// The DTAUS records as this system writes and reads them: the A record
// (header), the C record (one payment, two to six 128-byte blocks with up
// to 15 extension parts) and the E record (trailer with count and check
// sums). doc/dtaus_format.md describes the layout. The formatters are pure
// functions; TDtausRecordReader reads records block by block from a file.
#ifndef VEL_OBJECTS_DTAUS_DTAUS_RECORD_H_
#define VEL_OBJECTS_DTAUS_DTAUS_RECORD_H_

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "base/date_util.h"
#include "base/vel_types.h"
#include "objects/dtaus/dtaus_totals.h"

namespace vel {

inline constexpr int kDtausBlockSize = 128;
// Width of every name and text field and of an extension part's text.
inline constexpr int kDtausTextWidth = 27;
inline constexpr int kMaxErweiterungsteile = 15;
// Length of a C record without extension parts, and of one part.
inline constexpr int kCRecordBaseLength = 187;
inline constexpr int kErweiterungsteilLength = 29;
// The purpose is carried up to this character (1 + 13 extension parts).
inline constexpr int kMaxPurposeLength = 378;

// File types of the A record.
inline constexpr Integer kDtausCredit = 1;  // "GK", credit transfers
inline constexpr Integer kDtausDebit = 2;   // "LK", direct debits

// Currency modes: 0 normal; 1 the special bank code with euro; 2 the special
// bank code with another currency (amounts in the other amount fields).
inline constexpr Integer kCurrencyNormal = 0;
inline constexpr Integer kCurrencySpecialEuro = 1;
inline constexpr Integer kCurrencySpecialOther = 2;
// Own bank code that selects the currency modes 1 and 2.
inline constexpr const char kCurrencyBankCode[] = "99935000";

// Extension part types.
inline constexpr Integer kPartPayeeName = 1;
inline constexpr Integer kPartPurpose = 2;
inline constexpr Integer kPartOwnName = 3;

struct TErweiterungsteil {
  Integer type = 0;
  std::string text;  // always kDtausTextWidth characters
};

// The extension parts of a C record, in order: payee name characters 28 to
// 54 (type 01), the purpose from character 28 up to 378 in parts of 27
// (type 02), own name characters 28 to 54 (type 03). At most 15 parts;
// characters beyond those limits are dropped.
std::vector<TErweiterungsteil> GetErweiterungsteile(std::string_view own_name,
                                                    std::string_view payee_name,
                                                    std::string_view purpose);

// Length field of a C record with `parts` extension parts.
int CRecordLength(int parts);
// Number of 128-byte blocks of a C record with `parts` extension parts.
int CRecordBlocks(int parts);

struct TARecordData {
  Integer type = kDtausCredit;
  std::string blz;        // 8 digits
  std::string kto;        // 10 digits
  std::string name;       // converted text; the first 27 characters are used
  std::string reference;  // 10 digits
  TCivilDate created;
  TCivilDate execution;
  Integer currency_mode = kCurrencyNormal;
};

// One 128-byte A record.
std::string FormatARecord(const TARecordData& data);

struct TCRecordData {
  std::string own_blz;    // 8 digits
  std::string own_kto;    // 10 digits
  std::string own_name;   // converted text
  std::string payee_blz;  // 8 digits
  std::string payee_kto;  // 10 digits
  // The caller passed an empty bank code / account number (used in the
  // currency modes 1 and 2 only).
  bool payee_blz_empty = false;
  bool payee_kto_empty = false;
  std::string payee_name;       // converted text
  std::string purpose;          // converted text
  std::string customer_number;  // 11 digits
  Integer text_key = 0;
  Integer text_key_extension = 0;
  int32_t cents = 0;  // 0 .. 2147483647
  Integer currency_mode = kCurrencyNormal;
};

// One C record of two to six blocks, extension parts included.
std::string FormatCRecord(const TCRecordData& data);

// One 128-byte E record from the count and sums of the file.
std::string FormatERecord(const TDtausTotals& totals, Integer currency_mode);

// Reading side.

// The record length field: the first four characters as a decimal number,
// 128 when they are not one.
int RecordLengthField(std::string_view first_block);

// Number of blocks that follow the first block of a record of length L:
// 0 up to 128, 1 up to 256, 2 up to 384, 3 up to 500, 4 up to 600, 5 above.
int FurtherBlocksForLength(int length);

// The fields the checker reads from the first block of a C record.
struct TCRecordFields {
  std::string blz;              // positions 14-21
  std::string kto;              // positions 22-31
  std::string customer_number;  // positions 33-43
  std::string cents;            // positions 80-90 (the euro amount field)
  std::string name;             // positions 94-120
};
TCRecordFields ReadCRecordFields(std::string_view first_block);

// Reads a DTAUS file record by record. Does not own the FILE.
class TDtausRecordReader {
 public:
  enum class Status {
    kRecord,         // a whole record was read
    kEnd,            // the file ended after the previous record
    kPartialBlock,   // the file ends inside a 128-byte block
    kMissingBlocks,  // the record's length field points past the end
    kReadError,      // the system reported an error while reading
  };

  explicit TDtausRecordReader(std::FILE* file) : file_(file) {}

  // Reads the next record. On kRecord and kMissingBlocks `first_block`
  // holds the complete first block of the record.
  Status Next(std::string* first_block);

  // Byte offset of the start of the record last returned (or of the
  // incomplete block).
  int64_t record_offset() const { return record_offset_; }
  // Bytes read so far.
  int64_t offset() const { return offset_; }
  // errno of a kReadError.
  int error_number() const { return error_number_; }

 private:
  // Reads one block into buffer_; returns the number of bytes read.
  size_t ReadBlock();

  std::FILE* file_;
  char buffer_[kDtausBlockSize];
  int64_t offset_ = 0;
  int64_t record_offset_ = 0;
  int error_number_ = 0;
};

}  // namespace vel

#endif  // VEL_OBJECTS_DTAUS_DTAUS_RECORD_H_
