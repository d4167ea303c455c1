#include "tools/velcheck/library_functions.h"

#include <dlfcn.h>
#include <unistd.h>

#include <vector>

namespace vel {

namespace {

// Opens the library `soname` from the program's own search path (its run
// path with $ORIGIN expanded, as the build and the installation set it).
// The directories are looked up here rather than left to dlopen, because a
// dlopen made through a wrapper (a sanitizer's runtime, for one) searches
// the wrapper's run path instead of the program's. Falls back to dlopen by
// name when no directory holds the file.
void* OpenFromProgramSearchPath(const char* soname) {
  constexpr int kFlags = RTLD_NOW | RTLD_LOCAL;
  void* program = dlopen(nullptr, RTLD_NOW);
  Dl_serinfo size{};
  if (program != nullptr && dlinfo(program, RTLD_DI_SERINFOSIZE, &size) == 0 &&
      size.dls_size >= sizeof(Dl_serinfo)) {
    std::vector<Dl_serinfo> buffer(size.dls_size / sizeof(Dl_serinfo) + 1);
    Dl_serinfo* info = buffer.data();
    info->dls_size = size.dls_size;
    info->dls_cnt = size.dls_cnt;
    if (dlinfo(program, RTLD_DI_SERINFO, info) == 0) {
      for (unsigned i = 0; i < info->dls_cnt; ++i) {
        const char* directory = info->dls_serpath[i].dls_name;
        if (directory == nullptr || directory[0] == '\0') continue;
        const std::string path = std::string(directory) + "/" + soname;
        if (access(path.c_str(), F_OK) == 0) return dlopen(path.c_str(), kFlags);
      }
    }
  }
  return dlopen(soname, kFlags);
}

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
  void* handle = OpenFromProgramSearchPath(file);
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
