/*
 * Checks the loaded table against the shipped data file read directly, then the derivation of the
 * prefix list, the shape of the shipped table and both lookups. The lookups are also tried with
 * unknown or malformed prefixes and on a hand-made table with empty, short and duplicate entries.
 */
#include "objects/iban/branch_table.h"

#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace vel {
namespace {

// The entries of the shipped data file, read here independently of the
// build's generator.
std::vector<std::string> EntriesOfDataFile() {
  // VEL_SOURCE_DIR points the test at the source tree; without it the path is taken relative to
  // the working directory.
  const char* source_dir = std::getenv("VEL_SOURCE_DIR");
  const std::string root = source_dir != nullptr ? source_dir : ".";
  std::ifstream in(root + "/objects/iban/data/branch_table.txt");
  std::vector<std::string> entries;
  std::string line;
  while (std::getline(in, line)) {
    // Blank lines and lines starting with '#' are not entries.
    if (line.empty() || line[0] == '#') continue;
    entries.push_back(line);
  }
  return entries;
}

TEST(BranchTableTest, LoadedTableHoldsEveryEntryOfTheDataFileInOrder) {
  const std::vector<std::string> expected = EntriesOfDataFile();
  // An unreadable file yields no entries, so this count check fails first with a clear message
  // instead of a confusing list mismatch.
  ASSERT_EQ(expected.size(), 459u) << "data file not found or changed";
  EXPECT_EQ(BranchTable::Loaded().full_list(), expected);
}

TEST(BranchTableTest, PrefixListDropsFormerBankCode) {
  const BranchTable& table = BranchTable::Loaded();
  ASSERT_EQ(table.prefix_list().size(), table.full_list().size());
  for (size_t i = 0; i < table.full_list().size(); ++i) {
    const std::string& full = table.full_list()[i];
    // full.substr(12) starts at the '=', so this matches the constructor's removal of characters 4
    // to 12.
    EXPECT_EQ(table.prefix_list()[i], full.substr(0, 3) + full.substr(12));
  }
}

TEST(BranchTableTest, ShapeOfTheShippedTable) {
  std::set<std::string> prefixes, former, branches;
  std::map<std::string, int> prefixes_per_branch;
  for (const std::string& entry : BranchTable::Loaded().full_list()) {
    ASSERT_EQ(entry.size(), 21u) << entry;
    prefixes.insert(entry.substr(0, 3));
    former.insert(entry.substr(4, 8));
    branches.insert(entry.substr(13, 8));
    ++prefixes_per_branch[entry.substr(13, 8)];
  }
  // There are 459 entries but 458 distinct prefixes, so one prefix occurs twice with different
  // former bank codes.
  EXPECT_EQ(prefixes.size(), 458u);
  EXPECT_EQ(*prefixes.begin(), "100");
  EXPECT_EQ(*prefixes.rbegin(), "798");
  EXPECT_EQ(former.size(), 33u);
  EXPECT_EQ(branches.size(), 91u);
  EXPECT_EQ(prefixes_per_branch["70020270"], 110);
}

TEST(BranchTableTest, LookupByPrefix) {
  struct Case {
    const char* prefix;
    const char* branch;
  };
  const Case cases[] = {
      {"167", "74320073"}, {"100", "76020070"}, {"101", "10020890"},
      {"798", "70020270"}, {"099", ""},         {"799", ""},
      {"", ""},            {"10", ""},          {"1000", ""},
      {"1x0", ""},
  };
  // "099" and "799" lie just outside the shipped range 100 to 798, and "1x0" has three characters
  // that are not all digits, so it goes through the scan.
  for (const Case& c : cases) {
    EXPECT_EQ(GetHvbBlz0(c.prefix), c.branch) << "'" << c.prefix << "'";
  }
}

TEST(BranchTableTest, LookupByPrefixAndFormerBankCode) {
  EXPECT_EQ(GetHvbBlz1("167", "75020314"), "74320073");
  EXPECT_EQ(GetHvbBlz1("167", "74320307"), "74320073");
  EXPECT_EQ(GetHvbBlz1("100", "76020214"), "76020070");
  EXPECT_EQ(GetHvbBlz1("100", "76020215"), "");
  EXPECT_EQ(GetHvbBlz1("099", "76020214"), "");
}

TEST(BranchTableTest, FirstEntryOfAPrefixWinsAndOddTextsAreSafe) {
  const BranchTable table(
      ",500x11111111=22222222,,500x33333333=44444444,ab,7,"
      "600x55555555=66666666,12=34");
  // Six entries remain: the empty pieces are dropped, but the malformed "ab" and "7" are kept.
  EXPECT_EQ(table.full_list().size(), 6u);
  // The first entry with prefix 500 wins for GetHvbBlz0, while GetHvbBlz1 still finds the second
  // entry by its former bank code.
  EXPECT_EQ(table.GetHvbBlz0("500"), "22222222");
  EXPECT_EQ(table.GetHvbBlz1("500", "33333333"), "44444444");
  EXPECT_EQ(table.GetHvbBlz0("600"), "66666666");
  // A short entry loses what lies in characters 4 to 12, as any entry.
  EXPECT_EQ(table.prefix_list()[2], "ab");
  EXPECT_EQ(table.prefix_list()[5], "12=");
  // "12" is scanned and finds the entry "12=", whose value is empty.
  EXPECT_EQ(table.GetHvbBlz0("12"), "");
  EXPECT_EQ(table.GetHvbBlz0("ab"), "");
  EXPECT_EQ(BranchTable("").full_list().size(), 0u);
  EXPECT_EQ(BranchTable("").GetHvbBlz0("500"), "");
}

}  // namespace
}  // namespace vel
