# Fails when a C++ file of the project is not as the .clang-format of its root lays it out;
# the message names every such file and the first place clang-format would change in it.
#
#   cmake -DSOURCE_DIR=<the project> -DCLANG_FORMAT=<clang-format> -DGIT=<git> -P check_format.cmake
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND ${GIT} ls-files -- *.cpp *.h WORKING_DIRECTORY ${SOURCE_DIR}
                OUTPUT_VARIABLE files RESULT_VARIABLE rc OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT rc EQUAL 0)
    # Without git (a source archive), every C++ file under the tree is checked.
    file(GLOB_RECURSE files RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*.cpp ${SOURCE_DIR}/*.h)
    list(FILTER files EXCLUDE REGEX "^build")
else()
    string(REPLACE "\n" ";" files "${files}")
endif()
# One call for every file: clang-format names each file it would change and where.
execute_process(COMMAND ${CLANG_FORMAT} --dry-run --Werror --ferror-limit=1 ${files}
                WORKING_DIRECTORY ${SOURCE_DIR} RESULT_VARIABLE rc ERROR_VARIABLE said)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "These files are not laid out as .clang-format says (run clang-format -i on them):\n${said}")
endif()
list(LENGTH files count)
message(STATUS "${count} files laid out as .clang-format says")
