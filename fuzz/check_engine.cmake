# The check-digit engine with arbitrary bank-code text, account text and
# method number.
if(TARGET vel_check_engine)
  vel_add_fuzzer(NAME check_engine_fuzz
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/check_engine_fuzz.cc
    LIBS vel_check_engine)
endif()
