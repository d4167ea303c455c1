// Test helper: a temporary data directory with a configuration file that
// names it, into which tests copy data packages under package names.
#ifndef VEL_BASE_TEST_PACKAGE_DIR_H_
#define VEL_BASE_TEST_PACKAGE_DIR_H_

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "base/test_support/test_files.h"

namespace vel {

class TestPackageDir {
 public:
  TestPackageDir()
      : path_(dir_.path().substr(0, dir_.path().size() - 1)),
        config_(path_ + "/VelCheck.conf") {
    WriteConfig("[Directories]\ndata=" + path_ + "\n");
  }
  TestPackageDir(const TestPackageDir&) = delete;
  TestPackageDir& operator=(const TestPackageDir&) = delete;

  // Directory without trailing slash.
  const std::string& path() const { return path_; }
  const std::string& config() const { return config_; }

  void WriteConfig(const std::string& text) const { WriteFile(config_, text); }

  // Copies `source` into the directory as `name`.
  void Add(const std::string& source, const std::string& name) const {
    std::filesystem::copy_file(
        source, path_ + "/" + name,
        std::filesystem::copy_options::overwrite_existing);
  }
  void AddText(const std::string& name, const std::string& text) const {
    WriteFile(path_ + "/" + name, text);
  }
  void Remove(const std::string& name) const {
    std::filesystem::remove(path_ + "/" + name);
  }

  static void WriteFile(const std::string& file, const std::string& text) {
    test::WriteFileBytes(file, text);
  }

 private:
  test::TempDir dir_;  // first: made before and removed after the names
  std::string path_;
  std::string config_;
};

}  // namespace vel

#endif  // VEL_BASE_TEST_PACKAGE_DIR_H_
