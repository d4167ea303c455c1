/*
 * Posts the BIC directory form and turns the HTTP outcome into a TBicExchange, or hands back an
 * answer installed earlier on the same thread. PostBicQuery builds the request from
 * BicDirectoryUrl, BicQueryForm and the settings, then maps transport errors, non-2xx statuses and
 * oversized bodies to exchange statuses. ExchangeBicQuery first looks at the thread-local
 * t_prepared slot, which TPreparedBicExchange fills in its constructor and clears in its
 * destructor. A matching BIC consumes the slot, so a prepared answer serves exactly one query on
 * its own thread.
 */
#include "base/bic_directory.h"

#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>
#include <utility>

#include "base/update/http_client.h"

#ifndef VEL_BIC_DIRECTORY_URL
#error "VEL_BIC_DIRECTORY_URL must be defined by the build"
#endif

namespace vel {

namespace {

// Keeps the BIC the answer was prepared for, so that only a query for that same BIC receives it.
struct PreparedAnswer {
  std::string bic;
  TBicExchange exchange;
};

// The answer the BIC proxy prepared for the call it is making on this
// thread; empty otherwise.
thread_local std::optional<PreparedAnswer> t_prepared;

// Twice the read timeout in whole seconds (rounded up), or the default.
Integer ExchangeLimitSeconds(Integer timeout_ms) {
  // A non-positive timeout leaves the read timeout to the HTTP client, so the whole exchange falls
  // back to the fixed limit.
  if (timeout_ms <= 0) return kDefaultBicExchangeLimitSeconds;
  // Doubled in 64 bits so a large millisecond value cannot overflow Integer; +999 rounds up, e.g.
  // 1500 ms gives (3000 + 999) / 1000 = 3 s and 1 ms gives 1001 / 1000 = 1 s.
  return static_cast<Integer>((2 * static_cast<int64_t>(timeout_ms) + 999) /
                              1000);
}

}  // namespace

Integer BicTimeoutMs(Integer seconds) {
  // The largest second count whose product with 1000 still fits in Integer; larger inputs are
  // clamped to it before multiplying.
  constexpr Integer kLargestSeconds =
      std::numeric_limits<Integer>::max() / 1000;
  if (seconds <= 0) return 0;
  if (seconds > kLargestSeconds) seconds = kLargestSeconds;
  return seconds * 1000;
}

std::string BicDirectoryUrl() {
  const char* from_environment = std::getenv(kBicDirectoryUrlVariable);
  // An empty value counts as unset, so the built-in address applies.
  if (from_environment != nullptr && from_environment[0] != '\0') {
    return from_environment;
  }
  return VEL_BIC_DIRECTORY_URL;
}

std::string BicQueryForm(const std::string& bic) {
  return EncodeForm({{"fuseaction", "process_bicsearch"},
                     {"selected_bic", bic},
                     {"selected_institution", ""}});
}

TBicExchange PostBicQuery(const std::string& bic,
                          const TBicQuerySettings& settings) {
  THttpRequest request;
  request.url = BicDirectoryUrl();
  request.form_body = BicQueryForm(bic);
  request.proxy_host = settings.proxy_host;
  request.proxy_port = settings.proxy_port;
  request.timeout_ms = settings.timeout_ms;
  request.deadline_seconds = ExchangeLimitSeconds(settings.timeout_ms);
  request.max_body = kMaxBicAnswerSize;
  THttpResult http = PerformHttpRequest(request);

  TBicExchange exchange;
  // Checked before the general error branch because an oversized body is a transport error that
  // gets its own status.
  if (http.error == TTransportError::kTooLarge) {
    exchange.status = TBicExchangeStatus::kTooLarge;
  } else if (http.error != TTransportError::kNone) {
    exchange.status = TBicExchangeStatus::kFailed;
    exchange.failure_text = std::move(http.error_text);
  } else if (const int code = http.header.status_code();
             code < 200 || code > 299) {
    // Any status outside 200..299, redirects included, is a failure; the status line is the
    // reason, or a fixed text when the line is empty.
    exchange.status = TBicExchangeStatus::kFailed;
    exchange.failure_text = http.header.status_line().empty()
                                ? std::string("HTTP-Antwort ohne Statuszeile")
                                : http.header.status_line();
  } else {
    exchange.status = TBicExchangeStatus::kAnswered;
    exchange.page = std::move(http.body);
  }
  return exchange;
}

TBicExchange ExchangeBicQuery(const std::string& bic,
                              const TBicQuerySettings& settings) {
  // A prepared answer for a different BIC stays in place, and this query goes to the network.
  if (t_prepared.has_value() && t_prepared->bic == bic) {
    TBicExchange exchange = std::move(t_prepared->exchange);
    // Cleared after the move so Taken() turns true and a second call for the same BIC posts the
    // form.
    t_prepared.reset();
    return exchange;
  }
  return PostBicQuery(bic, settings);
}

TPreparedBicExchange::TPreparedBicExchange(const std::string& bic,
                                           TBicExchange exchange) {
  // Assignment replaces whatever the slot held, which is why objects must not nest on one thread.
  t_prepared = PreparedAnswer{bic, std::move(exchange)};
}

// Cleared unconditionally so an answer that was never taken cannot serve a later query on this
// thread.
TPreparedBicExchange::~TPreparedBicExchange() { t_prepared.reset(); }

// Reads the slot of the calling thread, so the result means something only on the thread that
// built the object.
bool TPreparedBicExchange::Taken() const { return !t_prepared.has_value(); }

}  // namespace vel
