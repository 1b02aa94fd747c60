// How brellow.exe gets its picture, as a user meets it: from the command
// line in its different shapes, or from the open dialog, with a message first
// when the named file cannot be loaded.

#include "start_up_fixture.h"

#include <X11/keysym.h>

#include <algorithm>
#include <string>
#include <vector>

#include "build_locations.h"
#include "keyboard.h"
#include "picture_on_screen.h"
#include "plain_window.h"
#include "pointer.h"
#include "screen.h"
#include "test_picture.h"
#include "wait_until.h"

namespace {

// Stand for the picture's and the program's Windows paths in the command
// lines below.
constexpr char kPathMarker[] = "{path}";
constexpr char kProgramMarker[] = "{program}";

TEST_F(StartUpTest, MissingFileIsReportedThenTheOpenDialogShowsTheChosenPicture)
{
    const std::string missing = WindowsPathOf(workDir() + "/no_such_picture.bmp");
    ASSERT_FALSE(missing.empty());
    const std::string chosen = WriteTestPicture("chosen.bmp");
    ASSERT_FALSE(chosen.empty());
    ASSERT_NE(StartBrellow({missing}), nullptr);

    ExpectMessageThenOpenDialog(missing);
    ChooseInOpenDialog(chosen);
    ExpectPictureShown();
}

constexpr char kCannotLoad[] = "File specified cannot be loaded";

// Every picture is in the topmost band, where a window outside it can never
// rise above them: the message and the dialog of a copy started beside a
// picture (as two pictures started with Windows are) must be in it too.
// Wine maps every new window on top whatever its band, so the band is read
// as Windows keeps it, not off the screen.
TEST_F(StartUpTest, MessageAndOpenDialogComeUpInTheTopmostBand)
{
    const std::string shown = WriteTestPicture("shown.bmp");
    ASSERT_FALSE(shown.empty());
    ASSERT_NE(StartBrellow({shown}), nullptr);
    WindowState picture;
    ASSERT_TRUE(WaitForWindow(kBrellowWindowTitle, &picture)) << "the first picture is not shown";

    const std::string missing = WindowsPathOf(workDir() + "/no_such_picture.bmp");
    ASSERT_FALSE(missing.empty());
    ASSERT_NE(StartBrellow({missing}), nullptr);
    WindowState messageBox;
    ASSERT_TRUE(WaitForWindow(missing, &messageBox)) << "no message box captioned " << missing;
    EXPECT_TRUE(IsInTopmostBand(missing));
    PressKeyIn(messageBox, XK_Return);
    ASSERT_TRUE(WaitForNoWindow(missing)) << "the message box did not close";
    WindowState dialog;
    ASSERT_TRUE(WaitForWindow(kOpenDialogTitle, &dialog)) << "no open dialog after the message";
    EXPECT_TRUE(IsInTopmostBand(kOpenDialogTitle));
}

// A name typed in the dialog that names no file is the dialog's to answer:
// it says so itself and stays, for the user to type it again, and the
// program is given nothing it could fail to load.
TEST_F(StartUpTest, NameOfNoFileTypedInTheOpenDialogIsAskedForAgain)
{
    ASSERT_NE(StartBrellow({}), nullptr);
    WindowState dialog;
    ASSERT_TRUE(WaitForWindow(kOpenDialogTitle, &dialog)) << "no open dialog";
    ASSERT_TRUE(PointAt(dialog));
    ASSERT_TRUE(TypeText(display(), "no such picture.bmp"));
    ASSERT_TRUE(TapKey(display(), XK_Return));

    // Either the dialog's notice shows above the dialog, or the dialog went.
    std::vector<ShownDialogBox> boxes;
    const auto isOpenDialog = [](const ShownDialogBox& box) { return box.caption == kOpenDialogTitle; };
    ASSERT_TRUE(WaitUntil(
        [&] {
            return ReadDialogBoxes(&boxes) &&
                   (boxes.size() >= 2 || std::none_of(boxes.begin(), boxes.end(), isOpenDialog));
        },
        kReactionTimeout))
        << "the dialog neither answered nor closed";
    EXPECT_TRUE(std::any_of(boxes.begin(), boxes.end(), isOpenDialog)) << "the dialog took the name";
    for (const ShownDialogBox& box : boxes)
        EXPECT_TRUE(std::find(box.text.begin(), box.text.end(), kCannotLoad) == box.text.end())
            << "the program said \"" << kCannotLoad << "\" in a box captioned " << box.caption;
    WindowState window;
    EXPECT_FALSE(FindViewableWindow(display(), kBrellowWindowTitle, &window)) << "the program went on";
}

// The two ways to the blank picture: the dialog cancelled, and a system
// without the dialog library, where the program goes on as after a cancelled
// dialog instead of failing to start (the library is loaded only when the
// dialog is wanted).
struct BlankPictureCase {
    const char* name;
    bool withoutDialogLibrary;
};

const BlankPictureCase kBlankPictureCases[] = {
    {"OpenDialogCancelled", false},
    {"NoDialogLibrary", true},
};

class BlankPictureTest : public StartUpTest, public ::testing::WithParamInterface<BlankPictureCase> {};

TEST_P(BlankPictureTest, LeavesAnInvisibleRunningProgram)
{
    if (GetParam().withoutDialogLibrary)
        DisableWineDll("comdlg32");
    WineProgram* program = StartBrellow({});
    ASSERT_NE(program, nullptr);
    if (!GetParam().withoutDialogLibrary)
        CancelOpenDialog();

    WindowState window;
    ASSERT_TRUE(WaitForWindow(kBrellowWindowTitle, &window, kReactionTimeout)) << "no overlay window";
    ExpectBlankPictureAtHome(window);
    WindowState dialog;
    EXPECT_FALSE(FindViewableWindow(display(), kOpenDialogTitle, &dialog));
    EXPECT_TRUE(program->IsRunning());

    // Clicks go through it to whatever is beneath.
    PlainWindow beneath;
    ASSERT_TRUE(beneath.Create(display(), "Beneath", 150, 150, 200, 200, kBeneathColour, ButtonPressMask));
    XLowerWindow(display(), beneath.id());
    XSync(display(), False);
    EXPECT_TRUE(AreaIsColour(display(), kHomeX, kHomeY, kBlankPictureSize, kBlankPictureSize,
                             kBeneathColour));
    ASSERT_TRUE(Click(display(), kHomeX + kBlankPictureSize / 2, kHomeY + kBlankPictureSize / 2));
    EXPECT_TRUE(beneath.WaitForEvent(ButtonPress, nullptr)) << "the invisible window took the click";

    // Still running its message loop: another process can end it.
    ASSERT_TRUE(program->IsRunning());
    ASSERT_TRUE(RunHelper("send_destroy.exe", {}));
    EXPECT_TRUE(EndsWithExitCodeZero(program, kReactionTimeout));
}

INSTANTIATE_TEST_SUITE_P(StartUp, BlankPictureTest, ::testing::ValuesIn(kBlankPictureCases),
                         CaseName<BlankPictureCase>);

// How the program is started: with an exact process command line, or by
// Wine from a list of arguments, which it joins and quotes itself.
enum class StartedBy { ExactLine, WineArguments };

// A command line: for ExactLine the whole process command line after
// "brellow.exe"; for WineArguments the one argument, none if empty.
// kPathMarker stands for the picture's path.
struct CommandLineCase {
    const char* name;
    const char* tail;
    StartedBy startedBy = StartedBy::ExactLine;
};

std::string Replaced(const std::string& text, const std::string& marker, const std::string& value)
{
    std::string line = text;
    const size_t at = line.find(marker);
    if (at != std::string::npos)
        line.replace(at, marker.size(), value);
    return line;
}

class CommandLineTest : public StartUpTest, public ::testing::WithParamInterface<CommandLineCase> {
protected:
    WineProgram* StartCase(const std::string& path)
    {
        const std::string tail = Replaced(GetParam().tail, kPathMarker, path);
        StartOptions options;
        if (GetParam().startedBy == StartedBy::ExactLine)
            options.commandLine = "brellow.exe" + tail;
        else if (!tail.empty())
            options.args = {tail};
        return Start(kBrellowExe, options);
    }
};

class EmptyCommandLineTest : public CommandLineTest {};

TEST_P(EmptyCommandLineTest, GoesStraightToTheOpenDialog)
{
    const std::string chosen = WriteTestPicture("chosen.bmp");
    ASSERT_FALSE(chosen.empty());
    ASSERT_NE(StartCase(chosen), nullptr);
    // A message box would come first and hold the dialog back.
    ChooseInOpenDialog(chosen);
    ExpectPictureShown();
}

const CommandLineCase kEmptyCommandLines[] = {
    {"Nothing", ""},
    {"Blanks", "    "},
    {"TabsAndBlanks", " \t \t  "},
    {"NoArgumentsFromWine", "", StartedBy::WineArguments},
};

INSTANTIATE_TEST_SUITE_P(StartUp, EmptyCommandLineTest, ::testing::ValuesIn(kEmptyCommandLines),
                         CaseName<CommandLineCase>);

class PathCommandLineTest : public CommandLineTest {};

TEST_P(PathCommandLineTest, ShowsThePictureWithNoDialog)
{
    const std::string path = WriteTestPicture("My Pictures/test picture.bmp");
    ASSERT_FALSE(path.empty());
    ASSERT_NE(StartCase(path), nullptr);
    ExpectPictureShownWithNoDialog();
}

const CommandLineCase kPathCommandLines[] = {
    {"Quoted", " \"{path}\""},
    {"QuotedAfterBlanks", "  \t \"{path}\""},
    {"QuotedWithoutClosingQuote", " \"{path}"},
    {"QuotedThenMoreWords", " \"{path}\" more words"},
    // The first closing quote ends the path, not the last one.
    {"QuotedThenAnotherQuotedPath", " \"{path}\" \"C:\\other picture.bmp\""},
    {"UnquotedWithSpaces", " {path}"},
    // The way Wine itself passes a path holding spaces: in double quotes, as
    // a file dropped on the program's icon arrives on Windows.
    {"PathWithSpacesAsOneArgumentFromWine", "{path}", StartedBy::WineArguments},
};

INSTANTIATE_TEST_SUITE_P(StartUp, PathCommandLineTest, ::testing::ValuesIn(kPathCommandLines),
                         CaseName<CommandLineCase>);

// The program itself in a folder with a letter above 0x7F in its name (and a
// blank, where the name is quoted), named by its full path; {path} is a plain
// picture, the relative name one whose first letter is above 0x7F. Windows
// hands a program its command line in the system's ANSI code page, 1252 in
// the tests' locale, while Wine keeps file names on disk in UTF-8: each name
// is given both ways.
struct ProgramFolderCase {
    const char* name;
    const char* folderAnsi;
    const char* folderOnDisk;
    const char* line;
};

// The relative name of the first case, as Wine keeps it on disk.
constexpr char kRelativePictureOnDisk[] = "\xC3\xA9t\xC3\xA9.bmp";

const ProgramFolderCase kProgramFolderCases[] = {
    {"QuotedThenRelativeName", "Prog \xE9t\xE9", "Prog \xC3\xA9t\xC3\xA9", "\"{program}\" \xE9t\xE9.bmp"},
    {"QuotedThenNoBlank", "Prog \xE9t\xE9", "Prog \xC3\xA9t\xC3\xA9", "\"{program}\"{path}"},
    {"UnquotedWithoutBlank", "Prog\xE9t\xE9", "Prog\xC3\xA9t\xC3\xA9", "{program} {path}"},
};

class ProgramFolderAboveAsciiTest : public StartUpTest,
                                    public ::testing::WithParamInterface<ProgramFolderCase> {};

TEST_P(ProgramFolderAboveAsciiTest, ShowsThePictureWithNoDialog)
{
    const ProgramFolderCase& c = GetParam();
    const std::string copy = CopyOfBrellowIn(c.folderOnDisk);
    ASSERT_FALSE(copy.empty()) << "could not copy " << kBrellowExe;
    const std::string workFolder = WindowsPathOf(workDir());
    ASSERT_FALSE(workFolder.empty());
    const std::string path = WriteTestPicture("picture.bmp");
    ASSERT_FALSE(path.empty());
    ASSERT_FALSE(WriteFile(kRelativePictureOnDisk, TestPictureBmp()).empty());

    const std::string program = workFolder + "\\" + c.folderAnsi + "\\brellow.exe";
    const std::string line = Replaced(Replaced(c.line, kProgramMarker, program), kPathMarker, path);
    StartOptions options;
    options.commandLine = line;
    options.currentFolder = workDir();
    ASSERT_NE(Start(copy, options), nullptr);
    ExpectPictureShownWithNoDialog();
}

INSTANTIATE_TEST_SUITE_P(StartUp, ProgramFolderAboveAsciiTest, ::testing::ValuesIn(kProgramFolderCases),
                         CaseName<ProgramFolderCase>);

} // namespace
