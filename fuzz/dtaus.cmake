# The DTAUS checker with files of arbitrary bytes, through the service
# object's CheckFile (error list included).
if(TARGET vel_objects_dtaus)
  vel_add_fuzzer(NAME dtaus_fuzz
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/dtaus_fuzz.cc
    LIBS vel_objects_dtaus)
endif()
