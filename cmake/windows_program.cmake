# The Windows program itself: lean, no exceptions or RTTI, runtime linked in
# statically, importing only system DLLs.
set(BRELLOW_LEAN_FLAGS -Os -fno-exceptions -fno-rtti -fno-asynchronous-unwind-tables
    -ffunction-sections -fdata-sections)
target_compile_options(brellow_decoder PRIVATE ${BRELLOW_LEAN_FLAGS})
target_compile_options(brellow_command_line PRIVATE ${BRELLOW_LEAN_FLAGS})

# TellUser is left to whoever links the display picture: the program's own
# message box, or the tests' record of what was said.
add_library(brellow_display STATIC picture/display_picture.cpp)
target_link_libraries(brellow_display PUBLIC brellow_decoder gdi32 user32)
target_compile_options(brellow_display PRIVATE ${BRELLOW_LEAN_FLAGS})

add_library(brellow_colour_key STATIC app/colour_key.cpp)
target_link_libraries(brellow_colour_key PUBLIC user32)
target_include_directories(brellow_colour_key PUBLIC app)
target_compile_options(brellow_colour_key PRIVATE ${BRELLOW_LEAN_FLAGS})

# "Close All", shared with the test helper that does it from outside.
add_library(brellow_close_all STATIC app/close_all.cpp)
target_link_libraries(brellow_close_all PUBLIC user32)
target_include_directories(brellow_close_all PUBLIC app)
target_compile_options(brellow_close_all PRIVATE ${BRELLOW_LEAN_FLAGS})

# The window procedure with the drift it starts, shared with its test.
add_library(brellow_window_proc STATIC app/window_proc.cpp app/drift_thread.cpp)
target_link_libraries(brellow_window_proc PUBLIC brellow_display brellow_close_all brellow_app_logic gdi32 user32)
target_compile_options(brellow_window_proc PRIVATE ${BRELLOW_LEAN_FLAGS})

add_executable(brellow WIN32
    app/win_main.cpp
    app/dll_search.cpp
    picture/tell_user.cpp
    res/brellow.rc)
# The version record and the manifest take the project's version from the
# top CMakeLists, configured into the build tree.
set(BRELLOW_GENERATED_RES "${CMAKE_BINARY_DIR}/generated/res")
# Both want four numbers: 1.0 is 1.0.0.0.
set(BRELLOW_VERSION_PARTS ${PROJECT_VERSION_MAJOR} ${PROJECT_VERSION_MINOR})
foreach(part PATCH TWEAK)
    if("${PROJECT_VERSION_${part}}" STREQUAL "")
        list(APPEND BRELLOW_VERSION_PARTS 0)
    else()
        list(APPEND BRELLOW_VERSION_PARTS ${PROJECT_VERSION_${part}})
    endif()
endforeach()
list(JOIN BRELLOW_VERSION_PARTS "." BRELLOW_VERSION_DOTTED)
list(JOIN BRELLOW_VERSION_PARTS ", " BRELLOW_VERSION_NUMBERS)
configure_file(res/brellow_version.h.in "${BRELLOW_GENERATED_RES}/brellow_version.h" @ONLY)
configure_file(res/brellow.manifest.in "${BRELLOW_GENERATED_RES}/brellow.manifest" @ONLY)
target_include_directories(brellow PRIVATE app res "${BRELLOW_GENERATED_RES}")
target_compile_options(brellow PRIVATE ${BRELLOW_LEAN_FLAGS})
target_link_libraries(brellow PRIVATE brellow_window_proc brellow_display brellow_command_line
    brellow_colour_key brellow_close_all gdi32 user32)
# Windows 4.0 subsystem and OS version, so the program runs on the oldest
# systems the window style allows.
# No link time in the header, so one commit always links to the same bytes.
target_link_options(brellow PRIVATE -s -Wl,--gc-sections
    -Wl,--subsystem,windows:4.0 -Wl,--major-os-version,4 -Wl,--minor-os-version,0
    -Wl,--no-insert-timestamp)
set_source_files_properties(res/brellow.rc PROPERTIES
    OBJECT_DEPENDS "${CMAKE_SOURCE_DIR}/res/brellow.ico;${CMAKE_SOURCE_DIR}/res/resource_ids.h;\
${BRELLOW_GENERATED_RES}/brellow_version.h;${BRELLOW_GENERATED_RES}/brellow.manifest")

install(TARGETS brellow RUNTIME DESTINATION .)
# The read-me with Windows line ends, so any Notepad shows its lines.
configure_file(packaging/README.txt "${CMAKE_BINARY_DIR}/README.txt" @ONLY NEWLINE_STYLE CRLF)
install(FILES "${CMAKE_BINARY_DIR}/README.txt" DESTINATION .)
set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_FILE_NAME "brellow-${PROJECT_VERSION}-win32")
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
include(CPack)

# A Wine prefix inside the build tree, never the user's own; the two DLL
# overrides keep Wine from offering to install Mono or Gecko.
set(BRELLOW_WINE_ENV
    "WINEPREFIX=${CMAKE_BINARY_DIR}/wineprefix"
    "WINEDEBUG=-all"
    "WINEDLLOVERRIDES=mscoree=d\;mshtml=d")
add_test(NAME wine_prefix COMMAND sh "${CMAKE_SOURCE_DIR}/cmake/make_wine_prefix.sh")
set_tests_properties(wine_prefix PROPERTIES
    ENVIRONMENT "${BRELLOW_WINE_ENV}" FIXTURES_SETUP wine RESOURCE_LOCK wine_prefix)
