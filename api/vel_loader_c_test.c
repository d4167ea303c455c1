/*
 * Libraries loaded and unloaded while packages are exchanged: one thread
 * activates the releases of 9 September and 9 December 2013 back and forth
 * while the main thread loads libVelDtaus, libVelCheck, libVelArbeit,
 * libVelSepa and libVelSwift with dlopen, makes one call and unloads the
 * library again, over and over.
 * The loading thread holds the dynamic loader's lock while the library
 * starts and ends; the exchange must never wait for the loader while it
 * holds the lock a starting or ending library could wait for.
 *
 * The scenario runs in a child process with an alarm: a hang ends it with
 * SIGALRM and fails the test instead of hanging it.
 *
 * Built with VEL_DTAUS_LIBRARY, VEL_CHECK_LIBRARY, VEL_ARBEIT_LIBRARY,
 * VEL_SEPA_LIBRARY and VEL_SWIFT_LIBRARY (paths of the libraries);
 * VELCHECK_CONF names a data directory with SERV1309.lbd and SERV1312.lbd.
 */
#define _POSIX_C_SOURCE 200809L

#include <dlfcn.h>
#include <pthread.h>
#include <signal.h>
#include <stdio.h>
#include <string.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include "VelSepa.h"
#include "VelSwift.h"
#include "VelUpdate.h"

#define SECONDS_PER_LIBRARY 1.0
#define ALARM_SECONDS 120
#define LIBRARIES 5

static pthread_mutex_t state_lock = PTHREAD_MUTEX_INITIALIZER;
static int stop = 0;
static int activations = 0;
static int failed_activations = 0;

static void* Activate(void* unused) {
  static const char* const kReleases[2] = {"SERV1309.lbd", "SERV1312.lbd"};
  int n = 0;
  (void)unused;
  for (;;) {
    int done;
    const int result = VelUpdateActivate(kReleases[n % 2]);
    ++n;
    pthread_mutex_lock(&state_lock);
    ++activations;
    if (result != 0) ++failed_activations;
    done = stop;
    pthread_mutex_unlock(&state_lock);
    if (done) break;
  }
  return NULL;
}

static double Seconds(void) {
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return (double)now.tv_sec + (double)now.tv_nsec / 1e9;
}

typedef const char* (*TextByCode)(int);
typedef int (*CheckFunc)(const char*, const char*);
typedef int (*CountFunc)(int, int, int, int);

/* One load, call and unload of `path`; returns 1 when the call answered
 * from a loaded package. */
static int LoadCallUnload(const char* path, int which) {
  int good = 0;
  void* library = dlopen(path, RTLD_NOW | RTLD_LOCAL);
  if (library == NULL) {
    fprintf(stderr, "%s\n", dlerror());
    return 0;
  }
  if (which == 0) {
    TextByCode message;
    *(void**)(&message) = dlsym(library, "VelDtausGetErrorMessage");
    good = message != NULL && strcmp(message(401), "-999") != 0 &&
           strcmp(message(401), "-998") != 0;
  } else if (which == 1) {
    CheckFunc check;
    *(void**)(&check) = dlsym(library, "VelCheckTestBlzKto");
    good = check != NULL && check("37040044", "0532013000") == 0;
  } else if (which == 2) {
    CountFunc count;
    *(void**)(&count) = dlsym(library, "VelArbeitArbeitstage");
    good = count != NULL && count(2024, 0, 0, 0) == 254;
  } else if (which == 3) {
    TextByCode message;
    *(void**)(&message) = dlsym(library, "VelSepaGetErrorMessage");
    good = message != NULL &&
           strcmp(message(VEL_SEPA_INVALID_PARAMETER),
                  "Ung\xFCltige Parameter") == 0;
  } else {
    TextByCode message;
    *(void**)(&message) = dlsym(library, "VelSwiftGetErrorMessage");
    good = message != NULL &&
           strcmp(message(VEL_SWIFT_NO_CONNECTION),
                  "Verbindung zum Server kann nicht hergestellt werden.") == 0;
  }
  dlclose(library);
  return good;
}

static int RunScenario(void) {
  const char* const paths[LIBRARIES] = {VEL_DTAUS_LIBRARY, VEL_CHECK_LIBRARY,
                                        VEL_ARBEIT_LIBRARY, VEL_SEPA_LIBRARY,
                                        VEL_SWIFT_LIBRARY};
  pthread_t activator;
  int which, rounds[LIBRARIES] = {0, 0, 0, 0, 0}, bad = 0;
  alarm(ALARM_SECONDS);
  /* The manager and the first package come from this call. */
  if (VelUpdateActivate("SERV1309.lbd") != 0) {
    fprintf(stderr, "first activation failed: %s\n", VelUpdateGetLastError());
    return 1;
  }
  pthread_create(&activator, NULL, Activate, NULL);
  for (which = 0; which < LIBRARIES; ++which) {
    const double start = Seconds();
    while (Seconds() - start < SECONDS_PER_LIBRARY) {
      if (!LoadCallUnload(paths[which], which)) ++bad;
      ++rounds[which];
    }
  }
  pthread_mutex_lock(&state_lock);
  stop = 1;
  pthread_mutex_unlock(&state_lock);
  pthread_join(activator, NULL);
  printf("loads: dtaus %d, check %d, arbeit %d, sepa %d, swift %d; "
         "%d activations\n",
         rounds[0], rounds[1], rounds[2], rounds[3], rounds[4], activations);
  if (bad != 0) fprintf(stderr, "%d calls without an answer\n", bad);
  if (failed_activations != 0) {
    fprintf(stderr, "%d activations failed\n", failed_activations);
  }
  if (activations < 10) fprintf(stderr, "too few activations\n");
  return bad == 0 && failed_activations == 0 && activations >= 10 ? 0 : 1;
}

int main(void) {
  int status = 0;
  const pid_t child = fork();
  if (child == 0) _exit(RunScenario());
  if (child < 0 || waitpid(child, &status, 0) != child) {
    perror("fork/waitpid");
    return 1;
  }
  if (WIFSIGNALED(status)) {
    fprintf(stderr, "the scenario %s (signal %d)\n",
            WTERMSIG(status) == SIGALRM ? "hung" : "crashed",
            WTERMSIG(status));
    return 1;
  }
  if (WEXITSTATUS(status) != 0) return 1;
  printf("1 passed, 0 failed\n");
  return 0;
}
