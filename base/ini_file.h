// Reading single values from INI files ("[Section]" headers, "key=value"
// lines, ";" or "#" comments). Section and key names compare without regard
// to letter case; blanks around names and values are removed, a UTF-8
// byte-order mark at the start of the file is skipped, and a value written
// in double or single quotes loses its quotes.
#ifndef VEL_BASE_INI_FILE_H_
#define VEL_BASE_INI_FILE_H_

#include <optional>
#include <string>

#include "base/export.h"

namespace vel {

// What a lookup found: the value, or why there is none.
struct IniLookup {
  enum class Status {
    kFound,
    kNoFile,       // the file does not exist
    kUnreadable,   // it exists but cannot be read (rights, a directory)
    kNoSection,    // the file holds no such section
    kNoKey,        // the section holds no such key
  };
  Status status = Status::kNoFile;
  std::string value;  // set for kFound
};

// Looks `key` up in `section` of the file `file_name`. The first occurrence
// wins.
VEL_BASE_API IniLookup LookupIniValue(const std::string& file_name,
                                      const std::string& section,
                                      const std::string& key);

// The value of `key` in `section` of the file `file_name`; nullopt when the
// file cannot be read or holds no such key.
VEL_BASE_API std::optional<std::string> ReadIniValue(
    const std::string& file_name, const std::string& section,
    const std::string& key);

}  // namespace vel

#endif  // VEL_BASE_INI_FILE_H_
