// The first paint of a large picture, watched on the screen from the moment
// its window is mapped: inside the window only the picture's own pixels and
// the desktop behind its see-through ones ever show, never a background the
// window was cleared to before the picture came.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <sys/ipc.h>
#include <sys/shm.h>

#include "bmp_writer.h"
// GoogleTest before Xlib, whose macros (None, Bool) would clash with it.
#include "desktop_test_fixture.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>

#include "test_picture.h"
#include "virtual_display.h"

namespace {

using Clock = std::chrono::steady_clock;

// Large enough that clearing the window takes a visible while.
constexpr int kLargeSide = 4096;
constexpr std::chrono::milliseconds kPollEvery{5};
// How long the window is still watched once the picture showed whole.
constexpr std::chrono::milliseconds kWatchAfterShown{1500};
constexpr unsigned long kAllPlanes = ~0UL;
constexpr uint32_t kRgbMask = 0x00FFFFFF;
constexpr int kBytesPerScreenPixel = 4;

// Never white and never the root's colour: blue is fixed at 0x40.
uint32_t LargePictureColour(int x, int yFromTop)
{
    return static_cast<uint32_t>(x & 0xFF) << 16 | static_cast<uint32_t>(yFromTop & 0xFF) << 8 | 0x40u;
}

std::vector<uint8_t> LargePictureBmp()
{
    BmpLayout layout;
    layout.width = kLargeSide;
    layout.height = kLargeSide;
    layout.rowsWritten = 0;
    std::vector<uint8_t> bytes = MakeBmp(layout);
    bytes.reserve(bytes.size() + static_cast<size_t>(kLargeSide) * kLargeSide * 3);
    for (int k = 0; k < kLargeSide; ++k) {
        const int yFromTop = kLargeSide - 1 - k; // the file's rows run bottom up
        for (int x = 0; x < kLargeSide; ++x) {
            const uint32_t c = LargePictureColour(x, yFromTop);
            bytes.push_back(static_cast<uint8_t>(c));
            bytes.push_back(static_cast<uint8_t>(c >> 8));
            bytes.push_back(static_cast<uint8_t>(c >> 16));
        }
    }
    return bytes;
}

// What one look at the window's part of the screen found.
struct Look {
    bool read = false;
    bool wholePicture = false;
    int foreign = 0; // pixels neither the picture's nor the root's
    std::string first;
};

// The window's part of the screen read into shared memory, which keeps a
// look short enough to repeat every few milliseconds.
class ScreenReader {
public:
    ScreenReader(Display* display, int width, int height) : display_(display)
    {
        if (!XShmQueryExtension(display))
            return;
        image_ = XShmCreateImage(display, DefaultVisual(display, DefaultScreen(display)),
                                 static_cast<unsigned>(DefaultDepth(display, DefaultScreen(display))), ZPixmap,
                                 nullptr, &segment_, static_cast<unsigned>(width), static_cast<unsigned>(height));
        if (!image_)
            return;
        segment_.shmid = shmget(IPC_PRIVATE, static_cast<size_t>(image_->bytes_per_line) * image_->height,
                                IPC_CREAT | 0600);
        if (segment_.shmid < 0)
            return;
        segment_.shmaddr = image_->data = static_cast<char*>(shmat(segment_.shmid, nullptr, 0));
        segment_.readOnly = False;
        attached_ = segment_.shmaddr != reinterpret_cast<char*>(-1) && XShmAttach(display, &segment_);
        XSync(display, False);
        // Gone once both sides let go.
        shmctl(segment_.shmid, IPC_RMID, nullptr);
    }
    ~ScreenReader()
    {
        if (attached_)
            XShmDetach(display_, &segment_);
        if (segment_.shmaddr && segment_.shmaddr != reinterpret_cast<char*>(-1))
            shmdt(segment_.shmaddr);
        if (image_) {
            image_->data = nullptr;
            XDestroyImage(image_);
        }
    }
    ScreenReader(const ScreenReader&) = delete;
    ScreenReader& operator=(const ScreenReader&) = delete;

    // Null if the screen could not be read.
    const XImage* Read(int x, int y)
    {
        return attached_ && XShmGetImage(display_, DefaultRootWindow(display_), image_, x, y, kAllPlanes)
                   ? image_
                   : nullptr;
    }

private:
    Display* display_;
    XImage* image_ = nullptr;
    XShmSegmentInfo segment_ = {};
    bool attached_ = false;
};

// The picture as the window's part of the screen should show it, rows top
// first.
std::vector<uint32_t> ExpectedScreen(int width, int height)
{
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels[static_cast<size_t>(y * width + x)] = LargePictureColour(x, y);
    return pixels;
}

Look LookAtWindow(ScreenReader& reader, const std::vector<uint32_t>& expected, int width, int height)
{
    Look look;
    const XImage* image = reader.Read(kHomeX, kHomeY);
    if (!image || image->bits_per_pixel != kBytesPerScreenPixel * 8)
        return look;
    look.read = true;
    look.wholePicture = true;
    const size_t rowBytes = static_cast<size_t>(width) * kBytesPerScreenPixel;
    for (int y = 0; y < height; ++y) {
        const char* rowData = image->data + y * image->bytes_per_line;
        const uint32_t* wanted = expected.data() + static_cast<size_t>(y) * static_cast<size_t>(width);
        // A row that is the picture's, byte for byte, needs no closer look.
        if (std::memcmp(rowData, wanted, rowBytes) == 0)
            continue;
        const auto* row = reinterpret_cast<const uint32_t*>(rowData);
        for (int x = 0; x < width; ++x) {
            const uint32_t seen = row[x] & kRgbMask;
            if (seen == wanted[x])
                continue;
            look.wholePicture = false;
            if (seen != kRootColour && look.foreign++ == 0) {
                std::ostringstream out;
                out << "(" << x << ", " << y << ") of the window is 0x" << std::hex << seen;
                look.first = out.str();
            }
        }
    }
    return look;
}

// Watches the screen every few milliseconds, so no other test's load may slow
// it.
class FirstPaintRunAloneTest : public DesktopTest {};

TEST_F(FirstPaintRunAloneTest, LargePictureNeverShowsABackgroundBeforeItsPixels)
{
    const std::string path = WriteFile("large.bmp", LargePictureBmp());
    ASSERT_FALSE(path.empty());
    const std::string windowsPath = WindowsPathOf(path);
    ASSERT_FALSE(windowsPath.empty());
    ASSERT_NE(StartBrellow({windowsPath}), nullptr);

    // The window's part of the screen: from its corner to the screen's edges.
    const int width = std::min(kLargeSide, kDisplayWidth - kHomeX);
    const int height = std::min(kLargeSide, kDisplayHeight - kHomeY);
    const std::vector<uint32_t> expected = ExpectedScreen(width, height);
    ScreenReader reader(display(), width, height);
    const auto giveUp = Clock::now() + kWindowTimeout;
    WindowState window;
    bool mapped = false;
    auto nextPoll = Clock::now();
    while (!mapped && Clock::now() < giveUp) {
        mapped = FindViewableWindow(display(), kBrellowWindowTitle, &window);
        nextPoll += kPollEvery;
        std::this_thread::sleep_until(nextPoll);
    }
    ASSERT_TRUE(mapped) << "no window appeared";

    int looks = 0;
    int foreignLooks = 0;
    std::string firstForeign;
    Clock::time_point shownAt{};
    bool shown = false;
    const auto watchFrom = Clock::now();
    nextPoll = watchFrom;
    while (Clock::now() < giveUp && (!shown || Clock::now() < shownAt + kWatchAfterShown)) {
        const Look look = LookAtWindow(reader, expected, width, height);
        ASSERT_TRUE(look.read) << "the screen could not be read";
        ++looks;
        if (look.foreign > 0 && foreignLooks++ == 0)
            firstForeign = look.first + " on look " + std::to_string(looks) + ", " +
                           std::to_string(look.foreign) + " such pixels";
        if (look.wholePicture && !shown) {
            shown = true;
            shownAt = Clock::now();
        }
        nextPoll = std::max(nextPoll + kPollEvery, Clock::now());
        std::this_thread::sleep_until(nextPoll);
    }
    const auto watchedMs = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - watchFrom).count();
    RecordProperty("looks", looks);
    RecordProperty("watched_ms", static_cast<int>(watchedMs));
    EXPECT_TRUE(shown) << "the picture never showed whole";
    EXPECT_EQ(foreignLooks, 0) << foreignLooks << " of " << looks << " looks saw a pixel foreign to the "
                               << "picture and the desktop; the first: " << firstForeign;
}

} // namespace
