// TSepaMiniDatabase: the SEPA batch store of one directory. Per creditor
// client (Mandant N > 0) it keeps a mandate database "mandN.db" sorted by
// customer number with the last recorded collection of every debtor, and a
// temporary database "tempN.db" that collects the collections of the
// direct-debit file being written, in the order of the writes. Records and
// text lines are those of sepa_record.h (doc/sepa_batch_store.md).
//
// Results are the SEPA codes of sepa_object.h with a German reason in
// last_error(): 0 success; 2 file, 3 directory missing; 5 a file cannot be
// deleted or renamed; 6 a file is not open; 13 invalid data (a text line,
// an unsorted mandate database, a file ending in a partial record); 29, 30
// write and read failures; 82 a file cannot be created; 110 a file cannot
// be opened or the client's databases are in use by another instance (in
// this or another process); 160 an invalid client number; 183 already
// open.
//
// Guarantees:
// - New files are readable and writable by the owner only.
// - Every operation that writes a client's databases (Open until Close,
//   MergeTemp, ImportFromFile, DeleteTemp) holds an advisory lock on the
//   client's lock file "mandN.lck"; a second holder gets 110 at once.
//   Reading (OpenMandReadOnly, ExportToFile, GetTempList) takes no lock:
//   the mandate database is only ever replaced by a rename, so a reader
//   sees the old or the new file, both complete and sorted.
// - MergeTemp is crash-safe: the merged, sorted database is built under
//   the sort name "newN.db", flushed to disk and renamed over the mandate
//   database; only then is the temporary database deleted. A crash at any
//   moment leaves the old or the new mandate database; a temporary
//   database left beside the new one merges again to the same result.
// - A mandate or temporary database whose size is not a whole number of
//   records is refused (13) by Open and MergeTemp, never used or cut.
//
// Thread rules: an instance is used by one thread at a time; instances on
// the same directory exclude each other through the lock like processes.
#ifndef VEL_OBJECTS_SEPA_SEPA_MINI_DATABASE_H_
#define VEL_OBJECTS_SEPA_SEPA_MINI_DATABASE_H_

#include <cstddef>
#include <string>
#include <vector>

#include "base/vel_types.h"
#include "objects/sepa/sepa_record.h"

namespace vel {

enum TDetailStatus : Integer {
  detailNotFound = 0,
  detailFoundUnchanged = 1,
  detailFoundChanged = 2,
};

// The comparison of a debtor's mandate data with the stored record: the
// stored values that differ (empty when equal).
struct TDetailRecord {
  TDetailStatus status = detailNotFound;
  std::string former_mandate_id;
  std::string former_cdtr_name;
  std::string former_creditor_id;
  std::string former_debtor_iban;
  std::string former_debtor_agent;  // "SMNDA" when the BIC changed
};

struct TSortRecord {
  Integer key;       // customer number
  size_t position;   // record index in its database
};
using TSortArray = std::vector<TSortRecord>;

class TSepaMiniDatabase {
 public:
  // A store in `directory` (without trailing "/"); nothing is opened.
  explicit TSepaMiniDatabase(std::string directory);
  // Closes open files and releases the lock.
  ~TSepaMiniDatabase();
  TSepaMiniDatabase(const TSepaMiniDatabase&) = delete;
  TSepaMiniDatabase& operator=(const TSepaMiniDatabase&) = delete;

  // "mandN.db" for N > 0, "tempN.db" for the client -N when N < 0,
  // "new0.db" for 0; in the directory.
  std::string GetDbFileName(Integer n) const;

  // Locks client `mandant` (> 0), opens its mandate database for reading
  // (created empty when missing) and a new, empty temporary database for
  // appending (an older one is replaced). 0, 13, 82, 110, 160 or 183.
  Integer Open(Integer mandant);
  // Opens the mandate database of `mandant` for reading only (it is not
  // created). 0, 110 or 183.
  Integer OpenMandReadOnly(Integer mandant);
  // Closes both files (the temporary database flushed to disk) and
  // releases the lock. 0, or 6 for each file that was not open.
  Integer Close();
  bool IsMandOpen() const { return mand_fd_ >= 0; }
  bool IsTempOpen() const { return temp_fd_ >= 0; }
  Integer mandant() const { return mandant_; }

  // The record index of `kunde` in the open mandate database with the
  // record in `record`, or -1 (not found or no database open).
  Integer GetMandRecord(Integer kunde, TSepaRecord* record) const;
  // Compares the stored record of `kunde` with the given data.
  TDetailRecord GetDetailRecord(Integer kunde, const std::string& mandate_id,
                                const std::string& cdtr_name,
                                const std::string& creditor_id, const std::string& iban,
                                const std::string& bic) const;
  // Appends one collection to the temporary database (strings cut to their
  // field sizes). 0, 6 or 29; a failed write leaves no partial record.
  Integer AppendTemp(Integer kunde, const std::string& mandate_id,
                     const std::string& cdtr_name, const std::string& creditor_id,
                     const std::string& iban, const std::string& bic,
                     const std::string& end_to_end_id, Integer seq_type, TDayNumber date);

  // "N:count" of every temporary database, blank-separated, in directory
  // order; empty when there is none or the directory is missing.
  std::string ListTemp();
  // Deletes the temporary database of `mandant`. 0, 2, 3, 5 or 110.
  Integer DeleteTemp(Integer mandant);
  // Writes database N (as GetDbFileName) as text lines to `file_name`.
  // 0, 2, 3, 13 (a value too wide for its column), 29, 30, 82 or 110.
  Integer ExportToFile(Integer n, const std::string& file_name);
  // Replaces database N with the records of the text file. Nothing is
  // written unless every line reads; for a mandate database the customers
  // must be strictly ascending (13 names the line). The new file replaces
  // the old one by a rename. 0, 2, 3, 13, 29, 30, 82 or 110.
  Integer ImportFromFile(Integer n, const std::string& file_name);
  // Folds the temporary database of `mandant` into its mandate database:
  // per customer the last recorded collection replaces the stored one, a
  // final collection (FNAL) removes the customer. 0, 5 (merged, but the
  // temporary database or the sort database could not be removed), 13,
  // 29, 30, 82, 110 or 160; on any other failure nothing has changed.
  Integer MergeTemp(Integer mandant);

  // Sorts by key ascending; equal keys by position ascending.
  static void Sort(TSortArray& entries);

  const std::string& last_error() const { return last_error_; }

 private:
  Integer Fail(Integer code, std::string text);
  // Takes the lock of client |n|; false with 110 set when it is held.
  bool Lock(Integer n, int* fd);
  std::string LockFileName(Integer n) const;
  void CloseFiles();

  std::string directory_;
  Integer mandant_ = 0;
  int mand_fd_ = -1;
  int temp_fd_ = -1;
  int lock_fd_ = -1;
  size_t mand_count_ = 0;
  std::string last_error_;
};

}  // namespace vel

#endif  // VEL_OBJECTS_SEPA_SEPA_MINI_DATABASE_H_
