/*
 * Builds and serves BIC lookups over the clearer directory block. OpenSclDirectory checks the
 * linked release block with CheckSclBlock and only then publishes a SclDirectoryView in g_view.
 * The free lookups read that pointer and answer as an empty directory while it is null. The view
 * reads the raw block in place and adds an open-addressing table from packed BIC numbers to
 * 1-based record indexes. Openings are counted in g_open_count, so only the CloseSclDirectory that
 * balances the first opening deletes the view.
 */
#include "objects/sepa/scl_directory.h"

#include <atomic>

#include "objects/data/release_data.h"

namespace vel {

namespace {

// The directory of the linked release while it is open: a heap view
// behind a plain pointer, constant-initialised, so the package needs no
// destructor; an empty view while it is closed.
std::atomic<const SclDirectoryView*> g_view{nullptr};
// Number of unmatched OpenSclDirectory calls; a plain int, since the header requires opening and
// closing never to run alongside a lookup.
int g_open_count = 0;

const SclDirectoryView* OpenView() { return g_view.load(std::memory_order_acquire); }

bool IsBicCharacter(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// Fills `error` as "record N: what" and returns false, so each check in CheckSclBlock refuses in
// one statement.
bool Refuse(std::string* error, Integer index, const std::string& what) {
  if (error != nullptr) *error = "record " + std::to_string(index) + ": " + what;
  return false;
}

}  // namespace

SclDirectoryView::SclDirectoryView(const uint8_t* data, size_t size)
    : data_(data), count_(static_cast<Integer>(size / kSclRecordSize)) {
  // The table size is the smallest power of two from 16 up that is at least twice the record
  // count. This keeps the table at most half full, so probing always reaches an empty slot. Three
  // records give 16 slots; 48020 records need 96040 and give 131072.
  size_t slots = 16;
  while (slots < 2 * static_cast<size_t>(count_)) slots *= 2;
  slot_keys_.assign(slots, 0);
  slot_indexes_.assign(slots, 0);
  // Records are numbered from 1 so that index 0 can mean "not found" in slot_indexes_ and IndexOf.
  for (Integer i = 1; i <= count_; ++i) {
    const uint64_t key = PackBic(SclBicAt(data_ + static_cast<size_t>(i - 1) * kSclRecordSize));
    if (key == 0) continue;  // not findable; CheckSclBlock refuses such blocks
    size_t slot = SlotOf(key);
    // Linear probing: step to the next slot, wrapping through the mask, until an empty slot or the
    // same key turns up.
    while (slot_keys_[slot] != 0 && slot_keys_[slot] != key) {
      slot = (slot + 1) & (slots - 1);
    }
    if (slot_keys_[slot] == key) continue;  // the first record of a BIC wins
    slot_keys_[slot] = key;
    slot_indexes_[slot] = static_cast<uint32_t>(i);
  }
}

uint64_t SclDirectoryView::PackBic(std::string_view bic) {
  // An empty or over-long text gives 0, the key reserved for empty slots.
  if (bic.empty() || bic.size() > kSclBicLength) return 0;
  uint64_t key = 0;
  // Always 11 digits: a missing character counts 0 and a present one 1..36, so a short BIC never
  // equals a longer one, and 37^11 still fits in 64 bits. A non-empty valid BIC has a first digit
  // of at least 1, so its key is never 0.
  for (size_t i = 0; i < kSclBicLength; ++i) {
    uint64_t digit = 0;
    if (i < bic.size()) {
      const char c = bic[i];
      if (c >= 'A' && c <= 'Z') {
        digit = static_cast<uint64_t>(c - 'A') + 11;
      } else if (c >= '0' && c <= '9') {
        digit = static_cast<uint64_t>(c - '0') + 1;
      } else {
        return 0;
      }
    }
    key = key * 37 + digit;
  }
  return key;
}

size_t SclDirectoryView::SlotOf(uint64_t key) const {
  // Fibonacci hashing onto the power-of-two table.
  const uint64_t mixed = key * 0x9E3779B97F4A7C15ULL;
  // The upper half of the product is taken because its bits depend on all bits of the key; the
  // mask cuts it to the table size.
  return static_cast<size_t>(mixed >> 32) & (slot_keys_.size() - 1);
}

TSclRecord SclDirectoryView::RecordAt(Integer index) const {
  // An out-of-range index gives a value-initialised, all-zero record instead of reading outside
  // the block.
  if (index < 1 || index > count_) return TSclRecord{};
  return DecodeSclRecord(data_ + static_cast<size_t>(index - 1) * kSclRecordSize);
}

Integer SclDirectoryView::IndexOf(std::string_view bic) const {
  const uint64_t key = PackBic(bic);
  // A default view has no slots; the empty check keeps the mask from being built from a size of
  // zero.
  if (key == 0 || slot_keys_.empty()) return 0;
  for (size_t slot = SlotOf(key);; slot = (slot + 1) & (slot_keys_.size() - 1)) {
    // Packing is one-to-one, so equal numbers are equal BICs.
    if (slot_keys_[slot] == key) return static_cast<Integer>(slot_indexes_[slot]);
    // An empty slot ends the probe chain, so the BIC is absent. The loop always ends, because at
    // least half of the slots stay empty.
    if (slot_keys_[slot] == 0) return 0;
  }
}

bool CheckSclBlock(const uint8_t* data, size_t size, std::string* error) {
  if (size % kSclRecordSize != 0) {
    if (error != nullptr) {
      *error = "size " + std::to_string(size) + " is not a multiple of " +
               std::to_string(kSclRecordSize);
    }
    return false;
  }
  const size_t count = size / kSclRecordSize;
  std::string_view previous;
  for (Integer i = 1; i <= static_cast<Integer>(count); ++i) {
    const uint8_t* bytes = data + static_cast<size_t>(i - 1) * kSclRecordSize;
    const TSclRecord r = DecodeSclRecord(bytes);
    const std::string_view bic = SclBicAt(bytes);
    if (r.Bic[0] != kSclBicLength) return Refuse(error, i, "BIC is not 11 characters");
    for (char c : bic) {
      if (!IsBicCharacter(static_cast<unsigned char>(c))) {
        return Refuse(error, i, "BIC holds a character other than A-Z, 0-9");
      }
    }
    // String views compare byte by byte, so strictly ascending order also rules out duplicate
    // BICs, which the view would resolve by keeping the first.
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
  // The view is published only after a successful check. The release store lets lookups that
  // acquire the pointer see the finished table.
  g_view.store(new SclDirectoryView(data, size), std::memory_order_release);
  g_open_count = 1;
  return true;
}

void CloseSclDirectory() {
  // An unmatched close does nothing; only the call that brings the count to 0 frees the view.
  if (g_open_count == 0 || --g_open_count > 0) return;
  delete g_view.exchange(nullptr, std::memory_order_acq_rel);
}

Integer GetSclAnzahl() {
  const SclDirectoryView* view = OpenView();
  return view != nullptr ? view->Count() : 0;
}

TSclRecord GetSclByIndex(Integer index) {
  const SclDirectoryView* view = OpenView();
  return view != nullptr ? view->RecordAt(index) : TSclRecord{};
}

Integer GetSclIndexByBic(std::string_view bic) {
  const SclDirectoryView* view = OpenView();
  return view != nullptr ? view->IndexOf(bic) : 0;
}

}  // namespace vel
