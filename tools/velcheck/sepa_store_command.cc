// The batch-store actions of "velcheck sepa", through libVelSepa:
//
//   sepa list                 temporary databases ("client:records")
//   sepa merge CLIENT         folds the client's temporary database into its
//                             mandate database (after the bank accepted)
//   sepa delete CLIENT        drops it (after the bank rejected)
//   sepa export N FILE        database N as text lines (N > 0 mandates of
//                             client N, N < 0 temporary database of -N)
//   sepa import N FILE        replaces database N with text lines
//   sepa show CLIENT CUSTOMER one customer's record of the mandate database
//
// The directory is --db-dir (default the library's).
#include <charconv>
#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>

#include "VelSepa.h"
#include "tools/velcheck/command.h"
#include "tools/velcheck/sepa_command.h"

namespace vel {

namespace {

// Turns a null library string into "" so it can be concatenated safely.
std::string Text(const char* text) { return text != nullptr ? text : ""; }

// Accepts only a full decimal int, with an optional minus and no spaces or '+'. For example, "-1"
// gives -1, but "12a" fails because end stops before the 'a'.
bool ParseNumber(const std::string& text, int* value) {
  const auto [end, status] = std::from_chars(text.data(), text.data() + text.size(), *value);
  return status == std::errc() && end == text.data() + text.size();
}

// The library's answer as the tool's exit status, with its text.
int Report(const CommandCall& call, int result, const std::string& done) {
  // Data errors go to ReportDataError. Any other failure prints the library's last error with its
  // code, and the done text is printed only on success.
  if (result == VEL_SEPA_NO_OBJECT || result == -998) {
    return ReportDataError(call.console, result);
  }
  if (result != VEL_SEPA_OK) {
    call.console.Error("sepa: " + Text(call.functions.VelSepaGetLastError()) + " (" +
                       std::to_string(result) + ")");
    // A missing file is reported as invalid input, apart from other library errors.
    return result == VEL_SEPA_FILE_NOT_FOUND ? kExitInvalid : kExitError;
  }
  call.console.Line(done);
  return kExitValid;
}

// One exported line shown field by field (columns of the text line).
void ShowLine(const CommandCall& call, const std::string& line) {
  struct Field {
    const char* name;
    size_t at, width;
  };
  // Offsets and widths of the fixed-width text record, the same columns the test's StoreLine
  // fills.
  static const Field kFields[] = {
      {"customer", 0, 10},  {"mandate_id", 10, 35},     {"creditor_name", 45, 70},
      {"creditor_id", 115, 35}, {"iban", 150, 34},     {"bic", 184, 11},
      {"end_to_end_id", 195, 35}, {"sequence_type", 230, 1}, {"date", 231, 10}};
  static const char* kSequenceTypes[] = {"OOFF", "FRST", "RCUR", "FNAL"};
  JsonObject object;
  for (const Field& f : kFields) {
    std::string value = line.substr(f.at, f.width);
    while (!value.empty() && value.back() == ' ') value.pop_back();
    // Only the one-column sequence type can match. Digits 0 to 3 index kSequenceTypes, so '1'
    // becomes FRST; any other character is shown as it is.
    if (f.width == 1 && value.size() == 1 && value[0] >= '0' && value[0] <= '3') {
      value = kSequenceTypes[value[0] - '0'];
    }
    // In JSON mode the fields are collected and printed as one object after the loop; otherwise
    // each field gets its own line.
    if (call.console.json()) {
      object.AddLatin1(f.name, value);
    } else {
      call.console.Line(std::string(f.name) + ": " + value);
    }
  }
  if (call.console.json()) call.console.Json(object);
}

int RunShow(const CommandCall& call, int client, int customer) {
  // The library writes only to a named file, so the database is exported to a unique scratch file.
  // The descriptor is closed and the file is always removed once it has been read.
  char scratch[] = "/tmp/velcheck_sepa_show_XXXXXX";
  const int fd = ::mkstemp(scratch);
  if (fd < 0) {
    call.console.Error("sepa: cannot create a scratch file");
    return kExitError;
  }
  ::close(fd);
  const int result = call.functions.VelSepaExportToFile(client, scratch);
  if (result != VEL_SEPA_OK) {
    std::remove(scratch);
    return Report(call, result, "");
  }
  std::ifstream in(scratch, std::ios::binary);
  std::string line;
  bool found = false;
  // The found check comes before getline, so the loop stops with line still holding the matching
  // record for ShowLine.
  while (!found && std::getline(in, line)) {
    int kunde = 0;
    // The customer is the first 10 columns, right-padded with spaces. The padding is trimmed
    // before parsing, and lines that do not parse never match.
    std::string head = line.substr(0, 10);
    while (!head.empty() && head.back() == ' ') head.pop_back();
    found = ParseNumber(head, &kunde) && kunde == customer;
  }
  std::remove(scratch);
  if (!found) {
    call.console.Error("sepa: customer " + std::to_string(customer) +
                       " is not in the mandate database of client " + std::to_string(client));
    return kExitInvalid;
  }
  ShowLine(call, line);
  return kExitValid;
}

}  // namespace

bool IsSepaStoreAction(const std::string& action) {
  return action == "list" || action == "merge" || action == "delete" || action == "export" ||
         action == "import" || action == "show";
}

int RunSepaStoreAction(const CommandCall& call) {
  const LibraryFunctions& library = call.functions;
  const auto& p = call.args.positionals;
  const std::string& action = p[0];
  // The directory is set before the argument count is checked, so it applies to every action and a
  // failure to set it ends the run.
  if (auto dir = call.args.Value("--db-dir")) {
    const int set = library.VelSepaSetDbDirectory(call.console.FromUser(*dir).c_str());
    if (set != VEL_SEPA_OK) return Report(call, set, "");
  }
  // The counts include the action itself. For example, "export 1 FILE" has 3 positionals, and the
  // message says 2 arguments.
  const size_t wanted = action == "list" ? 1 : (action == "merge" || action == "delete") ? 2 : 3;
  if (p.size() != wanted) {
    return UsageError(kSepaCommand, call.console,
                      "sepa " + action + " takes " + std::to_string(wanted - 1) + " arguments");
  }
  if (action == "list") {
    const std::string list = Text(library.VelSepaGetTempList());
    // The list call reports failure as the text "-999" or "-998" instead of a list, so those two
    // texts are turned back into codes.
    if (list == "-999" || list == "-998") {
      return ReportDataError(call.console, list == "-999" ? -999 : -998);
    }
    if (call.console.json()) {
      JsonObject object;
      object.AddLatin1("temporary", list);
      call.console.Json(object);
    } else {
      call.console.Line(list.empty() ? "no temporary databases" : list);
    }
    return kExitValid;
  }
  int number = 0;
  if (!ParseNumber(p[1], &number)) {
    return UsageError(kSepaCommand, call.console, "not a number: " + p[1]);
  }
  if (action == "merge") {
    return Report(call, library.VelSepaMergeTemp(number),
                  "merged the temporary database of client " + p[1]);
  }
  if (action == "delete") {
    return Report(call, library.VelSepaDeleteTemp(number),
                  "deleted the temporary database of client " + p[1]);
  }
  if (action == "show") {
    int customer = 0;
    // Show needs a positive client, because it exports the mandate database N, and a negative N
    // would select a temporary database.
    if (!ParseNumber(p[2], &customer) || number <= 0) {
      return UsageError(kSepaCommand, call.console, "sepa show needs CLIENT > 0 and CUSTOMER");
    }
    return RunShow(call, number, customer);
  }
  // The file name goes through FromUser before reaching the library, while the messages echo it as
  // the user typed it.
  const std::string file = call.console.FromUser(p[2]);
  if (action == "export") {
    return Report(call, library.VelSepaExportToFile(number, file.c_str()),
                  "exported database " + p[1] + " to " + p[2]);
  }
  // Import is the only action left, because every other action has returned by this point.
  return Report(call, library.VelSepaImportFromFile(number, file.c_str()),
                "imported " + p[2] + " into database " + p[1]);
}

}  // namespace vel
