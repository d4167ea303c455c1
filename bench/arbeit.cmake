# Working-days count.
vel_add_benchmark(NAME arbeit_bench
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/arbeit_bench.cc
  LIBS vel_objects_arbeit)
