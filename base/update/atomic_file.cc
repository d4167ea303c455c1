/*
 * Writes a file through a hidden temporary sibling that replaces the target by rename only at
 * Commit. Open picks the permissions and creates the temporary exclusively, Write appends, and
 * Commit syncs, closes and renames. Each failure path goes through Fail or Discard, which close
 * fd_ and unlink temp_path_, so a failed or dropped object leaves no temporary behind.
 * RemoveStaleTemporaries deletes old ones, which IsAtomicTemporaryName recognises by the name that
 * Open builds.
 */
#include "base/update/atomic_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <random>

namespace vel {

namespace {

constexpr std::string_view kTemporaryMark = ".tmp-";
constexpr size_t kSuffixDigits = 8;

std::string SystemError(const std::string& what, const std::string& path,
                        int error_number) {
  return what + " " + path + ": " + std::strerror(error_number);
}

// Lowercase only, matching the digits that "%08x" writes in Open.
bool IsHexDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
}

}  // namespace

TAtomicFile::~TAtomicFile() { Discard(); }

bool TAtomicFile::Open(const std::string& directory, const std::string& name,
                       mode_t new_mode, std::string* error) {
  // Discards any unfinished earlier write so that its descriptor and temporary file do not leak.
  Discard();
  target_ = directory + name;
  size_ = 0;
  // The temporary file goes next to the target, also when `name` names a
  // file in a subdirectory, so that the rename stays within one file system.
  const size_t slash = name.rfind('/');
  const std::string folder =
      slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
  const std::string base_name =
      slash == std::string::npos ? name : name.substr(slash + 1);
  // An existing regular target keeps its permissions; anything else (no
  // file, a symbolic link) counts as new.
  struct stat existing {};
  // lstat, so a symbolic link at the target is judged itself and not by what it points to.
  const bool keep_mode =
      ::lstat(target_.c_str(), &existing) == 0 && S_ISREG(existing.st_mode);
  const mode_t mode = keep_mode ? (existing.st_mode & 07777) : new_mode;
  // A fresh hidden name, created exclusively, so that the process umask
  // applies as for any other file it creates.
  std::random_device random;
  // Only a name collision (EEXIST) retries with a new suffix, at most 16 times; any other error
  // stops the loop at once.
  for (int attempt = 0; attempt < 16 && fd_ < 0; ++attempt) {
    char suffix[16];
    std::snprintf(suffix, sizeof(suffix), "%08x",
                  static_cast<unsigned>(random()));
    temp_path_ = directory + folder + "." + base_name +
                 std::string(kTemporaryMark) + suffix;
    fd_ = ::open(temp_path_.c_str(),
                 O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
    if (fd_ < 0 && errno != EEXIST) break;
  }
  if (fd_ < 0) {
    error_number_ = errno;
    *error = SystemError("cannot create temporary file for", target_, errno);
    temp_path_.clear();
    return false;
  }
  // open applied the umask to mode, and fchmod restores the exact bits: an existing 0664 target
  // under umask 022 would otherwise become 0644.
  if (keep_mode && ::fchmod(fd_, mode) != 0) {
    return Fail("cannot set the permissions of", errno, error);
  }
  return true;
}

bool TAtomicFile::Write(std::string_view data, std::string* error) {
  if (fd_ < 0) {
    error_number_ = EBADF;
    *error = SystemError("cannot write", target_, EBADF);
    return false;
  }
  size_t written = 0;
  while (written < data.size()) {
    // write may store fewer bytes than asked, so the loop resumes at the offset reached.
    const ssize_t n = ::write(fd_, data.data() + written, data.size() - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      return Fail("cannot write", errno, error);
    }
    written += static_cast<size_t>(n);
  }
  size_ += static_cast<int64_t>(written);
  return true;
}

bool TAtomicFile::Commit(std::string* error) {
  if (fd_ < 0) {
    error_number_ = EBADF;
    *error = SystemError("cannot write", target_, EBADF);
    return false;
  }
  if (::fsync(fd_) != 0) return Fail("cannot flush", errno, error);
  const int fd = fd_;
  // Cleared before close so that Discard below cannot close the descriptor a second time.
  fd_ = -1;
  if (::close(fd) != 0) {
    // Saved before Discard, whose unlink may change errno.
    const int error_number = errno;
    error_number_ = error_number;
    Discard();
    *error = SystemError("cannot close", target_, error_number);
    return false;
  }
  if (::rename(temp_path_.c_str(), target_.c_str()) != 0) {
    const int error_number = errno;
    error_number_ = error_number;
    Discard();
    *error = SystemError("cannot rename temporary file to", target_,
                         error_number);
    return false;
  }
  // The rename used up the temporary name; clearing it keeps the destructor's Discard from
  // unlinking that path.
  temp_path_.clear();
  return true;
}

void TAtomicFile::Discard() {
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
  }
  if (!temp_path_.empty()) {
    ::unlink(temp_path_.c_str());
    temp_path_.clear();
  }
}

bool TAtomicFile::Fail(const std::string& what, int error_number,
                       std::string* error) {
  error_number_ = error_number;
  *error = SystemError(what, target_, error_number);
  Discard();
  return false;
}

bool WriteFileAtomically(const std::string& directory, const std::string& name,
                         std::string_view data, std::string* error,
                         mode_t new_mode) {
  TAtomicFile file;
  // Stops at the first failure; the destructor of file then removes any temporary that is left.
  return file.Open(directory, name, new_mode, error) &&
         file.Write(data, error) && file.Commit(error);
}

bool IsAtomicTemporaryName(std::string_view file_name) {
  const size_t tail = kTemporaryMark.size() + kSuffixDigits;
  // "." + at least one character + ".tmp-" + digits.
  if (file_name.size() < 2 + tail || file_name.front() != '.') return false;
  const std::string_view suffix = file_name.substr(file_name.size() - kSuffixDigits);
  for (char c : suffix) {
    if (!IsHexDigit(c)) return false;
  }
  return file_name.substr(file_name.size() - tail, kTemporaryMark.size()) ==
         kTemporaryMark;
}

int RemoveStaleTemporaries(const std::string& directory,
                           std::chrono::seconds max_age) {
  const std::string path = directory.empty() ? "." : directory;
  DIR* listing = ::opendir(path.c_str());
  if (listing == nullptr) return 0;
  const std::string prefix =
      directory.empty() ? std::string("./")
                        : (directory.back() == '/' ? directory : directory + "/");
  const std::time_t now = std::time(nullptr);
  int removed = 0;
  while (const dirent* entry = ::readdir(listing)) {
    if (!IsAtomicTemporaryName(entry->d_name)) continue;
    const std::string file = prefix + entry->d_name;
    struct stat info {};
    // Directories and symbolic links of that form are left alone; lstat keeps a link from being
    // judged by its target.
    if (::lstat(file.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
    // Example with max_age 3600: a file last changed 7200 seconds ago is removed, while a younger
    // one may still be in the middle of a write and stays.
    if (now - info.st_mtime <= max_age.count()) continue;
    if (::unlink(file.c_str()) == 0) ++removed;
  }
  ::closedir(listing);
  return removed;
}

}  // namespace vel
