// Checking a data package file before the dynamic loader maps it. The
// loader maps the file's loadable segments as they are described in its
// headers; a file that was cut short (an interrupted copy, a full disk)
// still opens, and touching a page past its end then kills the process with
// SIGBUS. These functions read only the headers and refuse such a file.
#ifndef VEL_BASE_ELF_CHECK_H_
#define VEL_BASE_ELF_CHECK_H_

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "base/export.h"

namespace vel {

// Reads exactly `size` bytes at `offset` into `out`; false when it cannot.
using TElfReadAt =
    std::function<bool(uint64_t offset, size_t size, void* out)>;

// True when an image of `file_size` bytes, read through `read_at`, is an ELF
// shared object of this process's class (32 or 64 bit), byte order and
// machine, whose program header table, section header table and the file
// bytes of every segment lie within the image. Otherwise false with a short
// German reason in `error`. Never reads outside [0, file_size).
VEL_BASE_API bool CheckElfImage(const TElfReadAt& read_at, uint64_t file_size,
                                std::string* error);

// The same for an image held in memory.
VEL_BASE_API bool CheckElfBytes(std::string_view image, std::string* error);

// The same for the file `path`, which must be a regular file. The reason
// does not repeat the path. Safe to call from any thread.
VEL_BASE_API bool CheckElfFile(const std::string& path, std::string* error);

// Where the section named `name` lies in `image`, an image that passes
// CheckElfBytes: its file offset and size. False with a short reason in
// `error` when the image has no section table, no section of that name, two
// of them, or one that has no bytes in the file or reaches past its end.
VEL_BASE_API bool FindElfSection(std::string_view image, std::string_view name,
                                 uint64_t* offset, uint64_t* size,
                                 std::string* error);

}  // namespace vel

#endif  // VEL_BASE_ELF_CHECK_H_
