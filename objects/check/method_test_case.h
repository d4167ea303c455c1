// Test helper shared by the method tests: one row of a table of cases,
// run through TestByRule with the method given by its code.
#ifndef VEL_OBJECTS_CHECK_METHOD_TEST_CASE_H_
#define VEL_OBJECTS_CHECK_METHOD_TEST_CASE_H_

#include <gtest/gtest.h>

#include "objects/check/check_digits.h"

namespace vel {

struct MethodCase {
  const char* method;   // method code "00".."E0"
  const char* account;  // account text as a caller passes it
  int expected;         // result code of TestByRule
  const char* blz = "12345678";
};

inline void ExpectCases(const MethodCase* begin, const MethodCase* end) {
  for (const MethodCase* c = begin; c != end; ++c) {
    const int method = MethodNumber(c->method);
    ASSERT_GE(method, 0) << "bad method code " << c->method;
    EXPECT_EQ(TestByRule(c->blz, c->account, method), c->expected)
        << "method " << c->method << ", account " << c->account
        << ", bank code " << c->blz;
  }
}

template <std::size_t N>
void ExpectCases(const MethodCase (&cases)[N]) {
  ExpectCases(cases, cases + N);
}

}  // namespace vel

#endif  // VEL_OBJECTS_CHECK_METHOD_TEST_CASE_H_
