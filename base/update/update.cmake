# The data update of the base package: update server check and download,
# package verification and unpacking, decimal big integers and the package
# key, the modern Ed25519 signature file. Defines the static PIC library vel_update (linked into bplVelBase),
# its tests, and the function vel_publish_package().

set(VEL_PACKAGE_PUBLIC_KEY "${PROJECT_SOURCE_DIR}/keys/package_public.key"
    CACHE FILEPATH "Public key file built into the base package; packages must be signed with its private half")
set(VEL_PACKAGE_SIGNING_KEY "${PROJECT_SOURCE_DIR}/keys/test/package_test_private.key"
    CACHE FILEPATH "Private key file vel_publish_package() signs with")
set(VEL_PACKAGE_ED25519_PUBLIC_KEY "${PROJECT_SOURCE_DIR}/keys/package_ed25519_public.key"
    CACHE STRING "Ed25519 public key file built into the base package; when set, Unpack needs a valid signature file (NAME.sig) made with its private half. Empty: only the RSA trailer signature is checked")
set(VEL_PACKAGE_ED25519_SIGNING_KEY "${PROJECT_SOURCE_DIR}/keys/test/package_ed25519_test_private.key"
    CACHE STRING "Ed25519 private key file vel_publish_package() signs with (empty: no signature file)")
option(VEL_UPDATE_REQUIRE_HTTPS "Refuse update server addresses that are not https://" OFF)
option(VEL_UPDATE_TEST_CA_ENVIRONMENT
       "Honour VELCHECK_UPDATE_CA_FILE (a CA file that replaces the system store for the update), for tests with a test CA; release builds turn it off"
       ${VEL_BUILD_TESTS})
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

# Reads the "ed25519_public" line of a key file into <var>, failing the
# configuration on a missing or malformed one.
function(vel_read_ed25519_key file var)
  if(NOT EXISTS "${file}")
    message(FATAL_ERROR "Ed25519 key file not found: ${file}")
  endif()
  file(STRINGS "${file}" lines REGEX "^[ \t]*ed25519_public[ \t]*=")
  if(NOT lines MATCHES "=[ \t]*([0-9a-fA-F]+)[ \t]*$")
    message(FATAL_ERROR "${file}: no ed25519_public line")
  endif()
  string(LENGTH "${CMAKE_MATCH_1}" digits)
  if(NOT digits EQUAL 64)
    message(FATAL_ERROR "${file}: ed25519_public must have 64 hexadecimal digits")
  endif()
  string(TOLOWER "${CMAKE_MATCH_1}" hex)
  set(${var} "${hex}" PARENT_SCOPE)
endfunction()

set(VEL_ED25519_PUBLIC_HEX "")
if(VEL_PACKAGE_ED25519_PUBLIC_KEY)
  vel_read_ed25519_key("${VEL_PACKAGE_ED25519_PUBLIC_KEY}" VEL_ED25519_PUBLIC_HEX)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
               "${VEL_PACKAGE_ED25519_PUBLIC_KEY}")
  set(VEL_PACKAGE_HAS_ED25519_KEY ON CACHE INTERNAL "")
else()
  message(WARNING "VEL_PACKAGE_ED25519_PUBLIC_KEY is empty: this build accepts "
          "data packages protected only by the weak RSA/SHA-1 trailer signature")
  set(VEL_PACKAGE_HAS_ED25519_KEY OFF CACHE INTERNAL "")
endif()
if(VEL_UPDATE_REQUIRE_HTTPS)
  set(VEL_UPDATE_REQUIRE_HTTPS_VALUE true)
  if(NOT VEL_UPDATE_SERVER_URL MATCHES "^https://")
    message(FATAL_ERROR "VEL_UPDATE_REQUIRE_HTTPS needs an https:// VEL_UPDATE_SERVER_URL")
  endif()
else()
  set(VEL_UPDATE_REQUIRE_HTTPS_VALUE false)
endif()
if(VEL_UPDATE_TEST_CA_ENVIRONMENT)
  set(VEL_UPDATE_TEST_CA_ENVIRONMENT_VALUE true)
else()
  set(VEL_UPDATE_TEST_CA_ENVIRONMENT_VALUE false)
endif()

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
# With an Ed25519 key built in, the signature files must come from its
# private half as well.
if(VEL_ED25519_PUBLIC_HEX)
  set(signing_hex "")
  if(VEL_PACKAGE_ED25519_SIGNING_KEY)
    vel_read_ed25519_key("${VEL_PACKAGE_ED25519_SIGNING_KEY}" signing_hex)
  endif()
  if(NOT signing_hex STREQUAL VEL_ED25519_PUBLIC_HEX)
    set(VEL_PUBLISHED_PACKAGES_VERIFY OFF CACHE INTERNAL "")
  endif()
endif()

add_library(vel_update STATIC
  ${CMAKE_CURRENT_LIST_DIR}/atomic_file.cc
  ${CMAKE_CURRENT_LIST_DIR}/broadint.cc
  ${CMAKE_CURRENT_LIST_DIR}/ed25519_key.cc
  ${CMAKE_CURRENT_LIST_DIR}/http_client.cc
  ${CMAKE_CURRENT_LIST_DIR}/package_file.cc
  ${CMAKE_CURRENT_LIST_DIR}/package_key.cc
  ${CMAKE_CURRENT_LIST_DIR}/package_key_file.cc
  ${CMAKE_CURRENT_LIST_DIR}/package_signature.cc
  ${CMAKE_CURRENT_LIST_DIR}/package_update_members.cc
  ${CMAKE_CURRENT_LIST_DIR}/package_updater.cc
  ${CMAKE_CURRENT_LIST_DIR}/signature_file.cc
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
  vel_add_test(NAME signature_file_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/signature_file_test.cc
    LIBS vel_update_testing)
  vel_add_test(NAME signed_download_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/signed_download_test.cc
    LIBS vel_update_testing)
  vel_add_test(NAME update_server_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/update_server_test.cc
    LIBS vel_update_testing)
endif()

# vel_publish_package(LBD <file> OUTPUT <file> [TARGET <name>] [KEY <file>]
#                     [VERSION_TEXT <text>] [YEAR <n>] [QUARTER <n>]
#                     [REVISION <n>] [VALID_FROM <dd.mm.yyyy>]
#                     [VALID_UNTIL <dd.mm.yyyy>] [FLAG1 <0|1>] [FLAG2 <0|1>]
#                     [ED25519_KEY <file>] [DEPENDS <targets or files>...])
# Signs a built data package (.lbd) into a downloadable package (.lbz) with
# VEL_PACKAGE_SIGNING_KEY (or KEY), and writes its signature file
# (<output>.sig) with VEL_PACKAGE_ED25519_SIGNING_KEY (or ED25519_KEY) when
# that is set. TARGET names the custom target that
# builds it (default: publish_<output name without extension>), built by
# "all".
function(vel_publish_package)
  cmake_parse_arguments(P ""
    "LBD;OUTPUT;TARGET;KEY;ED25519_KEY;VERSION_TEXT;YEAR;QUARTER;REVISION;VALID_FROM;VALID_UNTIL;FLAG1;FLAG2"
    "DEPENDS" ${ARGN})
  if(NOT P_LBD OR NOT P_OUTPUT)
    message(FATAL_ERROR "vel_publish_package needs LBD and OUTPUT")
  endif()
  if(NOT P_KEY)
    set(P_KEY "${VEL_PACKAGE_SIGNING_KEY}")
  endif()
  if(NOT P_ED25519_KEY)
    set(P_ED25519_KEY "${VEL_PACKAGE_ED25519_SIGNING_KEY}")
  endif()
  if(NOT P_TARGET)
    get_filename_component(stem "${P_OUTPUT}" NAME_WE)
    set(P_TARGET publish_${stem})
  endif()
  set(args --key "${P_KEY}" --input "${P_LBD}" --output "${P_OUTPUT}")
  set(outputs "${P_OUTPUT}")
  set(key_files "${P_KEY}")
  if(P_ED25519_KEY)
    list(APPEND args --ed25519-key "${P_ED25519_KEY}")
    list(APPEND outputs "${P_OUTPUT}.sig")
    list(APPEND key_files "${P_ED25519_KEY}")
  endif()
  foreach(field VERSION_TEXT YEAR QUARTER REVISION VALID_FROM VALID_UNTIL FLAG1 FLAG2)
    if(DEFINED P_${field})
      string(TOLOWER "${field}" option)
      string(REPLACE "_" "-" option "${option}")
      list(APPEND args "--${option}" "${P_${field}}")
    endif()
  endforeach()
  add_custom_command(OUTPUT ${outputs}
    COMMAND vel_publish_package ${args}
    DEPENDS "${P_LBD}" ${key_files} vel_publish_package ${P_DEPENDS}
    COMMENT "Signing ${P_OUTPUT}"
    VERBATIM)
  add_custom_target(${P_TARGET} ALL DEPENDS "${P_OUTPUT}")
endfunction()
