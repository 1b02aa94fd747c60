#pragma once

// Where the Windows build keeps what the desktop tests run; CMake fills these in.

#ifndef BRELLOW_WINDOWS_BUILD_DIR
#error "BRELLOW_WINDOWS_BUILD_DIR must name the Windows build tree"
#endif

// brellow.exe, the program under test.
constexpr char kBrellowExe[] = BRELLOW_WINDOWS_BUILD_DIR "/brellow.exe";
// The small Windows programs the tests use to act from another process.
constexpr char kHelpersDir[] = BRELLOW_WINDOWS_BUILD_DIR "/tests/helper_programs";
// The desktop tests' own Wine prefix in the Windows build tree, never the
// user's: each test stops its Wine server, which must not end the programs of
// anyone else using the build's main prefix (the Windows tests, show.sh).
constexpr char kWinePrefix[] = BRELLOW_WINDOWS_BUILD_DIR "/desktop_wineprefix";
// Held by the desktop test that is using the prefix.
constexpr char kDesktopLockFile[] = BRELLOW_WINDOWS_BUILD_DIR "/desktop_tests.lock";

#ifndef BRELLOW_SOURCE_DIR
#error "BRELLOW_SOURCE_DIR must name the source tree"
#endif

// Makes that Wine prefix the first time it is needed.
constexpr char kMakePrefixScript[] = BRELLOW_SOURCE_DIR "/cmake/make_wine_prefix.sh";
