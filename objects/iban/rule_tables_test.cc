/*
 * Checks at run time the tables that rule_tables.h sorts and validates at compile time. The tests
 * cover published table sizes, lookup of every entry and of a nearby absent key, sample lookups,
 * including keys of the wrong length, membership of the bank-code and account lists, and the map
 * helpers reporting whether they replaced anything. Each table is only read; only a local string
 * is ever changed.
 */
#include "objects/iban/rule_table_data.h"

#include <string>

#include <gtest/gtest.h>

namespace vel {
namespace {

// Every entry must be found under its own key with its own value, and a
// key next to it must not be found: this catches a wrong sort order or a
// broken search.
template <size_t N>
void ExpectEveryEntryFound(const AccountTable<N>& table) {
  // For each entry the lookup must return its own value. The last character of the key is then
  // stepped to make a neighbour that the search should miss.
  for (const AccountMapping& entry : table.entries()) {
    EXPECT_EQ(table.Find(entry.key), entry.value) << entry.key;
    std::string near(entry.key);
    // The last digit is stepped, with 9 wrapping to 0: "0000000135" gives "0000000136" and "…9"
    // gives "…0". Keys of both forms end in account digits, so the last character is always a
    // digit.
    near.back() = near.back() == '9' ? '0' : static_cast<char>(near.back() + 1);
    // The neighbour may itself be a key of the table, as in tables with runs of nearby accounts.
    // This is checked by a linear scan, and the miss is expected only when it is not a key.
    bool near_is_key = false;
    for (const AccountMapping& other : table.entries()) {
      near_is_key |= other.key == near;
    }
    if (!near_is_key) {
      EXPECT_EQ(table.Find(near), "") << near;
    }
  }
}

TEST(RuleTablesTest, SizesAsPublished) {
  EXPECT_EQ(kRule4Accounts.size(), 10u);
  EXPECT_EQ(kRule5Accounts.size(), 96u);
  EXPECT_EQ(kRule7Accounts.size(), 33u);
  EXPECT_EQ(kRule15Accounts.size(), 12u);
  EXPECT_EQ(kRule17Accounts.size(), 10u);
  EXPECT_EQ(kRule18Accounts.size(), 5u);
  EXPECT_EQ(kRule33Accounts.size(), 5u);
  EXPECT_EQ(kRule52Accounts.size(), 10u);
  EXPECT_EQ(kRule53Accounts.size(), 46u);
  EXPECT_EQ(kRule54Accounts.size(), 55u);
  EXPECT_EQ(kRule5BankCodes.size(), 110u);
  EXPECT_EQ(kRule30Accounts.size(), 113u);
  EXPECT_EQ(kRule39BankCodes.size(), 30u);
}

TEST(RuleTablesTest, EveryEntryIsFound) {
  ExpectEveryEntryFound(kRule4Accounts);
  ExpectEveryEntryFound(kRule5Accounts);
  ExpectEveryEntryFound(kRule6Accounts);
  ExpectEveryEntryFound(kRule7Accounts);
  ExpectEveryEntryFound(kRule10Accounts);
  ExpectEveryEntryFound(kRule11Accounts);
  ExpectEveryEntryFound(kRule15Accounts);
  ExpectEveryEntryFound(kRule17Accounts);
  ExpectEveryEntryFound(kRule18Accounts);
  ExpectEveryEntryFound(kRule24Accounts);
  ExpectEveryEntryFound(kRule33Accounts);
  ExpectEveryEntryFound(kRule34Accounts);
  ExpectEveryEntryFound(kRule35Accounts);
  ExpectEveryEntryFound(kRule49Accounts);
  ExpectEveryEntryFound(kRule51Accounts);
  ExpectEveryEntryFound(kRule52Accounts);
  ExpectEveryEntryFound(kRule53Accounts);
  ExpectEveryEntryFound(kRule54Accounts);
}

TEST(RuleTablesTest, SampleMappings) {
  struct Case {
    std::string_view found;
    std::string_view expected;
  };
  const Case cases[] = {
      {kRule4Accounts.Find("0000000135"), "0990021440"},
      {kRule5Accounts.Find("30040000", "0000000036"), "0261103600"},
      {kRule5Accounts.Find("60040071", "0500500500"), "0512700600"},
      {kRule5Accounts.Find("60040071", "0000000036"), ""},
      {kRule7Accounts.Find("0222220022"), "0002222222"},
      {kRule53Accounts.Find("55050000", "0000035000"), "7401555913"},
      {kRule53Accounts.Find("86050000", "0000004394"), "7461505714"},
      {kRule52Accounts.Find("67220020", "5308810004"), "0002662604"},
      {kRule54Accounts.Find("0045796740"), "0045796743"},
      {kRule54Accounts.Find("0010796740"), "0010796743"},
      {kRule54Accounts.Find("0069796740"), "0069796743"},
      {kRule54Accounts.Find("0030796740"), ""},
      {kRule54Accounts.Find("0049796740"), ""},
      {kRule54Accounts.Find("2210531180"), "0201053180"},
      // Keys of the wrong form are never found.
      {kRule5Accounts.Find("3004000", "0000000036"), ""},
      {kRule5Accounts.Find("30040000", "000000036"), ""},
      {kRule4Accounts.Find("135"), ""},
  };
  // Each case holds the result of a lookup made when the array was built, compared here with its
  // expected view; an empty expected value means absent.
  for (const Case& c : cases) EXPECT_EQ(c.found, c.expected);
}

TEST(RuleTablesTest, Lists) {
  EXPECT_TRUE(kRule5BankCodes.Contains("10080900"));
  EXPECT_TRUE(kRule5BankCodes.Contains("76080053"));
  // A bank code of the right form that is not listed must be reported absent.
  EXPECT_FALSE(kRule5BankCodes.Contains("10040000"));
  EXPECT_TRUE(kRule30Accounts.Contains("0001718190"));
  EXPECT_TRUE(kRule30Accounts.Contains("9999999999"));
  EXPECT_FALSE(kRule30Accounts.Contains("9999999992"));
  EXPECT_TRUE(kRule39BankCodes.Contains("25621327"));
  EXPECT_TRUE(kRule39BankCodes.Contains("29121731"));
  EXPECT_FALSE(kRule39BankCodes.Contains("28020050"));
}

TEST(RuleTablesTest, MapHelpersReplaceOnlyOnAMatch) {
  std::string account = "0000000135";
  EXPECT_TRUE(MapAccount(kRule4Accounts, account));
  EXPECT_EQ(account, "0990021440");
  // The mapped value "0990021440" is not itself a key, so a second application neither matches nor
  // changes the account; one call never chains mappings.
  EXPECT_FALSE(MapAccount(kRule4Accounts, account));
  EXPECT_EQ(account, "0990021440");
  account = "0000000036";
  EXPECT_TRUE(MapBankAccount(kRule5Accounts, "30040000", account));
  EXPECT_EQ(account, "0261103600");
  // The account is now "0261103600", which has no entry under 30040000, so nothing is replaced.
  EXPECT_FALSE(MapBankAccount(kRule5Accounts, "30040000", account));
}

}  // namespace
}  // namespace vel
