/*
 * Account-check library: checks German bank codes and account numbers,
 * looks banks up, derives and tests IBANs.
 *
 * Conventions shared by every function:
 * - Strings are NUL-terminated 8-bit Latin-1 texts; a NULL pointer counts as
 *   the empty string. The library never keeps or changes them.
 * - A returned string lives in a 256-byte buffer of that function and of
 *   the calling thread (at most 254 characters), valid until the same
 *   function is called again in the same thread. Do not free or modify it.
 *   Different functions and different threads use different buffers.
 * - Without a loaded data package that provides the account check, integer
 *   functions return -999 and string functions "-999".
 * - A failure inside the service (for example exhausted memory) returns -998
 *   or "-998".
 * - Any thread may call any function. Checks, IBANs and bank lookups of
 *   many threads run side by side; the bank and match iterations keep one
 *   cursor per library, shared by all threads, and run one call at a time.
 *   See doc/concurrency.md.
 *
 * The data directory is read from the INI file named by the environment
 * variable VELCHECK_CONF, or else /etc/VelCheck.conf, section
 * [Directories], key data.
 */
#ifndef VELCHECK_H
#define VELCHECK_H

#ifdef __cplusplus
extern "C" {
#endif

/* Text of a result code of VelCheckTestBlzKto and the other checks. */
const char* VelCheckGetErrorMessage(int code);
/* Always "Keine weiteren Informationen verfuegbar." (with u-umlaut). */
const char* VelCheckGetLastError(void);
/* Version text of the loaded bank data. */
const char* VelCheckGetVersion(void);
/* Version record as "text~year~quarter~revision~from~until~flag1~flag2~~". */
const char* VelCheckGetVersionExtended(void);
/* Number of the check-digit method of a bank code. */
int VelCheckGetRule(const char* blz);
/* Checks an account number at a bank: 0 valid, see GetErrorMessage. */
int VelCheckTestBlzKto(const char* blz, const char* kto);
/* Checks an IBAN. */
int VelCheckTestIban(const char* iban);
/* Checks a credit-card number. */
int VelCheckTestCC(const char* card_number);
/* Derives a German IBAN; flag non-zero asks for the paper form. */
const char* VelCheckGetIban(const char* blz, const char* kto, int flag);
const char* VelCheckGetBic(const char* blz);
const char* VelCheckGetBankName58(const char* blz);
const char* VelCheckGetBankName20(const char* blz);
const char* VelCheckGetBankName27(const char* blz);
/* Same as VelCheckGetBankName27, with a buffer of its own. */
const char* VelCheckGetBankName(const char* blz);
const char* VelCheckGetBankPlz(const char* blz);
const char* VelCheckGetBankOrt(const char* blz);
/* Iteration over all bank codes of the directory. */
const char* VelCheckGetFirstBank(void);
const char* VelCheckGetNextBank(void);
/* Search banks by name: every word of the pattern must occur in the short
 * name, as a whole word, or anywhere when flag is non-zero; a "+" at the
 * end of the pattern searches the full names too. */
const char* VelCheckGetFirstMatch(const char* pattern, int flag);
const char* VelCheckGetNextMatch(void);
/* Does nothing; returns 0. */
int VelCheckInit(void);

#ifdef __cplusplus
}
#endif

#endif /* VELCHECK_H */
