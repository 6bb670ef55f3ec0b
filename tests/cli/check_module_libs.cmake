# Runs the program as a command line and asks the dynamic loader what it loaded: the libraries
# of each module only when the run needs that module. Qt Gui and Widgets come with the window
# module alone; GMime, poppler, libgsf, libpff, gumbo and libarchive with the document module,
# which only --documents loads. Each module itself must need its libraries, or the check would
# pass for a loader output that never names them.
#
# Expects -DPROGRAM (the executable), -DWINDOW_MODULE and -DDOCUMENT_MODULE.
set(window_libraries "libQt6Gui|libQt6Widgets")
# GObject and GIO come only with GMime and libgsf; glib itself is Qt Core's, so the program may
# load it, but must not ask for it.
set(document_libraries "libgmime|libpoppler|libgsf|libpff|libbfio|libgumbo|libarchive|libgobject|libgio")

function(loaded_by out_var)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env LD_DEBUG=files ${ARGN}
                    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE loader)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "${ARGN} failed (${rc}): ${out}${loader}")
    endif()
    set(${out_var} "${loader}" PARENT_SCOPE)
endfunction()

# Fails when the loader's report of run (a variable's name) names a library of libraries.
function(loads_none run libraries)
    if(${run} MATCHES "file=[^ \n]*(${libraries})")
        message(FATAL_ERROR "${run} loads ${CMAKE_MATCH_1}:\n${${run}}")
    endif()
endfunction()

loaded_by(version_run ${PROGRAM} --version)
if(NOT version_run MATCHES "file=libQt6Core")
    message(FATAL_ERROR "the loader's report names no libQt6Core, so it cannot show what is loaded:\n${version_run}")
endif()
loads_none(version_run "${window_libraries}|${document_libraries}")

set(tree ${CMAKE_CURRENT_BINARY_DIR}/module_libs)
file(REMOVE_RECURSE ${tree})
file(WRITE ${tree}/a.txt "x ann@x.org y\n")
loaded_by(harvest_run ${PROGRAM} -q -r ${tree})
loads_none(harvest_run "${window_libraries}|${document_libraries}")

# A run that reads inside documents goes through the document module, and still no window.
loaded_by(documents_run ${PROGRAM} --documents -q -r ${tree})
loads_none(documents_run "${window_libraries}")
if(NOT documents_run MATCHES "file=[^ \n]*ozra_documents")
    message(FATAL_ERROR "--documents did not load the document module:\n${documents_run}")
endif()

foreach(file PROGRAM WINDOW_MODULE DOCUMENT_MODULE)
    execute_process(COMMAND ldd ${${file}} RESULT_VARIABLE rc OUTPUT_VARIABLE libraries)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "ldd could not read ${${file}}")
    endif()
    set(${file}_libraries "${libraries}")
endforeach()
if(PROGRAM_libraries MATCHES "(${window_libraries}|${document_libraries})")
    message(FATAL_ERROR "the program needs ${CMAKE_MATCH_1}:\n${PROGRAM_libraries}")
endif()
execute_process(COMMAND readelf -d ${PROGRAM} RESULT_VARIABLE rc OUTPUT_VARIABLE needed)
if(NOT rc EQUAL 0 OR NOT needed MATCHES "NEEDED")
    message(FATAL_ERROR "readelf could not read what ${PROGRAM} needs")
endif()
if(needed MATCHES "NEEDED[^\n]*(libglib)")
    message(FATAL_ERROR "the program asks for ${CMAKE_MATCH_1} itself:\n${needed}")
endif()
foreach(library libQt6Gui libQt6Widgets)
    if(NOT WINDOW_MODULE_libraries MATCHES "${library}")
        message(FATAL_ERROR "the window module does not need ${library}:\n${WINDOW_MODULE_libraries}")
    endif()
endforeach()
foreach(library libgmime libpoppler libgsf libpff libgumbo libarchive)
    if(NOT DOCUMENT_MODULE_libraries MATCHES "${library}")
        message(FATAL_ERROR "the document module does not need ${library}:\n${DOCUMENT_MODULE_libraries}")
    endif()
endforeach()
