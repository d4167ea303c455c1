/*
 * Writes the manual page and the bash completion from the command registry. AllCommands supplies
 * each command, and its help text is captured by running PrintCommandHelp into an in-memory
 * stream, so the man page shows exactly what help prints. RoffLiteral escapes that text for a
 * no-fill block, and OptionWords gathers the words completed after each command. Both printers
 * write straight to the FILE they are given.
 */
#include "tools/velcheck/help_documents.h"

#include <cstdlib>
#include <string_view>

#include "tools/velcheck/command.h"

namespace vel {

namespace {

// What PrintCommandHelp writes for `info`.
std::string CommandHelpText(const CommandInfo& info) {
  char* buffer = nullptr;
  size_t size = 0;
  // open_memstream allocates the buffer itself; the caller frees it after closing. If the stream
  // cannot be opened, the help text is empty.
  FILE* stream = open_memstream(&buffer, &size);
  if (stream == nullptr) return "";
  PrintCommandHelp(info, stream);
  // Closing flushes, and only then do buffer and size hold the whole text.
  std::fclose(stream);
  std::string text(buffer, size);
  std::free(buffer);
  return text;
}

// `text` as lines of a roff block shown as written: backslashes doubled
// as "\e", a line that would start a request protected with "\&".
std::string RoffLiteral(std::string_view text) {
  std::string roff;
  bool line_start = true;
  for (char c : text) {
    // roff takes a line starting with "." or "'" as a request; "\&" in front makes it text.
    if (line_start && (c == '.' || c == '\'')) roff += "\\&";
    if (c == '\\') {
      roff += "\\e";
    } else if (c == '-') {
      // Written as "\-" so that roff prints a minus and options such as --data appear as typed.
      roff += "\\-";
    } else {
      roff += c;
    }
    // True only right after a newline, and at the very start.
    line_start = c == '\n';
  }
  // Keeps the following ".fi" on a line of its own.
  if (!roff.empty() && roff.back() != '\n') roff += '\n';
  return roff;
}

// Each word is preceded by a blank, so the result starts with one; the completion printer skips
// it. The tool-wide --data is left out here, and only arguments of kind kWord are added.
std::string OptionWords(const CommandInfo& info) {
  std::string words;
  for (const OptionDef& option : info.options) {
    words += ' ';
    words += option.name;
  }
  for (const OptionDef& option : CommonOptions()) {
    if (option.name == "--data") continue;
    words += ' ';
    words += option.name;
  }
  for (const ArgumentDef& argument : info.arguments) {
    if (argument.kind == ArgumentDef::Kind::kWord) {
      words += ' ';
      words += argument.name;
    }
  }
  return words;
}

}  // namespace

void PrintManPage(const std::string& overview, FILE* out) {
  std::fputs(
      ".TH VELCHECK 1 \"\" \"velcheck\" \"User Commands\"\n"
      ".SH NAME\n"
      "velcheck \\- check German account numbers, banks, IBANs and DTAUS "
      "files, write SEPA files\n"
      ".SH SYNOPSIS\n"
      ".B velcheck\n"
      "[\\-\\-data DIR] [\\-\\-json] COMMAND [ARGS...]\n"
      ".SH DESCRIPTION\n"
      ".nf\n",
      out);
  std::fputs(RoffLiteral(overview).c_str(), out);
  std::fputs(".fi\n.SH COMMANDS\n", out);
  for (const CommandInfo* info : AllCommands()) {
    // The name is printed with an explicit length rather than as a NUL-terminated string.
    std::fprintf(out, ".SS %.*s\n.nf\n", static_cast<int>(info->name.size()),
                 info->name.data());
    std::fputs(RoffLiteral(CommandHelpText(*info)).c_str(), out);
    std::fputs(".fi\n", out);
  }
  std::fputs(
      ".SH FILES\n"
      ".TP\n"
      ".I /etc/VelCheck.conf\n"
      "the data directory ([Directories] data=DIR) when VELCHECK_CONF names no file\n"
      ".SH ENVIRONMENT\n"
      ".TP\n"
      ".B VELCHECK_CONF\n"
      "the configuration file to read instead of /etc/VelCheck.conf\n"
      ".SH SEE ALSO\n"
      "doc/velcheck.md in the source tree\n",
      out);
}

void PrintBashCompletion(FILE* out) {
  // "help" comes first, then each registered command.
  std::string commands = "help";
  for (const CommandInfo* info : AllCommands()) {
    commands += ' ';
    commands += info->name;
  }
  // The generated function takes the first word that is not an option as the command, skipping
  // --data together with its value, and completes directories right after --data.
  std::fputs(
      "# bash completion for velcheck, written by \"velcheck help "
      "--bash-completion\".\n"
      "_velcheck() {\n"
      "  local cur=\"${COMP_WORDS[COMP_CWORD]}\" prev=\"${COMP_WORDS[COMP_CWORD-1]}\"\n"
      "  local command=\"\" i\n"
      "  if [ \"$prev\" = \"--data\" ]; then\n"
      "    COMPREPLY=($(compgen -d -- \"$cur\")); return\n"
      "  fi\n"
      "  for ((i = 1; i < COMP_CWORD; i++)); do\n"
      "    case \"${COMP_WORDS[i]}\" in\n"
      "      --data) ((i++)) ;;\n"
      "      -*) ;;\n"
      "      *) command=\"${COMP_WORDS[i]}\"; break ;;\n"
      "    esac\n"
      "  done\n"
      "  case \"$command\" in\n",
      out);
  // No command yet: offer the commands and the tool's own options.
  std::fprintf(out,
               "    \"\") COMPREPLY=($(compgen -W \"%s --data --json --help "
               "--version\" -- \"$cur\")) ;;\n",
               commands.c_str());
  // After help: offer the command names.
  std::fprintf(out, "    help) COMPREPLY=($(compgen -W \"%s\" -- \"$cur\")) ;;\n",
               commands.c_str());
  for (const CommandInfo* info : AllCommands()) {
    std::fprintf(out,
                 "    %.*s) COMPREPLY=($(compgen -W \"%s\" -- \"$cur\")) ;;\n",
                 static_cast<int>(info->name.size()), info->name.data(),
                 OptionWords(*info).c_str() + 1);
  }
  std::fputs(
      "  esac\n"
      "}\n"
      "complete -o default -F _velcheck velcheck\n",
      out);
}

}  // namespace vel
