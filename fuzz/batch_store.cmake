# The batch store: the import line parser, and arbitrary bytes opened,
# searched and merged as databases.
if(TARGET vel_objects_sepa)
  get_property(batch_store_fuzz_release GLOBAL PROPERTY VEL_NEWEST_RELEASE)
  vel_add_fuzzer(NAME batch_store_line_fuzz
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/batch_store_line_fuzz.cc
    LIBS vel_objects_sepa vel_release_${batch_store_fuzz_release})
  vel_add_fuzzer(NAME batch_store_file_fuzz
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/batch_store_file_fuzz.cc
    LIBS vel_objects_sepa vel_release_${batch_store_fuzz_release})
endif()
