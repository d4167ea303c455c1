#include "tools/velcheck/data_config.h"

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "base/ini_file.h"
#include "base/text_util.h"

namespace vel {

std::string ConfigFileText(const std::string& directory) {
  return "[Directories]\ndata=" + directory + "\n";
}

DataSetup ChooseDataSetup(
    const std::optional<std::string>& data_option, const char* conf_variable,
    const std::optional<std::string>& system_file_directory,
    const std::vector<std::string>& default_directories,
    const std::function<bool(const std::string&)>& directory_exists) {
  DataSetup setup;
  if (data_option) {
    setup.use_directory = true;
    setup.directory = *data_option;
    setup.origin = "from --data";
    return setup;
  }
  if (conf_variable != nullptr && conf_variable[0] != '\0') {
    setup.origin = std::string("from the file named by ") + kConfigVariable +
                   " (" + conf_variable + ")";
    return setup;
  }
  if (system_file_directory && !system_file_directory->empty()) {
    setup.directory = *system_file_directory;
    setup.origin = std::string("from ") + kSystemConfigFile;
    return setup;
  }
  if (default_directories.empty()) {
    setup.origin = "none configured";
    return setup;
  }
  setup.use_directory = true;
  setup.directory = default_directories.back();
  for (const std::string& candidate : default_directories) {
    if (directory_exists(candidate)) {
      setup.directory = candidate;
      break;
    }
  }
  setup.origin = "the default of this build";
  return setup;
}

namespace {

DataSetupReport& SetupReport() {
  static DataSetupReport report;
  return report;
}

}  // namespace

void SetDataSetupReport(DataSetupReport report) {
  SetupReport() = std::move(report);
}

const DataSetupReport& CurrentDataSetupReport() { return SetupReport(); }

bool ResolveDataDirectory(const std::string& directory, std::string* resolved,
                          std::string* error) {
  char buffer[PATH_MAX];
  if (realpath(directory.c_str(), buffer) == nullptr) {
    *error = "data directory " + directory + ": " + std::strerror(errno);
    return false;
  }
  struct stat info;
  if (stat(buffer, &info) != 0 || !S_ISDIR(info.st_mode)) {
    *error = "data directory " + directory + ": not a directory";
    return false;
  }
  const std::string path(buffer);
  if (path.find_first_of("\r\n") != std::string::npos ||
      path != Trim(path)) {
    *error = "data directory " + directory +
             ": a name with line breaks or blanks at either end cannot be "
             "used";
    return false;
  }
  *resolved = path;
  return true;
}

bool HandDataDirectoryToLibraries(const std::string& directory,
                                  std::string* error) {
  // A file in memory, not on disk: nothing is left behind whatever way the
  // process ends, and no other process can change it in between.
  const int fd = memfd_create("velcheck.conf", MFD_CLOEXEC);
  if (fd < 0) {
    *error = std::string("cannot make the configuration for the libraries: ") +
             std::strerror(errno);
    return false;
  }
  const std::string text = ConfigFileText(directory);
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      *error = std::string("cannot write the configuration for the libraries: ") +
               std::strerror(errno);
      close(fd);
      return false;
    }
    done += static_cast<size_t>(n);
  }
  // The descriptor stays open until the process ends, so the name stays
  // valid for a library that reads its configuration late.
  const std::string name = "/proc/self/fd/" + std::to_string(fd);
  // Read it back as the libraries will: without /proc the name leads
  // nowhere, and a library without a configuration must not be loaded.
  if (ReadIniValue(name, "Directories", "data") != directory) {
    *error = "cannot hand the configuration to the libraries through " + name +
             " (is /proc mounted?)";
    close(fd);
    return false;
  }
  setenv(kConfigVariable, name.c_str(), 1);
  return true;
}

}  // namespace vel
