/*
 * The whole update from a plain C program while other threads work.
 *
 * The release of 9 September 2013 (SERV1309) is loaded. Four threads call
 * VelCheckTestBlzKto and VelCheckGetBankName in a loop while the main
 * thread runs the update through libVelUpdate: check, download of
 * SERV1312.lbz from the loopback update server, unpack, activate. Every
 * answer must belong to one of the two releases, and every call that
 * starts after the activation must answer from SERV1312.
 *
 * The program prepares a fresh data directory and then runs itself again
 * with VELCHECK_CONF naming it, because the libraries read the
 * configuration when they are loaded.
 *
 * Built with: PACKAGE_1309, PACKAGE_1312 (the .lbd files), SERVED_DIR (a
 * directory holding SERV1312.lbz), VEL_PYTHON, VEL_UPDATE_SERVER_SCRIPT and
 * UNPACK_VERIFIES (1 when this build trusts the key SERV1312.lbz is signed
 * with; otherwise the unpack must refuse it and the program activates the
 * plain SERV1312.lbd instead).
 */
#define _POSIX_C_SOURCE 200809L

#include <errno.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include "VelCheck.h"
#include "VelUpdate.h"

#include "api/c_test_expect.h"

#define THREADS 4
#define MAX_RECORDS 40000
#define MIN_ROUNDS 50
#define NAME_SIZE 64

/* Bank codes whose answers differ between the releases (renamed banks, a
 * bank gone in SERV1312, a new one, changed check methods) and two that
 * stay the same. */
static const char* const kBankCodes[] = {
    "13051042", /* short name: Sparkasse Ruegen -> Spk Vorpommern auf Ruegen */
    "30030500", /* short name: C&A Bank -> Bank11direkt */
    "15061658", /* gone in SERV1312 */
    "50040086", /* new in SERV1312 */
    "20120400", /* check method 09 -> E0 */
    "40060300", /* check method 09 -> 34 */
    "37040044", /* unchanged */
    "10020890", /* unchanged */
};
#define CODES (int)(sizeof(kBankCodes) / sizeof(kBankCodes[0]))
static const char kAccount[] = "0648489890";

struct Answer {
  int test;
  char name[NAME_SIZE];
};

struct Record {
  unsigned char code;
  unsigned char started_after_swap; /* the call began after the activation */
  struct Answer answer;
};

struct Worker {
  pthread_t thread;
  int index;
  /* Answers of calls that overlapped or followed the activation; calls
   * that ended before it began are checked at once against SERV1309. */
  struct Record* records;
  int count;
  long early_calls;
  long early_wrong;
  int rounds_before_swap;
  int rounds_after_swap;
};

/* 0: the activation has not begun; 1: it is running; 2: it has returned. */
static pthread_mutex_t state_lock = PTHREAD_MUTEX_INITIALIZER;
static int phase = 0;
static int stop = 0;
static struct Answer old_release[16], new_release[16];
/* The result buffer of VelCheckGetBankName is shared by all threads; the
 * caller serialises call and copy, as the library asks. */
static pthread_mutex_t name_lock = PTHREAD_MUTEX_INITIALIZER;

static void Ask(int code, struct Answer* answer) {
  answer->test = VelCheckTestBlzKto(kBankCodes[code], kAccount);
  pthread_mutex_lock(&name_lock);
  strncpy(answer->name, VelCheckGetBankName(kBankCodes[code]), NAME_SIZE - 1);
  answer->name[NAME_SIZE - 1] = '\0';
  pthread_mutex_unlock(&name_lock);
}

static int SameAnswer(const struct Answer* a, const struct Answer* b) {
  return a->test == b->test && strcmp(a->name, b->name) == 0;
}

static int Phase(void) {
  int value;
  pthread_mutex_lock(&state_lock);
  value = phase;
  pthread_mutex_unlock(&state_lock);
  return value;
}

static void* Work(void* argument) {
  struct Worker* worker = (struct Worker*)argument;
  int code = worker->index;
  for (;;) {
    struct Answer answer;
    int started, ended;
    pthread_mutex_lock(&state_lock);
    started = phase;
    if (stop) {
      pthread_mutex_unlock(&state_lock);
      break;
    }
    pthread_mutex_unlock(&state_lock);
    Ask(code, &answer);
    ended = Phase();
    if (ended == 0) {
      ++worker->early_calls;
      if (!SameAnswer(&answer, &old_release[code])) ++worker->early_wrong;
    } else if (worker->count < MAX_RECORDS &&
               (started == 2 || worker->count < MAX_RECORDS / 2)) {
      /* Calls during the activation fill at most half of the records, so
       * that a slow activation (a larger package) leaves room for the
       * calls after it. */
      struct Record* record = &worker->records[worker->count++];
      record->code = (unsigned char)code;
      record->started_after_swap = (unsigned char)(started == 2);
      record->answer = answer;
    }
    code = (code + 1) % CODES;
    if (code == worker->index) {
      pthread_mutex_lock(&state_lock);
      if (phase == 2) {
        ++worker->rounds_after_swap;
      } else {
        ++worker->rounds_before_swap;
      }
      pthread_mutex_unlock(&state_lock);
    }
  }
  return NULL;
}

static void SetPhase(int value) {
  pthread_mutex_lock(&state_lock);
  phase = value;
  pthread_mutex_unlock(&state_lock);
}

/* Waits until every worker has done `rounds` rounds in the current phase. */
static void WaitForRounds(struct Worker* workers, int rounds) {
  for (;;) {
    int ready = 1;
    int i;
    pthread_mutex_lock(&state_lock);
    for (i = 0; i < THREADS; ++i) {
      const int done = phase == 2 ? workers[i].rounds_after_swap
                                  : workers[i].rounds_before_swap;
      if (done < rounds) ready = 0;
    }
    pthread_mutex_unlock(&state_lock);
    if (ready) return;
    {
      struct timespec pause;
      pause.tv_sec = 0;
      pause.tv_nsec = 1000000;
      nanosleep(&pause, NULL);
    }
  }
}

static int CopyFile(const char* from, const char* to) {
  char buffer[65536];
  size_t n;
  int ok = 1;
  FILE* in = fopen(from, "rb");
  FILE* out = fopen(to, "wb");
  if (in == NULL || out == NULL) ok = 0;
  while (ok && (n = fread(buffer, 1, sizeof(buffer), in)) > 0) {
    if (fwrite(buffer, 1, n, out) != n) ok = 0;
  }
  if (in != NULL) fclose(in);
  if (out != NULL && fclose(out) != 0) ok = 0;
  return ok;
}

/* 1 when both files exist and hold the same bytes. */
static int SameFileContent(const char* a, const char* b) {
  char buffer_a[65536], buffer_b[65536];
  size_t n_a, n_b;
  int same = 1;
  FILE* in_a = fopen(a, "rb");
  FILE* in_b = fopen(b, "rb");
  if (in_a == NULL || in_b == NULL) same = 0;
  while (same) {
    n_a = fread(buffer_a, 1, sizeof(buffer_a), in_a);
    n_b = fread(buffer_b, 1, sizeof(buffer_b), in_b);
    if (n_a != n_b || memcmp(buffer_a, buffer_b, n_a) != 0) same = 0;
    if (n_a == 0) break;
  }
  if (in_a != NULL) fclose(in_a);
  if (in_b != NULL) fclose(in_b);
  return same;
}

/* Starts the loopback update server; returns its pid and stores its port. */
static pid_t StartServer(int* port) {
  int fds[2];
  pid_t pid;
  char line[64] = {0};
  size_t used = 0;
  int waited = 0;
  if (pipe(fds) != 0) return -1;
  pid = fork();
  if (pid == 0) {
    dup2(fds[1], STDOUT_FILENO);
    close(fds[0]);
    close(fds[1]);
    execl(VEL_PYTHON, VEL_PYTHON, VEL_UPDATE_SERVER_SCRIPT, "--port", "0",
          "--dir", SERVED_DIR, "--lifetime", "300", (char*)NULL);
    _exit(127);
  }
  close(fds[1]);
  while (pid > 0 && strchr(line, '\n') == NULL && waited < 200 &&
         used + 1 < sizeof(line)) {
    struct pollfd p;
    ssize_t n;
    p.fd = fds[0];
    p.events = POLLIN;
    if (poll(&p, 1, 100) <= 0) {
      ++waited;
      continue;
    }
    n = read(fds[0], line + used, sizeof(line) - 1 - used);
    if (n <= 0) break;
    used += (size_t)n;
  }
  close(fds[0]);
  *port = strncmp(line, "PORT ", 5) == 0 ? atoi(line + 5) : 0;
  return pid;
}

static void StopServer(pid_t pid) {
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  waitpid(pid, NULL, 0);
}

/* First run: a fresh data directory with SERV1309 only, then run again. */
static int Prepare(char** argv) {
  static char dir[] = "/tmp/vel_update_swap_XXXXXX";
  char path[512];
  FILE* conf;
  if (mkdtemp(dir) == NULL) {
    perror("mkdtemp");
    return 1;
  }
  snprintf(path, sizeof(path), "%s/SERV1309.lbd", dir);
  if (!CopyFile(PACKAGE_1309, path)) {
    fprintf(stderr, "cannot copy %s\n", PACKAGE_1309);
    return 1;
  }
  snprintf(path, sizeof(path), "%s/VelCheck.conf", dir);
  conf = fopen(path, "w");
  if (conf == NULL) return 1;
  fprintf(conf, "[Directories]\ndata=%s\n", dir);
  fclose(conf);
  setenv("VELCHECK_CONF", path, 1);
  setenv("VEL_SWAP_TEST_DIR", dir, 1);
  execv("/proc/self/exe", argv);
  perror("execv");
  return 1;
}

static void RemoveDataDirectory(const char* dir) {
  static const char* const kFiles[] = {"SERV1309.lbd", "SERV1312.lbz",
                                       "SERV1312.lbd", "VelCheck.conf"};
  char path[512];
  size_t i;
  for (i = 0; i < sizeof(kFiles) / sizeof(kFiles[0]); ++i) {
    snprintf(path, sizeof(path), "%s/%s", dir, kFiles[i]);
    unlink(path);
  }
  rmdir(dir);
}

static int RunUpdate(const char* dir) {
  char path[512];
  int port = 0;
  int unpacked;
  const pid_t server = StartServer(&port);
  char url[64];
  if (port == 0) {
    fprintf(stderr, "the update server did not start\n");
    StopServer(server);
    return 0;
  }
  snprintf(url, sizeof(url), "http://127.0.0.1:%d", port);
  setenv("VELCHECK_UPDATE_URL", url, 1);

  ExpectText(VelUpdateServerCheck("kunde", "geheim"), "+SERV1312.lbz",
             "VelUpdateServerCheck(\"kunde\", \"geheim\")");
  ExpectText(VelUpdateServerDownload("kunde", "geheim"), "+SERV1312.lbz",
             "VelUpdateServerDownload(\"kunde\", \"geheim\")");
  ExpectText(VelUpdateGetLastError(), "Ok", "VelUpdateGetLastError()");
  StopServer(server);
  /* The download is no data package: the newest is still SERV1309. */
  ExpectText(VelUpdateGetNewestFileName(), "SERV1309.lbd",
             "VelUpdateGetNewestFileName()");

  unpacked = VelUpdateUnpack("SERV1312.lbz");
  if (UNPACK_VERIFIES) {
    ExpectTrue(unpacked == VEL_UPDATE_OK, "unpacked == VEL_UPDATE_OK");
    ExpectText(VelUpdateGetLastError(), "Ok", "VelUpdateGetLastError()");
    /* The unpacked payload is the data package as it was built. */
    snprintf(path, sizeof(path), "%s/SERV1312.lbd", dir);
    ExpectTrue(SameFileContent(path, PACKAGE_1312),
               "SameFileContent(path, PACKAGE_1312)");
  } else {
    /* This build trusts another key: the package is refused and nothing is
     * written; the exchange itself is then tested with the plain file. */
    ExpectTrue(unpacked == VEL_UPDATE_DAMAGED,
               "unpacked == VEL_UPDATE_DAMAGED");
    snprintf(path, sizeof(path), "%s/SERV1312.lbd", dir);
    ExpectTrue(access(path, F_OK) != 0, "access(path, F_OK) != 0");
    ExpectTrue(CopyFile(PACKAGE_1312, path), "CopyFile(PACKAGE_1312, path)");
  }
  ExpectText(VelUpdateGetNewestFileName(), "SERV1312.lbd",
             "VelUpdateGetNewestFileName()");
  return 1;
}

int main(int argc, char** argv) {
  const char* dir = getenv("VEL_SWAP_TEST_DIR");
  struct Worker workers[THREADS];
  int i, j, activated = 0;
  long checked = 0;
  (void)argc;
  if (dir == NULL) return Prepare(argv);

  if (CODES > (int)(sizeof(old_release) / sizeof(old_release[0]))) return 1;
  ExpectText(VelUpdateGetCurrentFileName(), "SERV1309.lbd",
             "VelUpdateGetCurrentFileName()");
  ExpectTrue(strstr(VelCheckGetVersion(), "09.09.13") != NULL,
             "strstr(VelCheckGetVersion(), \"09.09.13\") != NULL");
  for (i = 0; i < CODES; ++i) Ask(i, &old_release[i]);

  for (i = 0; i < THREADS; ++i) {
    memset(&workers[i], 0, sizeof(workers[i]));
    workers[i].index = i;
    workers[i].records = calloc(MAX_RECORDS, sizeof(struct Record));
    if (workers[i].records == NULL ||
        pthread_create(&workers[i].thread, NULL, Work, &workers[i]) != 0) {
      fprintf(stderr, "cannot start thread %d\n", i);
      return 1;
    }
  }
  WaitForRounds(workers, MIN_ROUNDS);
  if (RunUpdate(dir)) {
    SetPhase(1);
    activated = VelUpdateActivate("SERV1312.lbd") == VEL_UPDATE_OK;
  }
  SetPhase(2);
  ExpectTrue(activated, "activated");
  ExpectText(VelUpdateGetCurrentFileName(), "SERV1312.lbd",
             "VelUpdateGetCurrentFileName()");
  if (activated) WaitForRounds(workers, MIN_ROUNDS);
  pthread_mutex_lock(&state_lock);
  stop = 1;
  pthread_mutex_unlock(&state_lock);
  for (i = 0; i < THREADS; ++i) pthread_join(workers[i].thread, NULL);

  ExpectTrue(strstr(VelCheckGetVersion(), "09.12.13") != NULL,
             "strstr(VelCheckGetVersion(), \"09.12.13\") != NULL");
  for (i = 0; i < CODES; ++i) Ask(i, &new_release[i]);
  /* The data tells the releases apart. */
  ExpectTrue(strstr(old_release[0].name, "Sparkasse") != NULL,
             "strstr(old_release[0].name, \"Sparkasse\") != NULL");
  ExpectTrue(strstr(new_release[0].name, "Vorpommern") != NULL,
             "strstr(new_release[0].name, \"Vorpommern\") != NULL");
  ExpectTrue(strstr(new_release[1].name, "Bank11") != NULL,
             "strstr(new_release[1].name, \"Bank11\") != NULL");
  ExpectTrue(!SameAnswer(&old_release[2], &new_release[2]),
             "!SameAnswer(&old_release[2], &new_release[2])");
  ExpectTrue(old_release[3].test != new_release[3].test,
             "old_release[3].test != new_release[3].test");
  ExpectTrue(SameAnswer(&old_release[6], &new_release[6]),
             "SameAnswer(&old_release[6], &new_release[6])");

  for (i = 0; i < THREADS; ++i) {
    int after = 0;
    if (workers[i].early_wrong != 0) {
      fprintf(stderr, "thread %d: %ld answers before the update were not"
              " from SERV1309\n", i, workers[i].early_wrong);
      ++failures;
    }
    for (j = 0; j < workers[i].count; ++j) {
      /* The two calls of one record are separate calls: an exchange may
       * fall between them, so each is judged on its own. */
      const struct Record* r = &workers[i].records[j];
      const struct Answer* o = &old_release[r->code];
      const struct Answer* n = &new_release[r->code];
      const int test_new = r->answer.test == n->test;
      const int test_old = r->answer.test == o->test;
      const int name_new = strcmp(r->answer.name, n->name) == 0;
      const int name_old = strcmp(r->answer.name, o->name) == 0;
      if (r->started_after_swap) {
        ++after;
        if (!test_new || !name_new) {
          fprintf(stderr, "thread %d call %d after the swap: %s -> %d \"%s\"\n",
                  i, j, kBankCodes[r->code], r->answer.test, r->answer.name);
          ++failures;
        }
      } else if (!(test_new || test_old) || !(name_new || name_old)) {
        fprintf(stderr, "thread %d call %d: %s -> %d \"%s\" is from neither"
                " release\n", i, j, kBankCodes[r->code], r->answer.test,
                r->answer.name);
        ++failures;
      }
    }
    ExpectTrue(workers[i].early_calls > 0, "workers[i].early_calls > 0");
    ExpectTrue(after > 0, "after > 0");
    checked += workers[i].early_calls + workers[i].count;
    free(workers[i].records);
  }
  RemoveDataDirectory(dir);
  if (failures != 0) {
    for (i = 0; i < CODES; ++i) {
      fprintf(stderr, "%s: SERV1309 %d \"%s\", SERV1312 %d \"%s\"\n",
              kBankCodes[i], old_release[i].test, old_release[i].name,
              new_release[i].test, new_release[i].name);
    }
    fprintf(stderr, "%d checks failed\n", failures);
    return 1;
  }
  printf("all checks passed (%ld answers of %d threads)\n", checked, THREADS);
  fflush(stdout);
  return 0;
}
