// The two ways the desktop tests hand a Windows program its command line,
// checked with a program that prints what WinMain receives: Wine's own
// (arguments joined, one holding a blank put in quotes) and the exact line
// through start_with_command_line.exe. The start-up tests rely on both.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "desktop_test_fixture.h"
#include "test_files.h"

namespace {

constexpr char kPrinter[] = "print_command_line.exe";

class WineCommandLineTest : public DesktopTest {
protected:
    // Runs the printer, started as options say, and returns what it
    // printed.
    std::string Printed(StartOptions options)
    {
        const std::string outputPath = workDir() + "/printed.txt";
        options.stdoutPath = outputPath;
        WineProgram* program = Start(HelperPath(kPrinter), options);
        const ::testing::AssertionResult ran = EndsWithExitCodeZero(program, kHelperTimeout);
        if (!ran)
            return std::string("(the printer did not run: ") + ran.message() + ")";
        std::string printed;
        if (!ReadWholeFile(outputPath.c_str(), &printed))
            return "(the output could not be read)";
        while (!printed.empty() && (printed.back() == '\n' || printed.back() == '\r'))
            printed.pop_back();
        return printed;
    }
};

TEST_F(WineCommandLineTest, WineJoinsArgumentsAndQuotesThoseWithBlanks)
{
    struct Case {
        std::vector<std::string> args;
        const char* received;
    };
    const Case cases[] = {
        {{}, "<>"},
        {{"Z:\\tmp\\picture.bmp"}, "<Z:\\tmp\\picture.bmp>"},
        {{"Z:\\tmp\\My Pictures\\a b.bmp"}, "<\"Z:\\tmp\\My Pictures\\a b.bmp\">"},
        {{"   "}, "<\"   \">"},
        {{"one", "two"}, "<one two>"},
    };
    for (const Case& c : cases) {
        StartOptions options;
        options.args = c.args;
        EXPECT_EQ(Printed(options), c.received);
    }
}

TEST_F(WineCommandLineTest, StarterHandsOverTheLineByteForByte)
{
    struct Case {
        const char* line;
        const char* received;
    };
    const Case cases[] = {
        {"print_command_line.exe", "<>"},
        {"print_command_line.exe    ", "<>"},
        {"print_command_line.exe \t \t", "<>"},
        {"print_command_line.exe \"Z:\\a b\\c.bmp\" rest  ", "<\"Z:\\a b\\c.bmp\" rest  >"},
        {"print_command_line.exe   Z:\\a b\\c.bmp", "<Z:\\a b\\c.bmp>"},
        {"print_command_line.exe 100% \"%41\"", "<100% \"%41\">"},
    };
    for (const Case& c : cases) {
        StartOptions options;
        options.commandLine = c.line;
        EXPECT_EQ(Printed(options), c.received) << "line: " << c.line;
    }
}

} // namespace
