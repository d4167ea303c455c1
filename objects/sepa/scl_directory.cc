#include "objects/sepa/scl_directory.h"

#include <atomic>

#include "objects/data/release_data.h"

namespace vel {

namespace {

// The directory of the linked release while it is open. Plain pointer and
// count, constant-initialised, so the package needs no destructor.
std::atomic<const uint8_t*> g_data{nullptr};
std::atomic<size_t> g_size{0};
int g_open_count = 0;

SclDirectoryView OpenView() {
  return SclDirectoryView(g_data.load(std::memory_order_acquire),
                          g_size.load(std::memory_order_acquire));
}

bool IsBicCharacter(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool Refuse(std::string* error, Integer index, const std::string& what) {
  if (error != nullptr) *error = "record " + std::to_string(index) + ": " + what;
  return false;
}

}  // namespace

TSclRecord SclDirectoryView::RecordAt(Integer index) const {
  if (index < 1 || index > count_) return TSclRecord{};
  return DecodeSclRecord(data_ + static_cast<size_t>(index - 1) * kSclRecordSize);
}

Integer SclDirectoryView::IndexOf(std::string_view bic) const {
  Integer low = 0;
  Integer high = count_;
  while (low < high) {
    const Integer middle = low + (high - low) / 2;
    const std::string_view key =
        SclBicAt(data_ + static_cast<size_t>(middle) * kSclRecordSize);
    const int order = key.compare(bic);
    if (order == 0) return middle + 1;
    if (order < 0) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  return 0;
}

bool CheckSclBlock(const uint8_t* data, size_t size, std::string* error) {
  if (size % kSclRecordSize != 0) {
    if (error != nullptr) {
      *error = "size " + std::to_string(size) + " is not a multiple of " +
               std::to_string(kSclRecordSize);
    }
    return false;
  }
  const SclDirectoryView view(data, size);
  std::string_view previous;
  for (Integer i = 1; i <= view.Count(); ++i) {
    const uint8_t* bytes = data + static_cast<size_t>(i - 1) * kSclRecordSize;
    const TSclRecord r = DecodeSclRecord(bytes);
    const std::string_view bic = SclBicAt(bytes);
    if (r.Bic[0] != kSclBicLength) return Refuse(error, i, "BIC is not 11 characters");
    for (char c : bic) {
      if (!IsBicCharacter(static_cast<unsigned char>(c))) {
        return Refuse(error, i, "BIC holds a character other than A-Z, 0-9");
      }
    }
    if (i > 1 && !(previous < bic)) {
      return Refuse(error, i, "BIC " + std::string(bic) + " is not above the one before");
    }
    previous = bic;
    if (r.Name[0] == 0 || r.Name[0] > kSclNameLength) {
      return Refuse(error, i, "name length out of 1..100");
    }
    for (uint8_t flag : {r.Sct, r.Sdd, r.B2b, r.Cor1}) {
      if (flag > 1) return Refuse(error, i, "scheme flag other than 0 or 1");
    }
    for (uint8_t b : r.Reserved1) {
      if (b != 0) return Refuse(error, i, "reserved bytes not zero");
    }
    for (uint8_t b : r.Reserved2) {
      if (b != 0) return Refuse(error, i, "reserved bytes not zero");
    }
  }
  return true;
}

bool OpenSclDirectory(std::string* error) {
  if (g_open_count > 0) {
    ++g_open_count;
    return true;
  }
  const uint8_t* data = SclDataBlock();
  const size_t size = SclDataSize();
  if (!CheckSclBlock(data, size, error)) return false;
  g_data.store(data, std::memory_order_release);
  g_size.store(size, std::memory_order_release);
  g_open_count = 1;
  return true;
}

void CloseSclDirectory() {
  if (g_open_count == 0 || --g_open_count > 0) return;
  g_size.store(0, std::memory_order_release);
  g_data.store(nullptr, std::memory_order_release);
}

Integer GetSclAnzahl() { return OpenView().Count(); }

TSclRecord GetSclByIndex(Integer index) { return OpenView().RecordAt(index); }

Integer GetSclIndexByBic(std::string_view bic) { return OpenView().IndexOf(bic); }

}  // namespace vel
