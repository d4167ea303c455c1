/*
 * Finds one key in one section of an INI file by reading it line by line, and reports in IniLookup
 * how far the search got. The status starts at kNoSection once the file is open, rises to kNoKey
 * when a matching header is seen, and becomes kFound at the first matching key, which ends the
 * read. ReadIniValue reduces the result to an optional value.
 */
#include "base/ini_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <fstream>
#include <string_view>

#include "base/text_util.h"

namespace vel {

namespace {

constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// A value in matching double or single quotes loses them.
std::string_view Unquote(std::string_view value) {
  // At least two characters are needed, so a lone quote is kept. A value such as "/y with an
  // opening quote only also keeps its quote, because front and back differ.
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front()) {
    return value.substr(1, value.size() - 2);
  }
  return value;
}

}  // namespace

IniLookup LookupIniValue(const std::string& file_name,
                         const std::string& section, const std::string& key) {
  IniLookup result;
  struct stat info {};
  // stat separates a missing file (ENOENT, or ENOTDIR when a path part is not a directory) from
  // one that exists but cannot be read.
  if (stat(file_name.c_str(), &info) != 0) {
    result.status = errno == ENOENT || errno == ENOTDIR
                        ? IniLookup::Status::kNoFile
                        : IniLookup::Status::kUnreadable;
    return result;
  }
  std::ifstream in(file_name, std::ios::binary);
  // A directory or other non-regular file counts as unreadable even if the stream happened to
  // open.
  if (!S_ISREG(info.st_mode) || !in) {
    result.status = IniLookup::Status::kUnreadable;
    return result;
  }
  result.status = IniLookup::Status::kNoSection;
  std::string line;
  bool first_line = true;
  bool in_section = false;
  while (std::getline(in, line)) {
    std::string_view text = line;
    // The byte-order mark is removed only from the first line and before trimming, so a mark
    // anywhere else stays part of the text.
    if (first_line && text.substr(0, kUtf8ByteOrderMark.size()) ==
                          kUtf8ByteOrderMark) {
      text.remove_prefix(kUtf8ByteOrderMark.size());
    }
    first_line = false;
    text = Trim(text);
    if (text.empty() || text[0] == ';' || text[0] == '#') continue;
    // A header without ']' leaves in_section false. A later matching header starts the search
    // again, so keys of a repeated section are still found.
    if (text.front() == '[') {
      const size_t close = text.find(']');
      in_section = close != std::string_view::npos &&
                   EqualsIgnoreCase(Trim(text.substr(1, close - 1)), section);
      // Nothing lowers the status again, so leaving the matching section without a hit still
      // reports kNoKey.
      if (in_section) result.status = IniLookup::Status::kNoKey;
      continue;
    }
    if (!in_section) continue;
    const size_t eq = text.find('=');
    // A line without '=' inside the section is skipped, so a bare "novalue" yields no value.
    if (eq == std::string_view::npos) continue;
    if (EqualsIgnoreCase(Trim(text.substr(0, eq)), key)) {
      result.status = IniLookup::Status::kFound;
      // The value is trimmed before it is unquoted, so blanks inside the quotes stay: data =
      // "/srv/vel data" gives /srv/vel data.
      result.value = std::string(Unquote(Trim(text.substr(eq + 1))));
      return result;
    }
  }
  // A read error overrides any status reached so far. A normal end of file sets only eof and fail,
  // not bad.
  if (in.bad()) result.status = IniLookup::Status::kUnreadable;
  return result;
}

std::optional<std::string> ReadIniValue(const std::string& file_name,
                                        const std::string& section,
                                        const std::string& key) {
  IniLookup lookup = LookupIniValue(file_name, section, key);
  if (lookup.status != IniLookup::Status::kFound) return std::nullopt;
  return std::move(lookup.value);
}

}  // namespace vel
