# The zip a Windows user gets: the program and a short read-me.
install(TARGETS brellow RUNTIME DESTINATION .)
# The read-me with Windows line ends, so any Notepad shows its lines.
configure_file(packaging/README.txt "${CMAKE_BINARY_DIR}/README.txt" @ONLY NEWLINE_STYLE CRLF)
install(FILES "${CMAKE_BINARY_DIR}/README.txt" DESTINATION .)
set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_FILE_NAME "brellow-${BRELLOW_RELEASE}-win32")
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
include(CPack)
