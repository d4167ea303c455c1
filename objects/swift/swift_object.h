// The BIC test service "VelSwiftObject": asks the public BIC directory
// service how many institutions it knows under a BIC (one form POST per
// test, nothing cached). Settings: an HTTP proxy and a read timeout; they
// survive a package exchange in the frozen items "ProxyHost", "ProxyPort",
// "Timeout" (ms) and "LastError".
//
// Thread rules: an instance is used by one caller at a time (its proxy
// serialises the calls); the class object is immutable. Nothing throws
// except when memory runs out; the proxy catches that.
#ifndef VEL_OBJECTS_SWIFT_SWIFT_OBJECT_H_
#define VEL_OBJECTS_SWIFT_SWIFT_OBJECT_H_

#include <functional>
#include <memory>
#include <string>

#include "base/bic_directory.h"
#include "base/vel_base_object.h"

namespace vel {

class TContext;

inline constexpr const char kSwiftClassName[] = "VelSwiftObject";

// LastError after a test that read the page.
inline constexpr const char kBicOkText[] = "Ok";
// LastError after kBicAnswerUnreadable.
inline constexpr const char kBicUnreadableText[] =
    "Server-Antwort ist nicht auswertbar";

// One exchange with the directory service (ExchangeBicQuery, or a stand-in
// in tests).
using TBicExchanger = std::function<TBicExchange(
    const std::string& bic, const TBicQuerySettings& settings)>;

// The class object: creates and thaws instances and answers the texts of
// the results.
class TVelSwiftObjectClass : public TVelBaseObjectClass {
 public:
  explicit TVelSwiftObjectClass(TBicExchanger exchanger = ExchangeBicQuery);
  ~TVelSwiftObjectClass() override;

  // Slot 0: an instance without proxy, with the default timeout and
  // LastError "Ok".
  std::unique_ptr<TVelBaseObject> Create() const override;
  // Slot 2: an instance with the frozen settings; missing or unreadable
  // items take the defaults (no proxy, timeout 0, LastError "Ok").
  std::unique_ptr<TVelBaseObject> Thaw(TStream& stream) const override;
  // Slot 3: the German text of a result of TestBic (BicResultText).
  std::string GetErrorMessage(Integer code) const override;

  TBicExchange Exchange(const std::string& bic,
                        const TBicQuerySettings& settings) const {
    return exchanger_(bic, settings);
  }

 private:
  TBicExchanger exchanger_;
};

// The class object that the data package registers.
std::unique_ptr<TVelBaseObjectClass> MakeVelSwiftObjectClass();

// The text of a TestBic result: -300, -200, -1, 0, 1 and n >= 2 have their
// own texts, any other code "Unbekannter Fehlercode Nr. <code>".
std::string BicResultText(Integer code);

class TVelSwiftObject : public TVelBaseObject {
 public:
  explicit TVelSwiftObject(const TVelSwiftObjectClass& velclass);
  ~TVelSwiftObject() override;

  // Slot 1: writes the four settings items.
  void Freeze(TStream& stream) override;
  // Slot 4: the text of the last test: "Ok", kBicUnreadableText (with the
  // reason for an oversized page) or the HTTP client's error text.
  std::string GetLastError() override;

  // Slot 49: the proxy is used only when `host` is not empty and `port` is
  // not 0.
  void SetProxy(const std::string& host, Integer port) override;
  // Slot 50: the read timeout in whole seconds (stored in ms, see
  // BicTimeoutMs).
  void SetTimeout(Integer seconds) override;
  // Slot 51: the number of records the directory service knows for `bic`
  // (sent as given, bytes that cannot travel in a form field encoded), or
  // kBicCountUnreadable, kBicNotFound, kBicRequestFailed (connection,
  // timeout, HTTP error status) or kBicAnswerUnreadable (page without the
  // markers, or larger than 1 MiB). Waits for the answer at most as long as
  // the timeout allows (TBicQuerySettings).
  Integer TestBic(const std::string& bic) override;

  const TBicQuerySettings& settings() const { return settings_; }
  // Restores the frozen items; used by the class's Thaw.
  void RestoreState(const TContext& context);

 private:
  const TVelSwiftObjectClass& velclass_;
  TBicQuerySettings settings_;
  std::string last_error_ = kBicOkText;
};

}  // namespace vel

#endif  // VEL_OBJECTS_SWIFT_SWIFT_OBJECT_H_
