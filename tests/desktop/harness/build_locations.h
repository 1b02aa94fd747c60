#pragma once

// Where the builds keep what the desktop tests run; CMake fills these in.

#ifndef BRELLOW_WINDOWS_BUILD_DIR
#error "BRELLOW_WINDOWS_BUILD_DIR must name the Windows build tree"
#endif

// brellow.exe, the program under test.
constexpr char kBrellowExe[] = BRELLOW_WINDOWS_BUILD_DIR "/brellow.exe";
// The small Windows programs the tests use to act from another process.
constexpr char kHelpersDir[] = BRELLOW_WINDOWS_BUILD_DIR "/tests/helper_programs";

#if !defined(BRELLOW_DESKTOP_SLOTS_DIR) || !defined(BRELLOW_DESKTOP_SLOT_COUNT)
#error "BRELLOW_DESKTOP_SLOTS_DIR and BRELLOW_DESKTOP_SLOT_COUNT must name the desktop tests' slots"
#endif

// The slots the desktop tests run in side by side, each a folder <n> with
// the slot's lock file and Wine prefix, in the tests' own build tree: never
// the user's prefix, nor the Windows build's, whose programs (the Windows
// tests, show.sh) a test's end of its Wine server must not end.
constexpr char kDesktopSlotsDir[] = BRELLOW_DESKTOP_SLOTS_DIR;
constexpr int kDesktopSlotCount = BRELLOW_DESKTOP_SLOT_COUNT;

#ifndef BRELLOW_SOURCE_DIR
#error "BRELLOW_SOURCE_DIR must name the source tree"
#endif

// Makes a slot's Wine prefix when a test finds none there.
constexpr char kMakePrefixScript[] = BRELLOW_SOURCE_DIR "/cmake/make_wine_prefix.sh";
