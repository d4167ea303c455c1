# The SEPA data checks and the credit-transfer writer with arbitrary
# strings: every file the writer accepts must validate against its schema.
if(TARGET vel_objects_sepa)
  get_property(sepa_fuzz_release GLOBAL PROPERTY VEL_NEWEST_RELEASE)
  vel_add_fuzzer(NAME sepa_fuzz
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/sepa_fuzz.cc
    LIBS vel_objects_sepa vel_release_${sepa_fuzz_release})
  target_compile_definitions(sepa_fuzz PRIVATE
    VEL_SEPA_XSD_DIR="${PROJECT_SOURCE_DIR}/objects/sepa/xsd")
endif()
