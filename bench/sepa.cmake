# SEPA credit-transfer files: 100,000 and 1,000,000 payments over five
# execution dates, open/write/close with the file on disk; the clearer
# directory test of a BIC.
if(TARGET vel_objects_sepa)
  get_property(sepa_bench_release GLOBAL PROPERTY VEL_NEWEST_RELEASE)
  vel_add_benchmark(NAME sepa_bench SOURCES sepa_bench.cc
                    LIBS vel_objects_sepa vel_release_${sepa_bench_release})
  target_compile_definitions(sepa_bench PRIVATE
    VEL_BENCH_TMP="${CMAKE_CURRENT_BINARY_DIR}")
endif()
