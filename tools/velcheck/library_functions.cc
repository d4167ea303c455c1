#include "tools/velcheck/library_functions.h"

#include <dlfcn.h>

namespace vel {

namespace {

// The file names of the libraries (their sonames), given by the build.
const char* FileName(ToolLibrary library) {
  switch (library) {
    case ToolLibrary::kCheck:
      return VELCHECK_LIBRARY_VELCHECK;
    case ToolLibrary::kArbeit:
      return VELCHECK_LIBRARY_VELARBEIT;
    case ToolLibrary::kDtaus:
      return VELCHECK_LIBRARY_VELDTAUS;
    case ToolLibrary::kSepa:
      return VELCHECK_LIBRARY_VELSEPA;
    case ToolLibrary::kSwift:
      return VELCHECK_LIBRARY_VELSWIFT;
    case ToolLibrary::kUpdate:
      return VELCHECK_LIBRARY_VELUPDATE;
    case ToolLibrary::kNone:
      break;
  }
  return nullptr;
}

template <typename Function>
bool Resolve(void* handle, const char* name, Function* function,
             std::string* error) {
  dlerror();
  void* symbol = dlsym(handle, name);
  if (symbol == nullptr) {
    const char* reason = dlerror();
    *error = reason != nullptr ? reason : std::string(name) + " is missing";
    return false;
  }
  *function = reinterpret_cast<Function>(symbol);
  return true;
}

}  // namespace

bool LoadToolLibrary(ToolLibrary library, LibraryFunctions* functions,
                     std::string* error) {
  const char* file = FileName(library);
  if (file == nullptr) return true;
  // RTLD_NOW: a missing symbol of the library shows here, not in the
  // middle of a command.
  void* handle = dlopen(file, RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    const char* reason = dlerror();
    *error = reason != nullptr ? reason : std::string("cannot load ") + file;
    return false;
  }
  bool ok = true;
#define VELCHECK_RESOLVE(name) \
  ok = ok && Resolve(handle, #name, &functions->name, error);
  switch (library) {
    case ToolLibrary::kCheck:
      VELCHECK_CHECK_FUNCTIONS(VELCHECK_RESOLVE)
      break;
    case ToolLibrary::kArbeit:
      VELCHECK_ARBEIT_FUNCTIONS(VELCHECK_RESOLVE)
      break;
    case ToolLibrary::kDtaus:
      VELCHECK_DTAUS_FUNCTIONS(VELCHECK_RESOLVE)
      break;
    case ToolLibrary::kSepa:
      VELCHECK_SEPA_FUNCTIONS(VELCHECK_RESOLVE)
      break;
    case ToolLibrary::kSwift:
      VELCHECK_SWIFT_FUNCTIONS(VELCHECK_RESOLVE)
      break;
    case ToolLibrary::kUpdate:
      VELCHECK_UPDATE_FUNCTIONS(VELCHECK_RESOLVE)
      break;
    case ToolLibrary::kNone:
      break;
  }
#undef VELCHECK_RESOLVE
  return ok;
}

}  // namespace vel
