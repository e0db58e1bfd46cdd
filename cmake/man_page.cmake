# Makes a man page from a program's --help and --version with help2man, and its
# gzipped copy for installing:
#   cmake -DHELP2MAN=... -DPROGRAM=... -DINCLUDE=FILE.h2m -DOUTPUT=NAME.1 -P man_page.cmake
# gives NAME.1 and NAME.1.gz.

# The program runs as a build step: a sanitizer build's leak report is no
# failure of the page.
set(ENV{ASAN_OPTIONS} "detect_leaks=0")
execute_process(
    COMMAND "${HELP2MAN}" --no-info --include "${INCLUDE}"
        --output "${OUTPUT}.part" "${PROGRAM}"
    RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    file(REMOVE "${OUTPUT}.part")
    message(FATAL_ERROR "help2man could not make ${OUTPUT} from ${PROGRAM}")
endif()
file(RENAME "${OUTPUT}.part" "${OUTPUT}")
execute_process(COMMAND gzip -9 -n -c "${OUTPUT}" OUTPUT_FILE "${OUTPUT}.gz" RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "gzip could not compress ${OUTPUT}")
endif()
