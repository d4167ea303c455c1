/*
 * Runs the "dtaus" command: checks a DTAUS file through the DTAUS library. Failures are sorted by
 * result code into separate messages. The refused records are printed from the error list the
 * library writes next to the file. The library is then queried for the count and the sums. Queries
 * use VelDtausCheckFile with "*A" to "*D", and their answers come back through
 * VelDtausGetLastError.
 */
#include "tools/velcheck/dtaus_command.h"

#include <fstream>
#include <string>

#include "VelDtaus.h"
#include "tools/velcheck/command.h"
#include "tools/velcheck/result_codes.h"

namespace vel {

namespace {

// Library texts may be null; null becomes "".
std::string Text(const char* text) { return text != nullptr ? text : ""; }

// Runs a query ("*A" to "*D") and returns its value.
std::string Query(const LibraryFunctions& library, const char* query) {
  // The return code of a query is not used; only the text that VelDtausGetLastError leaves behind
  // matters.
  library.VelDtausCheckFile(query);
  return Text(library.VelDtausGetLastError());
}

}  // namespace

// Examples: "pay.txt" gives "pay.out". "dir.d/pay" has its only dot before the last slash and
// gives "dir.d/pay.out". "pay.out" gives "pay.out.out", so the list does not share the input's
// name.
std::string DtausErrorListName(const std::string& file_name) {
  const size_t slash = file_name.find_last_of('/');
  const size_t dot = file_name.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
    return file_name + ".out";
  }
  if (file_name.compare(dot, std::string::npos, ".out") == 0) return file_name + ".out";
  return file_name.substr(0, dot) + ".out";
}

namespace {

int RunDtausCommand(const CommandCall& call) {
  Console& console = call.console;
  const LibraryFunctions& library = call.functions;
  // Index 0 is the word "check" of kDtausArguments, and index 1 is FILE.
  const std::string& file = call.args.positionals[1];
  if (file.empty()) return UsageError(kDtausCommand, console, "FILE is empty");
  // Any two-character name starting with '*' is refused, because the library would answer it as a
  // query instead of reading a file.
  if (file.size() == 2 && file[0] == '*') {
    // The library reads such names as queries; a file of that name is
    // reachable as "./*A".
    return UsageError(kDtausCommand, console,
                      "dtaus: \"" + file + "\" names a query, not a file; use \"./" +
                          file + "\"");
  }

  const int result = library.VelDtausCheckFile(file.c_str());
  // The detail is taken right away, because the queries below overwrite the library's last error
  // text.
  const std::string detail = Text(library.VelDtausGetLastError());
  // This code is tested before the other negative results, so a missing data package gets its own
  // message and the note about the data directory.
  if (result == kNoDataPackageCode) {
    console.Error("dtaus: no data package with the DTAUS service is loaded");
    PrintDataDirectoryNote(console);
    return kExitError;
  }
  if (result == VEL_DTAUS_CANNOT_OPEN) {
    console.Error("dtaus: cannot open " + console.FromUser(file) + ": " + detail);
    return kExitError;
  }
  // Negative results are failures, except an incomplete file, which still gets its results and the
  // totals printed.
  if (result < 0 && result != VEL_DTAUS_INCOMPLETE_FILE) {
    console.Error("dtaus: " + console.FromUser(file) + ": " +
                  std::to_string(result) + " (" +
                  Text(library.VelDtausGetErrorMessage(result)) + ")");
    return kExitError;
  }

  // The file name is printed as typed, because it is already in the terminal's encoding. The
  // library's detail is Latin-1 and goes through Line.
  std::fprintf(console.out(), "file: %s\n", file.c_str());
  console.Line("result: " + std::to_string(result) + " (" + detail + ")");
  // The error list was written by this check when records were refused.
  const bool list_written =
      result > 0 || (result == VEL_DTAUS_INCOMPLETE_FILE &&
                     detail.find(" Fehler in ") != std::string::npos);
  // For an incomplete file, the list counts as written only when the detail contains " Fehler in
  // ". If the list cannot be opened, the loop reads nothing.
  if (list_written) {
    std::ifstream list(DtausErrorListName(file), std::ios::binary);
    std::string line;
    while (std::getline(list, line)) console.Line("refused: " + line);
  }
  // The queries run after the check of FILE, and each one replaces the last error text that the
  // next reads.
  const std::string count = Query(library, "*A");
  const std::string amount = Query(library, "*B");
  const std::string accounts = Query(library, "*C");
  const std::string bank_codes = Query(library, "*D");
  console.Line("records: " + count);
  console.Line("amount sum: " + amount);
  console.Line("account sum: " + accounts);
  console.Line("bank code sum: " + bank_codes);
  // 0 is valid; a positive result or an incomplete file is invalid, as the help text states.
  return result == 0 ? kExitValid : kExitInvalid;
}

constexpr ArgumentDef kDtausArguments[] = {
    {"check", ArgumentDef::Kind::kWord}, {"FILE"}};

}  // namespace

// ToolLibrary::kDtaus selects the library that provides the VelDtaus functions used above.
const CommandInfo kDtausCommand = {
    "dtaus",
    "Checks a DTAUS file.",
    "Tests the payee account of every payment of FILE, lists the refused\n"
    "ones (also written to FILE with the extension .out) and prints the\n"
    "number of payments and the check sums.\n"
    "\n"
    "Exit status: 0 all accounts valid; 1 accounts refused or the file ends\n"
    "inside a record; 2 usage error, file not readable, or no DTAUS service.\n",
    kDtausArguments, {}, ToolLibrary::kDtaus, RunDtausCommand};

}  // namespace vel
