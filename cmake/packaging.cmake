# The zip a Windows user gets: the program and a short read-me.
install(TARGETS brellow RUNTIME DESTINATION .)
# The read-me with Windows line ends, so any Notepad shows its lines.
configure_file(packaging/README.txt "${CMAKE_BINARY_DIR}/README.txt" @ONLY NEWLINE_STYLE CRLF)
install(FILES "${CMAKE_BINARY_DIR}/README.txt" DESTINATION .)
set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_FILE_NAME "brellow-${BRELLOW_RELEASE}-win32")
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
# cpack first builds the install's dependencies, which are every target,
# the tests included, unless told otherwise; the zip needs the program alone,
# which its target below builds. So an install, too, installs what is built.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
include(CPack)

# cmake --build --preset windows --target zip: brellow.exe, then the zip
# beside it in the build folder.
add_custom_target(zip
    COMMAND "${CMAKE_CPACK_COMMAND}" -G ZIP --config "${CMAKE_BINARY_DIR}/CPackConfig.cmake"
    WORKING_DIRECTORY "${CMAKE_BINARY_DIR}"
    COMMENT "Making ${CPACK_PACKAGE_FILE_NAME}.zip"
    VERBATIM)
add_dependencies(zip brellow)
