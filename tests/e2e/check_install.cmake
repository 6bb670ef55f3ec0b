# Installs the build into a fresh prefix and checks that a desktop would list
# the program: the executable with its window and document modules, a valid menu entry that
# opens folders, and the icon in hicolor; and that the installed program opens its window.
# Expects -DBUILD_DIR -DPREFIX -DVALIDATE, -DMODULE (the window module, relative to PREFIX) and
# -DDOCUMENT_MODULE (the document module, likewise).
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX} RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "cmake --install failed: ${rc}")
endif()
foreach(f bin/ozra_email_extractor
          ${MODULE}
          ${DOCUMENT_MODULE}
          share/applications/ozra_email_extractor.desktop
          share/icons/hicolor/scalable/apps/ozra_email_extractor.svg
          share/bash-completion/completions/ozra_email_extractor
          share/zsh/vendor-completions/_ozra_email_extractor
          share/fish/vendor_completions.d/ozra_email_extractor.fish)
    if(NOT EXISTS ${PREFIX}/${f})
        message(FATAL_ERROR "missing after install: ${f}")
    endif()
endforeach()
execute_process(COMMAND ${VALIDATE} ${PREFIX}/share/applications/ozra_email_extractor.desktop
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "desktop-file-validate: ${out}")
endif()
file(STRINGS ${PREFIX}/share/applications/ozra_email_extractor.desktop entry)
foreach(line "Name=Ozra Email Address Extractor" "Categories=Utility;" "Exec=ozra_email_extractor --window %f"
          "MimeType=inode/directory;" "Icon=ozra_email_extractor")
    list(FIND entry "${line}" found)
    if(found EQUAL -1)
        message(FATAL_ERROR "the menu entry lacks: ${line}")
    endif()
endforeach()

# The installed program must find its installed module. Sent to a display that nobody
# serves, the window module itself meets the fault and says there is no display; a program
# that cannot load the module says "cannot open the window" instead.
execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb DISPLAY=:65000
                        ${PREFIX}/bin/ozra_email_extractor --window /
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 2 OR NOT err MATCHES "^ozra_email_extractor: no display to open the window on")
    message(FATAL_ERROR "the installed program does not open its window (exit ${rc}): ${out}${err}")
endif()
