// The two account-check calls the bulk mode needs, as an interface, so the
// bulk processing can run against the library or a stand-in.
#ifndef VEL_TOOLS_VELCHECK_ACCOUNT_CHECKER_H_
#define VEL_TOOLS_VELCHECK_ACCOUNT_CHECKER_H_

#include <string>

namespace vel {

class AccountChecker {
 public:
  virtual ~AccountChecker() = default;
  // Result code for a bank code and an account number (Latin-1 texts,
  // passed on unchanged; a "+" on the bank code asks for the deletion
  // notice).
  virtual int TestBlzKto(const std::string& blz, const std::string& account) = 0;
  // The text of a result code, Latin-1.
  virtual std::string ErrorMessage(int code) = 0;
};

// The bank code with a "+" appended unless it ends in one already: the
// check then reports deleted bank codes as such (-2, -3) and adds the
// deletion notice (100, 200) for bank codes about to go.
std::string WithDeletionRequest(const std::string& blz);

}  // namespace vel

#endif  // VEL_TOOLS_VELCHECK_ACCOUNT_CHECKER_H_
