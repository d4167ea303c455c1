// Writing a file so that it appears complete or not at all: the bytes go to
// a hidden temporary file in the same directory (its name starts with "."
// and so never looks like a data package), are flushed to disk, and the
// file is then renamed over the target. A symbolic link at the target is
// replaced, never followed. Used for downloads and unpacked packages in the
// data directory and for the error list of a DTAUS check.
#ifndef VEL_BASE_UPDATE_ATOMIC_FILE_H_
#define VEL_BASE_UPDATE_ATOMIC_FILE_H_

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/export.h"

namespace vel {

// Permissions of a new file (less the process umask): readable by all for
// data packages, owner-only for texts that may name accounts.
inline constexpr mode_t kPublicFileMode = 0644;
inline constexpr mode_t kOwnerOnlyFileMode = 0600;

// One file written piece by piece: Open, Write as often as needed, Commit.
// An object that goes away (or a Write that fails) without Commit removes
// its temporary file. Not for use by several threads at once.
class VEL_BASE_API TAtomicFile {
 public:
  TAtomicFile() = default;
  ~TAtomicFile();
  TAtomicFile(const TAtomicFile&) = delete;
  TAtomicFile& operator=(const TAtomicFile&) = delete;

  // Starts writing `directory` + `name` (directory empty or ending in "/";
  // `name` may lead into a subdirectory). A new target gets `new_mode`; an
  // existing regular target keeps its permissions. On failure `error`
  // holds a reason naming the file.
  bool Open(const std::string& directory, const std::string& name,
            mode_t new_mode, std::string* error);
  // Appends `data`. On failure the temporary file is removed.
  bool Write(std::string_view data, std::string* error);
  // Flushes the file to disk and renames it over the target. On failure no
  // temporary file is left and an existing target is unchanged.
  bool Commit(std::string* error);
  // Removes the temporary file without touching the target.
  void Discard();

  // Bytes written so far.
  int64_t size() const { return size_; }
  // The system's error number of the last failure (0 before any).
  int error_number() const { return error_number_; }

 private:
  bool Fail(const std::string& what, int error_number, std::string* error);

  int fd_ = -1;
  std::string target_;
  std::string temp_path_;
  int64_t size_ = 0;
  int error_number_ = 0;
};

// Writes `data` as one TAtomicFile.
VEL_BASE_API bool WriteFileAtomically(const std::string& directory,
                                      const std::string& name,
                                      std::string_view data, std::string* error,
                                      mode_t new_mode = kPublicFileMode);

// Whether `file_name` (without directory) has the form of a temporary file
// of TAtomicFile: "." + target name + ".tmp-" + eight hexadecimal digits.
VEL_BASE_API bool IsAtomicTemporaryName(std::string_view file_name);

// Removes the temporary files that interrupted writes (a killed process, a
// full disk) left in `directory` (empty: the working directory): regular
// files of that form not changed for longer than `max_age`. A younger one
// may belong to a write still running. Returns how many were removed;
// errors are ignored.
VEL_BASE_API int RemoveStaleTemporaries(const std::string& directory,
                                        std::chrono::seconds max_age);

// The age after which the data update removes a temporary file.
inline constexpr std::chrono::seconds kStaleTemporaryAge{3600};

}  // namespace vel

#endif  // VEL_BASE_UPDATE_ATOMIC_FILE_H_
