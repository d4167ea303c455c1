/*
 * Reads the semicolon-separated clearer directory into TSclRecord values and encodes them as a
 * fixed-size binary block. ReadSclFile walks the text line by line. It skips blank lines and a
 * validity line before the header, maps the header's column names to field positions, then checks
 * each bank line's BIC, name and scheme flags. Records are kept with their line numbers, so that
 * after a stable sort by BIC a duplicate can be reported at a line. Every failure goes through
 * LineError, which writes "file:line: reason" and returns false. EncodeSclBlock then places each
 * record at its fixed offset.
 */
#include "tools/build_bankdata/scl_file.h"

#include <algorithm>
#include <array>

#include "base/text_util.h"
#include "objects/sepa/sepa_checks.h"

namespace vel {

namespace {

// The columns the directory needs, in the order of the record's flags
// after BIC and name.
enum Column { kBic, kName, kSct, kSdd, kB2b, kCor1, kColumnCount };

struct ColumnName {
  Column column;
  const char* name;
};

// "SERVICE COR" and "SERVICE SDD" both map to kSdd, so a header naming both fails as a column
// given twice.
constexpr ColumnName kColumnNames[] = {
    {kBic, "BIC"},          {kName, "NAME"},          {kSct, "SERVICE SCT"},
    {kSdd, "SERVICE COR"},  {kSdd, "SERVICE SDD"},    {kB2b, "SERVICE B2B"},
    {kCor1, "SERVICE COR1"},
};

// Splits at every ';' and trims each field, so the result always has at least one field: an empty
// line gives one empty field, and "a;" gives two. On the last field, end is npos and substr clamps
// the length to the rest of the line.
std::vector<std::string_view> SplitFields(std::string_view line) {
  std::vector<std::string_view> fields;
  size_t start = 0;
  for (;;) {
    const size_t end = line.find(';', start);
    fields.push_back(Trim(line.substr(start, end - start)));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return fields;
}

bool StartsWithIgnoreCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() &&
         EqualsIgnoreCase(text.substr(0, prefix.size()), prefix);
}

// Always returns false, so each error site is a single `return fail(...)` that ends ReadSclFile.
struct LineError {
  std::string_view file_name;
  std::string* error;
  bool operator()(size_t line, const std::string& what) const {
    *error = std::string(file_name) + ":" + std::to_string(line) + ": " + what;
    return false;
  }
};

}  // namespace

bool ReadSclFile(std::string_view file_name, std::string_view content,
                 std::vector<TSclRecord>* records, std::string* error) {
  const LineError fail{file_name, error};
  // Holds each column's field position, or -1 until the header names it.
  std::array<int, kColumnCount> index;
  index.fill(-1);
  bool have_header = false;
  // The line number survives the later sort, for the duplicate-BIC message.
  std::vector<std::pair<TSclRecord, size_t>> read;  // record and its line
  size_t line_number = 0;
  size_t start = 0;
  while (start < content.size()) {
    size_t end = content.find('\n', start);
    if (end == std::string_view::npos) end = content.size();
    std::string_view line = content.substr(start, end - start);
    // On a last line without '\n', end equals content.size(), so start moves past the end and the
    // loop stops.
    start = end + 1;
    ++line_number;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // Blank lines are skipped anywhere but still counted, so reported line numbers match the file.
    if (Trim(line).empty()) continue;
    const std::vector<std::string_view> fields = SplitFields(line);
    if (!have_header) {
      // fields[0] always exists, since SplitFields yields at least one field. The validity line is
      // skipped only before the header.
      if (StartsWithIgnoreCase(fields[0], "Gueltig ab")) continue;
      for (size_t f = 0; f < fields.size(); ++f) {
        for (const ColumnName& c : kColumnNames) {
          // Every field is compared with every known name, so unknown columns such as "SERVICE
          // SCC" are simply left out.
          if (EqualsIgnoreCase(fields[f], c.name)) {
            if (index[c.column] != -1) {
              return fail(line_number, "column '" + std::string(fields[f]) + "' twice");
            }
            index[c.column] = static_cast<int>(f);
          }
        }
      }
      for (const ColumnName& c : kColumnNames) {
        if (index[c.column] == -1) {
          return fail(line_number, "header lacks the column '" + std::string(c.name) + "'");
        }
      }
      have_header = true;
      continue;
    }
    // The minimum field count is the highest mapped position plus one. For example, a six-column
    // header needs 6 fields, so "ABCDDEFF;BANK;1;1" fails with 4. Extra trailing fields are
    // ignored.
    const int needed = *std::max_element(index.begin(), index.end()) + 1;
    if (static_cast<int>(fields.size()) < needed) {
      return fail(line_number, "has " + std::to_string(fields.size()) +
                                   " fields, the header names " + std::to_string(needed));
    }
    std::string bic(fields[index[kBic]]);
    if (TestBic(bic) != kSepaCheckOk) {
      return fail(line_number, "BIC '" + std::string(fields[index[kBic]]) +
                                   "' is not 8 or 11 letters and digits");
    }
    // Padding to 11 characters makes "ABCDDEFF" and "ABCDDEFFXXX" the same BIC for the sort and
    // the duplicate check.
    if (bic.size() == 8) bic += "XXX";
    std::string name = ConvertToSepaChars(fields[index[kName]], true);
    for (char& c : name) c = AsciiUpper(c);
    // Trimming comes after the mapping, and the emptiness and length checks after that. A name of
    // blanks is therefore "empty", and the length limit counts the mapped characters.
    name = std::string(Trim(name));
    if (name.empty()) return fail(line_number, "empty name");
    if (name.size() > kSclNameLength) {
      return fail(line_number, "name longer than 100 characters");
    }
    TSclRecord record{};
    SetSclText(record.Bic, bic);
    SetSclText(record.Name, name);
    const std::pair<Column, uint8_t*> flags[] = {
        {kSct, &record.Sct}, {kSdd, &record.Sdd}, {kB2b, &record.B2b}, {kCor1, &record.Cor1}};
    for (const auto& [column, flag] : flags) {
      const std::string_view text = fields[index[column]];
      // Only the exact texts "0" and "1" (already trimmed) pass; an empty field is rejected too.
      if (text != "0" && text != "1") {
        return fail(line_number, "scheme flag '" + std::string(text) + "' is not 0 or 1");
      }
      *flag = text == "1" ? 1 : 0;
    }
    read.emplace_back(record, line_number);
  }
  if (!have_header) return fail(line_number == 0 ? 1 : line_number, "no header line");
  if (read.empty()) return fail(line_number, "no bank listed");
  // The stable sort keeps equal BICs in file order, so the duplicates end up next to each other.
  std::stable_sort(read.begin(), read.end(), [](const auto& a, const auto& b) {
    return SclText(a.first.Bic) < SclText(b.first.Bic);
  });
  for (size_t i = 1; i < read.size(); ++i) {
    if (SclText(read[i].first.Bic) == SclText(read[i - 1].first.Bic)) {
      // The larger of the two line numbers names the entry that comes later in the file.
      return fail(std::max(read[i].second, read[i - 1].second),
                  "BIC " + std::string(SclText(read[i].first.Bic)) + " listed twice");
    }
  }
  // The output is only touched once every check has passed.
  records->clear();
  records->reserve(read.size());
  for (const auto& entry : read) records->push_back(entry.first);
  return true;
}

std::string EncodeSclBlock(const std::vector<TSclRecord>& records) {
  // The string starts zero-filled, and each record is encoded in place at i * kSclRecordSize; no
  // records give an empty string.
  std::string block(records.size() * kSclRecordSize, '\0');
  for (size_t i = 0; i < records.size(); ++i) {
    EncodeSclRecord(records[i], reinterpret_cast<uint8_t*>(&block[i * kSclRecordSize]));
  }
  return block;
}

}  // namespace vel
