# The zip a Windows user gets: the program and a short read-me.
install(TARGETS brellow RUNTIME DESTINATION .)
# The read-me with Windows line ends, so any Notepad shows its lines.
configure_file(packaging/README.txt "${CMAKE_BINARY_DIR}/README.txt" @ONLY NEWLINE_STYLE CRLF)
install(FILES "${CMAKE_BINARY_DIR}/README.txt" DESTINATION .)
set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_FILE_NAME "brellow-${BRELLOW_RELEASE}-win32")
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
include(CPack)

# cmake --build --preset windows --target zip: brellow.exe, then the zip
# beside it in the build folder. cpack on its own first builds the "all"
# target, every test included (as the package target does); here no project
# is given it to build and install, only the build's install script to run
# into its staging folder, which takes the brellow.exe just built.
add_custom_target(zip
    COMMAND "${CMAKE_CPACK_COMMAND}" -G ZIP --config "${CMAKE_BINARY_DIR}/CPackConfig.cmake"
        -D CPACK_INSTALL_CMAKE_PROJECTS=
        -D "CPACK_INSTALL_SCRIPTS=${CMAKE_BINARY_DIR}/cmake_install.cmake"
    WORKING_DIRECTORY "${CMAKE_BINARY_DIR}"
    COMMENT "Making ${CPACK_PACKAGE_FILE_NAME}.zip"
    VERBATIM)
add_dependencies(zip brellow)
