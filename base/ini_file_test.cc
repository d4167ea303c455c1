#include "base/ini_file.h"

#include <gtest/gtest.h>

#include "base/test_package_dir.h"

namespace vel {
namespace {

TEST(IniFileTest, FindsKeysOfTheirSection) {
  TestPackageDir dir;
  const std::string file = dir.path() + "/x.ini";
  TestPackageDir::WriteFile(file,
                            "; comment\r\n"
                            "[Other]\n"
                            "data=/wrong\n"
                            "[ directories ]\r\n"
                            "# another comment\n"
                            "  DATA =  /var/lib/vel  \r\n"
                            "data=/second\n"
                            "empty=\n"
                            "novalue\n");
  struct Case {
    const char* section;
    const char* key;
    std::optional<std::string> expected;
  };
  const Case cases[] = {
      {"Directories", "data", "/var/lib/vel"},
      {"DIRECTORIES", "Data", "/var/lib/vel"},
      {"Other", "data", "/wrong"},
      {"Directories", "empty", ""},
      {"Directories", "novalue", std::nullopt},
      {"Directories", "missing", std::nullopt},
      {"Missing", "data", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReadIniValue(file, c.section, c.key), c.expected)
        << c.section << "/" << c.key;
  }
}

TEST(IniFileTest, MissingOrUnreadableFileGivesNothing) {
  TestPackageDir dir;
  EXPECT_EQ(ReadIniValue(dir.path() + "/absent.ini", "Directories", "data"),
            std::nullopt);
  // A directory cannot be read as a file.
  EXPECT_EQ(ReadIniValue(dir.path(), "Directories", "data"), std::nullopt);
}

}  // namespace
}  // namespace vel
