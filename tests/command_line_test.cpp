/*
 * Checks which path PathFromCommandLine takes from a command line, by a table of lines and by a
 * buffer at the limit of its size.
 */
#include "command_line.h"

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
        {"\"C:\\unclosed quote.bmp", true, "C:\\unclosed quote.bmp"},
        {"a\"b.bmp", true, "a\"b.bmp"}, // only a leading quote is special
        {"\xC4\xE9.bmp", true, "\xC4\xE9.bmp"},
        {"", false, ""},
        {"\"\"", false, ""},
        {nullptr, false, ""},
    };
    for (const auto& c : cases) {
        // Filled beforehand, so a path that was never written cannot pass for the expected one;
        // after a refusal the contents are not checked.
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
    // Eight characters need nine bytes with the closing null, so the 8-byte buffer refuses them,
    // while seven fill it exactly.
    EXPECT_FALSE(PathFromCommandLine("12345678", path, sizeof path));
    EXPECT_TRUE(PathFromCommandLine("1234567", path, sizeof path));
    EXPECT_EQ(std::string(path), "1234567");
}

} // namespace
