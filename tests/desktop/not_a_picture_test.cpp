// Names that open like files but are not pictures on disk: a device, a pipe,
// a folder. Each is answered with the message and then the open dialog,
// never a read that waits for data that does not come.

#include "start_up_fixture.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

namespace {

enum class NameKind {
    Windows,      // a Windows name, as it is
    Linux,        // a Linux path, given in its Windows form
    Folder,       // a folder in the working folder
    StalledFifo,  // a FIFO whose writer sent a few bytes and stays silent
};

struct NotAPictureCase {
    const char* name;
    NameKind kind;
    const char* text;
};

// COM1 is a serial port (Wine maps it to the first one); AUX is COM1 again.
const NotAPictureCase kNotAPictureCases[] = {
    {"COM1", NameKind::Windows, "COM1"},
    {"AUX", NameKind::Windows, "AUX"},
    {"NUL", NameKind::Windows, "NUL"},
    {"LPT1", NameKind::Windows, "LPT1"},
    {"CON", NameKind::Windows, "CON"},
    {"PipeName", NameKind::Windows, "\\\\.\\pipe\\brellow_no_picture"},
    {"DevZero", NameKind::Linux, "/dev/zero"},
    {"Folder", NameKind::Folder, "pictures"},
    {"StalledFifo", NameKind::StalledFifo, "picture.bmp"},
};

constexpr char kFirstBytes[] = "BM";

class NotAPictureTest : public StartUpTest, public ::testing::WithParamInterface<NotAPictureCase> {
protected:
    void TearDown() override
    {
        StartUpTest::TearDown();
        if (writer_ >= 0)
            close(writer_);
    }

    // The name to start the program with; empty if it could not be made.
    std::string MakeName(const NotAPictureCase& c)
    {
        const std::string path = workDir() + "/" + c.text;
        switch (c.kind) {
        case NameKind::Windows:
            return c.text;
        case NameKind::Linux:
            return WindowsPathOf(c.text);
        case NameKind::Folder:
            return mkdir(path.c_str(), 0700) == 0 ? WindowsPathOf(path) : std::string();
        case NameKind::StalledFifo:
            // Held open for reading and writing, so the test's own open does
            // not wait for a reader, and the writer never closes.
            if (mkfifo(path.c_str(), 0600) != 0)
                return std::string();
            writer_ = open(path.c_str(), O_RDWR | O_NONBLOCK);
            if (writer_ < 0 || write(writer_, kFirstBytes, 2) != 2)
                return std::string();
            return WindowsPathOf(path);
        }
        return std::string();
    }

private:
    int writer_ = -1;
};

TEST_P(NotAPictureTest, IsAnsweredWithTheMessageThenTheOpenDialog)
{
    const std::string name = MakeName(GetParam());
    ASSERT_FALSE(name.empty()) << "could not make " << GetParam().text;
    ASSERT_NE(StartBrellow({name}), nullptr);
    ExpectMessageThenOpenDialog(name);
}

INSTANTIATE_TEST_SUITE_P(StartUp, NotAPictureTest, ::testing::ValuesIn(kNotAPictureCases), CaseName<NotAPictureCase>);

} // namespace
