/*
 * Gives a test sole use of one numbered slot folder by holding an flock on the folder's lock file.
 * Acquire settles which slot to try, from ctest's environment variable or by going through the
 * slots in order, and TryLock records the descriptor and the number on success. The rest hangs on
 * that pair: prefix and ResetRegistry work on the held slot, and Release ends the hold.
 */
#include "desktop_slot.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "build_locations.h"
#include "wait_until.h"

namespace {

// ctest's resource allocation: the first resource group of the test, whose
// value for the desktop resource type reads "id:<slot>,slots:1".
constexpr char kAllocatedSlotVariable[] = "CTEST_RESOURCE_GROUP_0_DESKTOP";
constexpr char kIdField[] = "id:";

std::string SlotFolder(int slot)
{
    return std::string(kDesktopSlotsDir) + "/" + std::to_string(slot);
}

// The slot ctest allocated: -1 if it allocated none, -2 if what it gave
// names no slot this build has.
int AllocatedSlot()
{
    const char* value = std::getenv(kAllocatedSlotVariable);
    if (!value)
        return -1;
    const std::string allocation(value);
    const size_t at = allocation.find(kIdField);
    if (at == std::string::npos)
        return -2;
    // For "id:2,slots:1", at is 0 and start is 3, since sizeof also counts the closing zero; the
    // comma at 4 leaves "2" as the id. With no comma the length is npos, which takes the rest of
    // the string.
    const size_t start = at + sizeof kIdField - 1;
    const size_t comma = allocation.find(',', start);
    const std::string id = allocation.substr(start, comma == std::string::npos ? comma : comma - start);
    char* end = nullptr;
    const long slot = std::strtol(id.c_str(), &end, 10);
    // The field must be a number to its end: "2x" leaves end at the x and is turned down. A number
    // too big for a long comes back as a limit of the type, which the range check refuses.
    const bool whole = !id.empty() && *end == '\0';
    return whole && slot >= 0 && slot < kDesktopSlotCount ? static_cast<int>(slot) : -2;
}

} // namespace

DesktopSlot::~DesktopSlot()
{
    Release();
}

bool DesktopSlot::TryLock(int slot)
{
    const std::string folder = SlotFolder(slot);
    std::error_code error;
    // The error is not looked at, because without the folder the open below fails.
    std::filesystem::create_directories(folder, error);
    const int fd = open((folder + "/lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    // The lock goes with the descriptor, so a test that dies lets it go.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        close(fd);
        return false;
    }
    fd_ = fd;
    slot_ = slot;
    return true;
}

bool DesktopSlot::Acquire(std::chrono::milliseconds timeout)
{
    if (fd_ >= 0)
        return false;
    const int allocated = AllocatedSlot();
    if (allocated == -2) {
        problem_ = std::string(kAllocatedSlotVariable) + "=" + std::getenv(kAllocatedSlotVariable) +
                   " names none of the " + std::to_string(kDesktopSlotCount) + " slots";
        return false;
    }
    const bool taken = WaitUntil(
        [&] {
            if (allocated >= 0)
                return TryLock(allocated);
            // The first success must end the search: TryLock overwrites fd_ and slot_, so going on
            // would lose the descriptor of the lock already held.
            for (int slot = 0; slot < kDesktopSlotCount; ++slot)
                if (TryLock(slot))
                    return true;
            return false;
        },
        timeout);
    if (!taken)
        problem_ = allocated >= 0 ? SlotFolder(allocated) + " stayed locked"
                                  : "every slot in " + std::string(kDesktopSlotsDir) + " stayed locked";
    return taken;
}

void DesktopSlot::Release()
{
    if (fd_ < 0)
        return;
    flock(fd_, LOCK_UN);
    close(fd_);
    fd_ = -1;
    slot_ = -1;
}

std::string DesktopSlot::prefix() const
{
    return slot_ >= 0 ? SlotFolder(slot_) + "/wineprefix" : std::string();
}

bool DesktopSlot::ResetRegistry() const
{
    const std::filesystem::path templatePrefix = std::filesystem::path(kDesktopSlotsDir) / "template_wineprefix";
    std::error_code error;
    // Without a template there is nothing to put back, which counts as success as long as a slot
    // is held.
    if (slot_ < 0 || !std::filesystem::is_directory(templatePrefix, error))
        return slot_ >= 0;
    for (const auto& entry : std::filesystem::directory_iterator(templatePrefix, error)) {
        if (entry.path().extension() != ".reg")
            continue;
        // A new file, as Wine writes its own, never one shared with the
        // template through a link.
        const std::filesystem::path to = std::filesystem::path(prefix()) / entry.path().filename();
        // copy_file without options refuses a target that exists, so the old file has to go first.
        std::filesystem::remove(to, error);
        if (!std::filesystem::copy_file(entry.path(), to, error))
            return false;
    }
    return !error;
}

std::string DesktopSlot::Describe() const
{
    return slot_ >= 0 ? SlotFolder(slot_) : problem_;
}
