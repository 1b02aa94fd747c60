#pragma once

// One desktop test at a time on a Wine prefix, across test runs too: ctest's
// resource lock covers a single ctest run, while copies of the program find
// each other through the shared Wine server whatever display they are on,
// and every test ends that server when it is done.

#include <chrono>
#include <string>

class DesktopLock {
public:
    DesktopLock() = default;
    ~DesktopLock();
    DesktopLock(const DesktopLock&) = delete;
    DesktopLock& operator=(const DesktopLock&) = delete;

    // Takes the lock on the file at path (made if missing), waiting up to
    // timeout for a test elsewhere to let it go.
    bool Acquire(const std::string& path, std::chrono::milliseconds timeout);
    void Release();

private:
    int fd_ = -1;
};
