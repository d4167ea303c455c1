/*
 * Tests TAtomicFile and its helpers, with the umask fixed at 022 by the fixture so that the
 * expected permissions are exact. They check that new targets get the requested mode and existing
 * ones keep theirs, and that a symbolic link at the target is replaced. They also check that
 * nothing appears before Commit and nothing remains after an object is dropped, which names count
 * as temporaries, and that only old regular temporaries are removed.
 */
#include "base/update/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "base/update/update_test_util.h"

namespace vel {
namespace {

namespace fs = std::filesystem;
using test::ListDirectory;
using test::ReadFileOrEmpty;
using test::TempDir;
using test::WriteFileOrDie;

// lstat, so for a link the link itself is inspected; only the permission bits are compared.
mode_t Permissions(const std::string& path) {
  struct stat info {};
  EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
  return info.st_mode & 07777;
}

class AtomicFileTest : public ::testing::Test {
 protected:
  // With umask 022 the modes 0644 and 0600 reach the disk unchanged; the old umask comes back in
  // TearDown.
  void SetUp() override { old_umask_ = ::umask(022); }
  void TearDown() override { ::umask(old_umask_); }

  TempDir dir_;
  mode_t old_umask_ = 0;
};

TEST_F(AtomicFileTest, NewFilesGetTheirModeExistingOnesKeepTheirs) {
  std::string error;
  ASSERT_TRUE(WriteFileAtomically(dir_.path(), "public", "a", &error)) << error;
  EXPECT_EQ(Permissions(dir_.path() + "public"), 0644u);
  ASSERT_TRUE(WriteFileAtomically(dir_.path(), "private", "b", &error,
                                  kOwnerOnlyFileMode))
      << error;
  EXPECT_EQ(Permissions(dir_.path() + "private"), 0600u);
  // 0640 differs from both modes used here, so the result shows that the existing bits survived a
  // write that asked for 0600.
  ASSERT_EQ(::chmod((dir_.path() + "public").c_str(), 0640), 0);
  ASSERT_TRUE(WriteFileAtomically(dir_.path(), "public", "c", &error,
                                  kOwnerOnlyFileMode))
      << error;
  EXPECT_EQ(Permissions(dir_.path() + "public"), 0640u);
  EXPECT_EQ(ReadFileOrEmpty(dir_.path() + "public"), "c");
}

TEST_F(AtomicFileTest, LinkAtTheTargetIsReplacedNotFollowed) {
  WriteFileOrDie(dir_.path() + "victim", "precious");
  fs::create_symlink(dir_.path() + "victim", dir_.path() + "list.out");
  std::string error;
  // The link counts as a new target, so the requested 0600 applies, and the file behind the link
  // stays as it was.
  ASSERT_TRUE(WriteFileAtomically(dir_.path(), "list.out", "list", &error,
                                  kOwnerOnlyFileMode))
      << error;
  EXPECT_FALSE(fs::is_symlink(dir_.path() + "list.out"));
  EXPECT_EQ(Permissions(dir_.path() + "list.out"), 0600u);
  EXPECT_EQ(ReadFileOrEmpty(dir_.path() + "victim"), "precious");
}

TEST_F(AtomicFileTest, PiecesAppearOnlyAtCommit) {
  std::string error;
  {
    TAtomicFile file;
    ASSERT_TRUE(file.Open(dir_.path(), "SERV1312.lbz", kPublicFileMode, &error));
    ASSERT_TRUE(file.Write("abc", &error));
    ASSERT_TRUE(file.Write("def", &error));
    // Both pieces count: 3 + 3.
    EXPECT_EQ(file.size(), 6);
    EXPECT_FALSE(test::FileExists(dir_.path() + "SERV1312.lbz"));
    // The only entry is the temporary file, and it has to have the form that
    // RemoveStaleTemporaries looks for.
    ASSERT_EQ(ListDirectory(dir_.path()).size(), 1u);
    EXPECT_TRUE(IsAtomicTemporaryName(ListDirectory(dir_.path())[0]));
    // Dropped without Commit: nothing stays.
  }
  EXPECT_TRUE(ListDirectory(dir_.path()).empty());
  TAtomicFile file;
  ASSERT_TRUE(file.Open(dir_.path(), "SERV1312.lbz", kPublicFileMode, &error));
  ASSERT_TRUE(file.Write("abc", &error));
  ASSERT_TRUE(file.Commit(&error)) << error;
  EXPECT_EQ(ListDirectory(dir_.path()), std::vector<std::string>{"SERV1312.lbz"});
  EXPECT_EQ(ReadFileOrEmpty(dir_.path() + "SERV1312.lbz"), "abc");
  // A target that cannot be written reports the system's error.
  TAtomicFile nowhere;
  EXPECT_FALSE(nowhere.Open(dir_.path() + "missing/", "x", kPublicFileMode, &error));
  // open fails because the subdirectory is missing, and Open keeps that errno.
  EXPECT_EQ(nowhere.error_number(), ENOENT);
}

TEST(AtomicFileNameTest, TemporaryNames) {
  struct Case {
    const char* name;
    bool temporary;
  };
  // Each false case breaks one part of the form: the leading dot, a name before ".tmp-", or
  // exactly eight lowercase hex digits at the very end.
  const Case cases[] = {
      {".SERV1312.lbd.tmp-0123abcd", true},
      {".SERV1312.lbz.tmp-ffffffff", true},
      {".x.tmp-00000000", true},
      {"SERV1312.lbd.tmp-0123abcd", false},   // not hidden
      {"..tmp-0123abcd", false},              // no target name
      {".SERV1312.lbd.tmp-0123abc", false},   // seven digits
      {".SERV1312.lbd.tmp-0123ABCD", false},  // never written in capitals
      {".SERV1312.lbd.tmp-0123abcx", false},
      {".SERV1312.lbd.tmp-0123abcd~", false},
      {".SERV1312.lbd", false},
      {"", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsAtomicTemporaryName(c.name), c.temporary) << c.name;
  }
}

TEST_F(AtomicFileTest, StaleTemporariesAreRemoved) {
  const auto hours_ago = [](int hours) {
    return fs::file_time_type::clock::now() - std::chrono::hours(hours);
  };
  struct Entry {
    const char* name;
    int age_hours;
    bool stays;
  };
  // With kStaleTemporaryAge of one hour, the 2-hour and 30-hour temporaries are removed; the fresh
  // one, a plain data name, a hidden name and a name with a trailing "~" stay.
  const Entry entries[] = {
      {".SERV1312.lbd.tmp-0badf00d", 2, false},
      {".SERV1312.lbz.tmp-12345678", 30, false},
      {".SERV1312.lbd.tmp-87654321", 0, true},  // may still be written
      {"SERV1309.lbd", 30, true},
      {".hidden", 30, true},
      {".SERV1312.lbd.tmp-0123abcd~", 30, true},
  };
  for (const Entry& e : entries) {
    WriteFileOrDie(dir_.path() + e.name, "x");
    fs::last_write_time(dir_.path() + e.name, hours_ago(e.age_hours));
  }
  // Neither a directory nor a link of that form is touched.
  fs::create_directory(dir_.path() + ".dir.tmp-00000001");
  fs::last_write_time(dir_.path() + ".dir.tmp-00000001", hours_ago(30));
  // The link dangles; lstat reports it as a link, so it is skipped and never followed.
  fs::create_symlink("/nonexistent", dir_.path() + ".link.tmp-00000002");

  EXPECT_EQ(RemoveStaleTemporaries(dir_.path(), kStaleTemporaryAge), 2);
  for (const Entry& e : entries) {
    // symlink_status, so that a remaining link or file is seen without following it.
    EXPECT_EQ(fs::exists(fs::symlink_status(dir_.path() + e.name)), e.stays) << e.name;
  }
  EXPECT_TRUE(fs::is_directory(dir_.path() + ".dir.tmp-00000001"));
  EXPECT_TRUE(fs::is_symlink(dir_.path() + ".link.tmp-00000002"));
  // The directory may be given without the final "/".
  WriteFileOrDie(dir_.path() + ".SERV1401.lbd.tmp-0000abcd", "x");
  fs::last_write_time(dir_.path() + ".SERV1401.lbd.tmp-0000abcd", hours_ago(2));
  std::string without_slash = dir_.path();
  without_slash.pop_back();
  // Without the final "/" the function adds one itself and finds the single new two-hour-old
  // temporary.
  EXPECT_EQ(RemoveStaleTemporaries(without_slash, kStaleTemporaryAge), 1);
  // A directory that cannot be opened gives 0 rather than an error.
  EXPECT_EQ(RemoveStaleTemporaries(dir_.path() + "missing/", kStaleTemporaryAge), 0);
}

}  // namespace
}  // namespace vel
