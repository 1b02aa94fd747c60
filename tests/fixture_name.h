#pragma once

#include <gtest/gtest.h>

#include <string>

// A file name unique to the running test, so tests can run side by side.
inline std::string FixtureName(int index = 0)
{
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "_" + info->name() + "_" + std::to_string(index);
    for (char& c : name)
        if (c == '/')
            c = '_';
    return name + ".bmp";
}
