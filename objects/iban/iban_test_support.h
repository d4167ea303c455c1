// Helpers shared by the IBAN tests and benchmark: an account-check class
// that answers TestBlzKto and GetRule from the open bank directory and the
// check-digit engine, and an independent IBAN builder.
#ifndef VEL_OBJECTS_IBAN_IBAN_TEST_SUPPORT_H_
#define VEL_OBJECTS_IBAN_IBAN_TEST_SUPPORT_H_

#include <string>

#include "base/vel_base_object.h"
#include "objects/check/bank_directory.h"
#include "objects/check/check_digits.h"

namespace vel {

// Answers the two slots the IBAN derivation uses, the way the account-check
// service object does: a bank code with a trailing "+" asks for the
// deletion notice; a deleted bank counts as unknown without it.
class DirectoryCheckClass : public TVelBaseObjectClass {
 public:
  Integer TestBlzKto(const std::string& blz_text,
                     const std::string& kto) const override {
    std::string blz = blz_text;
    const bool notice = !blz.empty() && blz.back() == '+';
    if (notice) blz.pop_back();
    const Integer index = GetBankIndexByString(blz);
    if (index < 0) return -1;
    const TBankRecord record = GetBankByIndex(index);
    if (record.ChangeMark == 'D') {
      if (!notice) return -1;
      return record.SuccessorBlz == 0 ? -2 : -3;
    }
    Integer result = TestByRule(blz, kto, record.Rule);
    if (notice && record.DeleteFlag == 1) {
      result += record.SuccessorBlz == 0 ? 100 : 200;
    }
    return result;
  }

  Integer GetRule(const std::string& blz) const override {
    const Integer index = GetBankIndexByString(blz);
    return index < 0 ? -1 : GetBankByIndex(index).Rule;
  }
};

// "DE", check digits and BBAN, computed here by long division so that the
// tests do not trust the code under test.
inline std::string ReferenceGermanIban(const std::string& bank_code,
                                       const std::string& account) {
  const std::string digits = bank_code + account + "131400";
  int remainder = 0;
  for (char c : digits) remainder = (remainder * 10 + (c - '0')) % 97;
  const int check = 98 - remainder;
  std::string iban = "DE";
  iban.push_back(static_cast<char>('0' + check / 10));
  iban.push_back(static_cast<char>('0' + check % 10));
  return iban + bank_code + account;
}

}  // namespace vel

#endif  // VEL_OBJECTS_IBAN_IBAN_TEST_SUPPORT_H_
