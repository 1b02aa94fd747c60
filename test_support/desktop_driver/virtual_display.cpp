#include "virtual_display.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>

#include "wait_until.h"

namespace {

constexpr std::chrono::milliseconds kStartTimeout{20000};
constexpr std::chrono::milliseconds kConnectTimeout{10000};
constexpr int kReadBufferBytes = 32;

// Windows come and go while a test looks at them (a closing menu's window
// goes at any moment); a request about one that has just gone fails, and the
// default handler would end the test process. Every caller checks its call's
// result instead. The handler is Xlib's, one for the whole process, so this
// one covers every connection and every test.
int IgnoreXError(Display*, XErrorEvent*)
{
    return 0;
}

// The server writes the display number it chose, and a newline, to the descriptor
// named by -displayfd once it listens.
bool ReadDisplayNumber(int fd, std::string* number)
{
    const auto deadline = std::chrono::steady_clock::now() + kStartTimeout;
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd p = {fd, POLLIN, 0};
        const int waitMs = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                                deadline - std::chrono::steady_clock::now())
                                                .count());
        if (poll(&p, 1, waitMs > 0 ? waitMs : 0) <= 0)
            continue;
        char buffer[kReadBufferBytes];
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0)
            return false;
        for (ssize_t i = 0; i < n; ++i) {
            if (buffer[i] == '\n')
                return !number->empty();
            number->push_back(buffer[i]);
        }
    }
    return false;
}

} // namespace

Display* OpenDisplay(const char* name)
{
    XSetErrorHandler(IgnoreXError);
    return XOpenDisplay(name);
}

VirtualDisplay::~VirtualDisplay()
{
    Stop();
}

bool VirtualDisplay::Start()
{
    const std::string screen = std::to_string(kDisplayWidth) + "x" + std::to_string(kDisplayHeight) + "x24";
    return StartServer({"Xvfb", "-screen", "0", screen, "-noreset", "-nolisten", "tcp"});
}

bool VirtualDisplay::StartServer(const std::vector<std::string>& argv)
{
    if (display_ || argv.empty())
        return false;
    int fds[2];
    if (pipe(fds) != 0)
        return false;
    std::vector<std::string> command = argv;
    command.insert(command.begin() + 1, {"-displayfd", std::to_string(fds[1])});
    // Its notes about display numbers already taken are not the test's business.
    const int quiet = open("/dev/null", O_WRONLY);
    const bool started = server_.Start(command, {}, fds[1], quiet, quiet);
    close(fds[1]);
    if (quiet >= 0)
        close(quiet);
    std::string number;
    const bool announced = started && ReadDisplayNumber(fds[0], &number);
    close(fds[0]);
    if (!announced) {
        server_.Stop();
        return false;
    }
    name_ = ":" + number;
    WaitUntil([this] { return (display_ = OpenDisplay(name_.c_str())) != nullptr; }, kConnectTimeout);
    if (!display_) {
        server_.Stop();
        return false;
    }
    return true;
}

void VirtualDisplay::Stop()
{
    if (display_) {
        XCloseDisplay(display_);
        display_ = nullptr;
    }
    server_.Stop();
    name_.clear();
}

Window VirtualDisplay::root() const
{
    return display_ ? DefaultRootWindow(display_) : 0;
}

bool VirtualDisplay::PaintRoot(uint32_t rgb)
{
    if (!display_)
        return false;
    // A 24-bit TrueColor screen: the pixel value is the colour itself.
    XSetWindowBackground(display_, root(), rgb);
    XClearWindow(display_, root());
    XSync(display_, False);
    return true;
}
