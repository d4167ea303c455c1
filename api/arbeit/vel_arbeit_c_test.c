/* Checks libVelArbeit through its C header.
 * Usage: vel_arbeit_c_test [--no-package]
 * With --no-package the configured data directory holds no package that
 * provides the service, and the count must answer -999. */
#include <pthread.h>
#include <stdio.h>
#include <string.h>

#include "VelArbeit.h"
#include "api/c_test_expect.h"

/* Text exports answer without the service, so these checks run in both modes of main. */
static void CheckTexts(void) {
  const char* message;
  ExpectText(VelArbeitGetLastError(),
             "Keine weiteren Informationen verf\xFCgbar.", "GetLastError");
  ExpectText(VelArbeitGetErrorMessage(3),
             "Es ist der unbekannte Fehler Nr. 3 aufgetreten.",
             "GetErrorMessage(3)");
  ExpectText(VelArbeitGetErrorMessage(-7),
             "Es ist der unbekannte Fehler Nr. -7 aufgetreten.",
             "GetErrorMessage(-7)");
  /* Code -1 has its own text. The check only requires that the text mentions "Parameter" and is
     not the unknown-code fallback; it counts the result through the shared checks and failures
     counters directly. */
  message = VelArbeitGetErrorMessage(-1);
  ++checks;
  if (strstr(message, "Parameter") == NULL ||
      strstr(message, "unbekannte") != NULL) {
    ++failures;
    printf("FAIL GetErrorMessage(-1): \"%s\"\n", message);
  }
  /* Each export has its own buffer: a later call of the other export
   * leaves the first text untouched. */
  message = VelArbeitGetErrorMessage(5);
  VelArbeitGetLastError();
  ExpectText(message, "Es ist der unbekannte Fehler Nr. 5 aufgetreten.",
             "buffer kept");
}

struct Case {
  int year, period, saturdays, holidays, expected;
};

/* Valid counts first, then inputs the library rejects: periods 13, 40, 45, 100 and 113, and years
   0 and 10000. */
static const struct Case kCases[] = {
    {2024, VEL_ARBEIT_YEAR, 0, 0, 254},
    {2024, VEL_ARBEIT_YEAR, 0, VEL_ARBEIT_ALL_HOLIDAYS, 245},
    {2024, VEL_ARBEIT_YEAR, 1, 0, 306},
    {2024, VEL_ARBEIT_MONTH(12), 0, 0, 20},
    {2024, VEL_ARBEIT_MONTH(12), 0,
     VEL_ARBEIT_CHRISTMAS_EVE | VEL_ARBEIT_NEW_YEARS_EVE, 18},
    {2024, VEL_ARBEIT_QUARTER(1), 0, 0, 63},
    {2024, VEL_ARBEIT_QUARTER(4), 0, 0, 63},
    {2024, 13, 0, 0, VEL_ARBEIT_INVALID_PARAMETERS},
    {2024, 40, 0, 0, VEL_ARBEIT_INVALID_PARAMETERS},
    {2024, 45, 0, 0, VEL_ARBEIT_INVALID_PARAMETERS},
    {2024, 100, 0, 0, VEL_ARBEIT_INVALID_PARAMETERS},
    {2024, 113, 0, 0, VEL_ARBEIT_INVALID_PARAMETERS},
    {0, VEL_ARBEIT_YEAR, 0, 0, VEL_ARBEIT_INVALID_PARAMETERS},
    {10000, VEL_ARBEIT_YEAR, 0, 0, VEL_ARBEIT_INVALID_PARAMETERS},
};
/* Derived from the array, so adding a case needs no other change. */
#define CASE_COUNT (sizeof(kCases) / sizeof(kCases[0]))

static void CheckCounts(void) {
  size_t i;
  int month;
  /* The longest possible label, "Arbeitstage(" plus four 11-character ints, three ", " and ")", is
     63 characters plus the NUL, so 64 bytes always fits. */
  char what[64];
  for (i = 0; i < CASE_COUNT; ++i) {
    snprintf(what, sizeof(what), "Arbeitstage(%d, %d, %d, %d)",
             kCases[i].year, kCases[i].period, kCases[i].saturdays,
             kCases[i].holidays);
    ExpectInt(VelArbeitArbeitstage(kCases[i].year, kCases[i].period,
                                   kCases[i].saturdays, kCases[i].holidays),
              kCases[i].expected, what);
  }
  /* A month from today in a year long past counts the whole month. */
  for (month = 1; month <= 12; ++month) {
    snprintf(what, sizeof(what), "from today, 2001-%02d", month);
    ExpectInt(VelArbeitArbeitstage(2001, VEL_ARBEIT_MONTH_FROM_TODAY(month),
                                   0, 0),
              VelArbeitArbeitstage(2001, VEL_ARBEIT_MONTH(month), 0, 0), what);
  }
}

/* Several threads count at once; each must see the single-thread answers. */
#define THREADS 4
#define ROUNDS 200

/* Filled by CheckThreads before any thread starts and only read afterwards. */
static int single_thread_results[CASE_COUNT];

/* Threads compare against single_thread_results and count mismatches in their own int, passed
   through arg. They do not call ExpectInt, whose counters are not meant for concurrent use. */
static void* CountInThread(void* arg) {
  int* mismatches = (int*)arg;
  int round;
  size_t i;
  for (round = 0; round < ROUNDS; ++round) {
    for (i = 0; i < CASE_COUNT; ++i) {
      if (VelArbeitArbeitstage(kCases[i].year, kCases[i].period,
                               kCases[i].saturdays, kCases[i].holidays) !=
          single_thread_results[i]) {
        ++*mismatches;
      }
    }
  }
  return NULL;
}

static void CheckThreads(void) {
  pthread_t threads[THREADS];
  int mismatches[THREADS];
  int t;
  size_t i;
  for (i = 0; i < CASE_COUNT; ++i) {
    single_thread_results[i] =
        VelArbeitArbeitstage(kCases[i].year, kCases[i].period,
                             kCases[i].saturdays, kCases[i].holidays);
  }
  for (t = 0; t < THREADS; ++t) {
    mismatches[t] = 0;
    /* Each thread gets the address of its own mismatches element. */
    pthread_create(&threads[t], NULL, CountInThread, &mismatches[t]);
  }
  for (t = 0; t < THREADS; ++t) {
    /* The count is read only after join, when the thread has finished writing it. */
    pthread_join(threads[t], NULL);
    ExpectInt(mismatches[t], 0, "mismatches in a thread");
  }
}

/* An invalid period also answers -999: without the service no parameter check runs in the export. */
static void CheckWithoutService(void) {
  ExpectInt(VelArbeitArbeitstage(2024, 0, 0, 0), -999, "no service: count");
  ExpectInt(VelArbeitArbeitstage(2024, 45, 0, 0), -999,
            "no service: bad period");
}

int main(int argc, char** argv) {
  /* Only an exact "--no-package" as the first argument switches the mode; any other argument runs
     the full checks. */
  const int without_package =
      argc > 1 && strcmp(argv[1], "--no-package") == 0;
  CheckTexts();
  if (without_package) {
    CheckWithoutService();
  } else {
    CheckCounts();
    CheckThreads();
  }
  /* Same summary and exit status as CTestResult. */
  printf("%d passed, %d failed\n", checks - failures, failures);
  return failures == 0 ? 0 : 1;
}
