/*
 * Runs ReadPackageConfig over a table of configuration texts in a temporary directory that has an
 * existing "data" subdirectory, with an installed directory that does not exist. It checks the
 * resulting directory, the expected problem fragment, and that every problem names the file.
 */
#include "base/package_config.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "base/test_package_dir.h"

namespace vel {
namespace {

// Each case writes a configuration file (or none) and checks the data
// directory that results and whether a problem is reported, and which.
TEST(PackageConfigTest, SetupMistakesAreExplained) {
  TestPackageDir dir;
  const std::string data = dir.path() + "/data";
  std::filesystem::create_directory(data);
  // This path does not exist. Since the fallback is not checked for existence, each problem stays
  // the lookup's own.
  const std::string installed = "/nonexistent/installed/data";
  struct Case {
    const char* name;
    const char* text;  // null: no configuration file
    std::string expected_directory;
    const char* problem_part;  // null: no problem expected
  };
  // "relative to the file" resolves data=data against the file's directory and so reaches the same
  // subdirectory. "missing directory" is the only case that reaches the existence check.
  const Case cases[] = {
      {"plain", "[Directories]\ndata=DATA\n", data, nullptr},
      {"byte-order mark", "\xEF\xBB\xBF[Directories]\ndata=DATA\n", data,
       nullptr},
      {"quoted", "[Directories]\ndata=\"DATA\"\n", data, nullptr},
      {"relative to the file", "[Directories]\ndata=data\n", data, nullptr},
      {"missing file", nullptr, installed, "fehlt"},
      {"no section", "data=DATA\n", installed, "keinen Abschnitt"},
      {"no key", "[Directories]\ndir=DATA\n", installed, "keinen Eintrag"},
      {"empty value", "[Directories]\ndata=\n", installed, "leeres"},
      {"tilde", "[Directories]\ndata=~/data\n", dir.path() + "/~/data", "~"},
      {"missing directory", "[Directories]\ndata=DATA/none\n",
       data + "/none", "existiert nicht"},
  };
  for (const Case& c : cases) {
    const std::string file = dir.path() + "/VelCheck.conf";
    // Removing the file first makes the null-text case really run without a configuration file.
    std::filesystem::remove(file);
    if (c.text != nullptr) {
      std::string text = c.text;
      const size_t at = text.find("DATA");
      // Only the first "DATA" is replaced by the absolute data path, giving for example
      // data=<dir>/data/none.
      if (at != std::string::npos) text.replace(at, 4, data);
      TestPackageDir::WriteFile(file, text);
    }
    const PackageConfig config = ReadPackageConfig(file, installed);
    EXPECT_EQ(config.config_file, file) << c.name;
    EXPECT_EQ(config.data_directory, c.expected_directory) << c.name;
    if (c.problem_part == nullptr) {
      EXPECT_EQ(config.problem, "") << c.name;
    } else {
      EXPECT_NE(config.problem.find(c.problem_part), std::string::npos)
          << c.name << ": " << config.problem;
      EXPECT_NE(config.problem.find(file),
                std::string::npos)
          << c.name << ": " << config.problem;
    }
  }
}

TEST(PackageConfigTest, InstalledDirectoryIsAbsolute) {
  // Reads the directory that was compiled in, which must be non-empty and start with '/'.
  const std::string installed = InstalledDataDirectory();
  ASSERT_FALSE(installed.empty());
  EXPECT_EQ(installed.front(), '/');
}

}  // namespace
}  // namespace vel
