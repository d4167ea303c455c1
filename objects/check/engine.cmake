# The check-digit engine: digit preparation, the dispatch of method numbers
# and the routines of every method. Pure code, no dependencies.
add_library(vel_check_engine STATIC
  ${CMAKE_CURRENT_SOURCE_DIR}/check_digits.cc
  ${CMAKE_CURRENT_SOURCE_DIR}/methods_single_sum.cc
  ${CMAKE_CURRENT_SOURCE_DIR}/methods_individual.cc
  ${CMAKE_CURRENT_SOURCE_DIR}/methods_variants_00_99.cc
  ${CMAKE_CURRENT_SOURCE_DIR}/methods_variants_a0_e0.cc
  ${CMAKE_CURRENT_SOURCE_DIR}/methods_amended_2026.cc)
target_include_directories(vel_check_engine PUBLIC ${PROJECT_SOURCE_DIR})

vel_add_test(NAME check_engine_test
  SOURCES
    ${CMAKE_CURRENT_SOURCE_DIR}/check_digits_test.cc
    ${CMAKE_CURRENT_SOURCE_DIR}/check_blocks_test.cc
    ${CMAKE_CURRENT_SOURCE_DIR}/methods_single_sum_test.cc
    ${CMAKE_CURRENT_SOURCE_DIR}/methods_individual_test.cc
    ${CMAKE_CURRENT_SOURCE_DIR}/methods_variants_00_99_test.cc
    ${CMAKE_CURRENT_SOURCE_DIR}/methods_variants_a0_e0_test.cc
    ${CMAKE_CURRENT_SOURCE_DIR}/methods_amended_2026_test.cc
  LIBS vel_check_engine)

# The examples of the central bank's method document, read from testdata/.
vel_add_test(NAME check_method_examples_test
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/method_examples_test.cc
  LIBS vel_check_engine)
if(TARGET check_method_examples_test)
  target_compile_definitions(check_method_examples_test PRIVATE
    VEL_ENGINE_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
endif()
