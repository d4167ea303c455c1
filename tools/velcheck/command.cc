#include "tools/velcheck/command.h"

#include <vector>

#include "tools/velcheck/library_calls.h"
#include "tools/velcheck/result_codes.h"

namespace vel {

namespace {

constexpr OptionDef kCommonOptions[] = {
    {"--json", false, '\0'},
    {"--help", false, 'h'},
};

std::string& DataDirectoryNote() {
  static std::string note;
  return note;
}

void PrintSynopsis(const CommandInfo& info, FILE* out) {
  std::fprintf(out, "usage: velcheck %.*s %.*s\n",
               static_cast<int>(info.name.size()), info.name.data(),
               static_cast<int>(info.synopsis.size()), info.synopsis.data());
}

}  // namespace

void PrintCommandHelp(const CommandInfo& info, FILE* out) {
  PrintSynopsis(info, out);
  std::fprintf(out, "\n%.*s\n", static_cast<int>(info.summary.size()),
               info.summary.data());
  if (!info.details.empty()) {
    std::fprintf(out, "\n%.*s", static_cast<int>(info.details.size()),
                 info.details.data());
  }
  std::fputs(
      "\nCommon options:\n"
      "  --json       one JSON object per line (UTF-8) instead of text\n"
      "  --data DIR   use the data packages in DIR\n"
      "  -h, --help   this help\n",
      out);
}

bool PrepareCommand(const CommandInfo& info, std::span<const std::string> args,
                    std::span<const OptionDef> own_options,
                    size_t min_positionals, size_t max_positionals,
                    Console& console, ParsedArguments* parsed, int* status) {
  std::vector<OptionDef> known(own_options.begin(), own_options.end());
  known.insert(known.end(), std::begin(kCommonOptions), std::end(kCommonOptions));
  std::string error;
  if (!ParseArguments(args, known, ParseMode::kAll, parsed, &error)) {
    console.Error(error);
    PrintSynopsis(info, console.err());
    *status = kExitError;
    return false;
  }
  if (parsed->Has("--help")) {
    PrintCommandHelp(info, console.out());
    *status = kExitValid;
    return false;
  }
  if (parsed->Has("--json")) console.set_json(true);
  const size_t count = parsed->positionals.size();
  if (count < min_positionals || count > max_positionals) {
    console.Error(count < min_positionals ? "missing argument"
                                          : "too many arguments");
    PrintSynopsis(info, console.err());
    *status = kExitError;
    return false;
  }
  return true;
}

int ReportDataError(Console& console, int code) {
  const std::string text = LibraryErrorMessage(code);
  if (console.json()) {
    JsonObject object;
    object.AddInteger("code", code).AddLatin1("text", text).AddUtf8("result",
                                                                    "error");
    console.Json(object);
  }
  console.Error(text);
  PrintDataDirectoryNote(console);
  return kExitError;
}

void PrintDataDirectoryNote(const Console& console) {
  if (DataDirectoryNote().empty()) return;
  std::fprintf(console.err(), "velcheck: %s\n", DataDirectoryNote().c_str());
}

void SetDataDirectoryNote(std::string note) {
  DataDirectoryNote() = std::move(note);
}

}  // namespace vel
