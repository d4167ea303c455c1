/*
 * DTAUS library: writes DTAUS payment files (credit transfers or direct
 * debits in 128-byte blocks: one A record, one C record per payment, one E
 * record with the count and check sums) and checks existing ones.
 *
 * Writing: VelDtausCreateFile, then VelDtausWriteFile once per payment, then
 * VelDtausCloseFile. Checking: VelDtausCheckFile with a file name, or with
 * "*A" to "*D" to read the count and sums of the last check or of the file
 * being written.
 *
 * Conventions shared by every function:
 * - Strings are NUL-terminated 8-bit Latin-1 texts; a NULL pointer counts as
 *   the empty string. The library never keeps or changes them.
 * - Amounts are counts of cents, read as unsigned 32-bit values; a record
 *   carries at most 2147483647 cents (larger amounts are refused with
 *   VEL_DTAUS_BAD_AMOUNT).
 * - A returned string lives in a 256-byte buffer of that function (at most
 *   254 characters), valid until the same function is called again. Do not
 *   free or modify it. Different functions use different buffers; a buffer
 *   is not protected against concurrent calls of the same function.
 * - Without a loaded data package that provides the DTAUS service, integer
 *   functions return -999 and string functions "-999".
 * - A failure inside the service (for example exhausted memory) returns -998
 *   or "-998".
 * - Calls from any thread are serialised inside the library. An open file
 *   survives an exchange of the data package and is written on afterwards;
 *   it stays open and locked against other writers meanwhile. When another
 *   program replaced, shortened or overwrote it in between anyway, it is not
 *   written on: the next VelDtausWriteFile returns VEL_DTAUS_NO_FILE_TO_WRITE
 *   and VelDtausCloseFile VEL_DTAUS_NO_FILE_TO_CLOSE, and
 *   VelDtausGetLastError tells why.
 *
 * The data directory is read from the INI file named by the environment
 * variable VELCHECK_CONF, or else /etc/VelCheck.conf, section
 * [Directories], key data.
 */
#ifndef VELDTAUS_H
#define VELDTAUS_H

#ifdef __cplusplus
extern "C" {
#endif

/* File types of VelDtausCreateFile. */
#define VEL_DTAUS_CREDIT 1 /* credit transfers ("GK") */
#define VEL_DTAUS_DEBIT 2  /* direct debits ("LK") */

/* Result codes. VelDtausGetErrorMessage gives the text of each code and
 * VelDtausGetLastError the detail of the last call. */
#define VEL_DTAUS_OK 0
#define VEL_DTAUS_FILE_STILL_OPEN 401      /* CreateFile: a file is open */
#define VEL_DTAUS_BAD_FILE_TYPE 402        /* CreateFile: type not 1 or 2 */
#define VEL_DTAUS_OWN_ACCOUNT_INVALID 403  /* CreateFile: own account refused */
#define VEL_DTAUS_CANNOT_CREATE 404        /* CreateFile: file not created */
#define VEL_DTAUS_A_RECORD_FAILED 405      /* CreateFile: header not written;
                                              the file is closed */
#define VEL_DTAUS_NO_CURRENCY_COUNTRY 406  /* CreateFile: bank code 99935000
                                              without " CUR-CC" in the name */
#define VEL_DTAUS_BAD_EXECUTION_DATE 407   /* CreateFile: execution date
                                              outside the years 1 to 9999 */
#define VEL_DTAUS_NO_FILE_TO_WRITE 411     /* WriteFile: no file open (also
                                              when the open file was changed
                                              by another program during an
                                              exchange of the data package) */
#define VEL_DTAUS_BAD_TEXT_KEY 412         /* WriteFile: text key does not
                                              suit the file type */
#define VEL_DTAUS_PAYEE_ACCOUNT_INVALID 413 /* WriteFile: account refused */
#define VEL_DTAUS_C_RECORD_FAILED 414      /* WriteFile: the batch with this
                                              record could not be written;
                                              the file is closed without an
                                              E record */
#define VEL_DTAUS_BAD_AMOUNT 415           /* WriteFile: 2147483648 cents or
                                              more */
#define VEL_DTAUS_BAD_TEXT_KEY_EXTENSION 416 /* WriteFile: not 0 to 999 */
#define VEL_DTAUS_NO_FILE_TO_CLOSE 421     /* CloseFile: no file open (as for
                                              411) */
#define VEL_DTAUS_E_RECORD_FAILED 422      /* CloseFile: trailer not written;
                                              the file is closed */
#define VEL_DTAUS_CANNOT_OPEN (-3)         /* CheckFile: not a readable regular file */
#define VEL_DTAUS_UNKNOWN_QUERY (-431)     /* CheckFile: "*x" unknown */
#define VEL_DTAUS_INCOMPLETE_FILE (-432)   /* CheckFile: the file ends inside
                                              a block or record */

/* German text of a result code. */
const char* VelDtausGetErrorMessage(int code);
/* Detail of the last call: "Ok" after success, else the reason; after a
 * query "*A" to "*D" the requested value. */
const char* VelDtausGetLastError(void);

/* Creates file_name (replacing an existing file) and writes its A record.
 * blz and kto are the own bank code and account number (non-digits are
 * ignored), name the own name, reference a reference number. file_type is
 * VEL_DTAUS_CREDIT or VEL_DTAUS_DEBIT; check_accounts non-zero tests every
 * account number with the account check; days_ahead counts the days from
 * today to the execution date. Returns 0 or 401 to 407. */
int VelDtausCreateFile(const char* file_name, const char* blz, const char* kto,
                       const char* name, const char* reference, int file_type,
                       int check_accounts, int days_ahead);
/* Writes one payment: the payee's bank code, account number and name, the
 * purpose, a customer number, the text key (51, 53, 54 or 56 for credit
 * transfers, 4 or 5 for direct debits), its extension (0 to 999) and the
 * amount in cents. Returns 0 or 411 to 416. Records are written to disk
 * in batches, so a write error can surface at a later call: the file is
 * then closed without an E record. A file is complete and sound only when
 * VelDtausCloseFile returned 0. */
int VelDtausWriteFile(const char* blz, const char* kto, const char* name,
                      const char* purpose, const char* customer_number,
                      int text_key, int text_key_extension,
                      unsigned int amount_cents);
/* Writes the E record and closes the file (also when writing fails).
 * Returns 0, 421 or 422. */
int VelDtausCloseFile(void);
/* Checks a DTAUS file: tests the payee account of every C record, writes
 * the refused ones to a list with the extension ".out" next to the file,
 * and recomputes the count and sums. Returns the number of refused records,
 * -3 or -432. With "*A" (count), "*B" (amount sum, "1234.56"), "*C"
 * (account sum) or "*D" (bank-code sum) the value is put into
 * VelDtausGetLastError and 0 returned; any other "*x" returns -431. */
int VelDtausCheckFile(const char* file_name);

#ifdef __cplusplus
}
#endif

#endif /* VELDTAUS_H */
