#include "desktop_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "wait_until.h"

DesktopLock::~DesktopLock()
{
    Release();
}

bool DesktopLock::Acquire(const std::string& path, std::chrono::milliseconds timeout)
{
    if (fd_ >= 0)
        return false;
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    // The lock goes with the descriptor, so a test that dies lets it go.
    if (!WaitUntil([fd] { return flock(fd, LOCK_EX | LOCK_NB) == 0; }, timeout)) {
        close(fd);
        return false;
    }
    fd_ = fd;
    return true;
}

void DesktopLock::Release()
{
    if (fd_ < 0)
        return;
    flock(fd_, LOCK_UN);
    close(fd_);
    fd_ = -1;
}
