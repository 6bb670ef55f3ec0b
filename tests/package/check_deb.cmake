# Builds the Debian package into WORK_DIR and checks it as someone installing it would
# meet it. Every check runs even after one fails, and the failures are listed together
# at the end, so that one fault does not hide the others.
#
# Expects -DCPACK -DBUILD_DIR -DWORK_DIR -DVERSION -DDPKG_DEB -DGZIP -DAPPSTREAMCLI -DMAN, -DMODULE (the
# window module, relative to the prefix), -DDOCUMENT_MODULE (the document module, likewise)
# and -DLINTIAN (which may be empty or NOTFOUND).

cmake_minimum_required(VERSION 3.25)

set(package ozra-email-extractor)
set(program ozra_email_extractor)
set(long_options recursive files sort output crlf append-to quiet window help version)
set(short_options r f o q)
set(icon_sizes 16 32 48 256)

function(fail msg)
    message(STATUS "FAILED: ${msg}")
    set_property(GLOBAL APPEND_STRING PROPERTY ozra_failures "\n  - ${msg}")
endfunction()

foreach(tool CPACK DPKG_DEB GZIP)
    if(NOT ${tool})
        message(FATAL_ERROR "${tool} is not installed: scripts/install_deps.sh installs it")
    endif()
endforeach()

# --- Build the package -------------------------------------------------------------
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
execute_process(COMMAND ${CPACK} -G DEB -B ${WORK_DIR}/out --config ${BUILD_DIR}/CPackConfig.cmake
                WORKING_DIRECTORY ${BUILD_DIR}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "cpack -G DEB failed (${rc}):\n${out}")
endif()
file(GLOB debs ${WORK_DIR}/out/*.deb)
list(LENGTH debs count)
if(NOT count EQUAL 1)
    message(FATAL_ERROR "cpack made ${count} packages instead of one: ${debs}")
endif()
set(deb ${debs})
get_filename_component(deb_name ${deb} NAME)
message(STATUS "built ${deb_name}")
if(NOT deb_name MATCHES "^${package}_${VERSION}_[a-z0-9]+\\.deb$")
    fail("the package file ${deb_name} is not named ${package}_${VERSION}_<architecture>.deb")
endif()

# --- Control fields ----------------------------------------------------------------
function(control_field name out_var)
    execute_process(COMMAND ${DPKG_DEB} -f ${deb} ${name}
                    OUTPUT_VARIABLE value OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
        fail("dpkg-deb -f ${name} failed")
    endif()
    set(${out_var} "${value}" PARENT_SCOPE)
endfunction()

foreach(pair "Package=${package}" "Version=${VERSION}" "Section=utils")
    string(REPLACE "=" ";" pair "${pair}")
    list(GET pair 0 name)
    list(GET pair 1 expected)
    control_field(${name} value)
    if(NOT value STREQUAL expected)
        fail("control field ${name} is \"${value}\", not \"${expected}\"")
    endif()
endforeach()
control_field(Maintainer maintainer)
if(NOT maintainer MATCHES "^[^<]+ <[^>@]+@[^>]+>$")
    fail("control field Maintainer \"${maintainer}\" is not \"Name <address>\"")
endif()
# Depends comes from dpkg-shlibdeps; without it the package would install without Qt.
control_field(Depends depends)
foreach(library libc6 libqt6core6 libqt6widgets6)
    if(NOT depends MATCHES "(^|, )${library}( |,|$)")
        fail("Depends does not name ${library}: \"${depends}\"")
    endif()
endforeach()
control_field(Description description)
string(REPLACE "\n" ";" description_lines "${description}")
list(LENGTH description_lines description_count)
if(description_count LESS 3)
    fail("Description has no long description: \"${description}\"")
endif()

# --- File list, owners and modes ---------------------------------------------------
execute_process(COMMAND ${DPKG_DEB} -c ${deb} OUTPUT_VARIABLE listing RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "dpkg-deb -c failed: ${rc}")
endif()
string(REPLACE "\n" ";" listing_lines "${listing}")
set(paths "")
foreach(line IN LISTS listing_lines)
    if(line STREQUAL "")
        continue()
    endif()
    if(NOT line MATCHES "^([-a-zA-Z]+) ([^ ]+) +[0-9]+ [0-9-]+ [0-9:]+ \\./(.*)$")
        fail("unexpected dpkg-deb -c line: ${line}")
        continue()
    endif()
    set(mode ${CMAKE_MATCH_1})
    set(owner ${CMAKE_MATCH_2})
    set(path "${CMAKE_MATCH_3}")
    string(REGEX REPLACE "/$" "" path "${path}")
    list(APPEND paths "${path}")
    if(NOT owner STREQUAL "root/root")
        fail("${path} belongs to ${owner}, not root/root")
    endif()
    if(NOT path STREQUAL "" AND NOT path MATCHES "^usr(/|$)")
        fail("${path} lies outside /usr")
    endif()
    if(mode MATCHES "^d")
        set(expected drwxr-xr-x)
    elseif(mode MATCHES "^-" AND path MATCHES "^usr/(bin|libexec)/")
        set(expected -rwxr-xr-x)
    elseif(mode MATCHES "^-")
        set(expected -rw-r--r--)
    else()
        set(expected ${mode})
    endif()
    if(NOT mode STREQUAL expected)
        fail("${path} has mode ${mode}, not ${expected}")
    endif()
endforeach()

set(expected_files
    usr/bin/${program}
    usr/${MODULE}
    usr/${DOCUMENT_MODULE}
    usr/libexec/${program}/ozra_pdf_text
    usr/share/applications/${program}.desktop
    usr/share/icons/hicolor/scalable/apps/${program}.svg
    usr/share/man/man1/${program}.1.gz
    usr/share/doc/${package}/copyright
    usr/share/doc/${package}/changelog.gz
    usr/share/bash-completion/completions/${program}
    usr/share/zsh/vendor-completions/_${program}
    usr/share/fish/vendor_completions.d/${program}.fish)
foreach(size IN LISTS icon_sizes)
    list(APPEND expected_files usr/share/icons/hicolor/${size}x${size}/apps/${program}.png)
endforeach()
foreach(f IN LISTS expected_files)
    if(NOT f IN_LIST paths)
        fail("the package lacks /${f}")
    endif()
endforeach()

# --- lintian -----------------------------------------------------------------------
if(LINTIAN)
    execute_process(COMMAND ${LINTIAN} --fail-on error ${deb}
                    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
    message(STATUS "lintian (rc ${rc}):\n${out}${err}")
    if(NOT rc EQUAL 0)
        fail("lintian reports errors:\n${out}${err}")
    endif()
else()
    message(STATUS "SKIPPED: lintian is not installed, so the package is not checked by it "
                   "(scripts/install_deps.sh installs it)")
endif()

# --- What the package installs -----------------------------------------------------
set(root ${WORK_DIR}/root)
execute_process(COMMAND ${DPKG_DEB} -x ${deb} ${root} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "dpkg-deb -x failed: ${rc}")
endif()

function(check_gzip_has_no_timestamp file)
    if(NOT EXISTS ${file})
        return()
    endif()
    file(READ ${file} header LIMIT 8 HEX)
    # Bytes 3 and 4..7 of a gzip header: flags (0x08 = a file name follows) and mtime.
    string(SUBSTRING "${header}" 6 2 flags)
    string(SUBSTRING "${header}" 8 8 mtime)
    math(EXPR has_name "0x${flags} & 8")
    if(NOT header MATCHES "^1f8b" OR NOT has_name EQUAL 0 OR NOT mtime STREQUAL "00000000")
        fail("${file} is not gzip -n output (header ${header})")
    endif()
endfunction()

# The desktop file, the metainfo and the icons must name what the package holds.
set(desktop ${root}/usr/share/applications/${program}.desktop)
if(EXISTS ${desktop})
    file(STRINGS ${desktop} icon_line REGEX "^Icon=")
    file(STRINGS ${desktop} exec_line REGEX "^Exec=")
    string(REGEX REPLACE "^Icon=" "" icon "${icon_line}")
    string(REGEX REPLACE "^Exec=([^ ]+).*" "\\1" exec "${exec_line}")
    if(NOT EXISTS ${root}/usr/bin/${exec})
        fail("the desktop file runs \"${exec}\", which is not in /usr/bin")
    endif()
    if(NOT EXISTS ${root}/usr/share/icons/hicolor/scalable/apps/${icon}.svg)
        fail("the desktop file's icon \"${icon}\" has no scalable picture")
    endif()
    foreach(size IN LISTS icon_sizes)
        set(png ${root}/usr/share/icons/hicolor/${size}x${size}/apps/${icon}.png)
        if(NOT EXISTS ${png})
            fail("the desktop file's icon \"${icon}\" has no ${size}x${size} picture")
            continue()
        endif()
        # The PNG signature, then the IHDR chunk whose first 8 bytes are width and height.
        file(READ ${png} head LIMIT 24 HEX)
        string(SUBSTRING "${head}" 32 8 width_hex)
        string(SUBSTRING "${head}" 40 8 height_hex)
        math(EXPR width "0x${width_hex}")
        math(EXPR height "0x${height_hex}")
        if(NOT head MATCHES "^89504e470d0a1a0a" OR NOT width EQUAL size OR NOT height EQUAL size)
            fail("${png} is ${width}x${height}, not a ${size}x${size} PNG")
        endif()
    endforeach()
endif()

file(GLOB metainfos ${root}/usr/share/metainfo/*)
list(LENGTH metainfos count)
if(NOT count EQUAL 1)
    fail("the package holds ${count} files in /usr/share/metainfo instead of one")
else()
    set(metainfo ${metainfos})
    if(APPSTREAMCLI)
        execute_process(COMMAND ${APPSTREAMCLI} validate --no-net ${metainfo}
                        RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
        if(NOT rc EQUAL 0)
            fail("appstreamcli validate --no-net:\n${out}")
        endif()
        # The tree check also ties the file's name to its id and looks at the desktop file.
        execute_process(COMMAND ${APPSTREAMCLI} validate-tree --no-net ${root}
                        RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
        if(NOT rc EQUAL 0)
            fail("appstreamcli validate-tree --no-net:\n${out}")
        endif()
    else()
        fail("appstreamcli is not installed: scripts/install_deps.sh installs it")
    endif()
    file(READ ${metainfo} xml)
    get_filename_component(metainfo_name ${metainfo} NAME)
    # Each match gets an if() of its own: ${CMAKE_MATCH_1} in the if() that makes the
    # match would be expanded before the match is made.
    set(component_id "")
    if(xml MATCHES "<id>([^<]+)</id>")
        set(component_id ${CMAKE_MATCH_1})
    endif()
    if(NOT metainfo_name STREQUAL "${component_id}.metainfo.xml")
        fail("the metainfo file ${metainfo_name} is not named after its component id \"${component_id}\"")
    endif()
    set(launchable "")
    if(xml MATCHES "<launchable type=\"desktop-id\">([^<]+)</launchable>")
        set(launchable ${CMAKE_MATCH_1})
    endif()
    if(launchable STREQUAL "" OR NOT EXISTS ${root}/usr/share/applications/${launchable})
        fail("the metainfo's launchable \"${launchable}\" is not a desktop file of the package")
    endif()
    set(provided "")
    if(xml MATCHES "<binary>([^<]+)</binary>")
        set(provided ${CMAKE_MATCH_1})
    endif()
    if(provided STREQUAL "" OR NOT EXISTS ${root}/usr/bin/${provided})
        fail("the metainfo provides \"${provided}\", which is no binary of the package")
    endif()
    if(NOT xml MATCHES "<release version=\"${VERSION}\"")
        fail("the metainfo has no release ${VERSION}")
    endif()
endif()

set(doc ${root}/usr/share/doc/${package})
if(EXISTS ${doc}/copyright)
    file(STRINGS ${doc}/copyright copyright)
    list(GET copyright 0 format)
    if(NOT format STREQUAL "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/")
        fail("the copyright file is not in the machine-readable format: ${format}")
    endif()
    if(NOT "License: GPL-3.0-or-later" IN_LIST copyright)
        fail("the copyright file names no GPL-3.0-or-later licence")
    endif()
endif()
if(EXISTS ${doc}/changelog.gz)
    check_gzip_has_no_timestamp(${doc}/changelog.gz)
    execute_process(COMMAND ${GZIP} -dc ${doc}/changelog.gz OUTPUT_VARIABLE changelog RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0 OR NOT changelog MATCHES "^${package} \\(([^)]+)\\)")
        fail("changelog.gz does not start with a ${package} entry")
    elseif(NOT CMAKE_MATCH_1 STREQUAL VERSION)
        fail("the changelog's last entry is ${CMAKE_MATCH_1}, not ${VERSION}")
    endif()
endif()

# --- The manual page ---------------------------------------------------------------
set(manpage ${root}/usr/share/man/man1/${program}.1.gz)
set(man_text "")
if(EXISTS ${manpage})
    check_gzip_has_no_timestamp(${manpage})
    if(MAN)
        execute_process(COMMAND ${CMAKE_COMMAND} -E env MANWIDTH=80 LC_ALL=C.UTF-8 MANPAGER=cat PAGER=cat
                                ${MAN} --warnings -l ${manpage}
                        RESULT_VARIABLE rc OUTPUT_VARIABLE man_text ERROR_VARIABLE warnings)
        if(NOT rc EQUAL 0 OR NOT warnings STREQUAL "" OR man_text STREQUAL "")
            fail("man --warnings -l (rc ${rc}) warns:\n${warnings}")
        endif()
        # groff may print a minus or a hyphen where the source asks for one.
        string(REPLACE "−" "-" man_text "${man_text}")
        string(REPLACE "‐" "-" man_text "${man_text}")
        foreach(option IN LISTS long_options)
            if(NOT man_text MATCHES "(^|[^-a-zA-Z0-9])--${option}([^-a-zA-Z0-9]|$)")
                fail("the manual page does not document --${option}")
            endif()
        endforeach()
        foreach(option IN LISTS short_options)
            if(NOT man_text MATCHES "(^|[^-a-zA-Z0-9])-${option}, --")
                fail("the manual page does not document -${option}")
            endif()
        endforeach()
        foreach(section "EXIT STATUS" "FILES" "EXAMPLES" "SEE ALSO")
            if(NOT man_text MATCHES "\n${section}\n")
                fail("the manual page has no ${section} section")
            endif()
        endforeach()
        if(NOT man_text MATCHES "${program} ${VERSION}")
            fail("the manual page is not that of version ${VERSION}")
        endif()
    else()
        fail("man is not installed: scripts/install_deps.sh installs man-db")
    endif()
endif()

# --- The program the package installs ----------------------------------------------
# With no display at all, as on a server: the command-line mode must not need one.
set(binary ${root}/usr/bin/${program})
set(run_env ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY --unset=QT_QPA_PLATFORM
            XDG_CONFIG_HOME=${WORK_DIR}/config LC_ALL=C.UTF-8)
if(EXISTS ${binary})
    execute_process(COMMAND ${run_env} ${binary} --version
                    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 120)
    if(NOT rc STREQUAL "0" OR NOT out STREQUAL "${program} ${VERSION}\n")
        fail("${program} --version gave \"${out}\" (exit ${rc}), not \"${program} ${VERSION}\"; stderr: ${err}")
    endif()

    set(harvest ${WORK_DIR}/harvest)
    file(WRITE ${harvest}/a.txt "x ann@x.org y\n")
    execute_process(COMMAND ${run_env} ${binary} -r ${harvest}
                    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 120)
    if(NOT rc STREQUAL "0" OR NOT out STREQUAL "ann@x.org\n")
        fail("${program} -r on a folder with ann@x.org printed \"${out}\" (exit ${rc}); stderr: ${err}")
    endif()

    # The window comes from the package's module: sent to a display that nobody serves, the
    # module itself says there is no display, where a module not found would fail sooner.
    execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb DISPLAY=:65000
                            XDG_CONFIG_HOME=${WORK_DIR}/config LC_ALL=C.UTF-8 ${binary} --window ${harvest}
                    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 120)
    if(NOT rc STREQUAL "2" OR NOT err MATCHES "^${program}: no display to open the window on")
        fail("${program} --window did not reach its window module (exit ${rc}): ${out}${err}")
    endif()

    # A PDF is read through the document module and by the helper that the package installs,
    # both found from the program's own folder wherever the package's files stand.
    set(pdf_harvest ${WORK_DIR}/pdf_harvest)
    file(WRITE ${pdf_harvest}/b.pdf [=[%PDF-1.4
1 0 obj <</Type /Catalog /Pages 2 0 R>> endobj
2 0 obj <</Type /Pages /Kids [3 0 R] /Count 1>> endobj
3 0 obj <</Type /Page /Parent 2 0 R /MediaBox [0 0 300 100] /Resources <</Font <</F1 4 0 R>>>> /Contents 5 0 R>> endobj
4 0 obj <</Type /Font /Subtype /Type1 /BaseFont /Helvetica>> endobj
5 0 obj <</Length 41>> stream
BT /F1 12 Tf 10 50 Td (bob@pdf.org) Tj ET
endstream endobj
trailer <</Root 1 0 R>>
%%EOF
]=])
    execute_process(COMMAND ${run_env} ${binary} --documents ${pdf_harvest}/b.pdf
                    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 120)
    if(NOT rc STREQUAL "0" OR NOT out STREQUAL "bob@pdf.org\n")
        fail("${program} --documents on a PDF with bob@pdf.org printed \"${out}\" (exit ${rc}); stderr: ${err}")
    endif()

    # Every option the program offers must be in its manual page.
    execute_process(COMMAND ${run_env} ${binary} --help
                    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 120)
    if(NOT rc STREQUAL "0")
        fail("${program} --help failed (exit ${rc}); stderr: ${err}")
    elseif(man_text)
        string(REGEX MATCHALL "--[a-z][-a-z]*" offered "${out}")
        list(REMOVE_DUPLICATES offered)
        foreach(option IN LISTS offered)
            if(NOT man_text MATCHES "(^|[^-a-zA-Z0-9])${option}([^-a-zA-Z0-9]|$)")
                fail("--help offers ${option}, which the manual page does not document")
            endif()
        endforeach()
        string(REGEX MATCHALL "(^|[ \n])-[a-zA-Z], --[a-z][-a-z]*" offered "${out}")
        foreach(pair IN LISTS offered)
            string(STRIP "${pair}" pair)
            if(NOT man_text MATCHES "(^|[^-a-zA-Z0-9])${pair}([^-a-zA-Z0-9]|$)")
                fail("--help offers ${pair}, which the manual page does not document")
            endif()
        endforeach()
    endif()
endif()

get_property(failures GLOBAL PROPERTY ozra_failures)
if(failures)
    message(FATAL_ERROR "the package ${deb_name} has faults:${failures}")
endif()
message(STATUS "the package ${deb_name} passed every check")
