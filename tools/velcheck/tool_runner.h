// Test helper: runs the velcheck program as a child process with given
// arguments, environment changes and standard input, and collects its exit
// status and output. Temporary directories for the tests are the shared
// ones of base/test_support/test_files.h.
#ifndef VEL_TOOLS_VELCHECK_TOOL_RUNNER_H_
#define VEL_TOOLS_VELCHECK_TOOL_RUNNER_H_

#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vel {

struct ToolResult {
  int status = -1;  // exit status; -1 when the program did not exit normally
  std::string out;
  std::string err;
};

struct ToolRun {
  std::vector<std::string> args;
  // Variables to set (a value) or to remove (nullopt) for the child.
  std::map<std::string, std::optional<std::string>> env;
  std::string input;  // standard input
  std::string directory;  // working directory; empty: the caller's
};

// Runs `program` as described; throws std::runtime_error when the process
// cannot be started.
ToolResult RunTool(const std::string& program, const ToolRun& run);

// A temporary file that stands for standard output or error of a command
// run inside the test's process.
class CapturedStream {
 public:
  CapturedStream();
  ~CapturedStream();
  CapturedStream(const CapturedStream&) = delete;
  CapturedStream& operator=(const CapturedStream&) = delete;

  FILE* file() const { return file_; }
  // Everything written so far; the stream is emptied.
  std::string Take();

 private:
  FILE* file_;
};

// Splits `text` into lines (without their "\n"); a last line without "\n"
// counts.
std::vector<std::string> SplitLines(const std::string& text);

}  // namespace vel

#endif  // VEL_TOOLS_VELCHECK_TOOL_RUNNER_H_
