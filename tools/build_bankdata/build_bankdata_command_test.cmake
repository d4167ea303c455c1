# Runs the build_bankdata program as the build does. Called by CTest with
# TOOL, TESTDATA and WORK_DIR set.
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})

function(run_tool bank_file description)
  execute_process(
    COMMAND ${TOOL} --id 9100 --bank-file ${bank_file}
            --description ${description}
            --block ${WORK_DIR}/block.bin --source ${WORK_DIR}/release.cc
    RESULT_VARIABLE rc ERROR_VARIABLE err OUTPUT_VARIABLE out)
  set(rc ${rc} PARENT_SCOPE)
  set(err "${err}" PARENT_SCOPE)
endfunction()

# Short records with CRLF line ends: eight banks, one branch line.
run_tool(${TESTDATA}/short_crlf_banks.txt ${TESTDATA}/synthetic.release)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "good input refused (${rc}): ${err}")
endif()
file(SIZE ${WORK_DIR}/block.bin size)
if(NOT size EQUAL 1456)
  message(FATAL_ERROR "block has ${size} bytes, expected 8 records of 182")
endif()
file(READ ${WORK_DIR}/release.cc source)
string(FIND "${source}" ".incbin \\\"${WORK_DIR}/block.bin\\\"" at)
if(at EQUAL -1)
  message(FATAL_ERROR "source does not include the block:\n${source}")
endif()

# A malformed line stops the tool with file, line and reason.
file(REMOVE ${WORK_DIR}/block.bin ${WORK_DIR}/release.cc)
run_tool(${TESTDATA}/bad_method_banks.txt ${TESTDATA}/synthetic.release)
if(NOT rc EQUAL 1)
  message(FATAL_ERROR "malformed input gave exit code ${rc}")
endif()
set(expected "bad_method_banks.txt:3: check-digit method 'F0' is not a method of the catalogue (00..99, A0..E4)")
string(FIND "${err}" "${expected}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "unexpected message: ${err}")
endif()
if(EXISTS ${WORK_DIR}/block.bin OR EXISTS ${WORK_DIR}/release.cc)
  message(FATAL_ERROR "outputs written despite the error")
endif()

# An unreadable file and wrong usage.
run_tool(${TESTDATA}/no_such_file.txt ${TESTDATA}/synthetic.release)
if(NOT rc EQUAL 1 OR NOT err MATCHES "no_such_file.txt: cannot read")
  message(FATAL_ERROR "missing input: exit code ${rc}, message ${err}")
endif()
execute_process(COMMAND ${TOOL} --id 9100 RESULT_VARIABLE rc
                ERROR_VARIABLE err)
if(NOT rc EQUAL 2 OR NOT err MATCHES "usage:")
  message(FATAL_ERROR "wrong usage: exit code ${rc}, message ${err}")
endif()
