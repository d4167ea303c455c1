/*
 * Carries a data directory across a restart of the program. RestartWithDataDirectory writes a
 * temporary configuration file with mkstemps and points the configuration variable at it. It also
 * sets a "PID:FILE" marker and then execv's /proc/self/exe, which keeps the process id. In the new
 * image, FinishRestart accepts the marker only when its PID equals getpid() and the file fits the
 * velcheck-XXXXXX.conf pattern. It then clears the marker variable, reads the directory from the
 * file and deletes the file.
 */
#include "tools/velcheck/restart.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "tools/velcheck/data_config.h"

namespace vel {

namespace {

constexpr char kFilePrefix[] = "velcheck-";
constexpr char kFileSuffix[] = ".conf";
// The six characters mkstemps replaces. Together with the prefix (9) and ".conf" (5), an accepted
// file name is exactly 20 characters long.
constexpr size_t kRandomLength = 6;  // the XXXXXX of mkstemps

bool HasToolFileName(const std::string& file) {
  const size_t slash = file.rfind('/');
  // A name without a slash is refused, so the marker must carry a path. "velcheck-Ab12Cd.conf" on
  // its own never matches.
  if (slash == std::string::npos) return false;
  const std::string name = file.substr(slash + 1);
  const size_t prefix = std::strlen(kFilePrefix);
  const size_t suffix = std::strlen(kFileSuffix);
  return name.size() == prefix + kRandomLength + suffix &&
         name.compare(0, prefix, kFilePrefix) == 0 &&
         name.compare(name.size() - suffix, suffix, kFileSuffix) == 0;
}

bool WriteAll(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = write(fd, text.data() + done, text.size() - done);
    // An interrupted write is retried. A zero-byte write counts as failure, so the loop cannot
    // spin forever.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

std::string RestartMarker(long pid, const std::string& file) {
  return std::to_string(pid) + ":" + file;
}

std::optional<std::string> RestartFileOfMarker(const std::string& marker,
                                               long pid) {
  // The first colon ends the PID, which holds no colon itself, so the file part may contain
  // further colons.
  const size_t colon = marker.find(':');
  if (colon == std::string::npos) return std::nullopt;
  if (marker.substr(0, colon) != std::to_string(pid)) return std::nullopt;
  std::string file = marker.substr(colon + 1);
  if (!HasToolFileName(file)) return std::nullopt;
  return file;
}

std::optional<std::string> FinishRestart() {
  const char* marker = std::getenv(kRestartVariable);
  if (marker == nullptr) return std::nullopt;
  const std::optional<std::string> file =
      RestartFileOfMarker(marker, static_cast<long>(getpid()));
  // The variable is removed even when the marker is refused, so no later call or child process
  // sees it again.
  unsetenv(kRestartVariable);
  if (!file) return std::nullopt;
  std::optional<std::string> directory = DataDirectoryFromIniFile(*file);
  // The file is deleted after reading, whether or not it named a directory.
  unlink(file->c_str());
  // An empty string rather than nullopt tells the caller the image was restarted even though the
  // file named no directory.
  return directory ? directory : std::optional<std::string>(std::string());
}

void RestartWithDataDirectory(const std::string& directory, char** argv,
                              std::string* error) {
  const char* tmp = std::getenv("TMPDIR");
  // Only an absolute TMPDIR is used, because HasToolFileName needs a slash in the path. Otherwise
  // the file goes to /tmp.
  std::string pattern = (tmp != nullptr && tmp[0] == '/') ? tmp : "/tmp";
  pattern += std::string("/") + kFilePrefix + "XXXXXX" + kFileSuffix;
  // A suffix length of 5 tells mkstemps that the XXXXXX sit before ".conf". It rewrites `pattern`
  // in place with the real name.
  const int fd = mkstemps(pattern.data(), static_cast<int>(std::strlen(kFileSuffix)));
  if (fd < 0) {
    *error = "cannot write a temporary configuration file in " +
             pattern.substr(0, pattern.rfind('/')) + ": " + std::strerror(errno);
    return;
  }
  const bool written = WriteAll(fd, ConfigFileText(directory));
  close(fd);
  if (!written) {
    *error = "cannot write the temporary configuration file " + pattern;
    unlink(pattern.c_str());
    return;
  }
  // Both variables overwrite any values already set, so a stale marker cannot survive into the new
  // image.
  setenv(kConfigVariable, pattern.c_str(), 1);
  setenv(kRestartVariable,
         RestartMarker(static_cast<long>(getpid()), pattern).c_str(), 1);
  execv("/proc/self/exe", argv);
  *error = std::string("cannot restart the program: ") + std::strerror(errno);
  unsetenv(kRestartVariable);
  unlink(pattern.c_str());
}

}  // namespace vel
