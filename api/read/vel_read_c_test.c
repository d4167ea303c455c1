/* Checks libVelRead through its C header.
 * Usage: vel_read_c_test [--no-package]
 * With --no-package the configured data directory holds no package that
 * provides the service, and every export must answer -999 or "-999". */
#include <stdio.h>
#include <string.h>

#include "VelRead.h"
#include "api/c_test_expect.h"

/* One code and the text GetErrorMessage is expected to give for it. */
struct TextCase {
  int code;
  const char* text;
};

/* Codes without a named constant, such as 7, -2 and -999, expect the generic unknown-code text
   with the number. This includes -999, although -999 is also the no-object answer. */
static const struct TextCase kTexts[] = {
    {VEL_READ_NOT_AVAILABLE,
     "Datenbankfunktionen sind unter Linux noch nicht implementiert!"},
    {VEL_READ_OK, "Ok"},
    {VEL_READ_UNKNOWN_DATABASE_TYPE, "Unbekannter Datenbanktyp"},
    {VEL_READ_ADO_MISSING, "ADO scheint nicht installiert zu sein"},
    {VEL_READ_DATABASE_NOT_OPENED,
     "Datenbank kann nicht ge\xF6" "ffnet werden"},
    {VEL_READ_STATEMENT_NOT_OPENED,
     "Kontoauszugsdatei kann nicht ge\xF6" "ffnet werden"},
    {VEL_READ_STATEMENT_WRITE_FAILED,
     "Fehler beim Datenbankschreiben des Auszugs"},
    {VEL_READ_TURNOVER_WRITE_FAILED,
     "Fehler beim Datenbankschreiben der Ums\xE4tze"},
    {7, "Unbekannter Fehlercode Nr. 7"},
    {-2, "Unbekannter Fehlercode Nr. -2"},
    {-999, "Unbekannter Fehlercode Nr. -999"},
};

static void CheckWithService(void) {
  size_t i;
  char what[48];
  const char* message;
  /* With the service present, ReadMt940 is expected to answer VEL_READ_NOT_AVAILABLE whatever its
     arguments. These three calls cover empty, NULL and filled texts. */
  ExpectInt(VelReadReadMt940(0, "", "", "", "", "", 0),
            VEL_READ_NOT_AVAILABLE, "ReadMt940 with empty texts");
  ExpectInt(VelReadReadMt940(3, NULL, NULL, NULL, NULL, NULL, -1),
            VEL_READ_NOT_AVAILABLE, "ReadMt940 with NULL texts");
  ExpectInt(VelReadReadMt940(1, "/nonexistent/auszug.sta", "db", "user",
                             "secret", "table", 1),
            VEL_READ_NOT_AVAILABLE, "ReadMt940 with a missing file");
  ExpectText(VelReadGetLastError(), "", "GetLastError after ReadMt940");
  for (i = 0; i < sizeof(kTexts) / sizeof(kTexts[0]); ++i) {
    /* snprintf bounds the label to the 48 bytes of what. */
    snprintf(what, sizeof(what), "GetErrorMessage(%d)", kTexts[i].code);
    ExpectText(VelReadGetErrorMessage(kTexts[i].code), kTexts[i].text, what);
  }
  /* Each export has its own buffer. */
  message = VelReadGetErrorMessage(-1);
  /* A call of another export between fetching and checking message shows that each export writes
     to its own buffer. */
  VelReadGetLastError();
  ExpectText(message,
             "Datenbankfunktionen sind unter Linux noch nicht implementiert!",
             "buffer kept");
}

static void CheckWithoutService(void) {
  /* -999 and "-999" are the no-object answers of int and string exports. */
  ExpectInt(VelReadReadMt940(0, "", "", "", "", "", 0), -999,
            "no service: ReadMt940");
  ExpectText(VelReadGetErrorMessage(-1), "-999", "no service: message");
  ExpectText(VelReadGetLastError(), "-999", "no service: last error");
}

int main(int argc, char** argv) {
  /* Only the first argument is examined; anything else runs the checks with the service. */
  if (argc > 1 && strcmp(argv[1], "--no-package") == 0) {
    CheckWithoutService();
  } else {
    CheckWithService();
  }
  /* checks and failures are counted by the expect helpers. The exit code is 1 when any check
     failed. */
  printf("%d passed, %d failed\n", checks - failures, failures);
  return failures == 0 ? 0 : 1;
}
