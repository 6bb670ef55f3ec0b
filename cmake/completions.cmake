# Writes the bash, zsh and fish completions of the program from its own --help, so that every
# option it takes completes and none it no longer takes does.
#
#   cmake -DPROGRAM=<the built program> -DOUT=<folder> -P completions.cmake
#
# An option's value completes by its placeholder: FILE as a file, a|b|c as one of those words,
# anything else (a pattern, a number) as nothing; the arguments complete as files and folders.
if(NOT PROGRAM OR NOT OUT)
    message(FATAL_ERROR "completions.cmake needs -DPROGRAM and -DOUT")
endif()
set(ENV{LC_ALL} C)
set(ENV{LANG} C)
set(ENV{LANGUAGE} "")
execute_process(COMMAND ${PROGRAM} --help OUTPUT_VARIABLE help RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${PROGRAM} --help failed: ${status}")
endif()

set(name ozra_email_extractor)
# One line per option: the help wraps a long description onto lines of its own.
string(REPLACE ";" "," help "${help}")
string(REGEX REPLACE "\n                    +" " " help "${help}")
string(REPLACE "\n" ";" lines "${help}")
set(bash_words "")
set(bash_files "")
set(bash_none "")
set(bash_choices "")
set(zsh_specs "")
set(fish_lines "")
foreach(line IN LISTS lines)
    # "  -o, --output <FILE>    Write ..." or "  --crlf                 End ...".
    if(NOT line MATCHES "^  (-([A-Za-z]), )?--([a-z][a-z-]*)( <([^>]+)>)?  +(.*)$")
        continue()
    endif()
    set(short "${CMAKE_MATCH_2}")
    set(long "${CMAKE_MATCH_3}")
    set(value "${CMAKE_MATCH_5}")
    set(text "${CMAKE_MATCH_6}")
    # The first sentence of the description, without the characters each shell quotes.
    string(REGEX REPLACE "[.:(,].*$" "" text "${text}")
    string(REGEX REPLACE "[][':\\\\$`\"]" "" text "${text}")

    set(names "--${long}")
    if(short)
        list(PREPEND names "-${short}")
    endif()
    list(APPEND bash_words ${names})
    string(REPLACE ";" "|" case_names "${names}")

    set(fish "complete -c ${name}")
    if(short)
        string(APPEND fish " -s ${short}")
    endif()
    string(APPEND fish " -l ${long}")
    if(short)
        set(zsh_names "'(-${short} --${long})'{-${short},--${long}}")
    else()
        set(zsh_names "--${long}")
    endif()

    if(value STREQUAL "")
        set(zsh_spec "${zsh_names}'[${text}]'")
    elseif(value MATCHES "\\|")
        string(REPLACE "|" " " choices "${value}")
        string(APPEND bash_choices "        ${case_names}) COMPREPLY=($(compgen -W '${choices}' -- \"$cur\")); return ;;\n")
        string(APPEND fish " -x -a '${choices}'")
        if(short)
            set(zsh_names "'(-${short} --${long})'{-${short}+,--${long}=}")
        else()
            set(zsh_names "--${long}=")
        endif()
        set(zsh_spec "${zsh_names}'[${text}]:${long}:(${choices})'")
    else()
        if(value STREQUAL "FILE")
            list(APPEND bash_files ${names})
            string(APPEND fish " -r -F")
            set(action "_files")
        else()
            list(APPEND bash_none ${names})
            string(APPEND fish " -x")
            set(action " ")
        endif()
        if(short)
            set(zsh_names "'*'{-${short}+,--${long}=}")
        else()
            set(zsh_names "'*--${long}='")
        endif()
        set(zsh_spec "${zsh_names}'[${text}]:${value}:${action}'")
    endif()
    string(APPEND fish " -d '${text}'")
    string(APPEND fish_lines "${fish}\n")
    string(APPEND zsh_specs "    ${zsh_spec} \\\n")
endforeach()
if(bash_words STREQUAL "")
    message(FATAL_ERROR "no option found in the help of ${PROGRAM}")
endif()

list(JOIN bash_words " " bash_words)
string(REPLACE ";" "|" bash_files "${bash_files}")
string(REPLACE ";" "|" bash_none "${bash_none}")
set(bash_cases "${bash_choices}")
if(bash_files)
    string(APPEND bash_cases "        ${bash_files}) COMPREPLY=($(compgen -f -- \"$cur\")); return ;;\n")
endif()
if(bash_none)
    string(APPEND bash_cases "        ${bash_none}) return ;;\n")
endif()

file(WRITE ${OUT}/${name} "# bash completion for ${name}, written from its --help -*- shell-script -*-
_${name}() {
    local cur=\${COMP_WORDS[COMP_CWORD]} prev=\${COMP_WORDS[COMP_CWORD-1]}
    COMPREPLY=()
    case $prev in
${bash_cases}    esac
    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W '${bash_words}' -- \"$cur\"))
        return
    fi
    COMPREPLY=($(compgen -f -- \"$cur\"))
}
complete -o filenames -F _${name} ${name}
")

file(WRITE ${OUT}/_${name} "#compdef ${name}
# zsh completion for ${name}, written from its --help.
_arguments -s -S \\
${zsh_specs}    '*:PATH:_files'
")

file(WRITE ${OUT}/${name}.fish "# fish completion for ${name}, written from its --help.
complete -c ${name} -F
${fish_lines}")
