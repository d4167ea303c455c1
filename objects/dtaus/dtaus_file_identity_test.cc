/*
 * Exercises the freeze-and-thaw path of the DTAUS object while another process touches the output
 * file. Each case writes two payments, freezes into a memory stream, optionally closes the kept
 * descriptor, runs an action in a forked child and thaws. The file must then either be continued
 * into bytes identical to a reference written without any exchange, or be refused with a reason
 * that names the change and that later calls keep reporting.
 */
#include "objects/dtaus/dtaus_file_identity.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "base/stream.h"
#include "objects/context/context.h"
#include "objects/dtaus/dtaus_object.h"
#include "objects/dtaus/dtaus_record.h"

namespace vel {
namespace {

namespace fs = std::filesystem;

// CurrencyToCents divides by 100, so 10000 units are 100 cents and (i + 1) * kEuro pays i + 1
// euros.
constexpr Currency kEuro = 10000;

std::string ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteFileBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Runs `action` in a child process and returns its exit status.
int InOtherProcess(const std::function<int()>& action) {
  const pid_t child = fork();
  // _exit keeps the child from running the parent's exit handlers and flushing inherited stdio
  // buffers a second time.
  if (child == 0) _exit(action());
  int status = 0;
  // A failed fork, a failed wait or a child ended by a signal all give -1, which the assertions
  // treat as failure.
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

// A DTAUS file is written, the package is exchanged after two payments
// (freeze, thaw) and another process acts on the file in between.
class DtausSwapTest : public testing::Test {
 public:
  void SetUp() override {
    // The process id and test name keep concurrent runs and tests out of each other's directories.
    dir_ = fs::temp_directory_path() /
           ("dtaus_swap_" + std::to_string(getpid()) + "_" +
            testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string Path(const std::string& name) const { return (dir_ / name).string(); }

  static Integer Pay(TVelBaseObject& o, int i) {
    // Each payment differs in bank code, account and amount. All use text key 51, allowed for
    // credit files, with extension 0.
    return o.WriteFile(std::to_string(20020030 + i), std::to_string(100 + i), "Name", "Zweck",
                       "", 51, 0, (i + 1) * kEuro);
  }
  static Integer Open(TVelBaseObject& o, const std::string& path, const char* name) {
    return o.CreateFile(path, "10020030", "12345", name, "1", kDtausCredit, 0, 2);
  }

  // The file written without any exchange.
  std::string Reference() {
    auto o = velclass_.Create();
    EXPECT_EQ(Open(*o, Path("reference.dta"), "Firma"), 0);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Pay(*o, i), 0);
    EXPECT_EQ(o->CloseFile(), 0);
    return ReadFileBytes(Path("reference.dta"));
  }

  fs::path dir_;
  // Without a package manager there is no account checker. The fixed today makes the A record
  // dates, and so the whole file, reproducible for the byte comparison.
  TVelDtausObjectClass velclass_{[] { return static_cast<TVelPackageObject*>(nullptr); },
                                 [] { return TDtausDate{2013, 9, 9}; }};
};

TEST_F(DtausSwapTest, AnotherProcessDuringTheExchange) {
  struct Case {
    const char* what;
    bool close_handle;  // the host closed the kept descriptor in between
    // Runs in the other process; returns 0 when it did what it meant to.
    std::function<int(DtausSwapTest&, const std::string& path)> other;
    bool writes_on;             // the thawed instance continues the file
    const char* reason_part;    // else: part of the reason given
  };
  // For the removed case the expected reason is strerror's text, which assumes the C locale's
  // English message.
  const Case cases[] = {
      {"nothing happens", false, [](DtausSwapTest&, const std::string&) { return 0; }, true, ""},
      {"another writer creates the file and is kept out", false,
       [](DtausSwapTest& t, const std::string& path) {
         auto other = t.velclass_.Create();
         const Integer result = Open(*other, path, "Fremd");
         // With the frozen instance's descriptor still open, the second writer must fail with the
         // create error 404 and a text about another program. The first file then continues
         // untouched.
         return result == 404 && other->GetLastError().find("anderen Programm") !=
                                     std::string::npos
                    ? 0
                    : 1;
       },
       true, ""},
      {"truncated by a program that ignores the lock", false,
       [](DtausSwapTest&, const std::string& path) {
         // A plain open ignores the kept lock. Truncating to zero makes the recorded length
         // differ.
         const int fd = open(path.c_str(), O_WRONLY | O_TRUNC);
         return fd >= 0 && close(fd) == 0 ? 0 : 1;
       },
       false, "Bytes lang"},
      {"replaced by a copy of itself", false,
       [](DtausSwapTest& t, const std::string& path) {
         WriteFileBytes(t.Path("copy"), ReadFileBytes(path));
         // rename puts a new inode under the name with identical content, so only the device and
         // inode comparison can tell.
         return rename(t.Path("copy").c_str(), path.c_str()) == 0 ? 0 : 1;
       },
       false, "andere Datei"},
      {"A record overwritten in place", false,
       [](DtausSwapTest&, const std::string& path) {
         const int fd = open(path.c_str(), O_WRONLY);
         // The length stays the same while the first bytes change, so only the header comparison
         // catches this.
         const bool ok = fd >= 0 && pwrite(fd, "0128AGK10020031", 15, 0) == 15;
         return ok && close(fd) == 0 ? 0 : 1;
       },
       false, "A-Satz"},
      {"removed", false,
       [](DtausSwapTest&, const std::string& path) { return unlink(path.c_str()) == 0 ? 0 : 1; },
       false, "No such file"},
      {"descriptor lost, file unchanged", true,
       [](DtausSwapTest&, const std::string&) { return 0; }, true, ""},
      {"descriptor lost, another writer makes a new file", true,
       [](DtausSwapTest& t, const std::string& path) {
         auto other = t.velclass_.Create();
         // With the descriptor closed its lock is gone too, so this writer succeeds and leaves a
         // complete file of another length under the name.
         if (Open(*other, path, "Fremd") != 0 || Pay(*other, 7) != 0) return 1;
         return other->CloseFile() == 0 ? 0 : 1;
       },
       false, "Bytes lang"},
  };
  // Built once; every writes_on case must reproduce it byte for byte.
  const std::string reference = Reference();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = Path("pay.dta");
    std::unique_ptr<TVelBaseObject> o = velclass_.Create();
    ASSERT_EQ(Open(*o, path, "Firma"), 0);
    ASSERT_EQ(Pay(*o, 0), 0);
    ASSERT_EQ(Pay(*o, 1), 0);
    TMemoryStream stream;
    o->Freeze(stream);
    // Freeze already dropped the file, so destroying the object writes no E record.
    o.reset();
    if (c.close_handle) {
      TContext context(stream);
      context.ReadAll();
      // Acts as a host that closes the kept descriptor, forcing the thawed instance to reopen by
      // name.
      ASSERT_EQ(close(context.GetInteger("FileHandle", -1)), 0);
    }
    ASSERT_EQ(InOtherProcess([&] { return c.other(*this, path); }), 0);
    // Thaw reads the same frozen bytes from the start.
    stream.Seek(0);
    o = velclass_.Thaw(stream);
    if (c.writes_on) {
      EXPECT_EQ(o->GetLastError(), "Ok");
      EXPECT_EQ(Pay(*o, 2), 0);
      EXPECT_EQ(Pay(*o, 3), 0);
      EXPECT_EQ(o->CloseFile(), 0) << o->GetLastError();
      EXPECT_EQ(ReadFileBytes(path), reference);
    } else {
      const std::string prefix =
          "Die Datei " + path + " konnte nach dem Datenwechsel nicht wieder ge\xF6" "ffnet werden: ";
      EXPECT_EQ(o->GetLastError().rfind(prefix, 0), 0u) << o->GetLastError();
      EXPECT_NE(o->GetLastError().find(c.reason_part), std::string::npos) << o->GetLastError();
      // The host learns it from the next calls, never an "Ok" on a foreign
      // file.
      EXPECT_EQ(Pay(*o, 2), 411);
      EXPECT_NE(o->GetLastError().find(c.reason_part), std::string::npos) << o->GetLastError();
      // The no-open-file text carries the thaw refusal, which mentions the data exchange.
      EXPECT_EQ(o->CloseFile(), 421);
      EXPECT_NE(o->GetLastError().find("Datenwechsel"), std::string::npos) << o->GetLastError();
      // A new file starts clean.
      ASSERT_EQ(Open(*o, Path("next.dta"), "Firma"), 0);
      EXPECT_EQ(o->CloseFile(), 0);
      // After a fresh file was created and closed, the earlier refusal is no longer appended.
      EXPECT_EQ(o->CloseFile(), 421);
      EXPECT_EQ(o->GetLastError(), "Keine ge\xF6" "ffnete Datei");
    }
    // Each case then starts with no pay.dta on disk.
    fs::remove(path);
  }
}

}  // namespace
}  // namespace vel
