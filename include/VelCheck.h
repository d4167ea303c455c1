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

/* Result codes of VelCheckTestBlzKto; VelCheckTestIban and VelCheckTestCC
 * use the same numbers. VelCheckGetErrorMessage gives the German text of
 * each. 0 is valid; 1 to 4 mean that no verdict is possible (the account is
 * not known to be bad); 11 to 21 and -1 to -3 mean not valid. */
#define VEL_CHECK_NO_DATA_PACKAGE (-999)  /* no data package answers */
#define VEL_CHECK_SERVICE_FAILURE (-998)  /* the service failed inside */
/* Network failures of the online services, which share this message table:
 * no check of this library returns them, VelCheckGetErrorMessage has their
 * texts. */
#define VEL_CHECK_BAD_ANSWER (-300)       /* the server's answer could not be
                                             read */
#define VEL_CHECK_NO_CONNECTION (-200)    /* no connection to the server */
#define VEL_CHECK_BANK_DELETED_SUCCESSOR (-3) /* bank code deleted, a
                                                 successor is known (asked
                                                 with "+") */
#define VEL_CHECK_BANK_DELETED (-2)       /* bank code deleted, no successor
                                             (asked with "+") */
#define VEL_CHECK_UNKNOWN_BANK (-1)       /* bank code not in the directory
                                             (or deleted, asked without
                                             "+") */
#define VEL_CHECK_OK 0                    /* account number valid */
#define VEL_CHECK_UNKNOWN_METHOD 1        /* check-digit method unknown */
#define VEL_CHECK_METHOD_NOT_IMPLEMENTED 2 /* method not implemented */
#define VEL_CHECK_NO_CHECK_DIGITS 3       /* the bank uses no check digits */
#define VEL_CHECK_NOT_POSSIBLE 4          /* no check for this account */
#define VEL_CHECK_TOO_LONG 11             /* more than ten characters */
#define VEL_CHECK_NOT_DIGIT 12            /* a character other than 0-9 */
#define VEL_CHECK_WRONG_CHECK_DIGIT 13    /* wrong check digit */
#define VEL_CHECK_ZERO_ACCOUNT 14         /* account number is zero */
#define VEL_CHECK_WRONG_ACCOUNT_TYPE 15   /* wrong account-type digit */
#define VEL_CHECK_NEED_EIGHT_DIGITS 16    /* exactly eight digits needed */
#define VEL_CHECK_NEED_NINE_DIGITS 17     /* exactly nine digits needed */
#define VEL_CHECK_NEED_SEVEN_DIGITS 18    /* exactly seven digits needed */
#define VEL_CHECK_NEED_EIGHT_OR_TEN 19    /* eight or ten digits needed */
#define VEL_CHECK_NEED_TEN_DIGITS 20      /* exactly ten digits needed */
#define VEL_CHECK_NEED_SEVEN_OR_EIGHT 21  /* seven or eight digits needed */
/* Added to the code by VelCheckTestBlzKto when the bank code carries a
 * trailing "+" and the bank is announced for deletion: 100 without, 200
 * with a known successor (so 213 is a wrong check digit at a bank about to
 * go that has a successor). VelCheckGetErrorMessage explains both parts. */
#define VEL_CHECK_DELETION_NO_SUCCESSOR 100
#define VEL_CHECK_DELETION_SUCCESSOR 200

/* VelCheckGetIban: a ninth character of the bank code selects a treatment
 * (only the first eight characters are then the bank code):
 *   '*'  the bank's IBAN rule may replace bank code and account number or
 *        refuse. The answer is the IBAN, "~" and the BIC the rule names
 *        (possibly empty, so the text may end in "~"): "IBAN~BIC".
 *   '+'  the account is tested first ("*" and the code of
 *        VelCheckTestBlzKto for a code outside 0..10); an account of
 *        methods 13, 63 and 76 that begins with "00" may carry a
 *        sub-account number, and the reading that passes is used.
 *   anything else: the IBAN is built without rule and without test.
 * Errors are texts beginning with "*": "*" and a code of VelCheckTestBlzKto
 * (for example "*13", "*-1"), or one of these: */
#define VEL_CHECK_IBAN_WITH_RULE '*'
#define VEL_CHECK_IBAN_WITH_ACCOUNT_TEST '+'
#define VEL_CHECK_IBAN_ERROR_MARK '*'
#define VEL_CHECK_IBAN_REFUSED "*24 NS"        /* the rule forbids an IBAN
                                                  for this account */
#define VEL_CHECK_IBAN_SUCCESSOR_CHAIN "*I4"   /* the successor of the bank
                                                  code cannot be followed */
#define VEL_CHECK_IBAN_UNKNOWN_RULE "*1"       /* rule number unknown */
#define VEL_CHECK_IBAN_UNKNOWN_BANK "*-1"      /* bank code unknown */
#define VEL_CHECK_IBAN_NO_RULES \
  "*IBAN-Regeln fehlen in dieser Datenversion" /* the data package was
                                                  built from a file without
                                                  IBAN rules: no bank's rule
                                                  is known */
#define VEL_CHECK_IBAN_RULE_NEITHER_VALID "*13" /* rule's sub-account
                                                   correction: no reading
                                                   valid */
#define VEL_CHECK_IBAN_RULE_READING_A_EMPTY "*24 I5" /* ... reading A
                                                        has no digits */
#define VEL_CHECK_IBAN_RULE_READING_B_EMPTY "*24 I6" /* ... reading B
                                                        has no digits */
#define VEL_CHECK_IBAN_SUB_ACCOUNT_AMBIGUOUS "*24 UN" /* '+': both readings
                                                         valid */
#define VEL_CHECK_IBAN_SUB_ACCOUNT_NEITHER_VALID "*24 I3" /* '+': no
                                                             reading valid */
#define VEL_CHECK_IBAN_SUB_ACCOUNT_READING_A_EMPTY "*24 I1"
#define VEL_CHECK_IBAN_SUB_ACCOUNT_READING_B_EMPTY "*24 I2"

/* Iterations: VelCheckGetFirstBank / VelCheckGetNextBank give the bank
 * codes of the directory that are not deleted, one per call, in directory
 * order; VelCheckGetFirstMatch / VelCheckGetNextMatch the bank codes that
 * match. At the end (and for an empty result) they return the empty
 * string "", and stay there until the first function is called again. The
 * cursor belongs to the library, so it is shared by all threads. */

/* Text of a result code of VelCheckTestBlzKto and the other checks. */
const char* VelCheckGetErrorMessage(int code);
/* Always "Keine weiteren Informationen verfuegbar." (with u-umlaut). */
const char* VelCheckGetLastError(void);
/* Version text of the loaded bank data. */
const char* VelCheckGetVersion(void);
/* Version record as "text~year~quarter~revision~from~until~flag1~flag2~~". */
const char* VelCheckGetVersionExtended(void);
/* Edition of the check-digit methods the loaded bank data answer with, as
 * its year: 2013 (the methods as of September 2013) or 2026 (the current
 * texts, amendments since 2013 included); 0 when the release does not say;
 * -999 without bank data. */
int VelCheckGetMethodEdition(void);
/* Number of the check-digit method of a bank code ("00".."99" are 0..99,
 * "A0" is 100, "E0" 140); -1 for a bank code not in the directory. */
int VelCheckGetRule(const char* blz);
/* Checks an account number at a bank: VEL_CHECK_OK or another code above.
 * A "+" after the bank code asks for the deletion notice (+100 / +200) and
 * tells deleted bank codes (-2, -3) from unknown ones. */
int VelCheckTestBlzKto(const char* blz, const char* kto);
/* Checks the check digits of an IBAN of any country: 0, 12 or 13. */
int VelCheckTestIban(const char* iban);
/* Checks a credit-card number: 0, 1 (no check known), 12 or 13. */
int VelCheckTestCC(const char* card_number);
/* Derives a German IBAN (see the treatments above); formatted non-zero
 * asks for the paper form with a blank after every four characters. */
const char* VelCheckGetIban(const char* blz, const char* kto, int formatted);
const char* VelCheckGetBic(const char* blz);
const char* VelCheckGetBankName58(const char* blz);
const char* VelCheckGetBankName20(const char* blz);
const char* VelCheckGetBankName27(const char* blz);
/* Same as VelCheckGetBankName27, with a buffer of its own. */
const char* VelCheckGetBankName(const char* blz);
const char* VelCheckGetBankPlz(const char* blz);
const char* VelCheckGetBankOrt(const char* blz);
/* Iteration over all bank codes of the directory (see Iterations). */
const char* VelCheckGetFirstBank(void);
const char* VelCheckGetNextBank(void);
/* Search banks by name: every word of the pattern must occur in the short
 * name, as a whole word, or anywhere when partial is non-zero; a "+" at the
 * end of the pattern searches the full names too. */
const char* VelCheckGetFirstMatch(const char* pattern, int partial);
const char* VelCheckGetNextMatch(void);
/* Does nothing; returns 0. */
int VelCheckInit(void);

#ifdef __cplusplus
}
#endif

#endif /* VELCHECK_H */
