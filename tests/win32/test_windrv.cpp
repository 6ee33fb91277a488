// The window driver's rules that need no window: where the frame is shown,
// how pointer positions map back onto it at every DPI, the size a DPI change
// gives, the touch record size and the key map.
#include "plat_win32.h"
#include "windrv.h"

#include "lvgl.h"

#include <windows.h>

#include <gtest/gtest.h>

namespace {

constexpr int fw = 1280, fh = 800;

TEST(Win32Windrv, PointerAndFrameShareOneSpaceAtEveryDpi)
{
    for (unsigned dpi : {96u, 120u, 144u, 168u, 192u, 288u}) {
        int cw, ch;
        windrv_client_size_for_dpi(fw, fh, dpi, &cw, &ch);
        windrv_rect_t r = windrv_fit(fw, fh, cw, ch);
        EXPECT_EQ(r.x, 0) << dpi;
        EXPECT_EQ(r.y, 0) << dpi;
        EXPECT_EQ(r.w, cw) << dpi;
        EXPECT_EQ(r.h, ch) << dpi;
        // A point of the frame, drawn at its scaled place, clicks back onto itself.
        const struct {
            int x, y;
        } points[] = {{0, 0}, {1, 1}, {640, 400}, {1000, 123}, {fw - 1, fh - 1}};
        for (auto p : points) {
            // The first client pixel of the frame pixel's scaled square.
            int cx = static_cast<int>((p.x * dpi + 95) / 96);
            int cy = static_cast<int>((p.y * dpi + 95) / 96);
            int fx, fy;
            windrv_client_to_frame(fw, fh, cw, ch, cx, cy, &fx, &fy);
            EXPECT_EQ(fx, p.x) << dpi << " " << p.x;
            EXPECT_EQ(fy, p.y) << dpi << " " << p.y;
        }
    }
}

TEST(Win32Windrv, RepeatedDpiChangesDoNotGrowTheWindow)
{
    int cw = 0, ch = 0;
    for (int i = 0; i < 10; ++i) {
        windrv_client_size_for_dpi(fw, fh, i % 2 ? 96u : 144u, &cw, &ch);
        if (i % 2) {
            EXPECT_EQ(cw, 1280);
            EXPECT_EQ(ch, 800);
        } else {
            EXPECT_EQ(cw, 1920);
            EXPECT_EQ(ch, 1200);
        }
    }
    windrv_client_size_for_dpi(fw, fh, 0, &cw, &ch); // no DPI known: 96
    EXPECT_EQ(cw, 1280);
}

TEST(Win32Windrv, OtherClientSizesLetterboxAndClamp)
{
    // A maximised window wider than the frame's proportions: bars left and right.
    windrv_rect_t r = windrv_fit(fw, fh, 1920, 1000);
    EXPECT_EQ(r.h, 1000);
    EXPECT_EQ(r.w, 1600);
    EXPECT_EQ(r.x, 160);
    int fx, fy;
    windrv_client_to_frame(fw, fh, 1920, 1000, 10, 500, &fx, &fy); // in the bar
    EXPECT_EQ(fx, 0);
    EXPECT_EQ(fy, 400);
    windrv_client_to_frame(fw, fh, 1920, 1000, 1919, 999, &fx, &fy);
    EXPECT_EQ(fx, fw - 1);
    EXPECT_EQ(fy, fh - 1);
    // A minimised window (0 x 0): a fit that is never empty, positions clamped.
    r = windrv_fit(fw, fh, 0, 0);
    EXPECT_GT(r.w, 0);
    EXPECT_GT(r.h, 0);
    windrv_client_to_frame(fw, fh, 0, 0, -5, 99999, &fx, &fy);
    EXPECT_EQ(fx, 0);
    EXPECT_EQ(fy, fh - 1);
    // An odd client width is fine: the frame does not change.
    r = windrv_fit(fw, fh, 1281, 700);
    EXPECT_LE(r.x + r.w, 1281);
    EXPECT_EQ(r.h, 700);
}

TEST(Win32Windrv, TouchRecordsHaveTheRunningBuildsSize)
{
    EXPECT_EQ(windrv_touch_record_size(), sizeof(TOUCHINPUT));
    EXPECT_EQ(windrv_touch_record_size(), sizeof(void *) == 8 ? 48u : 40u);
    EXPECT_TRUE(windrv_touch_pressed(TOUCHEVENTF_DOWN));
    EXPECT_TRUE(windrv_touch_pressed(TOUCHEVENTF_MOVE));
    EXPECT_FALSE(windrv_touch_pressed(TOUCHEVENTF_UP));
}

TEST(Win32Windrv, VirtualKeysMapToTheToolkitsKeys)
{
    const struct {
        uint32_t vk, key;
    } cases[] = {
        {VK_BACK, LV_KEY_BACKSPACE},
        {VK_ESCAPE, LV_KEY_ESC},
        {VK_RETURN, LV_KEY_ENTER},
        {VK_PRIOR, LV_KEY_PREV},
        {VK_NEXT, LV_KEY_NEXT},
        {VK_END, LV_KEY_END},
        {VK_HOME, LV_KEY_HOME},
        {VK_LEFT, LV_KEY_LEFT},
        {VK_UP, LV_KEY_UP},
        {VK_RIGHT, LV_KEY_RIGHT},
        {VK_DOWN, LV_KEY_DOWN},
        {VK_DELETE, LV_KEY_DEL},
        {'A', 97},
        {'Z', 122},
        {VK_F1, 112},
        {'5', '5'},
    };
    for (auto c : cases) EXPECT_EQ(windrv_key_from_vk(c.vk), c.key) << c.vk;
}

TEST(Win32Text, Utf8RoundTrips)
{
    const char *s = "场景 scene 1";
    EXPECT_EQ(plat_utf8(plat_wide(s).c_str()), s);
    EXPECT_TRUE(plat_wide(nullptr).empty());
    EXPECT_EQ(plat_wide("\xC3\xA9").size(), 1u);
}

} // namespace
