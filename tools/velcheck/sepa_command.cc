/*
 * Implements the sepa command. RunSepaCommand first applies the version, bank-day and cut-off
 * options to the library, then dispatches on the first positional: BIC lookup, due dates, credit
 * or debit file writing, or the batch store actions. Credit and debit read a CSV through
 * ReadPaymentCsv, whose header names the columns in any order, and each data line becomes a
 * PaymentLine or a numbered refusal. The library then opens a document, writes each payment and
 * closes it to the output file. When refusals remain and --skip-bad is absent, it closes to
 * /dev/null instead. Refusals from the reader and from the library are merged and sorted by line
 * number before they are reported.
 */
#include "tools/velcheck/sepa_command.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "VelSepa.h"
#include "tools/velcheck/command.h"
#include "tools/velcheck/text_encoding.h"

namespace vel {

namespace {

// A null pointer from the library becomes an empty string, so the result can always be
// concatenated.
std::string Text(const char* text) { return text != nullptr ? text : ""; }

// Lowercases ASCII letters only; bytes above 127 are left as they are.
std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

// Trailing carriage returns are also dropped, so lines ending in CRLF lose their '\r'.
std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) {
    text.remove_suffix(1);
  }
  return text;
}

// The fields of one line; false for an unclosed quote.
bool SplitCsvLine(std::string_view line, char separator, std::vector<std::string>* fields) {
  // The field list starts with one empty field. An empty line thus yields one field, and "a,,b"
  // yields three.
  fields->assign(1, std::string());
  bool quoted = false;
  for (size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quoted) {
      // Inside quotes a doubled quote is one literal quote: "say ""hi""" gives say "hi".
      if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
        fields->back() += '"';
        ++i;
      } else if (c == '"') {
        // After the closing quote, any text up to the separator is appended to the field unquoted.
        quoted = false;
      } else {
        fields->back() += c;
      }
    } else if (c == '"' && TrimBlanks(fields->back()).empty()) {
      fields->back().clear();
      quoted = true;
    } else if (c == separator) {
      fields->emplace_back();
    } else {
      fields->back() += c;
    }
  }
  // Trimming after the split also strips blanks at the edges of quoted text: " x " in quotes
  // becomes x.
  for (std::string& field : *fields) field = std::string(TrimBlanks(field));
  return !quoted;
}

// kColumns is the number of columns and sizes the column_at table.
enum Column {
  kName, kIban, kAmount, kBic, kPurpose, kEndToEnd, kRemittance,
  kCustomer, kMandateId, kMandateDate, kSequenceType, kColumns
};

// Expects a header already lowercased. End-to-end id and remittance each accept two spellings, and
// an unknown name gives -1.
int ColumnOf(const std::string& header) {
  static const struct {
    const char* name;
    Column column;
  } kNames[] = {{"name", kName},           {"iban", kIban},
                {"amount", kAmount},       {"bic", kBic},
                {"purpose", kPurpose},     {"end_to_end_id", kEndToEnd},
                {"endtoendid", kEndToEnd}, {"remittance", kRemittance},
                {"remittance_info", kRemittance}, {"customer", kCustomer},
                {"mandate_id", kMandateId}, {"mandate_date", kMandateDate},
                {"sequence_type", kSequenceType}};
  for (const auto& entry : kNames) {
    if (header == entry.name) return entry.column;
  }
  return -1;
}

}  // namespace

// Accepts '.' or ',' as the decimal point, at most two decimals, and no sign or thousands
// separator. For example, "12,5" gives whole 12 and fraction "5", padded to 50, so 1250 cents;
// "12." gives 1200.
bool ParseEuroAmount(std::string_view text, unsigned int* cents) {
  text = TrimBlanks(text);
  const size_t point = text.find_first_of(".,");
  const std::string_view whole = text.substr(0, point);
  std::string_view fraction = point == std::string_view::npos ? "" : text.substr(point + 1);
  if (whole.empty() || fraction.size() > 2) return false;
  uint64_t euros = 0;
  const auto [end, status] = std::from_chars(whole.data(), whole.data() + whole.size(), euros);
  if (status != std::errc() || end != whole.data() + whole.size()) return false;
  uint64_t rest = 0;
  for (size_t i = 0; i < 2; ++i) {
    const char c = i < fraction.size() ? fraction[i] : '0';
    if (c < '0' || c > '9') return false;
    rest = rest * 10 + static_cast<uint64_t>(c - '0');
  }
  // This bound also keeps euros * 100 from overflowing. The largest value, 42949672.95, is
  // 4294967295 cents, the largest 32-bit unsigned value. 42949672.96 passes this test but fails
  // the next.
  if (euros > 42949672) return false;
  const uint64_t total = euros * 100 + rest;
  // A zero amount such as "0.00" is refused as well.
  if (total == 0 || total > 4294967295ULL) return false;
  *cents = static_cast<unsigned int>(total);
  return true;
}

// The first non-blank line is the header. A bad header or a missing one makes the call return
// false with `error` set. A bad data line only adds a refusal, and the call still returns true.
bool ReadPaymentCsv(std::string_view content, std::vector<PaymentLine>* payments,
                    std::vector<std::string>* refusals, std::string* error) {
  payments->clear();
  refusals->clear();
  int column_at[kColumns];
  for (int& at : column_at) at = -1;
  char separator = ',';
  bool have_header = false;
  size_t line_number = 0;
  std::vector<std::string> fields;
  for (size_t start = 0; start < content.size();) {
    size_t end = content.find('\n', start);
    if (end == std::string_view::npos) end = content.size();
    // Each line goes through Utf8ToLatin1 before splitting, so quotes and separators are searched
    // in the converted text.
    const std::string line = Utf8ToLatin1(content.substr(start, end - start));
    // For a last line without '\n', start becomes size + 1, which ends the loop.
    start = end + 1;
    // Blank lines are counted too, so refusal numbers match the line numbers of the file.
    ++line_number;
    if (TrimBlanks(line).empty()) continue;
    if (!have_header) {
      // The separator is chosen once, from the header, for the whole file: any ';' in the header
      // makes ';' the separator, otherwise ','.
      separator = line.find(';') != std::string::npos ? ';' : ',';
      // An unclosed quote in the header is not refused; the fields split so far are used as they
      // are.
      SplitCsvLine(line, separator, &fields);
      for (size_t i = 0; i < fields.size(); ++i) {
        const int column = ColumnOf(Lower(fields[i]));
        if (column < 0) {
          *error = "line " + std::to_string(line_number) + ": unknown column \"" + fields[i] + "\"";
          return false;
        }
        // If a name appears twice in the header, the later column wins.
        column_at[column] = static_cast<int>(i);
      }
      for (Column required : {kName, kIban, kAmount}) {
        if (column_at[required] < 0) {
          *error = "line " + std::to_string(line_number) +
                   ": the header needs the columns name, iban and amount";
          return false;
        }
      }
      have_header = true;
      continue;
    }
    const std::string where = "line " + std::to_string(line_number) + ": ";
    if (!SplitCsvLine(line, separator, &fields)) {
      refusals->push_back(where + "unclosed quote");
      continue;
    }
    // A line shorter than the header gives empty strings for the missing columns. Only the amount
    // is checked here; every other field goes to the library as it is.
    auto field = [&](Column column) {
      const int at = column_at[column];
      return at >= 0 && static_cast<size_t>(at) < fields.size() ? fields[static_cast<size_t>(at)]
                                                                 : std::string();
    };
    PaymentLine payment;
    payment.line = line_number;
    if (!ParseEuroAmount(field(kAmount), &payment.cents)) {
      refusals->push_back(where + "amount \"" + field(kAmount) +
                          "\" is not 0.01 to 42949672.95 euros");
      continue;
    }
    payment.name = field(kName);
    payment.iban = field(kIban);
    payment.bic = field(kBic);
    payment.purpose = field(kPurpose);
    payment.end_to_end_id = field(kEndToEnd);
    payment.remittance = field(kRemittance);
    payment.customer = field(kCustomer);
    payment.mandate_id = field(kMandateId);
    payment.mandate_date = field(kMandateDate);
    payment.sequence_type = field(kSequenceType);
    payments->push_back(std::move(payment));
  }
  // Empty content, or content with only blank lines, is an error rather than an empty payment
  // list.
  if (!have_header) {
    *error = "no header line";
    return false;
  }
  return true;
}

namespace {

// The SEPA version that credit and debit write without --version: the
// 2019 messages, which German banks expect today.
constexpr int kDefaultFileVersion = 39;

// The settings options, applied before anything else. Credit and debit
// files are written in kDefaultFileVersion unless --version names another.
bool ApplySettings(const CommandCall& call, std::string* error) {
  const LibraryFunctions& library = call.functions;
  if (auto version = call.args.Value("--version")) {
    int v = 0;
    const auto [end, status] = std::from_chars(version->data(), version->data() + version->size(), v);
    // The library answers the version it actually set. Any other answer means it refused v, so a
    // number that merely parses is not enough.
    if (status != std::errc() || end != version->data() + version->size() ||
        library.VelSepaSetSepaVersion(v) != v) {
      *error = "--version must be 25, 26, 27 or 39: " + *version;
      return false;
    }
  } else if (const std::string& action = call.args.positionals[0];
             action == "credit" || action == "debit") {
    // Without --version only credit and debit set a version; every other action leaves the
    // library's setting alone.
    if (library.VelSepaSetSepaVersion(kDefaultFileVersion) != kDefaultFileVersion) {
      *error = "the data package does not write SEPA version " +
               std::to_string(kDefaultFileVersion) + "; choose one with --version";
      return false;
    }
  }
  if (auto days = call.args.Value("--bank-days")) {
    // All three values must be given; the initial values are always overwritten or the call fails.
    int values[3] = {0, 2, 5};
    std::string_view rest = *days;
    for (int i = 0; i < 3; ++i) {
      const size_t comma = rest.find(',');
      const std::string_view item = rest.substr(0, comma);
      const auto [end, status] = std::from_chars(item.data(), item.data() + item.size(), values[i]);
      // The first two items must be followed by a comma and the third must not. "0,2,5" passes,
      // while "0,2" and "0,2,5,7" fail.
      if (status != std::errc() || end != item.data() + item.size() ||
          (i < 2) == (comma == std::string_view::npos)) {
        *error = "--bank-days must be CREDIT,SHORT,LONG: " + *days;
        return false;
      }
      rest.remove_prefix(comma == std::string_view::npos ? rest.size() : comma + 1);
    }
    // The library is set only after all three values have parsed.
    library.VelSepaSetBankDays(values[0], values[1], values[2]);
  }
  if (auto hour = call.args.Value("--bank-hour")) {
    int h = -1;
    const auto [end, status] = std::from_chars(hour->data(), hour->data() + hour->size(), h);
    if (status != std::errc() || end != hour->data() + hour->size() || h < 0 || h > 23) {
      *error = "--bank-hour must be 0 to 23: " + *hour;
      return false;
    }
    library.VelSepaSetBankHour(h);
  }
  return true;
}

// Reads the CSV file `file` into payment lines and refused lines; false
// (after saying why) when the file cannot be read or has no usable header.
bool ReadPaymentFile(const Console& console, const std::string& file,
                     std::vector<PaymentLine>* payments,
                     std::vector<std::string>* refusals) {
  // Opened in binary so the bytes arrive unchanged; a '\r' is later removed by TrimBlanks.
  std::ifstream in(file, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  // A file that fails to open leaves failbit set on `in`. An empty but readable file passes here
  // and then fails as having no header.
  if (!in) {
    console.Error("sepa: cannot read " + console.FromUser(file));
    return false;
  }
  std::string error;
  if (!ReadPaymentCsv(content.str(), payments, refusals, &error)) {
    console.Error("sepa: " + console.FromUser(file) + ": " + error);
    return false;
  }
  return true;
}

int RunBic(const CommandCall& call) {
  const auto& p = call.args.positionals;
  if (p.size() < 2) return UsageError(kSepaCommand, call.console, "sepa bic needs a BIC");
  // The scheme defaults to SCT. An unknown scheme is caught by the library's VEL_SEPA_BAD_SCHEME
  // answer, not here.
  const std::string scheme = p.size() > 2 ? p[2] : "SCT";
  const int result = call.functions.VelSepaSepaCommand("BICSCL", 0, 0, 0, p[1].c_str(),
                                                       scheme.c_str(), "");
  // The detail text is read straight after the call, so it belongs to this result.
  const std::string detail = Text(call.functions.VelSepaGetLastError());
  // -998 is the service-failure code; it is reported the same way as a missing data package.
  if (result == VEL_SEPA_NO_OBJECT || result == -998) return ReportDataError(call.console, result);
  if (result == VEL_SEPA_BAD_SCHEME) {
    return UsageError(kSepaCommand, call.console,
                      "SCHEME must be SCT, SDD, B2B or COR1: " + scheme);
  }
  // Any code other than OK and NOT_REACHABLE is reported as "not listed".
  const char* verdict = result == VEL_SEPA_OK            ? "reachable"
                        : result == VEL_SEPA_NOT_REACHABLE ? "not reachable"
                                                           : "not listed";
  if (call.console.json()) {
    JsonObject object;
    object.AddLatin1("bic", p[1]).AddLatin1("scheme", scheme).AddInteger("code", result)
        .AddLatin1("result", verdict).AddLatin1("text", detail);
    call.console.Json(object);
  } else {
    call.console.Line(p[1] + " " + scheme + ": " + verdict + " (" + detail + ")");
  }
  // Only a reachable BIC exits with 0; "not reachable" and "not listed" both exit as invalid.
  return result == VEL_SEPA_OK ? kExitValid : kExitInvalid;
}

int RunDueDate(const CommandCall& call) {
  const LibraryFunctions& library = call.functions;
  const std::string credit = Text(library.VelSepaGetActualDueDate());
  const std::string short_date = Text(library.VelSepaGetShortDueDate());
  const std::string long_date = Text(library.VelSepaGetLongDueDate());
  // The dates come back as strings, so data errors arrive as the texts "-999" and "-998". Only the
  // credit date is checked for them.
  if (credit == "-999" || credit == "-998") {
    return ReportDataError(call.console, credit == "-999" ? -999 : -998);
  }
  if (call.console.json()) {
    JsonObject object;
    object.AddLatin1("credit", credit).AddLatin1("short", short_date).AddLatin1("long", long_date);
    call.console.Json(object);
  } else {
    call.console.Line("credit transfer: " + credit);
    call.console.Line("recurring or final debit: " + short_date);
    call.console.Line("first or one-off debit: " + long_date);
  }
  return kExitValid;
}

int RunCredit(const CommandCall& call) {
  Console& console = call.console;
  const LibraryFunctions& library = call.functions;
  const auto& p = call.args.positionals;
  if (p.size() < 3) {
    return UsageError(kSepaCommand, console, "sepa credit needs CSV and OUTPUT");
  }
  // Required options are checked before the CSV is read, so a usage error never touches the file
  // or the library.
  for (const char* option : {"--msg-id", "--pmt-inf-id", "--initiator", "--name", "--iban"}) {
    if (!call.args.Has(option)) {
      return UsageError(kSepaCommand, console, std::string("sepa credit needs ") + option);
    }
  }
  std::vector<PaymentLine> payments;
  std::vector<std::string> refusals;
  // The file is read before the document is opened, so an unreadable or header-less file opens
  // nothing.
  if (!ReadPaymentFile(console, p[1], &payments, &refusals)) return kExitError;
  auto option = [&](const char* name) {
    // Options not given become empty strings and pass through console.FromUser like the other user
    // text.
    return console.FromUser(call.args.Value(name).value_or(""));
  };
  const int opened = library.VelSepaOpenCredit(
      option("--msg-id").c_str(), option("--pmt-inf-id").c_str(), option("--initiator").c_str(),
      option("--category-purpose").c_str(), option("--name").c_str(), option("--iban").c_str(),
      option("--bic").c_str());
  if (opened == VEL_SEPA_NO_OBJECT || opened == -998) return ReportDataError(console, opened);
  if (opened != VEL_SEPA_OK) {
    console.Error("sepa: sender refused: " + Text(library.VelSepaGetLastError()));
    return kExitInvalid;
  }
  // Counts only the payments the library accepted; this is the figure printed after a successful
  // close.
  int written = 0;
  for (const PaymentLine& pay : payments) {
    const int result = library.VelSepaWriteCredit(
        pay.cents, pay.name.c_str(), pay.iban.c_str(), pay.bic.c_str(), pay.purpose.c_str(),
        pay.end_to_end_id.c_str(), pay.remittance.c_str());
    if (result == VEL_SEPA_OK) {
      ++written;
    } else {
      refusals.push_back("line " + std::to_string(pay.line) + ": " +
                         Text(library.VelSepaGetLastError()));
    }
  }
  // In the order of the file: the lines the reader refused and those the
  // library refused are reported together, by line number.
  std::stable_sort(refusals.begin(), refusals.end(), [](const std::string& a, const std::string& b) {
    return std::strtoul(a.c_str() + 5, nullptr, 10) < std::strtoul(b.c_str() + 5, nullptr, 10);
  });
  for (const std::string& refusal : refusals) console.Error("sepa: " + refusal);
  if (!refusals.empty() && !call.args.Has("--skip-bad")) {
    // Nothing is written: the document goes to the null device.
    library.VelSepaCloseCredit("/dev/null");
    console.Error("sepa: no file written (" + std::to_string(refusals.size()) +
                  " refused lines; --skip-bad writes the others)");
    return kExitInvalid;
  }
  if (library.VelSepaCloseCredit(p[2].c_str()) != VEL_SEPA_OK) {
    console.Error("sepa: " + Text(library.VelSepaGetLastError()));
    return kExitError;
  }
  console.Line("written: " + std::to_string(written) + " payments to " + console.FromUser(p[2]));
  console.Line("submit by: " + Text(library.VelSepaGetActualDueDate()));
  // With --skip-bad and refused lines, the file is written but the exit status stays invalid.
  return refusals.empty() ? kExitValid : kExitInvalid;
}

// The sequence type of a debit line: "auto" (or empty) -1, "auto-last" -2,
// OOFF, FRST, RCUR, FNAL 0 to 3; false for anything else.
bool ParseSequenceType(const std::string& text, int* value) {
  const std::string t = Lower(TrimBlanks(text));
  static const char* kCodes[] = {"ooff", "frst", "rcur", "fnal"};
  for (int i = 0; i < 4; ++i) {
    if (t == kCodes[i]) {
      *value = i;
      return true;
    }
  }
  // An empty value counts as auto, so a CSV without a sequence_type column asks for auto on every
  // line.
  if (t.empty() || t == "auto") {
    *value = VEL_SEPA_SEQ_AUTO;
    return true;
  }
  if (t == "auto-last") {
    *value = VEL_SEPA_SEQ_AUTO_LAST;
    return true;
  }
  return false;
}

int RunDebit(const CommandCall& call) {
  Console& console = call.console;
  const LibraryFunctions& library = call.functions;
  const auto& p = call.args.positionals;
  if (p.size() < 3) return UsageError(kSepaCommand, console, "sepa debit needs CSV and OUTPUT");
  for (const char* option : {"--msg-id", "--initiator", "--name", "--iban", "--creditor-id"}) {
    if (!call.args.Has(option)) {
      return UsageError(kSepaCommand, console, std::string("sepa debit needs ") + option);
    }
  }
  // 0 means no batch store. The temporary database is deleted, and the merge hint printed, only
  // when the client number is above 0.
  int client = 0;
  if (auto text = call.args.Value("--client")) {
    const auto [end, status] = std::from_chars(text->data(), text->data() + text->size(), client);
    if (status != std::errc() || end != text->data() + text->size() || client < 0) {
      return UsageError(kSepaCommand, console, "--client must be 0 or more: " + *text);
    }
  }
  if (auto dir = call.args.Value("--db-dir")) {
    // The store directory is set before the document is opened; a failure stops the command with
    // an error exit.
    if (library.VelSepaSetDbDirectory(console.FromUser(*dir).c_str()) != VEL_SEPA_OK) {
      console.Error("sepa: " + Text(library.VelSepaGetLastError()));
      return kExitError;
    }
  }
  std::vector<PaymentLine> debits;
  std::vector<std::string> refusals;
  if (!ReadPaymentFile(console, p[1], &debits, &refusals)) return kExitError;
  auto option = [&](const char* name) {
    return console.FromUser(call.args.Value(name).value_or(""));
  };
  const int opened = library.VelSepaOpenDebit(
      client, option("--msg-id").c_str(), option("--initiator").c_str(),
      option("--category-purpose").c_str(), option("--name").c_str(), option("--iban").c_str(),
      option("--bic").c_str(), option("--creditor-id").c_str());
  if (opened == VEL_SEPA_NO_OBJECT || opened == -998) return ReportDataError(console, opened);
  if (opened != VEL_SEPA_OK) {
    // The reason is read before closing, so the text reported is the one for the refused open.
    const std::string reason = Text(library.VelSepaGetLastError());
    library.VelSepaCloseDebit("/dev/null");
    console.Error("sepa: creditor refused: " + reason);
    // A document that cannot be opened exits as an error (2); any other refusal of the creditor
    // exits as invalid (1).
    return opened == VEL_SEPA_CANNOT_OPEN ? kExitError : kExitInvalid;
  }
  int written = 0;
  for (const PaymentLine& debit : debits) {
    const std::string where = "line " + std::to_string(debit.line) + ": ";
    int customer = 0;
    int sequence_type = 0;
    // An empty customer stays 0. Anything else must be a whole decimal number, or the line is
    // refused.
    const std::string customer_text(TrimBlanks(debit.customer));
    if (!customer_text.empty()) {
      const auto [end, status] = std::from_chars(
          customer_text.data(), customer_text.data() + customer_text.size(), customer);
      if (status != std::errc() || end != customer_text.data() + customer_text.size()) {
        refusals.push_back(where + "customer \"" + customer_text + "\" is not a number");
        continue;
      }
    }
    // The line is refused before the library sees it, so the library writes nothing for it.
    if (!ParseSequenceType(debit.sequence_type, &sequence_type)) {
      refusals.push_back(where + "sequence type \"" + debit.sequence_type +
                         "\" is not auto, auto-last, OOFF, FRST, RCUR or FNAL");
      continue;
    }
    const int result = library.VelSepaWriteDebit(
        customer, sequence_type, debit.cents, debit.name.c_str(), debit.iban.c_str(),
        debit.bic.c_str(), debit.purpose.c_str(), debit.end_to_end_id.c_str(),
        debit.remittance.c_str(), debit.mandate_id.c_str(), debit.mandate_date.c_str());
    if (result == VEL_SEPA_OK) {
      ++written;
    } else {
      refusals.push_back(where + Text(library.VelSepaGetLastError()));
      // Written into the document but not recorded: the file would be out
      // of step with the batch store.
      if (result == VEL_SEPA_FILE_NOT_OPEN || result == VEL_SEPA_WRITE_ERROR) break;
    }
  }
  std::stable_sort(refusals.begin(), refusals.end(), [](const std::string& a, const std::string& b) {
    return std::strtoul(a.c_str() + 5, nullptr, 10) < std::strtoul(b.c_str() + 5, nullptr, 10);
  });
  for (const std::string& refusal : refusals) console.Error("sepa: " + refusal);
  if (!refusals.empty() && !call.args.Has("--skip-bad")) {
    // Nothing is written, and the debits recorded so far are dropped with
    // the file.
    library.VelSepaCloseDebit("/dev/null");
    // Only a client number above 0 has a temporary database to drop.
    if (client > 0) library.VelSepaDeleteTemp(client);
    console.Error("sepa: no file written (" + std::to_string(refusals.size()) +
                  " refused lines; --skip-bad writes the others)");
    return kExitInvalid;
  }
  if (library.VelSepaCloseDebit(p[2].c_str()) != VEL_SEPA_OK) {
    console.Error("sepa: " + Text(library.VelSepaGetLastError()));
    // A failed close drops the client's temporary database too, just like refused lines.
    if (client > 0) library.VelSepaDeleteTemp(client);
    return kExitError;
  }
  console.Line("written: " + std::to_string(written) + " debits to " + console.FromUser(p[2]));
  console.Line("submit by: " + Text(library.VelSepaGetActualDueDate()));
  // The hint names the client whose temporary database now waits for the bank's answer.
  if (client > 0) {
    console.Line("after the bank accepted the file: velcheck sepa merge " +
                 std::to_string(client) + "; after a rejection: velcheck sepa delete " +
                 std::to_string(client));
  }
  return refusals.empty() ? kExitValid : kExitInvalid;
}

int RunSepaCommand(const CommandCall& call) {
  std::string error;
  // The settings come first for every action, so --bank-days and --bank-hour are in effect before
  // any due date is asked for.
  if (!ApplySettings(call, &error)) return UsageError(kSepaCommand, call.console, error);
  const std::string& action = call.args.positionals[0];
  if (action == "bic") return RunBic(call);
  if (action == "duedate") {
    if (call.args.positionals.size() > 1) {
      return UsageError(kSepaCommand, call.console, "sepa duedate takes no argument");
    }
    return RunDueDate(call);
  }
  if (action == "credit") return RunCredit(call);
  if (action == "debit") return RunDebit(call);
  // The remaining store actions are handed to RunSepaStoreAction.
  if (IsSepaStoreAction(action)) return RunSepaStoreAction(call);
  return UsageError(kSepaCommand, call.console,
                    "ACTION must be bic, duedate, credit, debit, list, merge, delete, export, "
                    "import or show: " + action);
}

// ACTION is required, followed by up to two optional arguments whose meaning depends on the
// action.
constexpr ArgumentDef kSepaArguments[] = {
    {"ACTION"}, {"ARG", ArgumentDef::Kind::kOptional}, {"ARG", ArgumentDef::Kind::kOptional}};
// The second field says whether the option takes a value; only --skip-bad is a plain switch.
constexpr OptionDef kSepaOptions[] = {
    {"--version", true, '\0', "N", "SEPA version 25, 26, 27 or 39 (credit, debit: default 39)"},
    {"--bank-days", true, '\0', "C,S,L", "lead times in bank days (default 0,2,5)"},
    {"--bank-hour", true, '\0', "H", "cut-off hour 0 to 23 (default 12)"},
    {"--msg-id", true, '\0', "ID", "message id"},
    {"--pmt-inf-id", true, '\0', "ID", "credit: payment-information id"},
    {"--initiator", true, '\0', "NAME", "initiating party"},
    {"--name", true, '\0', "NAME", "credit: debtor name; debit: creditor name"},
    {"--iban", true, '\0', "IBAN", "credit: debtor IBAN; debit: creditor IBAN"},
    {"--bic", true, '\0', "BIC", "the sender's BIC (may be left out from version 27)"},
    {"--category-purpose", true, '\0', "CODE", "category purpose"},
    {"--skip-bad", false, '\0', "", "write the file without the refused lines"},
    {"--creditor-id", true, '\0', "ID", "debit: creditor identifier"},
    {"--client", true, '\0', "N", "debit: client number of the batch store (default 0: none)"},
    {"--db-dir", true, '\0', "DIR", "batch store: its directory (default the library's)"},
};

}  // namespace

// Ties together the command name, summary, help text, argument and option tables, the library it
// needs and RunSepaCommand as its runner.
const CommandInfo kSepaCommand = {
    "sepa",
    "SEPA: BIC reachability, due dates, credit-transfer files, batch store.",
    "  sepa bic BIC [SCHEME]   reachable through the SEPA clearer? SCHEME is\n"
    "                          SCT (default), SDD, B2B or COR1\n"
    "  sepa duedate            today's earliest due dates\n"
    "  sepa credit CSV OUTPUT  writes a pain.001 file from CSV, whose header\n"
    "                          names the columns name, iban, amount and\n"
    "                          optionally bic, purpose, end_to_end_id,\n"
    "                          remittance (\";\" or \",\" separated)\n"
    "  sepa debit CSV OUTPUT   writes a pain.008 file from CSV: the credit\n"
    "                          columns and mandate_id, mandate_date\n"
    "                          (yyyy-mm-dd), optionally customer and\n"
    "                          sequence_type (auto, auto-last, OOFF, FRST,\n"
    "                          RCUR, FNAL; default auto, which needs\n"
    "                          --client and a customer)\n"
    "  sepa list               temporary databases of the batch store\n"
    "  sepa merge CLIENT       merges a client's temporary database (bank\n"
    "                          accepted the file); delete CLIENT drops it\n"
    "  sepa export N FILE      database N as text (N > 0 mandates of client\n"
    "                          N, N < 0 temporary database); import N FILE\n"
    "  sepa show CLIENT CUSTOMER  one customer's stored mandate data\n"
    "Every refused line of the CSV is reported with its number; nothing is\n"
    "written unless every line is accepted (or --skip-bad is given).\n"
    "\n"
    "Exit status: 0 reachable, computed or written; 1 not reachable or lines\n"
    "refused; 2 usage error, unreadable file, or no SEPA service.\n",
    kSepaArguments, kSepaOptions, ToolLibrary::kSepa, RunSepaCommand};

}  // namespace vel
