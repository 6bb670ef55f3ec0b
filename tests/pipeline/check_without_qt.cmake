# Runs the Qt-free pipeline program, then asks the dynamic loader what it loads: the run
# must succeed and no Qt library may be among them.
execute_process(COMMAND ${PROGRAM} RESULT_VARIABLE run_result OUTPUT_VARIABLE run_output ERROR_VARIABLE run_error)
if(NOT run_result EQUAL 0)
    message(FATAL_ERROR "the file run failed (${run_result}): ${run_output}${run_error}")
endif()
execute_process(COMMAND ldd ${PROGRAM} RESULT_VARIABLE ldd_result OUTPUT_VARIABLE libraries)
if(NOT ldd_result EQUAL 0)
    message(FATAL_ERROR "ldd could not read ${PROGRAM}")
endif()
if(libraries MATCHES "libQt")
    message(FATAL_ERROR "the pipeline loads Qt:\n${libraries}")
endif()
message(STATUS "${run_output}")
