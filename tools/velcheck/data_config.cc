/*
 * Finds and hands over the data directory. DataDirectoryFromIniText parses the INI text, and
 * DataDirectoryFromIniFile feeds it a file's bytes. ChooseDataSetup applies the order of --data,
 * VELCHECK_CONF, /etc/VelCheck.conf and the build defaults. ResolveDataDirectory turns the choice
 * into a real path that a configuration line can carry. HandDataDirectoryToLibraries writes that
 * path with ConfigFileText into a memfd, reads it back through /proc, and only then points
 * VELCHECK_CONF at it, so it must run before the libraries are loaded.
 */
#include "tools/velcheck/data_config.h"

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#include "base/text_util.h"

namespace vel {

namespace {

// 1 MiB, the largest configuration file that DataDirectoryFromIniFile reads.
constexpr std::streamsize kMaxConfigSize = 1 << 20;

}  // namespace

std::optional<std::string> DataDirectoryFromIniText(std::string_view text) {
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
    text.remove_prefix(kByteOrderMark.size());
  }
  bool in_section = false;
  while (!text.empty()) {
    const size_t newline = text.find('\n');
    std::string_view line = Trim(text.substr(0, newline));
    // Without a final newline, the last line takes the rest of the text, so the loop ends.
    text.remove_prefix(newline == std::string_view::npos ? text.size()
                                                         : newline + 1);
    if (line.empty() || line[0] == ';' || line[0] == '#') continue;
    // A header without ']' leaves in_section false, so keys below it are ignored until the next
    // valid header. `close` is at least 1 here, because line[0] is '['.
    if (line[0] == '[') {
      const size_t close = line.find(']');
      in_section = close != std::string_view::npos &&
                   EqualsIgnoreCase(Trim(line.substr(1, close - 1)), "Directories");
      continue;
    }
    if (!in_section) continue;
    // Only the first '=' splits the line, so "data=/a=b;c" gives "/a=b;c"; a ';' after the key is
    // part of the value.
    const size_t eq = line.find('=');
    if (eq == std::string_view::npos) continue;
    // Returning on the first "data" key makes the first occurrence win, even across later sections
    // of the same name.
    if (EqualsIgnoreCase(Trim(line.substr(0, eq)), "data")) {
      std::string_view value = Trim(line.substr(eq + 1));
      // Quotes are removed only as a matching pair at both ends: "\"/x\"" gives "/x", "\"\"" gives
      // "", and a lone opening quote stays.
      if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
          value.back() == value.front()) {
        value = value.substr(1, value.size() - 2);
      }
      return std::string(value);
    }
  }
  return std::nullopt;
}

std::optional<std::string> DataDirectoryFromIniFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string text;
  // One byte more than the limit is read, so an oversized file can be told apart: a gcount of
  // 1048577 means the file is larger than 1 MiB. A shorter file ends the read early without
  // setting bad().
  text.resize(static_cast<size_t>(kMaxConfigSize) + 1);
  in.read(text.data(), kMaxConfigSize + 1);
  if (in.bad() || in.gcount() > kMaxConfigSize) return std::nullopt;
  text.resize(static_cast<size_t>(in.gcount()));
  return DataDirectoryFromIniText(text);
}

std::string DirectoryOfConfigValue(const std::string& config_file,
                                   const std::string& value) {
  // An empty value and an absolute path are returned unchanged. Without a '/' in `config_file`,
  // the value stays relative to the current directory.
  if (value.empty() || value[0] == '/') return value;
  const size_t slash = config_file.rfind('/');
  if (slash == std::string::npos) return value;
  // Example: "/etc/vel/x.conf" with "data" gives "/etc/vel/data". ".." parts are kept as they are.
  return config_file.substr(0, slash + 1) + value;
}

std::string ConfigFileText(const std::string& directory) {
  // The directory is written without quotes or escapes. That is why ResolveDataDirectory refuses
  // names with line breaks or blanks at either end, which this line could not carry.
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
  // The variable's file is left for the libraries to read, so use_directory stays false and
  // `directory` stays empty; only the origin names the variable.
  if (conf_variable != nullptr && conf_variable[0] != '\0') {
    setup.origin = std::string("from the file named by ") + kConfigVariable +
                   " (" + conf_variable + ")";
    return setup;
  }
  // An empty value from /etc/VelCheck.conf counts as no directory and falls through to the
  // defaults.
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
  // The last default is the fallback when none exists. The loop replaces it with the first default
  // that exists, so the order of `default_directories` is the order of preference.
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

bool ResolveDataDirectory(const std::string& directory, std::string* resolved,
                          std::string* error) {
  char buffer[PATH_MAX];
  // realpath makes the path absolute, removes "." and "..", and resolves symbolic links; a missing
  // path fails here with errno's text.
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
  // Trim is compared against the whole path to catch leading or trailing blanks, which the INI
  // reader would strip from the value.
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
    // write may store fewer bytes than asked, or be interrupted before storing any; the loop
    // resumes at `done` and retries after EINTR.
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
  if (DataDirectoryFromIniFile(name) != directory) {
    *error = "cannot hand the configuration to the libraries through " + name +
             " (is /proc mounted?)";
    close(fd);
    return false;
  }
  // The last argument 1 overwrites an earlier value, so a second hand-over replaces the first. On
  // every failure path above, the variable is not touched.
  setenv(kConfigVariable, name.c_str(), 1);
  return true;
}

}  // namespace vel
