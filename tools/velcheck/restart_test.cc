/*
 * Tests the restart marker. RestartFileOfMarker may accept only a marker of this process that
 * names a file of the tool's pattern. FinishRestart may delete only such a file, must clear the
 * marker variable in every case, and answers only once. TearDown clears the variable so one test
 * cannot leak it into the next.
 */
#include "tools/velcheck/restart.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "tools/velcheck/data_config.h"
#include "tools/velcheck/tool_runner.h"

namespace vel {
namespace {

bool Exists(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0;
}

TEST(RestartTest, MarkerNamesOnlyTheToolsOwnFileOfThisProcess) {
  const std::string file = "/tmp/velcheck-Ab12Cd.conf";
  EXPECT_EQ(RestartFileOfMarker(RestartMarker(42, file), 42), file);
  // Each case breaks one rule: another PID, a foreign path, five random characters, a trailing
  // ".bak", no slash, no colon, or an empty marker.
  const std::pair<std::string, long> rejected[] = {
      {RestartMarker(41, file), 42},
      {RestartMarker(42, "/etc/passwd"), 42},
      {RestartMarker(42, "/tmp/velcheck-Ab12C.conf"), 42},
      {RestartMarker(42, "/tmp/velcheck-Ab12Cd.conf.bak"), 42},
      {RestartMarker(42, "velcheck-Ab12Cd.conf"), 42},
      {"/tmp/velcheck-Ab12Cd.conf", 42},
      {"", 42},
  };
  for (const auto& [marker, pid] : rejected) {
    EXPECT_EQ(RestartFileOfMarker(marker, pid), std::nullopt) << marker;
  }
}

class FinishRestartTest : public ::testing::Test {
 protected:
  void TearDown() override { unsetenv(kRestartVariable); }
  TempDir dir_;
};

TEST_F(FinishRestartTest, RemovesTheTemporaryConfiguration) {
  const std::string file =
      dir_.Write("velcheck-a1B2c3.conf", ConfigFileText("/data/dir"));
  // getpid() is the value FinishRestart compares against, just as in an image started by execv.
  setenv(kRestartVariable, RestartMarker(getpid(), file).c_str(), 1);
  EXPECT_EQ(FinishRestart(), "/data/dir");
  EXPECT_FALSE(Exists(file));
  EXPECT_EQ(std::getenv(kRestartVariable), nullptr);
  // Only once.
  EXPECT_EQ(FinishRestart(), std::nullopt);
}

TEST_F(FinishRestartTest, LeavesForeignFilesAlone) {
  const std::string own_pattern =
      dir_.Write("velcheck-a1B2c3.conf", ConfigFileText("/data/dir"));
  const std::string other = dir_.Write("precious.conf", ConfigFileText("/x"));
  // The first marker has the wrong PID, the second names a file outside the pattern. Each is
  // refused, still clears the variable, and deletes nothing.
  for (const std::string& marker :
       {RestartMarker(getpid() + 1, own_pattern), RestartMarker(getpid(), other)}) {
    setenv(kRestartVariable, marker.c_str(), 1);
    EXPECT_EQ(FinishRestart(), std::nullopt) << marker;
    EXPECT_EQ(std::getenv(kRestartVariable), nullptr);
  }
  EXPECT_TRUE(Exists(own_pattern));
  EXPECT_TRUE(Exists(other));
}

TEST_F(FinishRestartTest, NothingToDoWithoutMarker) {
  unsetenv(kRestartVariable);
  EXPECT_EQ(FinishRestart(), std::nullopt);
}

}  // namespace
}  // namespace vel
