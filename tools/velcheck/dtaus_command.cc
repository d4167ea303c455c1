#include "tools/velcheck/dtaus_command.h"

#include <langinfo.h>

#include <cstring>
#include <fstream>
#include <string>
#include <string_view>

#include "VelDtaus.h"

namespace vel {

namespace {

constexpr const char kUsage[] =
    "usage: velcheck dtaus check FILE\n"
    "  Checks the DTAUS file FILE: tests the payee account of every payment,\n"
    "  lists the refused ones (also written to FILE with the extension\n"
    "  .out) and prints the number of payments and the check sums.\n"
    "  Exit status: 0 all accounts valid, 1 accounts refused or the file\n"
    "  ends inside a record, 2 usage error or file not readable.\n";

// The no-service answer of the libraries.
constexpr int kNoService = -999;

bool LocaleIsUtf8() {
  const char* codeset = nl_langinfo(CODESET);
  if (codeset == nullptr) return false;
  std::string name;
  for (const char* p = codeset; *p != '\0'; ++p) {
    if (*p != '-') name.push_back(static_cast<char>(*p >= 'a' && *p <= 'z' ? *p - 32 : *p));
  }
  return name == "UTF8";
}

// A Latin-1 text of the library as the terminal shows it.
std::string ForTerminal(std::string_view latin1, bool utf8) {
  if (!utf8) return std::string(latin1);
  std::string result;
  result.reserve(latin1.size());
  for (char c : latin1) {
    const unsigned char byte = static_cast<unsigned char>(c);
    if (byte < 0x80) {
      result.push_back(c);
    } else {
      result.push_back(static_cast<char>(0xC0 | (byte >> 6)));
      result.push_back(static_cast<char>(0x80 | (byte & 0x3F)));
    }
  }
  return result;
}

std::string Text(const char* text) { return text != nullptr ? text : ""; }

// Runs a query ("*A" to "*D") and returns its value.
std::string Query(const DtausFunctions& functions, const char* query) {
  functions.check_file(query);
  return Text(functions.get_last_error());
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

int RunDtausCommand(int argc, char** argv, FILE* out, FILE* err) {
  const DtausFunctions library{&VelDtausCheckFile, &VelDtausGetLastError,
                               &VelDtausGetErrorMessage};
  return RunDtausCommand(argc, argv, out, err, library);
}

int RunDtausCommand(int argc, char** argv, FILE* out, FILE* err,
                    const DtausFunctions& functions) {
  for (int i = 1; i < argc; ++i) {
    if (argv[i] != nullptr &&
        (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0)) {
      std::fputs(kUsage, out);
      return 0;
    }
  }
  if (argc < 2 || argv[1] == nullptr || std::strcmp(argv[1], "check") != 0) {
    std::fprintf(err, "dtaus: %s\n%s",
                 argc < 2 ? "the subcommand is missing" : "unknown subcommand", kUsage);
    return 2;
  }
  if (argc != 3 || argv[2] == nullptr || argv[2][0] == '\0') {
    std::fprintf(err, "dtaus: %s\n%s",
                 argc < 3 ? "FILE is missing" : "check takes one FILE", kUsage);
    return 2;
  }
  const std::string file = argv[2];
  if (file.size() == 2 && file[0] == '*') {
    // The library reads such names as queries; a file of that name is
    // reachable as "./*A".
    std::fprintf(err, "dtaus: \"%s\" names a query, not a file; use \"./%s\"\n%s",
                 file.c_str(), file.c_str(), kUsage);
    return 2;
  }
  const bool utf8 = LocaleIsUtf8();

  const int result = functions.check_file(file.c_str());
  const std::string detail = Text(functions.get_last_error());
  if (result == kNoService) {
    std::fputs("dtaus: no data package with the DTAUS service is loaded\n", err);
    return 2;
  }
  if (result == VEL_DTAUS_CANNOT_OPEN) {
    std::fprintf(err, "dtaus: cannot open %s: %s\n", file.c_str(),
                 ForTerminal(detail, utf8).c_str());
    return 2;
  }
  if (result < 0 && result != VEL_DTAUS_INCOMPLETE_FILE) {
    std::fprintf(err, "dtaus: %s: %d (%s)\n", file.c_str(), result,
                 ForTerminal(Text(functions.get_error_message(result)), utf8).c_str());
    return 2;
  }

  std::fprintf(out, "file: %s\n", file.c_str());
  std::fprintf(out, "result: %d (%s)\n", result, ForTerminal(detail, utf8).c_str());
  // The error list was written by this check when records were refused.
  const bool list_written =
      result > 0 || (result == VEL_DTAUS_INCOMPLETE_FILE &&
                     detail.find(" Fehler in ") != std::string::npos);
  if (list_written) {
    std::ifstream list(DtausErrorListName(file), std::ios::binary);
    std::string line;
    while (std::getline(list, line)) {
      std::fprintf(out, "refused: %s\n", ForTerminal(line, utf8).c_str());
    }
  }
  const std::string count = Query(functions, "*A");
  const std::string amount = Query(functions, "*B");
  const std::string accounts = Query(functions, "*C");
  const std::string bank_codes = Query(functions, "*D");
  std::fprintf(out, "records: %s\n", count.c_str());
  std::fprintf(out, "amount sum: %s\n", amount.c_str());
  std::fprintf(out, "account sum: %s\n", accounts.c_str());
  std::fprintf(out, "bank code sum: %s\n", bank_codes.c_str());
  return result == 0 ? 0 : 1;
}

}  // namespace vel
