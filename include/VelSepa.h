/*
 * SEPA library: writes SEPA credit-transfer files (ISO 20022 pain.001 XML
 * in the German variants pain.001.002.03 and pain.001.003.03) and
 * direct-debit files (pain.008.002.02 and pain.008.003.02), computes their
 * due dates on the German bank calendar, tells whether a BIC is reachable
 * through the central bank's SEPA clearer, and keeps a batch store of
 * direct-debit mandates that chooses the sequence type of each debit.
 *
 * Writing: VelSepaOpenCredit with the sender's data, VelSepaWriteCredit once
 * per payment, VelSepaCloseCredit with the file name. Payments are grouped
 * into one block per execution date; the date of each payment is the
 * earliest possible one (VelSepaSetBankDays, VelSepaSetBankHour) or a
 * manual date set with the command "CALCDUEDATE".
 *
 * Direct debits: VelSepaOpenDebit with the creditor's data and a client
 * number (Mandant; 0 for none), VelSepaWriteDebit once per debit,
 * VelSepaCloseDebit. With a client number > 0 and a customer number > 0
 * every recorded collection is appended at once to the client's temporary
 * database in the batch-store directory. After the bank has accepted the
 * file, VelSepaMergeTemp folds it into the client's mandate database; after
 * a rejection VelSepaDeleteTemp drops it. The sequence type "automatic"
 * (-1, or -2 for a last collection) then gives FRST/OOFF for debtors not in
 * the mandate database and RCUR/FNAL for known ones, FRST again when the
 * debtor's BIC changed (with the amendment details the scheme asks for).
 *
 * Conventions shared by every function:
 * - Strings are NUL-terminated 8-bit Latin-1 texts; a NULL pointer counts as
 *   the empty string. The library never keeps or changes them. Texts are
 *   mapped onto the SEPA character set (umlauts become ae, oe, ue, ss) and
 *   written in UTF-8.
 * - Amounts are counts of cents, read as unsigned 32-bit values (0.01 to
 *   42949672.95 euros).
 * - Dates are texts "yyyy-mm-dd".
 * - A returned string lives in a 256-byte buffer of that function and of
 *   the calling thread (at most 254 characters), valid until the same
 *   function is called again in the same thread. Do not free or modify it.
 *   Different functions and different threads use different buffers.
 * - Without a loaded data package that provides the SEPA service, integer
 *   functions return -999 and string functions "-999"; the void functions
 *   do nothing.
 * - A failure inside the service (for example exhausted memory) returns -998
 *   or "-998".
 * - Any thread may call any function. The settings, the open file and the
 *   batch-store directory belong to the library's one service instance,
 *   shared by all threads: calls on it run one at a time, and
 *   VelSepaGetLastError tells about the last call of any thread. Only
 *   VelSepaGetErrorMessage runs side by side with other calls. Each process
 *   has one set of settings and at most one open file per loaded library.
 *   See doc/concurrency.md.
 * - Due dates belong to the day of the call: they are recomputed whenever
 *   the day or the side of the cut-off hour has changed, so a process may
 *   keep the library loaded over midnight.
 * - An exchange of the data package keeps the settings; a file open at that
 *   moment is dropped unsaved (VelSepaWriteCredit and VelSepaWriteDebit then
 *   answer VEL_SEPA_WRITE_ERROR: open the file again). The temporary
 *   database of a dropped direct-debit file stays on disk with the debits
 *   recorded so far; opening a direct-debit file of the same client starts
 *   it anew.
 *
 * The data directory is read from the INI file named by the environment
 * variable VELCHECK_CONF, or else /etc/VelCheck.conf, section
 * [Directories], key data.
 */
#ifndef VELSEPA_H
#define VELSEPA_H

#ifdef __cplusplus
extern "C" {
#endif

/* Result codes. VelSepaGetErrorMessage gives the text of each code and
 * VelSepaGetLastError the detail of the last call. */
#define VEL_SEPA_OK 0
#define VEL_SEPA_INVALID_FUNCTION 1  /* SepaCommand: unknown command */
#define VEL_SEPA_FILE_NOT_FOUND 2    /* DeleteTemp, Export/Import: no file */
#define VEL_SEPA_DIRECTORY_NOT_FOUND 3 /* batch-store directory missing */
#define VEL_SEPA_FILE_ALREADY_OPEN 4 /* Open...: a file is open */
#define VEL_SEPA_ACCESS_DENIED 5     /* TestDbDirectory: test file stays;
                                        DeleteTemp, MergeTemp: a file cannot
                                        be deleted or renamed */
#define VEL_SEPA_FILE_NOT_OPEN 6     /* WriteDebit: written, but not recorded
                                        (the temporary database is not open) */
#define VEL_SEPA_INVALID_DATA 13     /* TestDbDirectory: read back wrong;
                                        "BICSCL": BIC not in the directory;
                                        Import: a bad line or customers not
                                        ascending; Merge/OpenDebit: a batch
                                        file cut short or unsorted */
#define VEL_SEPA_NOT_REACHABLE 21    /* "BICSCL": listed, scheme not reached */
#define VEL_SEPA_SEEK_ERROR 25       /* TestDbDirectory */
#define VEL_SEPA_WRITE_ERROR 29      /* WriteCredit/CloseCredit: no file
                                        open; CloseCredit: saving failed
                                        (no file is left under the name) */
#define VEL_SEPA_READ_ERROR 30       /* TestDbDirectory, batch store */
#define VEL_SEPA_CANNOT_CREATE 82    /* Set/TestDbDirectory: directory or
                                        test file cannot be created */
#define VEL_SEPA_BAD_SCHEME 87       /* "BICSCL": scheme unknown;
                                        "SETDDTYPE": COR1 before 2.7;
                                        "GETSEQTP": client or customer <= 0 */
#define VEL_SEPA_CANNOT_OPEN 110     /* OpenDebit, MergeTemp, Import,
                                        DeleteTemp: the client's databases
                                        cannot be opened or are in use by
                                        another process */
#define VEL_SEPA_WRONG_STATE 117     /* "SETDDTYPE" while a file is open;
                                        credit call on a debit file or the
                                        reverse; MergeTemp while a
                                        direct-debit file is open */
#define VEL_SEPA_INVALID_PARAMETER 160 /* a field empty, too long or
                                          invalid (IBAN, BIC, code, date);
                                          nothing was changed */
#define VEL_SEPA_NO_OBJECT (-999)    /* no data package with the service */

/* German text of a result code. */
const char* VelSepaGetErrorMessage(int code);
/* Detail of the last call: empty after success, else the reason; after
 * "BICSCL" the bank name. */
const char* VelSepaGetLastError(void);

/* SEPA version 25, 26 (pain.001.002.03) or 27 (pain.001.003.03, allows
 * files without BICs), or 39 (pain.001.001.09 and pain.008.001.08, without
 * BICs as well); negative for business direct debits (B2B). Ignored
 * while a file is open or for other values. Returns the version in force. */
int VelSepaSetSepaVersion(int version);
/* Lead times in bank business days: credit transfers (default 0),
 * recurring and first direct debits (defaults 2 and 5, at least the
 * minimum of the debit type). */
void VelSepaSetBankDays(int credit, int short_days, int long_days);
/* Cut-off hour 0 to 23 (default 12): from this hour on today no longer
 * counts. Other values are ignored. */
void VelSepaSetBankHour(int hour);
/* Earliest due dates of recurring and of first direct debits. */
const char* VelSepaGetShortDueDate(void);
const char* VelSepaGetLongDueDate(void);
/* The date of the last payment written; after CloseCredit the last day on
 * which the file must reach the bank; after "CALCDUEDATE" the manual date;
 * otherwise the earliest execution date of a credit transfer. */
const char* VelSepaGetActualDueDate(void);

/* Opens a credit-transfer file: message id, payment-information id,
 * initiating party, category purpose (may be empty), debtor name, IBAN and
 * BIC of the sender (the BIC may be empty from version 27 on; a trailing
 * "!" skips the clearer-directory test). Returns 0, 4 or 160. */
int VelSepaOpenCredit(const char* msg_id, const char* pmt_inf_id,
                      const char* initg_pty_name, const char* ctgy_purp,
                      const char* dbtr_name, const char* iban, const char* bic);
/* Adds one payment: amount in cents, payee name, IBAN and BIC (rules as for
 * the sender's; the payee's bank must be reachable for credit transfers),
 * purpose code, end-to-end id (empty: "NOTPROVIDED") and remittance text.
 * Returns 0, 29 or 160. */
int VelSepaWriteCredit(unsigned int amount_cents, const char* name, const char* iban,
                       const char* bic, const char* purpose, const char* end_to_end_id,
                       const char* remittance_info);
/* Writes the file under file_name (replacing an existing file) and closes
 * it, also when saving fails. Returns 0 or 29. */
int VelSepaCloseCredit(const char* file_name);

/* Sequence types (results of "GETSEQTP", stored in the batch store) and
 * the automatic choices of VelSepaWriteDebit. */
#define VEL_SEPA_SEQ_OOFF 0
#define VEL_SEPA_SEQ_FRST 1
#define VEL_SEPA_SEQ_RCUR 2
#define VEL_SEPA_SEQ_FNAL 3
#define VEL_SEPA_SEQ_AUTO (-1)      /* FRST for a new debtor, else RCUR */
#define VEL_SEPA_SEQ_AUTO_LAST (-2) /* OOFF for a new debtor, else FNAL */

/* Opens a direct-debit file: client number (0: no batch store), message id
 * (at most 30 characters), initiating party, category purpose (may be
 * empty), creditor name, IBAN and BIC, creditor identifier. The kind of
 * debit (CORE, B2B, COR1) is that of VelSepaSetSepaVersion and "SETDDTYPE".
 * Returns 0, 4, 160, or 110 when the client's databases cannot be opened
 * (the file is open all the same, every debtor counts as new). */
int VelSepaOpenDebit(int mandant, const char* msg_id, const char* initg_pty_name,
                     const char* ctgy_purp, const char* cdtr_name, const char* iban,
                     const char* bic, const char* creditor_id);
/* Adds one debit: customer number (0: not recorded), sequence type (0..3 or
 * VEL_SEPA_SEQ_AUTO / VEL_SEPA_SEQ_AUTO_LAST, which need a customer > 0),
 * amount in cents, debtor name, IBAN and BIC, purpose code, end-to-end id,
 * remittance text, mandate id (cut to 35 characters) and date of signature
 * "yyyy-mm-dd". First and one-off debits are due at the long due date,
 * recurring and final ones at the short one. Returns 0, 29, 117 or 160; 6
 * or 29 when the debit was written but could not be recorded. */
int VelSepaWriteDebit(int kunde, int seq_tp, unsigned int amount_cents, const char* dbtr_name,
                      const char* iban, const char* bic, const char* purpose,
                      const char* end_to_end_id, const char* remittance_info,
                      const char* mandate_id, const char* dt_of_sgntr);
/* Writes the file (as VelSepaCloseCredit) and closes it and the batch
 * store; the temporary database stays for VelSepaMergeTemp or
 * VelSepaDeleteTemp. Returns 0, 29 or 117. */
int VelSepaCloseDebit(const char* file_name);

/* Directory of the batch store (created with its parents when missing;
 * empty: the default "/var/db/tarvo/velaudit/sepa"). Returns 0 or 82. */
int VelSepaSetDbDirectory(const char* directory);
const char* VelSepaGetDbDirectory(void);
/* Writes, reads back and deletes a test file in that directory. Returns 0,
 * 5, 13, 25, 29, 30 or 82. */
int VelSepaTestDbDirectory(void);

/* The batch store in that directory. Files are readable by the owner
 * only. A client's databases have one writer at a time: a second process
 * (or library) that merges, imports, deletes or writes a direct-debit file
 * of the same client meanwhile gets 110.
 * - GetTempList: "client:records" of every temporary database, separated by
 *   blanks ("12:3 7:1").
 * - DeleteTemp: deletes the temporary database of a client. 0, 2, 3, 5, 110.
 * - MergeTemp: folds it into the mandate database (a final collection
 *   removes the customer). Crash-safe: the mandate database is replaced as
 *   a whole by a rename. 0, 5, 13, 29, 30, 82, 110, 117 or 160.
 * - ExportToFile / ImportFromFile: n > 0 the mandate database of client n,
 *   n < 0 the temporary database of client -n; text lines of 242
 *   characters. The import replaces the database only when every line is
 *   valid (and, for a mandate database, customers strictly ascending).
 *   0, 2, 3, 13, 29, 30, 82 or 110. */
const char* VelSepaGetTempList(void);
int VelSepaDeleteTemp(int mandant);
int VelSepaMergeTemp(int mandant);
int VelSepaExportToFile(int n, const char* file_name);
int VelSepaImportFromFile(int n, const char* file_name);

/* Commands:
 * - "BICSCL", text1 BIC, text2 scheme "SCT", "SDD", "B2B" or "COR1":
 *   0 reachable, 13 not listed, 21 not reachable for the scheme, 87 unknown
 *   scheme; VelSepaGetLastError gives the bank name.
 * - "CALCDUEDATE", text1 date "yyyy-mm-dd", int1 business days, int2 mode
 *   (1: next payment only, 2: every payment until changed, 0: none): the
 *   manual due date, read with VelSepaGetActualDueDate. 0 or 160.
 * - "GETSEQTP", int1 client, int2 customer, int3 non-zero for a last
 *   collection, text1 mandate id, text2 IBAN, text3 BIC (as WriteDebit
 *   stores them: normalised): the sequence type WriteDebit would choose
 *   (0..3), or 87.
 * - "SETDDTYPE", text1 "CORE", "B2B" or "COR1" (COR1 from version 27 on,
 *   set after VelSepaSetSepaVersion): 0, 87, 117 or 160.
 * Any other command: 1. */
int VelSepaSepaCommand(const char* command, int int1, int int2, int int3,
                       const char* text1, const char* text2, const char* text3);

#ifdef __cplusplus
}
#endif

#endif /* VELSEPA_H */
