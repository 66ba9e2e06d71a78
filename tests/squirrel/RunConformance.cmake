# Runs one script with sq and compares standard output with the expected text. A script whose expected output
# ends in an "Error [" line must also end with a non-zero exit code; any other must exit with 0.
execute_process(COMMAND ${SQ} ${SCRIPT} arg1 arg2
                OUTPUT_VARIABLE actual RESULT_VARIABLE rc)
file(READ ${EXPECTED} expected)
if(NOT actual STREQUAL expected)
    file(WRITE ${ACTUAL} "${actual}")
    message(FATAL_ERROR "output differs from ${EXPECTED} (actual output written to ${ACTUAL})")
endif()
string(REGEX MATCH "Error \\[[^\n]*\\]\n$" ends_in_error "${expected}")
if(ends_in_error AND rc EQUAL 0)
    message(FATAL_ERROR "expected a non-zero exit code after an uncaught error")
endif()
if(NOT ends_in_error AND NOT rc EQUAL 0)
    message(FATAL_ERROR "exit code ${rc}")
endif()
