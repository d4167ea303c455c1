# velcheck bulk mode: lines per second through reading, parsing, the
# account check of libVelCheck and the answer output.
if(TARGET velcheck_core AND TARGET VelCheck)
  vel_add_benchmark(NAME velcheck_bench
    SOURCES ${PROJECT_SOURCE_DIR}/bench/velcheck_bench.cc
    LIBS velcheck_commands)
  velcheck_library_run_path(velcheck_bench)
  target_compile_definitions(velcheck_bench PRIVATE
    VELCHECK_BUILD_DATA_DIR="${VEL_DATA_DIR}"
    VELCHECK_TOOL="$<TARGET_FILE:velcheck>")
  add_dependencies(velcheck_bench velcheck)
endif()
