# The bank directory of the release of 2013-09-09 (lookups), and the build
# of a release block from the central bank's file.
if(TARGET vel_bank_directory AND TARGET vel_release_1309 AND
   TARGET vel_bankdata_builder)
  vel_add_benchmark(NAME bank_directory_bench
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/bank_directory_bench.cc
    LIBS vel_bank_directory vel_release_1309 vel_bankdata_builder)
  target_compile_definitions(bank_directory_bench PRIVATE
    VEL_BANK_FILE_1309="${PROJECT_SOURCE_DIR}/data/bundesbank/blz_20130909.txt")
endif()
