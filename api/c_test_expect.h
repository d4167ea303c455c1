/* Expectations for the C tests of the flat libraries: each failed one is
 * printed with what was expected and counted. A test's main returns
 * failures != 0 at the end. Plain C, for one translation unit each. */
#ifndef VEL_API_C_TEST_EXPECT_H_
#define VEL_API_C_TEST_EXPECT_H_

#include <stdio.h>
#include <string.h>

static int failures = 0;
static int checks = 0;

static void ExpectInt(int got, int expected, const char* what) {
  ++checks;
  if (got != expected) {
    ++failures;
    printf("FAIL %s: got %d, expected %d\n", what, got, expected);
  }
}

static void ExpectText(const char* got, const char* expected,
                       const char* what) {
  ++checks;
  if (got == NULL || strcmp(got, expected) != 0) {
    ++failures;
    printf("FAIL %s: got \"%s\", expected \"%s\"\n", what,
           got != NULL ? got : "(null)", expected);
  }
}

#endif /* VEL_API_C_TEST_EXPECT_H_ */
