// Fuzz target for the import line parser of the batch store. The input is
// read as one line as it is, and once more made into a line of the right
// length with its end mark (padded with blanks or cut), so that the
// fuzzer reaches the columns at once. A line that reads must write back as a line (the writer never
// refuses what the reader produced), and that line must read to a record
// that writes the same line again: after one reading the text is stable.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "objects/sepa/sepa_record.h"

namespace {

void CheckLine(std::string_view line) {
  vel::TSepaRecord record;
  std::string error;
  const vel::Integer result = vel::ConvertLineToSepaRecord(line, &record, &error);
  if (result != 0) {
    if (result != 13 || error.empty()) std::abort();
    return;
  }
  if (record.SeqType < vel::seqOOFF || record.SeqType > vel::seqFNAL) std::abort();
  for (size_t i = 0; i < sizeof record.Reserved; ++i) {
    if (record.Reserved[i] != 0) std::abort();
  }
  std::string written;
  if (!vel::SepaRecordToLine(record, &written, &error)) std::abort();
  if (written.size() != vel::kSepaLineLength) std::abort();
  vel::TSepaRecord again;
  if (vel::ConvertLineToSepaRecord(written, &again, &error) != 0) std::abort();
  std::string rewritten;
  if (!vel::SepaRecordToLine(again, &rewritten, &error)) std::abort();
  if (rewritten != written) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  CheckLine(input);
  std::string line(input.substr(0, vel::kSepaLineLength - 1));
  line.resize(vel::kSepaLineLength - 1, ' ');
  line += '$';
  CheckLine(line);
  return 0;
}
