/*
 * Checks that a red screen background reaches the drawn pixels as 0xF800.
 */
#include "toolkit_fixture.h"

TEST_F(ToolkitTest, ScreenFillsWithItsBackground)
{
    lv_obj_set_style_bg_color(lv_scr_act(), lv_color_hex(0xFF0000), 0);
    refresh();
    EXPECT_EQ(px(10, 10).full, 0xF800);
    EXPECT_EQ(px(319, 239).full, 0xF800);
}
