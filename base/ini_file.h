// Reading single values from INI files ("[Section]" headers, "key=value"
// lines, ";" or "#" comments). Section and key names compare without regard
// to letter case; blanks around names and values are removed.
#ifndef VEL_BASE_INI_FILE_H_
#define VEL_BASE_INI_FILE_H_

#include <optional>
#include <string>

#include "base/export.h"

namespace vel {

// The value of `key` in `section` of the file `file_name`; nullopt when the
// file cannot be read or holds no such key. The first occurrence wins.
VEL_BASE_API std::optional<std::string> ReadIniValue(
    const std::string& file_name, const std::string& section,
    const std::string& key);

}  // namespace vel

#endif  // VEL_BASE_INI_FILE_H_
