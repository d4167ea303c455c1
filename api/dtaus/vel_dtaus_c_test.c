/* Checks libVelDtaus through its C header.
 * Usage: vel_dtaus_c_test [--no-package]
 * With --no-package the configured data directory holds no package that
 * provides the service, and every function must answer -999 or "-999". */
#define _XOPEN_SOURCE 700

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "VelDtaus.h"
#include "api/c_test_expect.h"

/* Each call counts one check. It fails on NULL or when the first strlen(prefix) bytes differ, so
   an empty prefix passes any non-null text. */
static void ExpectPrefix(const char* got, const char* prefix, const char* what) {
  ++checks;
  if (got == NULL || strncmp(got, prefix, strlen(prefix)) != 0) {
    ++failures;
    printf("FAIL %s: got \"%s\", expected to start with \"%s\"\n", what,
           got != NULL ? got : "(null)", prefix);
  }
}

/* main fills this buffer through mkdtemp before any path is built. */
static char work_dir[256];

static void PathOf(char* out, size_t size, const char* name) {
  /* snprintf cuts off an over-long path silently. The 300-byte buffers leave room for the 256-byte
     directory plus the short names used here. */
  snprintf(out, size, "%s/%s", work_dir, name);
}

/* Reads up to `size` bytes of a file; returns the number read. */
static size_t ReadBytes(const char* path, char* buffer, size_t size) {
  size_t n;
  FILE* file = fopen(path, "rb");
  if (file == NULL) return 0;
  n = fread(buffer, 1, size, file);
  fclose(file);
  return n;
}

static void CheckTexts(void) {
  const char* closed;
  ExpectText(VelDtausGetErrorMessage(VEL_DTAUS_OK), "Ok", "message 0");
  /* Codes with no text of their own get a generic sentence that contains the number. */
  ExpectText(VelDtausGetErrorMessage(12345),
             "Es ist der unbekannte DTAUS-Fehler Nr. 12345 aufgetreten.", "message 12345");
  ExpectPrefix(VelDtausGetErrorMessage(VEL_DTAUS_BAD_AMOUNT), "Der Betrag ist negativ",
               "message 415");
  /* The pointer is kept across a call to another export to show that their buffers are separate. */
  closed = VelDtausGetErrorMessage(VEL_DTAUS_NO_FILE_TO_CLOSE);
  /* Another export uses its own buffer: the text stays. */
  VelDtausGetLastError();
  ExpectText(closed, "Es ist keine Datei ge\xF6" "ffnet, die geschlossen werden k\xF6nnte.",
             "message 421");
}

struct Payment {
  const char* blz;
  const char* kto;
  const char* name;
  unsigned int cents;
  int result;
};

/* Only the first three rows are written. 2147483647 is the largest amount accepted. Account 13 and
   bank 00000000 are refused by TestCheckClass, which gives results 13 and -1. */
static const struct Payment kPayments[] = {
    {"20020030", "54321", "Empf\xE4nger", 123456u, VEL_DTAUS_OK},
    {"20020030", "54322", NULL, 2147483647u, VEL_DTAUS_OK},
    {"20020030", "54323", "Klein", 1u, VEL_DTAUS_OK},
    {"20020030", "54324", "Zu gro\xDF", 2147483648u, VEL_DTAUS_BAD_AMOUNT},
    {"20020030", "54325", "Viel zu gro\xDF", 4294967295u, VEL_DTAUS_BAD_AMOUNT},
    {"20020030", "13", "Falsches Konto", 100u, VEL_DTAUS_PAYEE_ACCOUNT_INVALID},
    {"00000000", "54326", "Falsche BLZ", 100u, VEL_DTAUS_PAYEE_ACCOUNT_INVALID},
};
#define PAYMENT_COUNT (sizeof(kPayments) / sizeof(kPayments[0]))

static void CheckWriteAndCheck(void) {
  char path[300];
  char other[300];
  char bytes[2048];
  size_t i;
  size_t size;
  PathOf(path, sizeof(path), "zahlung.dta");
  PathOf(other, sizeof(other), "andere.dta");

  /* Writing before any create must fail, because no file is open. */
  ExpectInt(VelDtausWriteFile("1", "2", "n", "p", "c", 51, 0, 1u), VEL_DTAUS_NO_FILE_TO_WRITE,
            "write without file");
  ExpectInt(VelDtausCreateFile(path, "10020030", "12345", "Firma", "1", VEL_DTAUS_CREDIT, 1, 0),
            VEL_DTAUS_OK, "create");
  ExpectText(VelDtausGetLastError(), "Ok", "create text");
  ExpectInt(VelDtausCreateFile(other, "10020030", "12345", "Firma", "1", 1, 1, 0),
            VEL_DTAUS_FILE_STILL_OPEN, "second create");
  for (i = 0; i < PAYMENT_COUNT; ++i) {
    char what[64];
    snprintf(what, sizeof(what), "payment %u", (unsigned)i);
    ExpectInt(VelDtausWriteFile(kPayments[i].blz, kPayments[i].kto, kPayments[i].name, NULL,
                                NULL, 51, 0, kPayments[i].cents),
              kPayments[i].result, what);
  }
  /* The last text comes from the last row (bank 00000000 → -1), and "Paket 2" shows that package 2
     answered the check. */
  ExpectText(VelDtausGetLastError(), "VelCheck-Result: -1 (Testpr\xFC" "fung -1 aus Paket 2)",
             "refusal text");
  /* Text key 5 does not fit the credit file opened with VEL_DTAUS_CREDIT. */
  ExpectInt(VelDtausWriteFile("20020030", "1", "x", "", "", 5, 0, 1u), VEL_DTAUS_BAD_TEXT_KEY,
            "debit key in a credit file");
  ExpectInt(VelDtausCloseFile(), VEL_DTAUS_OK, "close");
  ExpectInt(VelDtausCloseFile(), VEL_DTAUS_NO_FILE_TO_CLOSE, "second close");

  size = ReadBytes(path, bytes, sizeof(bytes));
  /* 128 + 3*256 + 128 = 1024: a 128-byte header, one 256-byte record for each of the three
     accepted payments, and a 128-byte trailer. */
  ExpectInt((int)size, 128 + 3 * 256 + 128, "file size");
  ++checks;
  /* The size >= 384 guard keeps the reads inside the buffer. At 128+79 is the first record's
     11-digit amount (123456), at 384+79 the second's (2147483647), and at 128+93 the first payee
     name, upper-cased and with its special letter replaced as shown. */
  if (size >= 384 && (memcmp(bytes + 128 + 79, "00000123456", 11) != 0 ||
                      memcmp(bytes + 384 + 79, "02147483647", 11) != 0 ||
                      memcmp(bytes + 128 + 93, "EMPF[NGER", 9) != 0)) {
    ++failures;
    printf("FAIL amounts or name in the C records\n");
  }

  ExpectInt(VelDtausCheckFile(path), 0, "check");
  ExpectText(VelDtausGetLastError(), "Ok", "check text");
  /* "*A" is the record count: 3. */
  VelDtausCheckFile("*A");
  ExpectText(VelDtausGetLastError(), "3", "*A");
  VelDtausCheckFile("*B");
  /* The sum of the amounts: 123456 + 2147483647 + 1 = 2147607104 cents, that is 21476071.04. */
  ExpectText(VelDtausGetLastError(), "21476071.04", "*B");
  VelDtausCheckFile("*C");
  /* The sum of the accounts: 54321 + 54322 + 54323 = 162966. */
  ExpectText(VelDtausGetLastError(), "162966", "*C");
  VelDtausCheckFile("*D");
  /* The sum of the bank codes: 3 × 20020030 = 60060090. */
  ExpectText(VelDtausGetLastError(), "60060090", "*D");
  ExpectInt(VelDtausCheckFile("*Z"), VEL_DTAUS_UNKNOWN_QUERY, "*Z");
  ExpectText(VelDtausGetLastError(), "Spezialfunktion \"Z\" existiert nicht.", "*Z text");
  ExpectInt(VelDtausCheckFile(other), VEL_DTAUS_CANNOT_OPEN, "check missing file");
  /* A NULL name is treated like a file that cannot be opened. */
  ExpectInt(VelDtausCheckFile(NULL), VEL_DTAUS_CANNOT_OPEN, "check NULL");
  ExpectInt(VelDtausCreateFile(NULL, "1", "2", "n", "r", 1, 0, 0), VEL_DTAUS_CANNOT_CREATE,
            "create NULL name");
  /* Removing the file is needed so that the rmdir in main finds the directory empty. */
  remove(path);
}

/* This runs only with --no-package; each export must answer -999, including the check queries. */
static void CheckWithoutService(void) {
  ExpectText(VelDtausGetErrorMessage(0), "-999", "no service: message");
  ExpectText(VelDtausGetLastError(), "-999", "no service: last error");
  ExpectInt(VelDtausCreateFile("x.dta", "1", "2", "n", "r", 1, 0, 0), -999,
            "no service: create");
  ExpectInt(VelDtausWriteFile("1", "2", "n", "p", "c", 51, 0, 1u), -999, "no service: write");
  ExpectInt(VelDtausCloseFile(), -999, "no service: close");
  ExpectInt(VelDtausCheckFile("*A"), -999, "no service: check");
  ++checks;
  /* The relative "x.dta" is tested in the current directory, where the create above would have put
     it. */
  if (access("x.dta", F_OK) == 0) {
    ++failures;
    printf("FAIL no service: a file was created\n");
  }
}

int main(int argc, char** argv) {
  /* Any other first argument, or none, runs the full checks. */
  const int without_package = argc > 1 && strcmp(argv[1], "--no-package") == 0;
  snprintf(work_dir, sizeof(work_dir), "/tmp/vel_dtaus_c_XXXXXX");
  /* mkdtemp replaces the XXXXXX in work_dir in place. Exit code 2 separates a setup failure from a
     failed check (1). */
  if (mkdtemp(work_dir) == NULL) {
    printf("cannot make a work directory\n");
    return 2;
  }
  if (without_package) {
    CheckWithoutService();
  } else {
    CheckTexts();
    CheckWriteAndCheck();
  }
  /* rmdir succeeds only on an empty directory, and a failure here is not reported. */
  rmdir(work_dir);
  printf("%d passed, %d failed\n", checks - failures, failures);
  return failures == 0 ? 0 : 1;
}
