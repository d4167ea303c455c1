/*
 * Every string export of every library from eight threads at once, each
 * with inputs of its own, while another thread activates the releases of
 * 9 September and 9 December 2013 back and forth.
 *
 * Each thread first learns its answers alone, under each release. In the
 * concurrent phase every answer must be the thread's own answer under one
 * of the two releases: an answer that belongs to another thread's inputs
 * (a result buffer shared between threads) or a half-exchanged package
 * fails the test.
 *
 * The data directory (VELCHECK_CONF) holds SERV1309.lbd and SERV1312.lbd;
 * VELCHECK_UPDATE_URL names a loopback port where nobody listens.
 */
#define _POSIX_C_SOURCE 200809L

#include <pthread.h>
#include <stdio.h>
#include <string.h>
#include <time.h>

#include "VelArbeit.h"
#include "VelCheck.h"
#include "VelDtaus.h"
#include "VelRead.h"
#include "VelSepa.h"
#include "VelSwift.h"
#include "VelUpdate.h"
#include "api/c_test_expect.h"

#define THREADS 8
#define EXPORTS 35
#define TEXT_SIZE 256
#define MIN_ACTIVATIONS 20
#define RUN_SECONDS 1.0

/* Per-thread inputs: banks present in both releases, with names, places
 * and BICs of their own. */
static const char* const kBankCodes[THREADS] = {
    "37040044", "10020890", "13051042", "30030500",
    "20120400", "40060300", "10070000", "50010517"};
static const char* const kAccounts[THREADS] = {
    "0532013000", "0000000003", "0648489890", "1234567890",
    "0000123456", "0012345678", "0000000019", "0123456789"};
static const char* const kPatterns[THREADS] = {
    "Sparkasse", "Volksbank", "Commerzbank", "Deutsche Bank",
    "Postbank",  "Raiffeisen", "Hypo",       "Landesbank"};
static const int kCheckCodes[THREADS] = {0, 1, 2, 3, 4, 11, 12, 13};
static const int kSepaCodes[THREADS] = {0, 1, 2, 3, 4, 5, 13, 160};

/* expected[release][thread][export] */
static char expected[2][THREADS][EXPORTS][TEXT_SIZE];

/* A date "yyyy-mm-dd". */
static int IsDate(const char* text) {
  int i;
  for (i = 0; i < 10; ++i) {
    const int dash = i == 4 || i == 7;
    if (dash ? text[i] != '-' : (text[i] < '0' || text[i] > '9')) return 0;
  }
  return text[10] == '\0';
}

/* Exports whose answer is state of the whole process, not of the thread's
 * inputs: the update's last error (the last activation or download of any
 * thread), the refused update requests (their detail, with the time the
 * connection took, goes to the last error) and the SEPA due dates (they
 * follow the clock, which may pass midnight or the cut-off hour during the
 * run). Their answers are checked by their form. */
static int AnswerHasItsForm(int k, const char* answer) {
  if (k == 21) {
    return strcmp(answer, "Ok") == 0 ||
           strncmp(answer, "Keine Verbindung zum Update-Server", 34) == 0;
  }
  if (k >= 28 && k <= 30) return IsDate(answer);
  return strcmp(answer, "-Keine Verbindung") == 0;
}

static int ProcessWide(int k) {
  return k == 21 || k == 24 || k == 25 || (k >= 28 && k <= 30);
}

/* Calls export `k` with the inputs of thread `t`. */
static const char* CallExport(int k, int t) {
  const char* blz = kBankCodes[t];
  char user[16];
  switch (k) {
    case 0: return VelCheckGetErrorMessage(kCheckCodes[t]);
    case 1: return VelCheckGetLastError();
    case 2: return VelCheckGetVersion();
    case 3: return VelCheckGetVersionExtended();
    case 4: return VelCheckGetIban(blz, kAccounts[t], 1);
    case 5: return VelCheckGetBic(blz);
    case 6: return VelCheckGetBankName58(blz);
    case 7: return VelCheckGetBankName20(blz);
    case 8: return VelCheckGetBankName27(blz);
    case 9: return VelCheckGetBankName(blz);
    case 10: return VelCheckGetBankPlz(blz);
    case 11: return VelCheckGetBankOrt(blz);
    case 12: return VelCheckGetFirstBank();
    case 13: return VelCheckGetFirstMatch(kPatterns[t], 1);
    case 14: return VelDtausGetErrorMessage(401 + t);
    case 15: return VelDtausGetLastError();
    case 16: return VelReadGetErrorMessage(100 + t);
    case 17: return VelReadGetLastError();
    case 18: return VelArbeitGetErrorMessage(t - 1);
    case 19: return VelArbeitGetLastError();
    case 20: return VelUpdateGetErrorMessage(40 + t);
    case 21: return VelUpdateGetLastError();
    case 22: return VelUpdateGetCurrentFileName();
    case 23: return VelUpdateGetNewestFileName();
    case 24:
      snprintf(user, sizeof(user), "user%d", t);
      return VelUpdateServerCheck(user, "secret");
    case 25:
      snprintf(user, sizeof(user), "user%d", t);
      return VelUpdateServerDownload(user, "secret");
    case 26: return VelSepaGetErrorMessage(kSepaCodes[t]);
    case 27: return VelSepaGetLastError();
    case 28: return VelSepaGetShortDueDate();
    case 29: return VelSepaGetLongDueDate();
    case 30: return VelSepaGetActualDueDate();
    case 31: return VelSepaGetDbDirectory();
    case 32: return VelSepaGetTempList();
    case 33: return VelSwiftGetErrorMessage(2 + t);
    default: return VelSwiftGetLastError();
  }
}

static pthread_mutex_t state_lock = PTHREAD_MUTEX_INITIALIZER;
static int stop = 0;

static int Stopped(void) {
  int value;
  pthread_mutex_lock(&state_lock);
  value = stop;
  pthread_mutex_unlock(&state_lock);
  return value;
}

struct Worker {
  pthread_t thread;
  int index;
  long calls;
  long wrong;
  char first_wrong[2 * TEXT_SIZE];
};

static void* Work(void* argument) {
  struct Worker* worker = (struct Worker*)argument;
  const int t = worker->index;
  while (!Stopped()) {
    int k;
    for (k = 0; k < EXPORTS; ++k) {
      const char* answer = CallExport(k, t);
      /* The iteration cursor is one per library, shared by all threads:
       * its answers are not the thread's own, so they are only called. */
      VelCheckGetNextBank();
      ++worker->calls;
      if (ProcessWide(k) ? !AnswerHasItsForm(k, answer)
                         : strcmp(answer, expected[0][t][k]) != 0 &&
                               strcmp(answer, expected[1][t][k]) != 0) {
        if (worker->wrong++ == 0) {
          snprintf(worker->first_wrong, sizeof(worker->first_wrong),
                   "export %d: \"%s\"", k, answer);
        }
      }
    }
  }
  return NULL;
}

static double Seconds(void) {
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return (double)now.tv_sec + (double)now.tv_nsec / 1e9;
}

int main(void) {
  static const char* const kReleases[2] = {"SERV1309.lbd", "SERV1312.lbd"};
  struct Worker workers[THREADS];
  int release, t, k, activations = 0, failed_activations = 0;
  long calls = 0, wrong = 0;
  double start;

  /* Alone: the answers of each thread's inputs under each release. */
  for (release = 0; release < 2; ++release) {
    EXPECT_INT(VelUpdateActivate(kReleases[release]), 0);
    for (t = 0; t < THREADS; ++t) {
      for (k = 0; k < EXPORTS; ++k) {
        strncpy(expected[release][t][k], CallExport(k, t), TEXT_SIZE - 1);
      }
    }
  }
  /* The inputs tell the threads apart (otherwise a mixed-up answer could
   * pass): bank names and IBANs differ between any two threads. */
  for (t = 1; t < THREADS; ++t) {
    EXPECT_TRUE(strcmp(expected[1][t][4], expected[1][0][4]) != 0);
    EXPECT_TRUE(strcmp(expected[1][t][6], expected[1][t - 1][6]) != 0);
    EXPECT_TRUE(strncmp(expected[1][t][4], "DE", 2) == 0);
  }
  for (k = 21; k < EXPORTS; ++k) {
    if (ProcessWide(k)) {
      EXPECT_TRUE(AnswerHasItsForm(k, expected[1][THREADS - 1][k]));
    }
  }
  /* SEPA error texts differ between the threads' codes. */
  for (t = 1; t < THREADS; ++t) {
    EXPECT_TRUE(strcmp(expected[1][t][26], expected[1][t - 1][26]) != 0);
    EXPECT_TRUE(strcmp(expected[1][t][26], "-999") != 0);
  }
  EXPECT_STR(expected[1][THREADS - 1][33],
             "Es wurden 9 Datens\xE4tze gefunden.");
  EXPECT_STR(expected[0][0][22], "SERV1309.lbd");
  EXPECT_STR(expected[1][0][22], "SERV1312.lbd");

  for (t = 0; t < THREADS; ++t) {
    memset(&workers[t], 0, sizeof(workers[t]));
    workers[t].index = t;
    pthread_create(&workers[t].thread, NULL, Work, &workers[t]);
  }
  start = Seconds();
  while (activations < MIN_ACTIVATIONS || Seconds() - start < RUN_SECONDS) {
    const struct timespec pause = {0, 2000000};
    if (VelUpdateActivate(kReleases[activations % 2]) != 0) {
      ++failed_activations;
    }
    ++activations;
    nanosleep(&pause, NULL);
  }
  pthread_mutex_lock(&state_lock);
  stop = 1;
  pthread_mutex_unlock(&state_lock);
  for (t = 0; t < THREADS; ++t) {
    pthread_join(workers[t].thread, NULL);
    calls += workers[t].calls;
    wrong += workers[t].wrong;
    if (workers[t].wrong > 0) {
      fprintf(stderr, "thread %d: %ld wrong answers, first %s\n", t,
              workers[t].wrong, workers[t].first_wrong);
    }
  }
  printf("%d activations, %ld calls, %ld wrong\n", activations, calls, wrong);
  EXPECT_INT(failed_activations, 0);
  EXPECT_TRUE(activations >= MIN_ACTIVATIONS);
  EXPECT_INT(wrong, 0);
  EXPECT_TRUE(calls >= THREADS * EXPORTS);
  return CTestResult();
}
