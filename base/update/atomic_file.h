// Writing a file in the data directory so that it appears complete or not
// at all: the bytes go to a hidden temporary file in the same directory
// (its name starts with "." and so never looks like a data package), are
// flushed to disk, and the file is then renamed over the target.
#ifndef VEL_BASE_UPDATE_ATOMIC_FILE_H_
#define VEL_BASE_UPDATE_ATOMIC_FILE_H_

#include <functional>
#include <string>
#include <string_view>

#include "base/export.h"

namespace vel {

// Writes `data` to `directory` + `name` (directory empty or ending in "/").
// Creates or replaces the file; on failure no temporary file is left, an
// existing target is unchanged, and `error` holds a reason naming the file.
// New files get mode 0644 (less the process umask). Exported: the SEPA
// writer of the data package saves its files with it too.
VEL_BASE_API bool WriteFileAtomically(const std::string& directory, const std::string& name,
                         std::string_view data, std::string* error);

// The same with content that `write` produces: it gets the descriptor of
// the temporary file, open for writing, and returns false with a reason in
// its `error` when it cannot write everything (the reason then follows
// "cannot write <target>: ").
VEL_BASE_API bool WriteFileAtomicallyWith(
    const std::string& directory, const std::string& name,
    const std::function<bool(int fd, std::string* error)>& write, std::string* error);

}  // namespace vel

#endif  // VEL_BASE_UPDATE_ATOMIC_FILE_H_
