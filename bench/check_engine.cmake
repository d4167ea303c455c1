# The check-digit engine over a mix of every method and random accounts,
# and over the methods as the banks of the newest release use them.
if(TARGET vel_check_engine AND TARGET vel_bank_directory)
  get_property(newest_release GLOBAL PROPERTY VEL_NEWEST_RELEASE)
  vel_add_benchmark(NAME check_engine_bench
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/check_engine_bench.cc
    LIBS vel_check_engine vel_bank_directory vel_release_${newest_release})
endif()
