# velcheck bulk mode: lines per second through reading, parsing, the
# account check of libVelCheck and the answer output.
if(TARGET velcheck_core AND TARGET VelCheck)
  vel_add_benchmark(NAME velcheck_bench
    SOURCES ${PROJECT_SOURCE_DIR}/bench/velcheck_bench.cc
            ${PROJECT_SOURCE_DIR}/tools/velcheck/library_calls.cc
    LIBS velcheck_core VelCheck)
  target_compile_definitions(velcheck_bench PRIVATE
    VELCHECK_BUILD_DATA_DIR="${VEL_DATA_DIR}"
    VELCHECK_TOOL="$<TARGET_FILE:velcheck>")
  add_dependencies(velcheck_bench velcheck)
endif()
