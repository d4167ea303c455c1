/*
 * Implements the DTAUS service object. CreateFile writes the A record of a new file, WriteFile
 * appends one C record per payment while summing totals, and CloseFile appends the E record built
 * from those totals. Records pass through a buffering output stream: file_totals_ counts every
 * accepted record, while written_totals_ and buffered_records_ track what already reached disk. On
 * a failed write the file is dropped without an E record and the totals fall back to the written
 * ones. CheckFile validates any DTAUS file and answers "*A" to "*D" queries. Freeze and
 * RestoreState carry an open file and its descriptor across a data exchange.
 */
#include "objects/dtaus/dtaus_object.h"

#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>

#include "base/regular_file.h"
#include "objects/context/context.h"
#include "objects/dtaus/dtaus_checker.h"
#include "objects/dtaus/dtaus_file_identity.h"
#include "objects/dtaus/dtaus_record.h"
#include "objects/dtaus/dtaus_text.h"

namespace vel {

namespace {

// Items of the frozen state, in the order they are written.
constexpr const char kItemFileName[] = "FileName";
constexpr const char kItemBlz[] = "Blz";
constexpr const char kItemKto[] = "Kto";
constexpr const char kItemName[] = "Name";
constexpr const char kItemType[] = "Type";
constexpr const char kItemCheckFlag[] = "CheckFlag";
constexpr const char kItemLastError[] = "LastError";
constexpr const char kItemSummeBlz[] = "SummeBlz";
constexpr const char kItemSummeKto[] = "SummeKto";
constexpr const char kItemSummeBetrag[] = "SummeBetrag";
constexpr const char kItemAnzahl[] = "Anzahl";

bool TextKeyAllowed(Integer type, Integer key) {
  // Any type other than credit is checked against the debit keys; CreateFile lets only credit and
  // debit through.
  if (type == kDtausCredit) return key == 51 || key == 53 || key == 54 || key == 56;
  return key == 4 || key == 5;
}

std::string FormatTextKey(Integer key) {
  char text[24];
  // Precision 2 pads to at least two digits, so key 4 shows as "04" and 123 stays "123".
  std::snprintf(text, sizeof(text), "%.2d", key);
  return text;
}

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

int64_t CurrencyToCents(Currency amount) {
  // amount / 100 with the remainder rounded half to even.
  int64_t cents = amount / 100;
  // Division truncates toward zero. For 350, cents is 3 and rest 50; twice is 100 and 3 is odd, so
  // the result is 4. 250 stays 2, and -150 gives -1 with rest -50 and rounds to -2.
  const int64_t rest = amount % 100;  // same sign as amount
  const int64_t twice = rest < 0 ? -2 * rest : 2 * rest;
  if (twice > 100 || (twice == 100 && (cents % 2 != 0))) {
    cents += rest < 0 ? -1 : 1;
  }
  return cents;
}

// --- class object -----------------------------------------------------------

TVelDtausObjectClass::TVelDtausObjectClass(
    std::function<TVelPackageObject*()> manager,
    std::function<TDtausDate()> today)
    : manager_(std::move(manager)), today_(std::move(today)) {
  // Without a clock function the object uses the machine's local date.
  if (!today_) today_ = LocalToday;
}

TVelDtausObjectClass::~TVelDtausObjectClass() = default;

std::unique_ptr<TVelBaseObject> TVelDtausObjectClass::Create() const {
  return std::make_unique<TVelDtausObject>(*this);
}

std::unique_ptr<TVelBaseObject> TVelDtausObjectClass::Thaw(TStream& stream) const {
  auto object = std::make_unique<TVelDtausObject>(*this);
  TContext context(stream);
  // All items are read before RestoreState picks them by name.
  context.ReadAll();
  object->RestoreState(context);
  return object;
}

std::string TVelDtausObjectClass::GetErrorMessage(Integer code) const {
  return DtausErrorMessage(code);
}

// --- instance ---------------------------------------------------------------

TVelDtausObject::TVelDtausObject(const TVelDtausObjectClass& velclass)
    : velclass_(velclass) {
  // Both totals start cleared, so a query before any file or check reports zeros.
  file_totals_.ClearSummen();
  check_totals_.ClearSummen();
  // An account checker exists only when a package manager is given and it knows the check class.
  if (TVelPackageObject* manager = velclass_.Manager()) {
    account_check_class_ = manager->GetVelClassByName(kAccountCheckClassName);
    if (account_check_class_ != nullptr) {
      account_checker_ = account_check_class_->Create();
    }
  }
}

TVelDtausObject::~TVelDtausObject() {
  // An object destroyed with an open file still attempts the E record and the close.
  if (FileIsOpen()) CloseFile();
  account_checker_.reset();
}

std::string TVelDtausObject::GetLastError() { return last_error_; }

bool TVelDtausObject::AccountAccepted(const std::string& blz,
                                      const std::string& kto,
                                      std::string* refusal) const {
  // The refusal text carries the checker's code and its message.
  const Integer result = account_check_class_ != nullptr
                             ? account_check_class_->TestBlzKto(blz, kto)
                             : kNoAccountCheckResult;
  if (!IsRefusedAccountResult(result)) return true;
  *refusal = "VelCheck-Result: " + std::to_string(result) + " (" +
             account_check_class_->GetErrorMessage(result) + ")";
  return false;
}

std::string TVelDtausObject::NoOpenFileText() const {
  std::string text = "Keine ge\xF6" "ffnete Datei";
  // After a failed thaw the reason is appended, so every later call on the lost file repeats why
  // it is gone.
  if (!lost_file_.empty()) text += " (" + lost_file_ + ")";
  return text;
}

// Close errors are ignored: the file is abandoned, not finished, and stays on disk.
void TVelDtausObject::DropFile() {
  std::string ignored;
  stream_.Close(&ignored);
  file_name_.clear();
}

bool TVelDtausObject::FlushOpenFile() {
  // Nothing to do when no file is open or all appended bytes are already on disk.
  if (!FileIsOpen() || stream_.written() == stream_.size()) return true;
  std::string error;
  if (stream_.Flush(&error) == TDtausOutputFile::WriteResult::kWritten) {
    written_totals_ = file_totals_;
    buffered_records_ = 0;
    return true;
  }
  // The buffered records are lost. The totals go back to what is on disk, and the file is dropped
  // without an E record.
  last_error_ = error + "; " + std::to_string(buffered_records_) +
                " Zahlungss\xE4tze wurden nicht geschrieben, die Datei " + file_name_ +
                " wurde ohne E-Satz geschlossen";
  file_totals_ = written_totals_;
  buffered_records_ = 0;
  DropFile();
  return false;
}

Integer TVelDtausObject::CreateFile(const std::string& file_name,
                                    const std::string& blz,
                                    const std::string& kto,
                                    const std::string& name,
                                    const std::string& reference,
                                    Integer file_type, Integer check_accounts,
                                    Integer days_ahead) {
  if (FileIsOpen()) {
    last_error_ = "Ge\xF6" "ffnete Datei: " + file_name_;
    return kDtausFileStillOpen;
  }
  if (file_type != kDtausCredit && file_type != kDtausDebit) {
    last_error_ = "Angegebener Typ: " + std::to_string(file_type);
    return kDtausBadFileType;
  }
  // Creation and execution dates come from one reading of today, so a call near midnight cannot
  // mix two days.
  const TDtausDate today = velclass_.Today();
  const std::optional<TDtausDate> execution = AddDays(today, days_ahead);
  if (!execution) {
    last_error_ = "Angegebene Tage bis zur Ausf\xFChrung: " + std::to_string(days_ahead);
    return kDtausBadExecutionDate;
  }

  type_ = file_type;
  // Own bank code and account are padded or cut to their 8- and 10-digit fields before the account
  // check and the A record.
  blz_ = NormalizeDigits(blz, 8);
  currency_mode_ = blz_ == kCurrencyBankCode ? kCurrencySpecialEuro : kCurrencyNormal;
  kto_ = NormalizeDigits(kto, 10);
  check_flag_ = check_accounts != 0;
  std::string refusal;
  if (check_flag_ && !AccountAccepted(blz_, kto_, &refusal)) {
    last_error_ = refusal;
    return kDtausOwnAccountInvalid;
  }
  name_ = TrimBlanks(NormalizeText(name));

  // The special bank code names the currency in the own name: " CUR-CC".
  size_t currency_blank = std::string::npos;
  if (currency_mode_ == kCurrencySpecialEuro) {
    // The name is cut to the field width first, so the suffix is searched only in what the A
    // record can hold.
    if (name_.size() > static_cast<size_t>(kDtausTextWidth)) name_.resize(kDtausTextWidth);
    const size_t dash = name_.rfind('-');
    // The suffix is a blank, three characters and a dash. In "Firma EUR-DE" the dash is at 9 and
    // the blank at 5. A dash within the first four characters is rejected before dash - 4 could
    // wrap around.
    if (dash == std::string::npos || dash < 4 || name_[dash - 4] != ' ') {
      last_error_ = "Kein \"W\xE4hrung-Land\" im Auftraggeber gefunden: " + name_;
      return kDtausNoCurrencyCountry;
    }
    currency_blank = dash - 4;
    // Only the code EUR keeps the special euro mode; any other code selects the other-currency
    // mode.
    if (name_.compare(dash - 3, 3, "EUR") != 0) currency_mode_ = kCurrencySpecialOther;
  }

  // Creating a new file ends the report of a file lost in an exchange.
  lost_file_.clear();
  std::string error;
  if (!stream_.Create(file_name, &error)) {
    last_error_ = error;
    return kDtausCannotCreate;
  }
  file_name_ = file_name;

  TARecordData header;
  header.type = type_;
  header.blz = blz_;
  header.kto = kto_;
  header.name = name_;
  header.reference = NormalizeDigits(reference, 10);
  header.created = today;
  header.execution = *execution;
  header.currency_mode = currency_mode_;
  Integer result = kDtausOk;
  // The A record is flushed at once, so a header write failure shows here rather than with a later
  // record.
  if (stream_.Append(FormatARecord(header), &error) !=
          TDtausOutputFile::WriteResult::kWritten ||
      stream_.Flush(&error) != TDtausOutputFile::WriteResult::kWritten) {
    // A file without a sound header is of no use: it is closed (it stays on
    // disk) and no file counts as open.
    last_error_ = error;
    DropFile();
    result = kDtausARecordFailed;
  } else {
    last_error_ = "Ok";
  }
  // The totals reset even when the A record failed, so the next file starts from zero.
  file_totals_.ClearSummen();
  written_totals_ = file_totals_;
  buffered_records_ = 0;
  // Queries report the totals of this file again, not those of the last check.
  show_check_totals_ = false;
  // The A record kept the currency suffix, but C records carry the own name without it: "Firma
  // EUR-DE" becomes "Firma".
  if (currency_blank != std::string::npos) name_.resize(currency_blank);
  return result;
}

Integer TVelDtausObject::WriteFile(const std::string& blz,
                                   const std::string& kto,
                                   const std::string& name,
                                   const std::string& purpose,
                                   const std::string& customer_number,
                                   Integer text_key,
                                   Integer text_key_extension,
                                   Currency amount) {
  if (!FileIsOpen()) {
    last_error_ = NoOpenFileText();
    return kDtausNoFileToWrite;
  }
  if (!TextKeyAllowed(type_, text_key)) {
    last_error_ = "Ung\xFCltiger Textschl\xFCssel: " + FormatTextKey(text_key);
    return kDtausBadTextKey;
  }
  // The extension field has three digits.
  if (text_key_extension < 0 || text_key_extension > 999) {
    last_error_ = "Ung\xFCltige Textschl\xFCssel-Erg\xE4nzung: " +
                  std::to_string(text_key_extension);
    return kDtausBadTextKeyExtension;
  }
  const int64_t cents = CurrencyToCents(amount);
  // The cent value must fit the record's signed 32-bit field.
  if (cents < 0 || cents > INT32_MAX) {
    last_error_ = "Ung\xFCltiger Betrag: " + std::to_string(cents) + " Cent";
    return kDtausBadAmount;
  }

  TCRecordData record;
  record.payee_blz = NormalizeDigits(blz, 8);
  record.payee_kto = NormalizeDigits(kto, 10);
  std::string refusal;
  // The payee account is checked after it is fitted to its field widths, and only when the file
  // was created with checking on.
  if (check_flag_ && !AccountAccepted(record.payee_blz, record.payee_kto, &refusal)) {
    last_error_ = refusal;
    return kDtausPayeeAccountInvalid;
  }
  record.payee_name = TrimBlanks(NormalizeText(name));
  // In the special currency modes the payee name is cut to one text field and trimmed again, as
  // the own name was.
  if (currency_mode_ != kCurrencyNormal) {
    record.payee_name = TrimBlanks(record.payee_name.substr(
        0, std::min(record.payee_name.size(), static_cast<size_t>(kDtausTextWidth))));
  }
  record.purpose = TrimBlanks(NormalizeText(purpose));
  record.own_blz = blz_;
  record.own_kto = kto_;
  record.own_name = name_;
  // Whether the caller gave a bank code and account at all is kept apart from the zero-padded
  // values.
  record.payee_blz_empty = blz.empty();
  record.payee_kto_empty = kto.empty();
  record.customer_number = NormalizeDigits(customer_number, 11);
  record.text_key = text_key;
  record.text_key_extension = text_key_extension;
  record.cents = static_cast<int32_t>(cents);
  record.currency_mode = currency_mode_;

  std::string error;
  if (stream_.Append(FormatCRecord(record), &error) != TDtausOutputFile::WriteResult::kWritten) {
    // The batch with this record failed: the file keeps the records of the
    // batches before and can no longer be finished, so it is closed
    // without an E record, and the sums describe what is in it.
    last_error_ = error + "; " + std::to_string(buffered_records_ + 1) +
                  " Zahlungss\xE4tze wurden nicht geschrieben, die Datei " + file_name_ +
                  " wurde ohne E-Satz geschlossen";
    file_totals_ = written_totals_;
    DropFile();
    return kDtausCRecordFailed;
  }
  const bool normal = currency_mode_ == kCurrencyNormal;
  char cent_digits[24];
  const auto cents_end = std::to_chars(cent_digits, cent_digits + sizeof(cent_digits), cents).ptr;
  // In the special currency modes the totals sum the own bank code and a zero account instead of
  // the payee's. The amount enters as a decimal digit string.
  file_totals_.AddRecord(normal ? std::string_view(record.payee_blz) : std::string_view(blz_),
                         normal ? std::string_view(record.payee_kto) : std::string_view("0"),
                         std::string_view(cent_digits, static_cast<size_t>(cents_end - cent_digits)));
  show_check_totals_ = false;
  // Append writes whole batches. When nothing is left in the buffer, the totals on disk catch up;
  // otherwise this record joins the buffered ones that a failed batch would lose.
  if (stream_.written() == stream_.size()) {
    // The batch was written just now.
    written_totals_ = file_totals_;
    buffered_records_ = 0;
  } else {
    ++buffered_records_;
  }
  last_error_ = "Ok";
  return kDtausOk;
}

Integer TVelDtausObject::CloseFile() {
  if (!FileIsOpen()) {
    last_error_ = NoOpenFileText();
    return kDtausNoFileToClose;
  }
  std::string error;
  Integer result = kDtausOk;
  // The count is taken before the append so the error text can state how many buffered payments
  // were lost.
  const int64_t records = buffered_records_;
  if (stream_.Append(FormatERecord(file_totals_, currency_mode_), &error) !=
          TDtausOutputFile::WriteResult::kWritten ||
      !stream_.Close(&error)) {
    result = kDtausERecordFailed;
    if (records > 0) {
      error += "; " + std::to_string(records) + " Zahlungss\xE4tze wurden nicht geschrieben";
    }
  }
  // Closed in every case (Close also runs when the append failed).
  DropFile();
  buffered_records_ = 0;
  last_error_ = result == kDtausOk ? std::string("Ok") : error;
  return result;
}

// Each answer is returned as text in last_error_ with result 0; any other letter is an unknown
// query.
Integer TVelDtausObject::AnswerQuery(char query) {
  switch (query) {
    case 'A':
      last_error_ = std::to_string(ShownTotals().Anzahl);
      return kDtausOk;
    case 'B':
      last_error_ = SumAsAmount(ShownTotals().SummeBetrag);
      return kDtausOk;
    case 'C':
      last_error_ = SumAsNumber(ShownTotals().SummeKto);
      return kDtausOk;
    case 'D':
      last_error_ = SumAsNumber(ShownTotals().SummeBlz);
      return kDtausOk;
    default:
      last_error_ = std::string("Spezialfunktion \"") + query + "\" existiert nicht.";
      return kDtausUnknownQuery;
  }
}

Integer TVelDtausObject::CheckFile(const std::string& file_name) {
  // A two-character name starting with '*' is a query, not a file; for example, "*A" asks for the
  // record count.
  if (file_name.size() == 2 && file_name[0] == '*') return AnswerQuery(file_name[1]);

  // The file being written may be the one checked: its records go to disk
  // first.
  const std::string flush_note = FlushOpenFile() ? std::string() : " " + last_error_;
  // Only a regular file: a FIFO or a device would keep every other service
  // call waiting for the package lock.
  const int fd = OpenRegularFile(file_name.c_str());
  // fdopen takes over fd on success. On failure fd is closed here, with errno kept for the
  // message.
  std::unique_ptr<std::FILE, FileCloser> file(fd >= 0 ? ::fdopen(fd, "rb") : nullptr);
  if (fd >= 0 && !file) {
    const int error_number = errno;
    ::close(fd);
    errno = error_number;
  }
  if (!file) {
    last_error_ = std::strerror(errno) + flush_note;
    return kDtausCannotOpen;
  }
  // A full 64 KiB buffer for reading the checked file.
  std::setvbuf(file.get(), nullptr, _IOFBF, 1 << 16);
  const TAccountTest test = [this](const std::string& blz, const std::string& kto) {
    return account_check_class_->TestBlzKto(blz, kto);
  };
  const TAccountMessage message = [this](Integer code) {
    return account_check_class_->GetErrorMessage(code);
  };
  // The lambdas dereference the check class, so they are passed only when it exists and empty
  // functions are passed otherwise.
  TDtausCheckOutcome outcome =
      CheckDtausStream(file.get(), account_check_class_ ? test : TAccountTest(),
                       account_check_class_ ? message : TAccountMessage());
  file.reset();
  // The open file's own totals (for its E record) are not touched.
  check_totals_ = outcome.totals;
  show_check_totals_ = true;

  // When the file was read completely, the number of faulty records becomes the result.
  const Integer lines = static_cast<Integer>(outcome.error_lines.size());
  std::string list_text;
  if (lines > 0) {
    list_text = std::to_string(lines) + " Fehler in " + file_name + ".";
    std::string error;
    const std::string list_name = ErrorListFileName(file_name);
    if (!SaveErrorList(list_name, outcome.error_lines, &error)) {
      list_text += " Die Fehlerliste " + list_name +
                   " konnte nicht geschrieben werden: " + error;
    }
  }
  // An incomplete read takes precedence over the fault count: the result is -432, and the note
  // about the error list is appended.
  if (outcome.status != TDtausCheckOutcome::Status::kOk) {
    std::string detail = "Lesefehler in " + file_name + " ab Byte " +
                         std::to_string(outcome.error_offset) + ": ";
    switch (outcome.status) {
      case TDtausCheckOutcome::Status::kPartialBlock:
        detail += "die Datei endet innerhalb eines 128-Byte-Blocks.";
        break;
      case TDtausCheckOutcome::Status::kMissingBlocks:
        detail += "die Satzl\xE4nge " + std::to_string(outcome.error_record_length) +
                  " reicht \xFC" "ber das Dateiende hinaus.";
        break;
      default:
        detail += std::string(std::strerror(outcome.error_number)) + ".";
        break;
    }
    last_error_ = (list_text.empty() ? detail : detail + " " + list_text) + flush_note;
    return kDtausIncompleteFile;
  }
  if (lines > 0) {
    last_error_ = list_text + flush_note;
    return lines;
  }
  // A failed flush is still reported, without its leading blank, even though the check itself
  // passed.
  last_error_ = flush_note.empty() ? std::string("Ok") : flush_note.substr(1);
  return kDtausOk;
}

// --- freezing ---------------------------------------------------------------

void TVelDtausObject::Freeze(TStream& stream) {
  // Buffered records reach disk before the identity is taken, so its size and header match the
  // file.
  FlushOpenFile();
  // The descriptor stays open, with its lock, for the thawed instance: no
  // other writer can take the file over in between.
  TDtausFileIdentity identity;
  const bool keep_open = FileIsOpen() && TakeFileIdentity(stream_, &identity);
  // The descriptor is released from the stream before DropFile runs, and its number goes into the
  // state for the thawed instance.
  if (keep_open) identity.handle = stream_.Release();
  // With no open file, the shown totals are frozen so that a thawed instance answers queries the
  // same way; RestoreState loads them into all three totals.
  const TDtausTotals& totals = FileIsOpen() ? file_totals_ : ShownTotals();
  TContext context(stream);
  context.WriteBegin();
  context.Write(kItemFileName, file_name_);
  context.Write(kItemBlz, blz_);
  context.Write(kItemKto, kto_);
  context.Write(kItemName, name_);
  context.Write(kItemType, type_);
  context.Write(kItemCheckFlag, check_flag_);
  context.Write(kItemLastError, last_error_);
  context.Write(kItemSummeBlz, totals.SummeBlz);
  context.Write(kItemSummeKto, totals.SummeKto);
  context.Write(kItemSummeBetrag, totals.SummeBetrag);
  context.Write(kItemAnzahl, totals.Anzahl);
  // Without an identity the thawed instance opens the file by name and skips the identity checks.
  if (keep_open) WriteFileIdentity(context, identity);
  context.WriteEnd();
  // The file stays on disk unfinished; the thawed instance writes on.
  DropFile();
  // The checker is not carried over; Thaw builds a new object whose constructor looks up the check
  // class again.
  account_checker_.reset();
  account_check_class_ = nullptr;
}

Integer TVelDtausObject::CurrencyModeOfOpenFile() const {
  if (blz_ != kCurrencyBankCode) return kCurrencyNormal;
  std::string header;
  // A blank last byte of the A record selects the other-currency mode. A failed read falls back to
  // the euro mode.
  if (stream_.ReadAt(0, kDtausBlockSize, &header) && header[kDtausBlockSize - 1] == ' ') {
    return kCurrencySpecialOther;
  }
  return kCurrencySpecialEuro;
}

void TVelDtausObject::RestoreState(const TContext& context) {
  blz_ = context.GetItem(kItemBlz);
  kto_ = context.GetItem(kItemKto);
  name_ = context.GetItem(kItemName);
  type_ = context.GetInteger(kItemType, kDtausCredit);
  check_flag_ = context.GetBoolean(kItemCheckFlag, false);
  last_error_ = context.GetItem(kItemLastError);
  TDtausTotals totals;
  // The sums are fitted to kSumDigits so stored text of another width cannot change them.
  totals.SummeBlz = NormalizeDigits(context.GetItem(kItemSummeBlz), kSumDigits);
  totals.SummeKto = NormalizeDigits(context.GetItem(kItemSummeKto), kSumDigits);
  totals.SummeBetrag = NormalizeDigits(context.GetItem(kItemSummeBetrag), kSumDigits);
  totals.Anzahl = context.GetInteger(kItemAnzahl, 0);
  file_totals_ = totals;
  written_totals_ = totals;
  check_totals_ = totals;
  show_check_totals_ = false;
  currency_mode_ = kCurrencyNormal;

  const std::string file_name = context.GetItem(kItemFileName);
  // An empty file name means no file was open when frozen, so only settings and totals return.
  if (file_name.empty()) return;
  // The record fields must keep their widths whatever the stream held.
  blz_ = NormalizeDigits(blz_, 8);
  kto_ = NormalizeDigits(kto_, 10);
  const std::string refusal = "Die Datei " + file_name +
                              " konnte nach dem Datenwechsel nicht wieder ge\xF6" "ffnet werden: ";
  // The descriptor kept by the frozen instance is taken over; the file is
  // opened by name only when that descriptor is gone (or the state came
  // from a writer that closed it).
  const std::optional<TDtausFileIdentity> identity = ReadFileIdentity(context);
  std::string error;
  bool open = false;
  // The kept descriptor is taken over only when it still refers to the recorded device and inode.
  if (identity && HandleStillRefersTo(*identity)) {
    open = stream_.Adopt(identity->handle, &error);
  }
  if (!open) open = stream_.Reopen(file_name, &error);
  // Both a taken-over and a reopened file must pass the identity check. A state without identity
  // is accepted by name alone.
  if (open && identity && !IsSameFile(stream_, file_name, *identity, &error)) {
    std::string ignored;
    stream_.Close(&ignored);
    open = false;
  }
  if (!open) {
    last_error_ = refusal + error;
    // Kept so that later calls report the loss through NoOpenFileText.
    lost_file_ = last_error_;
    return;
  }
  file_name_ = file_name;
  // The currency mode is not part of the frozen state; the file's A record
  // tells it, so that the next records keep the file's layout.
  currency_mode_ = CurrencyModeOfOpenFile();
}

}  // namespace vel
