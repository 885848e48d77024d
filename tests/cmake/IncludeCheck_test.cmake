# cmake -DCHECK=<IncludeCheck.cmake> -DWORK=<scratch folder> -DQT_HEADERS=<Qt's modules> -P ...
#
# Each probe is one file in a folder of its own, checked under its folder's rule: the includes
# that reach past the include roots are refused and named, the ordinary ones pass.
cmake_minimum_required(VERSION 3.25)

set(failures "")

# probe(NAME RULE REFUSED|PASSES LINE): a file holding LINE, in a folder checked under RULE.
function(probe name rule expect line)
    set(folder ${WORK}/${name})
    file(REMOVE_RECURSE ${folder})
    file(MAKE_DIRECTORY ${folder})
    file(WRITE ${folder}/Probe.cpp "#include \"Probe.h\"\n${line}\n\nint probe() { return 0; }\n")
    file(WRITE ${folder}/Probe.h "#pragma once\n")
    execute_process(COMMAND ${CMAKE_COMMAND} -DFOLDER=${folder} -DRULE=${rule} -DQT_HEADERS=${QT_HEADERS}
        -P ${CHECK} RESULT_VARIABLE status ERROR_VARIABLE said OUTPUT_QUIET)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*" "" include "${line}")
    string(REGEX REPLACE "^[<\"](.*)[>\"]$" "\\1" include "${include}")
    if(expect STREQUAL "REFUSED")
        string(FIND "${said}" "Probe.cpp: #include ${include} " named)
        if(status EQUAL 0)
            string(APPEND failures "\n  ${name}: '${line}' passed under ${rule}")
        elseif(named EQUAL -1)
            string(APPEND failures "\n  ${name}: refused without naming the file and the include:\n${said}")
        endif()
    elseif(NOT status EQUAL 0)
        string(APPEND failures "\n  ${name}: '${line}' refused under ${rule}:\n${said}")
    endif()
    set(failures "${failures}" PARENT_SCOPE)
endfunction()

# A folder's own files and what its include roots show pass, whatever the rule.
probe(own_header QT_FREE PASSES "#include \"Error.h\"")
probe(from_a_root WIDGET_FREE PASSES "#include \"app/core/Error.h\"")
probe(standard QT_FREE PASSES "#include <queue>")
probe(text_document WIDGET_FREE PASSES "#include <QTextDocument>")
probe(undo_step WIDGET_FREE PASSES "#include <QAbstractUndoItem>")
probe(widgets_in_the_window ANY PASSES "#include <QTextEdit>")

# Up and out of the folder, however it is spelt.
probe(window_from_the_pane WIDGET_FREE REFUSED "#include \"../Unit1.h\"")
probe(generator_from_the_core QT_FREE REFUSED "#include \"../../pickpocket/PickpocketRun.h\"")
probe(command_line_from_a_generator QT_FREE REFUSED "#include \"../roll/Sink.h\"")
probe(through_a_root ANY REFUSED "#include <app/core/../Unit1.h>")
probe(spaced_and_dotted ANY REFUSED "#  include \"./../Unit1.h\"")
probe(from_the_top ANY REFUSED "#include \"/usr/include/x86_64-linux-gnu/qt6/QtWidgets/QTextEdit\"")

# Qt below the list document, and widgets in it.
probe(qt_in_the_core QT_FREE REFUSED "#include <QString>")
probe(qt_module_in_the_core QT_FREE REFUSED "#include <QtCore/qstring.h>")
probe(widget_module_in_the_pane WIDGET_FREE REFUSED "#include <QtWidgets/QTextEdit>")
# A widget by its class name alone is known by Qt's own folders, which a build without the
# window (and so without the list document) does not have.
if(QT_HEADERS)
    probe(widget_in_the_pane WIDGET_FREE REFUSED "#include <QTextEdit>")
    probe(printing_in_the_pane WIDGET_FREE REFUSED "#include <QPrinter>")
endif()

if(failures)
    message(FATAL_ERROR "The include check:${failures}")
endif()
