# SEPA direct-debit files of 100,000 automatic debits against a mandate
# database of 1,000,000 customers, and MergeTemp of 100,000 into it.
if(TARGET vel_objects_sepa)
  get_property(batch_store_bench_release GLOBAL PROPERTY VEL_NEWEST_RELEASE)
  vel_add_benchmark(NAME batch_store_bench SOURCES batch_store_bench.cc
                    LIBS vel_objects_sepa vel_release_${batch_store_bench_release})
  target_compile_definitions(batch_store_bench PRIVATE
    VEL_BENCH_TMP="${CMAKE_CURRENT_BINARY_DIR}")
endif()
