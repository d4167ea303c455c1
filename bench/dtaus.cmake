# DTAUS files: writing 100,000 payments with the account test and checking
# the file, in process (stand-in account check) and through libVelDtaus with
# the build's data package (the real account check, the lock included).
if(TARGET vel_objects_dtaus)
  vel_add_benchmark(NAME dtaus_bench SOURCES dtaus_bench.cc
                    LIBS vel_objects_dtaus ${CMAKE_DL_LIBS})
  target_compile_definitions(dtaus_bench PRIVATE
    VEL_DATA_DIR="${VEL_DATA_DIR}"
    VEL_BENCH_TMP="${CMAKE_CURRENT_BINARY_DIR}")
  if(TARGET VelDtaus AND TARGET VelCheck)
    target_compile_definitions(dtaus_bench PRIVATE
      VEL_DTAUS_LIBRARY="$<TARGET_FILE:VelDtaus>"
      VEL_CHECK_LIBRARY="$<TARGET_FILE:VelCheck>")
    add_dependencies(dtaus_bench VelDtaus VelCheck)
  endif()
endif()
