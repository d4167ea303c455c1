/* Checks libVelSwift through its C header.
 * Run under tools/bic_server/bic_server.py --mode bic --run (which sets
 * VELCHECK_BIC_URL), it tests every result against the loopback directory
 * service, choosing each answer through the BIC it sends. Without
 * VELCHECK_BIC_URL the configured data directory holds no package, and
 * every function must answer -999 or "-999". */
#define _XOPEN_SOURCE 700

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "VelSwift.h"
#include "api/c_test_expect.h"

static void CheckWithoutPackage(void) {
  VelSwiftSetProxy("127.0.0.1", 1);
  VelSwiftSetTimeout(1);
  ExpectInt(VelSwiftTestBic("COBADEFFXXX"), -999, "test without package");
  ExpectText(VelSwiftGetErrorMessage(-1), "-999", "message without package");
  ExpectText(VelSwiftGetLastError(), "-999", "last error without package");
}

static void CheckTexts(void) {
  const char* one;
  ExpectText(VelSwiftGetErrorMessage(VEL_SWIFT_BAD_ANSWER),
             "Server-Antwort ist nicht auswertbar.", "message -300");
  ExpectText(VelSwiftGetErrorMessage(VEL_SWIFT_NO_CONNECTION),
             "Verbindung zum Server kann nicht hergestellt werden.",
             "message -200");
  ExpectText(VelSwiftGetErrorMessage(VEL_SWIFT_NOT_FOUND),
             "Keine Datens\xE4tze zu dieser Anfrage gefunden.", "message -1");
  ExpectText(VelSwiftGetErrorMessage(VEL_SWIFT_COUNT_UNKNOWN),
             "Anzahl der gefundenen Datens\xE4tze unbekannt.", "message 0");
  ExpectText(VelSwiftGetErrorMessage(12),
             "Es wurden 12 Datens\xE4tze gefunden.", "message 12");
  ExpectText(VelSwiftGetErrorMessage(-7), "Unbekannter Fehlercode Nr. -7",
             "message -7");
  one = VelSwiftGetErrorMessage(1);
  /* Another export uses its own buffer: the text stays. */
  VelSwiftGetLastError();
  ExpectText(one, "Es wurde 1 Datensatz gefunden.", "message 1");
}

struct BicCase {
  const char* bic;
  int result;
  const char* last_error; /* NULL: any text other than "Ok" */
};

static void CheckResults(void) {
  static const struct BicCase cases[] = {
      {"COUNT3", 3, "Ok"},
      {"COUNT0", VEL_SWIFT_NOT_FOUND, "Ok"},
      {"COUNTnone", VEL_SWIFT_COUNT_UNKNOWN, "Ok"},
      {"COUNT4294967296", VEL_SWIFT_COUNT_UNKNOWN, "Ok"},
      {"PLAIN", VEL_SWIFT_BAD_ANSWER, "Server-Antwort ist nicht auswertbar"},
      {"STATUS503", VEL_SWIFT_NO_CONNECTION,
       "HTTP/1.1 503 Service Unavailable"},
      {"BIG", VEL_SWIFT_BAD_ANSWER, NULL},
      /* NULL counts as the empty BIC; the service answers its default. */
      {NULL, 1, "Ok"},
  };
  size_t i;
  char what[64];
  VelSwiftSetTimeout(10);
  for (i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i) {
    const char* bic = cases[i].bic;
    snprintf(what, sizeof(what), "TestBic(%s)", bic != NULL ? bic : "NULL");
    ExpectInt(VelSwiftTestBic(bic), cases[i].result, what);
    if (cases[i].last_error != NULL) {
      ExpectText(VelSwiftGetLastError(), cases[i].last_error, what);
    } else {
      ++checks;
      if (strcmp(VelSwiftGetLastError(), "Ok") == 0) {
        ++failures;
        printf("FAIL %s: last error is \"Ok\"\n", what);
      }
    }
  }
}

static void CheckTimeoutAndProxy(void) {
  /* The answer comes after 3 seconds; a timeout of 1 second gives up. */
  VelSwiftSetTimeout(1);
  ExpectInt(VelSwiftTestBic("SLOW3"), VEL_SWIFT_NO_CONNECTION, "timeout 1");
  VelSwiftSetTimeout(0);
  ExpectInt(VelSwiftTestBic("SLOW1"), 1, "default timeout");
  /* A proxy on a port where nothing listens: the test cannot connect. */
  VelSwiftSetProxy("127.0.0.1", 1);
  ExpectInt(VelSwiftTestBic("COUNT2"), VEL_SWIFT_NO_CONNECTION, "bad proxy");
  /* Half a proxy setting means no proxy. */
  VelSwiftSetProxy("127.0.0.1", 0);
  ExpectInt(VelSwiftTestBic("COUNT2"), 2, "proxy port 0");
  VelSwiftSetProxy("", 1);
  ExpectInt(VelSwiftTestBic("COUNT2"), 2, "empty proxy host");
}

int main(void) {
  if (getenv("VELCHECK_BIC_URL") == NULL) {
    CheckWithoutPackage();
  } else {
    CheckTexts();
    CheckResults();
    CheckTimeoutAndProxy();
  }
  printf("%d checks, %d failures\n", checks, failures);
  return failures != 0;
}
