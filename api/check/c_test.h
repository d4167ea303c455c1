/* Minimal checking macros for the plain-C test programs. */
#ifndef VEL_API_CHECK_C_TEST_H
#define VEL_API_CHECK_C_TEST_H

#include <stdio.h>
#include <string.h>

/* Static, so each test program that includes this header has its own count. */
static int c_test_failures = 0;

/* Each argument is evaluated exactly once and widened to long. The do-while(0) wrapper makes the
   macro a single statement that is safe in if/else. These EXPECT_* names are the same as those in
   api/c_test_expect.h, so a test includes one header or the other. */
#define EXPECT_INT(actual, expected)                                        \
  do {                                                                      \
    long a_ = (long)(actual), e_ = (long)(expected);                        \
    if (a_ != e_) {                                                         \
      fprintf(stderr, "%s:%d: %s is %ld, expected %ld\n", __FILE__,        \
              __LINE__, #actual, a_, e_);                                   \
      ++c_test_failures;                                                    \
    }                                                                       \
  } while (0)

/* A NULL actual counts as a failure and prints as "(null)". expected goes straight to strcmp and
   printf, so it must not be NULL. */
#define EXPECT_STR(actual, expected)                                        \
  do {                                                                      \
    const char* a_ = (actual);                                              \
    const char* e_ = (expected);                                            \
    if (a_ == NULL || strcmp(a_, e_) != 0) {                                \
      fprintf(stderr, "%s:%d: %s is \"%s\", expected \"%s\"\n", __FILE__,  \
              __LINE__, #actual, a_ ? a_ : "(null)", e_);                   \
      ++c_test_failures;                                                    \
    }                                                                       \
  } while (0)

#define EXPECT_TRUE(condition)                                              \
  do {                                                                      \
    if (!(condition)) {                                                     \
      fprintf(stderr, "%s:%d: %s is false\n", __FILE__, __LINE__,          \
              #condition);                                                  \
      ++c_test_failures;                                                    \
    }                                                                       \
  } while (0)

/* A comma expression, so the macro yields 0 or 1 after printing, and a test can end with `return
   C_TEST_RESULT();`. */
#define C_TEST_RESULT()                                                     \
  (c_test_failures == 0 ? (printf("all checks passed\n"), 0)               \
                        : (fprintf(stderr, "%d checks failed\n",           \
                                   c_test_failures), 1))

#endif
