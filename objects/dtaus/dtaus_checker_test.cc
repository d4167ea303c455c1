/*
 * Tests the DTAUS checker against files of other writers kept under objects/dtaus/testdata, and
 * against records built with FormatCRecord. Streams come either from a file path or from an
 * in-memory buffer. Other tests cover the refusal rule, how damage part-way through a file affects
 * status, offset and totals, the names of error lists, and SaveErrorList's handling of a symbolic
 * link planted under the list's name, its permissions and leftover files.
 */
#include "objects/dtaus/dtaus_checker.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "objects/dtaus/dtaus_record.h"
#include "objects/dtaus/dtaus_text.h"

namespace vel {
namespace {

namespace fs = std::filesystem;
using Status = TDtausCheckOutcome::Status;

std::string TestData(const std::string& name) {
  const char* dir = std::getenv("VEL_SOURCE_DIR");
  // Without VEL_SOURCE_DIR the data is looked for relative to the working directory.
  return std::string(dir != nullptr ? dir : ".") + "/objects/dtaus/testdata/" + name;
}

std::string ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TDtausCheckOutcome CheckPath(const std::string& path, const TAccountTest& test = {},
                             const TAccountMessage& message = {}) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  EXPECT_NE(file, nullptr) << path;
  if (file == nullptr) return {};
  TDtausCheckOutcome outcome = CheckDtausStream(file, test, message);
  std::fclose(file);
  return outcome;
}

TDtausCheckOutcome CheckBytes(std::string bytes, const TAccountTest& test = {},
                              const TAccountMessage& message = {}) {
  // POSIX lets fmemopen refuse a zero size, so an empty input reads from an empty temporary file
  // instead. `bytes` is taken by value and stays alive until fclose.
  std::FILE* file = bytes.empty() ? std::tmpfile()
                                  : fmemopen(bytes.data(), bytes.size(), "rb");
  TDtausCheckOutcome outcome = CheckDtausStream(file, test, message);
  std::fclose(file);
  return outcome;
}

// The last record of a file that ends in an E record.
std::string TrailerOf(const std::string& bytes) {
  if (bytes.size() < 128) return {};
  std::string last = bytes.substr(bytes.size() - 128);
  // Byte 4 is the record type. A file whose last 128 bytes are not an E record gives "", which the
  // caller's ASSERT treats as failure.
  return last[4] == 'E' ? last : std::string();
}

TEST(DtausCheckerTest, RefusalRuleOfTheAccountTest) {
  const Integer refused[] = {-1, 11, 12, 13, 21, 111, 213};
  const Integer accepted[] = {-3, -2, 0, 1, 2, 3, 4, 9, 10};
  for (Integer r : refused) EXPECT_TRUE(IsRefusedAccountResult(r)) << r;
  for (Integer r : accepted) EXPECT_FALSE(IsRefusedAccountResult(r)) << r;
}

struct RealFileCase {
  const char* name;
  Status status;
  Integer count;
  // The recomputed count and sums equal those in the file's E record.
  bool trailer_matches;
};

// Files of other writers, valid and broken. Every account is accepted here,
// so the valid ones have no refused records.
const RealFileCase kRealFiles[] = {
    {"king_dtaus/king_single_booking_LK_dated_010113.dta", Status::kOk, 1, true},
    {"mikezter_dtaus/test_to_dta_expected.dta", Status::kOk, 1, true},
    {"jdtaus/dtaus0_valid_header_and_checksum", Status::kOk, 0, true},
    {"jdtaus/dtaus0_valid_header_checksum_and_transaction", Status::kOk, 1, true},
    {"jdtaus/dtaus0_valid_header_checksum_and_transaction_ext", Status::kOk, 1, true},
    {"jdtaus/dtaus0_valid_header_checksum_and_forbidden_transaction_ext", Status::kOk, 1,
     true},
    {"jdtaus/dtaus0_valid_header_checksum_and_transaction_missing_currency", Status::kOk, 1,
     true},
    {"jdtaus/dtaus0_valid_header_checksum_and_transaction_missing_currency_valid",
     Status::kOk, 1, true},
    {"jdtaus/dtaus0_valid_header_when_spaces_allowed_for_a10_and_checksum", Status::kOk, 0,
     true},
    {"jdtaus/dtaus0_illegal_create_date_with_legal_transaction", Status::kOk, 1, true},
    {"jdtaus/dtaus0_legal_checksum_standalone", Status::kOk, 0, false},
    {"jdtaus/dtaus0_legal_header_standalone", Status::kOk, 0, false},
    {"jdtaus/dtaus0_legal_header_and_transaction_but_missing_checksum", Status::kOk, 1, false},
    {"jdtaus/dtaus0_legal_transaction_standalone", Status::kOk, 1, false},
    {"jdtaus/dtaus0_missing_header_legal_transaction_and_checksum", Status::kOk, 1, false},
    {"jdtaus/dtaus0_illegal_format_header", Status::kOk, 0, false},
    {"jdtaus/dtaus0_invalid_header_also_when_spaces_allowed_for_a10_and_checksum",
     Status::kOk, 0, true},
    {"jdtaus/dtaus0_unsupported_data_header", Status::kOk, 0, false},
    {"jdtaus/dtaus0_valid_header_checksum_illegal_format_transaction", Status::kOk, 1, false},
    {"jdtaus/dtaus0_valid_header_illegal_format_checksum", Status::kOk, 0, false},
    {"jdtaus/empty_256", Status::kOk, 0, false},
    {"jdtaus/empty_256_2", Status::kOk, 0, false},
    {"jdtaus/empty_256_3", Status::kOk, 0, false},
    {"jdtaus/dtaus_illegal_create_date_with_legal_transaction", Status::kPartialBlock, 0,
     false},
    {"jdtaus/illegal_file_length", Status::kPartialBlock, 0, false},
    {"jdtaus/illegal_file_length_2", Status::kPartialBlock, 0, false},
};

// For files with trailer_matches, the recomputed count and sums must equal the E record's fields
// at offsets 10, 30, 47 and 64, with widths 7, 17, 17 and 13.
TEST(DtausCheckerTest, RealFilesOfOtherWriters) {
  int files = 0;
  for (const RealFileCase& c : kRealFiles) {
    SCOPED_TRACE(c.name);
    const std::string path = TestData(c.name);
    ASSERT_TRUE(fs::exists(path));
    const TDtausCheckOutcome outcome = CheckPath(path);
    EXPECT_EQ(outcome.status, c.status);
    EXPECT_EQ(outcome.totals.Anzahl, c.count);
    EXPECT_TRUE(outcome.error_lines.empty());
    if (c.trailer_matches) {
      const std::string e = TrailerOf(ReadFileBytes(path));
      ASSERT_FALSE(e.empty());
      EXPECT_EQ(NormalizeNumber(outcome.totals.Anzahl, 7), e.substr(10, 7));
      EXPECT_EQ(LastDigits(outcome.totals.SummeKto, 17), e.substr(30, 17));
      EXPECT_EQ(LastDigits(outcome.totals.SummeBlz, 17), e.substr(47, 17));
      EXPECT_EQ(LastDigits(outcome.totals.SummeBetrag, 13), e.substr(64, 13));
    }
    ++files;
  }
  // Every file of the test data is in the table.
  int on_disk = 0;
  // Every directory entry that is not a .txt file must have a row in kRealFiles. A data file added
  // without a row fails this test.
  for (const char* dir : {"jdtaus", "king_dtaus", "mikezter_dtaus"}) {
    for (const auto& entry : fs::directory_iterator(TestData(dir))) {
      if (entry.path().extension() != ".txt") ++on_disk;
    }
  }
  EXPECT_EQ(files, on_disk);
}

TEST(DtausCheckerTest, RefusedAccountsAreListedAndStillSummed) {
  const std::string bytes =
      ReadFileBytes(TestData("jdtaus/dtaus0_valid_header_checksum_and_transaction"));
  int calls = 0;
  const TAccountTest test = [&](const std::string& blz, const std::string& kto) {
    ++calls;
    EXPECT_EQ(blz, "22222222");
    EXPECT_EQ(kto, "3333333333");
    // 13 is above 10, so the account is refused; the lambda also checks that the texts are passed
    // as found in the file.
    return Integer{13};
  };
  const TAccountMessage message = [](Integer code) {
    return "Text zu " + std::to_string(code);
  };
  const TDtausCheckOutcome outcome = CheckBytes(bytes, test, message);
  EXPECT_EQ(calls, 1);
  ASSERT_EQ(outcome.error_lines.size(), 1u);
  EXPECT_EQ(outcome.error_lines[0],
            "22222222/3333333333/44444444444 (ABCDEFGHIJKLMNOPQRSTU[\\]~$.): Text zu 13");
  // The refused record still counts in the totals.
  EXPECT_EQ(outcome.totals.Anzahl, 1);
  EXPECT_EQ(SumAsNumber(outcome.totals.SummeBetrag), "77777777777");
}

TEST(DtausCheckerTest, RecordsBeforeADamageStayInTheSums) {
  TCRecordData payment;
  payment.own_blz = "10020030";
  payment.own_kto = "0000000001";
  payment.payee_blz = "20020030";
  payment.payee_kto = "0000000002";
  payment.customer_number = "00000000000";
  payment.text_key = 51;
  payment.cents = 500;
  const std::string c = FormatCRecord(payment);
  struct Case {
    const char* what;
    std::string bytes;
    Status status;
    int64_t offset;
    Integer count;
  } const cases[] = {
      {"cut inside the second block of the third record", c + c + c.substr(0, 200),
       Status::kMissingBlocks, 512, 3},
      {"cut inside the first block of the third record", c + c + c.substr(0, 100),
       Status::kPartialBlock, 512, 2},
      {"cut after the first block", c.substr(0, 128), Status::kMissingBlocks, 0, 1},
      {"whole", c + c, Status::kOk, 0, 2},
  };
  for (const Case& k : cases) {
    const TDtausCheckOutcome outcome = CheckBytes(k.bytes);
    EXPECT_EQ(outcome.status, k.status) << k.what;
    EXPECT_EQ(outcome.error_offset, k.offset) << k.what;
    EXPECT_EQ(outcome.totals.Anzahl, k.count) << k.what;
    EXPECT_EQ(SumAsNumber(outcome.totals.SummeBetrag), std::to_string(500 * k.count))
        << k.what;
  }
  // The reported length is the record's own length field, 187, which lies past the single block
  // that is present.
  EXPECT_EQ(CheckBytes(c.substr(0, 128)).error_record_length, 187);
}

TEST(DtausCheckerTest, EmptyFileHasNoRecords) {
  const TDtausCheckOutcome outcome = CheckBytes("");
  EXPECT_EQ(outcome.status, Status::kOk);
  EXPECT_EQ(outcome.totals.Anzahl, 0);
  EXPECT_EQ(outcome.totals.SummeBlz, ZeroSum());
}

TEST(DtausCheckerTest, ErrorListFileNames) {
  struct Case {
    const char* in;
    const char* out;
  } const cases[] = {
      {"zahlung.dta", "zahlung.out"},
      {"/tmp/a.b/zahlung", "/tmp/a.b/zahlung.out"},
      {"zahlung", "zahlung.out"},
      {"dir/zahlung.tar.dta", "dir/zahlung.tar.out"},
      {"liste.out", "liste.out.out"},
      {".hidden", ".out"},
  };
  for (const auto& c : cases) EXPECT_EQ(ErrorListFileName(c.in), c.out) << c.in;
}

TEST(DtausCheckerTest, SaveErrorListWritesOneLinePerEntry) {
  const fs::path dir = fs::temp_directory_path() / ("dtaus_checker_" + std::to_string(getpid()));
  fs::create_directories(dir);
  const std::string path = (dir / "liste.out").string();
  std::string error;
  ASSERT_TRUE(SaveErrorList(path, {"erste", "zweite"}, &error)) << error;
  EXPECT_EQ(ReadFileBytes(path), "erste\nzweite\n");
  // The missing directory makes the write fail. The error is the system's text for ENOENT.
  EXPECT_FALSE(SaveErrorList((dir / "missing" / "x.out").string(), {"a"}, &error));
  EXPECT_EQ(error, "No such file or directory");
  EXPECT_EQ(ErrorListLine("12345678", "0000012345", "00000000000", "  EMPFAENGER   ", "T"),
            "12345678/0000012345/00000000000 (EMPFAENGER): T");
  fs::remove_all(dir);
}

// A symbolic link planted under the list's name used to lead the list into
// the file it points to.
TEST(DtausCheckerTest, ErrorListReplacesAPlantedLinkAndIsOwnerOnly) {
  const fs::path dir = fs::temp_directory_path() / ("dtaus_link_" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string list = (dir / "pay.out").string();
  const std::string victim = (dir / "victim").string();
  std::string error;
  // The first pass links to an existing file that must keep its content. The second removes the
  // target, leaving a dangling link, which must not create the target.
  for (bool victim_exists : {true, false}) {
    SCOPED_TRACE(victim_exists ? "link to a file" : "dangling link");
    fs::remove(victim);
    if (victim_exists) std::ofstream(victim) << "precious";
    fs::remove(list);
    fs::create_symlink(victim, list);
    ASSERT_TRUE(SaveErrorList(list, {"zeile"}, &error)) << error;
    EXPECT_FALSE(fs::is_symlink(list));
    EXPECT_EQ(ReadFileBytes(list), "zeile\n");
    EXPECT_EQ(fs::exists(victim), victim_exists);
    if (victim_exists) {
      EXPECT_EQ(ReadFileBytes(victim), "precious");
    }
    // A list created anew gets no group or other permissions.
    EXPECT_EQ(fs::status(list).permissions() & (fs::perms::group_all | fs::perms::others_all),
              fs::perms::none);
  }
  // An existing list keeps the permissions its owner gave it.
  fs::permissions(list, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  ASSERT_TRUE(SaveErrorList(list, {"neu"}, &error)) << error;
  EXPECT_EQ(fs::status(list).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  // No temporary file stays behind: the list is all there is.
  int entries = 0;
  for (const auto& entry : fs::directory_iterator(dir)) {
    ++entries;
    // Any name beginning with a dot fails the check, as does more than one entry. Together these
    // show no temporary file stayed behind after the renames.
    EXPECT_NE(entry.path().filename().string()[0], '.') << entry.path();
  }
  EXPECT_EQ(entries, 1);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace vel
