/*
 * Implements the BIC test object and the class object that makes it. The class object holds the
 * exchange function and creates instances, either fresh or from a frozen stream. Each instance
 * keeps its proxy and timeout settings and the text of its last test. TestBic hands the BIC and
 * the current settings to the class's exchanger, turns the exchange status or the parsed page into
 * a result code, and records a matching LastError. Freeze and RestoreState carry the settings and
 * LastError across a stream as four named items. Instances keep a reference to their class object,
 * so the class object must outlive every instance it made.
 */
#include "objects/swift/swift_object.h"

#include <utility>

#include "objects/context/context.h"
#include "objects/swift/bic_answer.h"

namespace vel {

namespace {

// Freeze writes and RestoreState reads under these same names, so renaming one makes streams
// written under the old name thaw with defaults.
constexpr const char kItemProxyHost[] = "ProxyHost";
constexpr const char kItemProxyPort[] = "ProxyPort";
constexpr const char kItemTimeout[] = "Timeout";
constexpr const char kItemLastError[] = "LastError";

}  // namespace

// Four codes have fixed texts and 1 has the singular text; every other code reaches default, where
// for example 5 gives "Es wurden 5 ..." and -2 gives the unknown-code text.
std::string BicResultText(Integer code) {
  switch (code) {
    case kBicAnswerUnreadable:
      return "Server-Antwort ist nicht auswertbar.";
    case kBicRequestFailed:
      return "Verbindung zum Server kann nicht hergestellt werden.";
    case kBicNotFound:
      return "Keine Datens\xE4tze zu dieser Anfrage gefunden.";
    case kBicCountUnreadable:
      return "Anzahl der gefundenen Datens\xE4tze unbekannt.";
    case 1:
      return "Es wurde 1 Datensatz gefunden.";
    default:
      if (code >= 2) {
        return "Es wurden " + std::to_string(code) +
               " Datens\xE4tze gefunden.";
      }
      return "Unbekannter Fehlercode Nr. " + std::to_string(code);
  }
}

TVelSwiftObjectClass::TVelSwiftObjectClass(TBicExchanger exchanger)
    : exchanger_(std::move(exchanger)) {}

TVelSwiftObjectClass::~TVelSwiftObjectClass() = default;

std::unique_ptr<TVelBaseObject> TVelSwiftObjectClass::Create() const {
  // The instance stores a reference to *this, not a copy, so this class object must stay alive as
  // long as the instance does.
  return std::make_unique<TVelSwiftObject>(*this);
}

std::unique_ptr<TVelBaseObject> TVelSwiftObjectClass::Thaw(
    TStream& stream) const {
  auto object = std::make_unique<TVelSwiftObject>(*this);
  // The whole stream is read into the context first; RestoreState then looks items up by name, so
  // item order in the stream does not matter.
  TContext context(stream);
  context.ReadAll();
  object->RestoreState(context);
  return object;
}

std::string TVelSwiftObjectClass::GetErrorMessage(Integer code) const {
  return BicResultText(code);
}

std::unique_ptr<TVelBaseObjectClass> MakeVelSwiftObjectClass() {
  return std::make_unique<TVelSwiftObjectClass>();
}

TVelSwiftObject::TVelSwiftObject(const TVelSwiftObjectClass& velclass)
    : velclass_(velclass) {}

TVelSwiftObject::~TVelSwiftObject() = default;

void TVelSwiftObject::Freeze(TStream& stream) {
  TContext context(stream);
  context.WriteBegin();
  context.Write(kItemProxyHost, settings_.proxy_host);
  context.Write(kItemProxyPort, settings_.proxy_port);
  context.Write(kItemTimeout, settings_.timeout_ms);
  context.Write(kItemLastError, last_error_);
  context.WriteEnd();
}

void TVelSwiftObject::RestoreState(const TContext& context) {
  settings_.proxy_host = context.GetItem(kItemProxyHost);
  // A missing or non-numeric item gives 0; the tests show "achtzig" and an empty timeout both end
  // as 0.
  settings_.proxy_port = context.GetInteger(kItemProxyPort, 0);
  settings_.timeout_ms = context.GetInteger(kItemTimeout, 0);
  // LastError is replaced only when the item exists, so a stream without it keeps the "Ok" set by
  // the member initializer.
  if (context.HasItem(kItemLastError)) {
    last_error_ = context.GetItem(kItemLastError);
  }
}

std::string TVelSwiftObject::GetLastError() { return last_error_; }

void TVelSwiftObject::SetProxy(const std::string& host, Integer port) {
  settings_.proxy_host = host;
  settings_.proxy_port = port;
}

void TVelSwiftObject::SetTimeout(Integer seconds) {
  // The conversion happens once, here; settings always hold milliseconds, so 15 s is stored as
  // 15000.
  settings_.timeout_ms = BicTimeoutMs(seconds);
}

Integer TVelSwiftObject::TestBic(const std::string& bic) {
  // Every call reaches the exchanger with the settings as they are now; nothing is cached between
  // tests.
  TBicExchange exchange = velclass_.Exchange(bic, settings_);
  switch (exchange.status) {
    case TBicExchangeStatus::kFailed:
      last_error_ = std::move(exchange.failure_text);
      return kBicRequestFailed;
    case TBicExchangeStatus::kTooLarge:
      // The size limit is appended in parentheses; with the 1 MiB limit it reads "... 1048576
      // Bytes)".
      last_error_ = std::string(kBicUnreadableText) + " (gr\xF6\xDF" "er als " +
                    std::to_string(kMaxBicAnswerSize) + " Bytes)";
      return kBicAnswerUnreadable;
    case TBicExchangeStatus::kAnswered:
      break;
  }
  // Only a kAnswered exchange is parsed. Any parsed result other than kBicAnswerUnreadable counts
  // as read, so kBicNotFound and kBicCountUnreadable both leave LastError "Ok".
  const Integer result = ParseBicAnswer(exchange.page);
  last_error_ = result == kBicAnswerUnreadable ? kBicUnreadableText
                                               : kBicOkText;
  return result;
}

}  // namespace vel
