# cmake -DFOLDER=<dir> -DRULE=<ANY|QT_FREE|WIDGET_FREE> [-DQT_HEADERS=<dir>] -P IncludeCheck.cmake
#
# Refuses the includes that the include roots (IncludeRoot.cmake) cannot: a quoted include is
# looked up first in the including file's own folder, and a path through a root's link climbs
# out of it as well, so "../Unit1.h" from app/pane or <app/core/../Unit1.h> would find what the
# folder may not use. Every file directly in FOLDER is read; the build stops on the first
# folder with a refused include and names each one.
#   ANY          no include path with a ".." part, and none from the root of the file system
#   QT_FREE      that, and no Qt header at all (the core and the generators)
#   WIDGET_FREE  that, and no header of Qt's widgets or printing (the list document layer);
#                QT_HEADERS is the folder that holds Qt's modules
cmake_minimum_required(VERSION 3.25)

if(NOT IS_DIRECTORY "${FOLDER}")
    message(FATAL_ERROR "No folder to check: '${FOLDER}'")
endif()
if(NOT RULE MATCHES "^(ANY|QT_FREE|WIDGET_FREE)$")
    message(FATAL_ERROR "Unknown include rule '${RULE}'")
endif()

# Why an include may not stand in a file of this folder, or nothing.
function(refusal include out)
    set(why "")
    if(include MATCHES "(^|[/\\])\\.\\.([/\\]|$)")
        set(why "climbs out of its folder")
    elseif(include MATCHES "^/")
        set(why "is an absolute path")
    elseif(RULE STREQUAL "QT_FREE" AND include MATCHES "^(Q|qt)")
        set(why "is a Qt header, and this folder builds without Qt")
    elseif(RULE STREQUAL "WIDGET_FREE")
        if(include MATCHES "^(QtWidgets|QtPrintSupport)([/.]|$)")
            set(why "is a header of Qt's widgets, and this folder holds documents only")
        elseif(QT_HEADERS AND include MATCHES "^Q[A-Za-z]*$")
            if(EXISTS "${QT_HEADERS}/QtWidgets/${include}" OR EXISTS "${QT_HEADERS}/QtPrintSupport/${include}")
                set(why "is a header of Qt's widgets, and this folder holds documents only")
            endif()
        endif()
    endif()
    set(${out} "${why}" PARENT_SCOPE)
endfunction()

file(GLOB files LIST_DIRECTORIES false "${FOLDER}/*.h" "${FOLDER}/*.cpp" "${FOLDER}/*.h.in")
set(refused "")
foreach(file IN LISTS files)
    file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include")
    foreach(line IN LISTS lines)
        if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]*)[>\"]")
            continue()
        endif()
        set(include "${CMAKE_MATCH_1}")
        refusal("${include}" why)
        if(why)
            string(APPEND refused "\n  ${file}: #include ${include} ${why}")
        endif()
    endforeach()
endforeach()
if(refused)
    message(FATAL_ERROR "Includes this folder may not have:${refused}")
endif()
