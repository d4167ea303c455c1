/*
 * Validates an ELF shared object's headers before the loader maps it, reading only through a
 * callback so that the same checks run on a file or on bytes in memory. CheckElfImage compares
 * identification, class, byte order, version, type and machine with this build's values. It then
 * requires that the program header table, the section header table and every segment's file bytes
 * lie within the given size. CheckElfBytes supplies the callback over a string_view, and
 * CheckElfFile supplies it over pread on an open descriptor. FindElfSection first runs
 * CheckElfBytes and relies on its bounds checks when it copies section headers straight out of the
 * image, then looks a section up by name.
 */
#include "base/elf_check.h"

#include <elf.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "base/regular_file.h"

namespace vel {

namespace {

#if defined(__x86_64__)
// The machine the header must name is fixed at compile time; an unknown architecture stops the
// build.
constexpr uint16_t kNativeMachine = EM_X86_64;
#elif defined(__i386__)
constexpr uint16_t kNativeMachine = EM_386;
#elif defined(__aarch64__)
constexpr uint16_t kNativeMachine = EM_AARCH64;
#elif defined(__arm__)
constexpr uint16_t kNativeMachine = EM_ARM;
#else
#error "the machine type of this platform is not known to the package check"
#endif

// Class and byte order come from the running build, so only a library matching this process
// passes.
constexpr unsigned char kNativeClass =
    sizeof(void*) == 8 ? ELFCLASS64 : ELFCLASS32;
constexpr unsigned char kNativeByteOrder =
    __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ ? ELFDATA2LSB : ELFDATA2MSB;

// More program headers than any real library has; bounds the memory a
// hostile header can ask for.
constexpr uint64_t kMaxProgramHeaders = 4096;

// True when [offset, offset + count * entry_size) lies within `file_size`,
// without overflow.
bool TableWithin(uint64_t offset, uint64_t count, uint64_t entry_size,
                 uint64_t file_size) {
  // The offset is checked first so file_size - offset cannot underflow. Dividing instead of
  // multiplying count * entry_size avoids wraparound: with offset 100, size 1000 and entries of 56
  // bytes, at most 900 / 56 = 16 entries fit. An entry size of 0 lets any count pass.
  if (offset > file_size) return false;
  if (entry_size != 0 && count > (file_size - offset) / entry_size) return false;
  return true;
}

// Stores the reason and returns false, so each check can end with a single return.
bool Refuse(std::string* error, const char* reason) {
  *error = reason;
  return false;
}

}  // namespace

bool CheckElfImage(const TElfReadAt& read_at, uint64_t file_size,
                   std::string* error) {
  ElfW(Ehdr) header{};
  // The size is compared before reading so the callback is never asked for bytes past file_size.
  if (file_size < sizeof(header) || !read_at(0, sizeof(header), &header)) {
    return Refuse(error, "Datei zu kurz f\xFC" "r eine Bibliothek");
  }
  if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0) {
    return Refuse(error, "keine ELF-Bibliothek");
  }
  if (header.e_ident[EI_CLASS] != kNativeClass) {
    return Refuse(error, "Bibliothek f\xFC" "r eine andere Wortbreite (32/64 Bit)");
  }
  if (header.e_ident[EI_DATA] != kNativeByteOrder) {
    return Refuse(error, "Bibliothek f\xFC" "r eine andere Byte-Reihenfolge");
  }
  if (header.e_ident[EI_VERSION] != EV_CURRENT ||
      header.e_version != EV_CURRENT) {
    return Refuse(error, "unbekannte ELF-Version");
  }
  if (header.e_type != ET_DYN) {
    return Refuse(error, "keine gemeinsam genutzte Bibliothek");
  }
  if (header.e_machine != kNativeMachine) {
    return Refuse(error, "Bibliothek f\xFC" "r einen anderen Prozessor");
  }
  // The entry size must equal the native Phdr size because the table is read into a vector of that
  // type; the cap bounds that vector.
  if (header.e_ehsize != sizeof(header) ||
      header.e_phentsize != sizeof(ElfW(Phdr)) || header.e_phnum == 0 ||
      header.e_phnum > kMaxProgramHeaders ||
      !TableWithin(header.e_phoff, header.e_phnum, header.e_phentsize,
                   file_size)) {
    return Refuse(error, "Programmkopf-Tabelle fehlt oder reicht \xFC"
                         "ber das Dateiende hinaus (Datei abgeschnitten?)");
  }
  // A section table is not needed for loading, but one that ends past the
  // end of the file shows as surely as anything that the file was cut.
  if (header.e_shoff != 0) {
    // With e_shnum 0 the ELF standard keeps the real count in the first entry, so at least that
    // entry must lie inside the file.
    const uint64_t count = header.e_shnum != 0 ? header.e_shnum : 1;
    if (header.e_shentsize != sizeof(ElfW(Shdr)) ||
        !TableWithin(header.e_shoff, count, header.e_shentsize, file_size)) {
      return Refuse(error, "Abschnittstabelle reicht \xFC"
                           "ber das Dateiende hinaus (Datei abgeschnitten?)");
    }
  }
  // The table is read in one call of at most kMaxProgramHeaders entries.
  std::vector<ElfW(Phdr)> segments(header.e_phnum);
  if (!read_at(header.e_phoff, segments.size() * sizeof(ElfW(Phdr)),
               segments.data())) {
    return Refuse(error, "Programmkopf-Tabelle nicht lesbar");
  }
  bool loadable = false;
  for (const ElfW(Phdr)& segment : segments) {
    // Noted before the zero-size skip, so a PT_LOAD without file bytes still counts as loadable.
    if (segment.p_type == PT_LOAD) loadable = true;
    if (segment.p_filesz == 0) continue;
    // A segment whose bytes end past the file end is exactly what the loader would map beyond the
    // file.
    if (!TableWithin(segment.p_offset, 1, segment.p_filesz, file_size)) {
      return Refuse(error, "Segment reicht \xFC"
                           "ber das Dateiende hinaus (Datei abgeschnitten?)");
    }
    if (segment.p_type == PT_LOAD && segment.p_filesz > segment.p_memsz) {
      return Refuse(error, "Segment gr\xF6\xDF" "er als sein Speicherbereich");
    }
  }
  if (!loadable) return Refuse(error, "kein ladbares Segment");
  return true;
}

bool CheckElfBytes(std::string_view image, std::string* error) {
  // The lambda's bounds check keeps every copy inside the view, which must outlive the call.
  const TElfReadAt read_at = [image](uint64_t offset, size_t size, void* out) {
    // The offset is tested first so image.size() - offset cannot underflow.
    if (offset > image.size() || size > image.size() - offset) return false;
    std::memcpy(out, image.data() + offset, size);
    return true;
  };
  return CheckElfImage(read_at, image.size(), error);
}

bool CheckElfFile(const std::string& path, std::string* error) {
  const int fd = OpenRegularFile(path.c_str());
  // EINVAL from OpenRegularFile is reported as not a regular file; any other errno is reported by
  // its strerror text.
  if (fd < 0) {
    *error = errno == EINVAL ? std::string("keine gew\xF6hnliche Datei")
                             : std::string(std::strerror(errno));
    return false;
  }
  struct stat info {};
  bool ok = false;
  // The size comes from fstat on the same descriptor, so the checks and the reads see one open
  // file.
  if (::fstat(fd, &info) != 0) {
    *error = std::strerror(errno);
  } else {
    const TElfReadAt read_at = [fd](uint64_t offset, size_t size, void* out) {
      auto* bytes = static_cast<char*>(out);
      size_t done = 0;
      while (done < size) {
        // pread takes its own offset and leaves the descriptor's position alone. Short reads
        // continue, EINTR retries, and end of file (0) or any other error returns false.
        const ssize_t n = ::pread(fd, bytes + done, size - done,
                                  static_cast<off_t>(offset + done));
        if (n > 0) {
          done += static_cast<size_t>(n);
        } else if (n < 0 && errno == EINTR) {
          continue;
        } else {
          return false;
        }
      }
      return true;
    };
    ok = CheckElfImage(read_at, static_cast<uint64_t>(info.st_size), error);
  }
  ::close(fd);
  return ok;
}

bool FindElfSection(std::string_view image, std::string_view name,
                    uint64_t* offset, uint64_t* size, std::string* error) {
  if (!CheckElfBytes(image, error)) return false;
  ElfW(Ehdr) header{};
  std::memcpy(&header, image.data(), sizeof(header));
  // Extended numbering (e_shnum 0) is refused here, and the name table index must name an existing
  // entry.
  if (header.e_shoff == 0 || header.e_shnum == 0 ||
      header.e_shstrndx == SHN_UNDEF || header.e_shstrndx >= header.e_shnum) {
    return Refuse(error, "keine Abschnittstabelle");
  }
  // CheckElfBytes has checked that the table lies within the image.
  std::vector<ElfW(Shdr)> sections(header.e_shnum);
  std::memcpy(sections.data(), image.data() + header.e_shoff,
              sections.size() * sizeof(ElfW(Shdr)));
  const ElfW(Shdr)& names = sections[header.e_shstrndx];
  // The name table's bytes must lie inside the image before substr slices them.
  if (names.sh_type != SHT_STRTAB ||
      !TableWithin(names.sh_offset, 1, names.sh_size, image.size())) {
    return Refuse(error, "Namenstabelle der Abschnitte fehlt oder ist besch\xE4" "digt");
  }
  const std::string_view name_table = image.substr(names.sh_offset, names.sh_size);
  const ElfW(Shdr)* found = nullptr;
  for (const ElfW(Shdr)& section : sections) {
    // A name offset outside the table skips that section rather than refusing the image.
    if (section.sh_name >= name_table.size()) continue;
    const std::string_view rest = name_table.substr(section.sh_name);
    // A name ends at its first NUL; without one, find gives npos and the rest of the table is
    // compared.
    if (rest.substr(0, rest.find('\0')) != name) continue;
    // Two sections with the name are refused rather than picking one.
    if (found != nullptr) return Refuse(error, "Abschnitt kommt zweimal vor");
    found = &section;
  }
  if (found == nullptr) return Refuse(error, "Abschnitt fehlt");
  // Only SHT_PROGBITS sections with a nonzero size and bytes inside the image are returned; other
  // section types are refused.
  if (found->sh_type != SHT_PROGBITS || found->sh_size == 0 ||
      !TableWithin(found->sh_offset, 1, found->sh_size, image.size())) {
    return Refuse(error, "Abschnitt hat keine Daten in der Datei");
  }
  *offset = found->sh_offset;
  *size = found->sh_size;
  return true;
}

}  // namespace vel
