# vellmarch_include_root(TARGET FOLDER): the target's headers are found by their path from the
# top of the tree ("app/core/Error.h"), but from a folder of the target's own in the build tree
# that holds only FOLDER, so that a target and what links it see the headers of what they may
# use and no others: the core cannot include the window, nor the generators the pane.
function(vellmarch_include_root target folder)
    set(root ${PROJECT_BINARY_DIR}/include/${target})
    get_filename_component(parent ${root}/${folder} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    if(NOT EXISTS ${root}/${folder})
        file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
    endif()
    target_include_directories(${target} PUBLIC ${root})
endfunction()
