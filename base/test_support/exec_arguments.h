// The argument vector of a child process a test starts with execv.
#ifndef VEL_BASE_TEST_SUPPORT_EXEC_ARGUMENTS_H_
#define VEL_BASE_TEST_SUPPORT_EXEC_ARGUMENTS_H_

#include <string>
#include <vector>

namespace vel::test {

// Pointers to `arguments` (program first), ended by a null pointer, as
// execv wants them. They point into the strings: `arguments` must stay
// unchanged while the result is used.
std::vector<char*> ExecArguments(std::vector<std::string>& arguments);

}  // namespace vel::test

#endif  // VEL_BASE_TEST_SUPPORT_EXEC_ARGUMENTS_H_
