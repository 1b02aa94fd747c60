#include "bmp_decoder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "fixture_name.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// Names that open like files but are not: a read from some of them waits for
// ever, from others it never ends. Those the system lacks are refused too.
const char* const kDeviceNames[] = {
#ifdef _WIN32
    "NUL", "COM1", "AUX", "CON", "LPT1",
#else
    "/dev/null", "/dev/zero", "/dev/urandom",
#endif
};

class DeviceNameTest : public ::testing::TestWithParam<const char*> {};

TEST_P(DeviceNameTest, IsRefused)
{
    FileReader reader;
    EXPECT_FALSE(reader.Open(GetParam(), "rb"));
    EXPECT_EQ(reader.stream, nullptr);
}

INSTANTIATE_TEST_SUITE_P(FileReader, DeviceNameTest, ::testing::ValuesIn(kDeviceNames));

TEST(FileReaderTest, FolderIsRefused)
{
    const std::string folder = FixtureName();
#ifdef _WIN32
    ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
#else
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
#endif
    FileReader reader;
    EXPECT_FALSE(reader.Open(folder.c_str(), "rb"));
#ifdef _WIN32
    RemoveDirectoryA(folder.c_str());
#else
    rmdir(folder.c_str());
#endif
}

// A pipe whose other end sends nothing more (here a few bytes, or none):
// reading a header from it would wait for ever.
TEST(FileReaderTest, PipeWithAStalledWriterIsRefused)
{
#ifdef _WIN32
    const std::string name = "\\\\.\\pipe\\" + FixtureName();
    HANDLE server = CreateNamedPipeA(name.c_str(), PIPE_ACCESS_OUTBOUND, PIPE_TYPE_BYTE, 1, 64, 64, 0, nullptr);
    ASSERT_NE(server, INVALID_HANDLE_VALUE);
    FileReader reader;
    EXPECT_FALSE(reader.Open(name.c_str(), "rb"));
    CloseHandle(server);
#else
    const char bytes[] = "BM";
    const std::string name = FixtureName();
    ASSERT_EQ(mkfifo(name.c_str(), 0600), 0);
    // Held open for reading and writing, so opening it does not wait for a
    // writer and the writer's bytes stay in it.
    const int writer = open(name.c_str(), O_RDWR | O_NONBLOCK);
    ASSERT_GE(writer, 0);
    ASSERT_EQ(write(writer, bytes, 2), 2);
    FileReader reader;
    EXPECT_FALSE(reader.Open(name.c_str(), "rb"));
    close(writer);
    unlink(name.c_str());
#endif
}

TEST(FileReaderTest, RegularFileOpensAndReads)
{
    const std::string name = FixtureName();
    FILE* file = std::fopen(name.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(std::fwrite("BM", 1, 2, file), 2u);
    std::fclose(file);

    FileReader reader;
    ASSERT_TRUE(reader.Open(name.c_str(), "rb"));
    char read[2] = {};
    EXPECT_TRUE(reader.Read(read, sizeof read));
    EXPECT_EQ(std::string(read, sizeof read), "BM");
    reader.Close();
    std::remove(name.c_str());
}

// A reader with no file refuses every operation rather than reach a null
// stream.
TEST(FileReaderTest, ReaderWithNoFileRefusesEverything)
{
    FileReader reader;
    char byte = 0;
    int64_t length = 0;
    EXPECT_FALSE(reader.Seek(0));
    EXPECT_FALSE(reader.Read(&byte, 1));
    EXPECT_FALSE(reader.Length(&length));
    EXPECT_TRUE(reader.atEnd);
}

} // namespace
