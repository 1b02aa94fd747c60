// How the program starts: the picture's path from the command line.
#include "start_rules.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(PathFromCommandLineTest, QuotedAndPlainLines)
{
    const struct {
        const char* line;
        bool found;
        const char* path;
    } cases[] = {
        {"C:\\pics\\a b.bmp", true, "C:\\pics\\a b.bmp"},
        {"C:\\pics\\a.bmp  ", true, "C:\\pics\\a.bmp  "}, // blanks at the end stay
        {"\"C:\\my pics\\a b.bmp\"", true, "C:\\my pics\\a b.bmp"},
        {"\"C:\\my pics\\a.bmp\" extra", true, "C:\\my pics\\a.bmp"},
        {"\"C:\\a.bmp\" \"C:\\b.bmp\"", true, "C:\\a.bmp"}, // the first closing quote
        {"\"C:\\unclosed quote.bmp", true, "C:\\unclosed quote.bmp"},
        {"a\"b.bmp", true, "a\"b.bmp"}, // only a leading quote is special
        {"\xC4\xE9.bmp", true, "\xC4\xE9.bmp"},
        {"", false, ""},
        {"\"\"", false, ""},
        {nullptr, false, ""},
    };
    for (const auto& c : cases) {
        char path[64] = "unchanged";
        const bool found = PathFromCommandLine(c.line, path, sizeof path);
        EXPECT_EQ(found, c.found) << (c.line ? c.line : "(null)");
        if (c.found) {
            EXPECT_EQ(std::string(path), c.path);
        }
    }
}

TEST(PathFromCommandLineTest, PathThatDoesNotFitIsRefused)
{
    char path[8];
    EXPECT_FALSE(PathFromCommandLine("12345678", path, sizeof path));
    EXPECT_TRUE(PathFromCommandLine("1234567", path, sizeof path));
    EXPECT_EQ(std::string(path), "1234567");
}

TEST(CommandTailTest, ProgramNameAndTheBlanksAfterItAreCutOff)
{
    const struct {
        const char* line;
        const char* tail;
    } cases[] = {
        // Unquoted names: the run of bytes above 0x20.
        {"brellow.exe pic.bmp", "pic.bmp"},
        {"brellow.exe", ""},
        {"C:\\Progs\\brellow.exe C:\\My Pictures\\a b.bmp", "C:\\My Pictures\\a b.bmp"},
        {"C:\\Progs\\Pr\xE9sent\\brellow.exe pic.bmp", "pic.bmp"}, // a letter above 0x7F is no blank
        {"\xC9t\xE9\\brellow.exe\xA0x.bmp", ""},                   // nor is 0xA0
        {"pr\"a b\".exe pic.bmp", "b\".exe pic.bmp"},               // a quote inside does not quote
        {" pic.bmp", "pic.bmp"},                                   // a leading blank: no name
        // Quoted names: up to the next quote, whatever lies between.
        {"\"C:\\Prog files\\brellow.exe\" pic.bmp", "pic.bmp"},
        {"\"C:\\Prog \xE9t\xE9\\brellow.exe\" pic.bmp", "pic.bmp"},
        {"\"a b.exe\"x.bmp", "x.bmp"},
        {"\"a b.exe\"\"x.bmp\"", "\"x.bmp\""},
        {"\"unclosed name.exe pic.bmp", ""},
        {"\"\" pic.bmp", "pic.bmp"},
        // What follows the name: bytes 0x01 to 0x20 skipped, compared unsigned.
        {"brellow.exe \xE9t\xE9.bmp", "\xE9t\xE9.bmp"},
        {"brellow.exe \x80\xFF.bmp", "\x80\xFF.bmp"},
        {"brellow.exe \t\r\n\x01\x1F pic.bmp", "pic.bmp"},
        {"brellow.exe  \"C:\\a b\\c.bmp\" rest", "\"C:\\a b\\c.bmp\" rest"},
        {"brellow.exe pic.bmp  \t", "pic.bmp  \t"}, // blanks at the end stay
        {"brellow.exe    ", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        const char* tail = CommandTail(c.line);
        ASSERT_NE(tail, nullptr) << c.line;
        EXPECT_EQ(std::string(tail), c.tail) << "line: " << c.line;
    }
}

TEST(CommandTailTest, PointsIntoTheLine)
{
    const char line[] = "brellow.exe  pic.bmp";
    EXPECT_EQ(CommandTail(line), line + 13);
    EXPECT_EQ(CommandTail(nullptr), nullptr);
}

} // namespace
