/*
 * Fork and exit while other threads call.
 *
 * Fork: one thread checks accounts and derives IBANs without pause, another
 * activates the releases of 9 September and 9 December 2013 back and forth,
 * and the main thread forks again and again. Each child must check, derive,
 * activate a package and check again.
 *
 * Exit: the program runs itself with --exit-while-calling; that run starts
 * four threads that keep calling and returns from main while they do. It
 * must end with status 0, neither crashing nor hanging.
 *
 * Every child runs under an alarm: a hang ends it with SIGALRM and fails
 * the test. VELCHECK_CONF names a data directory with SERV1309.lbd and
 * SERV1312.lbd.
 */
#define _POSIX_C_SOURCE 200809L

#include <pthread.h>
#include <signal.h>
#include <stdio.h>
#include <string.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include "VelCheck.h"
#include "VelUpdate.h"
#include "api/c_test_expect.h"

#define FORKS 40
#define EXIT_RUNS 10
#define ALARM_SECONDS 60

static pthread_mutex_t state_lock = PTHREAD_MUTEX_INITIALIZER;
static int stop = 0;

static int Stopped(void) {
  int value;
  pthread_mutex_lock(&state_lock);
  value = stop;
  pthread_mutex_unlock(&state_lock);
  return value;
}

/* One account check and one IBAN; 1 when both are right. */
static int CallsAnswer(void) {
  return VelCheckTestBlzKto("37040044", "0532013000") == 0 &&
         strncmp(VelCheckGetIban("37040044", "0532013000", 0),
                 "DE89370400440532013000", 22) == 0;
}

static void* Call(void* unused) {
  (void)unused;
  while (!Stopped()) CallsAnswer();
  return NULL;
}

static void* Activate(void* unused) {
  int n = 0;
  (void)unused;
  while (!Stopped()) {
    VelUpdateActivate(n++ % 2 == 0 ? "SERV1312.lbd" : "SERV1309.lbd");
  }
  return NULL;
}

/* Waits for `child`; 1 when it ended with status 0. */
static int ChildSucceeded(pid_t child, const char* what) {
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child) {
    perror(what);
    return 0;
  }
  if (WIFSIGNALED(status)) {
    fprintf(stderr, "%s: %s (signal %d)\n", what,
            WTERMSIG(status) == SIGALRM ? "hung" : "crashed", WTERMSIG(status));
    return 0;
  }
  if (WEXITSTATUS(status) != 0) {
    fprintf(stderr, "%s: exit status %d\n", what, WEXITSTATUS(status));
    return 0;
  }
  return 1;
}

static void ForkWhileCalling(void) {
  pthread_t caller, activator;
  int i, good = 0;
  pthread_create(&caller, NULL, Call, NULL);
  pthread_create(&activator, NULL, Activate, NULL);
  for (i = 0; i < FORKS; ++i) {
    const struct timespec pause = {0, 3000000};
    const pid_t child = fork();
    if (child == 0) {
      int ok;
      alarm(ALARM_SECONDS);
      ok = CallsAnswer() && VelUpdateActivate("SERV1312.lbd") == 0 &&
           CallsAnswer() &&
           strcmp(VelUpdateGetCurrentFileName(), "SERV1312.lbd") == 0;
      _exit(ok ? 0 : 1);
    }
    good += ChildSucceeded(child, "child after fork");
    nanosleep(&pause, NULL);
  }
  pthread_mutex_lock(&state_lock);
  stop = 1;
  pthread_mutex_unlock(&state_lock);
  pthread_join(caller, NULL);
  pthread_join(activator, NULL);
  EXPECT_INT(good, FORKS);
}

/* The run started with --exit-while-calling: returns from main while four
 * threads call. */
static int ExitWhileCalling(void) {
  pthread_t threads[4];
  const struct timespec pause = {0, 20000000};
  int t;
  if (!CallsAnswer()) return 3;
  for (t = 0; t < 4; ++t) pthread_create(&threads[t], NULL, Call, NULL);
  nanosleep(&pause, NULL);
  return 0;
}

static void ExitRuns(const char* program) {
  int i, good = 0;
  for (i = 0; i < EXIT_RUNS; ++i) {
    const pid_t child = fork();
    if (child == 0) {
      alarm(ALARM_SECONDS);
      execl(program, program, "--exit-while-calling", (char*)NULL);
      _exit(127);
    }
    good += ChildSucceeded(child, "program returning from main");
  }
  EXPECT_INT(good, EXIT_RUNS);
}

int main(int argc, char** argv) {
  if (argc > 1 && strcmp(argv[1], "--exit-while-calling") == 0) {
    return ExitWhileCalling();
  }
  EXPECT_INT(VelUpdateActivate("SERV1309.lbd"), 0);
  EXPECT_TRUE(CallsAnswer());
  ExitRuns(argv[0]);
  ForkWhileCalling();
  return CTestResult();
}
