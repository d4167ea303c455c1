/*
 * Implements the check and bulk commands and their table entries. RunCheckCommand checks one
 * account through the library function directly and prints text or JSON; RunBulkCommand opens the
 * input, wraps the library in a LibraryAccountChecker and lets a BulkProcessor handle the lines.
 * Both add the deletion request to the bank code and end a data error with exit status 2.
 */
#include "tools/velcheck/check_commands.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "base/text_util.h"
#include "tools/velcheck/account_checker.h"
#include "tools/velcheck/bulk_processor.h"
#include "tools/velcheck/command.h"
#include "tools/velcheck/library_calls.h"
#include "tools/velcheck/result_codes.h"

namespace vel {

namespace {

// check takes BLZ and ACCOUNT, bulk an optional FILE; CheckPositionals in command.cc checks these
// before the run function is called.
constexpr ArgumentDef kCheckArguments[] = {{"BLZ"}, {"ACCOUNT"}};
constexpr ArgumentDef kBulkArguments[] = {
    {"FILE", ArgumentDef::Kind::kOptional}};

}  // namespace

const CommandInfo kCheckCommand = {
    "check",
    "Checks an account number at the bank with the bank code BLZ.",
    "Prints the account check's text and code. A bank code that was deleted\n"
    "from the bank directory, or that is announced for deletion, is reported\n"
    "as such (codes -2 and -3, and 100 or 200 added to the code).\n"
    "\n"
    "Exit status: 0 valid; 1 invalid; 2 usage or data error; 3 no check\n"
    "possible at this bank (codes 1 to 4).\n",
    kCheckArguments, {}, ToolLibrary::kCheck, RunCheckCommand};

const CommandInfo kBulkCommand = {
    "bulk",
    "Checks BLZ;ACCOUNT lines of FILE or standard input.",
    "Reads standard input when FILE is missing or \"-\".\n"
    "Writes one line per input line: BLZ;ACCOUNT;CODE;TEXT, or with --json one\n"
    "object with line, blz, account, code, text, result and deletion. Blank\n"
    "lines are skipped; a malformed line (no or several \";\", longer than\n"
    "1024 bytes, a NUL byte) is reported on standard error with its line\n"
    "number, and the run goes on. Input of any length is read in constant\n"
    "memory; answers are flushed whenever the tool waits for more input.\n"
    "\n"
    "Exit status: 2 after a malformed line, a read error or a data error\n"
    "(which stops the run); else 1 when some line was invalid; else 3 when\n"
    "some line had no verdict; else 0.\n",
    kBulkArguments, {}, ToolLibrary::kCheck, RunBulkCommand};


int RunCheckCommand(const CommandCall& call) {
  Console& console = call.console;
  // Indexing relies on ParseCommand having checked the positionals against kCheckArguments;
  // FromUser converts from the terminal's encoding for the library.
  const std::string blz = console.FromUser(Trim(call.args.positionals[0]));
  const std::string account = console.FromUser(Trim(call.args.positionals[1]));
  const int code = call.functions.VelCheckTestBlzKto(
      WithDeletionRequest(blz).c_str(), account.c_str());
  // A data error is reported before any text is fetched and ends with the status ReportDataError
  // returns.
  if (IsDataErrorCode(code)) return ReportDataError(console, code);
  const CodeMeaning meaning = InterpretCode(code);
  const std::string text = LibraryErrorMessage(call.functions, code);
  if (console.json()) {
    JsonObject object;
    object.AddLatin1("blz", blz)
        .AddLatin1("account", account)
        .AddInteger("code", code)
        .AddLatin1("text", text)
        .AddUtf8("result", VerdictName(meaning.verdict))
        .AddUtf8("deletion", DeletionNoticeName(meaning.notice));
    console.Json(object);
  } else {
    console.Line(text + " (code " + std::to_string(code) + ")");
  }
  return ExitStatusFor(meaning.verdict);
}

int RunBulkCommand(const CommandCall& call) {
  Console& console = call.console;
  const ParsedArguments& parsed = call.args;
  int fd = STDIN_FILENO;
  std::string input_name = "standard input";
  // A missing FILE and "-" both mean standard input.
  if (!parsed.positionals.empty() && parsed.positionals[0] != "-") {
    input_name = parsed.positionals[0];
    // O_CLOEXEC keeps the descriptor from being inherited by a child process started later.
    fd = open(input_name.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
      std::fprintf(console.err(), "velcheck: %s: %s\n", input_name.c_str(),
                   std::strerror(errno));
      return kExitError;
    }
  }
  LibraryAccountChecker checker(call.functions);
  BulkProcessor processor(&checker, console.out(), console.err(),
                          console.encoding(), console.json());
  FILE* out = console.out();
  // The reader is given a callback that flushes out; the help text says answers are flushed
  // whenever the tool waits for more input.
  LineReader reader(fd, [out] { std::fflush(out); });
  const BulkTotals totals = processor.Run(&reader, input_name);
  // Only a descriptor opened here is closed; standard input stays open.
  if (fd != STDIN_FILENO) close(fd);
  // The data-directory note follows the processor's own error report.
  if (totals.data_error) PrintDataDirectoryNote(console);
  return BulkProcessor::ExitStatus(totals);
}

}  // namespace vel
