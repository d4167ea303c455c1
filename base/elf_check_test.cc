/*
 * Tests CheckElfBytes, CheckElfFile and FindElfSection against a real package image that SetUp
 * reads from FIXTURE_V1 before each test. Each test copies the image and changes header bytes, a
 * program header, section entries or its length, then expects a refusal together with a fragment
 * of the German reason. Cut images go through both the byte check and the file check, and the two
 * must report the same message. Section lookups are checked for whole-name matching, file-less
 * sections, broken tables and duplicate names.
 */
#include "base/elf_check.h"

#include <elf.h>
#include <link.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstddef>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace vel {
namespace {

namespace fs = std::filesystem;

// Reads the whole file into a string. A file that cannot be opened gives an empty string, which
// the size assertion in SetUp then rejects.
std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

class ElfCheckTest : public ::testing::Test {
 protected:
  // A data package as the build makes it (the test fixture package), large
  // enough for every cut below.
  void SetUp() override {
    image_ = ReadBytes(FIXTURE_V1);
    // The 200000-byte floor makes every fixed cut in CutPackagesAreRefused strictly shorter than
    // the image, including the cut at 200000, so each one really truncates it.
    ASSERT_GT(image_.size(), 200000u);
  }
  std::string image_;
};

TEST_F(ElfCheckTest, WholePackagePasses) {
  std::string error;
  EXPECT_TRUE(CheckElfBytes(image_, &error)) << error;
}

TEST_F(ElfCheckTest, CutPackagesAreRefused) {
  // 0 and 16 are shorter than an ELF header, and sizeof(Ehdr) leaves exactly a header with nothing
  // behind it. The last cut drops only the final byte, so even the smallest loss must be refused.
  const size_t cuts[] = {0,      16,     sizeof(ElfW(Ehdr)), 4096,
                         65536,  200000, image_.size() / 2,  image_.size() - 1};
  // The process id in the name keeps test processes that run at the same time from writing over
  // each other's file.
  const fs::path file = fs::temp_directory_path() /
                        ("elfcheck-" + std::to_string(::getpid()) + ".lbd");
  for (size_t cut : cuts) {
    SCOPED_TRACE("cut at " + std::to_string(cut));
    const std::string part = image_.substr(0, cut);
    std::string error;
    EXPECT_FALSE(CheckElfBytes(part, &error));
    EXPECT_FALSE(error.empty());
    // The file reader sees the same.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << part;
    std::string file_error;
    EXPECT_FALSE(CheckElfFile(file.string(), &file_error));
    // The same bytes must give the same reason whether they are checked in memory or read back
    // from a file.
    EXPECT_EQ(file_error, error);
  }
  fs::remove(file);
}

TEST_F(ElfCheckTest, ForeignOrDamagedHeadersAreRefused) {
  struct Case {
    const char* what;
    size_t offset;  // byte of the header to change
    size_t width;   // 1 or 2 bytes, little-endian value
    unsigned value;
    const char* reason_part;
  };
  // Each case writes `value` into `width` bytes at `offset` of an otherwise intact header. The
  // class case picks the word size opposite to this build's pointers, so it is foreign on every
  // build.
  const Case cases[] = {
      {"no magic", 0, 1, 'X', "keine ELF"},
      {"other class", EI_CLASS, 1, sizeof(void*) == 8 ? ELFCLASS32 : ELFCLASS64,
       "Wortbreite"},
      {"other byte order", EI_DATA, 1, ELFDATA2MSB, "Byte-Reihenfolge"},
      {"executable", offsetof(ElfW(Ehdr), e_type), 2, ET_EXEC, "gemeinsam"},
      {"other machine", offsetof(ElfW(Ehdr), e_machine), 2, EM_ARM, "Prozessor"},
      {"no program headers", offsetof(ElfW(Ehdr), e_phnum), 2, 0, "Programmkopf"},
      {"odd program header size", offsetof(ElfW(Ehdr), e_phentsize), 2, 3,
       "Programmkopf"},
      {"odd section header size", offsetof(ElfW(Ehdr), e_shentsize), 2, 7,
       "Abschnittstabelle"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string changed = image_;
    // The low byte goes first and, for width 2, the high byte follows, which is little-endian
    // order. For example, EM_ARM (40) becomes 0x28 then 0x00.
    changed[c.offset] = static_cast<char>(c.value & 0xFF);
    if (c.width == 2) changed[c.offset + 1] = static_cast<char>(c.value >> 8);
    std::string error;
    EXPECT_FALSE(CheckElfBytes(changed, &error));
    EXPECT_NE(error.find(c.reason_part), std::string::npos) << error;
  }
  std::string error;
  // The text is longer than an ELF header, so the refusal must come from the magic check and not
  // from a length check.
  const std::string script =
      "#!/bin/sh\n# a text file as long as a header\n" + std::string(100, '#');
  EXPECT_FALSE(CheckElfBytes(script, &error));
  EXPECT_NE(error.find("keine ELF"), std::string::npos) << error;
}

TEST_F(ElfCheckTest, SegmentPastTheEndIsRefused) {
  // A segment whose file bytes reach one byte past the end, with the section
  // table still inside: only the segment check can see it.
  std::string changed = image_;
  ElfW(Ehdr) header;
  std::memcpy(&header, changed.data(), sizeof(header));
  // With no section table, the section checks find nothing to object to, so only the segment check
  // can catch the overlong segment.
  header.e_shoff = 0;
  header.e_shnum = 0;
  std::memcpy(changed.data(), &header, sizeof(header));
  ElfW(Phdr) segment;
  // The first program header is found through e_phoff of the unchanged header and is overwritten
  // in place.
  char* first = changed.data() + header.e_phoff;
  std::memcpy(&segment, first, sizeof(segment));
  segment.p_type = PT_LOAD;
  // An offset of size-100 with 101 file bytes ends one byte past the image. The retry below with
  // 100 bytes ends exactly at the end and must pass, which pins the boundary.
  segment.p_offset = changed.size() - 100;
  segment.p_filesz = 101;
  segment.p_memsz = 101;
  std::memcpy(first, &segment, sizeof(segment));
  std::string error;
  EXPECT_FALSE(CheckElfBytes(changed, &error));
  EXPECT_NE(error.find("Segment reicht"), std::string::npos) << error;
  segment.p_filesz = 100;
  segment.p_memsz = 100;
  std::memcpy(first, &segment, sizeof(segment));
  EXPECT_TRUE(CheckElfBytes(changed, &error)) << error;
}

// The section table of a package: where the named section lies, and
// tables that cannot be trusted.
TEST_F(ElfCheckTest, FindsSectionsByName) {
  uint64_t offset = 0;
  uint64_t size = 0;
  std::string error;
  ASSERT_TRUE(FindElfSection(image_, ".rodata", &offset, &size, &error)) << error;
  EXPECT_GT(size, 0u);
  EXPECT_LE(offset + size, image_.size());
  // ".rodat" is a prefix of an existing name, so only whole-name matches may count.
  EXPECT_FALSE(FindElfSection(image_, ".rodat", &offset, &size, &error));
  EXPECT_EQ(error, "Abschnitt fehlt");
  EXPECT_FALSE(FindElfSection(image_, "vel_release_slot", &offset, &size, &error));
  // A section without file bytes (.bss) is not a place to write to.
  EXPECT_FALSE(FindElfSection(image_, ".bss", &offset, &size, &error));
  EXPECT_EQ(error, "Abschnitt hat keine Daten in der Datei");

  ElfW(Ehdr) header;
  std::memcpy(&header, image_.data(), sizeof header);
  // The section table is copied straight from the image so that names can be resolved and single
  // entries rewritten below.
  std::vector<ElfW(Shdr)> sections(header.e_shnum);
  std::memcpy(sections.data(), image_.data() + header.e_shoff,
              sections.size() * sizeof(ElfW(Shdr)));
  // Returns a copy of the image whose ELF header has been changed by `change`. The section table
  // itself stays untouched.
  auto with_header = [&](auto change) {
    std::string image = image_;
    ElfW(Ehdr) changed = header;
    change(changed);
    std::memcpy(image.data(), &changed, sizeof changed);
    return image;
  };
  EXPECT_FALSE(FindElfSection(with_header([](ElfW(Ehdr)& h) { h.e_shoff = 0; }),
                              ".rodata", &offset, &size, &error));
  EXPECT_EQ(error, "keine Abschnittstabelle");
  // An index equal to e_shnum points one entry past the end of the section table.
  EXPECT_FALSE(FindElfSection(
      with_header([](ElfW(Ehdr)& h) { h.e_shstrndx = h.e_shnum; }), ".rodata",
      &offset, &size, &error));
  // Index 0 is the ELF null section, which cannot hold the section names.
  EXPECT_FALSE(FindElfSection(with_header([](ElfW(Ehdr)& h) { h.e_shstrndx = 0; }),
                              ".rodata", &offset, &size, &error));

  // A second section named like the first: which one is meant is unclear.
  size_t rodata = 0;
  size_t text = 0;
  const ElfW(Shdr)& names = sections[header.e_shstrndx];
  for (size_t i = 0; i < sections.size(); ++i) {
    const char* name = image_.data() + names.sh_offset + sections[i].sh_name;
    if (std::strcmp(name, ".rodata") == 0) rodata = i;
    if (std::strcmp(name, ".text") == 0) text = i;
  }
  // Section 0 is the null section, so 0 also serves as "not found" for both searches.
  ASSERT_NE(rodata, 0u);
  ASSERT_NE(text, 0u);
  std::string twice = image_;
  ElfW(Shdr) renamed = sections[text];
  // Giving .text the name offset of .rodata makes two entries resolve to ".rodata" without
  // changing the string table.
  renamed.sh_name = sections[rodata].sh_name;
  std::memcpy(twice.data() + header.e_shoff + text * sizeof(ElfW(Shdr)), &renamed,
              sizeof renamed);
  EXPECT_FALSE(FindElfSection(twice, ".rodata", &offset, &size, &error));
  EXPECT_EQ(error, "Abschnitt kommt zweimal vor");

  // A cut image fails the file check first.
  EXPECT_FALSE(FindElfSection(std::string_view(image_).substr(0, image_.size() / 2),
                              ".rodata", &offset, &size, &error));
}

// A missing path, a directory and a character device are all refused. Only the last one also has
// its reason fragment checked.
TEST(ElfCheckFileTest, MissingAndIrregularFilesAreRefused) {
  std::string error;
  EXPECT_FALSE(CheckElfFile("/nonexistent/SERV0000.lbd", &error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(CheckElfFile(fs::temp_directory_path().string(), &error));
  EXPECT_FALSE(CheckElfFile("/dev/null", &error));
  EXPECT_NE(error.find("gew\xF6hnliche"), std::string::npos) << error;
}

}  // namespace
}  // namespace vel
