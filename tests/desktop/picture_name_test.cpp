// Pictures named in letters above ASCII: named on the command line relative
// to the current folder or by their full path, each opens with no message
// or dialog, and a file of that name that is no picture is named letter for
// letter as the caption of the message about it.
//
// Windows hands a program its command line in the system's ANSI code page,
// 1252 in the tests' locale, while Wine keeps file names on disk in UTF-8.
// Letters outside that code page are handed over in Unicode, and reach the
// program whole because it runs in UTF-8.

#include "start_up_fixture.h"

#include <initializer_list>
#include <string>
#include <vector>

#include "build_locations.h"
#include "screen.h"
#include "test_picture.h"

namespace {

// A file that is no picture: too short for any BMP header.
const std::vector<uint8_t> kNotAPicture = {'n', 'o', 't', ' ', 'a', ' ', 'B', 'M', 'P'};

struct PictureName {
    const char* name;
    // The name as the command line carries it: in code page 1252, or in
    // UTF-8 handed over in Unicode.
    const char* given;
    bool unicode;
    // As Wine keeps it on disk and the message shows it.
    const char* onDisk;
    // In double quotes on the command line; a name without them starts right
    // after the blank that follows the program's name.
    bool quoted;
};

const PictureName kPictureNames[] = {
    // A first letter above 0x7F, at both ends of that range.
    {"E9", "\xE9t\xE9.bmp", false, "\xC3\xA9t\xC3\xA9.bmp", false},
    {"80", "\x80uro.bmp", false, "\xE2\x82\xACuro.bmp", false},
    {"FF", "\xFF.bmp", false, "\xC3\xBF.bmp", false},
    // Three scripts and an emoji beyond the Basic Multilingual Plane, which
    // UTF-16 carries as a surrogate pair; none of them is in code page 1252.
    {"Hebrew", "תמונה.bmp", true, "תמונה.bmp", true},
    {"Japanese", "写真の猫.bmp", true, "写真の猫.bmp", true},
    {"Greek", "εικόνα.bmp", true, "εικόνα.bmp", true},
    {"Emoji", "🌵 cactus.bmp", true, "🌵 cactus.bmp", true},
};

enum class Naming { RelativeToCurrentFolder, FullPath };

struct PictureNameCase {
    std::string name;
    PictureName picture;
    Naming naming;
};

// Every name, each named every way asked for.
std::vector<PictureNameCase> Cases(std::initializer_list<Naming> namings)
{
    std::vector<PictureNameCase> cases;
    for (const PictureName& picture : kPictureNames) {
        for (Naming naming : namings) {
            std::string name = picture.name;
            if (namings.size() > 1)
                name += naming == Naming::RelativeToCurrentFolder ? "Relative" : "FullPath";
            cases.push_back({name, picture, naming});
        }
    }
    return cases;
}

// The working folder is the program's current folder.
class PictureNameTest : public StartUpTest, public ::testing::WithParamInterface<PictureNameCase> {
protected:
    // The name of the case's file as the command line gives it, and as the
    // screen shows it; false if the working folder has no Windows path.
    bool Names(std::string* given, std::string* shown)
    {
        const PictureName& picture = GetParam().picture;
        *given = picture.given;
        *shown = picture.onDisk;
        if (GetParam().naming == Naming::RelativeToCurrentFolder)
            return true;
        const std::string folder = WindowsPathOf(workDir());
        *given = folder + "\\" + *given;
        *shown = folder + "\\" + *shown;
        return !folder.empty();
    }

    // Writes bytes under the case's name and starts the program naming it.
    void StartNaming(const std::vector<uint8_t>& bytes, std::string* shown)
    {
        const PictureName& picture = GetParam().picture;
        ASSERT_FALSE(WriteFile(picture.onDisk, bytes).empty());
        std::string given;
        ASSERT_TRUE(Names(&given, shown));
        StartOptions options;
        options.commandLine = "brellow.exe " + (picture.quoted ? "\"" + given + "\"" : given);
        options.utf8 = picture.unicode;
        options.currentFolder = workDir();
        ASSERT_NE(Start(kBrellowExe, options), nullptr);
    }
};

class PictureNameOpensTest : public PictureNameTest {};

TEST_P(PictureNameOpensTest, ShowsThePictureWithNoMessageOrDialog)
{
    std::string shown;
    StartNaming(TestPictureBmp(), &shown);
    if (HasFatalFailure())
        return;
    ExpectPictureShownWithNoDialog();
}

INSTANTIATE_TEST_SUITE_P(PictureName, PictureNameOpensTest,
                         ::testing::ValuesIn(Cases({Naming::RelativeToCurrentFolder, Naming::FullPath})),
                         CaseName<PictureNameCase>);

class BadPictureNameTest : public PictureNameTest {};

// The message names the file as the command line gave it, letter for letter.
TEST_P(BadPictureNameTest, MessageBoxCaptionIsTheName)
{
    std::string shown;
    StartNaming(kNotAPicture, &shown);
    if (HasFatalFailure())
        return;
    WindowState messageBox;
    EXPECT_TRUE(WaitForWindow(shown, &messageBox)) << "no message box captioned " << shown;
    WindowState picture;
    EXPECT_FALSE(FindViewableWindow(display(), kBrellowWindowTitle, &picture));
}

INSTANTIATE_TEST_SUITE_P(PictureName, BadPictureNameTest, ::testing::ValuesIn(Cases({Naming::FullPath})),
                         CaseName<PictureNameCase>);

} // namespace
