# The data update of the base package: update server check and download,
# package verification and unpacking, decimal big integers and the package
# key. Defines the static PIC library vel_update (linked into bplVelBase),
# its tests, and the function vel_publish_package().

set(VEL_PACKAGE_PUBLIC_KEY "${PROJECT_SOURCE_DIR}/keys/package_public.key"
    CACHE FILEPATH "Public key file built into the base package; packages must be signed with its private half")
set(VEL_PACKAGE_SIGNING_KEY "${PROJECT_SOURCE_DIR}/keys/test/package_test_private.key"
    CACHE FILEPATH "Private key file vel_publish_package() signs with")
set(VEL_UPDATE_DEADLINE_SECONDS 600
    CACHE STRING "Longest time one request to the update server may take, in seconds; VELCHECK_UPDATE_DEADLINE overrides it at run time")
if(NOT VEL_UPDATE_DEADLINE_SECONDS MATCHES "^[1-9][0-9]*$" OR
   VEL_UPDATE_DEADLINE_SECONDS GREATER 86400)
  message(FATAL_ERROR "VEL_UPDATE_DEADLINE_SECONDS must be 1 to 86400 seconds")
endif()
# Reserved name (never resolves) until a publisher sets the real server.
set(VEL_UPDATE_SERVER_URL "http://update.velcheck.invalid"
    CACHE STRING "Update server address (scheme, host, port); VELCHECK_UPDATE_URL overrides it at run time")

# Reads modulus and exponent bits from a key file into <prefix>_MODULUS and
# <prefix>_EXPONENT_BITS, failing the configuration on a malformed file.
function(vel_read_package_key file prefix)
  if(NOT EXISTS "${file}")
    message(FATAL_ERROR "package key file not found: ${file}")
  endif()
  file(STRINGS "${file}" lines)
  set(modulus "")
  set(bits "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^[ \t]*modulus[ \t]*=[ \t]*([0-9]+)[ \t]*$")
      set(modulus "${CMAKE_MATCH_1}")
    elseif(line MATCHES "^[ \t]*exponent_bits[ \t]*=[ \t]*([0-9, ]+)$")
      string(REPLACE " " "" bits "${CMAKE_MATCH_1}")
    endif()
  endforeach()
  string(LENGTH "${modulus}" digits)
  if(digits LESS 2 OR digits GREATER 74)
    message(FATAL_ERROR "${file}: modulus must have 2 to 74 decimal digits")
  endif()
  if(bits STREQUAL "")
    message(FATAL_ERROR "${file}: exponent_bits missing")
  endif()
  string(REPLACE "," ";" bit_list "${bits}")
  foreach(bit IN LISTS bit_list)
    if(NOT bit MATCHES "^[0-9]+$" OR bit GREATER 117)
      message(FATAL_ERROR "${file}: exponent bit positions must be 0 to 117")
    endif()
  endforeach()
  set(${prefix}_MODULUS "${modulus}" PARENT_SCOPE)
  set(${prefix}_EXPONENT_BITS "${bits}" PARENT_SCOPE)
endfunction()

vel_read_package_key("${VEL_PACKAGE_PUBLIC_KEY}" VEL_KEY)
get_filename_component(VEL_PACKAGE_PUBLIC_KEY_NAME "${VEL_PACKAGE_PUBLIC_KEY}" NAME)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${VEL_PACKAGE_PUBLIC_KEY}")
set(VEL_UPDATE_GENERATED_DIR ${PROJECT_BINARY_DIR}/generated/update)
configure_file(${CMAKE_CURRENT_LIST_DIR}/update_build_settings.h.in
               ${VEL_UPDATE_GENERATED_DIR}/base/update/update_build_settings.h @ONLY)

# Whether packages signed by vel_publish_package() verify with the key built
# into this build (tests that unpack through the manager need that).
vel_read_package_key("${VEL_PACKAGE_SIGNING_KEY}" VEL_SIGNING)
if(VEL_SIGNING_MODULUS STREQUAL VEL_KEY_MODULUS AND
   VEL_SIGNING_EXPONENT_BITS STREQUAL VEL_KEY_EXPONENT_BITS)
  set(VEL_PUBLISHED_PACKAGES_VERIFY ON CACHE INTERNAL "")
else()
  set(VEL_PUBLISHED_PACKAGES_VERIFY OFF CACHE INTERNAL "")
endif()

add_library(vel_update STATIC
  ${CMAKE_CURRENT_LIST_DIR}/atomic_file.cc
  ${CMAKE_CURRENT_LIST_DIR}/broadint.cc
  ${CMAKE_CURRENT_LIST_DIR}/http_client.cc
  ${CMAKE_CURRENT_LIST_DIR}/package_file.cc
  ${CMAKE_CURRENT_LIST_DIR}/package_key.cc
  ${CMAKE_CURRENT_LIST_DIR}/package_key_file.cc
  ${CMAKE_CURRENT_LIST_DIR}/package_signature.cc
  ${CMAKE_CURRENT_LIST_DIR}/package_update_members.cc
  ${CMAKE_CURRENT_LIST_DIR}/package_updater.cc
  ${CMAKE_CURRENT_LIST_DIR}/update_response.cc)
set_target_properties(vel_update PROPERTIES POSITION_INDEPENDENT_CODE ON)
target_include_directories(vel_update PUBLIC ${PROJECT_SOURCE_DIR}
                           PRIVATE ${VEL_UPDATE_GENERATED_DIR})
target_link_libraries(vel_update PUBLIC ZLIB::ZLIB OpenSSL::Crypto CURL::libcurl)

# The loopback update server of the tests needs only Python's standard
# library; the system interpreter is preferred.
find_program(VEL_PYTHON NAMES python3 HINTS /usr/bin /usr/local/bin
             NO_DEFAULT_PATH)
find_program(VEL_PYTHON NAMES python3 REQUIRED)
set(VEL_UPDATE_SERVER_SCRIPT ${PROJECT_SOURCE_DIR}/tools/update_server/update_server.py
    CACHE INTERNAL "")

if(VEL_BUILD_TESTS)
  # Helpers for the update tests here and in api/update: temporary
  # directories, the test key, signed packages, the loopback server process.
  add_library(vel_update_testing STATIC
    ${CMAKE_CURRENT_LIST_DIR}/update_test_util.cc
    ${CMAKE_CURRENT_LIST_DIR}/test_server_process.cc)
  target_link_libraries(vel_update_testing PUBLIC vel_update)
  target_compile_definitions(vel_update_testing PUBLIC
    VEL_PYTHON="${VEL_PYTHON}"
    VEL_UPDATE_SERVER_SCRIPT="${VEL_UPDATE_SERVER_SCRIPT}")

  vel_add_test(NAME atomic_file_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/atomic_file_test.cc
    LIBS vel_update_testing)
  vel_add_test(NAME broadint_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/broadint_test.cc
    LIBS vel_update)
  vel_add_test(NAME package_key_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/package_key_test.cc
    LIBS vel_update)
  target_compile_definitions(package_key_test PRIVATE
    VEL_BUILT_IN_KEY_FILE="${VEL_PACKAGE_PUBLIC_KEY}")
  vel_add_test(NAME package_file_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/package_file_test.cc
    LIBS vel_update_testing)
  vel_add_test(NAME update_response_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/update_response_test.cc
    LIBS vel_update)
  vel_add_test(NAME package_unpack_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/package_unpack_test.cc
    LIBS vel_update_testing)
  vel_add_test(NAME update_server_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/update_server_test.cc
    LIBS vel_update_testing)
endif()

# vel_publish_package(LBD <file> OUTPUT <file> [TARGET <name>] [KEY <file>]
#                     [VERSION_TEXT <text>] [YEAR <n>] [QUARTER <n>]
#                     [REVISION <n>] [VALID_FROM <dd.mm.yyyy>]
#                     [VALID_UNTIL <dd.mm.yyyy>] [FLAG1 <0|1>] [FLAG2 <0|1>]
#                     [DEPENDS <targets or files>...])
# Signs a built data package (.lbd) into a downloadable package (.lbz) with
# VEL_PACKAGE_SIGNING_KEY (or KEY). TARGET names the custom target that
# builds it (default: publish_<output name without extension>), built by
# "all".
function(vel_publish_package)
  cmake_parse_arguments(P ""
    "LBD;OUTPUT;TARGET;KEY;VERSION_TEXT;YEAR;QUARTER;REVISION;VALID_FROM;VALID_UNTIL;FLAG1;FLAG2"
    "DEPENDS" ${ARGN})
  if(NOT P_LBD OR NOT P_OUTPUT)
    message(FATAL_ERROR "vel_publish_package needs LBD and OUTPUT")
  endif()
  if(NOT P_KEY)
    set(P_KEY "${VEL_PACKAGE_SIGNING_KEY}")
  endif()
  if(NOT P_TARGET)
    get_filename_component(stem "${P_OUTPUT}" NAME_WE)
    set(P_TARGET publish_${stem})
  endif()
  set(args --key "${P_KEY}" --input "${P_LBD}" --output "${P_OUTPUT}")
  foreach(field VERSION_TEXT YEAR QUARTER REVISION VALID_FROM VALID_UNTIL FLAG1 FLAG2)
    if(DEFINED P_${field})
      string(TOLOWER "${field}" option)
      string(REPLACE "_" "-" option "${option}")
      list(APPEND args "--${option}" "${P_${field}}")
    endif()
  endforeach()
  add_custom_command(OUTPUT "${P_OUTPUT}"
    COMMAND vel_publish_package ${args}
    DEPENDS "${P_LBD}" "${P_KEY}" vel_publish_package ${P_DEPENDS}
    COMMENT "Signing ${P_OUTPUT}"
    VERBATIM)
  add_custom_target(${P_TARGET} ALL DEPENDS "${P_OUTPUT}")
endfunction()
