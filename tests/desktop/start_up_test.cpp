// How brellow.exe gets its picture, as a user meets it: from the command
// line in its different shapes, or from the open dialog, with a message first
// when the named file cannot be loaded.

#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <string>

#include "desktop_test_fixture.h"
#include "keyboard.h"
#include "picture_on_screen.h"
#include "plain_window.h"
#include "pointer.h"
#include "screen.h"
#include "test_picture.h"
#include "wait_until.h"

namespace {

constexpr int kBlankPictureSize = 100;
// Stands for the picture's Windows path in the command lines below.
constexpr char kPathMarker[] = "{path}";

class StartUpTest : public DesktopTest {
protected:
    void ExpectPictureShown()
    {
        WindowState window;
        ASSERT_TRUE(WaitForWindow(kBrellowWindowTitle, &window)) << "the picture is not shown";
        ExpectTestPictureAtHome(window);
    }

    // Keys go to the window under the pointer.
    void PressKeyIn(const WindowState& window, KeySym key)
    {
        ASSERT_TRUE(PointAt(window));
        ASSERT_TRUE(TapKey(display(), key));
    }

    void ChooseInOpenDialog(const std::string& windowsPath)
    {
        WindowState dialog;
        ASSERT_TRUE(WaitForWindow(kOpenDialogTitle, &dialog)) << "no open dialog";
        ASSERT_TRUE(PointAt(dialog));
        ASSERT_TRUE(TypeText(display(), windowsPath));
        ASSERT_TRUE(TapKey(display(), XK_Return));
        ASSERT_TRUE(WaitForNoWindow(kOpenDialogTitle)) << "the dialog did not take " << windowsPath;
    }

    void CancelOpenDialog()
    {
        WindowState dialog;
        ASSERT_TRUE(WaitForWindow(kOpenDialogTitle, &dialog)) << "no open dialog";
        PressKeyIn(dialog, XK_Escape);
        ASSERT_TRUE(WaitForNoWindow(kOpenDialogTitle)) << "the dialog is still open";
    }
};

TEST_F(StartUpTest, MissingFileIsReportedThenTheOpenDialogShowsTheChosenPicture)
{
    const std::string missing = WindowsPathOf(workDir() + "/no_such_picture.bmp");
    ASSERT_FALSE(missing.empty());
    const std::string chosen = WriteTestPicture("chosen.bmp");
    ASSERT_FALSE(chosen.empty());
    ASSERT_NE(StartBrellow({missing}), nullptr);

    WindowState messageBox;
    ASSERT_TRUE(WaitForWindow(missing, &messageBox)) << "no message box captioned " << missing;
    WindowState other;
    EXPECT_FALSE(FindViewableWindow(display(), kOpenDialogTitle, &other)) << "the dialog came with the message";
    EXPECT_FALSE(FindViewableWindow(display(), kBrellowWindowTitle, &other));

    PressKeyIn(messageBox, XK_Return);
    ASSERT_TRUE(WaitForNoWindow(missing)) << "the message box did not close";
    ChooseInOpenDialog(chosen);
    ExpectPictureShown();
}

TEST_F(StartUpTest, CancellingTheOpenDialogLeavesAnInvisibleRunningProgram)
{
    WineProgram* program = StartBrellow({});
    ASSERT_NE(program, nullptr);
    CancelOpenDialog();

    // The blank picture: a window of 100 by 100, shown, that shows nothing.
    WindowState window;
    ASSERT_TRUE(WaitForWindow(kBrellowWindowTitle, &window, kReactionTimeout))
        << "no overlay window after cancelling";
    EXPECT_TRUE(WaitUntil([&] { return ShapeIsEmpty(display(), window.id); }, kReactionTimeout))
        << "the blank window is not see-through";
    EXPECT_EQ(window.x, kHomeX);
    EXPECT_EQ(window.y, kHomeY);
    EXPECT_EQ(window.width, kBlankPictureSize);
    EXPECT_EQ(window.height, kBlankPictureSize);
    EXPECT_TRUE(program->IsRunning());
    EXPECT_TRUE(AreaIsColour(display(), kHomeX - 1, kHomeY - 1, kBlankPictureSize + 2,
                             kBlankPictureSize + 2, kRootColour))
        << "the blank picture shows on screen";

    // Clicks go through it to whatever is beneath.
    PlainWindow beneath;
    ASSERT_TRUE(beneath.Create(display(), "Beneath", 150, 150, 200, 200, kBeneathColour, ButtonPressMask));
    XLowerWindow(display(), beneath.id());
    XSync(display(), False);
    EXPECT_TRUE(AreaIsColour(display(), kHomeX, kHomeY, kBlankPictureSize, kBlankPictureSize,
                             kBeneathColour));
    ASSERT_TRUE(MovePointer(display(), kHomeX + kBlankPictureSize / 2, kHomeY + kBlankPictureSize / 2));
    ASSERT_TRUE(PressButton(display(), kLeftButton));
    ASSERT_TRUE(ReleaseButton(display(), kLeftButton));
    EXPECT_TRUE(beneath.WaitForEvent(ButtonPress, nullptr)) << "the invisible window took the click";

    // Still running its message loop: another process can end it.
    EXPECT_TRUE(program->IsRunning());
    ASSERT_TRUE(RunHelper("send_destroy.exe", {}));
    int exitCode = -1;
    ASSERT_TRUE(program->WaitForExit(kReactionTimeout, &exitCode));
    EXPECT_EQ(exitCode, 0);
}

// A command line, as the whole process command line after "brellow.exe";
// kPathMarker stands for the picture's path.
struct CommandLineCase {
    const char* name;
    const char* tail;
};

std::string WithPath(const std::string& tail, const std::string& path)
{
    std::string line = tail;
    const size_t at = line.find(kPathMarker);
    if (at != std::string::npos)
        line.replace(at, std::string(kPathMarker).size(), path);
    return line;
}

std::string CaseName(const ::testing::TestParamInfo<CommandLineCase>& info)
{
    return info.param.name;
}

class EmptyCommandLineTest : public StartUpTest, public ::testing::WithParamInterface<CommandLineCase> {};

TEST_P(EmptyCommandLineTest, GoesStraightToTheOpenDialog)
{
    const std::string chosen = WriteTestPicture("chosen.bmp");
    ASSERT_FALSE(chosen.empty());
    ASSERT_NE(StartBrellowWithCommandLine(GetParam().tail), nullptr);
    // A message box would come first and hold the dialog back.
    ChooseInOpenDialog(chosen);
    ExpectPictureShown();
}

const CommandLineCase kEmptyCommandLines[] = {
    {"Nothing", ""},
    {"Blanks", "    "},
    {"TabsAndBlanks", " \t \t  "},
};

INSTANTIATE_TEST_SUITE_P(StartUp, EmptyCommandLineTest, ::testing::ValuesIn(kEmptyCommandLines), CaseName);

TEST_F(StartUpTest, NoArgumentsFromWineGoStraightToTheOpenDialog)
{
    const std::string chosen = WriteTestPicture("chosen.bmp");
    ASSERT_FALSE(chosen.empty());
    ASSERT_NE(StartBrellow({}), nullptr);
    ChooseInOpenDialog(chosen);
    ExpectPictureShown();
}

class PathCommandLineTest : public StartUpTest, public ::testing::WithParamInterface<CommandLineCase> {};

TEST_P(PathCommandLineTest, ShowsThePictureWithNoDialog)
{
    const std::string path = WriteTestPicture("My Pictures/test picture.bmp");
    ASSERT_FALSE(path.empty());
    ASSERT_NE(StartBrellowWithCommandLine(WithPath(GetParam().tail, path)), nullptr);
    ExpectPictureShown();
    WindowState dialog;
    EXPECT_FALSE(FindViewableWindow(display(), kOpenDialogTitle, &dialog));
}

const CommandLineCase kPathCommandLines[] = {
    {"Quoted", " \"{path}\""},
    {"QuotedAfterBlanks", "  \t \"{path}\""},
    {"QuotedWithoutClosingQuote", " \"{path}"},
    {"QuotedThenMoreWords", " \"{path}\" more words"},
    {"UnquotedWithSpaces", " {path}"},
};

INSTANTIATE_TEST_SUITE_P(StartUp, PathCommandLineTest, ::testing::ValuesIn(kPathCommandLines), CaseName);

// The way Wine itself passes a path holding spaces: in double quotes, as a
// file dropped on the program's icon arrives on Windows.
TEST_F(StartUpTest, PathWithSpacesAsOneArgumentShowsThePicture)
{
    const std::string path = WriteTestPicture("My Pictures/test picture.bmp");
    ASSERT_FALSE(path.empty());
    ASSERT_NE(StartBrellow({path}), nullptr);
    ExpectPictureShown();
}

} // namespace
