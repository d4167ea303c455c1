/*
 * Runs the "bic-online" command: it reads the proxy and timeout options, passes them to
 * libVelSwift, tests the BIC with VelSwiftTestBic and prints the result with its texts. A positive
 * result is a record count; NOT_FOUND, COUNT_UNKNOWN and every other value map to their own exit
 * status and result name. Data errors are reported before any text is fetched.
 */
#include "tools/velcheck/bic_online_command.h"

#include <string>

#include "VelSwift.h"
#include "tools/velcheck/command.h"
#include "tools/velcheck/connection_options.h"
#include "tools/velcheck/result_codes.h"

namespace vel {

// Any count from 1 up is a find; 0 and every negative code other than the two named ones end as
// kExitError.
int BicOnlineExitStatus(int result) {
  if (result >= 1) return kExitValid;
  if (result == VEL_SWIFT_NOT_FOUND) return kExitInvalid;
  if (result == VEL_SWIFT_COUNT_UNKNOWN) return kExitNoVerdict;
  return kExitError;
}

namespace {

// A null answer from the library becomes the empty string, so the texts can be joined and added to
// JSON.
std::string Text(const char* text) { return text != nullptr ? text : ""; }

// Splits the results exactly as BicOnlineExitStatus does, so the JSON "result" always agrees with
// the exit status.
const char* ResultName(int result) {
  if (result >= 1) return "found";
  if (result == VEL_SWIFT_NOT_FOUND) return "not-found";
  if (result == VEL_SWIFT_COUNT_UNKNOWN) return "count-unknown";
  return "error";
}

int RunBicOnlineCommand(const CommandCall& call) {
  Console& console = call.console;
  const LibraryFunctions& library = call.functions;
  ConnectionOptions connection;
  std::string error;
  // An unreadable proxy or timeout ends as a usage error with the reader's message.
  if (!ReadConnectionOptions(call.args, &connection, &error)) {
    return UsageError(kBicOnlineCommand, console, error);
  }
  const std::string bic = console.FromUser(call.args.positionals[0]);
  if (bic.empty()) return UsageError(kBicOnlineCommand, console, "BIC is empty");

  // The proxy is set only when a host was given, and the timeout only when it is zero or more;
  // otherwise the library's own settings stay as they are.
  if (!connection.proxy_host.empty()) {
    library.VelSwiftSetProxy(connection.proxy_host.c_str(),
                             connection.proxy_port);
  }
  if (connection.timeout >= 0) library.VelSwiftSetTimeout(connection.timeout);
  const int result = library.VelSwiftTestBic(bic.c_str());
  if (IsDataErrorCode(result)) return ReportDataError(console, result);
  const std::string text = Text(library.VelSwiftGetErrorMessage(result));
  const std::string detail = Text(library.VelSwiftGetLastError());

  const int status = BicOnlineExitStatus(result);
  if (console.json()) {
    JsonObject object;
    object.AddLatin1("bic", bic)
        .AddInteger("code", result)
        .AddLatin1("result", ResultName(result))
        .AddLatin1("text", text)
        .AddLatin1("detail", detail);
    console.Json(object);
  } else if (status == kExitError) {
    console.Error("bic-online: " + std::to_string(result) + " " + text);
    console.ErrorDetail("  " + detail);
  } else {
    console.Line(std::to_string(result) + " " + text);
  }
  return status;
}

constexpr ArgumentDef kBicOnlineArguments[] = {{"BIC"}};
// Read by ReadConnectionOptions; both take a value, shown in the help as HOST:PORT and SECONDS.
constexpr OptionDef kBicOnlineOptions[] = {
    {"--proxy", true, '\0', "HOST:PORT", "send the request through this HTTP proxy"},
    {"--timeout", true, '\0', "SECONDS", "give up after this long without an answer"},
};

}  // namespace

// Runs against the Swift library (ToolLibrary::kSwift), not the account-check library the bank
// commands use.
const CommandInfo kBicOnlineCommand = {
    "bic-online",
    "Tests a BIC against the public BIC directory service.",
    "Prints how many records the service knows for BIC, with the text of\n"
    "the result. The service address is built in; VELCHECK_BIC_URL\n"
    "replaces it.\n"
    "\n"
    "Exit status: 0 records found; 1 no record; 3 the service answered, but\n"
    "its count could not be read; 2 usage error, no answer from the service,\n"
    "an answer that cannot be read, or no BIC service.\n",
    kBicOnlineArguments, kBicOnlineOptions, ToolLibrary::kSwift,
    RunBicOnlineCommand};

}  // namespace vel
