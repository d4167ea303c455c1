// Test support for the SEPA tests: the accounts the direct-debit tests use,
// and the fixture of the payment-file tests of the SEPA object. A batch
// store or the files of a test go into a test::TempDir
// (base/test_support/test_files.h).
#ifndef VEL_OBJECTS_SEPA_SEPA_TEST_FIXTURE_H_
#define VEL_OBJECTS_SEPA_SEPA_TEST_FIXTURE_H_

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/test_support/test_files.h"
#include "objects/sepa/scl_directory.h"
#include "objects/sepa/sepa_object.h"
#include "objects/sepa/sepa_test_clock.h"

namespace vel::sepa_test {

// The creditor's account, BIC and identifier of a direct-debit file.
inline constexpr char kOwnIban[] = "DE89370400440532013000";
inline constexpr char kOwnBic[] = "COBADEFF";
inline constexpr char kCreditorId[] = "DE98ZZZ09999999999";
// A debtor's account and BIC, and a second account at another bank.
inline constexpr char kDebtorIban[] = "DE02120300000000202051";
inline constexpr char kDebtorBic[] = "AACSDE33";
inline constexpr char kOtherIban[] = "DE02500105170137075030";
inline constexpr char kOtherBic[] = "COBADEFF";

// A SEPA object under the message version that is the test's parameter,
// with its batch store in a fresh directory (removed afterwards), the
// clearer directory of the data package open and the local clock at
// `start` (settable through clock_).
class SepaFileTest : public ::testing::TestWithParam<Integer> {
 protected:
  explicit SepaFileTest(TLocalTime start) : clock_(start) {}

  void SetUp() override {
    ASSERT_TRUE(OpenSclDirectory());
    sepa_ = std::make_unique<TVelSepaObject>();
    ASSERT_EQ(sepa_->SetDbDirectory(dir_.directory()), 0);
    ASSERT_EQ(sepa_->SetSepaVersion(GetParam()), GetParam());
  }
  void TearDown() override {
    sepa_.reset();
    CloseSclDirectory();
  }

  // The file `name` in the test's directory.
  std::string PathOf(const std::string& name) const { return dir_.path() + name; }
  // XPath step of the BIC element of the version in force.
  std::string Bic() const { return std::string("p:") + sepa_->credit_pain_version().bic_element; }

  ScopedTestClock clock_;
  test::TempDir dir_;
  std::unique_ptr<TVelSepaObject> sepa_;
};

// Names the instances of a test by their message version: "Sepa26".
inline std::string VersionName(const ::testing::TestParamInfo<Integer>& info) {
  return "Sepa" + std::to_string(info.param);
}

}  // namespace vel::sepa_test

#endif  // VEL_OBJECTS_SEPA_SEPA_TEST_FIXTURE_H_
