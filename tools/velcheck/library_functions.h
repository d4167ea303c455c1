// The C functions of the libraries that the tool calls, as one table of
// function pointers filled with dlopen and dlsym.
//
// The tool is not linked with its libraries: a library reads the
// configuration (VELCHECK_CONF) and loads a data package when it is loaded,
// so the tool loads it only after it has read its arguments and set the
// configuration. Each member has the name and the type of the function in
// the public header; a command calls `functions.VelCheckTestBlzKto(...)`.
#ifndef VEL_TOOLS_VELCHECK_LIBRARY_FUNCTIONS_H_
#define VEL_TOOLS_VELCHECK_LIBRARY_FUNCTIONS_H_

#include <string>

#include "VelArbeit.h"
#include "VelCheck.h"
#include "VelDtaus.h"
#include "VelSepa.h"
#include "VelSwift.h"
#include "VelUpdate.h"

namespace vel {

// The functions of each library, as X(name) lists.
#define VELCHECK_CHECK_FUNCTIONS(X)                                       \
  X(VelCheckGetErrorMessage) X(VelCheckGetVersion)                        \
  X(VelCheckGetVersionExtended) X(VelCheckGetMethodEdition)               \
  X(VelCheckGetRule) X(VelCheckTestBlzKto)                                \
  X(VelCheckTestIban) X(VelCheckTestCC) X(VelCheckGetIban) X(VelCheckGetBic) \
  X(VelCheckGetBankName58) X(VelCheckGetBankName27) X(VelCheckGetBankName20) \
  X(VelCheckGetBankPlz) X(VelCheckGetBankOrt) X(VelCheckGetFirstBank)     \
  X(VelCheckGetNextBank) X(VelCheckGetFirstMatch) X(VelCheckGetNextMatch)
#define VELCHECK_ARBEIT_FUNCTIONS(X) X(VelArbeitArbeitstage)
#define VELCHECK_DTAUS_FUNCTIONS(X) \
  X(VelDtausCheckFile) X(VelDtausGetLastError) X(VelDtausGetErrorMessage)
#define VELCHECK_SEPA_FUNCTIONS(X)                                        \
  X(VelSepaGetLastError) X(VelSepaSetSepaVersion) X(VelSepaSetBankDays)   \
  X(VelSepaSetBankHour) X(VelSepaGetShortDueDate) X(VelSepaGetLongDueDate) \
  X(VelSepaGetActualDueDate) X(VelSepaOpenCredit) X(VelSepaWriteCredit)   \
  X(VelSepaCloseCredit) X(VelSepaSepaCommand) X(VelSepaSetDbDirectory)    \
  X(VelSepaGetTempList) X(VelSepaDeleteTemp) X(VelSepaMergeTemp)          \
  X(VelSepaExportToFile) X(VelSepaImportFromFile) X(VelSepaOpenDebit)     \
  X(VelSepaWriteDebit) X(VelSepaCloseDebit)
#define VELCHECK_SWIFT_FUNCTIONS(X)                                    \
  X(VelSwiftGetErrorMessage) X(VelSwiftGetLastError) X(VelSwiftSetProxy) \
  X(VelSwiftSetTimeout) X(VelSwiftTestBic)
#define VELCHECK_UPDATE_FUNCTIONS(X)                                      \
  X(VelUpdateGetErrorMessage) X(VelUpdateGetLastError)                    \
  X(VelUpdateGetCurrentFileName) X(VelUpdateSetProxy) X(VelUpdateSetTimeout) \
  X(VelUpdateServerCheck) X(VelUpdateServerDownload) X(VelUpdateUnpack)   \
  X(VelUpdateActivate)

#define VELCHECK_FUNCTION_MEMBER(name) decltype(&::name) name = nullptr;

// Null members belong to a library that is not loaded. Tests fill the
// members their command calls with stand-ins.
struct LibraryFunctions {
  VELCHECK_CHECK_FUNCTIONS(VELCHECK_FUNCTION_MEMBER)
  VELCHECK_ARBEIT_FUNCTIONS(VELCHECK_FUNCTION_MEMBER)
  VELCHECK_DTAUS_FUNCTIONS(VELCHECK_FUNCTION_MEMBER)
  VELCHECK_SEPA_FUNCTIONS(VELCHECK_FUNCTION_MEMBER)
  VELCHECK_SWIFT_FUNCTIONS(VELCHECK_FUNCTION_MEMBER)
  VELCHECK_UPDATE_FUNCTIONS(VELCHECK_FUNCTION_MEMBER)
};

#undef VELCHECK_FUNCTION_MEMBER

// The libraries a command can need.
enum class ToolLibrary { kNone, kCheck, kArbeit, kDtaus, kSepa, kSwift, kUpdate };

// Loads `library` with dlopen (by its file name, searched like a linked
// library: the program's run path, then LD_LIBRARY_PATH and the system
// directories) and fills its members of `functions`. The library stays
// loaded until the process ends. Returns false with `error` (the dlopen
// or dlsym message) when the library or one of its functions is missing.
// kNone loads nothing and succeeds. Call only from one thread, before the
// functions are used.
bool LoadToolLibrary(ToolLibrary library, LibraryFunctions* functions,
                     std::string* error);

}  // namespace vel

#endif  // VEL_TOOLS_VELCHECK_LIBRARY_FUNCTIONS_H_
