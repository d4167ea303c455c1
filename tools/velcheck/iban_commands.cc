/*
 * Runs the "iban", "testiban" and "card" commands. Each runner takes the positional arguments from
 * the CommandCall, converts them with console.FromUser and calls the check library through
 * call.functions. It then prints one JSON object or one text line and returns the exit status.
 * "iban" also checks the bank code and account number locally before it asks the library. It picks
 * a treatment from the options or from a ninth BLZ character and passes that treatment as a suffix
 * on the bank code. The other two commands hand the joined input straight to the library's test
 * call and report the code it returns.
 */
#include "tools/velcheck/iban_commands.h"

#include "base/text_util.h"
#include "tools/velcheck/account_checker.h"
#include "tools/velcheck/command.h"
#include "tools/velcheck/iban_answer.h"
#include "tools/velcheck/library_calls.h"
#include "tools/velcheck/result_codes.h"

namespace vel {

namespace {

// RunIbanCommand reads positionals[0] and positionals[1] without a size check, so it relies on
// both arguments being declared here.
constexpr ArgumentDef kIbanArguments[] = {{"BLZ"}, {"ACCOUNT"}};
// Repeated, so an IBAN typed in groups of four arrives as several arguments; RunTestIbanCommand
// joins them with blanks.
constexpr ArgumentDef kTestIbanArguments[] = {
    {"IBAN", ArgumentDef::Kind::kRepeated}};
// Repeated like the IBAN, but RunCardCommand joins the parts with no separator and then removes
// every blank.
constexpr ArgumentDef kCardArguments[] = {
    {"NUMBER", ArgumentDef::Kind::kRepeated}};

// --rules and --check exclude each other (group 1).
constexpr OptionDef kIbanOptions[] = {
    {"--rules", false, 'r', "",
     "apply the central bank's IBAN rules of the bank: they may\n"
     "replace bank code or account number, refuse the account,\n"
     "and give the BIC to use (printed after the IBAN)",
     1},
    {"--check", false, 'c', "",
     "check the account number first; for banks whose account\n"
     "numbers may carry a sub-account number, decide which\n"
     "reading is meant",
     1},
    {"--paper", false, 'p', "",
     "print the paper form with a blank after every four\ncharacters"},
};

}  // namespace

// The last three entries give the argument and option tables, the library the command needs loaded
// (the check library), and the runner.
const CommandInfo kIbanCommand = {
    "iban",
    "Derives the German IBAN of an account.",
    "A ninth character \"*\" or \"+\" on BLZ selects --rules or --check as well.\n"
    "\n"
    "Without --rules or --check the IBAN is built as it stands, after the\n"
    "tool made sure that BLZ is a bank code of the directory (not deleted)\n"
    "and ACCOUNT a number of one to ten digits that is not zero.\n"
    "\n"
    "Exit status: 0 IBAN derived; 1 refused or invalid input; 2 usage or\n"
    "data error.\n",
    kIbanArguments, kIbanOptions, ToolLibrary::kCheck, RunIbanCommand};

const CommandInfo kTestIbanCommand = {
    "testiban",
    "Tests the check digits of an IBAN of any country.",
    "The IBAN may be written in groups of four (as several arguments or one\n"
    "quoted argument); upper and lower case are alike.\n"
    "\n"
    "Exit status: 0 valid; 1 invalid; 2 usage or data error; 3 no check\n"
    "possible.\n",
    kTestIbanArguments, {}, ToolLibrary::kCheck, RunTestIbanCommand};

const CommandInfo kCardCommand = {
    "card",
    "Tests a payment-card number by issuer prefix, length and check digit.",
    "Blanks between groups of digits are removed before the test.\n"
    "\n"
    "Exit status: 0 valid; 1 invalid; 2 usage or data error; 3 no check\n"
    "known for this number (code 1: no known card family and length).\n",
    kCardArguments, {}, ToolLibrary::kCheck, RunCardCommand};

namespace {

// Concatenates the parts with `separator` between neighbours, e.g. {"DE89","3704"} with " " gives
// "DE89 3704"; an empty span gives an empty string.
std::string Joined(std::span<const std::string> parts, const char* separator) {
  std::string text;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) text += separator;
    text += parts[i];
  }
  return text;
}

// Reports input the tool refuses before asking for an IBAN, with the
// account check's code and text.
int ReportRefusedInput(const LibraryFunctions& library, Console& console, const std::string& blz,
                       const std::string& account, IbanTreatment treatment,
                       int code) {
  // The text comes from the library for the given code, so the caller picks a code whose message
  // describes the refusal.
  const std::string text = LibraryErrorMessage(library, code);
  if (console.json()) {
    JsonObject object;
    object.AddLatin1("blz", blz)
        .AddLatin1("account", account)
        .AddUtf8("treatment", TreatmentName(treatment))
        .AddInteger("code", code)
        .AddLatin1("text", text)
        .AddUtf8("result", "invalid");
    console.Json(object);
  } else {
    console.Line("no IBAN: " + text + " (code " + std::to_string(code) + ")");
  }
  // Every refusal reported here exits with the "invalid" status, whether the form check or the
  // account test produced the code.
  return kExitInvalid;
}

// Prints the answer of a test that gives a code (IBAN or card) and returns
// the exit status.
int ReportTestCode(const LibraryFunctions& library, Console& console, const char* field,
                   const std::string& input, int code) {
  // Data errors are reported before the code is interpreted, so they get the data-error exit
  // status instead of a verdict.
  if (IsDataErrorCode(code)) return ReportDataError(console, code);
  const CodeMeaning meaning = InterpretCode(code);
  const std::string text = LibraryErrorMessage(library, code);
  if (console.json()) {
    JsonObject object;
    object.AddLatin1(field, input)
        .AddInteger("code", code)
        .AddLatin1("text", text)
        .AddUtf8("result", VerdictName(meaning.verdict));
    console.Json(object);
  } else {
    console.Line(text + " (code " + std::to_string(code) + ")");
  }
  // The exit status follows the verdict, which keeps the JSON "result" and the status in
  // agreement.
  return ExitStatusFor(meaning.verdict);
}

}  // namespace

int RunIbanCommand(const CommandCall& call) {
  Console& console = call.console;
  const ParsedArguments& parsed = call.args;
  const LibraryFunctions& library = call.functions;
  // Not const, because a ninth marker character is cut off below.
  std::string blz = console.FromUser(Trim(parsed.positionals[0]));
  const std::string account = console.FromUser(Trim(parsed.positionals[1]));
  IbanTreatment treatment = IbanTreatment::kNone;
  // Without either option the treatment stays kNone, and that value also selects the local account
  // test further down.
  if (parsed.Has("--rules")) treatment = IbanTreatment::kRules;
  if (parsed.Has("--check")) treatment = IbanTreatment::kCheck;
  // For example, "37040044*" has nine characters ending in '*', so it selects kRules and becomes
  // "37040044". A ninth character that repeats the option's choice is accepted.
  if (blz.size() == 9 && (blz[8] == '*' || blz[8] == '+')) {
    const IbanTreatment typed =
        blz[8] == '*' ? IbanTreatment::kRules : IbanTreatment::kCheck;
    if (treatment != IbanTreatment::kNone && treatment != typed) {
      return UsageError(kIbanCommand, console,
                        "the ninth character of BLZ contradicts the option");
    }
    treatment = typed;
    // Dropping the marker lets the form check and the request below see the bare eight-character
    // code.
    blz.resize(8);
  }

  // The derivation itself trusts its input; make sure it gets a bank code
  // and an account number, so that no IBAN is made of anything else.
  if (!IsBankCodeForm(blz)) {
    // A code that fails the bank-code form is refused with code -1, and the library's message for
    // -1 is shown.
    return ReportRefusedInput(library, console, blz, account, treatment, -1);
  }
  // AccountFormCode gives 0 for an acceptable account number; any other value is reported as the
  // refusal code.
  const int form = AccountFormCode(account);
  if (form != 0) {
    return ReportRefusedInput(library, console, blz, account, treatment, form);
  }
  // Only the plain treatment runs the account test first. Codes -3 to -1 refuse the input, data
  // errors abort, and every other code lets the derivation go on.
  if (treatment == IbanTreatment::kNone) {
    // WithDeletionRequest is applied only for this test; the IBAN request below uses the bare bank
    // code.
    const int code = library.VelCheckTestBlzKto(WithDeletionRequest(blz).c_str(),
                                        account.c_str());
    if (IsDataErrorCode(code)) return ReportDataError(console, code);
    if (code >= -3 && code <= -1) {
      return ReportRefusedInput(library, console, blz, account, treatment, code);
    }
  }

  // The treatment reaches the library as a suffix on the bank code, not as a separate argument.
  const std::string request = blz + TreatmentSuffix(treatment);
  // LibraryText turns a null answer into an empty string before InterpretIbanResult sorts the
  // answer into a data error, a refusal or an IBAN. --paper is passed as 1 or 0.
  const IbanAnswer answer = InterpretIbanResult(LibraryText(library.VelCheckGetIban(
      request.c_str(), account.c_str(), parsed.Has("--paper") ? 1 : 0)));
  switch (answer.kind) {
    case IbanAnswer::Kind::kDataError:
      return ReportDataError(console, *answer.code);
    case IbanAnswer::Kind::kRefused: {
      // A refusal that carries a code is described by the library's message for that code;
      // otherwise the refusal string itself is described.
      const std::string text = answer.code ? LibraryErrorMessage(library, *answer.code)
                                           : DescribeIbanRefusal(answer.refusal);
      if (console.json()) {
        JsonObject object;
        object.AddLatin1("blz", blz)
            .AddLatin1("account", account)
            .AddUtf8("treatment", TreatmentName(treatment))
            .AddLatin1("refusal", answer.refusal);
        // "code" appears in the JSON only when the refusal carried one.
        if (answer.code) object.AddInteger("code", *answer.code);
        object.AddLatin1("text", text).AddUtf8("result", "invalid");
        console.Json(object);
      } else {
        console.Line("no IBAN: " + text + " (" + answer.refusal + ")");
      }
      return kExitInvalid;
    }
    case IbanAnswer::Kind::kIban:
      break;
  }
  if (console.json()) {
    JsonObject object;
    object.AddLatin1("blz", blz)
        .AddLatin1("account", account)
        .AddUtf8("treatment", TreatmentName(treatment))
        .AddLatin1("iban", answer.iban);
    // The BIC field is present only when the answer carries one. In text mode an empty BIC prints
    // "(none given)", while JSON keeps the empty string.
    if (answer.bic) object.AddLatin1("bic", *answer.bic);
    object.AddUtf8("result", "valid");
    console.Json(object);
  } else {
    console.Line(answer.iban);
    if (answer.bic) {
      console.Line("BIC: " + (answer.bic->empty() ? std::string("(none given)")
                                                  : *answer.bic));
    }
  }
  return kExitValid;
}

int RunTestIbanCommand(const CommandCall& call) {
  Console& console = call.console;
  const ParsedArguments& parsed = call.args;
  const LibraryFunctions& library = call.functions;
  const std::string iban =
      console.FromUser(Trim(Joined(parsed.positionals, " ")));
  return ReportTestCode(library, console, "iban", iban, library.VelCheckTestIban(iban.c_str()));
}

int RunCardCommand(const CommandCall& call) {
  Console& console = call.console;
  const ParsedArguments& parsed = call.args;
  const LibraryFunctions& library = call.functions;
  // Joining with no separator and then erasing blanks makes "4111 1111" typed as one quoted
  // argument, or as two arguments, both become "41111111".
  std::string number = console.FromUser(Joined(parsed.positionals, ""));
  std::erase(number, ' ');
  return ReportTestCode(library, console, "number", number,
                        library.VelCheckTestCC(number.c_str()));
}

}  // namespace vel
