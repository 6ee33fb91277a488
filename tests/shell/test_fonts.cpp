#include <gtest/gtest.h>

#include "resdisk.h"
#include "resdisk_lvgl.h"
#include "shell/app.h"
#include "shell_test.h"

namespace {

// The UI font read from the built-in resource disk through FreeType.
class Fonts : public ShellTest {
protected:
    void SetUp() override
    {
        ASSERT_EQ(resdisk_mount(), 0);
        ShellTest::SetUp();
        resdisk_lvfs_init();
        app_freetype_start();
    }
    void TearDown() override
    {
        app_fonts_release();
        ShellTest::TearDown();
    }
};

} // namespace

TEST_F(Fonts, EachSizeAndWeightIsMadeOnceAndKept)
{
    const lv_font_t *theme = lv_theme_get_font_normal(lv_scr_act());
    const lv_font_t *regular = app_font_get(16, false);
    const lv_font_t *bold = app_font_get(16, true);
    ASSERT_NE(regular, nullptr);
    ASSERT_NE(bold, nullptr);
    EXPECT_NE(regular, theme);
    EXPECT_NE(bold, regular); // a bold and a regular font of one size both exist
    EXPECT_EQ(app_font_get(16, false), regular);
    EXPECT_EQ(app_font_get(16, true), bold);
    EXPECT_NE(app_font_get(24, false), regular);
    EXPECT_GE(lv_font_get_line_height(app_font_get(32, false)), lv_font_get_line_height(regular));
}

TEST_F(Fonts, SizesOutOfRangeGiveTheThemeFont)
{
    const lv_font_t *theme = lv_theme_get_font_normal(lv_scr_act());
    for (int size : {0, -3, 65, 1000}) {
        SCOPED_TRACE(size);
        EXPECT_EQ(app_font_get(size, false), theme);
        EXPECT_EQ(app_font_get(size, true), theme);
    }
}

TEST_F(Fonts, TheUiFontDrawsChineseTexts)
{
    const lv_font_t *f = app_font_get(20, false);
    lv_font_glyph_dsc_t g{};
    // "监听" from the translation table.
    EXPECT_TRUE(lv_font_get_glyph_dsc(f, &g, 0x76D1, 0));
    EXPECT_GT(g.adv_w, 0);
}
