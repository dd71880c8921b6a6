# Compiles hlp.chm from the help sources; run with cmake -P.
#   -DSOURCE_DIR=<help sources> -DWORK_DIR=<scratch folder> -DOUTPUT=<hlp.chm to write>
#   -DCHMCMD=<chmcmd> -DICONV=<iconv>
#
# The pages are written in UTF-8, but a compiled help file for the Chinese (PRC) language is
# read in the GBK code page: viewers decode its title, contents and index that way. So the
# compiler gets GBK copies whose pages declare gb2312. For the same reason the index stays a
# plain sitemap (no binary index: the compiler would convert it to Unicode as if it were
# UTF-8), and full-text search is off (the compiler crashes indexing Chinese words that occur
# in a page's title and in its body).

foreach(variable SOURCE_DIR WORK_DIR OUTPUT CHMCMD ICONV)
    if(NOT ${variable})
        message(FATAL_ERROR "BuildChm.cmake needs -D${variable}=...")
    endif()
endforeach()

file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")

file(GLOB sources RELATIVE "${SOURCE_DIR}"
    "${SOURCE_DIR}/*.html" "${SOURCE_DIR}/*.css"
    "${SOURCE_DIR}/*.hhp" "${SOURCE_DIR}/*.hhc" "${SOURCE_DIR}/*.hhk")
foreach(name IN LISTS sources)
    file(READ "${SOURCE_DIR}/${name}" text)
    string(REPLACE "charset=utf-8" "charset=gb2312" text "${text}")
    file(WRITE "${WORK_DIR}/${name}.utf8" "${text}")
    execute_process(
        COMMAND "${ICONV}" -f UTF-8 -t GBK "${WORK_DIR}/${name}.utf8"
        OUTPUT_FILE "${WORK_DIR}/${name}"
        ERROR_VARIABLE problem
        RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "${name} has characters the GBK code page lacks: ${problem}")
    endif()
    file(REMOVE "${WORK_DIR}/${name}.utf8")
endforeach()

execute_process(
    COMMAND "${CHMCMD}" hlp.hhp
    WORKING_DIRECTORY "${WORK_DIR}"
    OUTPUT_VARIABLE log
    ERROR_VARIABLE log
    RESULT_VARIABLE result)
# A missing page or a broken link is only a warning to the compiler, but it leaves the help
# with a hole: treat it as a failure.
if(NOT result EQUAL 0 OR log MATCHES "(Warning|Error|exception)" OR
   NOT EXISTS "${WORK_DIR}/hlp.chm")
    message(FATAL_ERROR "chmcmd failed (exit ${result}):\n${log}")
endif()
file(SIZE "${WORK_DIR}/hlp.chm" size)
if(size EQUAL 0)
    message(FATAL_ERROR "chmcmd wrote an empty hlp.chm:\n${log}")
endif()

get_filename_component(output_dir "${OUTPUT}" DIRECTORY)
file(MAKE_DIRECTORY "${output_dir}")
file(COPY_FILE "${WORK_DIR}/hlp.chm" "${OUTPUT}")
