// Reading a DTAUS file back: every C record's payee account is tested, the
// refused records are listed, and the count and check sums are recomputed.
// The service object's CheckFile (dtaus_object.h) is built on this.
#ifndef VEL_OBJECTS_DTAUS_DTAUS_CHECKER_H_
#define VEL_OBJECTS_DTAUS_DTAUS_CHECKER_H_

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "base/vel_types.h"
#include "objects/dtaus/dtaus_totals.h"

namespace vel {

// The account-check result that stands for "no account check available":
// it is accepted.
inline constexpr Integer kNoAccountCheckResult = 9;

// True when an account-check result refuses the account: -1 (unknown bank
// code) or any code above 10. Every other value is accepted.
bool IsRefusedAccountResult(Integer result);

// Tests one bank code and account number (the texts as found in the file)
// and returns the account-check result code.
using TAccountTest =
    std::function<Integer(const std::string& blz, const std::string& kto)>;
// The text of an account-check result code.
using TAccountMessage = std::function<std::string(Integer code)>;

struct TDtausCheckOutcome {
  enum class Status {
    kOk,            // the whole file was read
    kPartialBlock,  // the file ends inside a 128-byte block
    kMissingBlocks, // a record's length points past the end of the file
    kReadError,     // the system failed to read the file
  };
  Status status = Status::kOk;
  // Where reading stopped: the start of the incomplete block or record.
  int64_t error_offset = 0;
  // The length field of the record whose blocks are missing.
  int error_record_length = 0;
  // errno of kReadError.
  int error_number = 0;
  // One line per refused C record (without line end).
  std::vector<std::string> error_lines;
  // Count and sums of every C record read, refused or not; on a read
  // problem those of the records read before it.
  TDtausTotals totals;
};

// Reads `file` from its current position to its end. `test` may be empty:
// then every account is accepted. `message` gives the text of a refusal.
// Never throws for malformed input; reads each block at most once.
TDtausCheckOutcome CheckDtausStream(std::FILE* file, const TAccountTest& test,
                                    const TAccountMessage& message);

// The line of the error list for a refused record: bank code, "/", account,
// "/", customer number, " (", the trimmed payee name, "): ", `text`.
std::string ErrorListLine(const std::string& blz, const std::string& kto,
                          const std::string& customer_number,
                          const std::string& name, const std::string& text);

// Name of the error list of `file_name`: its extension (after the last '.'
// of the last path component) replaced by ".out", or ".out" appended when it
// has none. A file that already ends in ".out" gets ".out" appended, so the
// list never replaces the file it describes.
std::string ErrorListFileName(const std::string& file_name);

// Writes the lines, each ended by "\n", to `path`: to a temporary file in
// the same directory that is then renamed over `path`, so a symbolic link
// there is replaced, not followed. A new list is readable by its owner only;
// an existing one keeps its permissions. Returns false with the system's
// text in `error` when that fails; `path` is unchanged then.
bool SaveErrorList(const std::string& path,
                   const std::vector<std::string>& lines, std::string* error);

}  // namespace vel

#endif  // VEL_OBJECTS_DTAUS_DTAUS_CHECKER_H_
