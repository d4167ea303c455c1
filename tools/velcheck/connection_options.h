// The options of the commands that talk to a server: --proxy HOST:PORT and
// --timeout SECONDS, read the same way for every such command.
#ifndef VEL_TOOLS_VELCHECK_CONNECTION_OPTIONS_H_
#define VEL_TOOLS_VELCHECK_CONNECTION_OPTIONS_H_

#include <string>
#include <string_view>

#include "tools/velcheck/command_line.h"

namespace vel {

struct ConnectionOptions {
  std::string proxy_host;  // empty: --proxy not given
  int proxy_port = 0;
  int timeout = -1;  // seconds; -1: --timeout not given
};

// A decimal number filling all of `text`, from `low` to `high`.
bool ParseWholeNumber(std::string_view text, int low, int high, int* value);

// Reads --proxy (HOST:PORT, split at the last colon, host not empty, port
// 1 to 65535; brackets around an IPv6 host are removed) and --timeout (0 to
// 86400) from `parsed`. False with `error` for a value it cannot read.
bool ReadConnectionOptions(const ParsedArguments& parsed,
                           ConnectionOptions* options, std::string* error);

}  // namespace vel

#endif  // VEL_TOOLS_VELCHECK_CONNECTION_OPTIONS_H_
