/*
 * Turns key "data" of section Directories into a PackageConfig whose data directory is never
 * empty. Each failed lookup gets its own German sentence and falls back to the installed
 * directory. A found value is resolved against the configuration file's directory and normalised.
 * The existence check runs only when no problem has been recorded yet.
 */
#include "base/package_config.h"

#include <filesystem>
#include <system_error>

#include "base/ini_file.h"

#ifndef VEL_INSTALLED_DATA_DIR
#error "VEL_INSTALLED_DATA_DIR must name the installation's data directory"
#endif

namespace vel {

namespace {

constexpr const char kSection[] = "Directories";
constexpr const char kKey[] = "data";

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

}  // namespace

// VEL_INSTALLED_DATA_DIR must be defined at build time; the #error above stops the build
// otherwise.
const char* InstalledDataDirectory() { return VEL_INSTALLED_DATA_DIR; }

PackageConfig ReadPackageConfig(const std::string& config_file,
                                const std::string& installed_data_directory) {
  PackageConfig config;
  config.config_file = config_file;
  const IniLookup lookup = LookupIniValue(config_file, kSection, kKey);
  std::string directory;
  switch (lookup.status) {
    case IniLookup::Status::kFound:
      directory = lookup.value;
      break;
    case IniLookup::Status::kNoFile:
      config.problem = "Konfigurationsdatei " + Quoted(config_file) +
                       " fehlt";
      break;
    case IniLookup::Status::kUnreadable:
      config.problem = "Konfigurationsdatei " + Quoted(config_file) +
                       " ist nicht lesbar";
      break;
    case IniLookup::Status::kNoSection:
      config.problem = "Konfigurationsdatei " + Quoted(config_file) +
                       " hat keinen Abschnitt [Directories]";
      break;
    case IniLookup::Status::kNoKey:
      config.problem = "Konfigurationsdatei " + Quoted(config_file) +
                       " hat im Abschnitt [Directories] keinen Eintrag data=";
      break;
  }
  // A key that is found but empty is treated like a missing one and falls back to the installed
  // directory.
  if (lookup.status == IniLookup::Status::kFound && directory.empty()) {
    config.problem = "Konfigurationsdatei " + Quoted(config_file) +
                     " nennt ein leeres Datenverzeichnis";
  }
  if (directory.empty()) {
    config.data_directory = installed_data_directory;
    if (!config.problem.empty()) {
      config.problem += "; verwendet wird das Datenverzeichnis der "
                        "Installation " + Quoted(installed_data_directory);
    }
  } else {
    std::filesystem::path path(directory);
    if (path.is_relative()) {
      // For example, /etc/vel/x.conf with data=data gives /etc/vel/data. lexically_normal removes
      // "." and ".." parts without touching the disk.
      path = std::filesystem::path(config_file).parent_path() / path;
    }
    config.data_directory = path.lexically_normal().string();
    // The tilde is kept as an ordinary path part: data=~/data beside the file gives <dir>/~/data.
    // Because the problem is set here, the existence check below is skipped.
    if (directory.front() == '~') {
      config.problem = "Konfigurationsdatei " + Quoted(config_file) +
                       ": \"~\" wird nicht erweitert, das Datenverzeichnis "
                       "ist " + Quoted(config.data_directory);
    }
  }
  std::error_code ec;
  // The error_code overload returns false instead of throwing. The fallback directory is never
  // checked for existence, because a problem is always set when it is used.
  if (config.problem.empty() &&
      !std::filesystem::is_directory(config.data_directory, ec)) {
    config.problem = "Datenverzeichnis " + Quoted(config.data_directory) +
                     " aus " + Quoted(config_file) + " existiert nicht";
  }
  return config;
}

}  // namespace vel
