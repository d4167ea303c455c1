// The DTAUS service: writes DTAUS payment files (A record, one C record per
// payment, E record with count and check sums) and checks existing ones.
// Registered as "VelDtausObject". doc/dtaus_format.md describes the file.
//
// Thread rules: an instance is used by one caller at a time (the package
// manager's lock serialises the calls); the class object is immutable.
// Nothing throws except when memory runs out; the proxy catches that.
#ifndef VEL_OBJECTS_DTAUS_DTAUS_OBJECT_H_
#define VEL_OBJECTS_DTAUS_DTAUS_OBJECT_H_

#include <functional>
#include <memory>
#include <string>

#include "base/package_object.h"
#include "base/vel_base_object.h"
#include "objects/dtaus/dtaus_date.h"
#include "objects/dtaus/dtaus_messages.h"
#include "objects/dtaus/dtaus_output_file.h"
#include "objects/dtaus/dtaus_totals.h"

namespace vel {

class TContext;

inline constexpr const char kDtausClassName[] = "VelDtausObject";
// The account-check service that tests account numbers.
inline constexpr const char kAccountCheckClassName[] = "VelCheckObject";

// The class object: creates and thaws instances and answers GetErrorMessage.
class TVelDtausObjectClass : public TVelBaseObjectClass {
 public:
  // `manager` yields the package manager in which the account-check class is
  // looked up when an instance is made (it may yield null: then no account
  // is tested). `today` yields the date of the A record.
  explicit TVelDtausObjectClass(std::function<TVelPackageObject*()> manager,
                                std::function<TDtausDate()> today = LocalToday);
  ~TVelDtausObjectClass() override;

  // Slot 0: an instance with no file open.
  std::unique_ptr<TVelBaseObject> Create() const override;
  // Slot 2: an instance restored from a frozen state; an open file is
  // reopened at its end and written on.
  std::unique_ptr<TVelBaseObject> Thaw(TStream& stream) const override;
  // Slot 3: the fixed text of a result code (DtausErrorMessage).
  std::string GetErrorMessage(Integer code) const override;

  TVelPackageObject* Manager() const { return manager_ ? manager_() : nullptr; }
  TDtausDate Today() const { return today_(); }

 private:
  std::function<TVelPackageObject*()> manager_;
  std::function<TDtausDate()> today_;
};

// The class object that the data package registers: its manager is the one
// that loaded the package.
std::unique_ptr<TVelBaseObjectClass> MakeVelDtausObjectClass();

class TVelDtausObject : public TVelBaseObject {
 public:
  // Looks up the account-check class and makes the account checker.
  explicit TVelDtausObject(const TVelDtausObjectClass& velclass);
  // An open file is finished first (CloseFile writes the E record).
  ~TVelDtausObject() override;

  // Slot 1: writes the state items and hands the open file, unfinished, to
  // the thawed instance: its descriptor stays open with its lock (a state
  // that is never thawed keeps it until the process ends). The instance is
  // not used afterwards.
  void Freeze(TStream& stream) override;
  // Slot 4: the text of the last result ("Ok" after success).
  std::string GetLastError() override;

  // Slot 23: opens a new file and writes its A record. FileType 1 = credit
  // transfers, 2 = direct debits; CheckAccounts non-zero tests every
  // account; DaysAhead = days from today to the execution date.
  // Results: 0, 401 to 407 (dtaus_messages.h).
  Integer CreateFile(const std::string& file_name, const std::string& blz,
                     const std::string& kto, const std::string& name,
                     const std::string& reference, Integer file_type,
                     Integer check_accounts, Integer days_ahead) override;
  // Slot 24: writes one C record. Amount in Currency (value * 10000),
  // written as whole cents (rounded half to even). Results: 0, 411 to 416.
  // Records are written to disk in batches: 414 means that the batch with
  // this record failed, which closes the file without an E record (it keeps
  // the records of the batches before); LastError tells how many records
  // were lost. A finished file is sound only when CloseFile returned 0.
  Integer WriteFile(const std::string& blz, const std::string& kto,
                    const std::string& name, const std::string& purpose,
                    const std::string& customer_number, Integer text_key,
                    Integer text_key_extension, Currency amount) override;
  // Slot 25: writes the buffered records and the E record and closes the
  // file (also when writing fails). Results: 0, 421, 422.
  Integer CloseFile() override;
  // Slot 26: checks a DTAUS file, or answers the queries "*A" (count), "*B"
  // (amount sum), "*C" (account sum), "*D" (bank-code sum) in LastError.
  // Result: the number of refused records, -3 (cannot open), -431 (unknown
  // query) or -432 (incomplete or unreadable file).
  Integer CheckFile(const std::string& file_name) override;

  // Restores the frozen items; used by the class's Thaw. An open file is
  // written on only when it is still the file the frozen instance wrote
  // (same file under its name, same length, same A record); otherwise no
  // file is open, and LastError and the texts of a later 411 or 421 say why.
  void RestoreState(const TContext& context);

 private:
  bool FileIsOpen() const { return !file_name_.empty(); }
  // Runs the account test; on refusal returns false with the refusal text.
  bool AccountAccepted(const std::string& blz, const std::string& kto,
                       std::string* refusal) const;
  Integer AnswerQuery(char query);
  // The detail of 411 and 421: no file is open, and why when the file of
  // the frozen instance was not taken over.
  std::string NoOpenFileText() const;
  // Closes the output file and forgets its name.
  void DropFile();
  // Writes the buffered records of the open file. On failure the file is
  // closed without an E record, LastError says so, and false is returned.
  bool FlushOpenFile();
  // The currency mode of a reopened file, read from its A record.
  Integer CurrencyModeOfOpenFile() const;

  const TVelDtausObjectClass& velclass_;
  // The account-check class and the instance this object owns; both null
  // when "VelCheckObject" is not registered.
  const TVelBaseObjectClass* account_check_class_ = nullptr;
  std::unique_ptr<TVelBaseObject> account_checker_;
  TDtausOutputFile stream_;
  std::string file_name_;
  std::string blz_ = std::string(8, '0');
  std::string kto_ = std::string(10, '0');
  std::string name_;
  Integer type_ = 1;
  bool check_flag_ = false;
  std::string last_error_ = "Ok";
  // Why the file of the frozen instance was not taken over; empty when it
  // was or when none was open. Cleared by CreateFile.
  std::string lost_file_;
  // What the queries "*A" to "*D" report: the last check's totals after a
  // check, else those of the file written last.
  const TDtausTotals& ShownTotals() const {
    return show_check_totals_ ? check_totals_ : file_totals_;
  }

  // Count and sums of the open (or last written) file, for its E record.
  TDtausTotals file_totals_;
  // Count and sums of the records already written to the file (the others
  // wait in the output buffer), and the number of those waiting.
  TDtausTotals written_totals_;
  int64_t buffered_records_ = 0;
  // Count and sums of the last check; a check never touches file_totals_.
  TDtausTotals check_totals_;
  bool show_check_totals_ = false;
  Integer currency_mode_ = 0;
};

// Whole cents of a Currency amount, rounded half to even.
int64_t CurrencyToCents(Currency amount);

}  // namespace vel

#endif  // VEL_OBJECTS_DTAUS_DTAUS_OBJECT_H_
