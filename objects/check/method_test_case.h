// Test helper shared by the method tests: one row of a table of cases,
// run through TestByRule with the method given by its code.
#ifndef VEL_OBJECTS_CHECK_METHOD_TEST_CASE_H_
#define VEL_OBJECTS_CHECK_METHOD_TEST_CASE_H_

#include <gtest/gtest.h>

#include "objects/check/check_digits.h"

namespace vel {

struct MethodCase {
  const char* method;   // method code "00".."E4"
  const char* account;  // account text as a caller passes it
  int expected;         // result code of TestByRule
  const char* blz = "12345678";
};

// Runs the cases with the methods of `edition` (the 2013 edition unless
// a test names another).
inline void ExpectCases(const MethodCase* begin, const MethodCase* end,
                        MethodEdition edition = MethodEdition::k2013) {
  for (const MethodCase* c = begin; c != end; ++c) {
    const int method = MethodNumber(c->method);
    ASSERT_GE(method, 0) << "bad method code " << c->method;
    EXPECT_EQ(TestByRule(c->blz, c->account, method, DispatchOf(edition)),
              c->expected)
        << "method " << c->method << ", account " << c->account
        << ", bank code " << c->blz << ", edition "
        << static_cast<int>(edition);
  }
}

template <std::size_t N>
void ExpectCases(const MethodCase (&cases)[N],
                 MethodEdition edition = MethodEdition::k2013) {
  ExpectCases(cases, cases + N, edition);
}

// Cases that hold in both editions.
template <std::size_t N>
void ExpectCasesInBothEditions(const MethodCase (&cases)[N]) {
  ExpectCases(cases, MethodEdition::k2013);
  ExpectCases(cases, MethodEdition::k2026);
}

}  // namespace vel

#endif  // VEL_OBJECTS_CHECK_METHOD_TEST_CASE_H_
