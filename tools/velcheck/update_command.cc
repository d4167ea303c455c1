#include "tools/velcheck/update_command.h"

#include <charconv>
#include <cstdlib>
#include <string_view>

#include "VelUpdate.h"
#include "base/update/package_updater.h"
#include "tools/velcheck/text_encoding.h"

#ifndef VELCHECK_PACKAGE_HAS_ED25519_KEY
#error "the build must say whether the update checks Ed25519 signatures"
#endif

namespace vel {

namespace {

constexpr const char kUsage[] =
    "usage: velcheck update USER PASSWORD [--proxy HOST:PORT]"
    " [--timeout SECONDS]\n"
    "                       [--deadline SECONDS] [--check-only]"
    " [--no-activate]\n"
    "  Asks the update server for new bank data, downloads it, checks its\n"
    "  signature, unpacks it into the data directory and activates it.\n"
    "  PASSWORD \"-\" reads the password from VELCHECK_UPDATE_PASSWORD.\n"
    "  --proxy HOST:PORT   send the requests through this HTTP proxy\n"
    "  --timeout SECONDS   give up after this long without an answer (or\n"
    "                      at less than 1 KiB a second)\n"
    "  --deadline SECONDS  give up a request after this long in any case\n"
    "                      (default 600)\n"
    "  --check-only        only ask whether a package is available\n"
    "  --no-activate       stop after unpacking\n";

struct Arguments {
  std::string user;
  std::string password;
  std::string proxy_host;
  int proxy_port = 0;
  int timeout = -1;  // not given
  int deadline = -1;  // not given
  bool check_only = false;
  bool no_activate = false;
  bool help = false;
};

// A Latin-1 text of the library as UTF-8, control characters escaped: the
// texts carry names chosen by the update server.
std::string ToUtf8(std::string_view latin1) {
  return Latin1ToUtf8(EscapeControlCharacters(latin1));
}

bool ParseNumber(std::string_view text, int low, int high, int* value) {
  const char* end = text.data() + text.size();
  const auto [stop, status] = std::from_chars(text.data(), end, *value);
  return !text.empty() && status == std::errc() && stop == end &&
         *value >= low && *value <= high;
}

bool ParseArguments(int argc, char** argv, Arguments* args,
                    std::string* error) {
  int positional = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      args->help = true;
      return true;
    }
    if (arg == "--check-only") {
      args->check_only = true;
    } else if (arg == "--no-activate") {
      args->no_activate = true;
    } else if (arg == "--proxy" || arg == "--timeout" || arg == "--deadline") {
      if (i + 1 >= argc) {
        *error = std::string(arg) + " needs a value";
        return false;
      }
      const std::string_view value = argv[++i];
      if (arg == "--timeout") {
        if (!ParseNumber(value, 0, 86400, &args->timeout)) {
          *error = "--timeout needs seconds from 0 to 86400";
          return false;
        }
        continue;
      }
      if (arg == "--deadline") {
        if (!ParseNumber(value, 1, 86400, &args->deadline)) {
          *error = "--deadline needs seconds from 1 to 86400";
          return false;
        }
        continue;
      }
      const size_t colon = value.rfind(':');
      if (colon == std::string_view::npos || colon == 0 ||
          !ParseNumber(value.substr(colon + 1), 1, 65535, &args->proxy_port)) {
        *error = "--proxy needs HOST:PORT";
        return false;
      }
      args->proxy_host = std::string(value.substr(0, colon));
    } else if (arg.size() > 1 && arg[0] == '-' && arg != "-") {
      *error = "unknown option " + std::string(arg);
      return false;
    } else if (positional == 0) {
      args->user = std::string(arg);
      ++positional;
    } else if (positional == 1) {
      args->password = std::string(arg);
      ++positional;
    } else {
      *error = "too many arguments";
      return false;
    }
  }
  if (positional != 2) {
    *error = "USER and PASSWORD are required";
    return false;
  }
  if (args->password == "-") {
    const char* from_environment = std::getenv("VELCHECK_UPDATE_PASSWORD");
    if (from_environment == nullptr) {
      *error = "PASSWORD \"-\" needs VELCHECK_UPDATE_PASSWORD";
      return false;
    }
    args->password = from_environment;
  }
  return true;
}

// Downloaded name with the extension replaced by ".lbd", as the unpacking
// names its result.
std::string UnpackedName(const std::string& name) {
  const size_t dot = name.rfind('.');
  const size_t slash = name.rfind('/');
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) {
    return name.substr(0, dot) + ".lbd";
  }
  return name + ".lbd";
}

int Refused(FILE* err, const UpdateLibrary& library, const char* step,
            const std::string& detail) {
  std::fprintf(err, "velcheck update: %s failed: %s\n", step,
               ToUtf8(detail).c_str());
  std::fprintf(err, "  %s\n", ToUtf8(library.get_last_error()).c_str());
  return 1;
}

}  // namespace

const char* WeakSignatureWarning() {
#if VELCHECK_PACKAGE_HAS_ED25519_KEY
  return "";
#else
  return "velcheck update: WARNING: this build has no Ed25519 package key.\n"
         "  Data packages are protected only by the weak RSA/SHA-1 trailer\n"
         "  signature, which can be forged: whoever answers the update request\n"
         "  can run code in every program that uses this library.\n";
#endif
}

UpdateLibrary VelUpdateLibrary() {
  return UpdateLibrary{VelUpdateGetErrorMessage, VelUpdateGetLastError,
                       VelUpdateGetCurrentFileName, VelUpdateSetProxy,
                       VelUpdateSetTimeout, VelUpdateServerCheck,
                       VelUpdateServerDownload, VelUpdateUnpack,
                       VelUpdateActivate};
}

int RunUpdateCommand(int argc, char** argv, FILE* out, FILE* err) {
  return RunUpdateCommand(argc, argv, out, err, VelUpdateLibrary());
}

int RunUpdateCommand(int argc, char** argv, FILE* out, FILE* err,
                     const UpdateLibrary& library) {
  Arguments args;
  std::string error;
  if (!ParseArguments(argc, argv, &args, &error)) {
    std::fprintf(err, "velcheck update: %s\n%s", error.c_str(), kUsage);
    return 2;
  }
  if (args.help) {
    std::fputs(kUsage, out);
    return 0;
  }
  std::fputs(WeakSignatureWarning(), err);
  if (!args.proxy_host.empty()) {
    library.set_proxy(args.proxy_host.c_str(), args.proxy_port);
  }
  if (args.timeout >= 0) library.set_timeout(args.timeout);
  // The library has no call for the deadline; it reads it from the
  // environment at each request.
  if (args.deadline > 0) {
    ::setenv(kUpdateDeadlineEnvironmentVariable,
             std::to_string(args.deadline).c_str(), 1);
  }

  const std::string offered =
      library.server_check(args.user.c_str(), args.password.c_str());
  std::fprintf(out, "check: %s\n", ToUtf8(offered).c_str());
  if (offered.empty() || offered[0] != '+') {
    std::fprintf(err, "velcheck update: no package available: %s\n",
                 ToUtf8(offered).c_str());
    return 1;
  }
  if (args.check_only) return 0;

  const std::string downloaded =
      library.server_download(args.user.c_str(), args.password.c_str());
  std::fprintf(out, "download: %s\n", ToUtf8(downloaded).c_str());
  if (downloaded.empty() || downloaded[0] != '+') {
    return Refused(err, library, "download", downloaded);
  }
  const std::string file_name = downloaded.substr(1);

  const int unpacked = library.unpack(file_name.c_str());
  std::fprintf(out, "unpack: %s -> %d %s\n", ToUtf8(file_name).c_str(),
               unpacked, ToUtf8(library.get_error_message(unpacked)).c_str());
  if (unpacked != 0) {
    return Refused(err, library, "unpack", std::to_string(unpacked));
  }
  const std::string package = UnpackedName(file_name);
  if (args.no_activate) return 0;

  const int activated = library.activate(package.c_str());
  std::fprintf(out, "activate: %s -> %d %s\n", ToUtf8(package).c_str(),
               activated,
               ToUtf8(library.get_error_message(activated)).c_str());
  if (activated != 0) {
    return Refused(err, library, "activate", std::to_string(activated));
  }
  std::fprintf(out, "loaded: %s\n",
               ToUtf8(library.get_current_file_name()).c_str());
  return 0;
}

}  // namespace vel
