# Reading the BIC directory service's answer page.
vel_add_benchmark(NAME swift_bench
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/swift_bench.cc
  LIBS vel_objects_swift)
