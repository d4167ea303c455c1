// The branch table of the IBAN rules 31 to 35: it names, for the first three
// digits of an account number, the bank code of the branch that keeps the
// account.
#ifndef VEL_OBJECTS_IBAN_BRANCH_TABLE_H_
#define VEL_OBJECTS_IBAN_BRANCH_TABLE_H_

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace vel {

// The table as one text: entries of 21 characters ("100x76020214=76020070":
// 3-digit account prefix, "x", 8-digit former bank code, "=", 8-digit bank
// code of the branch) joined by commas, sorted by prefix. Generated at build
// time from objects/iban/data/branch_table.txt.
extern const char kBranchTableText[];

// The two lists derived from a table text. Immutable after construction;
// any number of threads may look up at once.
class BranchTable {
 public:
  // Splits `text` at the commas into the full list (one element per entry,
  // in order) and derives the prefix list (each entry without its
  // characters 4 to 12, leaving prefix "=" branch bank code). Empty elements
  // are skipped; nothing else is validated here (the build checks the
  // shipped table).
  explicit BranchTable(std::string_view text);

  // The table of the data package, built from kBranchTableText when the
  // package is loaded.
  static const BranchTable& Loaded();

  // The branch bank code for a 3-digit account prefix: the first entry of
  // the prefix list with that prefix; empty when the prefix is absent.
  std::string GetHvbBlz0(std::string_view prefix) const;
  // The branch bank code for the key prefix "x" former bank code in the
  // full list; empty when absent.
  std::string GetHvbBlz1(std::string_view prefix,
                         std::string_view bank_code) const;

  const std::vector<std::string>& full_list() const { return full_list_; }
  const std::vector<std::string>& prefix_list() const { return prefix_list_; }

 private:
  std::vector<std::string> full_list_;
  std::vector<std::string> prefix_list_;
  // Position in prefix_list_ of the first entry of each 3-digit prefix
  // (-1 for none), so that the rules look a prefix up without a scan.
  std::array<int, 1000> first_by_prefix_;
};

// Shorthands for BranchTable::Loaded().GetHvbBlz0 / GetHvbBlz1.
std::string GetHvbBlz0(std::string_view prefix);
std::string GetHvbBlz1(std::string_view prefix, std::string_view bank_code);

}  // namespace vel

#endif  // VEL_OBJECTS_IBAN_BRANCH_TABLE_H_
