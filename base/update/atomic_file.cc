#include "base/update/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>

namespace vel {

namespace {

std::string SystemError(const std::string& what, const std::string& path,
                        int error_number) {
  return what + " " + path + ": " + std::strerror(error_number);
}

}  // namespace

bool WriteFileAtomically(const std::string& directory, const std::string& name,
                         std::string_view data, std::string* error) {
  return WriteFileAtomicallyWith(
      directory, name,
      [data](int fd, std::string* reason) {
        size_t written = 0;
        while (written < data.size()) {
          const ssize_t n = ::write(fd, data.data() + written, data.size() - written);
          if (n < 0) {
            if (errno == EINTR) continue;
            *reason = std::strerror(errno);
            return false;
          }
          written += static_cast<size_t>(n);
        }
        return true;
      },
      error);
}

bool WriteFileAtomicallyWith(
    const std::string& directory, const std::string& name,
    const std::function<bool(int fd, std::string* error)>& write, std::string* error) {
  const std::string target = directory + name;
  // A fresh hidden name, created exclusively with mode 0644 so that the
  // process umask applies as for any other file it creates.
  // The temporary file goes next to the target, also when `name` names a
  // file in a subdirectory, so that the rename stays within one file system.
  const size_t slash = name.rfind('/');
  const std::string folder =
      slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
  const std::string base_name =
      slash == std::string::npos ? name : name.substr(slash + 1);
  std::string temp_path;
  int fd = -1;
  std::random_device random;
  for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
    char suffix[16];
    std::snprintf(suffix, sizeof(suffix), "%08x",
                  static_cast<unsigned>(random()));
    temp_path = directory + folder + "." + base_name + ".tmp-" + suffix;
    fd = ::open(temp_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                0644);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) {
    *error = SystemError("cannot create temporary file for", target, errno);
    return false;
  }
  auto fail = [&](const std::string& what, int error_number) {
    *error = SystemError(what, target, error_number);
    ::close(fd);
    ::unlink(temp_path.c_str());
    return false;
  };
  std::string reason;
  if (!write(fd, &reason)) {
    *error = "cannot write " + target + ": " + reason;
    ::close(fd);
    ::unlink(temp_path.c_str());
    return false;
  }
  if (::fsync(fd) != 0) return fail("cannot flush", errno);
  if (::close(fd) != 0) {
    const int error_number = errno;
    ::unlink(temp_path.c_str());
    *error = SystemError("cannot close", target, error_number);
    return false;
  }
  if (::rename(temp_path.c_str(), target.c_str()) != 0) {
    const int error_number = errno;
    ::unlink(temp_path.c_str());
    *error = SystemError("cannot rename temporary file to", target,
                         error_number);
    return false;
  }
  return true;
}

}  // namespace vel
