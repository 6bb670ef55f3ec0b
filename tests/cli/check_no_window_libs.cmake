# Runs the program as a command line and asks the dynamic loader what it loaded: Qt Core,
# never Qt Gui or Widgets, which only the window module brings in. The module itself must
# need them, or the check would pass for a loader output that never names a Qt library.
#
# Expects -DPROGRAM (the executable) and -DMODULE (the window module).
set(window_libraries "libQt6Gui|libQt6Widgets")

function(loaded_by out_var)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env LD_DEBUG=files ${ARGN}
                    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE loader)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "${ARGN} failed (${rc}): ${out}${loader}")
    endif()
    set(${out_var} "${loader}" PARENT_SCOPE)
endfunction()

loaded_by(version_run ${PROGRAM} --version)
if(NOT version_run MATCHES "file=libQt6Core")
    message(FATAL_ERROR "the loader's report names no libQt6Core, so it cannot show what is loaded:\n${version_run}")
endif()
if(version_run MATCHES "file=(${window_libraries})")
    message(FATAL_ERROR "--version loads ${CMAKE_MATCH_1}:\n${version_run}")
endif()

# A run that harvests goes through the file run and the document readers too.
set(tree ${CMAKE_CURRENT_BINARY_DIR}/no_window_libs)
file(REMOVE_RECURSE ${tree})
file(WRITE ${tree}/a.txt "x ann@x.org y\n")
loaded_by(harvest_run ${PROGRAM} --documents -q -r ${tree})
if(harvest_run MATCHES "file=(${window_libraries})")
    message(FATAL_ERROR "a harvest loads ${CMAKE_MATCH_1}:\n${harvest_run}")
endif()

foreach(file PROGRAM MODULE)
    execute_process(COMMAND ldd ${${file}} RESULT_VARIABLE rc OUTPUT_VARIABLE libraries)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "ldd could not read ${${file}}")
    endif()
    set(${file}_libraries "${libraries}")
endforeach()
if(PROGRAM_libraries MATCHES "(${window_libraries})")
    message(FATAL_ERROR "the program needs ${CMAKE_MATCH_1}:\n${PROGRAM_libraries}")
endif()
foreach(library libQt6Gui libQt6Widgets)
    if(NOT MODULE_libraries MATCHES "${library}")
        message(FATAL_ERROR "the window module does not need ${library}:\n${MODULE_libraries}")
    endif()
endforeach()
