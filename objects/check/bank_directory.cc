#include "objects/check/bank_directory.h"

#include <cstdio>
#include <cstring>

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

// The directory opened by OpenBankDirectory, and how often it is open.
BankDirectoryView g_directory;
int g_open_count = 0;

}  // namespace

BankDirectoryView::BankDirectoryView(const uint8_t* data, size_t size)
    : data_(data),
      count_(data == nullptr ? 0
                             : static_cast<Integer>(size / kBankRecordSize)) {}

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

Integer BankDirectoryView::IndexOf(uint32_t blz) const {
  // A code above the probe of positions past the end would make the walk
  // climb forever; no record can carry it.
  if (blz > kProbeAboveTable) return -1;

  Integer position = count_ / 2;
  Integer step = position / 2;
  if (step < 1) step = 1;
  bool found = false;
  bool moved_up_at_one = false;
  bool moved_down_at_one = false;
  while (!found && !(moved_up_at_one && moved_down_at_one)) {
    uint32_t probe;
    if (position < 1) {
      probe = kProbeBelowTable;
    } else if (position > count_) {
      probe = kProbeAboveTable;
    } else {
      probe = BlzAt(position);
    }
    if (probe == blz) {
      found = true;
    } else if (blz > probe) {
      position += step;
      if (step == 1) {
        moved_up_at_one = true;
      } else {
        step /= 2;
      }
    } else {
      position -= step;
      if (step == 1) {
        moved_down_at_one = true;
      } else {
        step /= 2;
      }
    }
  }
  // The codes 0 and 99999999 equal the probes of positions outside the
  // table; such a hit is no record.
  if (!found || position < 1 || position > count_) return -1;
  return position;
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
    const std::string where = "bank record " + std::to_string(i + 1) + ": ";
    if (record.Blz < kLowestBlz || record.Blz > kHighestBlz) {
      SetError(error, where + "bank code " + std::to_string(record.Blz) +
                          " out of range");
      return false;
    }
    if (i > 0 && record.Blz <= previous) {
      SetError(error, where + "bank code " + std::to_string(record.Blz) +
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
      SetError(error, where + "text length beyond its field");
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
  const uint8_t* data = BankDataBlock();
  const size_t size = BankDataSize();
  if (!CheckBankBlock(data, size, error)) return false;
  g_directory = BankDirectoryView(data, size);
  g_open_count = 1;
  return true;
}

void CloseBankDirectory() {
  if (g_open_count == 0) return;
  if (--g_open_count == 0) g_directory = BankDirectoryView();
}

Integer GetBankAnzahl() { return g_directory.Count(); }

TBankRecord GetBankByIndex(Integer index) {
  return g_directory.RecordAt(index);
}

Integer GetBankIndexByInteger(uint32_t blz) { return g_directory.IndexOf(blz); }

Integer GetBankIndexByString(std::string_view text) {
  return g_directory.IndexOfText(text);
}

std::string GetBlzByPan(std::string_view text) {
  return g_directory.BlzListByPan(text);
}

}  // namespace vel
