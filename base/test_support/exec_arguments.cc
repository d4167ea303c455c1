/*
 * Turns a list of strings into the null-ended char* array that execv takes, without copying the
 * strings.
 */
#include "base/test_support/exec_arguments.h"

namespace vel::test {

std::vector<char*> ExecArguments(std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  argv.reserve(arguments.size() + 1);
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  return argv;
}

}  // namespace vel::test
