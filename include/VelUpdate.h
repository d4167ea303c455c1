/*
 * Update library: asks the update server for a new data package, downloads
 * it, verifies its signature, unpacks it into the data directory and
 * activates it while the other libraries of the process keep running.
 *
 * A complete update:
 *   1. VelUpdateServerCheck(user, password): "+NAME" when a package is
 *      offered;
 *   2. VelUpdateServerDownload(user, password): "+NAME" when it was stored
 *      in the data directory;
 *   3. VelUpdateUnpack(NAME): 0 when the signature holds and the package was
 *      written as a ".lbd" file;
 *   4. VelUpdateActivate(name with ".lbd"): 0 when the new package is loaded.
 * VelUpdateGetErrorMessage and VelUpdateGetLastError explain other results.
 *
 * Conventions shared by every function:
 * - Strings are NUL-terminated 8-bit Latin-1 texts; a NULL pointer counts as
 *   the empty string. The library never keeps or changes them.
 * - A returned string lives in a 256-byte buffer of that function and of
 *   the calling thread (at most 254 characters), valid until the same
 *   function is called again in the same thread. Do not free or modify it.
 *   Different functions and different threads use different buffers.
 * - The first call of any function creates the package manager of the
 *   process, which loads the newest data package of the data directory.
 * - Only VelUpdateActivate waits for running calls of the other libraries
 *   (and holds back new ones while it exchanges the package); the other
 *   functions take no lock. Called from inside a call of another library
 *   it changes nothing and returns VEL_UPDATE_INSIDE_CALL (13). See
 *   doc/concurrency.md.
 * - An internal failure (for example exhausted memory) returns -998 or
 *   "-998"; nothing is thrown.
 *
 * The data directory is read from the INI file named by the environment
 * variable VELCHECK_CONF, or else /etc/VelCheck.conf, section
 * [Directories], key data. The update server's address is built in; the
 * environment variable VELCHECK_UPDATE_URL (for example
 * "http://127.0.0.1:8080") replaces it, for tests and local servers.
 */
#ifndef VELUPDATE_H
#define VELUPDATE_H

#ifdef __cplusplus
extern "C" {
#endif

/* Result codes of VelUpdateUnpack and VelUpdateActivate. */
#define VEL_UPDATE_OK 0
#define VEL_UPDATE_SOURCE_ERROR 3  /* nothing to load / file not readable */
#define VEL_UPDATE_TARGET_ERROR 5  /* target is the loaded package or not
                                      writable */
#define VEL_UPDATE_DAMAGED 13      /* damaged, forged or refused package */
#define VEL_UPDATE_INSIDE_CALL 13  /* VelUpdateActivate called from inside a
                                      call of another library: nothing
                                      changed (the same number as
                                      VEL_UPDATE_DAMAGED) */
#define VEL_UPDATE_LOST 14         /* new and previous package both failed */
#define VEL_UPDATE_SERVICE_FAILURE (-998) /* internal failure (for example
                                             exhausted memory) */

/* First character of the texts of VelUpdateServerCheck and
 * VelUpdateServerDownload: success, or failure. */
#define VEL_UPDATE_TEXT_OK '+'
#define VEL_UPDATE_TEXT_FAILED '-'

/* Text of a result code of VelUpdateUnpack or VelUpdateActivate. */
const char* VelUpdateGetErrorMessage(int code);
/* Outcome text of the last VelUpdateActivate, VelUpdateUnpack or
 * VelUpdateServerDownload (and of a check that failed to connect). */
const char* VelUpdateGetLastError(void);
/* File name of the loaded data package; empty when none is loaded. */
const char* VelUpdateGetCurrentFileName(void);
/* File name of the newest data package in the data directory, or empty. */
const char* VelUpdateGetNewestFileName(void);
/* HTTP proxy for later requests; used when host is not empty and port is
 * not 0, otherwise requests go directly to the server. */
void VelUpdateSetProxy(const char* host, int port);
/* Read timeout of later requests in seconds; 0 restores the default (the
 * request gives up after 60 seconds without data). */
void VelUpdateSetTimeout(int seconds);
/* Asks whether a package is available: "+" and its file name, or a text
 * starting with "-": "-200 No Content-Disposition", "-200 No filename",
 * "-200 " and the status line, "-" code " " status line, or "-" and a short
 * reason when the server could not be reached. */
const char* VelUpdateServerCheck(const char* user, const char* password);
/* Downloads the package into the data directory: "+" and its file name, or
 * "-" and the file name when it could not be stored (or the name is not an
 * acceptable package name), or one of the "-" texts of the check. */
const char* VelUpdateServerDownload(const char* user, const char* password);
/* Verifies the downloaded file (name relative to the data directory) and
 * writes its content with the extension ".lbd". Returns 0, 3, 5 or 13. */
int VelUpdateUnpack(const char* file_name);
/* Loads the named data package (the newest one when empty) in place of the
 * loaded one. Returns 0, 3, 13 or 14. */
int VelUpdateActivate(const char* file_name);

#ifdef __cplusplus
}
#endif

#endif /* VELUPDATE_H */
