// The account-check library's proxy: one call operation per export, each
// invoking one slot of "VelCheckObject" under the package manager's lock.
#ifndef VEL_API_CHECK_PROXY_VEL_CHECK_OBJECT_H_
#define VEL_API_CHECK_PROXY_VEL_CHECK_OBJECT_H_

#include <optional>
#include <string>

#include "base/proxy_base_object.h"

namespace vel {

class TProxyVelCheckObject : public TProxyBaseObject {
 public:
  explicit TProxyVelCheckObject(TVelPackageObject* manager = nullptr)
      : TProxyBaseObject("VelCheckObject", manager) {}

  std::string GetErrorMessage(Integer code);
  std::string GetVersion();
  // The version record, or nullopt without a service class.
  std::optional<TVersionRecord> GetVersionRecord();
  // The version record as the extended version text, or "-999".
  std::string GetVersionExtended();
  // The version record's method edition (2013, 2026, or 0 when the
  // release does not say), or kNoObject.
  Integer GetMethodEdition();
  Integer GetRule(const std::string& blz);
  Integer TestBlzKto(const std::string& blz, const std::string& kto);
  Integer TestIban(const std::string& iban);
  Integer TestCC(const std::string& card_number);
  std::string GetIban(const std::string& blz, const std::string& kto,
                      bool flag);
  std::string GetBic(const std::string& blz);
  std::string GetBankName58(const std::string& blz);
  std::string GetBankName20(const std::string& blz);
  std::string GetBankName27(const std::string& blz);
  std::string GetBankPlz(const std::string& blz);
  std::string GetBankOrt(const std::string& blz);
  std::string GetFirstBank();
  std::string GetNextBank();
  std::string GetFirstMatch(const std::string& pattern, bool flag);
  std::string GetNextMatch();
};

// "VersionText~Year~Quarter~Revision~dd.mm.yy~dd.mm.yy~Flag1~Flag2~~".
std::string FormatVersionExtended(const TVersionRecord& record);

}  // namespace vel

#endif  // VEL_API_CHECK_PROXY_VEL_CHECK_OBJECT_H_
