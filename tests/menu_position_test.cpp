/*
 * Checks that MenuPosition adds the low half of lParam to left and the high half to top:
 * 0x00310063 holds 99 and 49, so 200, 200 becomes 299, 249.
 */
#include "menu_position.h"

#include <gtest/gtest.h>

namespace {

TEST(MenuPositionTest, ClientPointBecomesScreenPoint)
{
    const struct {
        int32_t left, top;
        uint32_t lParam;
        int32_t x, y;
    } cases[] = {
        {200, 200, 0x00000000u, 200, 200},
        {200, 200, 0x00310063u, 299, 249},
        {-40, 10, 0x00050007u, -33, 15},
        {0, 0, 0xFFFF8000u, 32768, 65535}, // halves above 32,767 stay unsigned
    };
    for (const auto& c : cases) {
        const ScreenPoint p = MenuPosition(c.left, c.top, c.lParam);
        EXPECT_EQ(p.x, c.x) << std::hex << c.lParam;
        EXPECT_EQ(p.y, c.y) << std::hex << c.lParam;
    }
}

} // namespace
