// The "update" command of velcheck: runs a whole data update through the
// public C interface of libVelUpdate and prints each step.
//
//   update USER PASSWORD [--proxy HOST:PORT] [--timeout SECONDS]
//          [--deadline SECONDS] [--check-only] [--no-activate]
//
// Steps: ask the update server (check), download the offered package,
// verify and unpack it, activate it. A PASSWORD of "-" is read from the
// environment variable VELCHECK_UPDATE_PASSWORD instead, so it does not
// show in the process list. Declared as kUpdateCommand (command.h). Texts of
// the library are Latin-1 and are printed in the terminal's encoding,
// control characters escaped ("\x1B").
//
// Prints one line per step and exits with 0 when the new package is active
// (or, with --check-only, when one is offered; with --no-activate, when it
// is unpacked). A refused step prints its result and the library's
// explanation on standard error and exits with 1; a usage error exits
// with 2.
#ifndef VEL_TOOLS_VELCHECK_UPDATE_COMMAND_H_
#define VEL_TOOLS_VELCHECK_UPDATE_COMMAND_H_

#include <string>

#include "tools/velcheck/command_line.h"

namespace vel {

// The command line of one update.
struct UpdateArguments {
  std::string user;
  std::string password;
  std::string proxy_host;
  int proxy_port = 0;
  int timeout = -1;   // not given
  int deadline = -1;  // not given
  bool check_only = false;
  bool no_activate = false;
};

// Reads the parsed command line (USER, PASSWORD and the options of
// kUpdateCommand) into `args`. False with `error` for a value it cannot
// read, or PASSWORD "-" without VELCHECK_UPDATE_PASSWORD.
// The warning the command prints on standard error before it starts when
// this build accepts packages that carry only the weak trailer signature
// (no Ed25519 key built in); empty otherwise.
const char* WeakSignatureWarning();

bool ReadUpdateArguments(const ParsedArguments& parsed, UpdateArguments* args,
                         std::string* error);

}  // namespace vel

#endif  // VEL_TOOLS_VELCHECK_UPDATE_COMMAND_H_
