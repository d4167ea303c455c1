// Which data directory the tool's libraries use. The libraries read it once,
// when they are loaded, from the INI file named by VELCHECK_CONF or else from
// /etc/VelCheck.conf ([Directories] data=DIR). The tool adds --data DIR and a
// default for a fresh build or install. Whatever the source, the tool
// decides the directory itself and hands it to the libraries through a
// configuration in memory that it sets before it loads them.
#ifndef VEL_TOOLS_VELCHECK_DATA_CONFIG_H_
#define VEL_TOOLS_VELCHECK_DATA_CONFIG_H_

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vel {

inline constexpr char kConfigVariable[] = "VELCHECK_CONF";
inline constexpr char kSystemConfigFile[] = "/etc/VelCheck.conf";

// The value of key "data" in section "Directories" of INI text:
// "[Section]" headers, "key=value" lines, lines starting with ";" or "#"
// are comments, names compare without regard to letter case, blanks around
// names and values are removed, the first occurrence wins; a UTF-8
// byte-order mark at the start is skipped and a value in double or single
// quotes loses them. Nullopt when there is no such key.
std::optional<std::string> DataDirectoryFromIniText(std::string_view text);

// The same for a file; nullopt when it cannot be read (or is larger than
// 1 MiB, which no configuration file is).
std::optional<std::string> DataDirectoryFromIniFile(const std::string& path);

// The directory a configuration file's value names: an absolute path as it
// stands, a relative one relative to the directory of `config_file`.
std::string DirectoryOfConfigValue(const std::string& config_file,
                                   const std::string& value);

// The text of a configuration file that names `directory`.
std::string ConfigFileText(const std::string& directory);

// What the tool does about the data directory before it runs a command.
struct DataSetup {
  // `directory` is given (--data or the default); when false it is the one
  // the configuration file names (VELCHECK_CONF, else /etc/VelCheck.conf).
  bool use_directory = false;
  std::string directory;
  // For messages: where the data directory comes from.
  std::string origin;
};

// The order: --data; else the file named by VELCHECK_CONF (`conf_variable`,
// null or empty when unset), whatever it says; else /etc/VelCheck.conf when
// it gives a directory (`system_file_directory`); else the first of
// `default_directories` that exists, or the last one when none exists.
DataSetup ChooseDataSetup(
    const std::optional<std::string>& data_option, const char* conf_variable,
    const std::optional<std::string>& system_file_directory,
    const std::vector<std::string>& default_directories,
    const std::function<bool(const std::string&)>& directory_exists);

// `directory` as an absolute path without "." and ".." parts, checked to be
// a directory that can be named in a configuration file (no line break, no
// blank at either end). False with `error` otherwise.
bool ResolveDataDirectory(const std::string& directory, std::string* resolved,
                          std::string* error);

// Points the libraries that are loaded after this call at `directory`:
// writes a configuration naming it into a file in memory (memfd) that stays
// open until the process ends and sets VELCHECK_CONF to that file's name
// under /proc/self/fd. False with `error` (and VELCHECK_CONF unchanged)
// when the file cannot be made or cannot be read back through that name.
bool HandDataDirectoryToLibraries(const std::string& directory,
                                  std::string* error);

}  // namespace vel

#endif  // VEL_TOOLS_VELCHECK_DATA_CONFIG_H_
