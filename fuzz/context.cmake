# The object state stream: arbitrary frozen states, and write/read round
# trips of arbitrary items.
if(TARGET vel_objects_context)
  vel_add_fuzzer(NAME context_fuzz
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/context_fuzz.cc
    LIBS vel_objects_context)
endif()
