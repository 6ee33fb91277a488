/*
 * Tests the UI font cache built with FreeType from the built-in resource disk. The tests check
 * that app_font_get makes one font per size and weight and hands back the same one later, that it
 * falls back to the theme font for sizes out of range, and that every letter of users' names in
 * several scripts draws. draw_text renders a label on the test display and measures its lit
 * pixels. The name test compares the measurements of single letters with those of the whole name,
 * and shows that letters the font lacks draw as one shared box.
 */
#include <gtest/gtest.h>

#include <string>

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
        // The resource disk is mounted before the shell's own setup, and the disk's LVGL file
        // driver and FreeType are started only after it.
        ASSERT_EQ(resdisk_mount(), 0);
        ShellTest::SetUp();
        resdisk_lvfs_init();
        app_freetype_start();
    }
    void TearDown() override
    {
        // Fonts are released before the shell's tear-down, the reverse of setup.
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
    // Asking again for a size and weight gives back the same pointer, so fonts are cached, not
    // rebuilt.
    EXPECT_EQ(app_font_get(16, false), regular);
    EXPECT_EQ(app_font_get(16, true), bold);
    EXPECT_NE(app_font_get(24, false), regular);
    // A larger size must give a line at least as tall as the 16 px regular font's line.
    EXPECT_GE(lv_font_get_line_height(app_font_get(32, false)), lv_font_get_line_height(regular));
}

TEST_F(Fonts, SizesOutOfRangeGiveTheThemeFont)
{
    const lv_font_t *theme = lv_theme_get_font_normal(lv_scr_act());
    // Zero, negative sizes and sizes of 65 or more all fall back to the theme font in both
    // weights.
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
    // A positive advance shows the glyph takes up width and is not an empty entry.
    EXPECT_GT(g.adv_w, 0);
}

namespace {

// What a text drew: the label's width and the lit pixels' bounding box.
struct Ink {
    // Width of the label as laid out, which includes letters that light no pixels.
    lv_coord_t width = 0;
    int lit = 0;
    // Starts inverted, with the minimum corner above the maximum, so the first lit pixel sets it;
    // it stays inverted when nothing is lit.
    lv_area_t box{LV_COORD_MAX, LV_COORD_MAX, -1, -1};
    // Across its middle, both ways, two strokes with dark between: an outline.
    bool outline = false;
};

// Draws text in white on a black screen at (10, 10), then scans the label's area plus a 10 px
// margin on each side. It deletes the label and refreshes again, so the next call starts on a
// blank screen.
Ink draw_text(lv_disp_t *disp, const lv_font_t *font, const char *text)
{
    lv_obj_t *scr = lv_scr_act();
    lv_obj_set_style_bg_color(scr, lv_color_black(), 0);
    lv_obj_set_style_bg_opa(scr, LV_OPA_COVER, 0);
    lv_obj_t *l = lv_label_create(scr);
    lv_obj_set_style_text_font(l, font, 0);
    lv_obj_set_style_text_color(l, lv_color_white(), 0);
    lv_label_set_text(l, text);
    lv_obj_set_pos(l, 10, 10);
    lv_obj_update_layout(l);
    lv_refr_now(disp);
    Ink ink;
    ink.width = lv_obj_get_width(l);
    // Any non-zero pixel counts as lit, because the background is black.
    auto lit = [&](lv_coord_t x, lv_coord_t y) { return lv_test_disp_get_px(disp, x, y).full != 0; };
    for (lv_coord_t y = 0; y < 10 + lv_obj_get_height(l) + 10; y++)
        for (lv_coord_t x = 0; x < 10 + ink.width + 10; x++)
            if (lit(x, y)) {
                ink.lit++;
                ink.box.x1 = LV_MIN(ink.box.x1, x);
                ink.box.y1 = LV_MIN(ink.box.y1, y);
                ink.box.x2 = LV_MAX(ink.box.x2, x);
                ink.box.y2 = LV_MAX(ink.box.y2, y);
            }
    // Counts separate lit stretches by their rising edges: off, on, on, off, on gives 2.
    auto runs = [&](lv_coord_t from, lv_coord_t to, auto &&on) {
        int n = 0;
        bool prev = false;
        for (lv_coord_t i = from; i <= to; i++) {
            bool now = on(i);
            n += now && !prev;
            prev = now;
        }
        return n;
    };
    // Only measured when something lit, since an inverted box has no middle.
    if (ink.lit) {
        lv_coord_t mx = (ink.box.x1 + ink.box.x2) / 2, my = (ink.box.y1 + ink.box.y2) / 2;
        // An outline shows exactly two strokes on each line through the middle, its left and right
        // sides across and its top and bottom sides down; a filled block or a single stroke shows
        // one.
        ink.outline = runs(ink.box.x1, ink.box.x2, [&](lv_coord_t x) { return lit(x, my); }) == 2 &&
                      runs(ink.box.y1, ink.box.y2, [&](lv_coord_t y) { return lit(mx, y); }) == 2;
    }
    lv_obj_del(l);
    lv_refr_now(disp);
    return ink;
}

} // namespace

// Users name strips, scenes, devices and files in any script: every letter of
// such a name draws, and one the font lacks shows as a box, never as nothing.
TEST_F(Fonts, UsersNamesDrawEveryLetter)
{
    const char *names[] = {
        "\xE6\xB7\xB1\xE5\xB1\x82\xE7\x9B\xAE\xE5\xBD\x95",                                     // a folder, Chinese
        "\xE9\xBE\x98\xE7\xBA\x9B\xE4\xB9\x82\xE5\x9B\xA7",                                     // rare ideographs
        "\xCE\xA7\xCE\xBF\xCF\x81\xCF\x89\xCE\xB4\xCE\xAF\xCE\xB1",                             // Greek
        "\xD0\x97\xD0\xB0\xD0\xBF\xD0\xB8\xD1\x81\xD1\x8C \xD0\x81\xD0\xBB\xD0\xBA\xD0\xB0",    // Cyrillic
        "\xC5\x81\xC3\xB3\x64\xC5\xBA \xC8\x98tefan \xC4\x90\xC3\xBE\xC6\x92",                  // Latin Extended
        "\xE3\x80\x8A\xE7\xAC\xAC\xEF\xBC\x91\xE5\x9C\xBA\xE3\x80\x8B\xE2\x80\x94\xE2\x80\xA6", // CJK and fullwidth punctuation
    };
    for (int size : {16, 20, 24}) {
        const lv_font_t *font = app_font_get(size, false);
        for (const char *name : names) {
            SCOPED_TRACE(std::to_string(size) + " px: " + name);
            lv_coord_t sum = 0;
            // _lv_txt_encoded_next moves i past one UTF-8 letter and returns its code point, so
            // start..i holds that letter's bytes.
            for (uint32_t i = 0; name[i];) {
                uint32_t start = i;
                uint32_t letter = _lv_txt_encoded_next(name, &i);
                std::string one(name + start, i - start);
                Ink ink = draw_text(disp_, font, one.c_str());
                // Spaces are added to the sum too, because the whole name's width includes them.
                sum = static_cast<lv_coord_t>(sum + ink.width);
                // A space lights no pixels, so only its width counts.
                if (letter == ' ') continue;
                EXPECT_GT(ink.width, 0) << "U+" << std::hex << letter;
                EXPECT_GT(ink.lit, 4) << "U+" << std::hex << letter;
                lv_font_glyph_dsc_t g;
                // is_placeholder would mean the font drew its substitute box instead of the
                // letter.
                EXPECT_TRUE(lv_font_get_glyph_dsc(font, &g, letter, 0) && !g.is_placeholder)
                    << "U+" << std::hex << letter << " is the font's own, not the stand-in box";
            }
            // If a letter were dropped from the whole name, its width would come out below the
            // sum.
            EXPECT_EQ(draw_text(disp_, font, name).width, sum) << "no letter is lost from the whole name";
        }
        // Letters the font lacks: the font's own empty box, each the same.
        Ink pua = draw_text(disp_, font, "\xEE\x80\x80");
        Ink emoji = draw_text(disp_, font, "\xF0\x9F\x8E\xB5");
        EXPECT_TRUE(pua.outline);
        EXPECT_GT(pua.width, 0);
        // Both missing letters draw the same box, equal in width and lit pixel count.
        EXPECT_EQ(emoji.width, pua.width);
        EXPECT_EQ(emoji.lit, pua.lit);
        // The literal is split because a \x escape takes every following hex digit, and B is one.
        const char *between = "A\xEE\x80\x80"
                              "B";
        // The box keeps its width when it sits between two letters.
        EXPECT_EQ(draw_text(disp_, font, between).width, draw_text(disp_, font, "AB").width + pua.width);
    }
}
