#pragma once

// Where the Windows build keeps what the desktop tests run; CMake fills these in.

#ifndef BRELLOW_WINDOWS_BUILD_DIR
#error "BRELLOW_WINDOWS_BUILD_DIR must name the Windows build tree"
#endif

// brellow.exe, the program under test.
constexpr char kBrellowExe[] = BRELLOW_WINDOWS_BUILD_DIR "/brellow.exe";
// The small Windows programs the tests use to act from another process.
constexpr char kHelpersDir[] = BRELLOW_WINDOWS_BUILD_DIR "/tests/helpers";
// The Wine prefix of the Windows build, never the user's own.
constexpr char kWinePrefix[] = BRELLOW_WINDOWS_BUILD_DIR "/wineprefix";
// Held by the desktop test that is using the prefix.
constexpr char kDesktopLockFile[] = BRELLOW_WINDOWS_BUILD_DIR "/desktop_tests.lock";

#ifndef BRELLOW_SOURCE_DIR
#error "BRELLOW_SOURCE_DIR must name the source tree"
#endif

// Makes the Wine prefix when the Windows tests have not made it yet.
constexpr char kMakePrefixScript[] = BRELLOW_SOURCE_DIR "/cmake/make_wine_prefix.sh";
