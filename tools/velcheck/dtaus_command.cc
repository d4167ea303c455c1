#include "tools/velcheck/dtaus_command.h"

#include <fstream>
#include <string>
#include <vector>

#include "VelDtaus.h"
#include "tools/velcheck/command.h"
#include "tools/velcheck/dtaus_frame.h"
#include "tools/velcheck/result_codes.h"

namespace vel {

namespace {

std::string Text(const char* text) { return text != nullptr ? text : ""; }

// Runs a query ("*A" to "*D") and returns its value.
std::string Query(const LibraryFunctions& library, const char* query) {
  library.VelDtausCheckFile(query);
  return Text(library.VelDtausGetLastError());
}

}  // namespace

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
  const std::string& file = call.args.positionals[1];
  if (file.empty()) return UsageError(kDtausCommand, console, "FILE is empty");
  if (file.size() == 2 && file[0] == '*') {
    // The library reads such names as queries; a file of that name is
    // reachable as "./*A".
    return UsageError(kDtausCommand, console,
                      "dtaus: \"" + file + "\" names a query, not a file; use \"./" +
                          file + "\"");
  }

  const int result = library.VelDtausCheckFile(file.c_str());
  const std::string detail = Text(library.VelDtausGetLastError());
  if (result == kNoDataPackageCode) {
    console.Error("dtaus: no data package with the DTAUS service is loaded");
    PrintDataDirectoryNote(console);
    return kExitError;
  }
  if (result == VEL_DTAUS_CANNOT_OPEN) {
    console.Error("dtaus: cannot open " + console.FromUser(file) + ": " + detail);
    return kExitError;
  }
  if (result < 0 && result != VEL_DTAUS_INCOMPLETE_FILE) {
    console.Error("dtaus: " + console.FromUser(file) + ": " +
                  std::to_string(result) + " (" +
                  Text(library.VelDtausGetErrorMessage(result)) + ")");
    return kExitError;
  }

  // The error list was written by this check when records were refused.
  const bool list_written =
      result > 0 || (result == VEL_DTAUS_INCOMPLETE_FILE &&
                     detail.find(" Fehler in ") != std::string::npos);
  const std::string list_name = DtausErrorListName(file);
  std::vector<std::string> refused;
  if (list_written) {
    std::ifstream list(list_name, std::ios::binary);
    std::string line;
    while (std::getline(list, line)) refused.push_back(line);
  }
  DtausRecomputed sums;
  sums.count = Query(library, "*A");
  sums.amount = Query(library, "*B");
  sums.account_sum = Query(library, "*C");
  sums.bank_code_sum = Query(library, "*D");
  // The library checks the payments; the tool adds the frame: A record
  // first, E record last, and the E record's count and sums.
  std::vector<std::string> faults;
  if (result >= 0) faults = DtausFileFrameFaults(file, sums);
  const bool valid = result == 0 && faults.empty();

  if (console.json()) {
    std::string joined_faults;
    for (const std::string& fault : faults) {
      if (!joined_faults.empty()) joined_faults += "; ";
      joined_faults += fault;
    }
    JsonObject object;
    object.AddUtf8("file", file)
        .AddInteger("code", result)
        .AddLatin1("text", detail)
        .AddInteger("refused", static_cast<int64_t>(refused.size()));
    if (list_written) object.AddUtf8("error_list", list_name);
    object.AddLatin1("records", sums.count)
        .AddLatin1("amount_sum", sums.amount)
        .AddLatin1("account_sum", sums.account_sum)
        .AddLatin1("bank_code_sum", sums.bank_code_sum)
        .AddUtf8("faults", joined_faults)
        .AddUtf8("result", valid ? "valid" : "invalid");
    console.Json(object);
    return valid ? kExitValid : kExitInvalid;
  }
  std::fprintf(console.out(), "file: %s\n", file.c_str());
  console.Line("result: " + std::to_string(result) + " (" + detail + ")");
  for (const std::string& line : refused) console.Line("refused: " + line);
  if (list_written) std::fprintf(console.out(), "error list: %s\n", list_name.c_str());
  for (const std::string& fault : faults) console.Line("fault: " + fault);
  console.Line("records: " + sums.count);
  console.Line("amount sum: " + sums.amount);
  console.Line("account sum: " + sums.account_sum);
  console.Line("bank code sum: " + sums.bank_code_sum);
  return valid ? kExitValid : kExitInvalid;
}

constexpr ArgumentDef kDtausArguments[] = {
    {"check", ArgumentDef::Kind::kWord}, {"FILE"}};

}  // namespace

const CommandInfo kDtausCommand = {
    "dtaus",
    "Checks a DTAUS file.",
    "Tests the payee account of every payment of FILE, lists the refused\n"
    "ones (also written to FILE with the extension .out, whose name is\n"
    "printed as \"error list:\") and prints the number of payments and the\n"
    "check sums. A file that does not start with an A record, does not end\n"
    "with an E record, holds no record, or whose E record's count or sums\n"
    "differ from those of its C records is a fault (\"fault:\" lines).\n"
    "\n"
    "Exit status: 0 all accounts valid and no fault; 1 accounts refused, a\n"
    "fault, or the file ends inside a record; 2 usage error, file not\n"
    "readable, or no DTAUS service.\n",
    kDtausArguments, {}, ToolLibrary::kDtaus, RunDtausCommand};

}  // namespace vel
