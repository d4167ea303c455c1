# The account-check library through its C interface.
if(TARGET VelCheck)
  vel_add_benchmark(NAME vel_check_api_bench SOURCES vel_check_api_bench.cc
                    LIBS ${CMAKE_DL_LIBS})
  target_compile_definitions(vel_check_api_bench PRIVATE
    VEL_CHECK_LIBRARY="$<TARGET_FILE:VelCheck>"
    VEL_DATA_DIR="${VEL_DATA_DIR}"
    VEL_BENCH_TMP="${CMAKE_CURRENT_BINARY_DIR}")
  add_dependencies(vel_check_api_bench VelCheck)
  # Debian's ktoblzcheck, when installed, runs the same pairs for comparison.
  find_path(KTOBLZCHECK_INCLUDE_DIR ktoblzcheck.h)
  find_library(KTOBLZCHECK_LIBRARY ktoblzcheck)
  if(KTOBLZCHECK_INCLUDE_DIR AND KTOBLZCHECK_LIBRARY)
    target_compile_definitions(vel_check_api_bench PRIVATE VEL_HAVE_KTOBLZCHECK)
    target_include_directories(vel_check_api_bench PRIVATE ${KTOBLZCHECK_INCLUDE_DIR})
    target_link_libraries(vel_check_api_bench PRIVATE ${KTOBLZCHECK_LIBRARY})
  endif()
endif()
