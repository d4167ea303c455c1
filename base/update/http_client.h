// One HTTP request through libcurl: HEAD or GET to the update server, or a
// form POST to the BIC directory service, with an optional HTTP proxy and a
// read timeout. No request headers of our own are sent (a POST carries the
// content type of a form), redirects are not followed, and only http and
// https are allowed (only https when the request says so). An https
// server's certificate and host name are always verified, against the
// system's CA store or the CA file the request names. Each call uses a
// fresh connection; calls may run concurrently from several threads.
#ifndef VEL_BASE_UPDATE_HTTP_CLIENT_H_
#define VEL_BASE_UPDATE_HTTP_CLIENT_H_

#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>
#include <string_view>

#include "base/update/update_response.h"
#include "base/vel_types.h"

namespace vel {

// Largest body a download keeps in memory.
inline constexpr size_t kMaxDownloadSize = size_t{256} << 20;

// Used when no timeout is set: connecting may take this long, and the
// transfer is abandoned when it stays below the minimum rate for this many
// seconds.
inline constexpr Integer kDefaultConnectTimeoutMs = 30000;
inline constexpr Integer kDefaultStallSeconds = 60;
// Slowest transfer accepted, in bytes a second, averaged over the read
// timeout (or kDefaultStallSeconds): a server that trickles a few bytes at a
// time is given up like one that sends nothing.
inline constexpr long kMinimumTransferRate = 1024;

// Receives the body piece by piece once the header is complete; returning
// false stops the transfer (reported as kOther).
using THttpBodySink =
    std::function<bool(const THttpResponseHeader& header, std::string_view data)>;

struct THttpRequest {
  std::string url;
  bool head = false;           // HEAD; otherwise GET with the body kept
  // When not empty: POST of this application/x-www-form-urlencoded body
  // (see EncodeForm) instead of GET; the answer's body is kept.
  std::string form_body;
  std::string proxy_host;      // used when not empty and proxy_port != 0
  Integer proxy_port = 0;
  Integer timeout_ms = 0;      // 0 (or negative): the defaults above
  // Longest time the whole request may take, connection and body included;
  // 0 (or negative): no limit beyond the minimum rate.
  Integer deadline_seconds = 0;
  size_t max_body = kMaxDownloadSize;
  // Refuse any scheme but https (kNoConnection without a connection).
  bool https_only = false;
  // CA certificates (PEM) that replace the system store; empty: the system
  // store. Verification stays on either way.
  std::string ca_file;
  // When set, the body goes here instead of into THttpResult::body.
  THttpBodySink body_sink;
};

enum class TTransportError {
  kNone,
  kNoConnection,  // host or proxy unknown or not reachable
  kTimeout,       // connecting took too long, the transfer stayed below
                  // the minimum rate, or the deadline passed
  kTooLarge,      // the body exceeded max_body
  kOther,         // anything else (connection lost, malformed answer, ...)
};

struct THttpResult {
  TTransportError error = TTransportError::kNone;
  std::string error_text;  // libcurl's description when error != kNone
  THttpResponseHeader header;
  std::string body;  // empty when the request had a body sink
};

// Sends the request and waits for the complete answer. Never throws for
// transport problems; they are reported through `error`. A read timeout of
// T ms gives up when less than kMinimumTransferRate bytes a second arrive
// for T ms (rounded up to whole seconds) and also bounds the connection
// set-up; the deadline bounds the whole request.
THttpResult PerformHttpRequest(const THttpRequest& request);

// The body of an HTML form POST: "name=value" pairs joined by "&", in the
// given order. Letters, digits and "-", ".", "_", "~" travel as they are;
// every other byte of a name or value is percent-encoded by libcurl's
// encoder, so no value can add or split a field.
std::string EncodeForm(
    const std::vector<std::pair<std::string, std::string>>& fields);

}  // namespace vel

#endif  // VEL_BASE_UPDATE_HTTP_CLIENT_H_
