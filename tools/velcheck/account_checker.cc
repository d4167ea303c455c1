/*
 * Appends the deletion-request "+" to a bank code at most once.
 */
#include "tools/velcheck/account_checker.h"

namespace vel {

std::string WithDeletionRequest(const std::string& blz) {
  if (!blz.empty() && blz.back() == '+') return blz;
  return blz + "+";
}

}  // namespace vel
