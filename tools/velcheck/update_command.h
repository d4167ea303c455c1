// The "update" subcommand of velcheck: runs a whole data update through the
// public C interface of libVelUpdate and prints each step.
//
//   update USER PASSWORD [--proxy HOST:PORT] [--timeout SECONDS]
//          [--deadline SECONDS] [--check-only] [--no-activate]
//
// Steps: ask the update server (check), download the offered package,
// verify and unpack it, activate it. A PASSWORD of "-" is read from the
// environment variable VELCHECK_UPDATE_PASSWORD instead, so it does not
// show in the process list. Texts of the library are Latin-1 and are
// printed as UTF-8, control characters escaped ("\x1B").
#ifndef VEL_TOOLS_VELCHECK_UPDATE_COMMAND_H_
#define VEL_TOOLS_VELCHECK_UPDATE_COMMAND_H_

#include <cstdio>
#include <string>

namespace vel {

// The library functions the command calls (libVelUpdate by default; tests
// pass their own).
struct UpdateLibrary {
  const char* (*get_error_message)(int code);
  const char* (*get_last_error)();
  const char* (*get_current_file_name)();
  void (*set_proxy)(const char* host, int port);
  void (*set_timeout)(int seconds);
  const char* (*server_check)(const char* user, const char* password);
  const char* (*server_download)(const char* user, const char* password);
  int (*unpack)(const char* file_name);
  int (*activate)(const char* file_name);
};

// The warning the command prints to `err` before it starts when this build
// accepts packages that carry only the weak trailer signature (no Ed25519
// key built in); empty otherwise.
const char* WeakSignatureWarning();

// libVelUpdate's functions.
UpdateLibrary VelUpdateLibrary();

// Runs the subcommand (argv[0] is "update"). Prints one line per step to
// `out` and returns 0 when the new package is active (or, with
// --check-only, when one is offered; with --no-activate, when it is
// unpacked). A refused step prints its result and the library's
// explanation to `err` and returns 1; a usage error prints the usage to
// `err` and returns 2. --help prints the usage to `out` and returns 0.
int RunUpdateCommand(int argc, char** argv, FILE* out, FILE* err);
int RunUpdateCommand(int argc, char** argv, FILE* out, FILE* err,
                     const UpdateLibrary& library);

}  // namespace vel

#endif  // VEL_TOOLS_VELCHECK_UPDATE_COMMAND_H_
