// The SEPA service "VelSepaObject": settings of the caller (SEPA version,
// kind of direct debit, lead times in bank business days, cut-off hour),
// due dates on the German bank calendar, the directory of the batch store,
// the clearer-directory test of BICs, the credit-transfer files (pain.001)
// written in three steps (OpenCredit, WriteCredit per payment, CloseCredit),
// the direct-debit files (pain.008, OpenDebit, WriteDebit, CloseDebit) with
// sequence types chosen from the batch store, and the batch-store
// operations.
//
// Results are the codes of kSepa... below; GetErrorMessage gives their
// fixed texts and GetLastError the detail of the last operation. Nothing
// throws except when memory runs out (the proxy catches that).
//
// Due dates always belong to the current day: every getter and every write
// recomputes them when the day, or the side of the cut-off hour, has
// changed since they were computed, so an instance kept over midnight never
// writes yesterday's dates. The calendar knows the holidays of every year.
//
// Thread rules: an instance is used by one caller at a time (the package
// manager's lock serialises the calls); the class object is immutable.
#ifndef VEL_OBJECTS_SEPA_SEPA_OBJECT_H_
#define VEL_OBJECTS_SEPA_SEPA_OBJECT_H_

#include <memory>
#include <string>

#include "base/vel_base_object.h"
#include "base/local_clock.h"
#include "objects/sepa/bank_calendar.h"
#include "objects/sepa/pain_versions.h"
#include "objects/sepa/sepa_document.h"
#include "objects/sepa/sepa_mini_database.h"

namespace vel {

class TContext;
class TSepaDocument;

inline constexpr const char kSepaClassName[] = "VelSepaObject";

// Result codes.
inline constexpr Integer kSepaOk = 0;
inline constexpr Integer kSepaInvalidFunction = 1;
inline constexpr Integer kSepaFileNotFound = 2;
inline constexpr Integer kSepaDirectoryNotFound = 3;
inline constexpr Integer kSepaFileAlreadyOpen = 4;
inline constexpr Integer kSepaAccessDenied = 5;
inline constexpr Integer kSepaFileNotOpen = 6;
inline constexpr Integer kSepaInvalidData = 13;
inline constexpr Integer kSepaNotReachable = 21;
inline constexpr Integer kSepaSeekError = 25;
inline constexpr Integer kSepaWriteError = 29;
inline constexpr Integer kSepaReadError = 30;
inline constexpr Integer kSepaCannotCreate = 82;
inline constexpr Integer kSepaBadScheme = 87;
inline constexpr Integer kSepaCannotOpen = 110;
inline constexpr Integer kSepaWrongState = 117;
inline constexpr Integer kSepaInvalidParameter = 160;
inline constexpr Integer kSepaAlreadyExists = 183;

// The fixed text of a result code; "SEPA-Fehler Nr. <code>" for codes
// without one.
std::string SepaErrorMessage(Integer code);

enum TDebitType : Integer { debitCORE = 0, debitB2B = 1, debitCOR1 = 2 };
enum TBicType : Integer { bicOwn = 0, bicTrf = 1, bicDd = 2 };

class TVelSepaObjectClass : public TVelBaseObjectClass {
 public:
  // Slot 0: an idle instance with the default settings (version 26, CORE,
  // lead times 0/2/5, cut-off hour 12, the default batch-store directory).
  std::unique_ptr<TVelBaseObject> Create() const override;
  // Slot 2: an instance with the settings of a frozen one.
  std::unique_ptr<TVelBaseObject> Thaw(TStream& stream) const override;
  // Slot 3: SepaErrorMessage.
  std::string GetErrorMessage(Integer code) const override;

  // The batch-store directory of a new instance.
  static std::string GetDefaultDbDirectory() {
    return "/var/db/tarvo/velaudit/sepa";
  }
};

// The class object the data package registers.
std::unique_ptr<TVelBaseObjectClass> MakeVelSepaObjectClass();

class TVelSepaObject : public TVelBaseObject {
 public:
  TVelSepaObject();
  // An open file is dropped without saving.
  ~TVelSepaObject() override;

  // Slot 1: drops an open file (the document is lost, as if saved to the
  // null device; ActualDueDate becomes its submission deadline), then
  // writes the settings. The instance stays usable.
  void Freeze(TStream& stream) override;
  // Slot 4.
  std::string GetLastError() override { return last_error_; }

  // Slot 27: 25, 26, 27 or 39, negative for B2B direct debits. Ignored while a
  // file is open or for other values. Returns the version in force.
  Integer SetSepaVersion(Integer version) override;
  // Slot 28: lead times of credit transfers, recurring and first direct
  // debits; clamped to 0 and the minimums of the debit type.
  void SetBankDays(Integer credit, Integer short_days,
                   Integer long_days) override;
  // Slot 29: cut-off hour 0..23 (other values are ignored).
  void SetBankHour(Integer hour) override;
  // Slots 30 to 32: "yyyy-mm-dd".
  std::string GetShortDueDate() override;
  std::string GetLongDueDate() override;
  std::string GetActualDueDate() override;

  // Slots 33 to 35: a credit-transfer file. Results 0, 4 (a file is open),
  // 29 (no file open, or the save failed), 117 (a direct-debit file is
  // open), 160 (a field is empty, too long or invalid). A refused call
  // changes nothing. CloseCredit writes the file under a temporary name in
  // the target directory and renames it, so a failed save never leaves a
  // partial file under `file_name`.
  Integer OpenCredit(const std::string& msg_id, const std::string& pmt_inf_id,
                     const std::string& initg_pty_name,
                     const std::string& ctgy_purp,
                     const std::string& dbtr_name, const std::string& iban,
                     const std::string& bic) override;
  Integer WriteCredit(Currency amount, const std::string& name,
                      const std::string& iban, const std::string& bic,
                      const std::string& purpose,
                      const std::string& end_to_end_id,
                      const std::string& remittance_info) override;
  Integer CloseCredit(const std::string& file_name) override;

  // Slots 36 to 38: a direct-debit file of client `mandant` (0: no batch
  // store). OpenDebit: 0, 4, 160, or 110 when the client's databases
  // cannot be opened (the file is open all the same; automatic sequence
  // types then treat every debtor as new). WriteDebit: `kunde` the
  // customer number (0: not recorded), `seq_tp` 0..3 as passed, -1
  // automatic (FRST for a new debtor, else RCUR), -2 automatic last
  // collection (OOFF or FNAL); 0, 29, 117, 160, or after the transaction
  // was written 6 or 29 when the temporary database lags behind.
  // CloseDebit: 0, 29 or 117; the temporary database stays on disk for
  // MergeTemp or DeleteTemp. A refused call changes nothing.
  Integer OpenDebit(Integer mandant, const std::string& msg_id,
                    const std::string& initg_pty_name, const std::string& ctgy_purp,
                    const std::string& cdtr_name, const std::string& iban,
                    const std::string& bic, const std::string& creditor_id) override;
  Integer WriteDebit(Integer kunde, Integer seq_tp, Currency amount,
                     const std::string& dbtr_name, const std::string& iban,
                     const std::string& bic, const std::string& purpose,
                     const std::string& end_to_end_id, const std::string& remittance_info,
                     const std::string& mandate_id, const std::string& dt_of_sgntr) override;
  Integer CloseDebit(const std::string& file_name) override;

  // Sets CurrentSequenceType for a debtor from the mandate database open in
  // `store` (none: a new debtor) and fills `detail` with the comparison
  // against the creditor of the current or last direct-debit file.
  void SetSequenceType(const TSepaMiniDatabase* store, Integer kunde,
                       const std::string& mandate_id, const std::string& iban,
                       const std::string& bic, bool one_off_or_final, TDetailRecord* detail);

  // Slots 42 to 46: the batch store in DbDirectory (sepa_mini_database.h).
  // MergeTemp is refused with 117 while a direct-debit file is open.
  std::string GetTempList() override;
  Integer DeleteTemp(Integer mandant) override;
  Integer MergeTemp(Integer mandant) override;
  Integer ExportToFile(Integer n, const std::string& file_name) override;
  Integer ImportFromFile(Integer n, const std::string& file_name) override;

  // Slots 39 to 41: the batch-store directory. 0, or 82 when it neither
  // exists nor can be created; TestDbDirectory also 29, 25, 30, 13 or 5
  // for a failed write/read test.
  Integer SetDbDirectory(const std::string& directory) override;
  std::string GetDbDirectory() override { return db_directory_; }
  Integer TestDbDirectory() override;

  // Slot 47: the commands "BICSCL" (Text1 BIC, Text2 scheme),
  // "CALCDUEDATE" (Text1 date, Int1 days, Int2 mode), "GETSEQTP" (Int1
  // Mandant, Int2 Kunde, Int3 last collection, Text1 mandate id, Text2
  // IBAN, Text3 BIC: the ordinal of the sequence type WriteDebit would
  // choose, or 87) and "SETDDTYPE" (Text1 type). Other commands: 1.
  Integer SepaCommand(const std::string& command, Integer i1, Integer i2,
                      Integer i3, const std::string& s1,
                      const std::string& s2, const std::string& s3) override;

  // Business-day arithmetic: `date` (or, for 0, today, or tomorrow from
  // the cut-off hour on) moved to a business day, then `days` business
  // days on.
  TDayNumber GetMinDate(Integer days, TDayNumber date);
  bool IsBankHoliday(TDayNumber day) { return calendar_.IsBankHoliday(day); }
  // Recomputes the three due dates from the current time.
  void RecalculateDueDates();
  // Recomputes them when the day or the side of the cut-off hour changed.
  void RefreshDueDates();
  // Applies the manual due date to ActualDueDate as its mode says.
  void CheckManualDueDate();

  // 0 reachable, 13 not in the clearer directory, 21 listed but not
  // reachable for `scheme` ("SCT", "SDD", "B2B", "COR1"), 87 other scheme.
  // LastError: the bank name, or the refusal.
  Integer SepaCommandBICSCL(const std::string& bic, const std::string& scheme);
  // Whether a normalised BIC may be used in its role; on false LastError
  // holds the reason.
  bool IsBicSclOk(const std::string& bic, TBicType type);

  // Restores the frozen items; used by the class's Thaw.
  void RestoreState(const TContext& context);

  // Read access for tests and the command-line tool.
  Integer sepa_version() const { return sepa_version_; }
  TDebitType debit_type() const { return debit_type_; }
  const TPainVersion& credit_pain_version() const { return *credit_pain_; }
  const std::string& debit_pain_version() const { return debit_pain_version_; }
  const TPainVersion& debit_pain() const { return *debit_pain_; }
  Integer credit_bank_offset() const { return credit_bank_offset_; }
  Integer short_bank_offset() const { return short_bank_offset_; }
  Integer long_bank_offset() const { return long_bank_offset_; }
  Integer bank_hour() const { return bank_hour_; }
  TDayNumber credit_due_date() { RefreshDueDates(); return credit_due_date_; }
  TDayNumber actual_due_date() const { return actual_due_date_; }
  bool credit_file_open() const { return document_ != nullptr && !debit_file_open(); }
  bool debit_file_open() const {
    return document_ != nullptr && document_->version().direct_debit;
  }
  TSequenceType current_sequence_type() const { return current_sequence_type_; }
  const TSepaMiniDatabase* batch_store() const { return store_.get(); }

 private:
  // The texts of one transaction in the SEPA character set: the end-to-end
  // id ("NOTPROVIDED" when empty), the other party's name and the
  // remittance text.
  struct TTransactionTexts {
    std::string end_to_end_id;
    std::string name;
    std::string remittance;
  };
  // Converts them; 0, or kSepaInvalidParameter with the reason in the last
  // error when one is longer than its field.
  Integer ConvertTransactionTexts(const std::string& end_to_end_id,
                                  const std::string& name,
                                  const std::string& remittance_info,
                                  TTransactionTexts* texts);

  Integer Fail(Integer code, std::string text) {
    last_error_ = std::move(text);
    return code;
  }
  Integer Succeed() {
    last_error_.clear();
    return kSepaOk;
  }
  // Checks an own or payee BIC as OpenCredit and WriteCredit do; on
  // success `bic` is normalised (or empty).
  bool AcceptBic(std::string& bic, TBicType type);
  // The file's own account and category purpose as OpenCredit and OpenDebit
  // take them: the IBAN converted and tested, the BIC checked and
  // normalised (or empty), the category in upper case and known (or empty).
  // 0, or kSepaInvalidParameter with the reason in the last error.
  struct TOwnAccount {
    std::string iban;
    std::string bic;
    std::string category;
  };
  Integer AcceptOwnAccount(const std::string& iban, const std::string& bic,
                           const std::string& ctgy_purp, TOwnAccount* own);
  Integer CalcDueDate(const std::string& date_text, Integer days, Integer mode);
  Integer SetDdType(const std::string& type);
  Integer GetSeqTp(Integer mandant, Integer kunde, bool one_off_or_final,
                   const std::string& mandate_id, const std::string& iban,
                   const std::string& bic);
  // Drops the open file without saving; ActualDueDate becomes the
  // submission deadline of the file. A direct-debit file's batch store is
  // closed (its temporary database stays on disk).
  void DropFile();
  // The day and side of the cut-off hour of `now`.
  struct DueDateStamp {
    TDayNumber day = 0;
    bool after_cut_off = false;
    bool operator==(const DueDateStamp&) const = default;
  };
  DueDateStamp StampOf(const TLocalTime& now) const;

  std::unique_ptr<TSepaDocument> document_;
  // Present exactly while a direct-debit file is open.
  std::unique_ptr<TSepaMiniDatabase> store_;
  Integer mandant_ = 0;
  // Creditor of the current or last direct-debit file (GETSEQTP compares
  // with them).
  std::string debit_cdtr_name_;
  std::string debit_creditor_id_;
  TSequenceType current_sequence_type_ = seqOOFF;
  std::string last_error_;
  std::string db_directory_;
  Integer sepa_version_ = 26;
  const TPainVersion* credit_pain_ = nullptr;
  std::string debit_pain_version_;
  const TPainVersion* debit_pain_ = nullptr;
  TDebitType debit_type_ = debitCORE;
  Integer credit_bank_offset_ = 0;
  Integer short_bank_offset_ = 2;
  Integer long_bank_offset_ = 5;
  Integer bank_hour_ = 12;
  TDayNumber short_due_date_ = 0;
  TDayNumber long_due_date_ = 0;
  TDayNumber credit_due_date_ = 0;
  TDayNumber actual_due_date_ = 0;
  // True while ActualDueDate is the computed credit due date (no write,
  // close or manual date has set it since), so a refresh moves it along.
  bool actual_is_default_ = true;
  DueDateStamp due_date_stamp_;
  TDayNumber manual_due_date_ = 0;
  Integer manual_due_date_mode_ = 0;
  TBankCalendar calendar_;
};

}  // namespace vel

#endif  // VEL_OBJECTS_SEPA_SEPA_OBJECT_H_
