/*
 * Builds and runs the SEPA object: it keeps the bank-day, cut-off hour and SEPA version settings,
 * derives due dates from them, checks BICs against the Bundesbank SCL directory, tests the
 * batch-store directory and assembles credit-transfer files. Settings are changed through the Set*
 * methods, which recompute the cached due dates. A credit file follows the sequence OpenCredit,
 * then any number of WriteCredit calls, then CloseCredit, all sharing the single document_. Freeze
 * and Thaw persist only the settings and last_error_. Any open document is dropped before
 * freezing.
 */
#include "objects/sepa/sepa_object.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>

#include "base/text_util.h"
#include "objects/context/context.h"
#include "objects/sepa/scl_directory.h"
#include "objects/sepa/sepa_checks.h"
#include "objects/sepa/sepa_document.h"
#include "objects/sepa/sepa_field_rules.h"

namespace vel {

namespace {

// Items of the frozen state, in the order they are written.
constexpr const char kItemLastError[] = "LastError";
constexpr const char kItemDbDirectory[] = "DbDirectory";
constexpr const char kItemSepaVersion[] = "SepaVersion";
constexpr const char kItemDebitType[] = "DebitType";
constexpr const char kItemCreditBankOffset[] = "CreditBankOffset";
constexpr const char kItemShortBankOffset[] = "ShortBankOffset";
constexpr const char kItemLongBankOffset[] = "LongBankOffset";
constexpr const char kItemBankHour[] = "BankHour";

// Indexed by debit_type_, so the order of entries follows the TDebitType ordinals. SetBankDays
// raises a requested lead time to at least this value.
constexpr Integer kMinShortBankDays[] = {2, 1, 1};
constexpr Integer kMinLongBankDays[] = {5, 1, 1};

constexpr const char kNotInScl[] =
    "BIC ist nicht im SCL-Directory der Bundesbank enthalten";

std::string InternalError(int number) {
  return "Interner Fehler " + std::to_string(number) +
         " in IsBicSclOk; bitte informieren Sie den Support";
}

// Uses the error_code overloads, so filesystem failures give false instead of throwing. An
// existing path that is not a directory makes create_directories fail, so that case is refused
// too.
bool DirectoryUsable(const std::string& directory) {
  std::error_code error;
  if (std::filesystem::is_directory(directory, error)) return true;
  std::filesystem::create_directories(directory, error);
  return !error && std::filesystem::is_directory(directory, error);
}

std::string DirectoryRefusal(const std::string& directory) {
  return "Verzeichnis " + directory +
         " existiert nicht und kann auch nicht angelegt werden";
}

}  // namespace

// Messages are Latin-1 byte escapes. Each escape followed by "ffnet" is split into two literals,
// because a hex escape would otherwise also take in the following hex digits 'ff'. Any code
// without its own case is shown with its number.
std::string SepaErrorMessage(Integer code) {
  switch (code) {
    case 0: return "OK";
    case 1: return "Ung\xFCltige Funktion";
    case 2: return "Datei nicht gefunden";
    case 3: return "Verzeichnis nicht gefunden";
    case 4: return "Es darf immer nur eine Datei gleichzeitig geschrieben werden";
    case 5: return "Zugriff verweigert";
    case 6: return "Datei nicht ge\xF6" "ffnet";
    case 13: return "Ung\xFCltige Daten";
    case 25: return "Dateipositionierungsfehler";
    case 29: return "Schreibfehler";
    case 30: return "Lesefehler";
    case 82: return "Datei oder Verzeichnis konnte nicht angelegt werden";
    case 110: return "Datei kann nicht ge\xF6" "ffnet werden";
    case 117: return "Aufruf passt nicht zum gegenw\xE4rtigen Zustand";
    case 160: return "Ung\xFCltige Parameter";
    case 183: return "Datei existiert bereits bzw. ist bereits offen";
    default: return "SEPA-Fehler Nr. " + std::to_string(code);
  }
}

// --- class object -----------------------------------------------------------

std::unique_ptr<TVelBaseObject> TVelSepaObjectClass::Create() const {
  return std::make_unique<TVelSepaObject>();
}

// Reads the whole context before restoring. The object is built by the constructor first, so any
// item the stream lacks falls back to the constructor's value or the default of 0 given in
// RestoreState.
std::unique_ptr<TVelBaseObject> TVelSepaObjectClass::Thaw(TStream& stream) const {
  auto object = std::make_unique<TVelSepaObject>();
  TContext context(stream);
  context.ReadAll();
  object->RestoreState(context);
  return object;
}

std::string TVelSepaObjectClass::GetErrorMessage(Integer code) const {
  return SepaErrorMessage(code);
}

std::unique_ptr<TVelBaseObjectClass> MakeVelSepaObjectClass() {
  return std::make_unique<TVelSepaObjectClass>();
}

// --- construction, freezing -------------------------------------------------

TVelSepaObject::TVelSepaObject() {
  // debit_type_ must be set before SetBankDays, because that call indexes the minimum tables with
  // it.
  debit_type_ = debitCORE;
  SetBankDays(0, 2, 5);
  SetBankHour(12);
  // Runs after SetBankDays and resets debit_type_ to CORE, because the version is positive.
  SetSepaVersion(26);
  manual_due_date_ = 0;
  manual_due_date_mode_ = 0;
  // Assigned before SetDbDirectory so that db_directory_ still holds the default if that call
  // refuses the directory.
  db_directory_ = TVelSepaObjectClass::GetDefaultDbDirectory();
  SetDbDirectory("");
  last_error_.clear();
}

TVelSepaObject::~TVelSepaObject() = default;

void TVelSepaObject::Freeze(TStream& stream) {
  // An open file is discarded and never frozen. DropFile also moves actual_due_date_, but that
  // date is not among the written items.
  if (document_ != nullptr) DropFile();
  TContext context(stream);
  context.WriteBegin();
  context.Write(kItemLastError, last_error_);
  context.Write(kItemDbDirectory, db_directory_);
  context.Write(kItemSepaVersion, sepa_version_);
  context.Write(kItemDebitType, static_cast<Integer>(debit_type_));
  context.Write(kItemCreditBankOffset, credit_bank_offset_);
  context.Write(kItemShortBankOffset, short_bank_offset_);
  context.Write(kItemLongBankOffset, long_bank_offset_);
  context.Write(kItemBankHour, bank_hour_);
  context.WriteEnd();
}

// db_directory_ and the bank offsets are assigned directly, so they skip the directory check and
// the per-type minimums that the setters apply.
void TVelSepaObject::RestoreState(const TContext& context) {
  last_error_ = context.GetItem(kItemLastError);
  db_directory_ = context.GetItem(kItemDbDirectory);
  // Must come before the debit type is read, because SetSepaVersion overwrites debit_type_ from
  // the sign of the version. A stored 0, or a version with no pain mapping, leaves the
  // constructor's version in place.
  SetSepaVersion(context.GetInteger(kItemSepaVersion, 0));
  const Integer debit_type = context.GetInteger(kItemDebitType, 0);
  // An unknown ordinal from another package version falls back to CORE.
  debit_type_ = debit_type >= debitCORE && debit_type <= debitCOR1
                    ? static_cast<TDebitType>(debit_type)
                    : debitCORE;
  credit_bank_offset_ = context.GetInteger(kItemCreditBankOffset, 0);
  short_bank_offset_ = context.GetInteger(kItemShortBankOffset, 0);
  long_bank_offset_ = context.GetInteger(kItemLongBankOffset, 0);
  bank_hour_ = context.GetInteger(kItemBankHour, 0);
  RecalculateDueDates();
}

// --- settings ---------------------------------------------------------------

Integer TVelSepaObject::SetSepaVersion(Integer version) {
  // Negates in 64 bits so that the most negative Integer cannot overflow. Magnitudes above 39 map
  // to 0, and the lookup then decides whether 0 is a known version.
  const int64_t magnitude = version < 0 ? -int64_t{version} : int64_t{version};
  const Integer absolute = magnitude <= 39 ? static_cast<Integer>(magnitude) : 0;
  const TPainVersion* credit = CreditPainVersionOf(absolute);
  // Refused while a file is open or for an unknown version. The current version is returned either
  // way, so a caller detects a refusal by comparing it with the requested value.
  if (document_ != nullptr || credit == nullptr) return sepa_version_;
  sepa_version_ = absolute;
  // The sign selects the debit scheme: for example, -27 sets version 27 with B2B, and 27 sets
  // version 27 with CORE.
  debit_type_ = version < 0 ? debitB2B : debitCORE;
  credit_pain_ = credit;
  debit_pain_ = DebitPainVersionOf(absolute);
  debit_pain_version_ = debit_pain_->message;
  return sepa_version_;
}

void TVelSepaObject::SetBankDays(Integer credit, Integer short_days,
                                 Integer long_days) {
  // A negative credit lead becomes 0. The debit leads are raised to the minimum for the current
  // debit type: a requested short lead of 0 against a minimum of 2 is stored as 2.
  credit_bank_offset_ = credit < 0 ? 0 : credit;
  short_bank_offset_ = std::max(short_days, kMinShortBankDays[debit_type_]);
  long_bank_offset_ = std::max(long_days, kMinLongBankDays[debit_type_]);
  RecalculateDueDates();
}

void TVelSepaObject::SetBankHour(Integer hour) {
  // An hour outside 0 to 23 is ignored without an error, but the dates are still recomputed from
  // the clock.
  if (hour >= 0 && hour <= 23) bank_hour_ = hour;
  RecalculateDueDates();
}

// --- due dates --------------------------------------------------------------

TVelSepaObject::DueDateStamp TVelSepaObject::StampOf(const TLocalTime& now) const {
  // The day plus whether the cut-off hour has passed. Two stamps differ exactly when the cached
  // due dates have to be recomputed.
  return DueDateStamp{DayNumber(now.year, now.month, now.day), now.hour >= bank_hour_};
}

// A date of 0 means today, and the base moves to tomorrow once the cut-off hour has passed. A
// given date is used as it is, with no cut-off adjustment. The days count may be negative, as
// DropFile uses it.
TDayNumber TVelSepaObject::GetMinDate(Integer days, TDayNumber date) {
  TDayNumber base = date;
  if (date == 0) {
    const TLocalTime now = CurrentLocalTime();
    base = DayNumber(now.year, now.month, now.day);
    if (now.hour >= bank_hour_) ++base;
  }
  return calendar_.MinDate(base, days);
}

void TVelSepaObject::RecalculateDueDates() {
  // One reading of the clock for all three dates and the stamp, so that
  // they cannot straddle midnight or the cut-off hour.
  const TLocalTime now = CurrentLocalTime();
  const DueDateStamp stamp = StampOf(now);
  // After the cut-off the base is tomorrow. For example, at 13:00 with bank_hour_ 12, a credit
  // lead of 0 starts from the next day and then goes through calendar_.MinDate.
  const TDayNumber base = stamp.day + (stamp.after_cut_off ? 1 : 0);
  credit_due_date_ = calendar_.MinDate(base, credit_bank_offset_);
  short_due_date_ = calendar_.MinDate(base, short_bank_offset_);
  long_due_date_ = calendar_.MinDate(base, long_bank_offset_);
  // A full recalculation discards any chosen actual date and falls back to the credit default.
  actual_due_date_ = credit_due_date_;
  actual_is_default_ = true;
  due_date_stamp_ = stamp;
}

void TVelSepaObject::RefreshDueDates() {
  // The dates are recomputed only when the day or the cut-off state has changed since the last
  // stamp.
  if (StampOf(CurrentLocalTime()) == due_date_stamp_) return;
  const TDayNumber actual = actual_due_date_;
  const bool actual_is_default = actual_is_default_;
  RecalculateDueDates();
  // An actual date set explicitly, by CalcDueDate, WriteCredit or DropFile, survives the
  // recalculation. Only a default one is replaced.
  if (!actual_is_default) {
    actual_due_date_ = actual;
    actual_is_default_ = false;
  }
}

void TVelSepaObject::CheckManualDueDate() {
  // Mode 1 applies the manual date to one transaction and then switches itself off. Mode 2 keeps
  // applying it to every later transaction. Any other mode leaves actual_due_date_ as it is.
  if (manual_due_date_mode_ == 1) {
    actual_due_date_ = manual_due_date_;
    manual_due_date_mode_ = 0;
  } else if (manual_due_date_mode_ == 2) {
    actual_due_date_ = manual_due_date_;
  }
}

std::string TVelSepaObject::GetShortDueDate() {
  // Each getter refreshes first, so a value read after midnight or after the cut-off hour reflects
  // the new base day.
  RefreshDueDates();
  return FormatIsoDate(short_due_date_);
}

std::string TVelSepaObject::GetLongDueDate() {
  RefreshDueDates();
  return FormatIsoDate(long_due_date_);
}

std::string TVelSepaObject::GetActualDueDate() {
  RefreshDueDates();
  return FormatIsoDate(actual_due_date_);
}

// --- batch-store directory --------------------------------------------------

Integer TVelSepaObject::SetDbDirectory(const std::string& directory) {
  std::string d = directory.empty() ? TVelSepaObjectClass::GetDefaultDbDirectory()
                                    : directory;
  while (d.size() > 1 && d.back() == '/') d.pop_back();
  if (!DirectoryUsable(d)) return Fail(kSepaCannotCreate, DirectoryRefusal(d));
  db_directory_ = d;
  return Succeed();
}

Integer TVelSepaObject::TestDbDirectory() {
  if (!DirectoryUsable(db_directory_)) {
    return Fail(kSepaCannotCreate, DirectoryRefusal(db_directory_));
  }
  const std::string file = db_directory_ + "/test.db";
  const std::string quoted = " \"" + file + "\": ";
  // O_TRUNC means an existing test.db in the directory is overwritten and then removed by the
  // unlink below.
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC,
                        S_IRUSR | S_IWUSR);
  if (fd < 0) {
    return Fail(kSepaCannotCreate, "Fehler beim Anlegen der Test-Datenbank" +
                                       quoted + std::strerror(errno));
  }
  static constexpr char kTestData[] = "Testdaten";
  // The terminating NUL is left out, so exactly the nine visible characters are written and
  // compared.
  constexpr size_t kTestSize = sizeof(kTestData) - 1;
  Integer code = kSepaOk;
  std::string text;
  char read_back[kTestSize] = {};
  // Only the first failing step is recorded. The read only runs after a successful seek back to
  // offset 0.
  if (::write(fd, kTestData, kTestSize) != static_cast<ssize_t>(kTestSize)) {
    code = kSepaWriteError;
    text = "Fehler beim Schreiben in die Test-Datenbank" + quoted + std::strerror(errno);
  } else if (::lseek(fd, 0, SEEK_SET) != 0) {
    code = kSepaSeekError;
    text = "Fehler beim Positionieren in der Test-Datenbank" + quoted + std::strerror(errno);
  } else if (::read(fd, read_back, kTestSize) != static_cast<ssize_t>(kTestSize)) {
    code = kSepaReadError;
    text = "Fehler beim Lesen aus der Test-Datenbank" + quoted + std::strerror(errno);
  } else if (std::memcmp(read_back, kTestData, kTestSize) != 0) {
    code = kSepaInvalidData;
    text = "Geschriebene und gelesene Daten unterscheiden sich";
  }
  ::close(fd);
  // The file is closed and removed on every path. A failed removal is reported only if every
  // earlier step succeeded, so the first error is kept.
  if (::unlink(file.c_str()) != 0 && code == kSepaOk) {
    code = kSepaAccessDenied;
    text = "Die Testdatei kann nicht wieder gel\xF6scht werden";
  }
  if (code != kSepaOk) return Fail(code, text);
  return Succeed();
}

// --- clearer directory ------------------------------------------------------

Integer TVelSepaObject::SepaCommandBICSCL(const std::string& bic,
                                          const std::string& scheme) {
  // An 8-character BIC is looked up with the branch code "XXX" appended, for example "ABCDDEFF"
  // becomes "ABCDDEFFXXX". Any other length is looked up unchanged.
  const std::string key = bic.size() == 8 ? bic + "XXX" : bic;
  const Integer index = GetSclIndexByBic(key);
  // Index 0 is the not-found result of the lookup.
  if (index == 0) {
    return Fail(kSepaInvalidData, "BIC " + bic + " nicht im SCL-Directory gefunden");
  }
  const TSclRecord record = GetSclByIndex(index);
  // On a hit last_error_ is overwritten with the bank name whatever the result. The unknown-scheme
  // return below does not call Fail, so the name stays there.
  last_error_ = std::string(SclText(record.Name));
  uint8_t flag;
  if (scheme == "SCT") {
    flag = record.Sct;
  } else if (scheme == "SDD") {
    flag = record.Sdd;
  } else if (scheme == "B2B") {
    flag = record.B2b;
  } else if (scheme == "COR1") {
    flag = record.Cor1;
  } else {
    return kSepaBadScheme;
  }
  // Only a flag value of exactly 1 counts as reachable.
  return flag == 1 ? kSepaOk : kSepaNotReachable;
}

bool TVelSepaObject::IsBicSclOk(const std::string& bic, TBicType type) {
  auto refuse = [&](std::string text) {
    last_error_ = std::move(text);
    return false;
  };
  switch (type) {
    case bicOwn: {
      const Integer r = SepaCommandBICSCL(bic, "SCT");
      // For the own account only presence in the directory matters, so a BIC that is not reachable
      // for credit transfers is still accepted.
      if (r == kSepaOk || r == kSepaNotReachable) return true;
      return refuse(r == kSepaInvalidData ? kNotInScl : InternalError(1));
    }
    case bicTrf: {
      const Integer r = SepaCommandBICSCL(bic, "SCT");
      if (r == kSepaOk) return true;
      if (r == kSepaInvalidData) return refuse(kNotInScl);
      if (r == kSepaNotReachable) {
        return refuse("BIC ist nicht f\xFCr \xDC" "berweisungen erreichbar");
      }
      return refuse(InternalError(2));
    }
    case bicDd:
      break;
    default:
      return refuse(InternalError(7));
  }
  const char* scheme = nullptr;
  const char* unreachable = nullptr;
  int internal = 0;
  // CORE and COR1 are both checked against the SDD flag. The internal number tells apart which
  // branch failed.
  switch (debit_type_) {
    case debitCORE:
    case debitCOR1:
      scheme = "SDD";
      unreachable = "BIC ist nicht f\xFCr Basislastschriften erreichbar";
      internal = 3;
      break;
    case debitB2B:
      scheme = "B2B";
      unreachable = "BIC ist nicht f\xFCr Firmenlastschriften erreichbar";
      internal = 4;
      break;
    default:
      return refuse(InternalError(6));
  }
  Integer r = SepaCommandBICSCL(bic, scheme);
  // COR1 also needs a German BIC, judged by the country code in characters 5 and 6. This check
  // runs only when the SDD lookup succeeded.
  if (debit_type_ == debitCOR1 && r == kSepaOk &&
      !(bic.size() >= 6 && AsciiUpper(bic[4]) == 'D' && AsciiUpper(bic[5]) == 'E')) {
    return refuse("COR1-Lastschriften sind nur bei deutschen BICs m\xF6glich");
  }
  if (r == kSepaOk) return true;
  if (r == kSepaInvalidData) return refuse(kNotInScl);
  if (r == kSepaNotReachable) return refuse(unreachable);
  return refuse(InternalError(internal));
}

// --- commands ---------------------------------------------------------------

Integer TVelSepaObject::SepaCommand(const std::string& command, Integer i1,
                                    Integer i2, Integer i3, const std::string& s1,
                                    const std::string& s2, const std::string& s3) {
  // The command word is matched case-insensitively after trimming. For BICSCL the BIC and the
  // scheme are also upper-cased, so "sdd" matches.
  const std::string word = UpperTrimmed(command);
  if (word == "BICSCL") return SepaCommandBICSCL(UpperTrimmed(s1), UpperTrimmed(s2));
  if (word == "CALCDUEDATE") return CalcDueDate(std::string(Trim(s1)), i1, i2);
  // i3 is passed as a flag: any nonzero value means true.
  if (word == "GETSEQTP") return GetSeqTp(i1, i2, i3 != 0, s1, s2, s3);
  if (word == "SETDDTYPE") return SetDdType(s1);
  return Fail(kSepaInvalidFunction, "Ung\xFCltiges SEPA-Kommando");
}

Integer TVelSepaObject::CalcDueDate(const std::string& date_text, Integer days,
                                    Integer mode) {
  // A result of 0 means the text could not be parsed.
  const TDayNumber day = ConvertSepaDateToDate(date_text);
  if (day == 0) return Fail(kSepaInvalidParameter, "Datum ist nicht auswertbar");
  // The given date is used as the base with no cut-off adjustment. The result becomes the actual
  // date at once and is marked non-default, so RefreshDueDates keeps it until CheckManualDueDate
  // consumes it according to the mode.
  manual_due_date_ = GetMinDate(days, day);
  manual_due_date_mode_ = mode;
  actual_due_date_ = manual_due_date_;
  actual_is_default_ = false;
  return Succeed();
}

// Unlike SetBankDays, this does not reapply the per-type minimum lead times to the stored offsets.
Integer TVelSepaObject::SetDdType(const std::string& type) {
  if (document_ != nullptr) {
    return Fail(kSepaWrongState,
                "Der Lastschrifttyp darf in offenen Dateien nicht ge\xE4ndert werden");
  }
  const std::string t = UpperTrimmed(type);
  if (t == "CORE") {
    debit_type_ = debitCORE;
  } else if (t == "B2B") {
    debit_type_ = debitB2B;
  } else if (t == "COR1") {
    // COR1 is refused below version 27, and debit_type_ stays unchanged.
    if (sepa_version_ < 27) {
      return Fail(kSepaBadScheme,
                  "COR1-Lastschriften sind erst ab SEPA-Version 2.7 m\xF6glich");
    }
    debit_type_ = debitCOR1;
  } else {
    return Fail(kSepaInvalidParameter, "Ung\xFCltiger Lastschrifttyp");
  }
  return Succeed();
}

// --- credit-transfer files --------------------------------------------------

bool TVelSepaObject::AcceptBic(std::string& bic, TBicType type) {
  // An empty BIC is valid only when the credit pain version allows IBAN-only payments.
  if (bic.empty()) {
    if (!credit_pain_->iban_only) {
      last_error_ = "IBAN-only erst ab SEPA-Version 2.7 zugelassen";
      return false;
    }
    return true;
  }
  bool skip = false;
  if (!IsBicFormatOk(bic, skip) || !HasBicShape(bic)) {
    last_error_ = kBicFormat;
    return false;
  }
  // IsBicFormatOk can set skip, which bypasses the SCL directory check for that BIC.
  return skip || IsBicSclOk(bic, type);
}

Integer TVelSepaObject::AcceptOwnAccount(const std::string& iban, const std::string& bic,
                                         const std::string& ctgy_purp, TOwnAccount* own) {
  own->iban = ConvertToIbanBic(iban);
  if (TestIban(own->iban) != 0 || !HasIbanShape(own->iban)) {
    return Fail(kSepaInvalidParameter, kInvalidIban);
  }
  own->bic = bic;
  // AcceptBic has already put its reason into last_error_, so the code is returned without calling
  // Fail.
  if (!AcceptBic(own->bic, bicOwn)) return kSepaInvalidParameter;
  own->category = UpperTrimmed(ctgy_purp);
  // An empty category purpose is allowed and is left out of the check.
  if (!own->category.empty() && !CheckCategoryPurpose(own->category)) {
    return Fail(kSepaInvalidParameter,
                std::string("Category Purpose ist ung\xFCltig, siehe ") + kIsoCodeListAddress);
  }
  return kSepaOk;
}

Integer TVelSepaObject::OpenCredit(const std::string& msg_id,
                                   const std::string& pmt_inf_id,
                                   const std::string& initg_pty_name,
                                   const std::string& ctgy_purp,
                                   const std::string& dbtr_name,
                                   const std::string& iban,
                                   const std::string& bic) {
  // Only one document exists at a time, whether it is a credit or a debit file.
  if (document_ != nullptr) {
    return Fail(kSepaFileAlreadyOpen, "Es ist bereits eine Datei ge\xF6" "ffnet");
  }
  if (msg_id.empty() || pmt_inf_id.empty() || initg_pty_name.empty() ||
      dbtr_name.empty() || iban.empty()) {
    return Fail(kSepaInvalidParameter, kEmptyField);
  }
  TOwnAccount own;
  if (const Integer rc = AcceptOwnAccount(iban, bic, ctgy_purp, &own); rc != kSepaOk) return rc;
  std::string message_id = ConvertToSepaChars(msg_id, false);
  std::string block_id = ConvertToSepaChars(pmt_inf_id, true);
  std::string party = ConvertToSepaChars(initg_pty_name, true);
  std::string name = ConvertToSepaChars(dbtr_name, true);
  // The lengths are measured on the converted text, not on the caller's input.
  if (message_id.size() > kMaxIdLength || block_id.size() > kMaxIdLength) {
    return Fail(kSepaInvalidParameter, "Feld zu lang: MsgId und PmtInfId h\xF6" "chstens 35 Zeichen");
  }
  if (party.size() > kMaxNameLength || name.size() > kMaxNameLength) {
    return Fail(kSepaInvalidParameter, "Feld zu lang: Namen h\xF6" "chstens 70 Zeichen");
  }
  // The own-account fields are moved into the first payment block, so own must not be used after
  // this.
  TPmtInfList blocks(std::move(block_id), std::move(own.category), std::move(name),
                     std::move(own.iban), std::move(own.bic));
  document_ = std::make_unique<TSepaDocument>(*credit_pain_, std::move(message_id),
                                              CurrentLocalTime(), std::move(blocks));
  document_->set_initiating_party(std::move(party));
  return Succeed();
}

Integer TVelSepaObject::ConvertTransactionTexts(const std::string& end_to_end_id,
                                               const std::string& name,
                                               const std::string& remittance_info,
                                               TTransactionTexts* texts) {
  // An empty end-to-end id becomes the literal "NOTPROVIDED" and is not converted.
  texts->end_to_end_id = end_to_end_id.empty() ? std::string("NOTPROVIDED")
                                               : ConvertToSepaChars(end_to_end_id, true);
  texts->name = ConvertToSepaChars(name, true);
  texts->remittance = ConvertToSepaChars(remittance_info, true);
  if (texts->end_to_end_id.size() > kMaxIdLength) {
    return Fail(kSepaInvalidParameter, "Feld zu lang: EndToEndId h\xF6" "chstens 35 Zeichen");
  }
  if (texts->name.size() > kMaxNameLength) {
    return Fail(kSepaInvalidParameter, "Feld zu lang: Name h\xF6" "chstens 70 Zeichen");
  }
  if (texts->remittance.size() > kMaxRemittanceLength) {
    return Fail(kSepaInvalidParameter,
                "Feld zu lang: Verwendungszweck h\xF6" "chstens 140 Zeichen");
  }
  return 0;
}

Integer TVelSepaObject::WriteCredit(Currency amount, const std::string& name,
                                    const std::string& iban, const std::string& bic,
                                    const std::string& purpose,
                                    const std::string& end_to_end_id,
                                    const std::string& remittance_info) {
  if (document_ == nullptr) {
    return Fail(kSepaWriteError, "Vor WriteCredit muss OpenCredit aufgerufen werden");
  }
  if (debit_file_open()) {
    return Fail(kSepaWrongState, "WriteCredit kann nicht nach OpenDebit aufgerufen werden");
  }
  // An amount of 0 counts as a missing field. A negative amount gets its own message below.
  if (amount == 0 || name.empty() || iban.empty()) {
    return Fail(kSepaInvalidParameter, kEmptyField);
  }
  if (amount < 0) {
    return Fail(kSepaInvalidParameter, "Negative Betr\xE4ge sind nicht zugelassen");
  }
  const std::string payee_iban = ConvertToIbanBic(iban);
  if (TestIban(payee_iban) != 0 || !HasIbanShape(payee_iban)) {
    return Fail(kSepaInvalidParameter, kInvalidIban);
  }
  std::string payee_bic = bic;
  // The payee BIC must be reachable for credit transfers, which bicTrf enforces in IsBicSclOk.
  if (!AcceptBic(payee_bic, bicTrf)) return kSepaInvalidParameter;
  const std::string purpose_code = UpperTrimmed(purpose);
  if (!purpose_code.empty() && !CheckPurpose(purpose_code)) {
    return Fail(kSepaInvalidParameter,
                std::string("Purpose ist ung\xFCltig, siehe ") + kIsoCodeListAddress);
  }
  TTransactionTexts texts;
  // ConvertTransactionTexts has already called Fail with the specific field, so only the code is
  // returned here.
  if (ConvertTransactionTexts(end_to_end_id, name, remittance_info, &texts) != 0) {
    return kSepaInvalidParameter;
  }
  const std::string& e2e = texts.end_to_end_id;
  const std::string& payee = texts.name;
  const std::string& remittance = texts.remittance;
  // The date for each transaction starts from the freshly refreshed credit default. It is marked
  // non-default so later refreshes keep it, and a pending manual date then replaces it.
  RefreshDueDates();
  actual_due_date_ = credit_due_date_;
  actual_is_default_ = false;
  CheckManualDueDate();
  // The document receives the due date together with the transaction.
  document_->AddCredit(actual_due_date_,
                       TCreditTransaction{e2e, amount, payee_bic, payee, payee_iban,
                                          purpose_code, remittance});
  return Succeed();
}

void TVelSepaObject::DropFile() {
  // The lead time is taken from the blocks before the document is released. A debit file uses the
  // long lead if any block holds a first or one-off sequence, and otherwise the short lead.
  const TPmtInfList& blocks = document_->blocks();
  const TDayNumber earliest = blocks.earliest_date();
  Integer lead = credit_bank_offset_;
  if (debit_file_open()) {
    lead = blocks.has_first_or_one_off() ? long_bank_offset_ : short_bank_offset_;
  }
  if (store_ != nullptr) {
    store_->Close();
    store_.reset();
  }
  document_.reset();
  // Steps back from the earliest block date by the lead time, through GetMinDate with a negative
  // count. The result is kept as an explicit actual date.
  actual_due_date_ = GetMinDate(-lead, earliest);
  actual_is_default_ = false;
}

Integer TVelSepaObject::CloseCredit(const std::string& file_name) {
  if (document_ == nullptr) {
    return Fail(kSepaWriteError, "Vor CloseCredit muss OpenCredit aufgerufen werden");
  }
  if (debit_file_open()) {
    return Fail(kSepaWrongState, "CloseCredit kann nicht nach OpenDebit aufgerufen werden");
  }
  std::string error = "Kein Dateiname angegeben";
  // Save is skipped for an empty name, and the default text then stays the reported error. Save
  // may replace that text through the pointer.
  const bool saved = !file_name.empty() && document_->Save(file_name, &error);
  // The document is dropped whether or not saving succeeded, so a failed close still frees the
  // object for a new OpenCredit.
  DropFile();
  if (!saved) return Fail(kSepaWriteError, error);
  return Succeed();
}

}  // namespace vel
