/*
 * Keeps an append-only output file on a POSIX descriptor that an exclusive advisory lock keeps to
 * one writer. Create, Reopen and Adopt all end in LockAndPosition, which takes the lock, notes
 * whether the target is a regular file and sets written_ to its end. Append collects bytes in
 * buffer_ and hands them to Flush once kBatchSize is reached. Flush undoes a partly written batch
 * by truncating a regular file back to written_, so written_ counts only bytes confirmed in the
 * file. Close flushes before closing, while Release gives the descriptor away unflushed.
 */
#include "objects/dtaus/dtaus_output_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace vel {

namespace {

std::string SystemText(int error_number) { return std::strerror(error_number); }

}  // namespace

TDtausOutputFile::~TDtausOutputFile() {
  std::string ignored;
  Close(&ignored);
}

bool TDtausOutputFile::LockAndPosition(std::string* error) {
  // LOCK_NB makes a lock held through another open file fail at once with EWOULDBLOCK instead of
  // waiting. On any failure the descriptor is closed, so no caller keeps an open but unlocked
  // file.
  if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
    const int e = errno;
    *error = e == EWOULDBLOCK
                 ? std::string("Die Datei wird gerade von einem anderen "
                               "Programm geschrieben.")
                 : SystemText(e);
    ::close(fd_);
    fd_ = -1;
    return false;
  }
  struct stat info {};
  // For pipes or devices no seek is made and written_ starts at 0. regular_ also decides later
  // whether truncation and rollback are tried.
  regular_ = ::fstat(fd_, &info) == 0 && S_ISREG(info.st_mode);
  const off_t end = regular_ ? ::lseek(fd_, 0, SEEK_END) : 0;
  if (end < 0) {
    *error = SystemText(errno);
    ::close(fd_);
    fd_ = -1;
    return false;
  }
  // Reopening a 1200-byte file sets written_ to 1200, so later appends are counted from there.
  written_ = end;
  buffer_.clear();
  return true;
}

bool TDtausOutputFile::Create(const std::string& path, std::string* error) {
  if (fd_ >= 0) Close(error);
  // Opened without O_TRUNC: an existing file is emptied only once the lock
  // shows that nobody else is writing it.
  fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (fd_ < 0) {
    const int e = errno;
    // Write-only devices and files cannot be opened for reading too.
    fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    if (fd_ < 0) {
      *error = SystemText(e);
      return false;
    }
  }
  if (!LockAndPosition(error)) return false;
  // The file is emptied only after the lock is held, so a file that another writer holds is left
  // as it was.
  if (regular_ && ::ftruncate(fd_, 0) != 0) {
    *error = SystemText(errno);
    ::close(fd_);
    fd_ = -1;
    return false;
  }
  if (regular_) ::lseek(fd_, 0, SEEK_SET);
  written_ = 0;
  return true;
}

bool TDtausOutputFile::Reopen(const std::string& path, std::string* error) {
  if (fd_ >= 0) Close(error);
  fd_ = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
  if (fd_ < 0) {
    *error = SystemText(errno);
    return false;
  }
  return LockAndPosition(error);
}

TDtausOutputFile::WriteResult TDtausOutputFile::Append(std::string_view bytes,
                                                       std::string* error) {
  if (fd_ < 0) {
    *error = SystemText(EBADF);
    return WriteResult::kRolledBack;
  }
  // Reserving headroom beyond the batch size lets the append that crosses the threshold usually
  // fit without reallocating.
  if (buffer_.capacity() < kBatchSize) buffer_.reserve(kBatchSize + 1024);
  buffer_.append(bytes);
  // The buffer may exceed kBatchSize here; Flush writes all of it in one pass.
  if (buffer_.size() >= kBatchSize) return Flush(error);
  return WriteResult::kWritten;
}

TDtausOutputFile::WriteResult TDtausOutputFile::Flush(std::string* error) {
  if (fd_ < 0) {
    *error = SystemText(EBADF);
    buffer_.clear();
    return WriteResult::kRolledBack;
  }
  size_t done = 0;
  while (done < buffer_.size()) {
    const ssize_t n = ::write(fd_, buffer_.data() + done, buffer_.size() - done);
    if (n > 0) {
      done += static_cast<size_t>(n);
      continue;
    }
    // A write returning 0 is treated as EIO, since the loop would otherwise never end.
    if (n < 0 && errno == EINTR) continue;
    *error = SystemText(n < 0 ? errno : EIO);
    buffer_.clear();
    if (done == 0) return WriteResult::kRolledBack;
    // Example: written_ is 1000 and 30000 of 65536 bytes went out before an error. Truncating to
    // 1000 gives kRolledBack. If truncation or the seek fails, or the file is not regular,
    // written_ becomes 31000 and the result is kDamaged.
    if (regular_ && ::ftruncate(fd_, written_) == 0 &&
        ::lseek(fd_, written_, SEEK_SET) == written_) {
      return WriteResult::kRolledBack;
    }
    written_ += static_cast<int64_t>(done);
    return WriteResult::kDamaged;
  }
  written_ += static_cast<int64_t>(buffer_.size());
  buffer_.clear();
  return WriteResult::kWritten;
}

bool TDtausOutputFile::ReadAt(int64_t offset, size_t count,
                              std::string* out) const {
  if (fd_ < 0) return false;
  // out is sized to count first, so after a false return it holds only partly read data.
  out->assign(count, '\0');
  size_t done = 0;
  while (done < count) {
    const ssize_t n = ::pread(fd_, out->data() + done, count - done,
                              static_cast<off_t>(offset + static_cast<int64_t>(done)));
    if (n > 0) {
      done += static_cast<size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      return false;
    }
  }
  return true;
}

int TDtausOutputFile::Release() {
  const int fd = fd_;
  fd_ = -1;
  written_ = 0;
  buffer_.clear();
  return fd;
}

bool TDtausOutputFile::Adopt(int fd, std::string* error) {
  if (fd_ >= 0) Close(error);
  fd_ = fd;
  // LockAndPosition also sets written_ to the current end.
  return LockAndPosition(error);
}

bool TDtausOutputFile::Identity(uint64_t* device, uint64_t* inode,
                                int64_t* length) const {
  struct stat info {};
  if (fd_ < 0 || ::fstat(fd_, &info) != 0) return false;
  *device = static_cast<uint64_t>(info.st_dev);
  *inode = static_cast<uint64_t>(info.st_ino);
  *length = S_ISREG(info.st_mode) ? static_cast<int64_t>(info.st_size) : -1;
  return true;
}

bool TDtausOutputFile::Close(std::string* error) {
  if (fd_ < 0) return true;
  // A flush error keeps its message in error; a close error replaces it only when the flush
  // succeeded.
  const bool flushed = Flush(error) == WriteResult::kWritten;
  const int fd = fd_;
  fd_ = -1;
  written_ = 0;
  // close() releases the lock too.
  if (::close(fd) != 0 && flushed) {
    *error = SystemText(errno);
    return false;
  }
  return flushed;
}

}  // namespace vel
