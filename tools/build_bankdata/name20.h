// The 20-character short name of a bank. The central bank's file has no
// such field, so it is derived from the 27-character short name by one
// fixed rule (see doc/release_build.md).
#ifndef VEL_TOOLS_BUILD_BANKDATA_NAME20_H_
#define VEL_TOOLS_BUILD_BANKDATA_NAME20_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace vel {

inline constexpr size_t kName20Length = 20;

// A cut at a word boundary must keep at least this many characters;
// otherwise the name is cut hard at 20 characters.
inline constexpr size_t kName20ShortestWordCut = 10;

// Derives the 20-character name from `short_name` (Latin-1):
// 1. Trailing blanks are removed; a name of at most 20 characters is kept.
// 2. Otherwise the name is cut before the last blank within its first 21
//    characters, so that only whole words remain. Trailing blanks and commas
//    are removed, and so is a trailing word without any letter or digit
//    (a lone "-" or "/"), repeatedly.
// 3. When no such cut exists or it keeps fewer than 10 characters, the name
//    is cut after its 20th character and trailing blanks are removed.
// The result never exceeds 20 characters and is a prefix of the name.
std::string DeriveName20(std::string_view short_name);

}  // namespace vel

#endif  // VEL_TOOLS_BUILD_BANKDATA_NAME20_H_
