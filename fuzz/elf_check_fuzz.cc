// Arbitrary bytes as a data package file: the check must never read outside
// the image, and an image it accepts must keep every segment inside; a
// section it finds by name must lie inside too.
#include <elf.h>
#include <link.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "base/elf_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view image(reinterpret_cast<const char*>(data), size);
  std::string error;
  const bool accepted = vel::CheckElfBytes(image, &error);
  if (!accepted && error.empty()) std::abort();
  if (!accepted) return 0;
  ElfW(Ehdr) header;
  std::memcpy(&header, data, sizeof(header));
  for (size_t i = 0; i < header.e_phnum; ++i) {
    ElfW(Phdr) segment;
    std::memcpy(&segment, data + header.e_phoff + i * sizeof(segment),
                sizeof(segment));
    if (segment.p_filesz != 0 &&
        (segment.p_offset > size || segment.p_filesz > size - segment.p_offset)) {
      std::abort();
    }
  }
  for (const char* name : {".rodata", "vel_release_slot_1", ""}) {
    uint64_t offset = 0;
    uint64_t length = 0;
    if (vel::FindElfSection(image, name, &offset, &length, &error) &&
        (length == 0 || offset > size || length > size - offset)) {
      std::abort();
    }
  }
  return 0;
}
