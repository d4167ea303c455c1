// Files and directories for tests: a temporary directory that removes
// itself, and whole-file reading and writing. Shared by the tests of every
// directory (library vel_test_support); not part of any shipped binary.
#ifndef VEL_BASE_TEST_SUPPORT_TEST_FILES_H_
#define VEL_BASE_TEST_SUPPORT_TEST_FILES_H_

#include <string>
#include <vector>

namespace vel::test {

// A fresh directory under TMPDIR (or /tmp), removed with its content when
// the object goes. Throws std::runtime_error when it cannot be made.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  // Ends in "/", so that path() + name is a file in it.
  const std::string& path() const { return path_; }
  // The same directory without the closing "/", as programs that resolve
  // or normalise a directory name it.
  std::string directory() const { return path_.substr(0, path_.size() - 1); }
  // Creates or replaces the file `name` (which may name a subdirectory that
  // exists) with `data`; returns its path. Throws std::runtime_error when it
  // cannot be written.
  std::string Write(const std::string& name, const std::string& data) const;

 private:
  std::string path_;
};

// The whole content of a file; empty when it cannot be read.
std::string ReadFileBytes(const std::string& path);
// Creates or replaces a file with `data`; throws std::runtime_error when
// it cannot be written.
void WriteFileBytes(const std::string& path, const std::string& data);
bool FileExists(const std::string& path);
// Names in `directory` (without "." and ".."), sorted; empty when it cannot
// be read.
std::vector<std::string> ListDirectory(const std::string& directory);

}  // namespace vel::test

#endif  // VEL_BASE_TEST_SUPPORT_TEST_FILES_H_
