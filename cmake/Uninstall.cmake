# `cmake --build BUILD --target uninstall`: removes what the last `cmake --install BUILD` put in
# place, as its install_manifest.txt lists it. The manifest names each file where it went,
# DESTDIR included, so a staged install is removed from the stage, whatever DESTDIR is now.
# The program's own folders (and the folders in them) go too once empty; the shared ones
# (bin/, share/man/, ...) stay.
#   cmake -DMANIFEST=BUILD/install_manifest.txt -P Uninstall.cmake

if(NOT DEFINED MANIFEST)
    message(FATAL_ERROR "Uninstall.cmake needs -DMANIFEST=...")
endif()
if(NOT EXISTS "${MANIFEST}")
    message(FATAL_ERROR "No ${MANIFEST}: nothing was installed from this build, or it was removed already.")
endif()
file(STRINGS "${MANIFEST}" files)
set(folders)
foreach(file IN LISTS files)
    if(IS_SYMLINK "${file}" OR EXISTS "${file}")
        message(STATUS "Removing ${file}")
        file(REMOVE "${file}")
        if(IS_SYMLINK "${file}" OR EXISTS "${file}")
            message(FATAL_ERROR "Could not remove ${file}")
        endif()
    else()
        message(STATUS "Not there: ${file}")
    endif()
    # The program's own folder of the file, and the folders between (the README's docs/).
    get_filename_component(folder "${file}" DIRECTORY)
    set(chain)
    while(NOT folder STREQUAL "" AND NOT folder STREQUAL "/")
        list(APPEND chain "${folder}")
        get_filename_component(name "${folder}" NAME)
        if(name MATCHES "^vellmarch(-roll)?$")
            list(APPEND folders ${chain})
            break()
        endif()
        get_filename_component(folder "${folder}" DIRECTORY)
    endwhile()
endforeach()
list(REMOVE_DUPLICATES folders)
# The deepest first, so that a folder emptied of its subfolders goes too.
list(SORT folders ORDER DESCENDING)
foreach(folder IN LISTS folders)
    file(GLOB left "${folder}/*")
    if(IS_DIRECTORY "${folder}" AND NOT left)
        execute_process(COMMAND ${CMAKE_COMMAND} -E remove_directory "${folder}")
    endif()
endforeach()
file(REMOVE "${MANIFEST}")
