# The README as a package installs it, in `cmake -P` mode:
#   cmake -DGZIP=... -DSOURCE=README.md -DOUTPUT=dir/README.md.gz [-DWITHOUT_PICTURES=ON]
#         -P InstalledReadme.cmake
# compressed, as Debian's policy has documents larger than a few kilobytes. The window
# program's package installs the pictures beside it; the command line's has none of them, so
# its README leaves out the lines that show them (pictures of the windows).

foreach(name GZIP SOURCE OUTPUT)
    if(NOT DEFINED ${name})
        message(FATAL_ERROR "InstalledReadme.cmake needs -D${name}=...")
    endif()
endforeach()

file(READ ${SOURCE} text)
if(WITHOUT_PICTURES)
    # A picture stands alone on its line, with the blank line that follows it.
    string(REGEX REPLACE "(^|\n)!\\[[^\n]*\\]\\([^)\n]*\\)\n\n?" "\\1" text "${text}")
endif()
string(REGEX REPLACE "\\.gz$" "" plain "${OUTPUT}")
file(WRITE ${plain} "${text}")
execute_process(COMMAND ${GZIP} -9 -n -f ${plain} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "gzip failed on ${plain}")
endif()
