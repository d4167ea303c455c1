// The fixture of the IBAN tests: the bank directory of the release the test
// is linked with, opened once for the suite, and the account-check stand-in
// that reads it (iban_test_support.h). Test-only; needs GoogleTest.
#ifndef VEL_OBJECTS_IBAN_IBAN_TEST_FIXTURE_H_
#define VEL_OBJECTS_IBAN_IBAN_TEST_FIXTURE_H_

#include <gtest/gtest.h>

#include "objects/check/bank_directory.h"
#include "objects/iban/iban_test_support.h"

namespace vel {

class BankDirectoryTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(OpenBankDirectory()); }
  static void TearDownTestSuite() { CloseBankDirectory(); }
  DirectoryCheckClass check_class_;
};

}  // namespace vel

#endif  // VEL_OBJECTS_IBAN_IBAN_TEST_FIXTURE_H_
