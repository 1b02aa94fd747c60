/*
 * Drives the program's start-up through X key presses and windows, and checks what then shows on
 * the screen. Steps report through GoogleTest assertions: a failed ASSERT leaves only the method
 * it stands in, so a caller goes on unless it checks for the failure itself. Dialog box captions,
 * text and topmost state come instead from a helper run under Wine, whose output goes through a
 * file in the working folder.
 */
#include "start_up_fixture.h"

#include <X11/keysym.h>

#include <filesystem>
#include <sstream>
#include <system_error>

#include "build_locations.h"
#include "keyboard.h"
#include "test_files.h"
#include "picture_on_screen.h"
#include "test_picture.h"
#include "wait_until.h"

std::string StartUpTest::CopyOfBrellowIn(const std::string& folder)
{
    const std::filesystem::path copy = std::filesystem::path(workDir()) / folder / "brellow.exe";
    std::error_code error;
    // An existing folder is no error here. The copy is tried only if this succeeded, and copy_file
    // without options fails when the target exists, so a second copy into the same folder returns
    // an empty string.
    std::filesystem::create_directories(copy.parent_path(), error);
    const bool copied = !error && std::filesystem::copy_file(kBrellowExe, copy, error);
    return copied ? copy.string() : std::string();
}

void StartUpTest::ExpectPictureShown()
{
    WindowState window;
    ASSERT_TRUE(WaitForWindow(kBrellowWindowTitle, &window)) << "the picture is not shown";
    ExpectTestPictureAtHome(window);
}

void StartUpTest::ExpectBlankPictureAtHome(const WindowState& window)
{
    EXPECT_EQ(window.x, kHomeX);
    EXPECT_EQ(window.y, kHomeY);
    EXPECT_EQ(window.width, kBlankPictureSize);
    EXPECT_EQ(window.height, kBlankPictureSize);
    // An empty shape leaves the window mapped with no pixels of its own, so its position and size
    // can be right while nothing of it is drawn.
    EXPECT_TRUE(WaitUntil([&] { return ShapeIsEmpty(display(), window.id); }, kReactionTimeout))
        << "the blank window is not see-through";
    // The area takes in a one-pixel frame around the window: 102 by 102 for a side of 100.
    EXPECT_TRUE(AreaIsColour(display(), kHomeX - 1, kHomeY - 1, kBlankPictureSize + 2, kBlankPictureSize + 2,
                             kRootColour))
        << "the blank picture shows on screen";
}

void StartUpTest::ExpectPictureShownWithNoDialog()
{
    ExpectPictureShown();
    // Looked for only once the picture is up, so a dialog that came and went before that is not
    // noticed.
    WindowState dialog;
    EXPECT_FALSE(FindViewableWindow(display(), kOpenDialogTitle, &dialog));
}

void StartUpTest::PressKeyIn(const WindowState& window, KeySym key)
{
    ASSERT_TRUE(PointAt(window));
    ASSERT_TRUE(TapKey(display(), key));
}

void StartUpTest::ChooseInOpenDialog(const std::string& windowsPath)
{
    WindowState dialog;
    ASSERT_TRUE(WaitForWindow(kOpenDialogTitle, &dialog)) << "no open dialog";
    ASSERT_TRUE(PointAt(dialog));
    ASSERT_TRUE(TypeText(display(), windowsPath));
    ASSERT_TRUE(TapKey(display(), XK_Return));
    ASSERT_TRUE(WaitForNoWindow(kOpenDialogTitle)) << "the dialog did not take " << windowsPath;
}

void StartUpTest::CancelOpenDialog()
{
    WindowState dialog;
    ASSERT_TRUE(WaitForWindow(kOpenDialogTitle, &dialog)) << "no open dialog";
    PressKeyIn(dialog, XK_Escape);
    ASSERT_TRUE(WaitForNoWindow(kOpenDialogTitle)) << "the dialog is still open";
}

namespace {

// dialog_boxes.exe's exit code when no dialog box is shown.
constexpr int kNoDialogBoxShown = 1;

} // namespace

bool StartUpTest::ReadDialogBoxes(std::vector<ShownDialogBox>* boxes)
{
    StartOptions options;
    options.stdoutPath = workDir() + "/dialog_boxes.txt";
    WineProgram* helper = Start(HelperPath("dialog_boxes.exe"), options);
    int exitCode = -1;
    std::string listing;
    // The listing is read only after the helper has ended, so it is whole. Exit code 1 still
    // counts as success and gives an empty list; on failure boxes keeps what it held.
    if (!helper || !helper->WaitForExit(kHelperTimeout, &exitCode) ||
        (exitCode != 0 && exitCode != kNoDialogBoxShown) || !ReadWholeFile(options.stdoutPath.c_str(), &listing))
        return false;
    // "dialog<TAB>handle<TAB>caption", then its "topmost" and "text" lines.
    boxes->clear();
    std::istringstream lines(listing);
    std::string line;
    while (std::getline(lines, line)) {
        // A line with no tab becomes all kind, with an empty value.
        const size_t tab = line.find('\t');
        const std::string kind = line.substr(0, tab);
        const std::string value = tab == std::string::npos ? std::string() : line.substr(tab + 1);
        // The value still holds the handle: from "12<TAB>Open" the caption is "Open". With no
        // second tab, npos + 1 wraps to 0 and the whole value is the caption.
        if (kind == "dialog")
            boxes->push_back({value.substr(value.find('\t') + 1), false, {}});
        else if (kind == "topmost" && !boxes->empty())
            boxes->back().topmost = value == "yes";
        else if (kind == "text" && !boxes->empty())
            boxes->back().text.push_back(value);
    }
    return true;
}

::testing::AssertionResult StartUpTest::IsInTopmostBand(const std::string& caption)
{
    std::vector<ShownDialogBox> boxes;
    if (!ReadDialogBoxes(&boxes))
        return ::testing::AssertionFailure() << "the dialog boxes could not be read";
    // The first box with this caption decides; later ones of the same caption are not looked at.
    for (const ShownDialogBox& box : boxes)
        if (box.caption == caption)
            return box.topmost ? ::testing::AssertionSuccess()
                               : ::testing::AssertionFailure() << "\"" << caption << "\" is below the pictures";
    return ::testing::AssertionFailure() << "no dialog box captioned \"" << caption << "\"";
}

void StartUpTest::ExpectMessageThenOpenDialog(const std::string& caption)
{
    WindowState messageBox;
    ASSERT_TRUE(WaitForWindow(caption, &messageBox)) << "no message box captioned " << caption;
    WindowState other;
    // Checked while the message box is still unanswered, since answering it is what brings the
    // open dialog.
    EXPECT_FALSE(FindViewableWindow(display(), kOpenDialogTitle, &other)) << "the dialog came with the message";
    EXPECT_FALSE(FindViewableWindow(display(), kBrellowWindowTitle, &other));

    PressKeyIn(messageBox, XK_Return);
    ASSERT_TRUE(WaitForNoWindow(caption)) << "the message box did not close";
    WindowState dialog;
    ASSERT_TRUE(WaitForWindow(kOpenDialogTitle, &dialog)) << "no open dialog after the message";
}
