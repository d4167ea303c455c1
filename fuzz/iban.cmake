# IBAN, card-number and long-remainder tests with arbitrary text.
if(TARGET vel_iban_checks)
  vel_add_fuzzer(NAME iban_checks_fuzz
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/iban_checks_fuzz.cc
    LIBS vel_iban_checks)
endif()

# GetIban with arbitrary accounts and treatments over the release of
# 2013-09-09.
if(TARGET vel_objects_iban AND TARGET vel_release_1309)
  vel_add_fuzzer(NAME get_iban_fuzz
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/get_iban_fuzz.cc
    LIBS vel_objects_iban vel_bank_directory vel_release_1309)
endif()
