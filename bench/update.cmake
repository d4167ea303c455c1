# The data update: signature arithmetic, unpacking the real download of
# release 1312 and a larger synthetic package.
vel_add_benchmark(NAME update_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/update_bench.cc
  LIBS vel_update)
add_dependencies(update_bench publish_SERV1312)
target_compile_definitions(update_bench PRIVATE
  VEL_TEST_KEY_DIR="${PROJECT_SOURCE_DIR}/keys/test"
  VEL_SIGNING_KEY_FILE="${VEL_PACKAGE_SIGNING_KEY}"
  VEL_DOWNLOAD_1312="${VEL_DOWNLOAD_DIR}/SERV1312.lbz")

# How long an exchange of the real data packages holds the lock that every
# service call waits for.
if(TARGET package_SERV1309 AND TARGET package_SERV1312)
  vel_add_benchmark(NAME update_activate_bench
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/update_activate_bench.cc
    LIBS bplVelBase)
  add_dependencies(update_activate_bench package_SERV1309 package_SERV1312)
  target_compile_definitions(update_activate_bench PRIVATE
    PACKAGE_1309="$<TARGET_FILE:package_SERV1309>"
    PACKAGE_1312="$<TARGET_FILE:package_SERV1312>")
endif()
