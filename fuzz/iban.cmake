# IBAN, card-number and long-remainder tests with arbitrary text.
if(TARGET vel_iban_checks)
  vel_add_fuzzer(NAME iban_checks_fuzz
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/iban_checks_fuzz.cc
    LIBS vel_iban_checks)
endif()
