# vellmarch_include_root(TARGET FOLDER): the target's headers are found by their path from the
# top of the tree ("app/core/Error.h"), but from a folder of the target's own in the build tree
# that holds only FOLDER, so that a target and what links it see the headers of what they may
# use and no others: the core cannot include the window, nor the generators the pane.
#
# What a root cannot stop, the include check does before the target compiles (IncludeCheck.cmake):
# a quoted include is looked up in the including file's own folder first, so "../Unit1.h" would
# reach the window from below it. No file may climb out of its folder; the core, the
# generators and the conversion include no Qt header, and the list document layer none of
# Qt's widgets.
set(VELLMARCH_INCLUDE_CHECK ${CMAKE_CURRENT_LIST_DIR}/IncludeCheck.cmake)
set(VELLMARCH_QT_FREE_FOLDERS app/core pickpocket streetscene convert)
set(VELLMARCH_WIDGET_FREE_FOLDERS app/pane)
# Qt's modules side by side (…/qt6/QtWidgets), which is where the check looks a header's name up.
set(VELLMARCH_QT_HEADERS "")
if(TARGET Qt6::Widgets)
    get_target_property(widgets Qt6::Widgets INTERFACE_INCLUDE_DIRECTORIES)
    foreach(dir IN LISTS widgets)
        if(dir MATCHES "^(.*)/QtWidgets$")
            set(VELLMARCH_QT_HEADERS ${CMAKE_MATCH_1})
        endif()
    endforeach()
endif()

function(vellmarch_include_root target folder)
    set(root ${PROJECT_BINARY_DIR}/include/${target})
    get_filename_component(parent ${root}/${folder} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    if(NOT EXISTS ${root}/${folder})
        file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
    endif()
    target_include_directories(${target} PUBLIC ${root})
    vellmarch_check_includes(${target} ${folder})
endfunction()

# The target compiles only once the files of its folder pass the include check, and the check
# runs again whenever one of them changes or a file comes or goes.
function(vellmarch_check_includes target folder)
    set(rule ANY)
    if(folder IN_LIST VELLMARCH_QT_FREE_FOLDERS)
        set(rule QT_FREE)
    elseif(folder IN_LIST VELLMARCH_WIDGET_FREE_FOLDERS)
        set(rule WIDGET_FREE)
    endif()
    set(source ${PROJECT_SOURCE_DIR}/${folder})
    file(GLOB files CONFIGURE_DEPENDS LIST_DIRECTORIES false ${source}/*.h ${source}/*.cpp ${source}/*.h.in)
    set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${target}_includes.checked)
    add_custom_command(OUTPUT ${stamp}
        COMMAND ${CMAKE_COMMAND} -DFOLDER=${source} -DRULE=${rule} -DQT_HEADERS=${VELLMARCH_QT_HEADERS}
            -P ${VELLMARCH_INCLUDE_CHECK}
        COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
        DEPENDS ${files} ${VELLMARCH_INCLUDE_CHECK}
        COMMENT "Checking the includes of ${folder}"
        VERBATIM)
    add_custom_target(${target}_includes DEPENDS ${stamp})
    add_dependencies(${target} ${target}_includes)
endfunction()
