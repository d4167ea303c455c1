/*
 * Parses the comma-separated branch table into a full list of entries and a shorter prefix list,
 * and indexes the prefix list by its three-digit numeric prefix. One instance built from
 * kBranchTableText is kept as a function-local static and reached through Loaded or the free
 * GetHvbBlz0 and GetHvbBlz1. A lookup by prefix uses the index, and a lookup by prefix and former
 * bank code scans the full list for the first matching key.
 */
#include "objects/iban/branch_table.h"

#include <algorithm>

namespace vel {

namespace {

// The key of an entry is the text before "=", its value the text after.
std::string_view KeyOf(std::string_view entry) {
  // Without '=' find returns npos, so substr takes the whole entry as the key.
  return entry.substr(0, entry.find('='));
}

std::string ValueOf(std::string_view entry) {
  const size_t equals = entry.find('=');
  // An entry without '=' has an empty value, which a caller cannot tell apart from a missing
  // entry.
  if (equals == std::string_view::npos) return std::string();
  return std::string(entry.substr(equals + 1));
}

// The number of a key of exactly three digits, or -1.
int ThreeDigitNumber(std::string_view key) {
  // Keys of any other length are rejected here, so "10" and "1000" go to the scan instead of
  // indexing first_by_prefix_.
  if (key.size() != 3) return -1;
  int number = 0;
  for (char c : key) {
    if (c < '0' || c > '9') return -1;
    number = number * 10 + (c - '0');
  }
  return number;
}

// First entry of `list` whose key equals `key`, or empty.
std::string FindFirst(const std::vector<std::string>& list,
                      std::string_view key) {
  for (const std::string& entry : list) {
    // The first match wins, so the earliest entry with a key decides.
    if (KeyOf(entry) == key) return ValueOf(entry);
  }
  return std::string();
}

// Built when the data package is loaded, before any rule can run.
const BranchTable& loaded_at_start = BranchTable::Loaded();

}  // namespace

BranchTable::BranchTable(std::string_view text) {
  while (!text.empty()) {
    const size_t comma = text.find(',');
    const std::string_view entry = text.substr(0, comma);
    // Empty pieces from ",," or from a leading or trailing comma are skipped and never become
    // entries.
    if (!entry.empty()) full_list_.emplace_back(entry);
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  prefix_list_.reserve(full_list_.size());
  for (const std::string& entry : full_list_) {
    std::string shortened = entry;
    if (shortened.size() > 3) {
      // Removes characters 4 to 12 (counted from 1), so "100x76020214=76020070" becomes
      // "100=76020070". A shorter entry loses whatever lies past its third character, up to nine
      // characters.
      shortened.erase(3, std::min<size_t>(9, shortened.size() - 3));
    }
    prefix_list_.push_back(std::move(shortened));
  }
  first_by_prefix_.fill(-1);
  for (size_t i = 0; i < prefix_list_.size(); ++i) {
    const int number = ThreeDigitNumber(KeyOf(prefix_list_[i]));
    // Only the first entry of each prefix is recorded, which matches the first-match rule of
    // FindFirst.
    if (number >= 0 && first_by_prefix_[number] < 0) {
      first_by_prefix_[number] = static_cast<int>(i);
    }
  }
}

const BranchTable& BranchTable::Loaded() {
  // Built on the first call; C++ runs the initialization of a function-local static once, even
  // when several threads call at the same time.
  static const BranchTable table(kBranchTableText);
  return table;
}

std::string BranchTable::GetHvbBlz0(std::string_view prefix) const {
  const int number = ThreeDigitNumber(prefix);
  if (number >= 0) {
    const int index = first_by_prefix_[number];
    // A three-digit prefix is looked up through the index and its value is read from prefix_list_,
    // so "100" yields "76020070" without a scan.
    return index < 0 ? std::string() : ValueOf(prefix_list_[index]);
  }
  // A prefix that is not three digits falls back to a scan of the prefix list; "12" can match an
  // entry "12=" and then returns its empty value.
  return FindFirst(prefix_list_, prefix);
}

std::string BranchTable::GetHvbBlz1(std::string_view prefix,
                                    std::string_view bank_code) const {
  std::string key(prefix);
  // Builds the key as prefix, "x" and bank code, for example "100x76020214", to compare with the
  // text before '=' of each full entry.
  key.push_back('x');
  key.append(bank_code);
  return FindFirst(full_list_, key);
}

std::string GetHvbBlz0(std::string_view prefix) {
  return BranchTable::Loaded().GetHvbBlz0(prefix);
}

std::string GetHvbBlz1(std::string_view prefix, std::string_view bank_code) {
  return BranchTable::Loaded().GetHvbBlz1(prefix, bank_code);
}

}  // namespace vel
