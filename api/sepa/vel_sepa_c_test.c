/* Checks libVelSepa through its C header, with the update library for an
 * exchange of the data package while a file is open.
 * Usage: vel_sepa_c_test [--no-package]
 * With --no-package the configured data directory holds no package that
 * provides the service, and every function must answer -999 or "-999".
 * The test package's clock reads VEL_SEPA_TEST_NOW, which the test sets. */
#define _XOPEN_SOURCE 700

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "VelSepa.h"
#include "VelUpdate.h"
#include "api/c_test_expect.h"

/* main fills this with mkdtemp; it stays empty on the --no-package path, where nothing builds a
   path from it. */
static char work_dir[256];

static void PathOf(char* out, size_t size, const char* name) {
  snprintf(out, size, "%s/%s", work_dir, name);
}

/* The third argument 1 overwrites any earlier value, so each call moves the test package's clock. */
static void SetNow(const char* now) { setenv("VEL_SEPA_TEST_NOW", now, 1); }

/* The whole file as a NUL-terminated text (empty when missing). */
static const char* FileText(const char* path) {
  /* This is one static buffer: each call overwrites the text of the previous one, so callers must
     use a result before calling again. Files over 65535 bytes are cut at that length. */
  static char text[65536];
  size_t n = 0;
  FILE* file = fopen(path, "rb");
  if (file != NULL) {
    n = fread(text, 1, sizeof(text) - 1, file);
    fclose(file);
  }
  /* n stays 0 for a missing file, which gives the empty text. */
  text[n] = '\0';
  return text;
}

static void ExpectContains(const char* text, const char* part, const char* what) {
  /* Adds to the same checks and failures counters that main reports at the end. */
  ++checks;
  if (strstr(text, part) == NULL) {
    ++failures;
    printf("FAIL %s: \"%s\" not found\n", what, part);
  }
}

static int FileExists(const char* path) { return access(path, F_OK) == 0; }

static void CheckWithoutPackage(void) {
  ExpectText(VelSepaGetErrorMessage(0), "-999", "message without package");
  ExpectText(VelSepaGetLastError(), "-999", "last error without package");
  ExpectInt(VelSepaSetSepaVersion(27), VEL_SEPA_NO_OBJECT, "version without package");
  /* These two setters return nothing, so they can only show that they come back without a package. */
  VelSepaSetBankDays(1, 2, 3);
  VelSepaSetBankHour(10);
  ExpectText(VelSepaGetActualDueDate(), "-999", "due date without package");
  ExpectInt(VelSepaOpenCredit("M", "P", "I", "", "D", "DE89370400440532013000", ""),
            VEL_SEPA_NO_OBJECT, "open without package");
  ExpectInt(VelSepaWriteCredit(1u, "N", "DE02120300000000202051", "", "", "", ""),
            VEL_SEPA_NO_OBJECT, "write without package");
  ExpectInt(VelSepaCloseCredit("x.xml"), VEL_SEPA_NO_OBJECT, "close without package");
  ExpectInt(VelSepaSepaCommand("BICSCL", 0, 0, 0, "AACSDE33", "SCT", ""), VEL_SEPA_NO_OBJECT,
            "command without package");
  ExpectInt(VelSepaOpenDebit(1, "M", "I", "", "C", "DE89370400440532013000", "", "DE98ZZZ09999999999"),
            VEL_SEPA_NO_OBJECT, "open debit without package");
  ExpectInt(VelSepaWriteDebit(5, -1, 1u, "N", "DE02120300000000202051", "", "", "", "", "M",
                              "2013-09-01"),
            VEL_SEPA_NO_OBJECT, "write debit without package");
  ExpectInt(VelSepaCloseDebit("x.xml"), VEL_SEPA_NO_OBJECT, "close debit without package");
  ExpectText(VelSepaGetTempList(), "-999", "temp list without package");
  ExpectInt(VelSepaDeleteTemp(1), VEL_SEPA_NO_OBJECT, "delete without package");
  ExpectInt(VelSepaMergeTemp(1), VEL_SEPA_NO_OBJECT, "merge without package");
  ExpectInt(VelSepaExportToFile(1, "x.txt"), VEL_SEPA_NO_OBJECT, "export without package");
  ExpectInt(VelSepaImportFromFile(1, "x.txt"), VEL_SEPA_NO_OBJECT, "import without package");
}

/* A direct-debit file with an automatic sequence type, and the batch store
 * around it: FRST, merge, RCUR; export and import of the mandates. */
static void CheckDebitFile(void) {
  /* Runs after CheckTextsAndSettings, so client 4's batch store lives in work_dir. */
  char path[300], text_path[300];
  PathOf(path, sizeof(path), "debit.xml");
  PathOf(text_path, sizeof(text_path), "mand4.txt");
  SetNow("2013-09-11 09:00:00");
  VelSepaSetSepaVersion(26);
  /* From Wednesday 2013-09-11, the five-day long lead time counts 12, 13, 16, 17 and 18 September,
     the date the first debit must carry. */
  VelSepaSetBankDays(0, 2, 5);
  ExpectInt(VelSepaOpenDebit(4, "MSG", "Initiator", "", "Glaeubiger", "DE89370400440532013000",
                             "COBADEFF", "DE98ZZZ09999999999"),
            VEL_SEPA_OK, "open debit");
  /* The NULL end_to_end_id is accepted here, unlike the NULL message id passed to OpenCredit. */
  ExpectInt(VelSepaWriteDebit(5, VEL_SEPA_SEQ_AUTO, 1050u, "Schuldner", "DE02120300000000202051",
                              "AACSDE33", "", NULL, "Rechnung", "MANDAT-5", "2013-09-01"),
            VEL_SEPA_OK, "write debit");
  /* "4:1" means client 4 with one recorded debit in its temporary database. */
  ExpectText(VelSepaGetTempList(), "4:1", "one recorded debit");
  /* Merging is refused while the file that fills the temporary database is still open. */
  ExpectInt(VelSepaMergeTemp(4), VEL_SEPA_WRONG_STATE, "merge while open");
  ExpectInt(VelSepaCloseDebit(path), VEL_SEPA_OK, "close debit");
  ExpectContains(FileText(path), "<SeqTp>FRST</SeqTp>", "first debit");
  ExpectContains(FileText(path), "<ReqdColltnDt>2013-09-18</ReqdColltnDt>", "long due date");
  /* After the merge the mandate is known, so GETSEQTP for customer 5 answers RCUR instead of FRST. */
  ExpectInt(VelSepaMergeTemp(4), VEL_SEPA_OK, "merge");
  ExpectInt(VelSepaSepaCommand("GETSEQTP", 4, 5, 0, "MANDAT-5", "DE02120300000000202051",
                               "AACSDE33"),
            VEL_SEPA_SEQ_RCUR, "recurring after the merge");
  ExpectInt(VelSepaExportToFile(4, text_path), VEL_SEPA_OK, "export");
  /* The negative client number imports into a temporary database, which GetTempList then lists
     again as "4:1". */
  ExpectInt(VelSepaImportFromFile(-4, text_path), VEL_SEPA_OK, "import as temporary database");
  ExpectText(VelSepaGetTempList(), "4:1", "imported temporary database");
  ExpectInt(VelSepaDeleteTemp(4), VEL_SEPA_OK, "delete");
  /* The first delete removed the database, so the second finds nothing. */
  ExpectInt(VelSepaDeleteTemp(4), VEL_SEPA_FILE_NOT_FOUND, "delete twice");
}

static void CheckTextsAndSettings(void) {
  /* The pointer is checked after another export has run, which shows that the two exports keep
     their returned texts apart. */
  const char* ok = VelSepaGetErrorMessage(VEL_SEPA_OK);
  VelSepaGetLastError(); /* another export, another buffer */
  ExpectText(ok, "OK", "message 0 stays in its buffer");
  ExpectText(VelSepaGetErrorMessage(21), "SEPA-Fehler Nr. 21", "message 21");
  /* The expected texts are single-byte encoded, so umlauts appear as hex escapes. */
  ExpectText(VelSepaGetErrorMessage(VEL_SEPA_INVALID_PARAMETER), "Ung\xFCltige Parameter",
             "message 160");
  /* Each call answers the version in effect afterwards. The last call leaves 26, which
     CheckCreditFile expects while its file is open. */
  ExpectInt(VelSepaSetSepaVersion(-27), 27, "version -27");
  ExpectInt(VelSepaSetSepaVersion(28), 27, "version 28 ignored");
  ExpectInt(VelSepaSetSepaVersion(26), 26, "version 26");
  /* Must come before CheckDebitFile, which keeps its batch store in this directory. */
  ExpectInt(VelSepaSetDbDirectory(work_dir), VEL_SEPA_OK, "db directory");
  ExpectText(VelSepaGetDbDirectory(), work_dir, "db directory read back");
  ExpectInt(VelSepaTestDbDirectory(), VEL_SEPA_OK, "db directory test");
  /* Command and BIC are accepted in lower case, with spaces around the name; the bank name found
     comes back through GetLastError. */
  ExpectInt(VelSepaSepaCommand(" bicscl ", 0, 0, 0, "aacsde33", "sct", NULL), VEL_SEPA_OK,
            "BICSCL");
  ExpectText(VelSepaGetLastError(), "SPARKASSE AACHEN", "BICSCL bank name");
  /* A listed BIC asked for SDD can still answer VEL_SEPA_NOT_REACHABLE, while an unknown one
     answers VEL_SEPA_INVALID_DATA. */
  ExpectInt(VelSepaSepaCommand("BICSCL", 0, 0, 0, "AABSDE31", "SDD", NULL),
            VEL_SEPA_NOT_REACHABLE, "BICSCL not reachable");
  ExpectInt(VelSepaSepaCommand("BICSCL", 0, 0, 0, "NOSUCHDE", "SCT", NULL),
            VEL_SEPA_INVALID_DATA, "BICSCL unknown");
}

/* Due dates follow the clock without any setter being called again. */
static void CheckDueDates(void) {
  SetNow("2013-09-11 11:59:00"); /* a Wednesday */
  VelSepaSetBankDays(0, 2, 5);
  /* At the 12 o'clock cut-off, a credit asked at 11:59 still goes the same day, and one asked at
     12:00 moves to the next bank day. */
  VelSepaSetBankHour(12);
  ExpectText(VelSepaGetActualDueDate(), "2013-09-11", "before the cut-off");
  SetNow("2013-09-11 12:00:00");
  ExpectText(VelSepaGetActualDueDate(), "2013-09-12", "from the cut-off on");
  /* Set up on 31 December shortly before midnight, asked on 2 January. */
  SetNow("2013-12-31 23:59:00");
  VelSepaSetBankDays(0, 2, 5);
  /* This gives the same date as asking on 2 January, so neither 31 December after the cut-off nor
     1 January adds a bank day; the two bank days are 3 and 6 January. */
  ExpectText(VelSepaGetShortDueDate(), "2014-01-06", "short on 31 December");
  SetNow("2014-01-02 09:00:00");
  ExpectText(VelSepaGetActualDueDate(), "2014-01-02", "credit on 2 January");
  ExpectText(VelSepaGetShortDueDate(), "2014-01-06", "short on 2 January");
  /* Five bank days from 2 January: 3, 6, 7, 8 and 9 January. */
  ExpectText(VelSepaGetLongDueDate(), "2014-01-09", "long on 2 January");
  /* Ten years on: the holidays of that year count. */
  SetNow("2024-03-27 13:00:00");
  /* 13:00 is past the cut-off, so Wednesday 27 March moves to Thursday 28. The short date then
     skips Good Friday and Easter Monday, landing on 2 and then 3 April. */
  ExpectText(VelSepaGetActualDueDate(), "2024-03-28", "before Good Friday 2024");
  ExpectText(VelSepaGetShortDueDate(), "2024-04-03", "over Easter 2024");
  /* CALCDUEDATE answers 0, and its result is read back through GetActualDueDate; the manual date
     must be in YYYY-MM-DD form, as the last call shows. */
  ExpectInt(VelSepaSepaCommand("CALCDUEDATE", 0, 0, 0, "2036-04-11", NULL, NULL), 0,
            "manual Good Friday 2036");
  ExpectText(VelSepaGetActualDueDate(), "2036-04-15", "after Easter Monday 2036");
  ExpectInt(VelSepaSepaCommand("CALCDUEDATE", 0, 0, 0, "2036-12-24", NULL, NULL), 0,
            "manual Christmas Eve 2036");
  ExpectText(VelSepaGetActualDueDate(), "2036-12-29", "after Christmas 2036");
  ExpectInt(VelSepaSepaCommand("CALCDUEDATE", 0, 0, 0, "2036-12-31", NULL, NULL), 0,
            "manual 31 December 2036");
  ExpectText(VelSepaGetActualDueDate(), "2037-01-02", "after New Year 2037");
  ExpectInt(VelSepaSepaCommand("CALCDUEDATE", 0, 0, 0, "31.12.2036", NULL, NULL),
            VEL_SEPA_INVALID_PARAMETER, "manual date in the wrong form");
}

static void CheckCreditFile(void) {
  char path[300];
  const char* text;
  PathOf(path, sizeof(path), "credit.xml");
  /* 11:00 is before the cut-off, so the first write falls on 2013-09-11. */
  SetNow("2013-09-11 11:00:00");
  VelSepaSetBankDays(0, 2, 5);
  /* Writing before any open answers VEL_SEPA_WRITE_ERROR, not VEL_SEPA_WRONG_STATE. */
  ExpectInt(VelSepaWriteCredit(100u, "N", "DE02120300000000202051", "AACSDE33", "", "", ""),
            VEL_SEPA_WRITE_ERROR, "write before open");
  ExpectInt(VelSepaOpenCredit(NULL, "P", "I", "", "D", "DE89370400440532013000", "COBADEFF"),
            VEL_SEPA_INVALID_PARAMETER, "open with a NULL message id");
  ExpectText(VelSepaGetLastError(), "Leeres Feld nicht zugelassen", "empty field text");
  ExpectInt(VelSepaOpenCredit("MSG", "PMT", "Initiator", "", "Debitor",
                              "DE89370400440532013000", "COBADEFF"),
            VEL_SEPA_OK, "open");
  ExpectInt(VelSepaOpenCredit("MSG", "PMT", "Initiator", "", "Debitor",
                              "DE89370400440532013000", "COBADEFF"),
            VEL_SEPA_FILE_ALREADY_OPEN, "open twice");
  /* 26 is left from CheckTextsAndSettings, and the open file keeps it. */
  ExpectInt(VelSepaSetSepaVersion(27), 26, "version fixed while open");
  ExpectInt(VelSepaWriteCredit(1u, "Kleinbetrag", "DE02120300000000202051", "AACSDE33", "",
                               "", "Verwendung"),
            VEL_SEPA_OK, "write 0.01");
  SetNow("2013-09-11 12:30:00"); /* the cut-off passes between two writes */
  /* 4294967295 is the largest unsigned int, so it is the largest amount the cents argument can
     carry. */
  ExpectInt(VelSepaWriteCredit(4294967295u, "Gro\xDF", "DE02120300000000202051", "AACSDE33",
                               "GDDS", "E2E", ""),
            VEL_SEPA_OK, "write 42949672.95");
  /* This IBAN differs from the one above only in its last digit. The refused write adds nothing,
     so the control sum stays 0.01 + 42949672.95 = 42949672.96. */
  ExpectInt(VelSepaWriteCredit(100u, "N", "DE02120300000000202052", "AACSDE33", "", "", ""),
            VEL_SEPA_INVALID_PARAMETER, "write with a wrong IBAN");
  ExpectText(VelSepaGetLastError(), "IBAN ist ung\xFCltig", "wrong IBAN text");
  ExpectInt(VelSepaCloseCredit(path), VEL_SEPA_OK, "close");
  text = FileText(path);
  ExpectContains(text, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>", "declaration");
  ExpectContains(text, "<InstdAmt Ccy=\"EUR\">0.01</InstdAmt>", "amount 0.01");
  ExpectContains(text, "<InstdAmt Ccy=\"EUR\">42949672.95</InstdAmt>", "largest amount");
  ExpectContains(text, "<CtrlSum>42949672.96</CtrlSum>", "control sum");
  /* The two writes on either side of the cut-off give two blocks with different execution dates. */
  ExpectContains(text, "<ReqdExctnDt>2013-09-11</ReqdExctnDt>", "block before the cut-off");
  ExpectContains(text, "<ReqdExctnDt>2013-09-12</ReqdExctnDt>", "block after the cut-off");
  /* Gro\xDF is written as Gross in the file. */
  ExpectContains(text, "<Nm>Gross</Nm>", "name mapped");
  ExpectText(VelSepaGetActualDueDate(), "2013-09-11", "submission deadline");
  ExpectInt(VelSepaCloseCredit(path), VEL_SEPA_WRITE_ERROR, "close twice");
  /* A save that fails leaves nothing under the name. */
  PathOf(path, sizeof(path), "missing/credit.xml");
  ExpectInt(VelSepaOpenCredit("M", "P", "I", "", "D", "DE89370400440532013000", "COBADEFF"),
            VEL_SEPA_OK, "open again");
  ExpectInt(VelSepaCloseCredit(path), VEL_SEPA_WRITE_ERROR, "close into a missing directory");
  /* Checks the name itself, so a partly written file would fail this check too. */
  ExpectInt(FileExists(path), 0, "no file after a failed save");
}

/* An exchange of the data package while a file is open: the settings stay,
 * the file is dropped unsaved, and the library writes new files. */
static void CheckExchangeWhileOpen(void) {
  char path[300];
  PathOf(path, sizeof(path), "swapped.xml");
  SetNow("2013-09-11 09:00:00");
  /* Sets 27 so that the version read after the exchange can show it was kept. */
  ExpectInt(VelSepaSetSepaVersion(27), 27, "version before the exchange");
  /* A credit lead time of 1 makes the actual due date 2013-09-12 at 09:00, which the check after
     the exchange reads back. */
  VelSepaSetBankDays(1, 2, 5);
  ExpectInt(VelSepaOpenCredit("M", "P", "I", "", "D", "DE89370400440532013000", ""), VEL_SEPA_OK,
            "open before the exchange");
  ExpectInt(VelSepaWriteCredit(500u, "N", "DE02120300000000202051", "", "", "", ""),
            VEL_SEPA_OK, "write before the exchange");
  /* Switches to the older package while this file is still open; the file is dropped, so the write
     and the close after it answer VEL_SEPA_WRITE_ERROR. */
  ExpectInt(VelUpdateActivate("SERV0001.lbd"), 0, "exchange");
  ExpectText(VelUpdateGetCurrentFileName(), "SERV0001.lbd", "older package active");
  ExpectInt(VelSepaWriteCredit(500u, "N", "DE02120300000000202051", "", "", "", ""),
            VEL_SEPA_WRITE_ERROR, "write after the exchange");
  ExpectInt(VelSepaCloseCredit(path), VEL_SEPA_WRITE_ERROR, "close after the exchange");
  ExpectInt(FileExists(path), 0, "dropped file not written");
  /* 0 changes nothing and only reads the version kept across the exchange. */
  ExpectInt(VelSepaSetSepaVersion(0), 27, "version kept");
  ExpectText(VelSepaGetActualDueDate(), "2013-09-12", "lead time kept");
  ExpectInt(VelSepaOpenCredit("M", "P", "I", "", "D", "DE89370400440532013000", ""), VEL_SEPA_OK,
            "open after the exchange");
  ExpectInt(VelSepaWriteCredit(500u, "N", "DE02120300000000202051", "", "", "", ""),
            VEL_SEPA_OK, "write after reopening");
  ExpectInt(VelSepaCloseCredit(path), VEL_SEPA_OK, "close after reopening");
  /* The namespace in the new file shows it was written with version 27. */
  ExpectContains(FileText(path), "pain.001.003.03", "version 27 file");
  /* Switches back, so the package active before this check is active again. */
  ExpectInt(VelUpdateActivate("SERV0002.lbd"), 0, "exchange back");
}

int main(int argc, char** argv) {
  /* Any first argument other than --no-package runs the checks with a package. */
  const int without_package = argc > 1 && strcmp(argv[1], "--no-package") == 0;
  if (without_package) {
    CheckWithoutPackage();
  } else {
    /* mkdtemp replaces the six X characters in place and creates the directory. */
    snprintf(work_dir, sizeof(work_dir), "/tmp/vel_sepa_c_test_XXXXXX");
    if (mkdtemp(work_dir) == NULL) {
      printf("FAIL cannot make a work directory\n");
      return 1;
    }
    /* The order matters: the settings check sets the db directory and version 26 that later checks
       rely on, and the exchange runs last. */
    CheckTextsAndSettings();
    CheckDueDates();
    CheckCreditFile();
    CheckDebitFile();
    CheckExchangeWhileOpen();
    {
      char command[400];
      /* The path is quoted for the shell; a failed removal is only noted, not counted as a
         failure. */
      snprintf(command, sizeof(command), "rm -rf '%s'", work_dir);
      if (system(command) != 0) printf("note: work directory %s left\n", work_dir);
    }
  }
  printf("%d checks, %d failed\n", checks, failures);
  /* The exit status is 1 if any check failed, else 0. */
  return failures != 0;
}
