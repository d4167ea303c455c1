/*
 * Tests INI parsing, the written configuration text, the order in which the data directory is
 * chosen, path resolution, relative paths in package configuration files and the hand-over through
 * VELCHECK_CONF. Parsing cases go through the base's ReadIniValue rather than
 * DataDirectoryFromIniText. This checks that what the tool writes, and what users write, reads
 * back as expected with the reader the libraries share. Files go into TempDir directories.
 */
#include "tools/velcheck/data_config.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <sys/stat.h>

#include <climits>
#include <cstdlib>
#include <set>

#include "base/ini_file.h"
#include "base/package_config.h"
#include "base/test_support/test_files.h"

namespace vel {
namespace {

using test::ListDirectory;
using test::TempDir;

// The tool reads configuration files through the base's reader, as the
// libraries do: the files users write, read as the tool needs them.
std::optional<std::string> DataDirectoryOfText(const std::string& text) {
  TempDir dir;
  return ReadIniValue(dir.Write("VelCheck.conf", text), "Directories", "data");
}

TEST(DataConfigTest, ReadsTheDataDirectoryFromIniText) {
  // The cases cover case-insensitive names, blanks and CR around lines, comments, first occurrence
  // wins, section boundaries, and a header without ']'. They also cover keys that only contain
  // "data", an empty value (an empty string, not nullopt), '=' and ';' inside a value, a
  // byte-order mark, and quotes removed only in pairs.
  const std::pair<std::string, std::optional<std::string>> cases[] = {
      {"[Directories]\ndata=/srv/vel\n", "/srv/vel"},
      {"[directories]\nDATA = /srv/vel \n", "/srv/vel"},
      {"  [ Directories ]  \r\n  data=/srv/vel\r\n", "/srv/vel"},
      {"; comment\n# comment\n[Directories]\n;data=/no\ndata=/yes\n", "/yes"},
      {"[Directories]\ndata=/first\ndata=/second\n", "/first"},
      {"[Other]\ndata=/no\n[Directories]\ndata=/yes", "/yes"},
      {"[Directories]\ndata=/yes\n[Other]\ndata=/no\n", "/yes"},
      {"[Other]\ndata=/no\n", std::nullopt},
      {"data=/outside\n", std::nullopt},
      {"[Directories\ndata=/broken-header\n", std::nullopt},
      {"[Directories]\ndatadir=/no\nmydata=/no\n", std::nullopt},
      {"[Directories]\ndata=\n", ""},
      {"[Directories]\ndata=/a=b;c\n", "/a=b;c"},
      {"\xEF\xBB\xBF[Directories]\ndata=/bom\n", "/bom"},
      {"[Directories]\ndata = \"/with blank\" \n", "/with blank"},
      {"[Directories]\ndata='/single'\n", "/single"},
      {"[Directories]\ndata=\"/unpaired\n", "\"/unpaired"},
      {"[Directories]\ndata=\"\"\n", ""},
      {"", std::nullopt},
  };
  for (const auto& [text, expected] : cases) {
    EXPECT_EQ(DataDirectoryOfText(text), expected) << text;
  }
}

TEST(DataConfigTest, WrittenConfigurationReadsBack) {
  // Names with a blank, a semicolon and escaped bytes must survive ConfigFileText, which writes
  // them without quoting, and come back from the reader unchanged.
  for (const std::string dir : {"/tmp/x", "/a b/c", "/with;semicolon", "/ume\xC3\xA4"}) {
    EXPECT_EQ(DataDirectoryOfText(ConfigFileText(dir)), dir);
  }
}

TEST(DataConfigTest, ReadsAFileAndToleratesItsAbsence) {
  TempDir dir;
  const std::string file = dir.Write("VelCheck.conf", "[Directories]\ndata=/d\n");
  EXPECT_EQ(ReadIniValue(file, "Directories", "data"), "/d");
  // A missing file and a directory read as a file both give nullopt rather than an error.
  EXPECT_EQ(ReadIniValue(dir.path() + "missing", "Directories", "data"),
            std::nullopt);
  EXPECT_EQ(ReadIniValue(dir.path(), "Directories", "data"), std::nullopt);
}

TEST(DataConfigTest, ChoosesTheDataDirectoryInOrder) {
  // The set stands in for the file system, so directory_exists answers without touching the disk.
  const std::set<std::string> existing = {"/installed", "/build"};
  const auto exists = [&existing](const std::string& d) {
    return existing.count(d) > 0;
  };
  struct Case {
    const char* name;
    std::optional<std::string> option;
    const char* variable;
    std::optional<std::string> system_file;
    std::vector<std::string> defaults;
    bool use_directory;
    std::string directory;
  };
  // "variable next" expects an empty directory, because the variable's file is left to the
  // libraries. An empty variable counts as unset. An empty system file value falls through to the
  // defaults. With no defaults, nothing is chosen.
  const Case cases[] = {
      {"option wins", "/opt", "/conf", "/etc-dir", {"/installed"}, true, "/opt"},
      {"variable next", {}, "/conf", "/etc-dir", {"/installed"}, false, ""},
      {"empty variable is unset", {}, "", "/etc-dir", {"/installed"}, false,
       "/etc-dir"},
      {"system file", {}, nullptr, "/etc-dir", {"/installed"}, false, "/etc-dir"},
      {"system file without directory", {}, nullptr, "", {"/installed"}, true,
       "/installed"},
      {"first existing default", {}, nullptr, {}, {"/gone", "/build"}, true,
       "/build"},
      {"installed before build", {}, nullptr, {}, {"/installed", "/build"}, true,
       "/installed"},
      {"none exists: the last", {}, nullptr, {}, {"/gone", "/also-gone"}, true,
       "/also-gone"},
      {"no defaults", {}, nullptr, {}, {}, false, ""},
  };
  for (const auto& c : cases) {
    const DataSetup setup =
        ChooseDataSetup(c.option, c.variable, c.system_file, c.defaults, exists);
    EXPECT_EQ(setup.use_directory, c.use_directory) << c.name;
    EXPECT_EQ(setup.directory, c.directory) << c.name;
    // Every branch must give an origin, because messages show where the directory comes from.
    EXPECT_FALSE(setup.origin.empty()) << c.name;
  }
}

TEST(DataConfigTest, ResolvesDirectories) {
  TempDir dir;
  std::string resolved, error;
  // dir.path() ends with a slash, since names are appended to it directly. "./" checks that the
  // "." part is dropped. The expected value is realpath of the same directory, because the
  // temporary path may contain symbolic links.
  ASSERT_TRUE(ResolveDataDirectory(dir.path() + "./", &resolved, &error)) << error;
  char real[PATH_MAX];
  ASSERT_NE(realpath(dir.path().c_str(), real), nullptr);
  EXPECT_EQ(resolved, real);

  char cwd[PATH_MAX];
  ASSERT_NE(getcwd(cwd, sizeof(cwd)), nullptr);
  // A relative name is resolved against the current directory.
  ASSERT_TRUE(ResolveDataDirectory(".", &resolved, &error)) << error;
  EXPECT_EQ(resolved, cwd);

  const std::string file = dir.Write("plain", "x");
  EXPECT_FALSE(ResolveDataDirectory(file, &resolved, &error));
  EXPECT_NE(error.find("not a directory"), std::string::npos) << error;
  EXPECT_FALSE(ResolveDataDirectory(dir.path() + "missing", &resolved, &error));
  EXPECT_NE(error.find("missing"), std::string::npos) << error;

  // A trailing blank and a line break are refused, even though both directories exist, because a
  // configuration line could not carry them.
  const std::string blank = dir.path() + "trailing ";
  ASSERT_EQ(mkdir(blank.c_str(), 0700), 0);
  EXPECT_FALSE(ResolveDataDirectory(blank, &resolved, &error));
  const std::string newline = dir.path() + "line\nbreak";
  ASSERT_EQ(mkdir(newline.c_str(), 0700), 0);
  EXPECT_FALSE(ResolveDataDirectory(newline, &resolved, &error));
}

TEST(DataConfigTest, RelativeDirectoriesAreRelativeToTheFile) {
  TempDir dir;
  const std::pair<std::string, std::string> cases[] = {
      {"/srv/vel", "/srv/vel"},
      {"data", dir.path() + "conf/data"},
      {"../d", dir.path() + "d"},
  };
  ASSERT_EQ(mkdir((dir.path() + "conf").c_str(), 0700), 0);
  for (const auto& [value, expected] : cases) {
    const std::string file =
        dir.Write("conf/vel.conf", "[Directories]\ndata=" + value + "\n");
    EXPECT_EQ(ReadPackageConfig(file, "").data_directory, expected) << value;
  }
  // Nothing configured: no directory, and a reason that names the file.
  const std::string none = dir.Write("none.conf", "[Directories]\n");
  const PackageConfig config = ReadPackageConfig(none, "");
  EXPECT_EQ(config.data_directory, "");
  EXPECT_NE(config.problem.find(none), std::string::npos) << config.problem;
  // The problem text must not contain the word "verwendet".
  EXPECT_EQ(config.problem.find("verwendet"), std::string::npos) << config.problem;
}

// The libraries read the configuration the tool hands them through
// VELCHECK_CONF: a file that names the directory and exists nowhere on disk.
TEST(DataConfigTest, HandsTheDirectoryToTheLibraries) {
  TempDir dir;
  // The variable is saved and restored at the end, because setenv changes the environment for the
  // rest of the test process.
  const char* before = std::getenv(kConfigVariable);
  const std::string saved = before != nullptr ? before : "";
  std::string error;
  ASSERT_TRUE(HandDataDirectoryToLibraries(dir.path(), &error)) << error;
  const char* named = std::getenv(kConfigVariable);
  ASSERT_NE(named, nullptr);
  // rfind with start position 0 is a starts-with test for the /proc/self/fd/ name.
  EXPECT_EQ(std::string(named).rfind("/proc/self/fd/", 0), 0u) << named;
  EXPECT_EQ(ReadIniValue(named, "Directories", "data"), dir.path());
  // A second hand-over replaces the first.
  ASSERT_TRUE(HandDataDirectoryToLibraries("/srv/other", &error)) << error;
  EXPECT_EQ(ReadIniValue(std::getenv(kConfigVariable), "Directories", "data"),
            "/srv/other");
  // The temporary directory stays empty, because the configuration exists only in memory.
  EXPECT_TRUE(ListDirectory(dir.path()).empty());
  if (before != nullptr) {
    setenv(kConfigVariable, saved.c_str(), 1);
  } else {
    unsetenv(kConfigVariable);
  }
}

}  // namespace
}  // namespace vel
