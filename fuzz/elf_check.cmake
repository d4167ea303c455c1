# The package file check: arbitrary bytes as a library image.
vel_add_fuzzer(NAME elf_check_fuzz
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/elf_check_fuzz.cc
  LIBS bplVelBase)
