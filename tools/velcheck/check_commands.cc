#include "tools/velcheck/check_commands.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <utility>

#include "base/text_util.h"
#include "tools/velcheck/account_checker.h"
#include "tools/velcheck/bulk_processor.h"
#include "tools/velcheck/command.h"
#include "tools/velcheck/library_calls.h"
#include "tools/velcheck/result_codes.h"

namespace vel {

namespace {

constexpr ArgumentDef kCheckArguments[] = {{"BLZ"}, {"ACCOUNT"}};
constexpr ArgumentDef kBulkArguments[] = {
    {"FILE", ArgumentDef::Kind::kOptional}};
constexpr OptionDef kBulkOptions[] = {
    {"--delimiter", true, 'd', "CHAR", "the field delimiter (default \";\"; \"tab\" for a tab)"},
    {"--blz-column", true, '\0', "N", "the column of the bank code (default 1)"},
    {"--account-column", true, '\0', "N",
     "the column of the account number (default 2)"},
    {"--header", false, '\0', "", "the first line names the columns"},
    {"--json-array", false, '\0', "",
     "one JSON document (an array of the objects) instead of\none object per line"},
};

// A column number 1..1000, or nullopt.
std::optional<size_t> ColumnNumber(const std::string& text) {
  if (text.empty() || text.size() > 4) return std::nullopt;
  size_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<size_t>(c - '0');
  }
  if (value < 1 || value > 1000) return std::nullopt;
  return value;
}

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
    "Checks the bank codes and account numbers of a CSV file or standard input.",
    "Reads standard input when FILE is missing or \"-\". Each line is a CSV\n"
    "record (RFC 4180 quoting: \"...\" around a field, \"\" inside for a quote;\n"
    "a record spans one line) with the bank code and the account number in\n"
    "the columns given; other columns may hold anything.\n"
    "\n"
    "Writes one line for every input line, in order, with its line number:\n"
    "LINE;BLZ;ACCOUNT;CODE;TEXT; \"LINE;;;;\" for a blank line,\n"
    "\"LINE;;;;PROBLEM\" for a malformed one (too few columns, an open quote,\n"
    "longer than 1024 bytes, a NUL byte), which is also reported on standard\n"
    "error, and the run goes on. With --json one object per line (line, blz,\n"
    "account, code, text, result, deletion; result \"blank\", \"error\" or\n"
    "\"header\" for the other lines); with --json-array one JSON document.\n"
    "Input of any length is read in constant memory; answers are flushed\n"
    "whenever the tool waits for more input.\n"
    "\n"
    "Exit status: 2 after a malformed line, a read error or a data error\n"
    "(which stops the run); else 1 when some line was invalid; else 3 when\n"
    "some line had no verdict; else 0.\n",
    kBulkArguments, kBulkOptions, ToolLibrary::kCheck, RunBulkCommand};


int RunCheckCommand(const CommandCall& call) {
  Console& console = call.console;
  const std::string blz = console.FromUser(Trim(call.args.positionals[0]));
  const std::string account = console.FromUser(Trim(call.args.positionals[1]));
  const int code = call.functions.VelCheckTestBlzKto(
      WithDeletionRequest(blz).c_str(), account.c_str());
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
  BulkOptions options;
  options.header = parsed.Has("--header");
  if (parsed.Has("--json-array")) {
    options.output = BulkOptions::Output::kJsonArray;
  } else if (console.json()) {
    options.output = BulkOptions::Output::kJsonLines;
  }
  if (const std::optional<std::string> delimiter = parsed.Value("--delimiter")) {
    if (*delimiter == "tab" || *delimiter == "\\t") {
      options.format.delimiter = '\t';
    } else if (delimiter->size() == 1 && (*delimiter)[0] != '"') {
      options.format.delimiter = (*delimiter)[0];
    } else {
      return UsageError(kBulkCommand, console,
                        "--delimiter takes one character (not '\"') or \"tab\"");
    }
  }
  for (const auto& [name, column] :
       {std::pair{"--blz-column", &options.format.blz_column},
        std::pair{"--account-column", &options.format.account_column}}) {
    if (const std::optional<std::string> value = parsed.Value(name)) {
      const std::optional<size_t> number = ColumnNumber(*value);
      if (!number) {
        return UsageError(kBulkCommand, console,
                          std::string(name) + " takes a column number from 1 to 1000");
      }
      *column = *number;
    }
  }
  if (options.format.blz_column == options.format.account_column) {
    return UsageError(kBulkCommand, console,
                      "bank code and account number need two different columns");
  }
  int fd = STDIN_FILENO;
  std::string input_name = "standard input";
  if (!parsed.positionals.empty() && parsed.positionals[0] != "-") {
    input_name = parsed.positionals[0];
    fd = open(input_name.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
      std::fprintf(console.err(), "velcheck: %s: %s\n", input_name.c_str(),
                   std::strerror(errno));
      return kExitError;
    }
  }
  LibraryAccountChecker checker(call.functions);
  BulkProcessor processor(&checker, console.out(), console.err(),
                          console.encoding(), options);
  processor.set_json_tail(console.json_tail());
  FILE* out = console.out();
  LineReader reader(fd, [out] { std::fflush(out); });
  const BulkTotals totals = processor.Run(&reader, input_name);
  if (fd != STDIN_FILENO) close(fd);
  if (totals.data_error) PrintDataDirectoryNote(console);
  return BulkProcessor::ExitStatus(totals);
}

}  // namespace vel
