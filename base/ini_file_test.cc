/*
 * Writes small INI files into a temporary package directory. It checks the values from
 * ReadIniValue and the status from LookupIniValue for case-insensitive names, comments, quotes, a
 * byte-order mark, and absent or unreadable paths.
 */
#include "base/ini_file.h"

#include <gtest/gtest.h>

#include "base/test_package_dir.h"

namespace vel {
namespace {

TEST(IniFileTest, FindsKeysOfTheirSection) {
  TestPackageDir dir;
  const std::string file = dir.path() + "/x.ini";
  // The text mixes CRLF and LF endings, blanks around names and values, a repeated key, an empty
  // value and a line without '='.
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
  // "/var/lib/vel" beats "/second" because the first match ends the lookup. "empty=" gives an
  // empty string rather than nullopt.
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

TEST(IniFileTest, ByteOrderMarkAndQuotesAreAccepted) {
  TestPackageDir dir;
  const std::string file = dir.path() + "/bom.ini";
  TestPackageDir::WriteFile(file,
                            "\xEF\xBB\xBF[Directories]\n"
                            "data = \"/srv/vel data\"\n"
                            "single='/x'\n"
                            "unbalanced=\"/y\n");
  EXPECT_EQ(ReadIniValue(file, "Directories", "data"), "/srv/vel data");
  EXPECT_EQ(ReadIniValue(file, "Directories", "single"), "/x");
  // With a quote at the start only, nothing is stripped.
  EXPECT_EQ(ReadIniValue(file, "Directories", "unbalanced"), "\"/y");
}

TEST(IniFileTest, LookupSaysWhyThereIsNoValue) {
  TestPackageDir dir;
  const std::string file = dir.path() + "/x.ini";
  TestPackageDir::WriteFile(file, "[Other]\ndata=/x\n[Directories]\nfoo=1\n");
  using Status = IniLookup::Status;
  struct Case {
    std::string file;
    const char* section;
    Status expected;
  };
  // [Other] holds data, so it gives kFound. [Directories] holds only foo, so it gives kNoKey.
  const Case cases[] = {
      {dir.path() + "/absent.ini", "Directories", Status::kNoFile},
      {dir.path(), "Directories", Status::kUnreadable},
      {file, "Missing", Status::kNoSection},
      {file, "Directories", Status::kNoKey},
      {file, "Other", Status::kFound},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LookupIniValue(c.file, c.section, "data").status, c.expected)
        << c.file << " " << c.section;
  }
}

}  // namespace
}  // namespace vel
