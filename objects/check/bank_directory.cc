#include "objects/check/bank_directory.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

#include "objects/data/release_data.h"

namespace vel {

namespace {

// Probe values of positions outside the table: below every bank code and
// above every bank code.
constexpr uint32_t kProbeBelowTable = 0;
constexpr uint32_t kProbeAboveTable = 99999999;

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
    // Every byte is 0x30..0x39 when its high half is 3 and adding 6 keeps
    // it there.
    constexpr uint64_t kHighHalves = 0xF0F0F0F0F0F0F0F0ULL;
    constexpr uint64_t kThrees = 0x3030303030303030ULL;
    constexpr uint64_t kSixes = 0x0606060606060606ULL;
    if ((chunk & kHighHalves) == kThrees &&
        ((chunk + kSixes) & kHighHalves) == kThrees) {
      // Digit values, the first character in the lowest byte; combine
      // neighbours into 2-, 4- and 8-digit numbers.
      uint64_t digits = chunk - kThrees;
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
  keys_.resize(static_cast<size_t>(count_) + 2);
  keys_[0] = kProbeBelowTable;
  for (Integer i = 1; i <= count_; ++i) {
    keys_[i] = ReadBlz(data_ + static_cast<size_t>(i - 1) * kBankRecordSize);
  }
  keys_[static_cast<size_t>(count_) + 1] = kProbeAboveTable;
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
  return keys_[static_cast<size_t>(index)];
}

Integer BankDirectoryView::IndexOf(uint32_t blz) const {
  // A code above the probe of positions past the end would make the walk
  // climb forever; no record can carry it.
  if (blz > kProbeAboveTable || keys_.empty()) return -1;

  // Positions below 1 probe keys_[0], positions above the count probe
  // keys_[count + 1]; the clamp keeps every probe inside the key array.
  const Integer last_slot = count_ + 1;
  const uint32_t* keys = keys_.data();
  Integer position = count_ / 2;
  Integer step = position / 2;
  if (step < 1) step = 1;

  // Steps above 1: move towards the code and halve the step. The direction
  // is chosen without a branch, since it changes at random. These steps
  // never leave 1..count: they add up to less than 2 * (count / 4), which
  // is at most the start position count / 2 and less than count minus it.
  while (step > 1) {
    const uint32_t probe = keys[position];
    if (probe == blz) return position;
    position += blz > probe ? step : -step;
    step /= 2;
  }

  // Step 1: walk record by record until the walk has gone both ways.
  bool moved_up = false;
  bool moved_down = false;
  while (!(moved_up && moved_down)) {
    const uint32_t probe = keys[std::clamp(position, 0, last_slot)];
    if (probe == blz) {
      // The codes 0 and 99999999 equal the probes of positions outside
      // the table; such a hit is no record.
      return position >= 1 && position <= count_ ? position : -1;
    }
    const bool up = blz > probe;
    position += up ? 1 : -1;
    moved_up |= up;
    moved_down |= !up;
  }
  return -1;
}

Integer BankDirectoryView::IndexOfText(std::string_view text) const {
  Integer number;
  if (!TextToInteger(text, &number)) return -1;
  if (number < static_cast<Integer>(kLowestBlz) ||
      number > static_cast<Integer>(kHighestBlz)) {
    return -1;
  }
  return IndexOf(static_cast<uint32_t>(number));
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

std::string GetBlzByPan(std::string_view text) {
  return Directory().BlzListByPan(text);
}

}  // namespace vel
