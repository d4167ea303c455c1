// The BIC directory service: one HTML form POST per BIC test, asking how
// many institutions the public directory knows under a BIC.
//
// The network code stays in the base package because the base package
// stays loaded while data packages are exchanged: the BIC library's proxy
// posts the form here without holding the package manager's lock and hands
// the answer to the service object as a prepared exchange of its thread
// (TPreparedBicExchange); the service object's TestBic takes its answer from
// ExchangeBicQuery, which returns the prepared answer instead of going to
// the network. A service object called without a prepared answer (directly,
// not through the proxy) posts the form itself.
//
// Thread rules: every function may be called from any thread at once; a
// prepared exchange is visible only to the thread that installed it.
#ifndef VEL_BASE_BIC_DIRECTORY_H_
#define VEL_BASE_BIC_DIRECTORY_H_

#include <cstddef>
#include <string>

#include "base/export.h"
#include "base/vel_types.h"

namespace vel {

// Largest answer page that is read; a longer answer ends the exchange with
// TBicExchangeStatus::kTooLarge.
inline constexpr size_t kMaxBicAnswerSize = size_t{1} << 20;
// Environment variable that overrides the built-in service address.
inline constexpr const char kBicDirectoryUrlVariable[] = "VELCHECK_BIC_URL";
// Path of the form on the directory service.
inline constexpr const char kBicDirectoryPath[] = "/biconline/index.cfm";
// Without a timeout the whole exchange is abandoned after this many
// seconds.
inline constexpr Integer kDefaultBicExchangeLimitSeconds = 90;

// How a test reaches the service; the BIC service object's settings.
struct TBicQuerySettings {
  std::string proxy_host;  // used when not empty and proxy_port != 0
  Integer proxy_port = 0;
  // Read timeout in ms; 0 (or negative) = the HTTP client's default. With
  // a timeout the whole exchange ends after at most twice this time (in
  // whole seconds, rounded up), also when an answer trickles in.
  Integer timeout_ms = 0;

  bool operator==(const TBicQuerySettings&) const = default;
};

enum class TBicExchangeStatus {
  kAnswered,  // status 2xx with a page of at most kMaxBicAnswerSize bytes
  kFailed,    // no connection, timeout, transfer error or HTTP error status
  kTooLarge,  // the page exceeded kMaxBicAnswerSize
};

struct TBicExchange {
  TBicExchangeStatus status = TBicExchangeStatus::kFailed;
  // For kFailed: the HTTP client's error text, or the status line of an
  // error answer (e.g. "HTTP/1.1 500 Internal Server Error").
  std::string failure_text;
  // For kAnswered: the answer page as received.
  std::string page;
};

// The read timeout in ms for a timeout of `seconds`: 0 (the default) for 0
// or a negative value; values beyond 2147483 seconds are taken as 2147483.
VEL_BASE_API Integer BicTimeoutMs(Integer seconds);

// The service address: the environment variable VELCHECK_BIC_URL when set
// and not empty, otherwise the address built in with VEL_BIC_DIRECTORY_URL.
VEL_BASE_API std::string BicDirectoryUrl();

// The form body for `bic`: the fields fuseaction=process_bicsearch,
// selected_bic=<bic> and an empty selected_institution, in that order.
// Bytes of the BIC other than letters, digits and "-._~" are
// percent-encoded; a BIC of letters and digits travels as given.
VEL_BASE_API std::string BicQueryForm(const std::string& bic);

// Posts the form for `bic` to BicDirectoryUrl() and waits for the answer.
// Never throws for network problems; they are reported in the result.
VEL_BASE_API TBicExchange PostBicQuery(const std::string& bic,
                                       const TBicQuerySettings& settings);

// The exchange a BIC service object performs: the answer prepared for this
// thread and this BIC when there is one (it is taken, so a second call goes
// to the network), otherwise PostBicQuery(bic, settings).
VEL_BASE_API TBicExchange ExchangeBicQuery(const std::string& bic,
                                           const TBicQuerySettings& settings);

// Installs `exchange` as this thread's prepared answer for `bic` for the
// lifetime of the object; the destructor removes it when it was not taken.
// Objects of this kind must not nest on one thread.
class VEL_BASE_API TPreparedBicExchange {
 public:
  TPreparedBicExchange(const std::string& bic, TBicExchange exchange);
  ~TPreparedBicExchange();
  TPreparedBicExchange(const TPreparedBicExchange&) = delete;
  TPreparedBicExchange& operator=(const TPreparedBicExchange&) = delete;

  // Whether ExchangeBicQuery has taken the answer.
  bool Taken() const;
};

}  // namespace vel

#endif  // VEL_BASE_BIC_DIRECTORY_H_
