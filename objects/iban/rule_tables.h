// Constant tables of the IBAN rules: account mappings (old account number to
// new one, keyed by the account or by bank code "x" account) and sorted
// lists of bank codes or account numbers.
//
// Every table is sorted and checked when the program is compiled: keys and
// values must have the documented form and no key may occur twice. Because
// no key occurs twice, the first match of the published table order and the
// only match of the sorted table are the same.
#ifndef VEL_OBJECTS_IBAN_RULE_TABLES_H_
#define VEL_OBJECTS_IBAN_RULE_TABLES_H_

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace vel {

struct AccountMapping {
  std::string_view key;    // 10-digit account, or 8-digit bank code "x" account
  std::string_view value;  // 10-digit account
};

namespace rule_tables_internal {

constexpr bool IsDigits(std::string_view text) {
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

constexpr bool IsAccount(std::string_view text) {
  return text.size() == 10 && IsDigits(text);
}

constexpr bool IsBankAccountKey(std::string_view text) {
  return text.size() == 19 && text[8] == 'x' && IsDigits(text.substr(0, 8)) &&
         IsDigits(text.substr(9));
}

// Fails the compilation (a throw is not a constant expression) when the
// condition does not hold.
constexpr void Require(bool condition) {
  if (!condition) throw "IBAN rule table is malformed";
}

}  // namespace rule_tables_internal

// A mapping table, sorted by key at compile time.
template <size_t N>
class AccountTable {
 public:
  consteval explicit AccountTable(const std::array<AccountMapping, N>& entries)
      : entries_(entries) {
    using namespace rule_tables_internal;
    std::sort(entries_.begin(), entries_.end(),
              [](const AccountMapping& a, const AccountMapping& b) {
                return a.key < b.key;
              });
    for (size_t i = 0; i < N; ++i) {
      Require(IsAccount(entries_[i].value));
      Require(IsAccount(entries_[i].key) ||
              IsBankAccountKey(entries_[i].key));
      if (i > 0) Require(entries_[i - 1].key != entries_[i].key);
    }
  }

  // The value of `key`, or the empty view when the key is absent.
  constexpr std::string_view Find(std::string_view key) const {
    const auto it = std::lower_bound(
        entries_.begin(), entries_.end(), key,
        [](const AccountMapping& entry, std::string_view k) {
          return entry.key < k;
        });
    if (it == entries_.end() || it->key != key) return std::string_view();
    return it->value;
  }

  // The value of bank code "x" account, or the empty view.
  std::string_view Find(std::string_view bank_code,
                        std::string_view account) const {
    if (bank_code.size() != 8 || account.size() != 10) return {};
    char key[19];
    std::copy(bank_code.begin(), bank_code.end(), key);
    key[8] = 'x';
    std::copy(account.begin(), account.end(), key + 9);
    return Find(std::string_view(key, sizeof(key)));
  }

  constexpr size_t size() const { return N; }
  constexpr const std::array<AccountMapping, N>& entries() const {
    return entries_;
  }

 private:
  std::array<AccountMapping, N> entries_;
};

// A set of bank codes (8 digits) or account numbers (10 digits), sorted at
// compile time.
template <size_t N>
class TextSet {
 public:
  consteval TextSet(const std::array<std::string_view, N>& items,
                    size_t item_length)
      : items_(items) {
    using namespace rule_tables_internal;
    std::sort(items_.begin(), items_.end());
    for (size_t i = 0; i < N; ++i) {
      Require(items_[i].size() == item_length && IsDigits(items_[i]));
      if (i > 0) Require(items_[i - 1] != items_[i]);
    }
  }

  constexpr bool Contains(std::string_view item) const {
    return std::binary_search(items_.begin(), items_.end(), item);
  }
  constexpr size_t size() const { return N; }

 private:
  std::array<std::string_view, N> items_;
};

// Applies `table` to `account`: when the account is a key, it becomes the
// key's value. Returns whether it was replaced.
template <size_t N>
bool MapAccount(const AccountTable<N>& table, std::string& account) {
  const std::string_view value = table.Find(account);
  if (value.empty()) return false;
  account.assign(value);
  return true;
}

// The same with the key bank code "x" account.
template <size_t N>
bool MapBankAccount(const AccountTable<N>& table, std::string_view bank_code,
                    std::string& account) {
  const std::string_view value = table.Find(bank_code, account);
  if (value.empty()) return false;
  account.assign(value);
  return true;
}

}  // namespace vel

#endif  // VEL_OBJECTS_IBAN_RULE_TABLES_H_
