/*
 * Runs the update command. It reads the arguments and sets proxy, timeout and deadline. Then it
 * asks the server, downloads, unpacks and activates, printing one line per step and stopping at
 * the first step that fails. Server answers map to exit statuses through UpdateFailureStatus,
 * unpack and activation codes through PackageFailureStatus, and a download answer naming a package
 * file becomes a write failure. Two paths end as already current: one before any download, and one
 * when unpacking reports a target error for the active package. Server and library texts pass
 * through EscapeControlCharacters before reaching the console.
 */
#include "tools/velcheck/update_command.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <string_view>

#include "base/update/package_updater.h"
#include "VelUpdate.h"
#include "tools/velcheck/command.h"
#include "tools/velcheck/connection_options.h"
#include "tools/velcheck/data_config.h"
#include "tools/velcheck/text_encoding.h"

#ifndef VELCHECK_PACKAGE_HAS_ED25519_KEY
#error "the build must say whether the update checks Ed25519 signatures"
#endif

namespace vel {

namespace {

// Downloaded name with the extension replaced by ".lbd", as the unpacking
// names its result.
std::string UnpackedName(const std::string& name) {
  const size_t dot = name.rfind('.');
  const size_t slash = name.rfind('/');
  // Only a dot after the last slash counts as an extension: "SERV1312.lbz" gives "SERV1312.lbd",
  // "SERV1312" gives "SERV1312.lbd", and "a.b/c" gives "a.b/c.lbd".
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) {
    return name.substr(0, dot) + ".lbd";
  }
  return name + ".lbd";
}

// Texts of the library carry names chosen by the update server: control
// characters in them are shown escaped, never sent to the terminal.
std::string FromServer(const char* latin1) {
  // A null pointer from the library is shown as empty text.
  return EscapeControlCharacters(latin1 != nullptr ? latin1 : "");
}

// Prints the failed step with its escaped detail, then the library's last error on a detail line.
// Returns the given status unchanged, so a caller can return the result directly.
int Refused(const Console& console, const LibraryFunctions& library,
            const char* step, const std::string& detail, int status) {
  console.Error(std::string("update: ") + step + " failed: " +
                EscapeControlCharacters(detail));
  console.ErrorDetail("  " + FromServer(library.VelUpdateGetLastError()));
  return status;
}

// The status of a failed unpack or activation.
int PackageFailureStatus(int code) {
  // Only the damaged code counts as failed verification; every other nonzero code counts as a
  // write or load failure.
  return code == VEL_UPDATE_DAMAGED ? kExitUpdateNotVerified : kExitUpdateWriteFailure;
}

// Removes a download that is not needed (the package is active already).
void RemoveDownload(const std::string& file_name) {
  const std::string& directory = CurrentDataSetupReport().directory;
  // Nothing is removed when the data directory is unknown or the name contains a slash.
  if (directory.empty() || file_name.find('/') != std::string::npos) return;
  // Removal errors are ignored through the error_code overload, which does not throw.
  std::error_code ignored;
  std::filesystem::remove(std::filesystem::path(directory) / file_name, ignored);
}

}  // namespace

// Maps a failed server answer to an exit status.
int UpdateFailureStatus(std::string_view answer) {
  // Anything that is not "-" followed by text, the empty answer included, is treated as
  // unreachable.
  if (answer.size() < 2 || answer[0] != '-') return kExitUpdateUnreachable;
  const std::string_view rest = answer.substr(1);
  int code = 0;
  // An HTTP status must be three digits in 100 to 599 followed by a space. "-404 HTTP/1.1 404 Not
  // Found" parses 404, while "-Connection refused" fails because rest[3] is 'n'.
  if (rest.size() < 4 || rest[3] != ' ' ||
      !ParseWholeNumber(rest.substr(0, 3), 100, 599, &code)) {
    return kExitUpdateUnreachable;  // a reason, not an HTTP status
  }
  // 200 and 204 mean the server answered without a package; codes 100 to 199 and 300 to 399 also
  // reach the final return.
  if (code == 200 || code == 204) return kExitUpdateNoPackage;
  if (code >= 500) return kExitUpdateUnreachable;
  // 401, 403 and 404 all land here.
  if (code >= 400) return kExitUpdateRefused;
  return kExitUpdateNoPackage;
}

// The result is chosen at compile time; the #error above ensures the macro is defined.
const char* WeakSignatureWarning() {
#if VELCHECK_PACKAGE_HAS_ED25519_KEY
  return "";
#else
  return "velcheck update: WARNING: this build has no Ed25519 package key.\n"
         "  Data packages are protected only by the weak RSA/SHA-1 trailer\n"
         "  signature, which can be forged: whoever answers the update request\n"
         "  can run code in every program that uses this library.";
#endif
}

bool ReadUpdateArguments(const ParsedArguments& parsed, UpdateArguments* args,
                         std::string* error) {
  // The result is built locally and copied to args only on success, so a failed read leaves args
  // as it was.
  UpdateArguments result;
  result.user = parsed.positionals[0];
  result.password = parsed.positionals[1];
  ConnectionOptions connection;
  if (!ReadConnectionOptions(parsed, &connection, error)) return false;
  result.proxy_host = connection.proxy_host;
  result.proxy_port = connection.proxy_port;
  result.timeout = connection.timeout;
  // A deadline that is not a whole number from 1 to 86400 is a usage error; without the option the
  // field stays -1.
  if (const std::optional<std::string> deadline = parsed.Value("--deadline")) {
    if (!ParseWholeNumber(*deadline, 1, 86400, &result.deadline)) {
      *error = "--deadline needs seconds from 1 to 86400";
      return false;
    }
  }
  result.check_only = parsed.Has("--check-only");
  result.no_activate = parsed.Has("--no-activate");
  // A password of "-" is replaced by the environment value; if the variable is missing, that is an
  // error rather than an empty password.
  if (result.password == "-") {
    const char* from_environment = std::getenv("VELCHECK_UPDATE_PASSWORD");
    if (from_environment == nullptr) {
      *error = "PASSWORD \"-\" needs VELCHECK_UPDATE_PASSWORD";
      return false;
    }
    result.password = from_environment;
  }
  *args = result;
  return true;
}

namespace {

int RunUpdateCommand(const CommandCall& call) {
  const Console& console = call.console;
  const LibraryFunctions& library = call.functions;
  UpdateArguments args;
  std::string error;
  if (!ReadUpdateArguments(call.args, &args, &error)) {
    return UsageError(kUpdateCommand, console, error);
  }
  // The warning goes to standard error before any request is made.
  const std::string_view warning = WeakSignatureWarning();
  if (!warning.empty()) console.ErrorDetail(warning);
  if (!args.proxy_host.empty()) {
    library.VelUpdateSetProxy(args.proxy_host.c_str(), args.proxy_port);
  }
  // A timeout of -1 means the option was not given, and the library is then not called.
  if (args.timeout >= 0) library.VelUpdateSetTimeout(args.timeout);
  // The library has no call for the deadline; it reads it from the
  // environment at each request.
  if (args.deadline > 0) {
    ::setenv(kUpdateDeadlineEnvironmentVariable,
             std::to_string(args.deadline).c_str(), 1);
  }

  const std::string offered =
      library.VelUpdateServerCheck(args.user.c_str(), args.password.c_str());
  console.Line("check: " + EscapeControlCharacters(offered));
  // Success is an answer starting with '+' followed by the package name. Anything else, the empty
  // answer included, ends here through UpdateFailureStatus.
  if (offered.empty() || offered[0] != '+') {
    console.Error("update: no package available: " +
                  EscapeControlCharacters(offered));
    return UpdateFailureStatus(offered);
  }
  // The offered package is the active one: nothing to fetch.
  const std::string current = library.VelUpdateGetCurrentFileName();
  // Unpacked names are compared: offered "+SERV1312.lbz" matches current "SERV1312.lbd", so
  // nothing is downloaded. This check comes before --check-only, so that mode reports current as
  // well.
  if (!current.empty() && UnpackedName(offered.substr(1)) == current) {
    console.Line("current: " + FromServer(current.c_str()) + " is the active package");
    return kExitUpdateCurrent;
  }
  // --check-only succeeds here only when the offered package is not the active one.
  if (args.check_only) return kExitValid;

  const std::string downloaded =
      library.VelUpdateServerDownload(args.user.c_str(), args.password.c_str());
  console.Line("download: " + EscapeControlCharacters(downloaded));
  // On failure, name is the answer without its first character; std::min keeps substr from
  // throwing on an empty answer.
  if (downloaded.empty() || downloaded[0] != '+') {
    // "-NAME" (the offered name, or a package name): the file could not be
    // stored; else the server's answer as for the check.
    const std::string name = downloaded.substr(std::min<size_t>(1, downloaded.size()));
    // A name equal to the offered one, or ending in ".lbz", means the file itself could not be
    // stored. So "-SERV1312.lbz" gives the write failure, while "-401 HTTP/1.1 401 Unauthorized"
    // goes through UpdateFailureStatus as a refusal.
    const bool package_name =
        name == offered.substr(1) ||
        (name.size() > 4 && name.compare(name.size() - 4, 4, ".lbz") == 0);
    const int status =
        package_name ? kExitUpdateWriteFailure : UpdateFailureStatus(downloaded);
    return Refused(console, library, "download", downloaded, status);
  }
  const std::string file_name = downloaded.substr(1);

  const int unpacked = library.VelUpdateUnpack(file_name.c_str());
  console.Line("unpack: " + EscapeControlCharacters(file_name) + " -> " + std::to_string(unpacked) + " " +
               library.VelUpdateGetErrorMessage(unpacked));
  // A target error is taken as already current when the download's unpacked name is the active
  // package, even though the offered name did not match it.
  if (unpacked == VEL_UPDATE_TARGET_ERROR &&
      UnpackedName(file_name) == library.VelUpdateGetCurrentFileName()) {
    // The download is the active package after all: not an error, and the
    // download is not left behind.
    RemoveDownload(file_name);
    console.Line("current: " + FromServer(library.VelUpdateGetCurrentFileName()) +
                 " is the active package");
    return kExitUpdateCurrent;
  }
  // Any other nonzero unpack code stops before activation.
  if (unpacked != 0) {
    return Refused(console, library, "unpack", std::to_string(unpacked),
                   PackageFailureStatus(unpacked));
  }
  // The unpacked name is derived the same way as in both current-package comparisons.
  const std::string package = UnpackedName(file_name);
  // --no-activate succeeds once unpacking has returned 0.
  if (args.no_activate) return kExitValid;

  const int activated = library.VelUpdateActivate(package.c_str());
  console.Line("activate: " + EscapeControlCharacters(package) + " -> " + std::to_string(activated) +
               " " + library.VelUpdateGetErrorMessage(activated));
  if (activated != 0) {
    return Refused(console, library, "activate", std::to_string(activated),
                   PackageFailureStatus(activated));
  }
  // The library is asked again, so the line shows the name it now reports as current.
  console.Line("loaded: " + FromServer(library.VelUpdateGetCurrentFileName()));
  return kExitValid;
}

constexpr ArgumentDef kUpdateArguments[] = {{"USER"}, {"PASSWORD"}};
constexpr OptionDef kUpdateOptions[] = {
    {"--proxy", true, '\0', "HOST:PORT", "send the requests through this HTTP proxy"},
    {"--timeout", true, '\0', "SECONDS",
     "give up after this long without an answer (or at less than 1 KiB a "
     "second)"},
    {"--deadline", true, '\0', "SECONDS",
     "give up a request after this long in any case (default 600)"},
    {"--check-only", false, '\0', "", "only ask whether a package is available"},
    {"--no-activate", false, '\0', "", "stop after unpacking"},
};

}  // namespace

// Joins the name, summary, help text, argument and option tables, library choice and runner; the
// help text's statuses match those the tests expect.
const CommandInfo kUpdateCommand = {
    "update",
    "Fetches, checks and activates new bank data.",
    "Asks the update server for new bank data, downloads it, checks its\n"
    "signature, unpacks it into the data directory and activates it.\n"
    "PASSWORD \"-\" reads the password from VELCHECK_UPDATE_PASSWORD.\n"
    "\n"
    "When the offered package is the active one it says \"current: NAME\"\n"
    "and downloads nothing.\n"
    "\n"
    "Exit status: 0 updated (with --check-only: a new package is offered;\n"
    "with --no-activate: unpacked); 2 usage error; 4 already current (not an\n"
    "error); 5 no package offered; 6 server unreachable or timed out; 7\n"
    "refused by the server (401, 403, 404); 8 verification failed (tampered\n"
    "or wrong key); 9 the package could not be written or loaded.\n",
    kUpdateArguments, kUpdateOptions, ToolLibrary::kUpdate, RunUpdateCommand};

}  // namespace vel
