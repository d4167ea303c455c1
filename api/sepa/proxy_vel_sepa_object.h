// The SEPA library's proxy: one call operation per export, each invoking
// one slot of "VelSepaObject" under the package manager's lock. Every slot
// but the error texts is instance-level and also holds the proxy's
// instance mutex, so calls on the settings and the open file run one at a
// time. A service exception passes through to the library shell.
#ifndef VEL_API_SEPA_PROXY_VEL_SEPA_OBJECT_H_
#define VEL_API_SEPA_PROXY_VEL_SEPA_OBJECT_H_

#include <string>

#include "base/proxy_base_object.h"

namespace vel {

class TProxyVelSepaObject : public TProxyBaseObject {
 public:
  // Binds to "VelSepaObject" of `manager` (VelPackage() when null).
  explicit TProxyVelSepaObject(TVelPackageObject* manager = nullptr)
      : TProxyBaseObject("VelSepaObject", manager) {}

  // Slot 3 (class-level); kNoObjectText without the service class.
  std::string GetErrorMessage(Integer code);
  // Instance-level slots; kNoObject or kNoObjectText without an instance,
  // the procedures then do nothing.
  std::string GetLastError();
  Integer SetSepaVersion(Integer version);
  void SetBankDays(Integer credit, Integer short_days, Integer long_days);
  void SetBankHour(Integer hour);
  std::string GetShortDueDate();
  std::string GetLongDueDate();
  std::string GetActualDueDate();
  Integer OpenCredit(const std::string& msg_id, const std::string& pmt_inf_id,
                     const std::string& initg_pty_name, const std::string& ctgy_purp,
                     const std::string& dbtr_name, const std::string& iban,
                     const std::string& bic);
  Integer WriteCredit(Currency amount, const std::string& name, const std::string& iban,
                      const std::string& bic, const std::string& purpose,
                      const std::string& end_to_end_id, const std::string& remittance_info);
  Integer CloseCredit(const std::string& file_name);
  Integer OpenDebit(Integer mandant, const std::string& msg_id,
                    const std::string& initg_pty_name, const std::string& ctgy_purp,
                    const std::string& cdtr_name, const std::string& iban,
                    const std::string& bic, const std::string& creditor_id);
  Integer WriteDebit(Integer kunde, Integer seq_tp, Currency amount,
                     const std::string& dbtr_name, const std::string& iban,
                     const std::string& bic, const std::string& purpose,
                     const std::string& end_to_end_id, const std::string& remittance_info,
                     const std::string& mandate_id, const std::string& dt_of_sgntr);
  Integer CloseDebit(const std::string& file_name);
  Integer SetDbDirectory(const std::string& directory);
  std::string GetDbDirectory();
  Integer TestDbDirectory();
  std::string GetTempList();
  Integer DeleteTemp(Integer mandant);
  Integer MergeTemp(Integer mandant);
  Integer ExportToFile(Integer n, const std::string& file_name);
  Integer ImportFromFile(Integer n, const std::string& file_name);
  Integer SepaCommand(const std::string& command, Integer i1, Integer i2, Integer i3,
                      const std::string& s1, const std::string& s2, const std::string& s3);
};

}  // namespace vel

#endif  // VEL_API_SEPA_PROXY_VEL_SEPA_OBJECT_H_
