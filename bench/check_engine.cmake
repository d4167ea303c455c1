# The check-digit engine over a mix of every method and random accounts.
if(TARGET vel_check_engine)
  vel_add_benchmark(NAME check_engine_bench
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/check_engine_bench.cc
    LIBS vel_check_engine)
endif()
