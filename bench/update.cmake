# The data update: signature arithmetic and unpacking a package of real size.
vel_add_benchmark(NAME update_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/update_bench.cc
  LIBS vel_update)
target_compile_definitions(update_bench PRIVATE
  VEL_TEST_KEY_DIR="${PROJECT_SOURCE_DIR}/keys/test")
