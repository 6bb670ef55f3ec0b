# The Debian package: `cpack -G DEB` (or plain `cpack`) in the build folder builds
# ozra-email-extractor_<version>_<arch>.deb from the install rules.

# Debian names packages with hyphens; the executable keeps the project's name.
set(OZRA_DEB_NAME ozra-email-extractor)
set(OZRA_MAINTAINER "Ozra Email Address Extractor developers <ozra@example.org>")

find_program(OZRA_GZIP gzip REQUIRED)

# Debian wants manual pages and changelogs compressed, and -n leaves the name and time
# out of the gzip header so that two builds of the same source give the same package.
function(ozra_gzip source output)
    add_custom_command(OUTPUT ${output}
        COMMAND sh -c "exec \"$0\" -9nc -- \"$1\" > \"$2\"" ${OZRA_GZIP} ${source} ${output}
        DEPENDS ${source}
        VERBATIM)
endfunction()

set(OZRA_MAN_GZ ${PROJECT_BINARY_DIR}/ozra_email_extractor.1.gz)
ozra_gzip(${PROJECT_SOURCE_DIR}/data/ozra_email_extractor.1 ${OZRA_MAN_GZ})
# The version has no Debian revision, so the package is a native one, whose changelog
# lintian expects under the plain name changelog.gz.
set(OZRA_CHANGELOG_GZ ${PROJECT_BINARY_DIR}/changelog.gz)
ozra_gzip(${PROJECT_SOURCE_DIR}/data/debian/changelog ${OZRA_CHANGELOG_GZ})
add_custom_target(ozra_compressed_docs ALL DEPENDS ${OZRA_MAN_GZ} ${OZRA_CHANGELOG_GZ})

install(FILES ${OZRA_MAN_GZ} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES data/debian/copyright ${OZRA_CHANGELOG_GZ}
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${OZRA_DEB_NAME})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${OZRA_DEB_NAME})
set(CPACK_PACKAGE_VENDOR "Ozra Email Address Extractor developers")
set(CPACK_PACKAGE_CONTACT "${OZRA_MAINTAINER}")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://github.com/ozra-email-extractor/ozra-email-extractor")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "collect e-mail addresses from the clipboard and from files")
# CPack turns the empty lines into the " ." that separates paragraphs in a control file.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION [=[
Ozra Email Address Extractor gathers the e-mail addresses found in any
text into one list without duplicates. Copy a web page, a mail or a
spreadsheet and paste it into the window, or point the program at a
folder and let it read every matching file, down through all
sub-folders if you like.

The list can be sorted by user or by mail server, saved to a plain text
file or copied to the clipboard. Started with arguments, the same
program works on the command line without a display, printing the list
of the files and folders named on its standard output.]=])

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${OZRA_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# dpkg-shlibdeps reads the binary's libraries, so Depends follows what the build linked.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
# A umask such as 002 or 077 must not leak into the package's folders.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE
    GROUP_READ GROUP_EXECUTE
    WORLD_READ WORLD_EXECUTE)

include(CPack)
