#include "objects/check/bank_directory.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "base/text_util.h"
#include "objects/data/release_data.h"

namespace vel {

namespace {

// Multiplier of the hash of a bank code (the golden ratio in 32 bits).
constexpr uint32_t kHashMultiplier = 0x9E3779B1u;

// PAN searched for when the text is not a number; no record carries it.
constexpr Integer kNoSuchPan = 999999;

// The standard integer conversion of the run-time: blanks before the number
// are skipped, one sign is accepted, then at least one decimal digit and
// nothing else. Fails on overflow of a 32-bit signed integer.
bool TextToInteger(std::string_view text, Integer* value) {
  // The usual case, eight digits and nothing else: all eight at once.
  if (text.size() == 8) {
    uint64_t chunk;
    std::memcpy(&chunk, text.data(), sizeof chunk);
    if (AllDigitBytes(chunk)) {
      // Digit values, the first character in the lowest byte; combine
      // neighbours into 2-, 4- and 8-digit numbers.
      uint64_t digits = chunk - 0x3030303030303030ULL;
      digits = (digits * 10 + (digits >> 8)) & 0x00FF00FF00FF00FFULL;
      digits = (digits * 100 + (digits >> 16)) & 0x0000FFFF0000FFFFULL;
      digits = (digits * 10000 + (digits >> 32)) & 0xFFFFFFFFULL;
      *value = static_cast<Integer>(digits);
      return true;
    }
  }
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  if (i == text.size()) return false;
  // Accumulate the magnitude in 64 bits; stop as soon as it cannot fit.
  int64_t magnitude = 0;
  const int64_t limit = negative ? 2147483648LL : 2147483647LL;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c < '0' || c > '9') return false;
    magnitude = magnitude * 10 + (c - '0');
    if (magnitude > limit) return false;
  }
  *value = static_cast<Integer>(negative ? -magnitude : magnitude);
  return true;
}

void SetError(std::string* error, const std::string& text) {
  if (error != nullptr) *error = text;
}

// The directory opened by OpenBankDirectory, and how often it is open. A
// plain pointer: the package may be finalised after the process has run its
// static destructors (at exit the base package unloads it last), so no
// object here may have a destructor of its own.
BankDirectoryView* g_directory = nullptr;
int g_open_count = 0;

// Answers of a closed directory. Never changed, so its destruction at
// unload time cannot disturb a later close.
const BankDirectoryView kEmptyDirectory;

// The open directory, or the empty one.
const BankDirectoryView& Directory() {
  return g_directory != nullptr ? *g_directory : kEmptyDirectory;
}

}  // namespace

BankDirectoryView::BankDirectoryView(const uint8_t* data, size_t size)
    : data_(data),
      count_(data == nullptr ? 0
                             : static_cast<Integer>(size / kBankRecordSize)) {
  // At most a third of the slots is used, so a probe sequence is short,
  // also for an absent code, and always reaches an empty slot.
  hash_bits_ = 1;
  while ((size_t{1} << hash_bits_) < 3 * static_cast<size_t>(count_)) ++hash_bits_;
  slots_.assign(size_t{1} << hash_bits_, TBankCheckFields{});
  const size_t mask = slots_.size() - 1;
  for (Integer i = 1; i <= count_; ++i) {
    const TBankRecord record = DecodeBankRecord(
        data_ + static_cast<size_t>(i - 1) * kBankRecordSize);
    size_t slot = HashSlot(record.Blz);
    // The first record with a code wins (a checked block has none twice).
    while (slots_[slot].index != 0 && slots_[slot].blz != record.Blz) {
      slot = (slot + 1) & mask;
    }
    if (slots_[slot].index != 0) continue;
    TBankCheckFields& fields = slots_[slot];
    fields.blz = record.Blz;
    fields.index = static_cast<uint32_t>(i);
    fields.successor_blz = record.SuccessorBlz;
    fields.rule = record.Rule;
    fields.change_mark = record.ChangeMark;
    fields.delete_flag = record.DeleteFlag;
  }
}

size_t BankDirectoryView::HashSlot(uint32_t blz) const {
  return static_cast<size_t>((blz * kHashMultiplier) >> (32 - hash_bits_));
}

TBankRecord BankDirectoryView::RecordAt(Integer index) const {
  if (index < 1 || index > count_) {
    TBankRecord zero;
    std::memset(&zero, 0, sizeof zero);
    return zero;
  }
  return DecodeBankRecord(data_ + static_cast<size_t>(index - 1) *
                                      kBankRecordSize);
}

uint32_t BankDirectoryView::BlzAt(Integer index) const {
  if (index < 1 || index > count_) return 0;
  return ReadBlz(data_ + static_cast<size_t>(index - 1) * kBankRecordSize);
}

const TBankCheckFields* BankDirectoryView::CheckFieldsOf(uint32_t blz) const {
  if (slots_.empty()) return nullptr;
  const size_t mask = slots_.size() - 1;
  for (size_t slot = HashSlot(blz);; slot = (slot + 1) & mask) {
    const TBankCheckFields& fields = slots_[slot];
    if (fields.index == 0) return nullptr;
    if (fields.blz == blz) return &fields;
  }
}

const TBankCheckFields* BankDirectoryView::CheckFieldsOfText(
    std::string_view text) const {
  Integer number;
  if (!TextToInteger(text, &number)) return nullptr;
  if (number < static_cast<Integer>(kLowestBlz) ||
      number > static_cast<Integer>(kHighestBlz)) {
    return nullptr;
  }
  return CheckFieldsOf(static_cast<uint32_t>(number));
}

Integer BankDirectoryView::IndexOf(uint32_t blz) const {
  const TBankCheckFields* fields = CheckFieldsOf(blz);
  return fields != nullptr ? static_cast<Integer>(fields->index) : -1;
}

Integer BankDirectoryView::IndexOfText(std::string_view text) const {
  const TBankCheckFields* fields = CheckFieldsOfText(text);
  return fields != nullptr ? static_cast<Integer>(fields->index) : -1;
}

std::string BankDirectoryView::BlzListByPan(std::string_view text) const {
  Integer pan;
  if (!TextToInteger(text, &pan)) pan = kNoSuchPan;
  std::string result;
  if (pan < 0) return result;  // PANs are never negative
  const uint32_t wanted = static_cast<uint32_t>(pan);
  for (Integer index = 1; index <= count_; ++index) {
    const uint8_t* record =
        data_ + static_cast<size_t>(index - 1) * kBankRecordSize;
    uint32_t record_pan;
    std::memcpy(&record_pan, record + offsetof(TBankRecord, Pan),
                sizeof record_pan);
    if (record_pan != wanted) continue;
    char code[16];
    std::snprintf(code, sizeof code, "%8.8u", ReadBlz(record));
    if (!result.empty()) result += '+';
    result += code;
  }
  return result;
}

bool CheckBankBlock(const uint8_t* data, size_t size, std::string* error) {
  if (data == nullptr || size == 0) {
    SetError(error, "bank data block is empty");
    return false;
  }
  if (size % kBankRecordSize != 0) {
    SetError(error, "bank data block of " + std::to_string(size) +
                        " bytes is not a whole number of " +
                        std::to_string(kBankRecordSize) + "-byte records");
    return false;
  }
  const size_t count = size / kBankRecordSize;
  if (count > 0x7fffffffu) {
    SetError(error, "bank data block has too many records");
    return false;
  }
  uint32_t previous = 0;
  for (size_t i = 0; i < count; ++i) {
    const TBankRecord record = DecodeBankRecord(data + i * kBankRecordSize);
    auto where = [i]() { return "bank record " + std::to_string(i + 1) + ": "; };
    if (record.Blz < kLowestBlz || record.Blz > kHighestBlz) {
      SetError(error, where() + "bank code " + std::to_string(record.Blz) +
                          " out of range");
      return false;
    }
    if (i > 0 && record.Blz <= previous) {
      SetError(error, where() + "bank code " + std::to_string(record.Blz) +
                          " not above its predecessor " +
                          std::to_string(previous));
      return false;
    }
    previous = record.Blz;
    if (record.Name58[0] > sizeof record.Name58 - 1 ||
        record.Ort[0] > sizeof record.Ort - 1 ||
        record.Name27[0] > sizeof record.Name27 - 1 ||
        record.Bic[0] > sizeof record.Bic - 1 ||
        record.Name20[0] > sizeof record.Name20 - 1) {
      SetError(error, where() + "text length beyond its field");
      return false;
    }
  }
  return true;
}

bool OpenBankDirectory(std::string* error) {
  if (g_open_count > 0) {
    ++g_open_count;
    return true;
  }
  try {
    const uint8_t* data = BankDataBlock();
    const size_t size = BankDataSize();
    if (!CheckBankBlock(data, size, error)) return false;
    g_directory = new BankDirectoryView(data, size);
  } catch (const std::bad_alloc&) {
    g_directory = nullptr;
    SetError(error, "no memory for the bank directory");
    return false;
  }
  g_open_count = 1;
  return true;
}

void CloseBankDirectory() {
  if (g_open_count == 0) return;
  if (--g_open_count == 0) {
    delete g_directory;
    g_directory = nullptr;
  }
}

Integer GetBankAnzahl() { return Directory().Count(); }

TBankRecord GetBankByIndex(Integer index) {
  return Directory().RecordAt(index);
}

Integer GetBankIndexByInteger(uint32_t blz) { return Directory().IndexOf(blz); }

Integer GetBankIndexByString(std::string_view text) {
  return Directory().IndexOfText(text);
}

const TBankCheckFields* FindBankCheckFields(std::string_view text) {
  return Directory().CheckFieldsOfText(text);
}

std::string GetBlzByPan(std::string_view text) {
  return Directory().BlzListByPan(text);
}

}  // namespace vel
