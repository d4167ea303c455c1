// The account-check service against the real release of 2013-09-09.
#include "objects/check/vel_check_object.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "base/date_util.h"
#include "base/short_string.h"
#include "objects/check/bank_directory.h"
#include "objects/data/release_data.h"

namespace vel {
namespace {

// Every test gets its own check_class_ built from the linked release, while the bank directory is
// opened once for the whole suite and closed after its last test.
class CheckObjectTest : public ::testing::Test {
 protected:
  // An ASSERT in the static suite setup fails the setup itself, so no test runs against a
  // directory that did not open; the error text is printed with the failure.
  static void SetUpTestSuite() {
    std::string error;
    ASSERT_TRUE(OpenBankDirectory(&error)) << error;
  }
  static void TearDownTestSuite() { CloseBankDirectory(); }

  // objects_ keeps each instance until the fixture is destroyed, so the reference stays valid for
  // the whole test even when later calls grow the vector, because only the owning pointers move.
  // The cast relies on Create returning a TVelCheckObject.
  TVelCheckObject& NewObject() {
    objects_.push_back(check_class_.Create());
    return static_cast<TVelCheckObject&>(*objects_.back());
  }

  // Declared before objects_, so the instances it created are destroyed before it.
  TVelCheckObjectClass check_class_{CurrentRelease()};
  std::vector<std::unique_ptr<TVelBaseObject>> objects_;
};

// Real banks of the release used below:
//   37040044 Commerzbank Koeln, method 13, PAN 24370
//   10060198 Pax-Bank Berlin, method 06, announced for deletion, successor
//            37060193, change mark M
//   10090300 method 09, announced for deletion, no successor
//   15061658 deleted (D), no successor; 25960192 deleted, successor 25060180
TEST_F(CheckObjectTest, TestBlzKto) {
  // The table expects 0 for a valid pair, 13 for a wrong check digit, and -1 for a bank code that
  // is unknown, malformed, or deleted without "+". Blanks before the bank code and an account
  // shorter than ten digits are accepted, but a trailing blank is not.
  struct Case {
    const char* blz;
    const char* kto;
    Integer expected;
  };
  // Method 06 on 1234567890: sum 174, remainder 9, check digit 2, so
  // ...890 is wrong and ...892 right.
  const Case cases[] = {
      {"37040044", "0532013000", 0},
      {"37040044", "532013000", 0},
      {" 37040044", "0532013000", 0},
      {"37040044 ", "0532013000", -1},
      {"37040044+", "0532013000", 0},
      {"10060198", "1234567890", 13},
      {"10060198+", "1234567890", 213},
      {"10060198", "1234567892", 0},
      {"10060198+", "1234567892", 200},
      {"10090300", "123", 3},
      {"10090300+", "123", 103},
      {"10090300", "0", 14},
      {"10090300", "0000000000", 14},
      {"15061658", "1234567892", -1},
      {"15061658+", "1234567892", -2},
      {"25960192", "1", -1},
      {"25960192+", "1", -3},
      {"10020030", "1234567", -1},
      {"9999999", "1", -1},
      {"90000000", "1", -1},
      {"", "", -1},
      {"+", "1", -1},
      {"3704004x", "1", -1},
      {"37040044", "12345678901", 11},
      {"37040044", "12a", 12},
      {"37040044", "", 14},
      {"10060198+", "", 114 + 100},
  };
  // A trailing "+" adds 100 to the result for a bank announced for deletion without a successor,
  // and 200 when it has one. So 13 becomes 213 for 10060198, 3 becomes 103 for 10090300, and the
  // empty account's 14 becomes 114 + 100 = 214. For a deleted bank, "+" turns -1 into -2 without a
  // successor and -3 with one.
  for (const Case& c : cases) {
    EXPECT_EQ(check_class_.TestBlzKto(c.blz, c.kto), c.expected)
        << c.blz << " / " << c.kto;
  }
}

TEST_F(CheckObjectTest, GettersAnswerForDeletedBanksButNotForUnknownCodes) {
  // A plain code yields its method number, also for a deleted bank. An unknown code or one ending
  // in "+" yields -1.
  EXPECT_EQ(check_class_.GetRule("37040044"), 13);
  EXPECT_EQ(check_class_.GetRule("10090300"), 9);
  EXPECT_EQ(check_class_.GetRule("37040044+"), -1);
  EXPECT_EQ(check_class_.GetRule("10020030"), -1);
  EXPECT_NE(check_class_.GetRule("15061658"), -1);

  EXPECT_EQ(check_class_.GetBankName27("37040044"), "Commerzbank K\xF6ln");
  EXPECT_EQ(check_class_.GetBankName58("37040044"), "Commerzbank");
  // A deleted bank still has a 27-character name.
  EXPECT_EQ(check_class_.GetBankName27("15061658"), "Raiffbk Pasewalk-Strasb alt");
  EXPECT_EQ(check_class_.GetBankPlz("85040060"), "01067");
  EXPECT_EQ(check_class_.GetBankOrt("85040060"), "Dresden");
  // Only the length limit is asserted for the 20-character name, not its text.
  EXPECT_LE(check_class_.GetBankName20("37040044").size(), 20u);
  EXPECT_FALSE(check_class_.GetBankName20("37040044").empty());

  // Each name and address getter answers an empty string for an unknown, malformed, "+"-suffixed
  // or empty code.
  for (const char* unknown : {"10020030", "37040044+", "", "abc"}) {
    EXPECT_EQ(check_class_.GetBankName58(unknown), "") << unknown;
    EXPECT_EQ(check_class_.GetBankName27(unknown), "") << unknown;
    EXPECT_EQ(check_class_.GetBankPlz(unknown), "") << unknown;
    EXPECT_EQ(check_class_.GetBankOrt(unknown), "") << unknown;
  }
  for (const char* unknown : {"10020030", "", "abc", "90000000"}) {
    EXPECT_EQ(check_class_.GetBic(unknown), "") << unknown;
  }
}

TEST_F(CheckObjectTest, ChangeDataWithPlus) {
  // With "+", GetBankName20 gives the change data instead of a name, laid out as |mark|three
  // digits|successor|$|. Examples are mark M with successor 37060193 for 10060198, U with 00000000
  // for 10090300, which has no successor, and D with 25060180 for the deleted 25960192. A bank
  // without change data gives an empty string.
  EXPECT_EQ(check_class_.GetBankName20("10060198+"), "|M|001|37060193|$|");
  EXPECT_EQ(check_class_.GetBankName20("10090300+"), "|U|001|00000000|$|");
  EXPECT_EQ(check_class_.GetBankName20("25960192+"), "|D|000|25060180|$|");
  EXPECT_EQ(check_class_.GetBankName20("10020030+"), "");
}

TEST_F(CheckObjectTest, GetBicForms) {
  struct Case {
    const char* text;
    const char* expected;
  };
  // There are three input forms. A bank code, blanks around it allowed, gives its BIC. A bank code
  // with "+" gives its PAN, or empty when it has none. A five-character PAN with "-" gives every
  // bank code carrying it, joined by "+", or empty when there is none or the PAN is not all
  // digits.
  const Case cases[] = {
      {"37040044", "COBADEFF370"},
      {"  37040044 ", "COBADEFF370"},
      {"37040044+", "24370"},
      {"10010010+", "10010"},
      {"85040060+", ""},  // no PAN
      {"29044-", "51230500+51230555"},
      {"24370-", "37040044"},
      {"99999-", ""},
      {"2904x-", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(check_class_.GetBic(c.text), c.expected) << c.text;
  }
  // A PAN of 0 lists every bank without PAN.
  const std::string without_pan = check_class_.GetBic("00000-");
  // The PAN-0 listing holds 85040060, shown above to have no PAN, and not 37040044, whose PAN is
  // 24370.
  EXPECT_NE(without_pan.find("85040060"), std::string::npos);
  EXPECT_EQ(without_pan.find("37040044"), std::string::npos);
}

TEST_F(CheckObjectTest, ErrorMessages) {
  const std::string successor =
      "; BLZ wird demn\xE4" "chst ung\xFCltig; Nachfolge-BLZ bekannt";
  const std::string no_successor =
      "; BLZ wird demn\xE4" "chst ung\xFCltig; keine Nachfolge-BLZ bekannt";
  const std::string wrong = "Kontonummer ist ung\xFCltig (falsche Pr\xFC" "fziffer)";
  struct Case {
    Integer code;
    std::string expected;
  };
  // Codes of 100 or more are an offset of 100 or 200 plus a base code, and the offset picks the
  // suffix. 213 is the text for 13 plus the successor suffix, 113 is the same text with the
  // no-successor suffix, 150 reports base 50 as unknown without a successor, and 300 reports base
  // 100 as unknown with one. -4 has no text of its own.
  const Case cases[] = {
      {0, "Ok"},
      {13, wrong},
      {213, wrong + successor},
      {113, wrong + no_successor},
      {-1, "Bank existiert nicht"},
      {-3, "Bank existiert nicht mehr; Nachfolge-BLZ bekannt"},
      {-999, "Datendatei ist nicht geladen und konnte auch nicht geladen werden"},
      {kCheckBadAnswer, "Server lieferte keine auswertbaren Daten zur\xFC" "ck"},
      {kCheckNoConnection, "Verbindung zum Server konnte nicht hergestellt werden"},
      {18, "Kontonummer muss genau sieben Stellen lang sein"},
      {99, "Unbekannter Fehlercode Nr. 99"},
      {150, "Unbekannter Fehlercode Nr. 50" + no_successor},
      {300, "Unbekannter Fehlercode Nr. 100" + successor},
      {-4, "Unbekannter Fehlercode Nr. -4"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(check_class_.GetErrorMessage(c.code), c.expected) << c.code;
  }
}

TEST_F(CheckObjectTest, VersionTextAndRecord) {
  EXPECT_EQ(check_class_.GetVersion(),
            "Version vom 01.09.13 (BLZ-Stand: 09.09.13) Rev 3");
  // Each text field is read as a short string with its capacity: 8 for the marker, 150 for the
  // signature, 16 for the package name and 48 for the version text, which repeats GetVersion.
  const TVersionRecord record = check_class_.GetVersionRecord();
  EXPECT_EQ(ReadShortString(record.Marker, 8), "TarvoKey");
  EXPECT_EQ(ReadShortString(record.Signature, 150), "");
  EXPECT_EQ(ReadShortString(record.PackageName, 16), "VelObjects");
  EXPECT_EQ(ReadShortString(record.VersionText, 48), check_class_.GetVersion());
  // Copies: the packed fields are not aligned for references.
  EXPECT_EQ(int32_t{record.Year}, 2013);
  EXPECT_EQ(int32_t{record.Quarter}, 3);
  EXPECT_EQ(int32_t{record.Revision}, 3);
  // These dates follow ReleaseInfo's validity rule for quarter 3 of 2013. The first Saturday of
  // September is the 7th, so validity starts on Monday the 9th. The same Monday in December is the
  // 9th, which makes the 8th the last day.
  EXPECT_EQ(double{record.ValidFrom}, EncodeDate(2013, 9, 9));
  EXPECT_EQ(double{record.ValidUntil}, EncodeDate(2013, 12, 8));
  EXPECT_EQ(record.Flag1, 1);
  EXPECT_EQ(record.Flag2, 0);
  EXPECT_EQ(uint16_t{record.MethodEdition}, 2013);
  // Every reserved byte must be zero.
  for (uint8_t byte : record.Reserved) EXPECT_EQ(byte, 0);
}

// The release's method edition picks the methods: bank 21450000 uses
// method C2, which the 2026 edition extends by method 04.
TEST_F(CheckObjectTest, MethodEditionOfTheReleaseDecides) {
  EXPECT_EQ(check_class_.TestBlzKto("21450000", "0076543216"), 13);
  EXPECT_EQ(check_class_.TestBlzKto("21450000", "2394871426"), 0);

  // A copy of the release description that differs only in method_edition is enough to switch
  // editions. The 2026 edition accepts 0076543216 but rejects 0328705282, and the version record
  // reports 2026.
  ReleaseInfo current = CurrentRelease();
  current.method_edition = MethodEdition::k2026;
  const TVelCheckObjectClass class2026(current);
  EXPECT_EQ(class2026.TestBlzKto("21450000", "0076543216"), 0);
  EXPECT_EQ(class2026.TestBlzKto("21450000", "2394871426"), 0);
  EXPECT_EQ(class2026.TestBlzKto("21450000", "0328705282"), 13);
  EXPECT_EQ(uint16_t{class2026.GetVersionRecord().MethodEdition}, 2026);
}

TEST_F(CheckObjectTest, BankIterationSkipsDeletedBanks) {
  TVelCheckObject& object = NewObject();
  std::set<std::string> seen;
  std::string blz = object.GetFirstBank();
  EXPECT_EQ(blz, "10000000");
  while (!blz.empty()) {
    // insert returns false for a code seen before, so any repeat fails here.
    EXPECT_TRUE(seen.insert(blz).second) << blz;
    blz = object.GetNextBank();
  }
  // 4051 bank codes of which 26 are marked deleted.
  EXPECT_EQ(seen.size(), 4025u);
  EXPECT_EQ(seen.count("15061658"), 0u);
  EXPECT_EQ(seen.count("87096214"), 1u);
  // Past the end the iteration keeps answering empty, and GetFirstBank restarts it at the first
  // code.
  EXPECT_EQ(object.GetNextBank(), "");
  EXPECT_EQ(object.GetNextBank(), "");
  EXPECT_EQ(object.GetFirstBank(), "10000000");
}

TEST_F(CheckObjectTest, NameSearch) {
  TVelCheckObject& object = NewObject();
  // Collects every hit of one search: GetFirstMatch starts it, and GetNextMatch continues until an
  // empty code ends it.
  auto all_matches = [&](const std::string& pattern, bool partial) {
    std::vector<std::string> hits;
    for (std::string hit = object.GetFirstMatch(pattern, partial); !hit.empty();
         hit = object.GetNextMatch()) {
      hits.push_back(hit);
    }
    return hits;
  };
  auto contains = [](const std::vector<std::string>& hits, const char* blz) {
    return std::find(hits.begin(), hits.end(), blz) != hits.end();
  };
  // The empty pattern finds every bank not marked deleted, in order.
  const std::vector<std::string> everything = all_matches("", false);
  EXPECT_EQ(everything.size(), 4025u);
  EXPECT_EQ(everything.front(), "10000000");
  EXPECT_TRUE(std::is_sorted(everything.begin(), everything.end()));

  // Two words, whole words, either letter case, umlaut included.
  const auto koeln = all_matches("commerzbank k\xF6ln", false);
  EXPECT_TRUE(contains(koeln, "37040044"));
  for (const std::string& blz : koeln) {
    // Upper-casing the 27-character name with Latin1Upper checks both words regardless of letter
    // case, umlaut included.
    const std::string name = Latin1Upper(check_class_.GetBankName27(blz));
    EXPECT_NE(name.find("COMMERZBANK"), std::string::npos) << blz;
    EXPECT_NE(name.find("K\xD6LN"), std::string::npos) << blz;
  }
  // Part of a word only matches when partial.
  EXPECT_FALSE(contains(all_matches("Commerz", false), "37040044"));
  EXPECT_TRUE(contains(all_matches("Commerz", true), "37040044"));
  // Deleted banks are never found.
  EXPECT_FALSE(contains(all_matches("Pasewalk", true), "15061658"));
  // The full name is searched only with "+": "Bundesbank" is the full name
  // of 10000000, whose short name is "BBk Berlin".
  EXPECT_FALSE(contains(all_matches("Bundesbank", false), "10000000"));
  EXPECT_TRUE(contains(all_matches("Bundesbank+", false), "10000000"));
  // Runs of blanks separate words; an overlong pattern simply finds nothing.
  EXPECT_EQ(all_matches("  commerzbank    k\xF6ln  ", false), koeln);
  EXPECT_TRUE(all_matches(std::string(10000, 'X'), true).empty());
  // Once a search has run out, GetNextMatch keeps answering empty.
  EXPECT_EQ(object.GetNextMatch(), "");
}

TEST_F(CheckObjectTest, FreezeThawContinuesBothIterations) {
  TVelCheckObject& object = NewObject();
  // Both iterations are moved past their first result, so Thaw has to restore positions rather
  // than start new iterations.
  object.GetFirstBank();
  object.GetNextBank();
  object.GetFirstMatch("Sparkasse", true);
  object.GetNextMatch();

  TMemoryStream stream;
  object.Freeze(stream);
  std::unique_ptr<TVelBaseObject> thawed = check_class_.Thaw(stream);
  // Each comparison advances both the thawed and the original instance by one step, so equal
  // answers mean both continue from the same point.
  EXPECT_EQ(thawed->GetNextBank(), object.GetNextBank());
  EXPECT_EQ(thawed->GetNextMatch(), object.GetNextMatch());
  // A further match must still exist. Otherwise both match iterations could already be exhausted,
  // and the comparison above would pass on two empty strings.
  EXPECT_FALSE(object.GetNextMatch().empty());

  // An empty stream thaws to a fresh instance.
  TMemoryStream empty;
  std::unique_ptr<TVelBaseObject> fresh = check_class_.Thaw(empty);
  // A fresh instance starts the bank iteration at the first code and, with no search begun,
  // answers an empty match.
  EXPECT_EQ(fresh->GetNextBank(), "10000000");
  EXPECT_EQ(fresh->GetNextMatch(), "");
}

// Bytes E4, F6, FC and E9 become C4, D6, DC and C9, 0x20 lower like the ASCII letters. DF, F7 and
// FF, digits and blanks stay unchanged.
TEST(Latin1UpperTest, UpperCasesLatin1Letters) {
  EXPECT_EQ(Latin1Upper("abc \xE4\xF6\xFC\xDF\xE9\xF7\xFF 1"),
            "ABC \xC4\xD6\xDC\xDF\xC9\xF7\xFF 1");
}

}  // namespace
}  // namespace vel
