/* Expectations for the plain-C tests of the flat libraries. A failed one is
 * printed with its place, what was checked, what came and what was
 * expected, and counted; a test's main ends with `return CTestResult();`.
 * Plain C, one translation unit per test program; the counters are not
 * meant for several threads at once. */
#ifndef VEL_API_C_TEST_EXPECT_H_
#define VEL_API_C_TEST_EXPECT_H_

#include <stdio.h>
#include <string.h>

static int failures = 0;
static int checks = 0;

static inline void ExpectIntAt(const char* file, int line, long got,
                               long expected, const char* what) {
  ++checks;
  if (got != expected) {
    ++failures;
    printf("FAIL %s:%d: %s: got %ld, expected %ld\n", file, line, what, got,
           expected);
  }
}

static inline void ExpectTextAt(const char* file, int line, const char* got,
                                const char* expected, const char* what) {
  ++checks;
  if (got == NULL || strcmp(got, expected) != 0) {
    ++failures;
    printf("FAIL %s:%d: %s: got \"%s\", expected \"%s\"\n", file, line, what,
           got != NULL ? got : "(null)", expected);
  }
}

static inline void ExpectTrueAt(const char* file, int line, int condition,
                                const char* what) {
  ++checks;
  if (!condition) {
    ++failures;
    printf("FAIL %s:%d: %s is false\n", file, line, what);
  }
}

/* `what` names the check in the failure line. */
#define ExpectInt(got, expected, what) \
  ExpectIntAt(__FILE__, __LINE__, (long)(got), (long)(expected), (what))
#define ExpectText(got, expected, what) \
  ExpectTextAt(__FILE__, __LINE__, (got), (expected), (what))
#define ExpectTrue(condition, what) \
  ExpectTrueAt(__FILE__, __LINE__, (condition) ? 1 : 0, (what))

/* The same with the checked expression as its name. */
#define EXPECT_INT(got, expected) ExpectInt(got, expected, #got)
#define EXPECT_STR(got, expected) ExpectText(got, expected, #got)
#define EXPECT_TRUE(condition) ExpectTrue(condition, #condition)

/* Prints the counts; 0 when every expectation held, else 1. */
static inline int CTestResult(void) {
  printf("%d passed, %d failed\n", checks - failures, failures);
  return failures == 0 ? 0 : 1;
}

#endif /* VEL_API_C_TEST_EXPECT_H_ */
