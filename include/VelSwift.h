/*
 * BIC library: tests a BIC against the public BIC directory web service,
 * which answers how many institutions it knows under that code. Each test
 * is one HTTP request (a form POST); nothing is cached.
 *
 * Conventions shared by every function:
 * - Strings are NUL-terminated 8-bit Latin-1 texts; a NULL pointer counts as
 *   the empty string. The library never keeps or changes them.
 * - A returned string lives in a 256-byte buffer of that function and of
 *   the calling thread (at most 254 characters), valid until the same
 *   function is called again in the same thread. Do not free or modify it.
 *   Different functions and different threads use different buffers.
 * - Without a loaded data package that provides the BIC service, integer
 *   functions return -999, string functions "-999", and the setters do
 *   nothing.
 * - A failure inside the service (for example exhausted memory) returns -998
 *   or "-998".
 * - Any thread may call any function. Proxy, timeout and the detail of the
 *   last test belong to the library's one service instance, shared by all
 *   threads; its calls run one at a time. A BIC test waits for the network
 *   holding no lock: tests of many threads wait side by side, and the other
 *   libraries of the process and an exchange of the data package are not
 *   held up by it; only the hand-over of the answer to the instance runs
 *   one at a time. Proxy and timeout survive an exchange of the data
 *   package. See doc/concurrency.md.
 *
 * The service address is built into the library (build setting
 * VEL_BIC_DIRECTORY_URL); the environment variable VELCHECK_BIC_URL, when
 * set and not empty, replaces it, e.g.
 * http://127.0.0.1:8080/biconline/index.cfm. The data directory is read
 * from the INI file named by the environment variable VELCHECK_CONF, or
 * else /etc/VelCheck.conf, section [Directories], key data.
 */
#ifndef VELSWIFT_H
#define VELSWIFT_H

#ifdef __cplusplus
extern "C" {
#endif

/* Results of VelSwiftTestBic. A result of 1 or more is the number of
 * directory records found; VelSwiftGetErrorMessage gives the text of each
 * result and VelSwiftGetLastError the detail of the last test. */
#define VEL_SWIFT_COUNT_UNKNOWN 0     /* the service answered, but its
                                         count could not be read */
#define VEL_SWIFT_NOT_FOUND (-1)      /* no record for this BIC */
#define VEL_SWIFT_NO_CONNECTION (-200) /* the request failed: no connection,
                                          timeout or HTTP error status */
#define VEL_SWIFT_BAD_ANSWER (-300)   /* the answer lacks the expected
                                         markers, or is larger than 1 MiB */

/* German text of a result of VelSwiftTestBic. */
const char* VelSwiftGetErrorMessage(int code);
/* Detail of the last test of any thread: "Ok" when the answer was read,
 * else the reason (the HTTP client's error text, or the status line of an
 * HTTP error). */
const char* VelSwiftGetLastError(void);
/* Sends later tests through an HTTP proxy. The proxy is used only when
 * host is not empty and port is not 0; ("", 0) turns it off. */
void VelSwiftSetProxy(const char* host, int port);
/* Read timeout of later tests in seconds: a test gives up when connecting
 * takes longer, or when less than 1 KiB a second arrives for that long. 0
 * (or less) restores the default (60 seconds). With a timeout, a test takes
 * at most twice that long in all. */
void VelSwiftSetTimeout(int seconds);
/* Asks the directory service for bic (sent as given; bytes that cannot
 * travel in a form field are percent-encoded). Returns the number of
 * records found (1 or more), or one of the results above. */
int VelSwiftTestBic(const char* bic);

#ifdef __cplusplus
}
#endif

#endif /* VELSWIFT_H */
