/*
 * Builds the fixed-width DTAUS A, C and E records as strings and reads records back from a file
 * one 128-byte block at a time. A private RecordBuilder appends each field at its width and pads
 * to whole blocks, and compile-time checks tie the width tables to the block size and the C record
 * lengths. GetErweiterungsteile cuts the overflow of long names and of the purpose into
 * 27-character extension parts, which FormatCRecord writes after position 187; CRecordLength and
 * CRecordBlocks give that record's length field and block count. TDtausRecordReader::Next reads a
 * first block, derives the count of further blocks from its length field through RecordLengthField
 * and FurtherBlocksForLength, and reads past them.
 */
#include "objects/dtaus/dtaus_record.h"

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <cstdio>

#include "objects/dtaus/dtaus_text.h"

namespace vel {

namespace {

// Field widths of the three record kinds in the order they are written. The
// static_asserts below check that each record fills whole blocks.
constexpr int kAFieldWidths[] = {4, 1, 2, 8, 8, 27, 6, 4, 10, 10, 15, 8, 24, 1};
constexpr int kCFirstBlockWidths[] = {4, 1,  8,  8,  10, 13, 2, 3,
                                      1, 11, 8, 10, 11, 3,  27, 8};
// Positions 129 to 187: own name, purpose, currency flag, two blanks, count.
constexpr int kCSecondBlockWidths[] = {27, 27, 1, 2, 2};
constexpr int kEFieldWidths[] = {4, 1, 5, 7, 13, 17, 17, 13, 51};

// constexpr so that the static_asserts below can add up the width tables while compiling.
template <size_t N>
constexpr int SumOf(const int (&widths)[N]) {
  int sum = 0;
  for (int w : widths) sum += w;
  return sum;
}

static_assert(SumOf(kAFieldWidths) == kDtausBlockSize, "A record is one block");
static_assert(SumOf(kCFirstBlockWidths) == kDtausBlockSize,
              "first C block is one block");
static_assert(kDtausBlockSize + SumOf(kCSecondBlockWidths) == kCRecordBaseLength,
              "C record without extension parts ends at position 187");
static_assert(SumOf(kEFieldWidths) == kDtausBlockSize, "E record is one block");
// 187 + 15 * 29 = 622, the length FurtherBlocksForLength maps to five further blocks, six in all.
static_assert(kCRecordBaseLength + kMaxErweiterungsteile * kErweiterungsteilLength ==
                  622,
              "the longest C record is 622 bytes");
static_assert(kErweiterungsteilLength == 2 + kDtausTextWidth,
              "an extension part is a type and one text field");

// Appends fields and checks, in debug builds, that each has its width.
class RecordBuilder {
 public:
  explicit RecordBuilder(size_t reserve) { text_.reserve(reserve); }

  // The width is checked only by assert; with NDEBUG a value of another size is appended as it is
  // and shifts every later field, so callers must pass exact-width values.
  void Field(std::string_view value, size_t width) {
    assert(value.size() == width);
    (void)width;
    text_.append(value);
  }
  void Blanks(size_t count) { text_.append(count, ' '); }
  // The first `width` characters of `value`, padded with blanks.
  void Text(std::string_view value, int width) {
    // Longer text is cut and shorter text padded: "EMPFAENGER" (10 characters) gets 17 blanks to
    // fill 27.
    const size_t used = std::min(value.size(), static_cast<size_t>(width));
    text_.append(value.data(), used);
    Blanks(static_cast<size_t>(width) - used);
  }
  // `value` as `width` decimal digits with leading zeros; the value must fit.
  void Number(uint32_t value, int width) {
    char digits[20];
    assert(width > 0 && width <= 20);
    // Digits are written from the right. 187 with width 4 gives '7', '8', '1', then '0', so
    // "0187".
    for (int i = width - 1; i >= 0; --i) {
      digits[i] = static_cast<char>('0' + value % 10);
      value /= 10;
    }
    // A nonzero rest means the value had more digits than width; without asserts those leading
    // digits are dropped.
    assert(value == 0);
    text_.append(digits, static_cast<size_t>(width));
  }
  // Fills the current block with blanks.
  void CompleteBlock() {
    // A C record of 187 bytes has rest 59 and gets 69 blanks, reaching 256; on a block boundary
    // nothing is added.
    const size_t rest = text_.size() % kDtausBlockSize;
    if (rest != 0) Blanks(kDtausBlockSize - rest);
  }
  size_t size() const { return text_.size(); }
  std::string Take() { return std::move(text_); }

 private:
  std::string text_;
};

// std::string_view::substr throws when from is past the end, so such a start yields an empty view;
// substr itself shortens count at the end.
std::string_view Slice(std::string_view text, size_t from, size_t count) {
  if (from >= text.size()) return {};
  return text.substr(from, count);
}

}  // namespace

// Only characters 28 to 54 of each name get a part. The purpose loop starts at 27 and stops before
// 378, so at most 13 purpose parts, 15 parts in all. A 40-character payee name gives one part of
// 13 characters plus 14 blanks.
std::vector<TErweiterungsteil> GetErweiterungsteile(std::string_view own_name,
                                                    std::string_view payee_name,
                                                    std::string_view purpose) {
  std::vector<TErweiterungsteil> parts;
  const size_t width = kDtausTextWidth;
  if (payee_name.size() > width) {
    parts.push_back({kPartPayeeName, TextField(Slice(payee_name, width, width), kDtausTextWidth)});
  }
  for (size_t from = width; from < purpose.size() && from < size_t{kMaxPurposeLength};
       from += width) {
    parts.push_back({kPartPurpose, TextField(Slice(purpose, from, width), kDtausTextWidth)});
  }
  if (own_name.size() > width) {
    parts.push_back({kPartOwnName, TextField(Slice(own_name, width, width), kDtausTextWidth)});
  }
  assert(parts.size() <= size_t{kMaxErweiterungsteile});
  return parts;
}

int CRecordLength(int parts) {
  return kCRecordBaseLength + kErweiterungsteilLength * parts;
}

// The second block has room after position 187 for two 29-byte parts, each later block for four;
// (parts - 2 + 3) / 4 rounds up. 3 parts give 3 blocks, 6 give 3, 7 give 4, 15 give 6.
int CRecordBlocks(int parts) {
  if (parts <= 2) return 2;
  return 2 + (parts - 2 + 3) / 4;
}

std::string FormatARecord(const TARecordData& data) {
  RecordBuilder record(kDtausBlockSize);
  record.Field("0128", 4);
  record.Field("A", 1);
  // Any type other than kDtausDebit is written as "GK".
  record.Field(data.type == kDtausDebit ? "LK" : "GK", 2);
  record.Field(data.blz, 8);
  record.Field("00000000", 8);
  record.Text(data.name, kDtausTextWidth);
  record.Field(FormatDigitsDdmmyy(data.created), 6);
  record.Blanks(4);
  record.Field(data.kto, 10);
  record.Field(data.reference, 10);
  record.Blanks(15);
  record.Field(FormatDigitsDdmmyyyy(data.execution), 8);
  record.Blanks(24);
  // Only mode 2 leaves the euro flag blank; modes 0 and 1 write "1".
  record.Field(data.currency_mode == kCurrencySpecialOther ? " " : "1", 1);
  assert(record.size() == size_t{kDtausBlockSize});
  return record.Take();
}

std::string FormatCRecord(const TCRecordData& data) {
  const bool normal = data.currency_mode == kCurrencyNormal;
  const bool other_currency = data.currency_mode == kCurrencySpecialOther;
  const std::vector<TErweiterungsteil> parts =
      GetErweiterungsteile(data.own_name, data.payee_name, data.purpose);
  const int count = static_cast<int>(parts.size());
  assert(data.cents >= 0);
  assert(data.text_key >= 0 && data.text_key <= 99);
  assert(data.text_key_extension >= 0 && data.text_key_extension <= 999);
  const uint32_t cents = static_cast<uint32_t>(data.cents);

  RecordBuilder record(static_cast<size_t>(CRecordBlocks(count)) * kDtausBlockSize);
  // First block.
  record.Number(static_cast<uint32_t>(CRecordLength(count)), 4);
  record.Field("C", 1);
  record.Field(data.own_blz, 8);
  // In modes 1 and 2 positions 14-21 repeat the own bank code and the account is zeros, while the
  // payee's bank data move to positions 62-79 below.
  record.Field(normal ? data.payee_blz : data.own_blz, 8);
  record.Field(normal ? data.payee_kto : std::string(10, '0'), 10);
  // The 11-digit customer number framed by a zero on each side fills 13 positions.
  record.Field("0" + data.customer_number + "0", 13);
  record.Number(static_cast<uint32_t>(data.text_key), 2);
  record.Number(static_cast<uint32_t>(data.text_key_extension), 3);
  record.Blanks(1);
  // Mode 2 puts the amount in positions 51-61 and zeros in the euro field at 80-90; modes 0 and 1
  // do the reverse.
  record.Number(other_currency ? cents : 0, 11);
  if (normal) {
    record.Field(data.own_blz, 8);
    record.Field(data.own_kto, 10);
  } else {
    // An empty payee bank code is replaced by the own one, an empty account by ten ones.
    record.Field(data.payee_blz_empty ? data.own_blz : data.payee_blz, 8);
    record.Field(data.payee_kto_empty ? std::string(10, '1') : data.payee_kto, 10);
  }
  record.Number(other_currency ? 0 : cents, 11);
  record.Blanks(3);
  record.Text(data.payee_name, kDtausTextWidth);
  record.Blanks(8);
  // Second block.
  record.Text(data.own_name, kDtausTextWidth);
  record.Text(data.purpose, kDtausTextWidth);
  record.Field(other_currency ? " " : "1", 1);
  record.Blanks(2);
  record.Number(static_cast<uint32_t>(count), 2);
  // Extension parts: two in the second block, four in every later block.
  for (int i = 0; i < count; ++i) {
    // Padding happens before parts 2, 6, 10 and 14. Before part 2 the record is at 187 + 58 = 245
    // and gets 11 blanks; four more parts reach 372 and get 12.
    if (i >= 2 && (i - 2) % 4 == 0) record.CompleteBlock();
    record.Number(static_cast<uint32_t>(parts[static_cast<size_t>(i)].type), 2);
    record.Field(parts[static_cast<size_t>(i)].text, kDtausTextWidth);
  }
  record.CompleteBlock();
  // Checks that the layout written here and CRecordBlocks agree on the block count.
  assert(record.size() == static_cast<size_t>(CRecordBlocks(count)) * kDtausBlockSize);
  return record.Take();
}

std::string FormatERecord(const TDtausTotals& totals, Integer currency_mode) {
  const bool other_currency = currency_mode == kCurrencySpecialOther;
  // The amount sum goes to positions 18-30 in mode 2 and to 65-77 otherwise, zeros in the other
  // field.
  const std::string amount = LastDigits(totals.SummeBetrag, 13);
  const std::string zeros(13, '0');
  RecordBuilder record(kDtausBlockSize);
  record.Field("0128", 4);
  record.Field("E", 1);
  record.Blanks(5);
  record.Field(NormalizeNumber(totals.Anzahl, 7), 7);
  record.Field(other_currency ? amount : zeros, 13);
  record.Field(LastDigits(totals.SummeKto, 17), 17);
  record.Field(LastDigits(totals.SummeBlz, 17), 17);
  record.Field(other_currency ? zeros : amount, 13);
  record.Blanks(51);
  assert(record.size() == size_t{kDtausBlockSize});
  return record.Take();
}

int RecordLengthField(std::string_view first_block) {
  // Text shorter than four characters, or one holding a non-digit such as " 187" or "-187", counts
  // as a single 128-byte record; "0000" yields 0.
  if (first_block.size() < 4) return kDtausBlockSize;
  const std::string_view field = first_block.substr(0, 4);
  int value = 0;
  for (char c : field) {
    if (c < '0' || c > '9') return kDtausBlockSize;
    value = value * 10 + (c - '0');
  }
  return value;
}

// The bounds match every length the writer produces: 187 + 29 * n for 2, 3, 10, 11, 14 and 15
// parts gives 245, 274, 477, 506, 593 and 622, that is 1, 2, 3, 4, 4 and 5 further blocks, as
// CRecordBlocks counts them.
int FurtherBlocksForLength(int length) {
  if (length <= 128) return 0;
  if (length <= 256) return 1;
  if (length <= 384) return 2;
  if (length <= 500) return 3;
  if (length <= 600) return 4;
  return 5;
}

// Offsets count from zero, so offset 13 is position 14; text too short for a field gives a
// shortened or empty string.
TCRecordFields ReadCRecordFields(std::string_view block) {
  TCRecordFields fields;
  fields.blz = std::string(Slice(block, 13, 8));
  fields.kto = std::string(Slice(block, 21, 10));
  fields.customer_number = std::string(Slice(block, 32, 11));
  fields.cents = std::string(Slice(block, 79, 11));
  fields.name = std::string(Slice(block, 93, 27));
  return fields;
}

size_t TDtausRecordReader::ReadBlock() {
  size_t total = 0;
  // fread may return fewer bytes than asked for before the end of the file, so reading goes on
  // until the block is full or nothing more comes.
  while (total < sizeof(buffer_)) {
    const size_t n = std::fread(buffer_ + total, 1, sizeof(buffer_) - total, file_);
    if (n == 0) {
      if (std::ferror(file_)) {
        // errno may still be zero after a stream error, so EIO stands in; the number stays set for
        // every later call.
        error_number_ = errno != 0 ? errno : EIO;
      }
      break;
    }
    total += n;
  }
  // Counts partial blocks as well, so offset() is the number of bytes consumed.
  offset_ += static_cast<int64_t>(total);
  return total;
}

TDtausRecordReader::Status TDtausRecordReader::Next(std::string* first_block) {
  // Set before reading, so on kPartialBlock it points at the start of the incomplete block.
  record_offset_ = offset_;
  const size_t first = ReadBlock();
  // Checked before the byte count so that an error after some bytes is reported as kReadError and
  // not as a partial block.
  if (error_number_ != 0) return Status::kReadError;
  if (first == 0) return Status::kEnd;
  if (first < sizeof(buffer_)) return Status::kPartialBlock;
  first_block->assign(buffer_, sizeof(buffer_));
  const int further = FurtherBlocksForLength(RecordLengthField(*first_block));
  // The further blocks are read into the same buffer and discarded; only the first block is
  // returned.
  for (int i = 0; i < further; ++i) {
    const size_t n = ReadBlock();
    if (error_number_ != 0) return Status::kReadError;
    if (n < sizeof(buffer_)) return Status::kMissingBlocks;
  }
  return Status::kRecord;
}

}  // namespace vel
