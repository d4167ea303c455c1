# Helpers shared by all directories.

# vel_add_test(NAME name SOURCES src... LIBS lib...)
# A GoogleTest executable registered with CTest, linked with the shared
# test helpers (base/test_support). Tests run from the build directory;
# VEL_DATA_DIR and VEL_SOURCE_DIR are passed as environment.
function(vel_add_test)
  cmake_parse_arguments(T "" "NAME" "SOURCES;LIBS" ${ARGN})
  if(NOT VEL_BUILD_TESTS)
    return()
  endif()
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} vel_test_support
                        GTest::gtest GTest::gtest_main Threads::Threads)
  target_include_directories(${T_NAME} PRIVATE ${PROJECT_SOURCE_DIR})
  add_test(NAME ${T_NAME} COMMAND ${T_NAME})
  set_tests_properties(${T_NAME} PROPERTIES ENVIRONMENT
    "VEL_DATA_DIR=${VEL_DATA_DIR};VEL_SOURCE_DIR=${PROJECT_SOURCE_DIR};VEL_BINARY_DIR=${PROJECT_BINARY_DIR}")
endfunction()

# vel_add_api_library(NAME VelCheck SOURCES src... EXPORTS sym...)
# One flat C library. Only the listed symbols are exported (version script);
# a test compares the dynamic symbol table with the list.
function(vel_add_api_library)
  cmake_parse_arguments(A "" "NAME" "SOURCES;EXPORTS" ${ARGN})
  set(script ${CMAKE_CURRENT_BINARY_DIR}/${A_NAME}.map)
  set(body "{\n  global:\n")
  foreach(sym ${A_EXPORTS})
    string(APPEND body "    ${sym};\n")
  endforeach()
  string(APPEND body "  local: *;\n};\n")
  file(WRITE ${script} "${body}")
  string(REPLACE ";" "\n" list_text "${A_EXPORTS}")
  file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/${A_NAME}.exports "${list_text}\n")
  add_library(${A_NAME} SHARED ${A_SOURCES})
  target_include_directories(${A_NAME} PUBLIC
    $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}/include>
    $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
  target_include_directories(${A_NAME} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${A_NAME} PRIVATE bplVelBase)
  target_link_options(${A_NAME} PRIVATE "-Wl,--version-script=${script}")
  set_target_properties(${A_NAME} PROPERTIES LINK_DEPENDS ${script}
    VERSION ${PROJECT_VERSION} SOVERSION ${PROJECT_VERSION_MAJOR})
  install(TARGETS ${A_NAME} EXPORT VelCheckTargets
          LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
  # The installed CMake package configuration lists exactly these.
  set_property(GLOBAL APPEND PROPERTY VEL_API_LIBRARIES ${A_NAME})
  set(PC_NAME ${A_NAME})
  configure_file(${PROJECT_SOURCE_DIR}/cmake/api_library.pc.in
                 ${CMAKE_CURRENT_BINARY_DIR}/${A_NAME}.pc @ONLY)
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${A_NAME}.pc
          DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
  if(VEL_BUILD_TESTS)
    add_test(NAME ${A_NAME}_exports
      COMMAND ${CMAKE_COMMAND} -DLIB=$<TARGET_FILE:${A_NAME}>
              -DEXPECTED=${CMAKE_CURRENT_BINARY_DIR}/${A_NAME}.exports
              -P ${PROJECT_SOURCE_DIR}/cmake/CheckExports.cmake)
  endif()
endfunction()

# vel_add_c_test(NAME name SOURCES src.c LIBS lib...)
# A test program written in plain C against the public headers.
function(vel_add_c_test)
  cmake_parse_arguments(T "" "NAME" "SOURCES;LIBS" ${ARGN})
  if(NOT VEL_BUILD_TESTS)
    return()
  endif()
  add_executable(${T_NAME} ${T_SOURCES})
  set_target_properties(${T_NAME} PROPERTIES LINKER_LANGUAGE C C_STANDARD 99
                        C_EXTENSIONS OFF)
  target_compile_options(${T_NAME} PRIVATE -pedantic)
  target_include_directories(${T_NAME} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} Threads::Threads)
  add_test(NAME ${T_NAME} COMMAND ${T_NAME})
  set_tests_properties(${T_NAME} PROPERTIES ENVIRONMENT
    "VEL_DATA_DIR=${VEL_DATA_DIR};VEL_SOURCE_DIR=${PROJECT_SOURCE_DIR};VEL_BINARY_DIR=${PROJECT_BINARY_DIR}")
endfunction()

# vel_add_package_module(NAME target SOURCES src... LIBS lib...
#                        [OUTPUT_NAME name] [OUTPUT_DIR dir])
# A data package: a shared library loaded at run time by the package
# manager. OUTPUT_NAME (e.g. SERV1309) gives the file name <name>.lbd;
# without it the module keeps its target name and a .so suffix (test
# fixtures, copied under package names by the tests).
function(vel_add_package_module)
  cmake_parse_arguments(P "" "NAME;OUTPUT_NAME;OUTPUT_DIR" "SOURCES;LIBS" ${ARGN})
  add_library(${P_NAME} MODULE ${P_SOURCES})
  target_include_directories(${P_NAME} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${P_NAME} PRIVATE ${P_LIBS} bplVelBase)
  target_link_options(${P_NAME} PRIVATE ${VEL_NO_UNDEFINED})
  if(P_OUTPUT_NAME)
    set_target_properties(${P_NAME} PROPERTIES PREFIX "" OUTPUT_NAME ${P_OUTPUT_NAME}
                          SUFFIX ".lbd")
  endif()
  if(P_OUTPUT_DIR)
    set_target_properties(${P_NAME} PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${P_OUTPUT_DIR})
  endif()
endfunction()

# vel_add_test_packages(PREFIX name SOURCES src... LIBS lib... [COUNT n])
# The data directories of an API library's tests, in the current build
# directory: "package" with the test packages <name>_test_package_1 to _n
# (default 2) as SERV0001.lbd to SERV000n.lbd, the highest the newest, each
# compiled with <NAME>_TEST_PACKAGE_NUMBER set to its number; "empty"
# without any package; and package.conf and empty.conf naming them. The
# package targets are left in VEL_TEST_PACKAGES for
# vel_test_runs_on_packages.
function(vel_add_test_packages)
  cmake_parse_arguments(P "" "PREFIX;COUNT" "SOURCES;LIBS" ${ARGN})
  if(NOT P_COUNT)
    set(P_COUNT 2)
  endif()
  set(package_dir ${CMAKE_CURRENT_BINARY_DIR}/package)
  set(empty_dir ${CMAKE_CURRENT_BINARY_DIR}/empty)
  file(MAKE_DIRECTORY ${package_dir} ${empty_dir})
  string(TOUPPER ${P_PREFIX} upper)
  set(packages)
  foreach(number RANGE 1 ${P_COUNT})
    set(target ${P_PREFIX}_test_package_${number})
    vel_add_package_module(NAME ${target} SOURCES ${P_SOURCES} LIBS ${P_LIBS}
      OUTPUT_NAME SERV000${number} OUTPUT_DIR ${package_dir})
    target_compile_definitions(${target} PRIVATE
      ${upper}_TEST_PACKAGE_NUMBER=${number})
    list(APPEND packages ${target})
  endforeach()
  file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/package.conf
       "[Directories]\ndata=${package_dir}\n")
  file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/empty.conf
       "[Directories]\ndata=${empty_dir}\n")
  set(VEL_TEST_PACKAGES ${packages} PARENT_SCOPE)
endfunction()

# vel_test_runs_on_packages(name)
# The test `name` (and its program of the same name) is built after the
# packages of vel_add_test_packages and runs on package.conf.
function(vel_test_runs_on_packages name)
  add_dependencies(${name} ${VEL_TEST_PACKAGES})
  set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT
               "VELCHECK_CONF=${CMAKE_CURRENT_BINARY_DIR}/package.conf")
endfunction()
