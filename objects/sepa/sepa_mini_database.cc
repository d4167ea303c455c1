/*
 * Keeps a binary store of fixed-size mandate records for each client (mandant) in one directory.
 * mandN.db holds records sorted strictly ascending by customer number, tempN.db collects the
 * records appended during a session, newN.db serves as scratch for rewrites, and mandN.lck carries
 * an exclusive flock shared by N and -N. A session runs Open (lock, mandate file read-only,
 * temporary file truncated for appending), then GetMandRecord or GetDetailRecord lookups and
 * AppendTemp writes, then Close, which releases the lock. MergeTemp later folds the temporary
 * records into the mandate file under the same lock and replaces the file by rename. ExportToFile
 * and ImportFromFile convert a database file to and from text lines.
 */
#include "objects/sepa/sepa_mini_database.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>

#include "objects/sepa/sepa_object.h"

namespace vel {

namespace {

constexpr mode_t kOwnerOnly = S_IRUSR | S_IWUSR;
// Records read or written per system call when a whole file is processed.
constexpr size_t kChunkRecords = 4096;

std::string Quoted(const std::string& file) { return "\"" + file + "\""; }

std::string ErrorText() { return std::strerror(errno); }

bool Exists(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0;
}

bool IsDirectory(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Size of an open file, or -1.
off_t FileSize(int fd) {
  struct stat info {};
  return ::fstat(fd, &info) == 0 ? info.st_size : -1;
}

// Reads exactly `size` bytes at `offset`; false on a failure or a short
// file (errno 0 then).
bool ReadAt(int fd, void* buffer, size_t size, off_t offset) {
  auto* out = static_cast<uint8_t*>(buffer);
  while (size > 0) {
    // pread uses its own offset and leaves the descriptor's position untouched, so reads of
    // different records never interfere; EINTR retries.
    const ssize_t n = ::pread(fd, out, size, offset);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // Setting errno to 0 marks an end of file reached before `size` bytes, which tells a short
      // file apart from an I/O error.
      if (n == 0) errno = 0;
      return false;
    }
    out += n;
    size -= static_cast<size_t>(n);
    offset += n;
  }
  return true;
}

bool WriteAll(int fd, const void* buffer, size_t size) {
  const auto* in = static_cast<const uint8_t*>(buffer);
  while (size > 0) {
    // Loops over short writes and retries on EINTR; on failure, errno is left for ErrorText.
    const ssize_t n = ::write(fd, in, size);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    in += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// Flushes the directory entry of a rename or a new file to disk.
void SyncDirectory(const std::string& directory) {
  // Best effort: a failure to open or sync the directory is ignored.
  const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

std::string NumberText(Integer n) { return std::to_string(int64_t{n}); }

std::string Magnitude(Integer n) {
  // Gives the number used in file names of negative numbers: -5 gives "5".
  return std::to_string(n < 0 ? -int64_t{n} : int64_t{n});
}

// Whole records of a file size; `partial` gets the bytes after them.
size_t RecordCount(off_t size, size_t* partial) {
  *partial = static_cast<size_t>(size) % kSepaRecordSize;
  // For example, a size of three records plus 5 bytes gives 3, with `partial` set to 5.
  return static_cast<size_t>(size) / kSepaRecordSize;
}

std::string PartialRecordText(const char* what, const std::string& file, size_t partial) {
  return std::string("Die ") + what + " " + Quoted(file) +
         " endet mit einem unvollst\xE4ndigen Satz (" + std::to_string(partial) +
         " Bytes); sie wird nicht verwendet";
}

// Writes records to a file descriptor through a buffer of whole chunks.
class RecordWriter {
 public:
  // Holds up to kChunkRecords records, so a long merge issues one write per chunk.
  explicit RecordWriter(int fd) : fd_(fd) { buffer_.reserve(kChunkRecords * kSepaRecordSize); }
  bool Add(const uint8_t* record) {
    buffer_.insert(buffer_.end(), record, record + kSepaRecordSize);
    // Writes only once a full chunk is buffered, so the caller must call Flush at the end for the
    // rest. False means a write failed, and the buffered records were dropped.
    return buffer_.size() < kChunkRecords * kSepaRecordSize || Flush();
  }
  bool Flush() {
    const bool ok = WriteAll(fd_, buffer_.data(), buffer_.size());
    buffer_.clear();
    return ok;
  }

 private:
  int fd_;
  std::vector<uint8_t> buffer_;
};

// Writes `records` (whole records, back to back) to `target` through
// `scratch`: created owner-only, written, flushed, renamed. On failure
// `scratch` is removed and `error` holds code and text.
Integer WriteDatabaseFile(const std::string& directory, const std::string& scratch,
                          const std::string& target, const std::vector<uint8_t>& records,
                          std::string* error) {
  // O_TRUNC discards a scratch file left behind by an earlier failed attempt.
  const int fd = ::open(scratch.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, kOwnerOnly);
  if (fd < 0) {
    *error = "Datenbankdatei " + target + " kann nicht angelegt werden: " + ErrorText();
    return kSepaCannotCreate;
  }
  // fsync comes before rename, so the new name never points at data that is not yet on disk;
  // `reason` is captured before close can change errno.
  bool ok = WriteAll(fd, records.data(), records.size()) && ::fsync(fd) == 0;
  std::string reason = ok ? "" : ErrorText();
  if (::close(fd) != 0 && ok) {
    ok = false;
    reason = ErrorText();
  }
  // When scratch equals target, as for client 0, the file was written in place and needs no
  // rename.
  if (ok && scratch != target && ::rename(scratch.c_str(), target.c_str()) != 0) {
    ok = false;
    reason = ErrorText();
  }
  if (!ok) {
    ::unlink(scratch.c_str());
    *error = "Schreibfehler in Datenbank " + target + ": " + reason;
    return kSepaWriteError;
  }
  // Syncs the directory so the rename itself survives a crash.
  SyncDirectory(directory);
  return kSepaOk;
}

}  // namespace

TSepaMiniDatabase::TSepaMiniDatabase(std::string directory)
    : directory_(std::move(directory)) {}

TSepaMiniDatabase::~TSepaMiniDatabase() { CloseFiles(); }

// Stores the message for the caller and passes the code through, so callers can write return
// Fail(code, text).
Integer TSepaMiniDatabase::Fail(Integer code, std::string text) {
  last_error_ = std::move(text);
  return code;
}

std::string TSepaMiniDatabase::GetDbFileName(Integer n) const {
  // 5 gives mand5.db, -5 gives temp5.db and 0 gives new0.db; a client's temporary database is
  // addressed by the negated number.
  if (n > 0) return directory_ + "/mand" + NumberText(n) + ".db";
  if (n < 0) return directory_ + "/temp" + Magnitude(n) + ".db";
  return directory_ + "/new0.db";
}

std::string TSepaMiniDatabase::LockFileName(Integer n) const {
  // Magnitude makes 5 and -5 share mand5.lck, so one lock guards both the mandate file and the
  // temporary file of a client.
  return directory_ + "/mand" + Magnitude(n) + ".lck";
}

// Non-blocking: a lock already held through another open of the file fails at once with
// EWOULDBLOCK instead of waiting. On success, *fd holds the lock until it is closed; on failure,
// it is -1 and last_error_ says why.
bool TSepaMiniDatabase::Lock(Integer n, int* fd) {
  const std::string name = LockFileName(n);
  *fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, kOwnerOnly);
  if (*fd < 0) {
    Fail(kSepaCannotOpen, "Sperrdatei " + Quoted(name) + " kann nicht ge\xF6" "ffnet werden: " +
                              ErrorText());
    return false;
  }
  int r;
  do {
    r = ::flock(*fd, LOCK_EX | LOCK_NB);
  } while (r != 0 && errno == EINTR);
  if (r != 0) {
    const bool busy = errno == EWOULDBLOCK;
    Fail(kSepaCannotOpen,
         busy ? "Die Datenbanken des Mandanten " + Magnitude(n) +
                    " werden gerade von einem anderen Vorgang benutzt"
              : "Sperrdatei " + Quoted(name) + " kann nicht gesperrt werden: " + ErrorText());
    ::close(*fd);
    *fd = -1;
    return false;
  }
  return true;
}

// The temporary file is synced before it is closed, so every appended record is on disk before
// closing lock_fd_ releases the lock. Leaves the object ready for another Open.
void TSepaMiniDatabase::CloseFiles() {
  if (mand_fd_ >= 0) ::close(mand_fd_);
  if (temp_fd_ >= 0) {
    ::fsync(temp_fd_);
    ::close(temp_fd_);
  }
  if (lock_fd_ >= 0) ::close(lock_fd_);  // releases the lock
  mand_fd_ = temp_fd_ = lock_fd_ = -1;
  mand_count_ = 0;
  mandant_ = 0;
}

// --- open and close ---------------------------------------------------------

Integer TSepaMiniDatabase::Open(Integer mandant) {
  // Allows one session at a time per object; Close or the destructor must come first.
  if (IsMandOpen() || IsTempOpen()) {
    return Fail(kSepaAlreadyExists, "Es ist bereits eine Datenbank ge\xF6" "ffnet");
  }
  if (mandant <= 0) {
    return Fail(kSepaInvalidParameter, "Mandant muss gr\xF6\xDF" "er als 0 sein");
  }
  const std::string mand = GetDbFileName(mandant);
  int lock = -1;
  // Takes the lock before any file is touched, so no merge, import or delete of this client's
  // temporary file under the lock runs during the session.
  if (!Lock(mandant, &lock)) {
    last_error_ = "Fehler beim \xD6" "ffnen der Mandanten-Datenbank " + Quoted(mand) + ": " +
                  last_error_;
    return kSepaCannotOpen;
  }
  // Undoes what Open has done so far; lock_fd_ is set only at the end, so the local lock
  // descriptor is closed here.
  auto give_up = [&](Integer code, std::string text) {
    if (mand_fd_ >= 0) ::close(mand_fd_);
    mand_fd_ = -1;
    ::close(lock);
    return Fail(code, std::move(text));
  };
  // A missing mandate database is created empty, that is, with zero records.
  if (!Exists(mand)) {
    const int fd = ::open(mand.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, kOwnerOnly);
    if (fd < 0) {
      return give_up(kSepaCannotCreate, "Fehler beim Anlegen der Mandanten-Datenbank " +
                                            Quoted(mand) + ": " + ErrorText());
    }
    ::close(fd);
    SyncDirectory(directory_);
  }
  mand_fd_ = ::open(mand.c_str(), O_RDONLY | O_CLOEXEC);
  if (mand_fd_ < 0) {
    return give_up(kSepaCannotOpen, "Fehler beim \xD6" "ffnen der Mandanten-Datenbank " +
                                        Quoted(mand) + ": " + ErrorText());
  }
  size_t partial = 0;
  const size_t count = RecordCount(FileSize(mand_fd_), &partial);
  // A size that is not a multiple of the record size would make the binary search read across
  // record boundaries, so the session is refused.
  if (partial != 0) {
    return give_up(kSepaInvalidData, PartialRecordText("Mandanten-Datenbank", mand, partial));
  }
  const std::string temp = GetDbFileName(-mandant);
  // O_TRUNC starts the temporary database empty on every Open, and O_APPEND puts each AppendTemp
  // record at the end.
  temp_fd_ = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC,
                    kOwnerOnly);
  if (temp_fd_ < 0) {
    return give_up(kSepaCannotCreate, "Fehler beim Anlegen der tempor\xE4ren Datenbank " +
                                          Quoted(temp) + ": " + ErrorText());
  }
  // A file left by an earlier run keeps its mode on truncation.
  (void)::fchmod(temp_fd_, kOwnerOnly);
  // Only now does the object take over the lock; until this point, give_up closes it.
  lock_fd_ = lock;
  mand_count_ = count;
  mandant_ = mandant;
  last_error_.clear();
  return kSepaOk;
}

// Takes no lock and opens no temporary database, so AppendTemp then fails with kSepaFileNotOpen.
Integer TSepaMiniDatabase::OpenMandReadOnly(Integer mandant) {
  if (IsMandOpen()) {
    return Fail(kSepaAlreadyExists,
                "Es ist bereits die Mandantendatenbank Nr. " + NumberText(mandant_) +
                    " ge\xF6" "ffnet");
  }
  const std::string mand = GetDbFileName(mandant);
  // Numbers from 0 down are refused with the text "kein Mandant" instead of an errno text.
  mand_fd_ = mandant > 0 ? ::open(mand.c_str(), O_RDONLY | O_CLOEXEC) : -1;
  if (mand_fd_ < 0) {
    return Fail(kSepaCannotOpen, "Fehler beim \xD6" "ffnen der Mandanten-Datenbank " +
                                     Quoted(mand) + ": " +
                                     (mandant > 0 ? ErrorText() : "kein Mandant"));
  }
  size_t partial = 0;
  // A partial record at the end is not read; the search covers whole ones.
  mand_count_ = RecordCount(FileSize(mand_fd_), &partial);
  mandant_ = mandant;
  last_error_.clear();
  return kSepaOk;
}

// Reports both missing files in one message joined by " / ", but always closes whatever is open.
Integer TSepaMiniDatabase::Close() {
  Integer code = kSepaOk;
  last_error_.clear();
  if (!IsMandOpen()) {
    code = kSepaFileNotOpen;
    last_error_ = "Keine Mandanten-Datenbank ge\xF6" "ffnet";
  }
  if (!IsTempOpen()) {
    code = kSepaFileNotOpen;
    if (!last_error_.empty()) last_error_ += " / ";
    last_error_ += "Keine tempor\xE4re Datenbank ge\xF6" "ffnet";
  }
  CloseFiles();
  return code;
}

// --- reading the mandate database ---------------------------------------------

Integer TSepaMiniDatabase::GetMandRecord(Integer kunde, TSepaRecord* record) const {
  // Binary search over the file's records, with the key taken as the int32 at the start of each
  // record. E.g. with keys 10, 20, 30, 40, 50 and kunde 30: lo 0, hi 4, mid 2 hits at once, and 2
  // is returned. -1 means not found or nothing open.
  if (!IsMandOpen() || mand_count_ == 0) return -1;
  int64_t lo = 0;
  int64_t hi = static_cast<int64_t>(mand_count_) - 1;
  while (lo <= hi) {
    const int64_t mid = (lo + hi) / 2;
    int32_t key;
    const off_t at = static_cast<off_t>(mid) * static_cast<off_t>(kSepaRecordSize);
    if (!ReadAt(mand_fd_, &key, sizeof key, at)) key = -123456;
    if (key == kunde) {
      uint8_t bytes[kSepaRecordSize];
      if (!ReadAt(mand_fd_, bytes, sizeof bytes, at)) return -1;
      *record = DecodeSepaRecord(bytes);
      return static_cast<Integer>(mid);
    }
    if (key > kunde) {
      hi = mid - 1;
    } else {
      lo = mid + 1;
    }
  }
  return -1;
}

TDetailRecord TSepaMiniDatabase::GetDetailRecord(Integer kunde, const std::string& mandate_id,
                                                 const std::string& cdtr_name,
                                                 const std::string& creditor_id,
                                                 const std::string& iban,
                                                 const std::string& bic) const {
  TDetailRecord detail;
  TSepaRecord stored;
  // With no stored record for `kunde`, the default TDetailRecord comes back. Otherwise each stored
  // value that differs is returned as the former value, and the status becomes detailFoundChanged.
  if (GetMandRecord(kunde, &stored) < 0) return detail;
  detail.status = detailFoundUnchanged;
  auto differs = [&](std::string_view stored_text, const std::string& given,
                     std::string* former) {
    if (stored_text == given) return;
    *former = std::string(stored_text);
    detail.status = detailFoundChanged;
  };
  differs(SepaText(stored.MandateId), mandate_id, &detail.former_mandate_id);
  differs(SepaText(stored.CdtrName), cdtr_name, &detail.former_cdtr_name);
  differs(SepaText(stored.CreditorId), creditor_id, &detail.former_creditor_id);
  // A changed BIC reports the former debtor agent as the fixed code SMNDA and skips the IBAN
  // comparison; only with the same BIC is a changed IBAN reported.
  if (SepaText(stored.Bic) == bic) {
    differs(SepaText(stored.Iban), iban, &detail.former_debtor_iban);
  } else {
    detail.former_debtor_agent = "SMNDA";
    detail.status = detailFoundChanged;
  }
  return detail;
}

// --- the temporary database ---------------------------------------------------

Integer TSepaMiniDatabase::AppendTemp(Integer kunde, const std::string& mandate_id,
                                      const std::string& cdtr_name,
                                      const std::string& creditor_id, const std::string& iban,
                                      const std::string& bic,
                                      const std::string& end_to_end_id, Integer seq_type,
                                      TDayNumber date) {
  if (!IsTempOpen()) {
    return Fail(kSepaFileNotOpen,
                "Fehler beim Schreiben: Die tempor\xE4re Datenbank ist nicht ge\xF6" "ffnet");
  }
  const TSepaRecord record = MakeSepaRecord(
      {kunde, mandate_id, cdtr_name, creditor_id, iban, bic, end_to_end_id, seq_type, date});
  uint8_t bytes[kSepaRecordSize];
  EncodeSepaRecord(record, bytes);
  // The size before the write lets a partly written record be cut off again.
  const off_t before = FileSize(temp_fd_);
  if (!WriteAll(temp_fd_, bytes, sizeof bytes)) {
    const std::string reason = ErrorText();
    // A record cut short would shift every later one: take it back.
    if (before >= 0) (void)::ftruncate(temp_fd_, before);
    return Fail(kSepaWriteError, "Fehler beim Schreiben: " + reason);
  }
  last_error_.clear();
  return kSepaOk;
}

std::string TSepaMiniDatabase::ListTemp() {
  std::string list;
  DIR* dir = ::opendir(directory_.c_str());
  if (dir == nullptr) return list;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    // Requires at least seven characters, so "temp" and ".db" cannot overlap; "temp.db" passes
    // with an empty number.
    if (name.size() < 7 || name.compare(0, 4, "temp") != 0 ||
        name.compare(name.size() - 3, 3, ".db") != 0) {
      continue;
    }
    struct stat info {};
    if (::stat((directory_ + "/" + name).c_str(), &info) != 0) continue;
    std::string shown = name;
    shown.erase(shown.find(".db"), 3);
    shown.erase(0, 4);
    if (!list.empty()) list += ' ';
    list += shown + ":" + std::to_string(static_cast<size_t>(info.st_size) / kSepaRecordSize);
  }
  ::closedir(dir);
  return list;
}

Integer TSepaMiniDatabase::DeleteTemp(Integer mandant) {
  last_error_.clear();
  if (!IsDirectory(directory_)) {
    return Fail(kSepaDirectoryNotFound, "Das Verzeichnis " + directory_ + " existiert nicht");
  }
  // Built from `mandant` as given, so 5 names temp5.db, unlike GetDbFileName, where 5 names the
  // mandate file.
  const std::string temp = directory_ + "/temp" + NumberText(mandant) + ".db";
  if (!Exists(temp)) return Fail(kSepaFileNotFound, "Die Datei " + temp + " existiert nicht");
  int lock = -1;
  // Locks only for a positive client, so a session that holds the lock keeps its temporary file;
  // the lock is held just for the unlink.
  if (mandant > 0 && !Lock(mandant, &lock)) return kSepaCannotOpen;
  const bool deleted = ::unlink(temp.c_str()) == 0;
  if (lock >= 0) ::close(lock);
  if (!deleted) return Fail(kSepaAccessDenied, "Die Datei " + temp + " konnte nicht gel\xF6scht werden");
  SyncDirectory(directory_);
  return kSepaOk;
}

// --- export and import ----------------------------------------------------------

Integer TSepaMiniDatabase::ExportToFile(Integer n, const std::string& file_name) {
  // Works on any file that GetDbFileName names: a positive n gives the mandate file, a negative n
  // the temporary file, and 0 new0.db. No lock is taken.
  last_error_.clear();
  if (!IsDirectory(directory_)) {
    return Fail(kSepaDirectoryNotFound, "Das Verzeichnis " + directory_ + " existiert nicht");
  }
  const std::string db = GetDbFileName(n);
  if (!Exists(db)) return Fail(kSepaFileNotFound, "Die Datei " + db + " existiert nicht");
  const int in = ::open(db.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return Fail(kSepaCannotOpen, "Fehler beim \xD6" "ffnen der Datenbankdatei: " + ErrorText());
  const int out = ::open(file_name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, kOwnerOnly);
  if (out < 0) {
    ::close(in);
    return Fail(kSepaCannotCreate,
                "Textdatei " + file_name + " kann nicht angelegt werden: " + ErrorText());
  }
  Integer code = kSepaOk;
  std::vector<uint8_t> chunk(kChunkRecords * kSepaRecordSize);
  std::string text, line, why;
  off_t at = 0;
  while (code == kSepaOk) {
    // The offset advances by whole records only, so a record split across two chunk reads is read
    // again whole by the next read.
    const ssize_t got = ::pread(in, chunk.data(), chunk.size(), at);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      code = Fail(kSepaReadError, "Datenbank-Lesefehler: " + ErrorText());
      break;
    }
    // A partial record at the end is not exported.
    const size_t records = static_cast<size_t>(got) / kSepaRecordSize;
    // A read of less than one record, end of file included, ends the export.
    if (records == 0) break;
    text.clear();
    for (size_t i = 0; i < records; ++i) {
      if (!SepaRecordToLine(DecodeSepaRecord(&chunk[i * kSepaRecordSize]), &line, &why)) {
        code = Fail(kSepaInvalidData, why);
        break;
      }
      text += line;
      text += '\n';
    }
    if (code == kSepaOk && !WriteAll(out, text.data(), text.size())) {
      code = Fail(kSepaWriteError, "Textdatei-Schreibfehler: " + ErrorText());
    }
    at += static_cast<off_t>(records * kSepaRecordSize);
  }
  ::close(in);
  if (::close(out) != 0 && code == kSepaOk) {
    code = Fail(kSepaWriteError, "Textdatei-Schreibfehler: " + ErrorText());
  }
  return code;
}

Integer TSepaMiniDatabase::ImportFromFile(Integer n, const std::string& file_name) {
  // Reads and checks every line before taking the lock or touching the database, so an invalid
  // text leaves the existing file unchanged.
  last_error_.clear();
  if (!IsDirectory(directory_)) {
    return Fail(kSepaDirectoryNotFound, "Das Verzeichnis " + directory_ + " existiert nicht");
  }
  if (!Exists(file_name)) {
    return Fail(kSepaFileNotFound, "Textdatei " + file_name + " existiert nicht");
  }
  std::ifstream in(file_name, std::ios::binary);
  if (!in) {
    return Fail(kSepaReadError, "Textdatei " + file_name + " kann nicht gelesen werden: " +
                                    ErrorText());
  }
  std::vector<uint8_t> records;
  std::string line, why;
  size_t line_number = 0;
  int64_t previous = INT64_MIN;
  while (std::getline(in, line)) {
    ++line_number;
    // Accepts CRLF line ends.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    TSepaRecord record;
    if (ConvertLineToSepaRecord(line, &record, &why) != 0) return Fail(kSepaInvalidData, why);
    const int32_t kunde = record.Kunde;
    // Only a mandate database (n > 0) must be strictly ascending, as GetMandRecord and MergeTemp
    // require, so a repeated number is refused as well; INT64_MIN lets any first number pass.
    if (n > 0 && kunde <= previous) {
      return Fail(kSepaInvalidData,
                  "Zeile " + std::to_string(line_number) + ": Kundennummer " +
                      std::to_string(kunde) +
                      " folgt nicht aufsteigend auf die vorige; eine Mandantendatenbank "
                      "muss nach Kundennummern aufsteigend sortiert sein");
    }
    previous = kunde;
    const size_t at = records.size();
    records.resize(at + kSepaRecordSize);
    EncodeSepaRecord(record, &records[at]);
  }
  if (in.bad()) {
    return Fail(kSepaReadError, "Textdatei " + file_name + " kann nicht gelesen werden: " +
                                    ErrorText());
  }
  const std::string target = GetDbFileName(n);
  int lock = -1;
  // Client 0 takes no lock; for a negative n, the lock of its magnitude covers the temporary file.
  if (n != 0 && !Lock(n, &lock)) return kSepaCannotOpen;
  // The sort name of the client serves as scratch file; the lock keeps
  // every other writer of the client away from it.
  const std::string scratch = n != 0 ? directory_ + "/new" + Magnitude(n) + ".db" : target;
  // For n = 0, scratch equals target, so new0.db is written in place.
  const Integer code = WriteDatabaseFile(directory_, scratch, target, records, &last_error_);
  if (lock >= 0) ::close(lock);
  return code;
}

// --- merge ----------------------------------------------------------------------

void TSepaMiniDatabase::Sort(TSortArray& entries) {
  // Orders by key and then by position, so the entries of one customer stay in the order they were
  // appended.
  std::sort(entries.begin(), entries.end(), [](const TSortRecord& a, const TSortRecord& b) {
    return a.key != b.key ? a.key < b.key : a.position < b.position;
  });
}

// Reads all temporary records, keeps the last one per customer, and streams the mandate file in
// chunks into a merged, still ascending newN.db. It then renames newN.db over mandN.db and deletes
// tempN.db, all under the client's lock.
Integer TSepaMiniDatabase::MergeTemp(Integer mandant) {
  last_error_.clear();
  if (mandant <= 0) {
    return Fail(kSepaInvalidParameter, "Mandant muss gr\xF6\xDF" "er als 0 sein");
  }
  const std::string mand = GetDbFileName(mandant);
  const std::string temp = GetDbFileName(-mandant);
  const std::string sorted = directory_ + "/new" + NumberText(mandant) + ".db";
  int lock = -1;
  if (!Lock(mandant, &lock)) {
    last_error_ = "Fehler beim \xD6" "ffnen der Mandanten-Datenbank " + Quoted(mand) + ": " +
                  last_error_;
    return kSepaCannotOpen;
  }
  int mand_fd = -1, temp_fd = -1, out_fd = -1;
  auto finish = [&](Integer code) {
    if (mand_fd >= 0) ::close(mand_fd);
    if (temp_fd >= 0) ::close(temp_fd);
    if (out_fd >= 0) ::close(out_fd);
    // newN.db is removed on every failure, so no scratch file outlives a failed merge; after a
    // successful rename, it no longer exists.
    if (code != kSepaOk) ::unlink(sorted.c_str());
    ::close(lock);
    return code;
  };
  mand_fd = ::open(mand.c_str(), O_RDONLY | O_CLOEXEC);
  if (mand_fd < 0) {
    return finish(Fail(kSepaCannotOpen, "Fehler beim \xD6" "ffnen der Mandanten-Datenbank " +
                                            Quoted(mand) + ": " + ErrorText()));
  }
  temp_fd = ::open(temp.c_str(), O_RDONLY | O_CLOEXEC);
  if (temp_fd < 0) {
    return finish(Fail(kSepaCannotOpen, "Fehler beim \xD6" "ffnen der tempor\xE4ren Datenbank " +
                                            Quoted(temp) + ": " + ErrorText()));
  }
  size_t partial = 0;
  const size_t mand_count = RecordCount(FileSize(mand_fd), &partial);
  if (partial != 0) {
    return finish(Fail(kSepaInvalidData, PartialRecordText("Mandanten-Datenbank", mand, partial)));
  }
  const size_t temp_count = RecordCount(FileSize(temp_fd), &partial);
  if (partial != 0) {
    return finish(
        Fail(kSepaInvalidData, PartialRecordText("tempor\xE4re Datenbank", temp, partial)));
  }

  // The collections of the temporary database, by customer; of several
  // collections of one customer the last one counts.
  std::vector<uint8_t> updates(temp_count * kSepaRecordSize);
  // The whole temporary database is held in memory; a temporary database of zero records reads
  // nothing and succeeds.
  if (!ReadAt(temp_fd, updates.data(), updates.size(), 0)) {
    return finish(Fail(kSepaReadError, "Fehler beim Lesen der tempor\xE4ren Datenbank: " +
                                           ErrorText()));
  }
  TSortArray order;
  order.reserve(temp_count);
  for (size_t i = 0; i < temp_count; ++i) {
    order.push_back({SepaRecordKunde(&updates[i * kSepaRecordSize]), i});
  }
  Sort(order);
  std::vector<const uint8_t*> last;
  last.reserve(order.size());
  for (size_t i = 0; i < order.size(); ++i) {
    // Skips all but the last of equal keys: positions 0:K7, 1:K3, 2:K7 sort to (3,1), (7,0),
    // (7,2), which keeps positions 1 and 2.
    if (i + 1 < order.size() && order[i + 1].key == order[i].key) continue;
    last.push_back(&updates[order[i].position * kSepaRecordSize]);
  }

  out_fd = ::open(sorted.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, kOwnerOnly);
  if (out_fd < 0) {
    return finish(Fail(kSepaCannotCreate, "Fehler beim Anlegen der Sortier-Datenbank " +
                                              Quoted(sorted) + ": " + ErrorText()));
  }
  RecordWriter writer(out_fd);
  bool write_ok = true;
  // A final collection ends the mandate: the customer leaves the database.
  auto emit = [&](const uint8_t* record) {
    // Reads the sequence type from the encoded bytes at TSepaRecord's offset of SeqType. After one
    // failed Add, write_ok stays false and no later record is written.
    int32_t seq_type;
    std::memcpy(&seq_type, record + offsetof(TSepaRecord, SeqType), sizeof seq_type);
    if (seq_type != seqFNAL && write_ok) write_ok = writer.Add(record);
  };
  std::vector<uint8_t> chunk(kChunkRecords * kSepaRecordSize);
  size_t next_update = 0;
  int64_t previous = INT64_MIN;
  // Merges two ascending sequences: updates with smaller customer numbers are written first, an
  // update with the same number replaces the stored record, and otherwise the stored record is
  // kept.
  for (size_t done = 0; done < mand_count;) {
    const size_t n = std::min(kChunkRecords, mand_count - done);
    if (!ReadAt(mand_fd, chunk.data(), n * kSepaRecordSize,
                static_cast<off_t>(done * kSepaRecordSize))) {
      return finish(Fail(kSepaReadError, "Fehler beim Lesen der Mandantendatenbank: " +
                                             ErrorText()));
    }
    for (size_t i = 0; i < n; ++i) {
      const uint8_t* record = &chunk[i * kSepaRecordSize];
      const int32_t kunde = SepaRecordKunde(record);
      // Checking the order while merging keeps the output ascending, which GetMandRecord's search
      // depends on.
      if (kunde <= previous) {
        return finish(Fail(kSepaInvalidData,
                           "Die Mandantendatenbank " + Quoted(mand) +
                               " ist nicht aufsteigend sortiert (Satz " +
                               std::to_string(done + i + 1) + ")"));
      }
      previous = kunde;
      while (next_update < last.size() && SepaRecordKunde(last[next_update]) < kunde) {
        emit(last[next_update++]);
      }
      if (next_update < last.size() && SepaRecordKunde(last[next_update]) == kunde) {
        emit(last[next_update++]);
      } else {
        emit(record);
      }
    }
    done += n;
  }
  while (next_update < last.size()) emit(last[next_update++]);
  // Flush writes the last partial chunk, and the fsync before the rename keeps the renamed file
  // from pointing at unwritten data.
  if (write_ok) write_ok = writer.Flush() && ::fsync(out_fd) == 0;
  if (!write_ok) {
    return finish(Fail(kSepaWriteError, "Fehler beim Schreiben der Sortier-Datenbank: " +
                                            ErrorText()));
  }
  const int closed = ::close(out_fd);
  out_fd = -1;
  if (closed != 0) {
    return finish(Fail(kSepaWriteError, "Fehler beim Schreiben der Sortier-Datenbank: " +
                                            ErrorText()));
  }
  // rename replaces mandN.db in one step, so a reader opening it sees either the old or the new
  // database.
  if (::rename(sorted.c_str(), mand.c_str()) != 0) {
    return finish(Fail(kSepaAccessDenied,
                       "Die Sortier-Datenbank kann nicht zur Mandantendatenbank umbenannt "
                       "werden: " + ErrorText()));
  }
  // Makes the rename durable before the temporary records are deleted.
  SyncDirectory(directory_);
  // The new mandate database is on disk; a temporary database that stays
  // behind merges again to the same result.
  if (::unlink(temp.c_str()) != 0) {
    return finish(Fail(kSepaAccessDenied,
                       "Merge OK, aber die tempor\xE4re Datenbank kann nicht gel\xF6scht werden"));
  }
  SyncDirectory(directory_);
  return finish(kSepaOk);
}

}  // namespace vel
