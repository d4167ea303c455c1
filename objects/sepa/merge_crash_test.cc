// MergeTemp killed for real: a child process merges a large store and is
// killed with SIGKILL at points spread over the whole merge: half of the
// kills at times from the start on, half when the sort database has grown
// to a given share of its final size (after so many records written). After every kill the mandate database
// on disk must be the old one or the merged one, byte for byte, sorted;
// with the old one the temporary database is still there; and a merge
// started afterwards completes to the merged result, nothing lost or
// doubled.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>

#include "base/test_support/test_files.h"
#include "objects/sepa/sepa_mini_database.h"

namespace vel {
namespace {

constexpr Integer kMandant = 1;
constexpr int kMandateRecords = 100000;
constexpr int kTemporaryRecords = 20000;
constexpr int kKills = 24;

std::string Bytes(const TSepaRecord& r) {
  return std::string(reinterpret_cast<const char*>(&r), kSepaRecordSize);
}

TSepaRecord Record(Integer kunde, Integer seq_type, int serial) {
  return MakeSepaRecord({kunde, "M" + std::to_string(kunde), "Glaeubiger", "DE98ZZZ09999999999",
                         "DE02120300000000202051", "AACSDE33", "E" + std::to_string(serial),
                         seq_type, DayNumber(2013, 9, 13)});
}

bool Sorted(const std::string& bytes) {
  for (size_t at = kSepaRecordSize; at < bytes.size(); at += kSepaRecordSize) {
    if (SepaRecordKunde(reinterpret_cast<const uint8_t*>(&bytes[at])) <=
        SepaRecordKunde(reinterpret_cast<const uint8_t*>(&bytes[at - kSepaRecordSize]))) {
      return false;
    }
  }
  return true;
}

class MergeCrashTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Customers 2, 4, ... recorded; the collections add odd customers,
    // renew even ones and end some with a final collection. The expected
    // result is computed independently with a map.
    std::map<Integer, std::string> model;
    std::string mand;
    for (int i = 1; i <= kMandateRecords; ++i) {
      const std::string r = Bytes(Record(2 * i, seqRCUR, 0));
      mand += r;
      model[2 * i] = r;
    }
    std::string temp;
    for (int i = 0; i < kTemporaryRecords; ++i) {
      const Integer kunde = static_cast<Integer>((i * 7919) % (2 * kMandateRecords + 50)) + 1;
      const Integer seq_type = i % 10 == 3 ? seqFNAL : (kunde % 2 == 0 ? seqRCUR : seqFRST);
      const std::string r = Bytes(Record(kunde, seq_type, i + 1));
      temp += r;
      if (seq_type == seqFNAL) {
        model.erase(kunde);
      } else {
        model[kunde] = r;
      }
    }
    for (const auto& [kunde, r] : model) merged_ += r;
    old_ = mand;
    original_temp_ = temp;
  }

  void Restore() {
    std::ofstream(Path("mand1.db"), std::ios::binary | std::ios::trunc) << old_;
    std::ofstream(Path("temp1.db"), std::ios::binary | std::ios::trunc) << original_temp_;
  }
  std::string Path(const std::string& name) const { return temp_.path() + name; }

  // Starts a merge in a child process.
  pid_t StartMerge() const {
    const pid_t child = ::fork();
    if (child == 0) {
      TSepaMiniDatabase db(dir_);
      ::_exit(db.MergeTemp(kMandant) == 0 ? 0 : 1);
    }
    return child;
  }

  test::TempDir temp_;
  const std::string dir_ = temp_.directory();  // the batch store's directory
  std::string old_, original_temp_, merged_;
};

TEST_F(MergeCrashTest, AKilledMergeLeavesTheOldOrTheNewDatabaseAndMergesAgain) {
  // How long one merge takes here, to spread the kills over it.
  Restore();
  const auto start = std::chrono::steady_clock::now();
  const pid_t timed = StartMerge();
  ASSERT_GT(timed, 0);
  int status = 0;
  ASSERT_EQ(::waitpid(timed, &status, 0), timed);
  ASSERT_EQ(status, 0);
  const auto duration = std::chrono::steady_clock::now() - start;
  ASSERT_EQ(test::ReadFileBytes(Path("mand1.db")), merged_);

  int killed_with_old = 0, killed_with_new = 0, finished = 0;
  for (int k = 0; k < kKills; ++k) {
    Restore();
    const pid_t child = StartMerge();
    ASSERT_GT(child, 0);
    if (k < kKills / 2) {
      std::this_thread::sleep_for(duration * k / kKills);
    } else {
      // Wait until the sort database holds this share of the records.
      const size_t share =
          merged_.size() * static_cast<size_t>(k - kKills / 2) / (kKills / 2);
      std::error_code error;
      while (::waitpid(child, &status, WNOHANG) == 0) {
        const auto size = std::filesystem::file_size(Path("new1.db"), error);
        if (!error && size >= share) break;
        std::this_thread::sleep_for(std::chrono::microseconds(20));
      }
    }
    ::kill(child, SIGKILL);
    if (::waitpid(child, &status, 0) == child && !WIFSIGNALED(status)) ++finished;

    const std::string mand = test::ReadFileBytes(Path("mand1.db"));
    ASSERT_TRUE(Sorted(mand)) << "kill " << k;
    if (mand == old_) {
      ++killed_with_old;
      EXPECT_EQ(test::ReadFileBytes(Path("temp1.db")), original_temp_) << "kill " << k;
    } else {
      ASSERT_EQ(mand, merged_) << "kill " << k << ": neither the old nor the merged database";
      ++killed_with_new;
    }
    // Whatever the kill left, merging (again) gives the merged database.
    if (std::filesystem::exists(Path("temp1.db"))) {
      TSepaMiniDatabase db(dir_);
      ASSERT_EQ(db.MergeTemp(kMandant), 0) << "kill " << k << ": " << db.last_error();
    }
    EXPECT_EQ(test::ReadFileBytes(Path("mand1.db")), merged_) << "kill " << k;
    EXPECT_FALSE(std::filesystem::exists(Path("temp1.db"))) << "kill " << k;
    EXPECT_FALSE(std::filesystem::exists(Path("new1.db"))) << "kill " << k;
  }
  std::printf("merge of %d into %d records: %.0f ms; kills leaving the old database %d, "
              "the merged one %d (finished before the kill %d)\n",
              kTemporaryRecords, kMandateRecords,
              std::chrono::duration<double, std::milli>(duration).count(), killed_with_old,
              killed_with_new, finished);
  // The first kill comes before the child can have merged anything.
  EXPECT_GT(killed_with_old, 0);
}

}  // namespace
}  // namespace vel
