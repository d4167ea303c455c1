// The service object base and its fixed table of 52 operations ("slots").
//
// Every service (account check, DTAUS files, working days, ...) is a pair of
// classes in the data package: a class object derived from
// TVelBaseObjectClass that answers the class-level slots and creates
// instances, and an instance class derived from TVelBaseObject that answers
// the instance-level slots. Both share one numbering (kSlotTable). The API
// libraries reach a service only through these virtual operations, so the
// declaration order below is the contract between the libraries and every
// build of the data package: never reorder, insert or change a signature.
// slot_contract_test.cc fails when the declaration order and the slot
// numbers disagree.
//
// A slot that a class does not implement throws TAbstractCallError. The
// proxies only call slots of their own class, and they catch every
// exception, so nothing escapes through the C interface.
#ifndef VEL_BASE_VEL_BASE_OBJECT_H_
#define VEL_BASE_VEL_BASE_OBJECT_H_

#include <memory>
#include <stdexcept>
#include <string>

#include "base/export.h"
#include "base/stream.h"
#include "base/vel_types.h"
#include "base/version_record.h"

namespace vel {

enum class SlotLevel { kClass, kInstance };

enum Slot : int {
  kSlotCreate = 0,
  kSlotFreeze = 1,
  kSlotThaw = 2,
  kSlotGetErrorMessage = 3,
  kSlotGetLastError = 4,
  kSlotGetRule = 5,
  kSlotGetVersion = 6,
  kSlotGetVersionRecord = 7,
  kSlotTestBlzKto = 8,
  kSlotTestCC = 9,
  kSlotTestIban = 10,
  kSlotGetIban = 11,
  kSlotGetBic = 12,
  kSlotGetBankName58 = 13,
  kSlotGetBankName20 = 14,
  kSlotGetBankName27 = 15,
  kSlotGetBankPlz = 16,
  kSlotGetBankOrt = 17,
  kSlotGetFirstBank = 18,
  kSlotGetNextBank = 19,
  kSlotGetFirstMatch = 20,
  kSlotGetNextMatch = 21,
  kSlotReadMt940 = 22,
  kSlotCreateFile = 23,
  kSlotWriteFile = 24,
  kSlotCloseFile = 25,
  kSlotCheckFile = 26,
  kSlotSetSepaVersion = 27,
  kSlotSetBankDays = 28,
  kSlotSetBankHour = 29,
  kSlotGetShortDueDate = 30,
  kSlotGetLongDueDate = 31,
  kSlotGetActualDueDate = 32,
  kSlotOpenCredit = 33,
  kSlotWriteCredit = 34,
  kSlotCloseCredit = 35,
  kSlotOpenDebit = 36,
  kSlotWriteDebit = 37,
  kSlotCloseDebit = 38,
  kSlotSetDbDirectory = 39,
  kSlotGetDbDirectory = 40,
  kSlotTestDbDirectory = 41,
  kSlotGetTempList = 42,
  kSlotDeleteTemp = 43,
  kSlotMergeTemp = 44,
  kSlotExportToFile = 45,
  kSlotImportFromFile = 46,
  kSlotSepaCommand = 47,
  kSlotArbeitstage = 48,
  kSlotSetProxy = 49,
  kSlotSetTimeout = 50,
  kSlotTestBic = 51,
  kSlotCount = 52,
};

struct SlotInfo {
  Slot number;
  const char* name;
  SlotLevel level;
};

// The slot table: number, operation name and level of every slot.
inline constexpr SlotInfo kSlotTable[kSlotCount] = {
    {kSlotCreate, "Create", SlotLevel::kClass},
    {kSlotFreeze, "Freeze", SlotLevel::kInstance},
    {kSlotThaw, "Thaw", SlotLevel::kClass},
    {kSlotGetErrorMessage, "GetErrorMessage", SlotLevel::kClass},
    {kSlotGetLastError, "GetLastError", SlotLevel::kInstance},
    {kSlotGetRule, "GetRule", SlotLevel::kClass},
    {kSlotGetVersion, "GetVersion", SlotLevel::kClass},
    {kSlotGetVersionRecord, "GetVersionRecord", SlotLevel::kClass},
    {kSlotTestBlzKto, "TestBlzKto", SlotLevel::kClass},
    {kSlotTestCC, "TestCC", SlotLevel::kClass},
    {kSlotTestIban, "TestIban", SlotLevel::kClass},
    {kSlotGetIban, "GetIban", SlotLevel::kClass},
    {kSlotGetBic, "GetBic", SlotLevel::kClass},
    {kSlotGetBankName58, "GetBankName58", SlotLevel::kClass},
    {kSlotGetBankName20, "GetBankName20", SlotLevel::kClass},
    {kSlotGetBankName27, "GetBankName27", SlotLevel::kClass},
    {kSlotGetBankPlz, "GetBankPlz", SlotLevel::kClass},
    {kSlotGetBankOrt, "GetBankOrt", SlotLevel::kClass},
    {kSlotGetFirstBank, "GetFirstBank", SlotLevel::kInstance},
    {kSlotGetNextBank, "GetNextBank", SlotLevel::kInstance},
    {kSlotGetFirstMatch, "GetFirstMatch", SlotLevel::kInstance},
    {kSlotGetNextMatch, "GetNextMatch", SlotLevel::kInstance},
    {kSlotReadMt940, "ReadMt940", SlotLevel::kInstance},
    {kSlotCreateFile, "CreateFile", SlotLevel::kInstance},
    {kSlotWriteFile, "WriteFile", SlotLevel::kInstance},
    {kSlotCloseFile, "CloseFile", SlotLevel::kInstance},
    {kSlotCheckFile, "CheckFile", SlotLevel::kInstance},
    {kSlotSetSepaVersion, "SetSepaVersion", SlotLevel::kInstance},
    {kSlotSetBankDays, "SetBankDays", SlotLevel::kInstance},
    {kSlotSetBankHour, "SetBankHour", SlotLevel::kInstance},
    {kSlotGetShortDueDate, "GetShortDueDate", SlotLevel::kInstance},
    {kSlotGetLongDueDate, "GetLongDueDate", SlotLevel::kInstance},
    {kSlotGetActualDueDate, "GetActualDueDate", SlotLevel::kInstance},
    {kSlotOpenCredit, "OpenCredit", SlotLevel::kInstance},
    {kSlotWriteCredit, "WriteCredit", SlotLevel::kInstance},
    {kSlotCloseCredit, "CloseCredit", SlotLevel::kInstance},
    {kSlotOpenDebit, "OpenDebit", SlotLevel::kInstance},
    {kSlotWriteDebit, "WriteDebit", SlotLevel::kInstance},
    {kSlotCloseDebit, "CloseDebit", SlotLevel::kInstance},
    {kSlotSetDbDirectory, "SetDbDirectory", SlotLevel::kInstance},
    {kSlotGetDbDirectory, "GetDbDirectory", SlotLevel::kInstance},
    {kSlotTestDbDirectory, "TestDbDirectory", SlotLevel::kInstance},
    {kSlotGetTempList, "GetTempList", SlotLevel::kInstance},
    {kSlotDeleteTemp, "DeleteTemp", SlotLevel::kInstance},
    {kSlotMergeTemp, "MergeTemp", SlotLevel::kInstance},
    {kSlotExportToFile, "ExportToFile", SlotLevel::kInstance},
    {kSlotImportFromFile, "ImportFromFile", SlotLevel::kInstance},
    {kSlotSepaCommand, "SepaCommand", SlotLevel::kInstance},
    {kSlotArbeitstage, "Arbeitstage", SlotLevel::kClass},
    {kSlotSetProxy, "SetProxy", SlotLevel::kInstance},
    {kSlotSetTimeout, "SetTimeout", SlotLevel::kInstance},
    {kSlotTestBic, "TestBic", SlotLevel::kInstance},
};

constexpr bool SlotTableIsOrdered() {
  for (int i = 0; i < kSlotCount; ++i) {
    if (kSlotTable[i].number != i) return false;
  }
  return true;
}
static_assert(SlotTableIsOrdered(), "slot table rows must be in slot order");

// Thrown when a slot is invoked on a class that does not implement it.
class VEL_BASE_API TAbstractCallError : public std::logic_error {
 public:
  explicit TAbstractCallError(Slot slot);
  ~TAbstractCallError() override;
  Slot slot() const { return slot_; }

 private:
  Slot slot_;
};

// An instance of a service. The base instance has no state; derived classes
// keep per-caller state (cursors, open files, settings). Instances are used
// by one thread at a time (the package manager's lock serialises calls).
class VEL_BASE_API TVelBaseObject {
 public:
  TVelBaseObject();
  virtual ~TVelBaseObject();
  TVelBaseObject(const TVelBaseObject&) = delete;
  TVelBaseObject& operator=(const TVelBaseObject&) = delete;

  // Slot 1: writes the state that must survive a package exchange. The base
  // writes nothing.
  virtual void Freeze(TStream& stream);
  // Slot 4: detail of the last operation. The base answers a fixed text.
  virtual std::string GetLastError();

  // Account check, slots 18 to 21. `partial`: a word of the pattern may
  // stand anywhere in a name, not only as a whole word.
  virtual std::string GetFirstBank();
  virtual std::string GetNextBank();
  virtual std::string GetFirstMatch(const std::string& pattern, bool partial);
  virtual std::string GetNextMatch();

  // Statement import, slot 22.
  virtual Integer ReadMt940(Integer mode, const std::string& text1,
                            const std::string& text2, const std::string& text3,
                            const std::string& text4, const std::string& text5,
                            Integer flags);

  // DTAUS files, slots 23 to 26.
  virtual Integer CreateFile(const std::string& file_name,
                             const std::string& blz, const std::string& kto,
                             const std::string& name,
                             const std::string& reference, Integer file_type,
                             Integer check_accounts, Integer days_ahead);
  virtual Integer WriteFile(const std::string& blz, const std::string& kto,
                            const std::string& name,
                            const std::string& purpose,
                            const std::string& customer_number,
                            Integer text_key, Integer text_key_extension,
                            Currency amount);
  virtual Integer CloseFile();
  virtual Integer CheckFile(const std::string& file_name);

  // SEPA files, slots 27 to 47.
  virtual Integer SetSepaVersion(Integer version);
  virtual void SetBankDays(Integer credit_days, Integer short_days,
                           Integer long_days);
  virtual void SetBankHour(Integer hour);
  virtual std::string GetShortDueDate();
  virtual std::string GetLongDueDate();
  virtual std::string GetActualDueDate();
  virtual Integer OpenCredit(const std::string& msg_id,
                             const std::string& pmt_inf_id,
                             const std::string& initg_pty_name,
                             const std::string& ctgy_purp,
                             const std::string& dbtr_name,
                             const std::string& iban, const std::string& bic);
  virtual Integer WriteCredit(Currency amount, const std::string& name,
                              const std::string& iban, const std::string& bic,
                              const std::string& purpose,
                              const std::string& end_to_end_id,
                              const std::string& remittance_info);
  virtual Integer CloseCredit(const std::string& file_name);
  virtual Integer OpenDebit(Integer client, const std::string& msg_id,
                            const std::string& initg_pty_name,
                            const std::string& ctgy_purp,
                            const std::string& cdtr_name,
                            const std::string& iban, const std::string& bic,
                            const std::string& creditor_id);
  virtual Integer WriteDebit(Integer customer, Integer sequence_type,
                             Currency amount, const std::string& dbtr_name,
                             const std::string& iban, const std::string& bic,
                             const std::string& purpose,
                             const std::string& end_to_end_id,
                             const std::string& remittance_info,
                             const std::string& mandate_id,
                             const std::string& date_of_signature);
  virtual Integer CloseDebit(const std::string& file_name);
  virtual Integer SetDbDirectory(const std::string& directory);
  virtual std::string GetDbDirectory();
  virtual Integer TestDbDirectory();
  virtual std::string GetTempList();
  virtual Integer DeleteTemp(Integer client);
  virtual Integer MergeTemp(Integer client);
  virtual Integer ExportToFile(Integer kind, const std::string& file_name);
  virtual Integer ImportFromFile(Integer kind, const std::string& file_name);
  virtual Integer SepaCommand(const std::string& command, Integer int1,
                              Integer int2, Integer int3,
                              const std::string& text1,
                              const std::string& text2,
                              const std::string& text3);

  // BIC test, slots 49 to 51.
  virtual void SetProxy(const std::string& host, Integer port);
  virtual void SetTimeout(Integer milliseconds);
  virtual Integer TestBic(const std::string& bic);
};

// The class reference of a service: found by name in the package manager's
// registry, it creates instances (slot 0), thaws them (slot 2) and answers
// the class-level slots without an instance. Class objects are created and
// owned by the data package and are immutable while registered, so any
// thread may call them under the package manager's lock.
class VEL_BASE_API TVelBaseObjectClass {
 public:
  TVelBaseObjectClass();
  virtual ~TVelBaseObjectClass();
  TVelBaseObjectClass(const TVelBaseObjectClass&) = delete;
  TVelBaseObjectClass& operator=(const TVelBaseObjectClass&) = delete;

  // Slot 0: a new instance with default state. The base makes a
  // TVelBaseObject.
  virtual std::unique_ptr<TVelBaseObject> Create() const;
  // Slot 2: a new instance restored from `stream`. The base ignores the
  // stream and returns Create() of the class it is invoked on.
  virtual std::unique_ptr<TVelBaseObject> Thaw(TStream& stream) const;
  // Slot 3: the text of a result code. The base answers
  // "Es ist der unbekannte Fehler Nr. <code> aufgetreten.".
  virtual std::string GetErrorMessage(Integer code) const;

  // Account check, slots 5 to 17.
  virtual Integer GetRule(const std::string& blz) const;
  virtual std::string GetVersion() const;
  virtual TVersionRecord GetVersionRecord() const;
  virtual Integer TestBlzKto(const std::string& blz,
                             const std::string& kto) const;
  virtual Integer TestCC(const std::string& card_number) const;
  virtual Integer TestIban(const std::string& iban) const;
  // `formatted`: the paper form, a blank after every four characters.
  virtual std::string GetIban(const std::string& blz, const std::string& kto,
                              bool formatted) const;
  virtual std::string GetBic(const std::string& blz) const;
  virtual std::string GetBankName58(const std::string& blz) const;
  virtual std::string GetBankName20(const std::string& blz) const;
  virtual std::string GetBankName27(const std::string& blz) const;
  virtual std::string GetBankPlz(const std::string& blz) const;
  virtual std::string GetBankOrt(const std::string& blz) const;

  // Working days, slot 48.
  virtual Integer Arbeitstage(Integer year, Integer period, Integer saturdays,
                              Integer holidays) const;
};

// The text of the base GetErrorMessage for `code`.
VEL_BASE_API std::string UnknownErrorText(Integer code);

// The fixed text of the base GetLastError.
inline constexpr const char kNoFurtherInformation[] =
    "Keine weiteren Informationen verf\xFCgbar.";

}  // namespace vel

#endif  // VEL_BASE_VEL_BASE_OBJECT_H_
