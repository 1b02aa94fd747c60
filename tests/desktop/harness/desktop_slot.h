#pragma once

// Desktop tests run side by side, each in a slot of its own: a Wine prefix
// that no other running test uses. Copies of the program find each other
// through the Wine server of their prefix whatever X display they are on,
// and every test ends that server when it is done, so two tests must never
// share a prefix at once. ctest hands each test a slot through its resource
// allocation; the slot's lock file keeps tests of other runs out too.

#include <chrono>
#include <string>

class DesktopSlot {
public:
    DesktopSlot() = default;
    ~DesktopSlot();
    DesktopSlot(const DesktopSlot&) = delete;
    DesktopSlot& operator=(const DesktopSlot&) = delete;

    // Takes the slot ctest gave this test, or, run without ctest's resource
    // allocation, the first of the build's slots that is free. Waits up to
    // timeout for a test elsewhere to let it go.
    bool Acquire(std::chrono::milliseconds timeout);
    void Release();

    // The slot's Wine prefix; made by the desktop tests' setup before the
    // first test, or else by the first test in the slot.
    std::string prefix() const;
    // Puts back the registry the slot's prefix was made with, while no Wine
    // server runs on it: Wine keeps there what programs leave (the open
    // dialog's last folder, for one), which would reach the next test in the
    // slot. True if it is back, or the prefix was not made from the template.
    bool ResetRegistry() const;
    // What the slot is, for messages: its folder, or why there is none.
    std::string Describe() const;

private:
    bool TryLock(int slot);

    int fd_ = -1;
    int slot_ = -1;
    std::string problem_;
};
