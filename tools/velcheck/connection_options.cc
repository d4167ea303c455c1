/*
 * Turns the --timeout and --proxy values of parsed arguments into a ConnectionOptions, checking
 * each with ParseWholeNumber and filling the caller's struct only when both are readable.
 */
#include "tools/velcheck/connection_options.h"

#include <charconv>
#include <optional>
#include <string_view>

namespace vel {

bool ParseWholeNumber(std::string_view text, int low, int high, int* value) {
  const char* end = text.data() + text.size();
  // from_chars accepts a leading minus but no plus sign or spaces; the stop check rejects trailing
  // text such as "80x".
  const auto [stop, status] = std::from_chars(text.data(), end, *value);
  return !text.empty() && status == std::errc() && stop == end &&
         *value >= low && *value <= high;
}

bool ReadConnectionOptions(const ParsedArguments& parsed,
                           ConnectionOptions* options, std::string* error) {
  // Built locally so that a failure leaves *options as it was.
  ConnectionOptions result;
  if (const std::optional<std::string> timeout = parsed.Value("--timeout")) {
    if (!ParseWholeNumber(*timeout, 0, 86400, &result.timeout)) {
      *error = "--timeout needs seconds from 0 to 86400";
      return false;
    }
  }
  if (const std::optional<std::string> proxy = parsed.Value("--proxy")) {
    const std::string_view value = *proxy;
    // Splitting at the last colon keeps colons inside a bracketed IPv6 host: "[::1]:3128" gives
    // host "::1" and port 3128.
    const size_t colon = value.rfind(':');
    if (colon == std::string_view::npos || colon == 0 ||
        !ParseWholeNumber(value.substr(colon + 1), 1, 65535, &result.proxy_port)) {
      *error = "--proxy needs HOST:PORT";
      return false;
    }
    std::string_view host = value.substr(0, colon);
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') {
      host = host.substr(1, host.size() - 2);
    }
    result.proxy_host = std::string(host);
  }
  *options = result;
  return true;
}

}  // namespace vel
