// Opening a file for reading only when it is a regular file. A FIFO without
// a writer would block the open, and a device like /dev/zero would be read
// forever; callers that read whole files (a DTAUS check, an unpack) refuse
// them instead.
#ifndef VEL_BASE_REGULAR_FILE_H_
#define VEL_BASE_REGULAR_FILE_H_

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace vel {

// A descriptor open for reading (close-on-exec, blocking), or -1 with errno
// set: the open's own error, EISDIR for a directory, EINVAL for any other
// file that is not regular.
inline int OpenRegularFile(const char* path) {
  const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat info {};
  int error_number = 0;
  if (::fstat(fd, &info) != 0) {
    error_number = errno;
  } else if (!S_ISREG(info.st_mode)) {
    error_number = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
  }
  if (error_number != 0) {
    ::close(fd);
    errno = error_number;
    return -1;
  }
  // Non-blocking mode means nothing for a regular file; clear it anyway.
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

}  // namespace vel

#endif  // VEL_BASE_REGULAR_FILE_H_
