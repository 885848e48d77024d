# Makes one manual page from its scdoc source, in `cmake -P` mode, for the build and for the
# tests alike:
#   cmake -DSCDOC=... -DGZIP=... -DSOURCE=page.1.scd -DOUTPUT=dir/page.1 [-DHELP=vellmarch.hlp]
#         [-DSOURCE_TREE=dir] -P ManPage.cmake
# writes OUTPUT and OUTPUT.gz. A line "@KEYS@" in the source becomes the rows of the help's
# table of keyboard shortcuts, so the page and the help list the same keys from one table.
# The page's date is SOURCE_DATE_EPOCH's when it is set, else the last commit's in SOURCE_TREE,
# else a fixed one: two builds of the same sources give the same page, byte for byte.

foreach(name SCDOC GZIP SOURCE OUTPUT)
    if(NOT DEFINED ${name})
        message(FATAL_ERROR "ManPage.cmake needs -D${name}=...")
    endif()
endforeach()

# The day the first release was made, for a tree that is not a git checkout.
set(fallback_epoch 1798012800) # 2026-12-23

if(DEFINED ENV{SOURCE_DATE_EPOCH} AND NOT "$ENV{SOURCE_DATE_EPOCH}" STREQUAL "")
    set(epoch "$ENV{SOURCE_DATE_EPOCH}")
else()
    set(epoch "")
    find_program(GIT git)
    if(GIT AND DEFINED SOURCE_TREE)
        execute_process(COMMAND ${GIT} -C ${SOURCE_TREE} log -1 --format=%ct
            OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE git_result)
        if(NOT git_result EQUAL 0)
            set(epoch "")
        endif()
    endif()
    if(NOT epoch MATCHES "^[0-9]+$")
        set(epoch ${fallback_epoch})
    endif()
endif()

file(READ ${SOURCE} page)
if(page MATCHES "\n@KEYS@\n")
    if(NOT DEFINED HELP)
        message(FATAL_ERROR "${SOURCE} lists the help's keys: ManPage.cmake needs -DHELP=...")
    endif()
    file(READ ${HELP} help)
    string(FIND "${help}" ">Keyboard shortcuts</a></h3>" start)
    if(start LESS 0)
        message(FATAL_ERROR "${HELP} has no \"Keyboard shortcuts\" section")
    endif()
    string(SUBSTRING "${help}" ${start} -1 help)
    string(FIND "${help}" "</table>" end)
    string(SUBSTRING "${help}" 0 ${end} help)
    string(REGEX MATCHALL "<tr><td>[^\n]*</td></tr>" rows "${help}")
    set(table "")
    foreach(row IN LISTS rows)
        # The help's cross-references lead nowhere on a manual page.
        string(REGEX REPLACE " \\(see <a [^>]*>[^<]*</a>\\)" "" row "${row}")
        string(REGEX MATCH "^<tr><td>(.*)</td><td>(.*)</td></tr>$" cells "${row}")
        set(keys "${CMAKE_MATCH_1}")
        set(does "${CMAKE_MATCH_2}")
        foreach(cell keys does)
            string(REGEX REPLACE "<[^>]*>" "" ${cell} "${${cell}}")
            string(REPLACE "&amp;" "&" ${cell} "${${cell}}")
            string(REPLACE "&lt;" "<" ${cell} "${${cell}}")
            string(REPLACE "&gt;" ">" ${cell} "${${cell}}")
            string(REPLACE "&#39;" "'" ${cell} "${${cell}}")
            string(REPLACE "&quot;" "\"" ${cell} "${${cell}}")
            # scdoc's own marks, taken literally.
            string(REGEX REPLACE "([\\\\*_])" "\\\\\\1" ${cell} "${${cell}}")
        endforeach()
        string(APPEND table "|  ${keys}\n:[ ${does}\n")
    endforeach()
    if(table STREQUAL "")
        message(FATAL_ERROR "${HELP}: the \"Keyboard shortcuts\" table has no rows")
    endif()
    string(REPLACE "\n@KEYS@\n" "\n${table}" page "${page}")
endif()

get_filename_component(folder ${OUTPUT} DIRECTORY)
file(MAKE_DIRECTORY ${folder})
file(WRITE ${OUTPUT}.scd "${page}")
execute_process(COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${epoch} ${SCDOC}
    INPUT_FILE ${OUTPUT}.scd OUTPUT_FILE ${OUTPUT} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "scdoc failed on ${SOURCE}")
endif()
execute_process(COMMAND ${GZIP} -9 -n -c ${OUTPUT} OUTPUT_FILE ${OUTPUT}.gz RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "gzip failed on ${OUTPUT}")
endif()
