// A program started from a folder of downloads takes no library from that
// folder: copies of a library that marks its own loading lie beside
// brellow.exe, in its current folder, under the names of system libraries
// the open dialog pulls in, and none of them is loaded.

#include "start_up_fixture.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "test_picture.h"

namespace {

constexpr char kFolder[] = "Downloads";
constexpr char kRecordingLibrary[] = "record_load.dll";
constexpr char kMarkSuffix[] = ".loaded";
constexpr char kPictureName[] = "picture.bmp";

// Libraries that Wine, left to itself, takes from the program's folder when
// the open dialog is shown.
const char* const kPlantedNames[] = {"shcore.dll", "compstui.dll"};

struct DllSearchCase {
    const char* name;
    // After "brellow.exe"; empty for the open dialog.
    const char* tail;
};

const DllSearchCase kDllSearchCases[] = {
    {"FromTheOpenDialog", ""},
    {"NamedOnTheCommandLine", " picture.bmp"},
};

class DllSearchTest : public StartUpTest, public ::testing::WithParamInterface<DllSearchCase> {
protected:
    std::string folder() const { return workDir() + "/" + kFolder; }

    // The libraries that left their mark in the folder, as text; empty if
    // none did.
    std::string MarkedLibraries() const
    {
        std::string marked;
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(folder(), error)) {
            const std::string name = entry.path().filename().string();
            if (name.size() > sizeof kMarkSuffix - 1 &&
                name.compare(name.size() - (sizeof kMarkSuffix - 1), std::string::npos, kMarkSuffix) == 0)
                marked += (marked.empty() ? "" : " ") + name;
        }
        return marked;
    }
};

TEST_P(DllSearchTest, NoLibraryIsTakenFromTheProgramsFolder)
{
    const std::string program = CopyOfBrellowIn(kFolder);
    ASSERT_FALSE(program.empty());
    for (const char* planted : kPlantedNames) {
        std::error_code error;
        ASSERT_TRUE(std::filesystem::copy_file(HelperPath(kRecordingLibrary),
                                               std::filesystem::path(folder()) / planted, error))
            << planted << ": " << error.message();
    }
    const std::string picture = WriteTestPicture(std::string(kFolder) + "/" + kPictureName);
    ASSERT_FALSE(picture.empty());

    StartOptions options;
    options.commandLine = std::string("brellow.exe") + GetParam().tail;
    options.currentFolder = folder();
    ASSERT_NE(Start(program, options), nullptr);
    if (*GetParam().tail == '\0')
        ChooseInOpenDialog(picture);
    ExpectPictureShownWithNoDialog();
    EXPECT_EQ(MarkedLibraries(), "");
}

INSTANTIATE_TEST_SUITE_P(StartUp, DllSearchTest, ::testing::ValuesIn(kDllSearchCases), CaseName<DllSearchCase>);

} // namespace
