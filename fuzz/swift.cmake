# The BIC test: reading arbitrary answer pages, and thawing an instance from
# arbitrary frozen states.
vel_add_fuzzer(NAME bic_answer_fuzz
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/bic_answer_fuzz.cc
  LIBS vel_objects_swift)
