# The data update: a downloaded package file of arbitrary bytes through
# Unpack, and arbitrary response headers through the answer parsing.
vel_add_fuzzer(NAME update_unpack_fuzz
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/update_unpack_fuzz.cc
  LIBS vel_update)
vel_add_fuzzer(NAME update_header_fuzz
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/update_header_fuzz.cc
  LIBS vel_update)
# Arbitrary bytes as the signature file beside a package.
vel_add_fuzzer(NAME signature_file_fuzz
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/signature_file_fuzz.cc
  LIBS vel_update)
