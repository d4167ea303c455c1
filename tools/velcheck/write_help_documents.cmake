# Writes the manual page and the bash completion of velcheck: runs
# TOOL help --man-page into MAN_PAGE and TOOL help --bash-completion into
# COMPLETION. Fails the build when the tool fails.
foreach(document IN ITEMS man-page bash-completion)
  if(document STREQUAL "man-page")
    set(output "${MAN_PAGE}")
  else()
    set(output "${COMPLETION}")
  endif()
  execute_process(COMMAND "${TOOL}" help --${document}
                  OUTPUT_FILE "${output}" RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${TOOL} help --${document} failed: ${status}")
  endif()
endforeach()
