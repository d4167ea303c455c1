# write_iban_synthetic_banks(<file>): writes the bank file of the IBAN test
# release in the central bank's 174-character format. Every bank uses
# check-digit method 09 (no check digits), so any account number passes the
# account test and the tests see only the IBAN rules.
#
#   30000000 -> 30000001 -> ... -> 30000100   100 successor links (allowed)
#   31000000 -> 31000001 -> ... -> 31000101   101 links (too long)
#   32000000 -> 32999999                      successor missing
#   34000000 <-> 34000001                     a cycle
#   33000000 rule 55, 33000001 rule 9999, 33000002 rule 54
#   35000000 rule 0 without a BIC
#   28252760 rule 50, merged into 28550000 (rule 0)
#   10020000 rule 20 and 50040033 rule 5, which refuse these bank codes

# Appends one bank record to the variable named by `out`.
function(iban_bank_line out blz bic deletion successor rule)
  set(name "IBAN-Testbank ${blz}")
  string(LENGTH "${name}" n)
  math(EXPR pad "58 - ${n}")
  string(REPEAT " " ${pad} name_pad)
  set(short "Testbank ${blz}")
  string(LENGTH "${short}" n)
  math(EXPR pad "27 - ${n}")
  string(REPEAT " " ${pad} short_pad)
  string(LENGTH "${bic}" n)
  math(EXPR pad "11 - ${n}")
  string(REPEAT " " ${pad} bic_pad)
  set(city "Teststadt                          ")  # 35 characters
  set(line "${blz}1${name}${name_pad}10117${city}${short}${short_pad}")
  string(APPEND line "     ${bic}${bic_pad}09000001U${deletion}${successor}")
  string(APPEND line "${rule}00\n")
  set(${out} "${${out}}${line}" PARENT_SCOPE)
endfunction()

# Appends a chain base -> base+1 -> ... -> base+links.
function(iban_chain out base links end_bic)
  set(text "${${out}}")
  foreach(i RANGE 0 ${links})
    math(EXPR blz "${base} + ${i}")
    if(i EQUAL links)
      iban_bank_line(text ${blz} ${end_bic} 0 00000000 0000)
    else()
      math(EXPR next "${blz} + 1")
      iban_bank_line(text ${blz} LINKDE11XXX 1 ${next} 0000)
    endif()
  endforeach()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

function(write_iban_synthetic_banks file)
  set(text "")
  iban_bank_line(text 10020000 TESTDE11XXX 0 00000000 0020)
  iban_bank_line(text 50040033 TESTDE55XXX 0 00000000 0005)
  iban_bank_line(text 28252760 TESTDE22XXX 1 28550000 0050)
  iban_bank_line(text 28550000 MERGDE22XXX 0 00000000 0000)
  iban_chain(text 30000000 100 ENDADE33XXX)
  iban_chain(text 31000000 101 ENDBDE33XXX)
  iban_bank_line(text 32000000 LOSTDE33XXX 1 32999999 0000)
  iban_bank_line(text 33000000 RULEDE33055 0 00000000 0055)
  iban_bank_line(text 33000001 RULEDE33999 0 00000000 9999)
  iban_bank_line(text 33000002 RULEDE33054 0 00000000 0054)
  iban_bank_line(text 34000000 LOOPDE33XX0 1 34000001 0000)
  iban_bank_line(text 34000001 LOOPDE33XX1 1 34000000 0000)
  iban_bank_line(text 35000000 "" 0 00000000 0000)
  file(WRITE ${file}.tmp "${text}")
  file(COPY_FILE ${file}.tmp ${file} ONLY_IF_DIFFERENT)
  file(REMOVE ${file}.tmp)
endfunction()
