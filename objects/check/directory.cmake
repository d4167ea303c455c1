# The bank directory. vel_bank_directory reads the block of whichever
# release library the final binary links (vel_release_<id>); it links none
# itself.
add_library(vel_bank_directory STATIC
  ${CMAKE_CURRENT_SOURCE_DIR}/bank_directory.cc)
target_include_directories(vel_bank_directory PUBLIC ${PROJECT_SOURCE_DIR})

# Lookups over hand-made blocks, including damaged ones.
vel_add_test(NAME bank_directory_view_test
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/bank_directory_view_test.cc
  LIBS vel_bank_directory vel_release_1309)

# The real release of 2013-09-09, compared with its source file.
vel_add_test(NAME bank_directory_test
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/bank_directory_test.cc
  LIBS vel_bank_directory vel_release_1309)

# A small release built by vel_add_release from a hand-written file.
vel_add_release(ID 9001
  BANK_FILE ${PROJECT_SOURCE_DIR}/tools/build_bankdata/testdata/synthetic_banks.txt
  DESCRIPTION ${PROJECT_SOURCE_DIR}/tools/build_bankdata/testdata/synthetic.release)
vel_add_test(NAME bank_directory_synthetic_test
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/bank_directory_synthetic_test.cc
  LIBS vel_bank_directory vel_release_9001)
