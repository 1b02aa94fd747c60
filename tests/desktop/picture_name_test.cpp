// Pictures named in letters outside the system's ANSI code page: the program
// runs in UTF-8, so such a name reaches it whole from the command line, opens,
// and is what a message about it shows as its caption.

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "desktop_test_fixture.h"
#include "screen.h"
#include "test_picture.h"

namespace {

// A file that is no picture: too short for any BMP header.
const std::vector<uint8_t> kNotAPicture = {'n', 'o', 't', ' ', 'a', ' ', 'B', 'M', 'P'};

struct PictureName {
    const char* name;
    const char* fileName; // UTF-8
};

// Three scripts and an emoji beyond the Basic Multilingual Plane, which
// UTF-16 carries as a surrogate pair; none of them is in code page 1252.
const PictureName kPictureNames[] = {
    {"Hebrew", "תמונה.bmp"},
    {"Japanese", "写真の猫.bmp"},
    {"Greek", "εικόνα.bmp"},
    {"Emoji", "🌵 cactus.bmp"},
};

enum class Naming { RelativeToCurrentFolder, FullPath };

class PictureNameTest : public DesktopTest {
protected:
    // The command line's tail naming fileName in the working folder, which is
    // the program's current folder; quoted, since some names hold a blank.
    std::string TailNaming(const std::string& fileName, Naming naming)
    {
        if (naming == Naming::RelativeToCurrentFolder)
            return " \"" + fileName + "\"";
        const std::string folder = WindowsPathOf(workDir());
        return folder.empty() ? std::string() : " \"" + folder + "\\" + fileName + "\"";
    }
};

class PictureNameOpensTest : public PictureNameTest,
                             public ::testing::WithParamInterface<std::tuple<PictureName, Naming>> {};

TEST_P(PictureNameOpensTest, ShowsThePictureWithNoMessageOrDialog)
{
    const auto& [picture, naming] = GetParam();
    ASSERT_FALSE(WriteFile(picture.fileName, TestPictureBmp()).empty());
    const std::string tail = TailNaming(picture.fileName, naming);
    ASSERT_FALSE(tail.empty());
    ASSERT_NE(StartBrellowWithUtf8CommandLine(tail, workDir()), nullptr);

    WindowState window;
    ASSERT_TRUE(WaitForWindow(kBrellowWindowTitle, &window)) << "the picture is not shown";
    ExpectTestPictureAtHome(window);
    WindowState other;
    EXPECT_FALSE(FindViewableWindow(display(), kOpenDialogTitle, &other)) << "the open dialog came up";
}

std::string OpensCaseName(const ::testing::TestParamInfo<std::tuple<PictureName, Naming>>& info)
{
    const bool relative = std::get<1>(info.param) == Naming::RelativeToCurrentFolder;
    return std::string(std::get<0>(info.param).name) + (relative ? "Relative" : "FullPath");
}

INSTANTIATE_TEST_SUITE_P(PictureName, PictureNameOpensTest,
                         ::testing::Combine(::testing::ValuesIn(kPictureNames),
                                            ::testing::Values(Naming::RelativeToCurrentFolder,
                                                              Naming::FullPath)),
                         OpensCaseName);

class BadPictureNameTest : public PictureNameTest, public ::testing::WithParamInterface<PictureName> {};

// The message names the file as the command line gave it, letter for letter.
TEST_P(BadPictureNameTest, MessageBoxCaptionIsTheName)
{
    ASSERT_FALSE(WriteFile(GetParam().fileName, kNotAPicture).empty());
    const std::string folder = WindowsPathOf(workDir());
    ASSERT_FALSE(folder.empty());
    const std::string path = folder + "\\" + GetParam().fileName;
    ASSERT_NE(StartBrellowWithUtf8CommandLine(" \"" + path + "\"", workDir()), nullptr);

    WindowState messageBox;
    EXPECT_TRUE(WaitForWindow(path, &messageBox)) << "no message box captioned " << path;
    WindowState picture;
    EXPECT_FALSE(FindViewableWindow(display(), kBrellowWindowTitle, &picture));
}

std::string BadCaseName(const ::testing::TestParamInfo<PictureName>& info)
{
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(PictureName, BadPictureNameTest, ::testing::ValuesIn(kPictureNames), BadCaseName);

} // namespace
