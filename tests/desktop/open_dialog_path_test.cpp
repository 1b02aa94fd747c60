// Files chosen in the open dialog the way a user chooses them: the dialog
// opens in the program's current folder, the user types the file's name and
// presses Enter. The folders have Japanese names, three bytes a letter in
// UTF-8, the program's code page, so a path of far fewer letters than
// MAX_PATH can take more than 512 bytes. A picture there shows; a file there
// that is no picture is reported, and the program goes on with the blank
// picture instead of asking again.

#include "start_up_fixture.h"

#include <X11/keysym.h>

#include <cstdint>
#include <string>
#include <vector>

#include "build_locations.h"
#include "picture_on_screen.h"
#include "screen.h"
#include "test_picture.h"
#include "wait_until.h"

namespace {

// Ten letters, thirty bytes in UTF-8.
constexpr char kFolderName[] = "写真と絵のフォルダー";
constexpr char kPictureName[] = "picture.bmp";
constexpr char kNotAPictureName[] = "broken.bmp";
// The dialog's buffer once took no more, which a longer path overflowed.
constexpr size_t kOldDialogPathBytes = 512;
// MAX_PATH, its terminating nul included: the longest path the dialog takes.
constexpr size_t kMaxPathLetters = 260;

// Too short for any BMP header.
const std::vector<uint8_t> kNotAPicture = {'n', 'o', 't', ' ', 'a', ' ', 'B', 'M', 'P'};

struct DialogFolderCase {
    const char* name;
    int depth; // kFolderName nested this many times in the working folder
    // Whether the chosen file's full path takes more than 512 bytes in
    // UTF-8; checked, so that the case is what it says.
    bool overOldBuffer;
};

const DialogFolderCase kDialogFolderCases[] = {
    {"ShortJapanesePath", 2, false},
    {"JapanesePathOver512Bytes", 17, true},
};

// Letters of UTF-8 text: every byte but the continuation bytes.
size_t Letters(const std::string& text)
{
    size_t letters = 0;
    for (const char byte : text)
        letters += (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
    return letters;
}

class OpenDialogPathTest : public StartUpTest, public ::testing::WithParamInterface<DialogFolderCase> {
protected:
    // The case's folder, relative to the working folder.
    static std::string Folder()
    {
        std::string folder;
        for (int i = 0; i < GetParam().depth; ++i)
            folder += (i == 0 ? "" : "/") + std::string(kFolderName);
        return folder;
    }

    // Writes bytes as fileName in the case's folder and starts the program
    // there with an empty command line; windowsPath gets the file's full
    // path as the dialog hands it back.
    void StartInCaseFolder(const std::string& fileName, const std::vector<uint8_t>& bytes,
                           std::string* windowsPath)
    {
        const std::string file = WriteFile(Folder() + "/" + fileName, bytes);
        ASSERT_FALSE(file.empty());
        *windowsPath = WindowsPathOf(file);
        ASSERT_FALSE(windowsPath->empty());
        ASSERT_EQ(windowsPath->size() > kOldDialogPathBytes, GetParam().overOldBuffer)
            << windowsPath->size() << " bytes: " << *windowsPath;
        ASSERT_LT(Letters(*windowsPath), kMaxPathLetters) << *windowsPath;
        StartOptions options;
        options.commandLine = "brellow.exe";
        options.utf8 = true;
        options.currentFolder = workDir() + "/" + Folder();
        ASSERT_NE(Start(kBrellowExe, options), nullptr);
    }
};

TEST_P(OpenDialogPathTest, PictureChosenByNameShows)
{
    std::string path;
    StartInCaseFolder(kPictureName, TestPictureBmp(), &path);
    if (HasFatalFailure())
        return;
    ChooseInOpenDialog(kPictureName);
    if (HasFatalFailure())
        return;
    ExpectPictureShownWithNoDialog();
}

TEST_P(OpenDialogPathTest, FileThatIsNoPictureIsReportedThenTheBlankPictureShows)
{
    std::string path;
    StartInCaseFolder(kNotAPictureName, kNotAPicture, &path);
    if (HasFatalFailure())
        return;
    ChooseInOpenDialog(kNotAPictureName);
    if (HasFatalFailure())
        return;

    WindowState messageBox;
    ASSERT_TRUE(WaitForWindow(path, &messageBox)) << "no message box captioned " << path;
    WindowState window;
    EXPECT_FALSE(FindViewableWindow(display(), kBrellowWindowTitle, &window)) << "the window came with the message";
    PressKeyIn(messageBox, XK_Return);
    ASSERT_TRUE(WaitForNoWindow(path)) << "the message box did not close";

    // The window is made once the choosing is over: a second dialog would
    // come before it, and hold it back.
    WindowState dialog;
    ASSERT_TRUE(WaitUntil(
        [&] {
            return FindViewableWindow(display(), kBrellowWindowTitle, &window) ||
                   FindViewableWindow(display(), kOpenDialogTitle, &dialog);
        },
        kReactionTimeout))
        << "neither the window nor a dialog after the message";
    ASSERT_FALSE(FindViewableWindow(display(), kOpenDialogTitle, &dialog)) << "the dialog was shown again";
    ASSERT_TRUE(FindViewableWindow(display(), kBrellowWindowTitle, &window));

    ExpectBlankPictureAtHome(window);
}

INSTANTIATE_TEST_SUITE_P(StartUp, OpenDialogPathTest, ::testing::ValuesIn(kDialogFolderCases),
                         CaseName<DialogFolderCase>);

} // namespace
