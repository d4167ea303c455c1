/*
 * Converts batch-store records between their packed 256-byte form, a zero-filled struct built from
 * separate values, and the fixed 242-character text line used by export and import. MakeSepaRecord
 * is the one builder: ConvertLineToSepaRecord parses a line and then hands the values to it, so a
 * record read from a line is cut to its field sizes exactly as one made directly. The column table
 * drives both directions. SepaRecordToLine writes each value left-aligned into a blank line and
 * refuses one that would overflow its column. The reader trims, maps and cuts each column, parses
 * the number columns, and answers kInvalidLine with a reason when a line cannot be read.
 */
#include "objects/sepa/sepa_record.h"

#include <charconv>
#include <cmath>

#include "base/text_util.h"
#include "objects/sepa/bank_calendar.h"
#include "objects/sepa/sepa_checks.h"

namespace vel {

namespace {

// The columns of the text line: first column (0-based) and width.
struct Column {
  size_t at;
  size_t width;
};
// The columns lie end to end without gaps: 0+10 gives 10, where the mandate id starts, 10+35 gives
// 45, and so on until the date ends at 241, the place of the end mark.
constexpr Column kKundeColumn{0, 10};
constexpr Column kMandateIdColumn{10, 35};
constexpr Column kCdtrNameColumn{45, 70};
constexpr Column kCreditorIdColumn{115, 35};
constexpr Column kIbanColumn{150, 34};
constexpr Column kBicColumn{184, 11};
constexpr Column kEndToEndIdColumn{195, 35};
constexpr Column kSeqTypeColumn{230, 1};
constexpr Column kDateColumn{231, 10};
constexpr size_t kEndMarkAt = 241;

// The result of a line that cannot be read: the service's "invalid data".
constexpr Integer kInvalidLine = 13;

// These asserts tie the last column to the end mark and the end mark to the last character of the
// line, so widening one column means shifting every later one.
static_assert(kDateColumn.at + kDateColumn.width == kEndMarkAt);
static_assert(kEndMarkAt + 1 == kSepaLineLength);

template <size_t N>
void SetText(uint8_t (&field)[N], std::string_view text) {
  // The field is N bytes with a length byte first (SepaText reads it back with the same capacity N
  // - 1). An empty view is replaced by one over a literal, so the data pointer passed on is never
  // null.
  WriteShortString(field, N - 1, text.empty() ? std::string_view("", 0) : text);
}

std::string_view ColumnText(std::string_view line, Column c) {
  // substr throws when c.at lies beyond the line, so callers check the line length before reading
  // any column.
  return Trim(line.substr(c.at, c.width));
}

// A mapped text cut to its column, so that every record read from a line
// can be written as a line again (mapping may lengthen a text: "Ae"), and
// trimmed again (mapping turns other characters into blanks), so that the
// line written reads back as the same record.
std::string Cut(std::string text, Column c) {
  // Example: 70 characters that each map to two become 140, are cut to the 70 of the creditor name
  // column, and then lose any blanks at the end.
  if (text.size() > c.width) text.resize(c.width);
  return std::string(Trim(text));
}

// Puts `value` left-aligned into its column; false when it is too wide.
bool PutColumn(std::string& line, Column c, std::string_view value) {
  if (value.size() > c.width) return false;
  // Only value.size() characters are replaced, so the line keeps its length and the rest of the
  // column stays blank: 4711 becomes "4711" followed by six blanks.
  line.replace(c.at, value.size(), value);
  return true;
}

// A whole decimal integer with an optional sign, nothing else.
bool ParseInteger(std::string_view text, Integer* value, std::string* why) {
  if (text.empty()) {
    *why = "leerer Wert";
    return false;
  }
  const char* first = text.data();
  const char* last = text.data() + text.size();
  // from_chars accepts a leading '-' but not '+', so the plus is skipped here. A lone "+" then
  // leaves first == last and is refused below.
  if (*first == '+') ++first;
  const auto [end, ec] = std::from_chars(first, last, *value);
  // Out of range is tested first so that it gets its own reason. Example: "9999999999" is too
  // large for a 32-bit Integer and fails here.
  if (ec == std::errc::result_out_of_range) {
    *why = "Wert au\xDF" "erhalb des Zahlenbereichs";
    return false;
  }
  // end != last refuses trailing text such as "47x1". Because the column was trimmed, inner blanks
  // such as "4 7" are refused too.
  if (ec != std::errc() || end != last || first == last) {
    *why = "keine ganze Zahl";
    return false;
  }
  return true;
}

}  // namespace

TSepaRecord MakeSepaRecord(const TSepaRecordFields& f) {
  TSepaRecord record;
  // Zeroing first leaves Reserved and every byte past each text at zero, so two records with the
  // same values are byte-for-byte equal.
  std::memset(&record, 0, sizeof record);
  record.Kunde = f.kunde;
  SetText(record.MandateId, f.mandate_id);
  SetText(record.CdtrName, f.cdtr_name);
  SetText(record.CreditorId, f.creditor_id);
  SetText(record.Iban, f.iban);
  SetText(record.Bic, f.bic);
  SetText(record.EndToEndId, f.end_to_end_id);
  // SeqType and the customer number are stored without range checks. The writer rejects a sequence
  // type outside 0..3 later.
  record.SeqType = f.seq_type;
  record.Date = static_cast<double>(f.date);
  return record;
}

TSepaRecord DecodeSepaRecord(const uint8_t* bytes) {
  TSepaRecord record;
  // bytes must hold at least kSepaRecordSize readable bytes. The size assert in the header makes
  // the struct cover exactly that many.
  std::memcpy(&record, bytes, kSepaRecordSize);
  return record;
}

void EncodeSepaRecord(const TSepaRecord& record, uint8_t* out) {
  std::memcpy(out, &record, kSepaRecordSize);
}

TDayNumber SepaRecordDay(const TSepaRecord& record) {
  const double date = record.Date;
  constexpr double kFirst = DayNumber(kFirstYear, 1, 1);
  constexpr double kLast = DayNumber(kLastYear, 12, 31);
  // The upper bound is the day after the last day, so any time of day on the last day still
  // passes. NaN and infinities fail isfinite before they are compared.
  if (!std::isfinite(date) || date < kFirst || date >= kLast + 1) return 0;
  return static_cast<TDayNumber>(std::floor(date));
}

bool SepaRecordToLine(const TSepaRecord& record, std::string* line, std::string* error) {
  // The line starts as all blanks, so a value shorter than its column leaves blanks after it. If a
  // field is refused, the line is left partly written.
  line->assign(kSepaLineLength, ' ');
  // The packed fields are copied into locals rather than referenced, because they are unaligned.
  const int32_t kunde = record.Kunde;
  const int32_t seq_type = record.SeqType;
  auto refuse = [&](const char* field) {
    *error = std::string("Kunde ") + std::to_string(kunde) + ": " + field +
             " passt nicht in die Textzeile";
    return false;
  };
  // The smallest 32-bit customer number, -2147483648, has 11 characters and is refused here.
  if (!PutColumn(*line, kKundeColumn, std::to_string(kunde))) return refuse("Kundennummer");
  if (!PutColumn(*line, kMandateIdColumn, SepaText(record.MandateId))) {
    return refuse("Mandats-ID");
  }
  // The name field holds up to 71 characters but the column only 70. The IBAN field holds 35 but
  // its column only 34.
  if (!PutColumn(*line, kCdtrNameColumn, SepaText(record.CdtrName))) {
    return refuse("Gl\xE4ubigername");
  }
  if (!PutColumn(*line, kCreditorIdColumn, SepaText(record.CreditorId))) {
    return refuse("Gl\xE4ubiger-ID");
  }
  if (!PutColumn(*line, kIbanColumn, SepaText(record.Iban))) return refuse("IBAN");
  if (!PutColumn(*line, kBicColumn, SepaText(record.Bic))) return refuse("BIC");
  if (!PutColumn(*line, kEndToEndIdColumn, SepaText(record.EndToEndId))) {
    return refuse("EndToEndId");
  }
  // The column holds a single digit, so only the ordinals 0..3 can be written and read back.
  if (seq_type < seqOOFF || seq_type > seqFNAL) return refuse("Sequenztyp");
  (*line)[kSeqTypeColumn.at] = static_cast<char>('0' + seq_type);
  // The date always goes through SepaRecordDay, so a damaged double is formatted as day 0 rather
  // than as its raw value.
  PutColumn(*line, kDateColumn, FormatIsoDate(SepaRecordDay(record)));
  (*line)[kEndMarkAt] = '$';
  return true;
}

Integer ConvertLineToSepaRecord(std::string_view line, TSepaRecord* record,
                                std::string* error) {
  // The record is zeroed before any check, so after a refusal no half-read value remains (Kunde is
  // 0).
  std::memset(record, 0, sizeof *record);
  const std::string text(line);
  // The length is checked before any column is read, because ColumnText on a short line could
  // throw.
  if (line.size() != kSepaLineLength) {
    *error = "Zeilenl\xE4nge ist nicht 242 Zeichen: " + text;
    return kInvalidLine;
  }
  if (line[kEndMarkAt] != '$') {
    *error = "Fehlendes Zeilenendezeichen '$': " + text;
    return kInvalidLine;
  }
  Integer kunde = 0;
  std::string why;
  const std::string_view kunde_text = ColumnText(line, kKundeColumn);
  if (!ParseInteger(kunde_text, &kunde, &why)) {
    *error = "Ung\xFCltige Kundennummer " + std::string(kunde_text) + ": " + why;
    return kInvalidLine;
  }
  auto sepa_text = [&](Column c, bool allow_space) {
    // Only the name and the end-to-end id keep their blanks. For the ids, the mapping turns blanks
    // into other characters (the test shows "1" after a blank becoming ".1").
    return Cut(ConvertToSepaChars(ColumnText(line, c), allow_space), c);
  };
  const std::string mandate_id = sepa_text(kMandateIdColumn, false);
  const std::string cdtr_name = sepa_text(kCdtrNameColumn, true);
  const std::string creditor_id = sepa_text(kCreditorIdColumn, false);
  // IBAN and BIC are not cut here. Their columns of 34 and 11 already fit the fields of 35 and 11.
  const std::string iban = ConvertToIbanBic(ColumnText(line, kIbanColumn));
  const std::string bic = ConvertToIbanBic(ColumnText(line, kBicColumn));
  const std::string end_to_end_id = sepa_text(kEndToEndIdColumn, true);
  Integer seq_type = 0;
  const std::string_view seq_text = ColumnText(line, kSeqTypeColumn);
  if (!ParseInteger(seq_text, &seq_type, &why)) {
    *error = "Ung\xFCltiger Sequenztyp: " + std::string(seq_text) + ": " + why;
    return kInvalidLine;
  }
  if (seq_type < seqOOFF || seq_type > seqFNAL) {
    *error = "Ung\xFCltiger Sequenztyp: " + std::string(seq_text) +
             " (muss zwischen 0 und 3 liegen)";
    return kInvalidLine;
  }
  // An impossible date is no error. It gives a record whose SepaRecordDay is 0.
  const TDayNumber date = ConvertSepaDateToDate(line.substr(kDateColumn.at, kDateColumn.width));
  *record = MakeSepaRecord({kunde, mandate_id, cdtr_name, creditor_id, iban, bic,
                            end_to_end_id, seq_type, date});
  error->clear();
  return 0;
}

}  // namespace vel
