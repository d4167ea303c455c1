/*
 * Runs one blocking libcurl easy transfer per call. PerformHttpRequest first refuses non-https
 * URLs when the request demands https. It then makes a fresh handle and sets protocol, TLS, proxy,
 * timeout and method options. Header lines and body data flow through two callbacks that share a
 * TransferState on the caller's stack; that state holds the result being filled, the size cap and
 * the optional sink, and notes when the cap stopped the transfer. curl_global_init runs once per
 * process, through InitCurlOnce, before any handle or escape call.
 */
#include "base/update/http_client.h"

#include <curl/curl.h>

#include <climits>
#include <memory>
#include <new>
#include <stdexcept>
#include <mutex>

namespace vel {

namespace {

void InitCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Reached by both callbacks through the user pointer. received counts the body bytes taken so far,
// so the cap holds across pieces.
struct TransferState {
  THttpResult* result;
  size_t max_body;
  const THttpBodySink* sink;
  size_t received = 0;
  bool body_too_large = false;
};

size_t OnHeaderLine(char* data, size_t size, size_t count, void* user) {
  auto* state = static_cast<TransferState*>(user);
  const size_t length = size * count;
  // libcurl passes one complete header line per call, and it is added to the header as given.
  state->result->header.AddLine(std::string_view(data, length));
  return length;
}

size_t OnBodyData(char* data, size_t size, size_t count, void* user) {
  auto* state = static_cast<TransferState*>(user);
  const size_t length = size * count;
  // Written as a subtraction so the sum cannot overflow; received never exceeds max_body. Example:
  // max_body 100 and received 90 reject a 20-byte piece.
  if (length > state->max_body - state->received) {
    state->body_too_large = true;
    return 0;  // makes libcurl stop with a write error
  }
  state->received += length;
  // libcurl delivers the header lines before any body data, so the sink sees a complete header. A
  // false return stops the transfer without marking it too large.
  if (*state->sink) {
    const bool taken = (*state->sink)(state->result->header,
                                      std::string_view(data, length));
    return taken ? length : 0;
  }
  state->result->body.append(data, length);
  return length;
}

std::string ProxyAddress(const std::string& host, Integer port) {
  // An IPv6 literal needs brackets inside the proxy address.
  const bool ipv6 = host.find(':') != std::string::npos && host.front() != '[';
  return "http://" + (ipv6 ? "[" + host + "]" : host) + ":" +
         std::to_string(port);
}

TTransportError Classify(CURLcode code) {
  // Only resolve and connect failures become kNoConnection and only timeouts kTimeout; everything
  // else, a refusing sink included, is kOther.
  switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_CONNECT:
      return TTransportError::kNoConnection;
    case CURLE_OPERATION_TIMEDOUT:
      return TTransportError::kTimeout;
    default:
      return TTransportError::kOther;
  }
}

struct CurlDeleter {
  void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};

}  // namespace

THttpResult PerformHttpRequest(const THttpRequest& request) {
  THttpResult result;
  if (request.https_only && request.url.compare(0, 8, "https://") != 0) {
    result.error = TTransportError::kNoConnection;
    result.error_text = "nur https:// ist erlaubt, die Adresse ist " +
                        request.url.substr(0, request.url.find('?'));
    return result;
  }
  InitCurlOnce();
  std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
  if (!curl) {
    result.error = TTransportError::kOther;
    result.error_text = "HTTP client could not be created";
    return result;
  }
  // state and error_buffer live in this frame and are used only inside curl_easy_perform, which
  // returns before this function does.
  TransferState state{&result, request.max_body, &request.body_sink};
  char error_buffer[CURL_ERROR_SIZE] = {0};
  CURL* c = curl.get();
  curl_easy_setopt(c, CURLOPT_ERRORBUFFER, error_buffer);
  curl_easy_setopt(c, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR,
                   request.https_only ? "https" : "http,https");
  // libcurl's defaults, set again so that nothing can have turned them off.
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!request.ca_file.empty()) {
    curl_easy_setopt(c, CURLOPT_CAINFO, request.ca_file.c_str());
    // Clearing CAPATH makes the named file the only source of CA certificates.
    curl_easy_setopt(c, CURLOPT_CAPATH, nullptr);
  }
  curl_easy_setopt(c, CURLOPT_HTTP_VERSION, CURL_HTTP_VERSION_1_1);
  curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
  // NOSIGNAL keeps libcurl from using signals for its timeouts, which concurrent calls from
  // several threads need; FORBID_REUSE closes the connection after the transfer.
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_FORBID_REUSE, 1L);
  if (request.head) {
    curl_easy_setopt(c, CURLOPT_NOBODY, 1L);
  } else if (!request.form_body.empty()) {
    // libcurl sends "Content-Type: application/x-www-form-urlencoded".
    curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE,
                     static_cast<curl_off_t>(request.form_body.size()));
    // libcurl does not copy POSTFIELDS, so form_body must stay alive in the request until
    // curl_easy_perform returns.
    curl_easy_setopt(c, CURLOPT_POSTFIELDS, request.form_body.c_str());
  } else {
    curl_easy_setopt(c, CURLOPT_HTTPGET, 1L);
  }
  curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, OnHeaderLine);
  curl_easy_setopt(c, CURLOPT_HEADERDATA, &state);
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, OnBodyData);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &state);

  // An explicit empty proxy also keeps libcurl from taking one out of the
  // environment (http_proxy and the like): only the configured proxy counts.
  const std::string proxy =
      (!request.proxy_host.empty() && request.proxy_port != 0)
          ? ProxyAddress(request.proxy_host, request.proxy_port)
          : std::string();
  curl_easy_setopt(c, CURLOPT_PROXY, proxy.c_str());

  const bool timeout_set = request.timeout_ms > 0;
  // Example: timeout_ms 2500 allows 2500 ms to connect and gives up after (2500 + 999) / 1000 = 3
  // seconds below 1024 bytes a second.
  const long connect_ms = timeout_set ? request.timeout_ms
                                      : kDefaultConnectTimeoutMs;
  const long stall_seconds =
      timeout_set ? (static_cast<long>(request.timeout_ms) + 999) / 1000
                  : kDefaultStallSeconds;
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, connect_ms);
  curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, kMinimumTransferRate);
  curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, stall_seconds);
  if (request.deadline_seconds > 0) {
    curl_easy_setopt(c, CURLOPT_TIMEOUT, static_cast<long>(request.deadline_seconds));
  }

  const CURLcode code = curl_easy_perform(c);
  if (code != CURLE_OK) {
    // A write error caused by the cap is reported as kTooLarge. Any partial body is cleared, so a
    // failed result carries no truncated data.
    result.error = state.body_too_large ? TTransportError::kTooLarge
                                        : Classify(code);
    result.error_text = error_buffer[0] != '\0' ? std::string(error_buffer)
                                                : curl_easy_strerror(code);
    result.body.clear();
  }
  return result;
}

std::string EncodeForm(
    const std::vector<std::pair<std::string, std::string>>& fields) {
  InitCurlOnce();
  std::string body;
  // An empty name or value adds nothing, so {"a", ""} encodes as "a=". The size check exists
  // because curl_easy_escape takes an int length.
  auto append_encoded = [&body](const std::string& text) {
    if (text.empty()) return;
    if (text.size() > static_cast<size_t>(INT_MAX)) {
      throw std::length_error("form field too long");
    }
    char* encoded = curl_easy_escape(nullptr, text.data(),
                                     static_cast<int>(text.size()));
    if (encoded == nullptr) throw std::bad_alloc();
    body += encoded;
    curl_free(encoded);
  };
  for (const auto& [name, value] : fields) {
    // Example: {{"q", "a b"}, {"x", "1&2"}} gives "q=a%20b&x=1%262".
    if (!body.empty()) body += '&';
    append_encoded(name);
    body += '=';
    append_encoded(value);
  }
  return body;
}

}  // namespace vel
