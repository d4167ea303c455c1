# IBAN derivation: GetIban with the bank's IBAN rule, on the 2013-09-09
# release. Target: median at most 300 ns per call.
# Calls go through the account-check service class, as the library's do.
if(TARGET vel_objects_check AND TARGET vel_release_1309)
  vel_add_benchmark(NAME iban_bench
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/iban_bench.cc
    LIBS vel_objects_check vel_bank_directory vel_release_1309)
endif()
