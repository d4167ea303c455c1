/*
 * Checks a DTAUS file read back. CheckDtausStream takes records one at a time from
 * TDtausRecordReader. It tests the payee bank code and account of each C record with the caller's
 * TAccountTest, adds an error-list line for each refused record, and adds every C record to the
 * totals. The first partial block, missing blocks or read error stops reading and records where it
 * happened. ErrorListFileName derives the list's name from the checked file's name, and
 * SaveErrorList writes the list through TAtomicFile.
 */
#include "objects/dtaus/dtaus_checker.h"

#include <cerrno>
#include <cstring>

#include "base/update/atomic_file.h"
#include "objects/dtaus/dtaus_record.h"
#include "objects/dtaus/dtaus_text.h"

namespace vel {

bool IsRefusedAccountResult(Integer result) {
  // For example, -3, 0 and 10 are accepted, while -1 and 11 are refused.
  return result == -1 || result > 10;
}

std::string ErrorListLine(const std::string& blz, const std::string& kto,
                          const std::string& customer_number,
                          const std::string& name, const std::string& text) {
  std::string line;
  line.reserve(blz.size() + kto.size() + customer_number.size() + name.size() +
               text.size() + 8);
  line += blz;
  line += '/';
  line += kto;
  line += '/';
  line += customer_number;
  line += " (";
  line += TrimBlanks(name);
  line += "): ";
  line += text;
  return line;
}

TDtausCheckOutcome CheckDtausStream(std::FILE* file, const TAccountTest& test,
                                    const TAccountMessage& message) {
  TDtausCheckOutcome outcome;
  // The totals start cleared, so a file without C records reports a count of zero and zero sums.
  outcome.totals.ClearSummen();
  TDtausRecordReader reader(file);
  std::string block;
  for (;;) {
    const TDtausRecordReader::Status status = reader.Next(&block);
    using Status = TDtausRecordReader::Status;
    // These three statuses leave no complete first block to evaluate, so they break before the
    // record is looked at.
    if (status == Status::kEnd) break;
    if (status == Status::kPartialBlock) {
      outcome.status = TDtausCheckOutcome::Status::kPartialBlock;
      outcome.error_offset = reader.record_offset();
      break;
    }
    if (status == Status::kReadError) {
      outcome.status = TDtausCheckOutcome::Status::kReadError;
      outcome.error_offset = reader.record_offset();
      outcome.error_number = reader.error_number();
      break;
    }
    // A complete first block: evaluate it, also when the record's further
    // blocks turn out to be missing (its fields are all in the first block).
    if (block[4] == 'C') {
      const TCRecordFields fields = ReadCRecordFields(block);
      // An empty test function gives the "no check available" code, which IsRefusedAccountResult
      // accepts, so nothing is listed.
      const Integer result = test ? test(fields.blz, fields.kto) : kNoAccountCheckResult;
      if (IsRefusedAccountResult(result)) {
        outcome.error_lines.push_back(
            ErrorListLine(fields.blz, fields.kto, fields.customer_number,
                          fields.name, message ? message(result) : std::string()));
      }
      // Refused records are summed as well, so the totals can be compared with the file's own E
      // record.
      outcome.totals.AddRecord(fields.blz, fields.kto, fields.cents);
    }
    // Checked only after the record was evaluated, so a record cut after its first block still
    // counts, with its reported length saved for the caller.
    if (status == Status::kMissingBlocks) {
      outcome.status = TDtausCheckOutcome::Status::kMissingBlocks;
      outcome.error_offset = reader.record_offset();
      outcome.error_record_length = RecordLengthField(block);
      break;
    }
  }
  return outcome;
}

std::string ErrorListFileName(const std::string& file_name) {
  const size_t slash = file_name.find_last_of('/');
  const size_t dot = file_name.find_last_of('.');
  // A dot counts only when it lies after the last slash. For "/tmp/a.b/zahlung" the dot is at 6
  // and the slash at 8, so ".out" is appended. For ".hidden" the dot is at 0 with no slash, so the
  // whole name is the extension and the result is ".out".
  const bool has_extension =
      dot != std::string::npos && (slash == std::string::npos || dot > slash);
  if (!has_extension) return file_name + ".out";
  if (file_name.compare(dot, std::string::npos, ".out") == 0) {
    return file_name + ".out";
  }
  return file_name.substr(0, dot) + ".out";
}

bool SaveErrorList(const std::string& path,
                   const std::vector<std::string>& lines, std::string* error) {
  std::string text;
  for (const std::string& line : lines) {
    text += line;
    text += '\n';
  }
  // Written beside the target and renamed over it: a symbolic link planted
  // under the list's name is replaced, never followed into another file.
  TAtomicFile file;
  std::string detail;
  if (file.Open("", path, kOwnerOnlyFileMode, &detail) &&
      file.Write(text, &detail) && file.Commit(&detail)) {
    return true;
  }
  *error = std::strerror(file.error_number());
  return false;
}

}  // namespace vel
