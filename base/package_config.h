// Where the data packages are: the data directory a process uses, read from
// the configuration file, with a plain explanation of anything that went
// wrong, so that a program that gets no package can say why.
#ifndef VEL_BASE_PACKAGE_CONFIG_H_
#define VEL_BASE_PACKAGE_CONFIG_H_

#include <string>

#include "base/export.h"

namespace vel {

struct PackageConfig {
  // The configuration file that was read (or looked for).
  std::string config_file;
  // The data directory, never empty: the configured one, or the
  // installation's data directory when the file or its key is missing.
  // The working directory is never used unless configured.
  std::string data_directory;
  // Empty when the configuration was read and names an existing
  // directory; otherwise a German sentence naming the file, the directory
  // and the reason (Latin-1).
  std::string problem;
};

// Reads section "Directories", key "data" of `config_file`. A UTF-8
// byte-order mark and quotes around the value are accepted; a relative
// path is taken relative to the directory of the configuration file.
// Without a usable value the directory is `installed_data_directory`.
// Never throws for file-system trouble.
VEL_BASE_API PackageConfig ReadPackageConfig(
    const std::string& config_file,
    const std::string& installed_data_directory);

// The data directory of the installation, compiled in from the install
// prefix.
VEL_BASE_API const char* InstalledDataDirectory();

}  // namespace vel

#endif  // VEL_BASE_PACKAGE_CONFIG_H_
