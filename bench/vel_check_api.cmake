# The account-check library through its C interface.
if(TARGET VelCheck)
  vel_add_benchmark(NAME vel_check_api_bench SOURCES vel_check_api_bench.cc
                    LIBS ${CMAKE_DL_LIBS})
  target_compile_definitions(vel_check_api_bench PRIVATE
    VEL_CHECK_LIBRARY="$<TARGET_FILE:VelCheck>"
    VEL_DATA_DIR="${VEL_DATA_DIR}"
    VEL_BENCH_TMP="${CMAKE_CURRENT_BINARY_DIR}")
  add_dependencies(vel_check_api_bench VelCheck)
endif()
