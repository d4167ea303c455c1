/*
 * Statement library: the entry point for importing MT940 account
 * statements into a database. Database import is not available on this
 * platform: VelReadReadMt940 answers -1 and does nothing else.
 *
 * Conventions shared by every function:
 * - Strings are NUL-terminated 8-bit Latin-1 texts; a NULL pointer counts as
 *   the empty string. The library never keeps or changes them.
 * - A returned string lives in a 256-byte buffer of that function and of
 *   the calling thread (at most 254 characters), valid until the same
 *   function is called again in the same thread. Do not free or modify it.
 *   Different functions and different threads use different buffers.
 * - Without a loaded data package that provides the statement service,
 *   integer functions return -999 and string functions "-999".
 * - A failure inside the service (for example exhausted memory) returns -998
 *   or "-998".
 * - Any thread may call any function; calls on the library's one service
 *   instance run one at a time. See doc/concurrency.md.
 *
 * The data directory is read from the INI file named by the environment
 * variable VELCHECK_CONF, or else /etc/VelCheck.conf, section
 * [Directories], key data.
 */
#ifndef VELREAD_H
#define VELREAD_H

#ifdef __cplusplus
extern "C" {
#endif

/* Result codes of VelReadReadMt940. */
#define VEL_READ_NOT_AVAILABLE (-1)      /* database import not available */
#define VEL_READ_OK 0
#define VEL_READ_UNKNOWN_DATABASE_TYPE 1
#define VEL_READ_ADO_MISSING 2
#define VEL_READ_DATABASE_NOT_OPENED 3
#define VEL_READ_STATEMENT_NOT_OPENED 4
#define VEL_READ_STATEMENT_WRITE_FAILED 5
#define VEL_READ_TURNOVER_WRITE_FAILED 6
#define VEL_READ_NO_DATA_PACKAGE (-999)  /* no data package provides the
                                            statement service */
#define VEL_READ_SERVICE_FAILURE (-998)  /* the service failed inside */

/* German text of a result code of VelReadReadMt940; "Unbekannter
 * Fehlercode Nr. <code>" for any other code. */
const char* VelReadGetErrorMessage(int code);
/* Detail of the last import; empty on this platform. */
const char* VelReadGetLastError(void);
/* Imports account statements into a database. Here always -1
 * (VEL_READ_NOT_AVAILABLE): the arguments are accepted and not evaluated,
 * no file is opened and no connection is made. */
int VelReadReadMt940(int mode, const char* text1, const char* text2,
                     const char* text3, const char* text4, const char* text5,
                     int flags);

#ifdef __cplusplus
}
#endif

#endif /* VELREAD_H */
