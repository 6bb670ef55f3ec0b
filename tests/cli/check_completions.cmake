# Tries the bash, zsh and fish completions in their shells: every long option of --help
# completes, and no other; --sort and --format offer their words; FILE values and the paths
# complete as files and folders. Every check runs; the failures are listed together at the end.
#
# Expects -DPROGRAM -DDIR (the written completions) -DBASH -DFISH -DZSH -DWORK_DIR.
cmake_minimum_required(VERSION 3.25)
set(program ozra_email_extractor)
set(failures "")
macro(fail msg)
    string(APPEND failures "\n  - ${msg}")
endmacro()

set(ENV{LC_ALL} C)
execute_process(COMMAND ${PROGRAM} --help OUTPUT_VARIABLE help)
string(REGEX MATCHALL "\n  (-[A-Za-z], )?--[a-z][a-z-]*" matches "${help}")
set(long_options "")
foreach(m IN LISTS matches)
    string(REGEX REPLACE ".*(--[a-z][a-z-]*)$" "\\1" m "${m}")
    list(APPEND long_options ${m})
endforeach()
list(SORT long_options)
if(long_options STREQUAL "")
    message(FATAL_ERROR "no option in the help of ${PROGRAM}")
endif()

# A folder and a file to complete as paths.
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR}/mails)
file(WRITE ${WORK_DIR}/list.txt "")

# --- bash ---------------------------------------------------------------------------
# What bash offers for the words typed so far, the last one being completed, sorted.
function(bash_offers out_var)
    # ARGN drops an empty last word, which is the one being completed after a space.
    math(EXPR current "${ARGC} - 1")
    set(words "")
    foreach(i RANGE 1 ${current})
        string(APPEND words " '${ARGV${i}}'")
    endforeach()
    execute_process(COMMAND ${BASH} --norc --noprofile -c
        "source '${DIR}/${program}'; COMP_WORDS=('${program}'${words}); COMP_CWORD=${current}; _${program}; printf '%s\\n' \"\${COMPREPLY[@]}\""
        WORKING_DIRECTORY ${WORK_DIR} OUTPUT_VARIABLE offered RESULT_VARIABLE rc)
    string(STRIP "${offered}" offered)
    string(REPLACE "\n" ";" offered "${offered}")
    list(FILTER offered INCLUDE REGEX "^--|^[^-]")
    list(SORT offered)
    set(${out_var} "${offered}" PARENT_SCOPE)
endfunction()

bash_offers(offered "--")
if(NOT offered STREQUAL long_options)
    fail("bash completes \"--\" to [${offered}], --help names [${long_options}]")
endif()
bash_offers(offered "--so")
if(NOT offered STREQUAL "--sort")
    fail("bash completes \"--so\" to [${offered}], not --sort")
endif()
bash_offers(offered "--sort" "")
if(NOT offered STREQUAL "server;user")
    fail("bash offers [${offered}] after --sort, not server and user")
endif()
bash_offers(offered "--format" "")
if(NOT offered STREQUAL "csv;jsonl;text")
    fail("bash offers [${offered}] after --format, not csv, jsonl and text")
endif()
bash_offers(offered "-o" "li")
if(NOT offered STREQUAL "list.txt")
    fail("bash offers [${offered}] for the FILE of -o, not list.txt")
endif()
bash_offers(offered "")
if(NOT offered STREQUAL "list.txt;mails")
    fail("bash offers [${offered}] as PATH, not list.txt and mails")
endif()

# --- fish ---------------------------------------------------------------------------
function(fish_offers out_var line)
    execute_process(COMMAND ${FISH} --no-config -c "source '${DIR}/${program}.fish'; complete -C '${line}'"
        WORKING_DIRECTORY ${WORK_DIR} OUTPUT_VARIABLE offered)
    string(REGEX REPLACE "\t[^\n]*" "" offered "${offered}")
    string(STRIP "${offered}" offered)
    string(REPLACE "\n" ";" offered "${offered}")
    list(SORT offered)
    set(${out_var} "${offered}" PARENT_SCOPE)
endfunction()

fish_offers(offered "${program} --")
list(FILTER offered INCLUDE REGEX "^--")
if(NOT offered STREQUAL long_options)
    fail("fish completes \"--\" to [${offered}], --help names [${long_options}]")
endif()
fish_offers(offered "${program} --sort ")
if(NOT offered STREQUAL "server;user")
    fail("fish offers [${offered}] after --sort, not server and user")
endif()
fish_offers(offered "${program} --format ")
if(NOT offered STREQUAL "csv;jsonl;text")
    fail("fish offers [${offered}] after --format, not csv, jsonl and text")
endif()
fish_offers(offered "${program} -o li")
if(NOT offered STREQUAL "list.txt")
    fail("fish offers [${offered}] for the FILE of -o, not list.txt")
endif()

# --- zsh ----------------------------------------------------------------------------
# zsh completes only in an interactive line editor; here it parses the function, and the
# options it names are those of --help.
execute_process(COMMAND ${ZSH} -n ${DIR}/_${program} RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
    fail("zsh cannot parse _${program}: ${err}")
endif()
file(READ ${DIR}/_${program} zsh_text)
string(REGEX MATCHALL "--[a-z][a-z-]*" zsh_options "${zsh_text}")
list(REMOVE_DUPLICATES zsh_options)
list(SORT zsh_options)
if(NOT zsh_options STREQUAL long_options)
    fail("the zsh completion names [${zsh_options}], --help names [${long_options}]")
endif()

if(failures)
    message(FATAL_ERROR "The completions failed these checks:${failures}")
endif()
message(STATUS "bash, fish and zsh complete the ${program} options: ${long_options}")
