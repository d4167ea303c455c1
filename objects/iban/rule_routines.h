// The routines of the IBAN rules 0 to 54, one per rule number. Each
// receives the bank code (8 characters) and the account number (10
// characters, zero-padded) and may replace either; it returns the BIC or an
// error text (see iban_rules.h). Called only through Convert.
#ifndef VEL_OBJECTS_IBAN_RULE_ROUTINES_H_
#define VEL_OBJECTS_IBAN_RULE_ROUTINES_H_

#include <string>

namespace vel {

class TVelBaseObjectClass;

struct RuleContext {
  const TVelBaseObjectClass& check_class;  // tests accounts (TestBlzKto)
  std::string& bank_code;
  std::string& account;
};

using RuleRoutine = std::string (*)(RuleContext& context);

// The routine of rule `number`, or nullptr for a number above 54.
RuleRoutine FindRuleRoutine(int number);

}  // namespace vel

#endif  // VEL_OBJECTS_IBAN_RULE_ROUTINES_H_
