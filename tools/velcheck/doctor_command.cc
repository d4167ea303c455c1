// The "doctor" command of velcheck: says which configuration file and data
// directory the tool uses, which data packages lie there and, when none
// could be loaded, why (the package manager's explanation through
// libVelUpdate).
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "tools/velcheck/command.h"
#include "tools/velcheck/data_config.h"
#include "tools/velcheck/library_calls.h"

namespace vel {

namespace {

// The data packages (".lbd") and downloads (".lbz") of `directory`, sorted.
std::vector<std::string> PackageFiles(const std::string& directory) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(directory, ec)) {
    const std::string name = entry.path().filename().string();
    const std::string extension = entry.path().extension().string();
    if (extension == ".lbd" || extension == ".lbz") names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Data packages are program code that every program using the libraries
// loads: a data directory, or a package in it, that other users may write
// to lets them run code in those programs. Names what is open that way, or
// "" when nothing is.
std::string WritableByOthers(const std::string& directory,
                             const std::vector<std::string>& files) {
  std::string open;
  auto check = [&](const std::string& path, const std::string& shown) {
    struct stat info;
    if (::lstat(path.c_str(), &info) != 0) return;
    if ((info.st_mode & (S_IWGRP | S_IWOTH)) == 0) return;
    if (!open.empty()) open += ", ";
    open += shown;
  };
  check(directory, "the data directory");
  for (const std::string& name : files) check(directory + "/" + name, name);
  if (open.empty()) return open;
  return open + " can be written by other users than the owner; data packages "
                "are program code, so whoever can write there runs code in every "
                "program that loads them (chmod go-w)";
}

std::string Joined(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) {
    if (!text.empty()) text += ' ';
    text += name;
  }
  return text;
}

// A line "LABEL  TEXT". File names are printed as they are (they are in
// the terminal's encoding already); the library's texts are Latin-1.
void PrintField(const Console& console, const char* label,
                const std::string& text, bool latin1 = false) {
  std::string line = label;
  line.resize(std::max<size_t>(line.size(), 20), ' ');
  if (latin1) {
    console.Line(line + text);
  } else {
    std::fprintf(console.out(), "%s%s\n", line.c_str(), text.c_str());
  }
}

int RunDoctorCommand(const CommandCall& call) {
  const DataSetupReport& report = CurrentDataSetupReport();
  const bool loaded_library = call.functions.VelUpdateGetCurrentFileName != nullptr;
  std::vector<std::string> files;
  std::string active;
  std::string problem = report.problem;
  std::string warning;
  if (!report.directory.empty()) {
    files = PackageFiles(report.directory);
    warning = WritableByOthers(report.directory, files);
  }
  if (loaded_library) {
    active = LibraryText(call.functions.VelUpdateGetCurrentFileName());
    if (active.empty()) problem = LibraryText(call.functions.VelUpdateGetLastError());
  }
  const int status = active.empty() ? kExitError : kExitValid;
  const std::string config_file =
      report.config_file.empty() ? "none read (" + report.origin + ")"
                                 : report.config_file;
  if (call.console.json()) {
    JsonObject object;
    object.AddUtf8("config_file", report.config_file)
        .AddUtf8("data_directory", report.directory)
        .AddUtf8("origin", report.origin)
        .AddUtf8("packages", Joined(files))
        .AddUtf8("active_package", active)
        .AddLatin1("problem", problem)
        .AddUtf8("warning", warning)
        .AddUtf8("result", status == kExitValid ? "ok" : "error");
    call.console.Json(object);
    return status;
  }
  PrintField(call.console, "configuration file", config_file);
  PrintField(call.console, "data directory",
             report.directory.empty() ? "none"
                                      : report.directory + " (" + report.origin + ")");
  PrintField(call.console, "packages found", files.empty() ? "none" : Joined(files));
  PrintField(call.console, "active package", active.empty() ? "none" : active);
  if (!problem.empty()) PrintField(call.console, "problem", problem, true);
  if (!warning.empty()) PrintField(call.console, "warning", warning);
  return status;
}

}  // namespace

const CommandInfo kDoctorCommand = {
    "doctor",
    "Explains the setup: configuration file, data directory, packages.",
    "Prints the configuration file the tool read (VELCHECK_CONF, else\n"
    "/etc/VelCheck.conf; none with --data or the default of the build), the\n"
    "data directory handed to the libraries and where it comes from, the data\n"
    "packages (.lbd) and downloads (.lbz) in it, the package that was loaded\n"
    "and, when none could be, the reason the package manager gives; it warns\n"
    "when other users can write to the data directory or a package in it.\n"
    "Runs even\n"
    "when the configuration names no data directory. Exit status 0 when a\n"
    "package is loaded, 2 when none is.\n",
    {}, {}, ToolLibrary::kUpdate, RunDoctorCommand};

}  // namespace vel
