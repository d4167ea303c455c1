/*
 * Tests the DTAUS service end to end. A fixture gives each test its own temporary directory, a
 * package manager with a fake account-check class registered under the account-check name, and a
 * class object whose today is fixed. Most tests open a file with CreateFile, add records with
 * WriteFile and finish with CloseFile, then compare the written bytes with record strings built by
 * hand. Later groups cover CheckFile and its "*A" to "*D" queries, write failures forced through a
 * file-size rlimit, and Freeze followed by Thaw of an instance that has a file open.
 */
#include "objects/dtaus/dtaus_object.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "base/stream.h"
#include "objects/context/context.h"
#include "objects/dtaus/dtaus_record.h"
#include "objects/dtaus/dtaus_text.h"

namespace vel {
namespace {

namespace fs = std::filesystem;

// Stands in for the account check: a few fixed answers by bank code and
// account number, everything else valid (0).
class FakeCheckClass : public TVelBaseObjectClass {
 public:
  // Tests the bank code before the account, so "00000000" gives -1 whatever the account is.
  // Accounts arrive padded to ten digits, which is why "13" passed to CreateFile or WriteFile
  // matches "0000000013". Each call is counted so that tests can tell whether the account test ran
  // at all.
  Integer TestBlzKto(const std::string& blz, const std::string& kto) const override {
    ++calls;
    if (blz == "00000000") return -1;
    if (blz == "11111111") return -2;
    if (kto == "0000000013") return 13;
    if (kto == "0000000011") return 11;
    if (kto == "0000000010") return 10;
    if (kto == "0000000004") return 4;
    return 0;
  }
  // Appends the code to a fixed prefix, so the expected texts in the tests can name the code that
  // caused a refusal.
  std::string GetErrorMessage(Integer code) const override {
    return "Pr\xFC" "fergebnis " + std::to_string(code);
  }
  // Mutable because TestBlzKto is const and still has to count its calls.
  mutable int calls = 0;
};

// Reads in binary mode so that the bytes are compared exactly as written, with no newline
// translation.
std::string ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string Blanks(size_t n) { return std::string(n, ' '); }

// Currency holds value * 10000, so 2 * kEuro + 5000 is 2.50 and 500 is five cents.
constexpr Currency kEuro = 10000;  // one euro as Currency

class DtausObjectTest : public testing::Test {
 protected:
  // The directory name joins the process id and the test name, so tests running at the same time
  // or one after another never share files; remove_all first clears what an aborted earlier run
  // left behind.
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("dtaus_object_" + std::to_string(getpid()) + "_" +
            testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    manager_ = std::make_unique<TVelPackageObject>((dir_ / "no.conf").string());
    // The fake is registered under the account-check name, so instances made by velclass_ find it
    // and build their account checker from it.
    manager_->RegisterVelClass(kAccountCheckClassName, &check_class_);
    // The lambda reads manager_ each time it is called, so the class object sees the manager that
    // SetUp has just built.
    velclass_ = std::make_unique<TVelDtausObjectClass>(
        [this] { return manager_.get(); }, [] { return TDtausDate{2013, 9, 9}; });
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  std::unique_ptr<TVelBaseObject> NewObject() const { return velclass_->Create(); }

  // Opens a credit-transfer file of "FIRMA" at 10020030 / 12345.
  void OpenCredit(TVelBaseObject& o, const std::string& path, Integer check = 1) {
    ASSERT_EQ(o.CreateFile(path, "10020030", "12345", "Firma", "77", kDtausCredit, check, 3),
              0)
        << o.GetLastError();
  }

  fs::path dir_;
  // Declared before manager_, so it is destroyed after the manager that holds a pointer to it;
  // velclass_, declared last, is destroyed first.
  FakeCheckClass check_class_;
  std::unique_ptr<TVelPackageObject> manager_;
  std::unique_ptr<TVelDtausObjectClass> velclass_;
};

// The expected 128-byte A record of OpenCredit: the name upper-cased and padded to 27 characters,
// the account padded to ten digits, the reference "77" padded to ten, the creation date and the
// execution date three days later. The final '1' is the flag that the currency test reads at byte
// 127.
const std::string kARecordFirma = "0128AGK1002003000000000FIRMA" + Blanks(22) + "090913" +
                                  Blanks(4) + "0000012345" + "0000000077" + Blanks(15) +
                                  "12092013" + Blanks(24) + "1";

// With no payments the file is the A record plus an E record whose count and four sums are all
// zero: 128 + 128 bytes.
TEST_F(DtausObjectTest, FileWithoutPaymentsIsTwoBlocks) {
  auto o = NewObject();
  OpenCredit(*o, Path("leer.dta"));
  EXPECT_EQ(o->GetLastError(), "Ok");
  EXPECT_EQ(o->CloseFile(), 0);
  EXPECT_EQ(o->GetLastError(), "Ok");
  // 5 + 5 + 7 + 60 + 51 = 128 bytes: the E record type, blanks, a seven-digit count, the four zero
  // sums of widths 13, 17, 17 and 13, and blanks.
  const std::string e = "0128E" + Blanks(5) + "0000000" + std::string(13 + 17 + 17 + 13, '0') +
                        Blanks(51);
  EXPECT_EQ(ReadFileBytes(Path("leer.dta")), kARecordFirma + e);
}

// One payment of 1234 * kEuro + 5600, that is 12345600 Currency, 1234.56 and so 123456 cents. The
// blanks in "200 200 30" are dropped, giving 20020030.
TEST_F(DtausObjectTest, CreditTransferFileBytes) {
  auto o = NewObject();
  OpenCredit(*o, Path("a.dta"));
  ASSERT_EQ(o->WriteFile("200 200 30", "54321", "Empf\xE4nger", "Rechnung 4711", "99", 51, 0,
                         1234 * kEuro + 5600),
            0);
  ASSERT_EQ(o->CloseFile(), 0);
  // With no extension parts the C record is 187 bytes long, padded out to two 128-byte blocks. The
  // payee and purpose texts are upper-cased, and the umlaut of the payee name comes out as '[' in
  // the DTAUS character set.
  const std::string c =
      std::string("0187C") + "10020030" + "20020030" + "0000054321" + "0000000000990" + "51" +
      "000" + " " + "00000000000" + "10020030" + "0000012345" + "00000123456" + Blanks(3) +
      "EMPF[NGER" + Blanks(18) + Blanks(8) + "FIRMA" + Blanks(22) + "RECHNUNG 4711" +
      Blanks(14) + "1" + Blanks(2) + "00" + Blanks(69);
  // The E record holds count 1, a zero sum for the other-currency field, account sum 54321,
  // bank-code sum 20020030 and amount sum 123456 cents.
  const std::string e = "0128E" + Blanks(5) + "0000001" + "0000000000000" +
                        "00000000000054321" + "00000000020020030" + "0000000123456" +
                        Blanks(51);
  EXPECT_EQ(ReadFileBytes(Path("a.dta")), kARecordFirma + c + e);
}

// The 40-character payee name leaves 13 characters for one extension part. The 378-character
// purpose fills 27 + 13 * 27 characters, so 13 parts. The 30-character own name leaves 3
// characters for one part. That makes 15 parts and a length of 187 + 15 * 29 = 622. Two parts
// share the second block and the other 13 fill blocks of four, so the record takes 2 + 4 = 6
// blocks, 768 bytes, and the E record starts at 128 + 768 = 896.
TEST_F(DtausObjectTest, FifteenExtensionPartsMakeA622ByteRecord) {
  auto o = NewObject();
  ASSERT_EQ(o->CreateFile(Path("lang.dta"), "10020030", "12345", std::string(30, 'o'), "",
                          kDtausCredit, 0, 0),
            0);
  ASSERT_EQ(o->WriteFile("20020030", "54321", std::string(40, 'n'), std::string(378, 'p'), "",
                         51, 0, kEuro),
            0);
  ASSERT_EQ(o->CloseFile(), 0);
  const std::string bytes = ReadFileBytes(Path("lang.dta"));
  ASSERT_EQ(bytes.size(), 128u + 6 * 128 + 128);
  const std::string c = bytes.substr(128, 768);
  EXPECT_EQ(c.substr(0, 4), "0622");
  EXPECT_EQ(c.substr(185, 2), "15");
  // The first part holds the rest of the payee name (type "01"); the purposes (type "02") follow
  // 29 bytes further on each.
  EXPECT_EQ(c.substr(187, 2), "01");
  EXPECT_EQ(c.substr(187 + 29, 2), "02");
  EXPECT_EQ(c.substr(640, 29), "03" + std::string(3, 'O') + Blanks(24));  // sixth block
  EXPECT_EQ(bytes.substr(896, 5), "0128E");
}

// The own name is trimmed of leading and trailing blanks, upper-cased and mapped to the DTAUS
// characters. It appears both in the A record at byte 23 and in the own-name field of each C
// record, which starts its second block.
TEST_F(DtausObjectTest, OwnNameIsConvertedToTheDtausCharacterSet) {
  auto o = NewObject();
  ASSERT_EQ(o->CreateFile(Path("b.dta"), "10020030", "12345",
                          "  S\xFC\xDF" "e \xD6le & B\xE4" "ckerei  ", "", kDtausDebit, 0, 0),
            0);
  ASSERT_EQ(o->WriteFile("20020030", "54321", "x", "", "", 5, 0, kEuro), 0);
  ASSERT_EQ(o->CloseFile(), 0);
  const std::string bytes = ReadFileBytes(Path("b.dta"));
  EXPECT_EQ(bytes.substr(23, 27), TextField("S]~E \\LE & B[CKEREI", 27));
  EXPECT_EQ(bytes.substr(128 + 128, 27), TextField("S]~E \\LE & B[CKEREI", 27));
}

// Credit transfers take the keys 51, 53, 54 and 56, direct debits take 04 and 05. A refused record
// is neither written nor counted, so "*A" answers "0" and the file keeps its 256 bytes instead of
// 512. The key is shown with two digits, a negative one as "-05".
TEST_F(DtausObjectTest, TextKeysMustMatchTheFileType) {
  struct Case {
    Integer type;
    Integer key;
    Integer result;
    const char* last_error;
  } const cases[] = {
      {kDtausCredit, 51, 0, "Ok"},
      {kDtausCredit, 53, 0, "Ok"},
      {kDtausCredit, 54, 0, "Ok"},
      {kDtausCredit, 56, 0, "Ok"},
      {kDtausCredit, 4, 412, "Ung\xFCltiger Textschl\xFCssel: 04"},
      {kDtausCredit, 52, 412, "Ung\xFCltiger Textschl\xFCssel: 52"},
      {kDtausDebit, 4, 0, "Ok"},
      {kDtausDebit, 5, 0, "Ok"},
      {kDtausDebit, 51, 412, "Ung\xFCltiger Textschl\xFCssel: 51"},
      {kDtausDebit, 0, 412, "Ung\xFCltiger Textschl\xFCssel: 00"},
      {kDtausDebit, -5, 412, "Ung\xFCltiger Textschl\xFCssel: -05"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << " key " << c.key);
    auto o = NewObject();
    ASSERT_EQ(o->CreateFile(Path("k.dta"), "10020030", "12345", "F", "", c.type, 0, 0), 0);
    EXPECT_EQ(o->WriteFile("20020030", "54321", "x", "", "", c.key, 0, kEuro), c.result);
    EXPECT_EQ(o->GetLastError(), c.last_error);
    EXPECT_EQ(o->CheckFile("*A"), 0);
    EXPECT_EQ(o->GetLastError(), c.result == 0 ? "1" : "0");
    EXPECT_EQ(o->CloseFile(), 0);
    EXPECT_EQ(fs::file_size(Path("k.dta")), c.result == 0 ? 512u : 256u);
  }
}

// The amount is Currency / 100, rounded half to even: 12350 is 123.5 cents and gives 124, 12250 is
// 122.5 cents and gives 122. The allowed cents run from 0 to 2^31 - 1, so 214748364750 rounds up
// to 2^31 cents and is refused, while -49 rounds to zero cents and is accepted.
TEST_F(DtausObjectTest, AmountsAreRoundedToCentsAndRefusedOutsideTheCentRange) {
  struct Case {
    Currency amount;
    Integer result;
    const char* field;  // positions 80-90 of the C record
  } const cases[] = {
      {0, 0, "00000000000"},
      {12345, 0, "00000000123"},                 // 1.2345 -> 123 cents
      {12350, 0, "00000000124"},                 // 123.5 cents, tie to even
      {12250, 0, "00000000122"},                 // 122.5 cents, tie to even
      {12251, 0, "00000000123"},
      {2147483647LL * 100, 0, "02147483647"},    // largest amount
      {2147483647LL * 100 + 49, 0, "02147483647"},
      {2147483647LL * 100 + 50, 415, nullptr},   // rounds to 2^31 cents
      {2147483648LL * 100, 415, nullptr},
      {4294967295LL * 100, 415, nullptr},        // largest C amount
      {-100, 415, nullptr},
      {-49, 0, "00000000000"},                   // rounds to zero cents
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "amount " << c.amount);
    auto o = NewObject();
    OpenCredit(*o, Path("betrag.dta"));
    EXPECT_EQ(o->WriteFile("20020030", "54321", "x", "", "", 51, 0, c.amount), c.result);
    if (c.result == 415) {
      // rfind(prefix, 0) == 0 tests whether the text starts with prefix.
      EXPECT_EQ(o->GetLastError().rfind("Ung\xFCltiger Betrag: ", 0), 0u) << o->GetLastError();
      EXPECT_EQ(velclass_->GetErrorMessage(415).rfind("Der Betrag ist negativ", 0), 0u);
    }
    ASSERT_EQ(o->CloseFile(), 0);
    const std::string bytes = ReadFileBytes(Path("betrag.dta"));
    if (c.field != nullptr) {
      ASSERT_EQ(bytes.size(), 512u);
      // The 13-digit amount sum of the E record is the 11-digit C field with two leading zeros
      // when the file holds one payment.
      EXPECT_EQ(bytes.substr(128 + 79, 11), c.field);
      EXPECT_EQ(bytes.substr(384 + 64, 13), std::string("00") + c.field);
    } else {
      EXPECT_EQ(bytes.size(), 256u);  // nothing written, the sums untouched
      EXPECT_EQ(bytes.substr(128 + 64, 13), "0000000000000");
    }
  }
}

// The fixed seed makes the 3000 payments the same on every run. Each account can reach 2 * (2^32 -
// 1) + 100, a ten-digit number, so the account sum stays below 3000 * 8.6e9, about 2.6e13, which
// fits in 17 digits. The cent sum stays below 3000 * 2^31, about 6.4e12, which fits in 13 digits.
TEST_F(DtausObjectTest, SumsOverManyRecordsMatchIndependentArithmetic) {
  auto o = NewObject();
  OpenCredit(*o, Path("viele.dta"));
  std::mt19937 random(42);
  int64_t blz_sum = 0, kto_sum = 0, cent_sum = 0;
  const int kRecords = 3000;
  for (int i = 0; i < kRecords; ++i) {
    const int64_t blz = 10000000 + static_cast<int64_t>(random() % 89999999);
    const int64_t kto = static_cast<int64_t>(random()) * 2 + 100;  // up to 10 digits
    const int64_t cents = static_cast<int64_t>(random() % 2147483647u);
    ASSERT_EQ(o->WriteFile(std::to_string(blz), std::to_string(kto), "N", "P", "", 51, 0,
                           cents * 100),
              0);
    blz_sum += blz;
    kto_sum += kto;
    cent_sum += cents;
  }
  ASSERT_EQ(o->CloseFile(), 0);
  const std::string bytes = ReadFileBytes(Path("viele.dta"));
  const std::string e = bytes.substr(bytes.size() - 128);
  EXPECT_EQ(e.substr(10, 7), NormalizeNumber(kRecords, 7));
  EXPECT_EQ(e.substr(30, 17), NormalizeNumber(kto_sum, 17));
  EXPECT_EQ(e.substr(47, 17), NormalizeNumber(blz_sum, 17));
  EXPECT_EQ(e.substr(64, 13), NormalizeNumber(cent_sum, 13));

  // Round trip: the checker finds the same count and sums.
  auto checker = NewObject();
  EXPECT_EQ(checker->CheckFile(Path("viele.dta")), 0);
  EXPECT_EQ(checker->GetLastError(), "Ok");
  checker->CheckFile("*A");
  EXPECT_EQ(checker->GetLastError(), std::to_string(kRecords));
  checker->CheckFile("*B");
  EXPECT_EQ(checker->GetLastError(),
            std::to_string(cent_sum / 100) + "." + NormalizeNumber(cent_sum % 100, 2));
  checker->CheckFile("*C");
  EXPECT_EQ(checker->GetLastError(), std::to_string(kto_sum));
  checker->CheckFile("*D");
  EXPECT_EQ(checker->GetLastError(), std::to_string(blz_sum));
}

// The bank-code sum adds the payees' codes: 10020030 + 20020030 = 30040060.
TEST_F(DtausObjectTest, BankCodeSumOfTwoPayees) {
  auto o = NewObject();
  OpenCredit(*o, Path("zwei.dta"));
  ASSERT_EQ(o->WriteFile("10020030", "1", "A", "", "", 51, 0, kEuro), 0);
  ASSERT_EQ(o->WriteFile("20020030", "2", "B", "", "", 51, 0, kEuro), 0);
  ASSERT_EQ(o->CloseFile(), 0);
  const std::string bytes = ReadFileBytes(Path("zwei.dta"));
  EXPECT_EQ(bytes.substr(bytes.size() - 128 + 47, 17), "00000000030040060");
}

// The expected fields of one own name under the special bank code, as byte positions in the A, C
// and E records.
struct CurrencyCase {
  const char* name;
  Integer result;
  char a_flag;              // position 128 of the A record
  const char* a_name;       // A record name field, trimmed
  const char* c_own_name;   // own name in the C record, trimmed
  const char* euro_amount;  // positions 80-90
  const char* other_amount; // positions 51-61
  const char* e_other;      // E record 18-30
  const char* e_euro;       // E record 65-77
};

// With the bank code 99935000 the currency is read from a "XXX-YY" suffix within the first 27
// characters of the own name. EUR-DE sets flag '1' and puts the 250 cents (2 * kEuro + 5000) in
// the euro field; USD-US leaves the flag blank and uses the other amount field and its E sum. The
// A record keeps the suffix, while the C record's own name drops it. The rows that fail show each
// input that gives 406.
TEST_F(DtausObjectTest, SpecialBankCodeSelectsTheCurrencyMode) {
  const CurrencyCase cases[] = {
      {"Firma EUR-DE", 0, '1', "FIRMA EUR-DE", "FIRMA", "00000000250", "00000000000",
       "0000000000000", "0000000000250"},
      {"firma eur-de", 0, '1', "FIRMA EUR-DE", "FIRMA", "00000000250", "00000000000",
       "0000000000000", "0000000000250"},
      {"Firma USD-US", 0, ' ', "FIRMA USD-US", "FIRMA", "00000000000", "00000000250",
       "0000000000250", "0000000000000"},
      {"Eine sehr lange Firma GmbH CHF-CH", 406, 0, nullptr, nullptr, nullptr, nullptr,
       nullptr, nullptr},  // the suffix lies beyond character 27
      {"Firma", 406, 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
      {"AB-CD", 406, 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
      {"Firma XEUR-DE", 406, 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
  };
  for (const CurrencyCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = Path("waehrung.dta");
    // The path is reused by every case, and the failing cases expect that no file exists, so
    // whatever an earlier case wrote has to go first.
    fs::remove(path);
    auto o = NewObject();
    const Integer result = o->CreateFile(path, "99935000", "4711", c.name, "", kDtausCredit, 0, 0);
    ASSERT_EQ(result, c.result);
    if (result != 0) {
      EXPECT_EQ(o->GetLastError(),
                "Kein \"W\xE4hrung-Land\" im Auftraggeber gefunden: " +
                    NormalizeText(c.name).substr(0, 27));
      EXPECT_FALSE(fs::exists(path));
      EXPECT_EQ(velclass_->GetErrorMessage(406),
                "Es ist der unbekannte DTAUS-Fehler Nr. 406 aufgetreten.");
      continue;
    }
    ASSERT_EQ(o->WriteFile("20020030", "54321", "Empf", "", "", 51, 0, 2 * kEuro + 5000), 0);
    ASSERT_EQ(o->CloseFile(), 0);
    const std::string bytes = ReadFileBytes(path);
    ASSERT_EQ(bytes.size(), 512u);
    EXPECT_EQ(bytes[127], c.a_flag);
    EXPECT_EQ(TrimBlanks(bytes.substr(23, 27)), c.a_name);
    const std::string cr = bytes.substr(128, 256);
    EXPECT_EQ(TrimBlanks(cr.substr(128, 27)), c.c_own_name);
    // In these modes the C record carries the own bank code and a zero account where the other
    // cases carry the own account data, and the E sums are built from those values too.
    EXPECT_EQ(cr.substr(13, 8), "99935000");
    EXPECT_EQ(cr.substr(21, 10), "0000000000");
    EXPECT_EQ(cr.substr(61, 8), "20020030");
    EXPECT_EQ(cr.substr(69, 10), "0000054321");
    EXPECT_EQ(cr.substr(79, 11), c.euro_amount);
    EXPECT_EQ(cr.substr(50, 11), c.other_amount);
    EXPECT_EQ(cr[182], c.a_flag);
    const std::string e = bytes.substr(384);
    EXPECT_EQ(e.substr(17, 13), c.e_other);
    EXPECT_EQ(e.substr(64, 13), c.e_euro);
    // Sums in these modes: the own bank code and a zero account.
    EXPECT_EQ(e.substr(30, 17), "00000000000000000");
    EXPECT_EQ(e.substr(47, 17), "00000000099935000");
  }
}

// Under the special bank code an empty payee bank code becomes the own code and an empty account
// becomes 1111111111. The 40-character name is cut to 27 characters without an extension part, so
// the length stays 187.
TEST_F(DtausObjectTest, SpecialBankCodeWithEmptyPayeeData) {
  auto o = NewObject();
  ASSERT_EQ(o->CreateFile(Path("leer.dta"), "99935000", "4711", "Firma EUR-DE", "", kDtausCredit,
                          0, 0),
            0);
  ASSERT_EQ(o->WriteFile("", "", std::string(40, 'e'), "", "", 51, 0, kEuro), 0);
  ASSERT_EQ(o->CloseFile(), 0);
  const std::string c = ReadFileBytes(Path("leer.dta")).substr(128, 256);
  EXPECT_EQ(c.substr(0, 4), "0187");  // the payee name was cut to 27: no part
  EXPECT_EQ(c.substr(61, 8), "99935000");
  EXPECT_EQ(c.substr(69, 10), "1111111111");
}

// Each result code of CreateFile in turn. A refused account test (403) creates no file; a 404 or
// 407 leaves no file open, which the 421 from CloseFile confirms. The 404 text is the system error
// text.
TEST_F(DtausObjectTest, ResultCodesOfCreateFile) {
  auto o = NewObject();
  OpenCredit(*o, Path("offen.dta"));
  EXPECT_EQ(o->CreateFile(Path("zweite.dta"), "10020030", "1", "F", "", 1, 0, 0), 401);
  EXPECT_EQ(o->GetLastError(), "Ge\xF6" "ffnete Datei: " + Path("offen.dta"));
  EXPECT_FALSE(fs::exists(Path("zweite.dta")));
  ASSERT_EQ(o->CloseFile(), 0);

  EXPECT_EQ(o->CreateFile(Path("t.dta"), "10020030", "1", "F", "", 3, 0, 0), 402);
  EXPECT_EQ(o->GetLastError(), "Angegebener Typ: 3");
  EXPECT_EQ(o->CreateFile(Path("t.dta"), "10020030", "13", "F", "", 1, 1, 0), 403);
  EXPECT_EQ(o->GetLastError(), "VelCheck-Result: 13 (Pr\xFC" "fergebnis 13)");
  EXPECT_EQ(o->CreateFile(Path("t.dta"), "00000000", "1", "F", "", 1, 1, 0), 403);
  EXPECT_EQ(o->GetLastError(), "VelCheck-Result: -1 (Pr\xFC" "fergebnis -1)");
  EXPECT_FALSE(fs::exists(Path("t.dta")));
  // Without the account test the same data is fine.
  EXPECT_EQ(o->CreateFile(Path("t.dta"), "00000000", "13", "F", "", 1, 0, 0), 0);
  EXPECT_EQ(o->CloseFile(), 0);

  EXPECT_EQ(o->CreateFile(Path("fehlt/t.dta"), "10020030", "1", "F", "", 1, 0, 0), 404);
  EXPECT_EQ(o->GetLastError(), "No such file or directory");
  EXPECT_EQ(o->CreateFile("", "10020030", "1", "F", "", 1, 0, 0), 404);
  EXPECT_EQ(o->CloseFile(), 421);

  EXPECT_EQ(o->CreateFile(Path("t.dta"), "10020030", "1", "F", "", 1, 0, 2147483647), 407);
  EXPECT_EQ(o->GetLastError(), "Angegebene Tage bis zur Ausf\xFChrung: 2147483647");
  EXPECT_EQ(o->CloseFile(), 421);
}

// The fake's results 0, -2, 4 and 10 are accepted and 11, 13 and -1 are refused, so four records
// are written: 128 + 4 * 256 + 128 bytes.
TEST_F(DtausObjectTest, AccountResultsAcceptedOrRefused) {
  struct Case {
    const char* blz;
    const char* kto;
    Integer result;
  } const cases[] = {
      {"20020030", "54321", 0},  {"11111111", "54321", 0},  // -2 is accepted
      {"20020030", "4", 0},      {"20020030", "10", 0},
      {"20020030", "11", 413},   {"20020030", "13", 413},
      {"00000000", "54321", 413},
  };
  auto o = NewObject();
  OpenCredit(*o, Path("konten.dta"));
  int written = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.blz << "/" << c.kto);
    EXPECT_EQ(o->WriteFile(c.blz, c.kto, "x", "", "", 51, 0, kEuro), c.result);
    if (c.result == 0) ++written;
    if (c.result == 413) {
      EXPECT_EQ(o->GetLastError().rfind("VelCheck-Result: ", 0), 0u);
    }
  }
  ASSERT_EQ(o->CloseFile(), 0);
  EXPECT_EQ(fs::file_size(Path("konten.dta")), 128u + 256u * written + 128u);
  // Refused records are not in the sums.
  EXPECT_EQ(o->CheckFile("*A"), 0);
  EXPECT_EQ(o->GetLastError(), std::to_string(written));
}

// Without an open file WriteFile gives 411 and CloseFile 421, both with the same text. Extension
// keys run from 0 to 999, and 999 lands in C bytes 47 to 49.
TEST_F(DtausObjectTest, ResultCodesOfWriteAndCloseWithoutFile) {
  auto o = NewObject();
  EXPECT_EQ(o->WriteFile("20020030", "1", "x", "", "", 51, 0, kEuro), 411);
  EXPECT_EQ(o->GetLastError(), "Keine ge\xF6" "ffnete Datei");
  EXPECT_EQ(o->CloseFile(), 421);
  EXPECT_EQ(o->GetLastError(), "Keine ge\xF6" "ffnete Datei");
  OpenCredit(*o, Path("x.dta"));
  EXPECT_EQ(o->WriteFile("20020030", "1", "x", "", "", 51, 1000, kEuro), 416);
  EXPECT_EQ(o->WriteFile("20020030", "1", "x", "", "", 51, -1, kEuro), 416);
  EXPECT_EQ(o->WriteFile("20020030", "1", "x", "", "", 51, 999, kEuro), 0);
  EXPECT_EQ(o->CloseFile(), 0);
  EXPECT_EQ(ReadFileBytes(Path("x.dta")).substr(128 + 46, 3), "999");
}

// Codes with a fixed text get it; any other code, positive or negative, gets the generic text with
// the number. The loop makes sure that each listed code has a text of its own.
TEST_F(DtausObjectTest, ErrorMessages) {
  struct Case {
    Integer code;
    const char* text;
  } const cases[] = {
      {0, "Ok"},
      {401, "Eine neue Datei kann nicht angelegt werden, solange noch eine alte offen ist."},
      {404, "Die Datei konnte nicht angelegt werden."},
      {412, "Der Textschl\xFCssel pa\xDFt nicht zum Auftragstyp (51/53/54/56 f\xFCr "
            "\xDC" "berweisungen, 04/05 f\xFCr Lastschriften). Datensatz wurde nicht "
            "geschrieben."},
      {422, "Die Datei wurde geschlossen, allerdings konnte der E-Satz nicht richtig "
            "geschrieben werden."},
      {-431, "Die angegebene Spezialfunktion existiert nicht."},
      {406, "Es ist der unbekannte DTAUS-Fehler Nr. 406 aufgetreten."},
      {-7, "Es ist der unbekannte DTAUS-Fehler Nr. -7 aufgetreten."},
  };
  for (const auto& c : cases) EXPECT_EQ(velclass_->GetErrorMessage(c.code), c.text);
  for (Integer code : {402, 403, 405, 407, 411, 413, 414, 415, 416, 421, -432}) {
    EXPECT_EQ(velclass_->GetErrorMessage(code).find("unbekannte"), std::string::npos) << code;
  }
}

// --- checking ----------------------------------------------------------------

TEST_F(DtausObjectTest, CheckWithOneInvalidAccountWritesTheErrorList) {
  auto w = NewObject();
  OpenCredit(*w, Path("pruef.dta"), 0);
  ASSERT_EQ(w->WriteFile("12345678", "12345", "Empf\xE4nger", "", "", 51, 0, 3 * kEuro), 0);
  ASSERT_EQ(w->WriteFile("12345678", "13", "  Zweiter  ", "", "777", 51, 0, kEuro), 0);
  ASSERT_EQ(w->WriteFile("12345678", "22", "Dritter", "", "", 51, 0, 5), 0);
  ASSERT_EQ(w->CloseFile(), 0);

  auto o = NewObject();
  EXPECT_EQ(o->CheckFile(Path("pruef.dta")), 1);
  EXPECT_EQ(o->GetLastError(), "1 Fehler in " + Path("pruef.dta") + ".");
  EXPECT_EQ(ReadFileBytes(Path("pruef.out")),
            "12345678/0000000013/00000000777 (ZWEITER): Pr\xFC" "fergebnis 13\n");
  o->CheckFile("*A");
  EXPECT_EQ(o->GetLastError(), "3");  // refused records are summed too
  o->CheckFile("*B");
  EXPECT_EQ(o->GetLastError(), "4.00");
}

// A fresh instance answers the queries with zeros. The query letter is case-sensitive, so "*a" is
// unknown like "*X".
TEST_F(DtausObjectTest, CheckFileQueriesAndFailures) {
  auto o = NewObject();
  o->CheckFile("*C");
  EXPECT_EQ(o->GetLastError(), "0");
  o->CheckFile("*B");
  EXPECT_EQ(o->GetLastError(), "0.00");
  EXPECT_EQ(o->CheckFile("*X"), -431);
  EXPECT_EQ(o->GetLastError(), "Spezialfunktion \"X\" existiert nicht.");
  EXPECT_EQ(o->CheckFile("*a"), -431);

  // Five cents.
  OpenCredit(*o, Path("cent.dta"));
  ASSERT_EQ(o->WriteFile("20020030", "1", "x", "", "", 51, 0, 500), 0);
  ASSERT_EQ(o->CloseFile(), 0);
  EXPECT_EQ(o->CheckFile(Path("cent.dta")), 0);
  o->CheckFile("*B");
  EXPECT_EQ(o->GetLastError(), "0.05");

  // An unopenable file keeps the sums.
  EXPECT_EQ(o->CheckFile(Path("gibt-es-nicht.dta")), -3);
  EXPECT_EQ(o->GetLastError(), "No such file or directory");
  o->CheckFile("*A");
  EXPECT_EQ(o->GetLastError(), "1");

  // Only regular files are read: a FIFO without a writer would block the
  // open, /dev/zero would never end, a directory has no records.
  ASSERT_EQ(::mkfifo(Path("fifo.dta").c_str(), 0600), 0);
  const struct {
    std::string path;
    const char* error;
  } kNotRegular[] = {
      {Path("fifo.dta"), "Invalid argument"},
      {"/dev/zero", "Invalid argument"},
      {Path(""), "Is a directory"},
  };
  for (const auto& c : kNotRegular) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(o->CheckFile(c.path), -3);
    EXPECT_EQ(o->GetLastError(), c.error);
  }
  o->CheckFile("*A");
  EXPECT_EQ(o->GetLastError(), "1");

  // An empty file.
  std::ofstream(Path("leer.dta")).close();
  EXPECT_EQ(o->CheckFile(Path("leer.dta")), 0);
  EXPECT_EQ(o->GetLastError(), "Ok");
  o->CheckFile("*D");
  EXPECT_EQ(o->GetLastError(), "0");
}

// Every data file under testdata except the .md and .txt notes is checked through a copy in the
// test directory. Files whose names start with illegal_file_length, and the one with the illegal
// create date, are expected to end in -432; the others must pass with "Ok". No error list may
// appear for any of them. The count of 26 notices a file that was added or lost.
TEST_F(DtausObjectTest, FilesOfOtherWritersGoThroughCheckFile) {
  const char* dir = std::getenv("VEL_SOURCE_DIR");
  const fs::path data = fs::path(dir != nullptr ? dir : ".") / "objects/dtaus/testdata";
  ASSERT_TRUE(fs::exists(data));
  int files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(data)) {
    if (!entry.is_regular_file() || entry.path().extension() == ".md" ||
        entry.path().extension() == ".txt") {
      continue;
    }
    // A copy, so that no error list lands in the source tree.
    const std::string copy = Path("eingabe.dta");
    fs::copy_file(entry.path(), copy, fs::copy_options::overwrite_existing);
    const std::string name = entry.path().filename().string();
    const bool truncated = name.rfind("illegal_file_length", 0) == 0 ||
                           name == "dtaus_illegal_create_date_with_legal_transaction";
    auto o = NewObject();
    EXPECT_EQ(o->CheckFile(copy), truncated ? -432 : 0) << name << ": " << o->GetLastError();
    if (!truncated) {
      EXPECT_EQ(o->GetLastError(), "Ok") << name;
    }
    EXPECT_FALSE(fs::exists(Path("eingabe.out"))) << name;
    ++files;
  }
  EXPECT_EQ(files, 26);
}

// A 100-character purpose needs 27 characters plus three extension parts: 187 + 3 * 29 = 274
// bytes, or three blocks of 128. The third record starts at 128 + 2 * 384 = 896. Cut at 1096 it
// ends in its second block, so its length runs past the end, but it is still read and all three
// are counted. Cut at 996 it ends inside its first block, so only two are counted.
TEST_F(DtausObjectTest, TruncatedFileIsAReadErrorAndKeepsTheRecordsBefore) {
  auto w = NewObject();
  OpenCredit(*w, Path("voll.dta"), 0);
  for (int i = 0; i < 3; ++i) {
    ASSERT_EQ(w->WriteFile("20020030", "13", "x", std::string(100, 'p'), "", 51, 0, kEuro), 0);
  }
  ASSERT_EQ(w->CloseFile(), 0);
  const std::string bytes = ReadFileBytes(Path("voll.dta"));
  ASSERT_EQ(bytes.size(), 128u + 3 * 384 + 128);
  struct Case {
    size_t keep;
    Integer count;
    const char* detail;
  } const cases[] = {
      // Ends inside the second block of the third C record.
      {128 + 2 * 384 + 200, 3, "Lesefehler in %s ab Byte 896: die Satzl\xE4nge 274 reicht \xFC"
                               "ber das Dateiende hinaus."},
      // Ends inside the first block of the third C record.
      {128 + 2 * 384 + 100, 2, "Lesefehler in %s ab Byte 896: die Datei endet innerhalb "
                               "eines 128-Byte-Blocks."},
  };
  for (const auto& c : cases) {
    const std::string path = Path("kurz.dta");
    std::ofstream(path, std::ios::binary) << bytes.substr(0, c.keep);
    auto o = NewObject();
    EXPECT_EQ(o->CheckFile(path), -432);
    std::string detail = c.detail;
    // The expected detail names the file, so its %s is replaced by the path of this test.
    detail.replace(detail.find("%s"), 2, path);
    // Every record read has the refused account 13.
    EXPECT_EQ(o->GetLastError(),
              detail + " " + std::to_string(c.count) + " Fehler in " + path + ".");
    o->CheckFile("*A");
    EXPECT_EQ(o->GetLastError(), std::to_string(c.count));
    EXPECT_EQ(velclass_->GetErrorMessage(-432).substr(0, 32), "Die Datei ist unvollst\xE4ndig oder");
  }
}

// The checked file already ends in ".out", so the error list goes to "zahlung.out.out" and the
// checked file keeps its bytes.
TEST_F(DtausObjectTest, ErrorListNeverReplacesTheCheckedFile) {
  auto w = NewObject();
  OpenCredit(*w, Path("zahlung.out"), 0);
  ASSERT_EQ(w->WriteFile("20020030", "13", "x", "", "", 51, 0, kEuro), 0);
  ASSERT_EQ(w->CloseFile(), 0);
  const std::string before = ReadFileBytes(Path("zahlung.out"));
  auto o = NewObject();
  EXPECT_EQ(o->CheckFile(Path("zahlung.out")), 1);
  EXPECT_EQ(ReadFileBytes(Path("zahlung.out")), before);
  EXPECT_TRUE(fs::exists(Path("zahlung.out.out")));
}

// A check made while writing shows its own totals until the next WriteFile switches back to the
// file's totals. The E record counts only the three records of its own file: bank codes 10020030 +
// 20020030 + 10020030 = 40060090 and 300 cents.
TEST_F(DtausObjectTest, CheckWhileWritingLeavesTheOpenFilesTrailerAlone) {
  auto other = NewObject();
  OpenCredit(*other, Path("andere.dta"), 0);
  ASSERT_EQ(other->WriteFile("30020030", "7", "x", "", "", 51, 0, 7 * kEuro), 0);
  ASSERT_EQ(other->CloseFile(), 0);

  auto o = NewObject();
  OpenCredit(*o, Path("laufend.dta"));
  ASSERT_EQ(o->WriteFile("10020030", "1", "x", "", "", 51, 0, kEuro), 0);
  ASSERT_EQ(o->WriteFile("20020030", "2", "x", "", "", 51, 0, kEuro), 0);
  ASSERT_EQ(o->CheckFile(Path("andere.dta")), 0);
  o->CheckFile("*A");
  EXPECT_EQ(o->GetLastError(), "1");  // the check's count
  ASSERT_EQ(o->WriteFile("10020030", "3", "x", "", "", 51, 0, kEuro), 0);
  o->CheckFile("*A");
  EXPECT_EQ(o->GetLastError(), "3");  // back to the file being written
  ASSERT_EQ(o->CloseFile(), 0);
  const std::string bytes = ReadFileBytes(Path("laufend.dta"));
  const std::string e = bytes.substr(bytes.size() - 128);
  EXPECT_EQ(e.substr(10, 7), "0000003");
  EXPECT_EQ(e.substr(47, 17), "00000000040060090");
  EXPECT_EQ(e.substr(64, 13), "0000000000300");
}

// --- lifecycle and failures ------------------------------------------------------

TEST_F(DtausObjectTest, DestroyingAnOpenObjectFinishesTheFile) {
  {
    auto o = NewObject();
    OpenCredit(*o, Path("ende.dta"));
    ASSERT_EQ(o->WriteFile("20020030", "1", "x", "", "", 51, 0, kEuro), 0);
  }
  const std::string bytes = ReadFileBytes(Path("ende.dta"));
  ASSERT_EQ(bytes.size(), 512u);
  EXPECT_EQ(bytes.substr(384, 5), "0128E");
  EXPECT_EQ(bytes.substr(384 + 10, 7), "0000001");
}

// The second CreateFile is refused with 404 and a text about another writer, and the file is not
// cut to zero. It still holds 128 bytes because the first writer's record waits in its buffer.
// Once the first writer has closed the file, the second may create it again.
TEST_F(DtausObjectTest, SecondWriterOfTheSameFileIsRefused) {
  auto first = NewObject();
  OpenCredit(*first, Path("gesperrt.dta"));
  ASSERT_EQ(first->WriteFile("20020030", "1", "x", "", "", 51, 0, kEuro), 0);
  auto second = NewObject();
  EXPECT_EQ(second->CreateFile(Path("gesperrt.dta"), "10020030", "1", "F", "", 1, 0, 0), 404);
  EXPECT_EQ(second->GetLastError(), "Die Datei wird gerade von einem anderen Programm geschrieben.");
  EXPECT_EQ(fs::file_size(Path("gesperrt.dta")), 128u);  // the header is still there
  ASSERT_EQ(first->CloseFile(), 0);
  EXPECT_EQ(second->CreateFile(Path("gesperrt.dta"), "10020030", "1", "F", "", 1, 0, 0), 0);
  EXPECT_EQ(second->CloseFile(), 0);
}

// Writing the A record to /dev/full fails with ENOSPC, giving 405. No file stays open afterwards,
// so a new one can be opened at once.
TEST_F(DtausObjectTest, FailedHeaderWriteClosesTheFile) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  auto o = NewObject();
  EXPECT_EQ(o->CreateFile("/dev/full", "10020030", "1", "F", "", 1, 0, 0), 405);
  EXPECT_EQ(o->GetLastError(), "No space left on device");
  EXPECT_EQ(o->WriteFile("20020030", "1", "x", "", "", 51, 0, kEuro), 411);
  EXPECT_EQ(o->CloseFile(), 421);
  // A new file can be created at once.
  OpenCredit(*o, Path("danach.dta"));
  EXPECT_EQ(o->CloseFile(), 0);
}

// Limits the size of files this process writes, for the duration of a scope.
class FileSizeLimit {
 public:
  // SIGXFSZ is ignored, so a write past the limit fails with EFBIG ("File too large") instead of
  // ending the process. The destructor puts back the old limit and the old handler. ok() is false
  // when the limit could not be set.
  explicit FileSizeLimit(rlim_t bytes) {
    old_handler_ = std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &old_);
    rlimit limit = old_;
    limit.rlim_cur = bytes;
    ok_ = setrlimit(RLIMIT_FSIZE, &limit) == 0;
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, old_handler_);
  }
  bool ok() const { return ok_; }

 private:
  rlimit old_{};
  void (*old_handler_)(int) = nullptr;
  bool ok_ = false;
};

// per_batch records of 256 bytes fill one output batch. The limit leaves room for the A record and
// ten C records. The loop stops at the first non-zero result or after per_batch + 1 calls. The
// call that completes the batch writes it and fails, so per_batch - 1 calls succeed and the text
// counts per_batch lost records.
TEST_F(DtausObjectTest, FailedBatchClosesTheFileWithWholeRecordsOnly) {
  auto o = NewObject();
  OpenCredit(*o, Path("voll.dta"));
  const int per_batch = static_cast<int>(TDtausOutputFile::kBatchSize / 256);
  {
    FileSizeLimit limit(128 + 10 * 256);  // room for ten records only
    ASSERT_TRUE(limit.ok());
    int written = 0;
    Integer result = 0;
    while (written <= per_batch &&
           (result = o->WriteFile("20020030", "1", "x", "", "", 51, 0, kEuro)) == 0) {
      ++written;
    }
    // The first batch is written when it is full, and fails.
    EXPECT_EQ(result, 414);
    EXPECT_EQ(written, per_batch - 1);
    EXPECT_EQ(o->GetLastError(), "File too large; " + std::to_string(per_batch) +
                                     " Zahlungss\xE4tze wurden nicht geschrieben, die Datei " +
                                     Path("voll.dta") + " wurde ohne E-Satz geschlossen");
    // The failed batch leaves nothing behind: the file is back to its A record.
    EXPECT_EQ(fs::file_size(Path("voll.dta")), 128u);  // nothing of the batch stays
  }
  EXPECT_EQ(o->WriteFile("20020030", "1", "x", "", "", 51, 0, kEuro), 411);
  EXPECT_EQ(o->CloseFile(), 421);
  o->CheckFile("*A");
  // The totals are set back to what the file holds, so "*A" answers "0" instead of counting the
  // lost records.
  EXPECT_EQ(o->GetLastError(), "0");  // the sums describe what is in the file
}

// CloseFile still closes the file when the E record cannot be written: it returns 422 once and 421
// after that. The file is left with 128 bytes, and the same name can be created again.
TEST_F(DtausObjectTest, FailedTrailerWriteStillClosesTheFile) {
  auto o = NewObject();
  OpenCredit(*o, Path("ohne-e.dta"));
  ASSERT_EQ(o->WriteFile("20020030", "1", "x", "", "", 51, 0, kEuro), 0);
  {
    FileSizeLimit limit(384);  // the C record fits, the E record does not
    ASSERT_TRUE(limit.ok());
    EXPECT_EQ(o->CloseFile(), 422);
    EXPECT_EQ(o->GetLastError(), "File too large; 1 Zahlungss\xE4tze wurden nicht geschrieben");
  }
  EXPECT_EQ(o->CloseFile(), 421);
  EXPECT_EQ(fs::file_size(Path("ohne-e.dta")), 128u);
  OpenCredit(*o, Path("ohne-e.dta"));
  EXPECT_EQ(o->CloseFile(), 0);
}

// All three records count as refused, including any still waiting in the output buffer when the
// check starts. Writing then goes on in the same file, whose E record counts 4 and starts at 128 +
// 4 * 256.
TEST_F(DtausObjectTest, CheckOfTheFileBeingWrittenSeesEveryRecord) {
  auto o = NewObject();
  OpenCredit(*o, Path("offen.dta"), 0);
  for (int i = 0; i < 3; ++i) {
    ASSERT_EQ(o->WriteFile("20020030", "13", "x", "", "", 51, 0, kEuro), 0);
  }
  EXPECT_EQ(o->CheckFile(Path("offen.dta")), 3);  // account 13 is refused
  o->CheckFile("*A");
  EXPECT_EQ(o->GetLastError(), "3");
  ASSERT_EQ(o->WriteFile("20020030", "1", "x", "", "", 51, 0, kEuro), 0);
  ASSERT_EQ(o->CloseFile(), 0);
  EXPECT_EQ(ReadFileBytes(Path("offen.dta")).substr(128 + 4 * 256 + 10, 7), "0000004");
}

// Freeze fails to write the buffered record under the 128-byte limit. The frozen state then has no
// file name, a LastError saying the file was closed without an E record, and count 0, so the
// thawed instance has no open file and answers 411.
TEST_F(DtausObjectTest, FailedWriteWhileFreezingEndsTheFile) {
  auto o = NewObject();
  OpenCredit(*o, Path("frost.dta"));
  ASSERT_EQ(o->WriteFile("20020030", "1", "x", "", "", 51, 0, kEuro), 0);
  TMemoryStream stream;
  {
    FileSizeLimit limit(128);
    ASSERT_TRUE(limit.ok());
    o->Freeze(stream);
  }
  TContext context(stream);
  context.ReadAll();
  EXPECT_EQ(context.GetItem("FileName"), "");
  EXPECT_NE(context.GetItem("LastError").find("ohne E-Satz geschlossen"), std::string::npos)
      << context.GetItem("LastError");
  EXPECT_EQ(context.GetItem("Anzahl"), "0");
  stream.Seek(0);
  auto thawed = velclass_->Thaw(stream);
  EXPECT_EQ(thawed->WriteFile("20020030", "1", "x", "", "", 51, 0, kEuro), 411);
}

// --- freezing and thawing ---------------------------------------------------------

TEST_F(DtausObjectTest, FreezeWritesTheItemsInOrder) {
  auto o = NewObject();
  ASSERT_EQ(o->CreateFile(Path("f.dta"), "10020030", "12345", "Firma", "", kDtausDebit, 1, 0), 0);
  ASSERT_EQ(o->WriteFile("20020030", "54321", "x", "", "", 5, 0, 150 * 100), 0);
  TMemoryStream stream;
  o->Freeze(stream);
  TContext context(stream);
  context.ReadAll();
  ASSERT_EQ(context.GetCount(), 16);
  EXPECT_EQ(context.GetItem("FileName"), Path("f.dta"));
  EXPECT_EQ(context.GetItem("Blz"), "10020030");
  EXPECT_EQ(context.GetItem("Kto"), "0000012345");
  EXPECT_EQ(context.GetItem("Name"), "FIRMA");
  EXPECT_EQ(context.GetItem("Type"), "2");
  EXPECT_EQ(context.GetItem("CheckFlag"), "-1");
  EXPECT_EQ(context.GetItem("LastError"), "Ok");
  EXPECT_EQ(context.GetItem("SummeBlz"), NormalizeDigits("20020030", 80));
  EXPECT_EQ(context.GetItem("SummeKto"), NormalizeDigits("54321", 80));
  EXPECT_EQ(context.GetItem("SummeBetrag"), NormalizeDigits("150", 80));
  EXPECT_EQ(context.GetItem("Anzahl"), "1");
  // What identifies the open file for the thawed instance, which takes over
  // the descriptor.
  const Integer handle = context.GetInteger("FileHandle", -1);
  EXPECT_GE(handle, 0);
  struct stat info {};
  ASSERT_EQ(stat(Path("f.dta").c_str(), &info), 0);
  EXPECT_EQ(context.GetItem("FileDevice"), std::to_string(info.st_dev));
  EXPECT_EQ(context.GetItem("FileInode"), std::to_string(info.st_ino));
  EXPECT_EQ(context.GetItem("FileSize"), "384");
  EXPECT_EQ(context.GetItem("FileHeader"), ReadFileBytes(Path("f.dta")).substr(0, 128));
  // The order of the items in the stream.
  const std::string& data = stream.Data();
  size_t last = 0;
  for (const char* name : {"FileName", "Blz", "Kto", "Name", "Type", "CheckFlag", "LastError",
                           "SummeBlz", "SummeKto", "SummeBetrag", "Anzahl", "FileHandle",
                           "FileDevice", "FileInode", "FileSize", "FileHeader"}) {
    const size_t at = data.find(name, last);
    ASSERT_NE(at, std::string::npos) << name;
    last = at;
  }
  // Freezing does not finish the file.
  o.reset();
  EXPECT_EQ(fs::file_size(Path("f.dta")), 384u);
  close(handle);
}

// Writes the same payments with or without a package exchange after
// `swap_after` payments; returns the file.
std::string WriteWithSwap(const TVelDtausObjectClass& velclass, const std::string& path,
                          const char* own_blz, const char* own_name, int swap_after) {
  // Opens a credit-transfer file with the account test on and two days ahead, and writes four
  // payments with bank code 20020030 + i, account 100 + i and i + 1 euros each. swap_after -1
  // never swaps, while 2 freezes and thaws after the second payment.
  std::unique_ptr<TVelBaseObject> o = velclass.Create();
  EXPECT_EQ(o->CreateFile(path, own_blz, "12345", own_name, "1", kDtausCredit, 1, 2), 0);
  for (int i = 0; i < 4; ++i) {
    if (i == swap_after) {
      TMemoryStream stream;
      o->Freeze(stream);
      o.reset();
      stream.Seek(0);
      o = velclass.Thaw(stream);
      EXPECT_EQ(o->GetLastError(), "Ok");
    }
    EXPECT_EQ(o->WriteFile(std::to_string(20020030 + i), std::to_string(100 + i), "Name",
                           "Zweck", "", 51, 0, (i + 1) * kEuro),
              0);
  }
  EXPECT_EQ(o->CloseFile(), 0);
  return ReadFileBytes(path);
}

// In each currency mode the file written across a freeze and thaw must match, byte for byte, the
// one written without it: 128 + 4 * 256 + 128 = 1280 bytes.
TEST_F(DtausObjectTest, OpenFileSurvivesAFreezeAndThaw) {
  const char* names[] = {"Firma", "Firma EUR-DE", "Firma USD-US"};
  const char* codes[] = {"10020030", "99935000", "99935000"};
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(names[k]);
    const std::string reference = WriteWithSwap(*velclass_, Path("ohne.dta"), codes[k], names[k], -1);
    const std::string swapped = WriteWithSwap(*velclass_, Path("mit.dta"), codes[k], names[k], 2);
    EXPECT_EQ(reference.size(), 128u + 4 * 256 + 128);
    EXPECT_EQ(swapped, reference);
  }
  // The account test works again after the thaw.
  auto o = NewObject();
  OpenCredit(*o, Path("pruefung.dta"));
  TMemoryStream stream;
  o->Freeze(stream);
  o.reset();
  stream.Seek(0);
  o = velclass_->Thaw(stream);
  // The thawed instance builds a new account checker, so account 13 is refused again and the fake
  // counts exactly one more call.
  const int calls = check_class_.calls;
  EXPECT_EQ(o->WriteFile("20020030", "13", "x", "", "", 51, 0, kEuro), 413);
  EXPECT_EQ(check_class_.calls, calls + 1);
  EXPECT_EQ(o->CloseFile(), 0);
}

// An empty stream gives the default state: no file open and all totals zero.
TEST_F(DtausObjectTest, ThawWithoutStateOrFile) {
  // An empty stream gives the default state.
  TMemoryStream empty;
  auto o = velclass_->Thaw(empty);
  EXPECT_EQ(o->CloseFile(), 421);
  EXPECT_EQ(o->CheckFile("*A"), 0);
  EXPECT_EQ(o->GetLastError(), "0");

  // The sums of a check survive too.
  auto w = NewObject();
  OpenCredit(*w, Path("c.dta"));
  ASSERT_EQ(w->WriteFile("20020030", "1", "x", "", "", 51, 0, kEuro), 0);
  ASSERT_EQ(w->CloseFile(), 0);
  // After the check the frozen state carries the check totals, so "*D" on the thawed instance
  // answers the checked bank code.
  ASSERT_EQ(w->CheckFile(Path("c.dta")), 0);
  TMemoryStream checked;
  w->Freeze(checked);
  checked.Seek(0);
  auto thawed = velclass_->Thaw(checked);
  thawed->CheckFile("*D");
  EXPECT_EQ(thawed->GetLastError(), "20020030");

  // A file that vanished in between: no file is open afterwards.
  auto v = NewObject();
  OpenCredit(*v, Path("weg.dta"));
  TMemoryStream stream;
  v->Freeze(stream);
  v.reset();
  // The file is removed between freeze and thaw, so the thawed instance takes over no file, says
  // why in LastError, and does not create the file again on WriteFile.
  fs::remove(Path("weg.dta"));
  stream.Seek(0);
  auto after = velclass_->Thaw(stream);
  EXPECT_EQ(after->GetLastError().rfind("Die Datei " + Path("weg.dta") + " konnte", 0), 0u)
      << after->GetLastError();
  EXPECT_EQ(after->WriteFile("20020030", "1", "x", "", "", 51, 0, kEuro), 411);
  EXPECT_FALSE(fs::exists(Path("weg.dta")));
}

TEST_F(DtausObjectTest, WithoutAccountCheckClassEveryAccountIsAccepted) {
  // A manager that yields null gives no account-check class, so even CheckAccounts 1 accepts bank
  // code 00000000 with account 13, and the fake is never called.
  TVelDtausObjectClass bare([] { return static_cast<TVelPackageObject*>(nullptr); },
                            [] { return TDtausDate{2013, 9, 9}; });
  auto o = bare.Create();
  ASSERT_EQ(o->CreateFile(Path("ohne.dta"), "00000000", "13", "F", "", 1, 1, 0), 0);
  EXPECT_EQ(o->WriteFile("00000000", "13", "x", "", "", 51, 0, kEuro), 0);
  EXPECT_EQ(o->CloseFile(), 0);
  EXPECT_EQ(o->CheckFile(Path("ohne.dta")), 0);
  EXPECT_EQ(check_class_.calls, 0);
}

}  // namespace
}  // namespace vel
