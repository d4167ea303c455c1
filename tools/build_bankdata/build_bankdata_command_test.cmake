# Runs the build_bankdata program as the build does. Called by CTest with
# TOOL, TESTDATA and WORK_DIR set.
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})

function(run_tool bank_file description)
  execute_process(
    COMMAND ${TOOL} --id 9100 --bank-file ${bank_file}
            --description ${description}
            --block ${WORK_DIR}/block.bin --source ${WORK_DIR}/release.cc
            ${ARGN}
    RESULT_VARIABLE rc ERROR_VARIABLE err OUTPUT_VARIABLE out)
  set(rc ${rc} PARENT_SCOPE)
  set(err "${err}" PARENT_SCOPE)
  set(out "${out}" PARENT_SCOPE)
endfunction()

# Short records (no IBAN rules) are refused unless asked for, and nothing is
# written.
run_tool(${TESTDATA}/short_crlf_banks.txt ${TESTDATA}/synthetic.release)
if(NOT rc EQUAL 1 OR NOT err MATCHES "short_crlf_banks.txt: the records have 168 characters")
  message(FATAL_ERROR "short records without the option: exit code ${rc}, message ${err}")
endif()
if(EXISTS ${WORK_DIR}/block.bin OR EXISTS ${WORK_DIR}/release.cc)
  message(FATAL_ERROR "outputs written for a file without IBAN rules")
endif()

# Asked for: short records with CRLF line ends, eight banks, one branch line;
# the release says that it has no IBAN rules.
run_tool(${TESTDATA}/short_crlf_banks.txt ${TESTDATA}/synthetic.release
         --without-iban-rules)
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
if(NOT source MATCHES "    false,\n};")
  message(FATAL_ERROR "release without IBAN rules not marked so:\n${source}")
endif()

# Full records: the banks whose IBAN rule is newer than the engine are
# listed (rules 55 and 99 of the synthetic file).
run_tool(${TESTDATA}/synthetic_banks.txt ${TESTDATA}/synthetic.release)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "full records refused (${rc}): ${err}")
endif()
if(NOT out MATCHES "has IBAN rule 55, newer than this version knows" OR
   NOT out MATCHES "has IBAN rule 99,")
  message(FATAL_ERROR "banks with unknown IBAN rules not listed: ${out}")
endif()
file(READ ${WORK_DIR}/release.cc source)
if(NOT source MATCHES "    true,\n};")
  message(FATAL_ERROR "release with IBAN rules not marked so:\n${source}")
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

# With the SEPA clearer directory: two banks become two sorted records,
# embedded by the source.
run_tool(${TESTDATA}/short_crlf_banks.txt ${TESTDATA}/synthetic.release
         --without-iban-rules --scl-file ${TESTDATA}/two_banks_scl.csv --scl-block ${WORK_DIR}/scl.bin)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "good SCL input refused (${rc}): ${err}")
endif()
file(SIZE ${WORK_DIR}/scl.bin size)
if(NOT size EQUAL 256)
  message(FATAL_ERROR "SCL block has ${size} bytes, expected 2 records of 128")
endif()
file(READ ${WORK_DIR}/scl.bin first_bic LIMIT 12)
string(SUBSTRING "${first_bic}" 1 11 first_bic)
if(NOT first_bic STREQUAL "ABCDDEFFXXX")
  message(FATAL_ERROR "SCL records not sorted: first BIC ${first_bic}")
endif()
file(READ ${WORK_DIR}/release.cc source)
string(FIND "${source}" ".incbin \\\"${WORK_DIR}/scl.bin\\\"" at)
if(at EQUAL -1)
  message(FATAL_ERROR "source does not include the SCL block:\n${source}")
endif()

# A damaged SCL file stops the tool with file, line and reason.
file(REMOVE ${WORK_DIR}/block.bin ${WORK_DIR}/release.cc ${WORK_DIR}/scl.bin)
run_tool(${TESTDATA}/short_crlf_banks.txt ${TESTDATA}/synthetic.release
         --without-iban-rules --scl-file ${TESTDATA}/duplicate_bic_scl.csv --scl-block ${WORK_DIR}/scl.bin)
set(expected "duplicate_bic_scl.csv:3: BIC ABCDDEFFXXX listed twice")
if(NOT rc EQUAL 1 OR NOT err MATCHES "${expected}")
  message(FATAL_ERROR "damaged SCL file: exit code ${rc}, message ${err}")
endif()
if(EXISTS ${WORK_DIR}/block.bin OR EXISTS ${WORK_DIR}/scl.bin)
  message(FATAL_ERROR "outputs written despite the SCL error")
endif()
# One of the two SCL options alone is wrong usage.
run_tool(${TESTDATA}/short_crlf_banks.txt ${TESTDATA}/synthetic.release
         --without-iban-rules --scl-file ${TESTDATA}/two_banks_scl.csv)
if(NOT rc EQUAL 2)
  message(FATAL_ERROR "--scl-file without --scl-block gave exit code ${rc}")
endif()

# An unreadable file and wrong usage.
run_tool(${TESTDATA}/no_such_file.txt ${TESTDATA}/synthetic.release)
if(NOT rc EQUAL 1 OR NOT err MATCHES "no_such_file.txt: No such file or directory")
  message(FATAL_ERROR "missing input: exit code ${rc}, message ${err}")
endif()
execute_process(COMMAND ${TOOL} --id 9100 RESULT_VARIABLE rc
                ERROR_VARIABLE err)
if(NOT rc EQUAL 2 OR NOT err MATCHES "usage:")
  message(FATAL_ERROR "wrong usage: exit code ${rc}, message ${err}")
endif()
