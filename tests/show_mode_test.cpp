#include <windows.h>

#include "start_rules.h"

#include <gtest/gtest.h>

namespace {

// Every mode a start can hand over. The minimised and maximised ones show a
// normal window; those that leave the focus where it was keep doing so.
TEST(PictureShowModeTest, MinimisedAndMaximisedStartsShowANormalWindow)
{
    const struct {
        int given;
        int shown;
    } cases[] = {
        {SW_HIDE, SW_HIDE},
        {SW_SHOWNORMAL, SW_SHOWNORMAL},
        {SW_SHOWMINIMIZED, SW_SHOWNORMAL},
        {SW_SHOWMAXIMIZED, SW_SHOWNORMAL},
        {SW_SHOWNOACTIVATE, SW_SHOWNOACTIVATE},
        {SW_SHOW, SW_SHOW},
        {SW_MINIMIZE, SW_SHOWNOACTIVATE},
        {SW_SHOWMINNOACTIVE, SW_SHOWNOACTIVATE},
        {SW_SHOWNA, SW_SHOWNA},
        {SW_RESTORE, SW_RESTORE},
        {SW_SHOWDEFAULT, SW_SHOWDEFAULT},
        {SW_FORCEMINIMIZE, SW_SHOWNOACTIVATE},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PictureShowMode(c.given), c.shown) << "mode " << c.given;
}

} // namespace
