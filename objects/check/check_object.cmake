# The account-check service class. It needs the engine, the bank directory
# and the IBAN derivation; the package links the release data.
if(NOT TARGET vel_check_engine OR NOT TARGET vel_bank_directory)
  return()
endif()
add_library(vel_objects_check STATIC
  ${CMAKE_CURRENT_SOURCE_DIR}/vel_check_object.cc)
target_include_directories(vel_objects_check PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(vel_objects_check PUBLIC vel_objects_iban vel_iban_checks
  vel_check_engine vel_bank_directory vel_objects_context bplVelBase)

vel_add_test(NAME vel_check_object_test
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/vel_check_object_test.cc
  LIBS vel_objects_check vel_release_1309)

# The release of 2013-12-09, whose bank 50131000 uses method E1.
vel_add_test(NAME vel_check_object_1312_test
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/vel_check_object_1312_test.cc
  LIBS vel_objects_check vel_release_1312)
