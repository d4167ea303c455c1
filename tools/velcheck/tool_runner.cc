/*
 * Test helpers for running velcheck. CapturedStream backs an in-process output stream with an
 * anonymous temporary file and hands out its contents. RunTool forks, redirects the child's
 * standard streams to files in a fresh temporary directory, and reads them once the child has
 * ended. The child applies the environment changes, opens the three files and changes directory
 * before execv, so the parent's environment and directory stay as they were.
 */
#include "tools/velcheck/tool_runner.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <stdexcept>

#include "base/test_support/exec_arguments.h"
#include "base/test_support/test_files.h"

namespace vel {

CapturedStream::CapturedStream() : file_(std::tmpfile()) {
  if (file_ == nullptr) throw std::runtime_error("tmpfile failed");
}

CapturedStream::~CapturedStream() { std::fclose(file_); }

std::string CapturedStream::Take() {
  // Flushing first moves buffered writes into the file before it is read from the start.
  std::fflush(file_);
  std::rewind(file_);
  std::string text;
  char buffer[512];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof(buffer), file_)) > 0) {
    text.append(buffer, n);
  }
  // Rewinding and truncating afterwards make the next Take return only what was written after this
  // one.
  std::rewind(file_);
  if (ftruncate(fileno(file_), 0) != 0) throw std::runtime_error("ftruncate failed");
  return text;
}

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = text.find('\n', start);
    // Text without a final newline keeps its tail as a last line. "a\nb" and "a\nb\n" both give
    // {"a", "b"}, and empty text gives no lines.
    if (end == std::string::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

ToolResult RunTool(const std::string& program, const ToolRun& run) {
  test::TempDir files;
  const std::string in_path = files.Write("stdin", run.input);
  const std::string out_path = files.path() + "stdout";
  const std::string err_path = files.path() + "stderr";

  std::vector<std::string> arguments;
  arguments.push_back(program);
  arguments.insert(arguments.end(), run.args.begin(), run.args.end());
  const std::vector<char*> argv = test::ExecArguments(arguments);

  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    // Environment changes are made after fork, in the child only.
    for (const auto& [name, value] : run.env) {
      if (value) {
        setenv(name.c_str(), value->c_str(), 1);
      } else {
        unsetenv(name.c_str());
      }
    }
    const int in = open(in_path.c_str(), O_RDONLY);
    const int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // Distinct exit codes tell the failures apart: 126 when a redirection file cannot be opened,
    // 125 when the directory change fails, 127 when execv returns.
    if (in < 0 || out < 0 || err < 0) _exit(126);
    if (!run.directory.empty() && chdir(run.directory.c_str()) != 0) _exit(125);
    dup2(in, STDIN_FILENO);
    dup2(out, STDOUT_FILENO);
    dup2(err, STDERR_FILENO);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  int wait_status = 0;
  // waitpid is retried when a signal interrupts it, so only a real failure throws.
  while (waitpid(pid, &wait_status, 0) < 0) {
    if (errno != EINTR) throw std::runtime_error("waitpid failed");
  }
  ToolResult result;
  // A child ended by a signal leaves status at -1.
  if (WIFEXITED(wait_status)) result.status = WEXITSTATUS(wait_status);
  result.out = test::ReadFileBytes(out_path);
  result.err = test::ReadFileBytes(err_path);
  return result;
}

}  // namespace vel
