// FreeType fonts: files by path or drive, sizes, glyph fallbacks, measuring.
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "toolkit_fixture.h"

namespace {
const char *cjk_font = "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf";

// std::fopen returns null when the file cannot be opened, which is how a missing file on the drive
// surfaces.
void *h_open(lv_fs_drv_t *, const char *path, lv_fs_mode_t) { return std::fopen(path, "rb"); }
lv_fs_res_t h_close(lv_fs_drv_t *, void *f)
{
    std::fclose((FILE *)f);
    return LV_FS_RES_OK;
}
// A short read at the end of the file still reports success, with the count actually read left in
// br.
lv_fs_res_t h_read(lv_fs_drv_t *, void *f, void *buf, uint32_t n, uint32_t *br)
{
    *br = (uint32_t)std::fread(buf, 1, n, (FILE *)f);
    return LV_FS_RES_OK;
}
// A code point as UTF-8.
std::string utf8(uint32_t cp)
{
    std::string s;
    if (cp < 0x80) {
        s += static_cast<char>(cp);
    } else if (cp < 0x800) {
        s += static_cast<char>(0xC0 | cp >> 6);
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        s += static_cast<char>(0xE0 | cp >> 12);
        s += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | cp >> 18);
        s += static_cast<char>(0x80 | (cp >> 12 & 0x3F));
        s += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return s;
}
} // namespace

TEST_F(ToolkitTest, FreeTypeFontsLoadFromPathsAndDrivesAndReportBadInput)
{
    // Every case below needs FreeType, so the test stops here if it cannot start.
    ASSERT_TRUE(lv_freetype_init(64, 1, 0));
    // Static so the registered driver struct stays valid after the test body returns.
    static lv_fs_drv_t drv;
    lv_fs_drv_init(&drv);
    // Paths starting with "H:" go through the stdio callbacks below; plain paths are opened
    // directly.
    drv.letter = 'H';
    drv.open_cb = h_open;
    drv.close_cb = h_close;
    drv.read_cb = h_read;
    lv_fs_drv_register(&drv);
    struct Case {
        const char *what;
        std::string name;
        uint16_t px;
        bool ok;
    } cases[] = {
        {"host path", cjk_font, 20, true},
        {"through a drive letter", std::string("H:") + cjk_font, 32, true},
        {"missing file", "/no/such/font.ttf", 20, false},
        {"missing on a drive", "H:/no/such/font.ttf", 20, false},
        {"zero size", cjk_font, 0, false},
    };
    for (const Case &c : cases) {
        lv_ft_info_t info{};
        info.name = c.name.c_str();
        // The case's pixel size goes into weight, and the line height is then checked to lie
        // between that size and twice it, e.g. 20..40 for 20.
        info.weight = c.px;
        info.style = FT_FONT_STYLE_NORMAL;
        EXPECT_EQ(lv_ft_font_init(&info), c.ok) << c.what;
        // Failing cases produce no font, so there is nothing to check or destroy.
        if (!c.ok) continue;
        ASSERT_NE(info.font, nullptr);
        EXPECT_GE(info.font->line_height, c.px) << c.what;
        EXPECT_LE(info.font->line_height, c.px * 2) << c.what;
        lv_ft_font_destroy(info.font);
    }
}

TEST_F(ToolkitTest, MissingGlyphsComeFromTheFallbackAndSymbolsAlwaysRender)
{
    lv_ft_info_t info{};
    info.name = cjk_font;
    info.weight = 20;
    ASSERT_TRUE(lv_ft_font_init(&info));
    lv_font_t *ft = info.font;
    lv_font_glyph_dsc_t g;
    EXPECT_TRUE(lv_font_get_glyph_dsc(ft, &g, 0x4E2D, 0)) << "Chinese";
    // The lookup through the FreeType font succeeds for this code point as well.
    EXPECT_TRUE(lv_font_get_glyph_dsc(ft, &g, 0xF00C, 0)) << "symbols under a FreeType font";
    // Montserrat lacks Chinese; with the FreeType font as fallback it is found there.
    lv_font_t mont = lv_font_montserrat_14;
    mont.fallback = ft;
    ASSERT_TRUE(lv_font_get_glyph_dsc(&mont, &g, 0x4E2D, 0));
    // resolved_font names the font in the chain that actually supplied the glyph: the fallback for
    // the missing letter, and the copy itself for 'A'.
    EXPECT_EQ(g.resolved_font, ft);
    ASSERT_TRUE(lv_font_get_glyph_dsc(&mont, &g, 'A', 0));
    EXPECT_EQ(g.resolved_font, &mont);
    lv_point_t sz;
    // With no width limit the text stays on one line, so its height is exactly one line height and
    // its width spans both glyphs and the dash.
    lv_txt_get_size(&sz, "\xE4\xB8\xAD-\xE4\xB8\xAD", ft, 0, 0, LV_COORD_MAX, LV_TEXT_FLAG_NONE);
    EXPECT_GT(sz.x, 20);
    EXPECT_EQ(sz.y, ft->line_height);

    // Drawn through a label with the FreeType font inherited from the screen.
    lv_obj_set_style_text_font(lv_scr_act(), ft, 0);
    lv_obj_set_style_bg_color(lv_scr_act(), lv_color_black(), 0);
    lv_obj_t *l = lv_label_create(lv_scr_act());
    lv_label_set_text(l, "\xE4\xB8\xAD " LV_SYMBOL_OK);
    lv_obj_set_style_text_color(l, lv_color_white(), 0);
    refresh();
    // Counts non-black pixels in the top-left 60x30 area the label's text is expected to fall in;
    // more than 30 means glyphs were drawn, not just a stray pixel.
    int lit = 0;
    for (int y = 0; y < 30; y++)
        for (int x = 0; x < 60; x++) lit += px((lv_coord_t)x, (lv_coord_t)y).full != 0;
    EXPECT_GT(lit, 30);
    // The screen's font is reset before ft is destroyed so the screen keeps no reference to a
    // freed font.
    lv_obj_set_style_text_font(lv_scr_act(), LV_FONT_DEFAULT, 0);
    lv_obj_del(l);
    lv_ft_font_destroy(ft);
}

// Needs no fixture, since decoding only reads the string.
TEST(Text, Utf8DecodingToleratesBrokenBytes)
{
    struct {
        const char *s;
        uint32_t cp;
        uint32_t len;
    } cases[] = {
        {"A", 'A', 1},     {"\xC3\xA9", 0xE9, 2}, {"\xE2\x88\x9E", 0x221E, 3}, {"\xF0\x9F\x8E\xB5", 0x1F3B5, 4},
        {"\xC3", 0xC3, 1}, {"\xE2\x88", 0xE2, 1}, {"\xFF", 0xFF, 1},
    };
    for (auto &c : cases) {
        uint32_t i = 0;
        // The index is advanced by the bytes consumed: a complete sequence consumes all its bytes,
        // while a cut-off or invalid lead byte comes back as its own value with a length of 1.
        EXPECT_EQ(_lv_txt_encoded_next(c.s, &i), c.cp) << c.s;
        EXPECT_EQ(i, c.len);
    }
}

TEST_F(ToolkitTest, DeinitFreesFreeTypeFontsAndALaterDestroyIsHarmless)
{
    lv_ft_info_t info{};
    info.name = cjk_font;
    info.weight = 16;
    ASSERT_TRUE(lv_ft_font_init(&info));
    lv_deinit(); // frees the font with everything else
    // The toolkit is started again before FreeType is used a second time.
    start(64, 48);
    lv_ft_font_destroy(info.font); // already gone: ignored
    lv_ft_info_t again{};
    again.name = cjk_font;
    again.weight = 16;
    ASSERT_TRUE(lv_ft_font_init(&again)) << "FreeType works again after a restart";
    lv_font_glyph_dsc_t g;
    EXPECT_TRUE(lv_font_get_glyph_dsc(again.font, &g, 0x4E2D, 0));
    lv_ft_font_destroy(again.font);
}

// A letter no font of the chain has, nor a stand-in of its own, shows as the
// outline of a glyph cell standing on the base line and takes its room; letters
// meant to show nothing (controls, zero-width ones) still show nothing.
TEST_F(ToolkitTest, ALetterNoFontHasDrawsABoxInItsPlace)
{
    lv_obj_set_style_bg_color(lv_scr_act(), lv_color_black(), 0);
    lv_obj_t *l = lv_label_create(lv_scr_act());
    lv_obj_set_style_text_font(l, &lv_font_montserrat_14, 0);
    lv_obj_set_style_text_color(l, lv_color_white(), 0);
    lv_obj_set_pos(l, 10, 10);
    auto lit = [&](lv_coord_t x, lv_coord_t y) { return px(x, y).full != 0; };
    struct Case {
        std::string what, text;
        bool box;
    };
    std::vector<Case> cases = {
        {"Chinese in a Latin font", "\xE4\xB8\xAD", true}, {"private use", "\xEE\x80\x80", true},
        {"beyond the BMP", "\xF0\x9F\x8E\xB5", true},      {"zero-width space", "\xE2\x80\x8B", false},
        {"byte-order mark", "\xEF\xBB\xBF", false},        {"a control", "\x07", false},
        {"LV_SYMBOL_DUMMY", LV_SYMBOL_DUMMY, false},
    };
    // Both ends of every range of letters that show nothing: controls, C1
    // controls, zero-width and direction marks, line and paragraph
    // separators and embeddings, invisible operators, variation selectors.
    const std::pair<uint32_t, uint32_t> unseen[] = {
        {0x01, 0x1F}, {0x7F, 0x9F}, {0x200B, 0x200F}, {0x2028, 0x202E}, {0x2060, 0x2064}, {0xFE00, 0xFE0F},
    };
    // Both ends of each of the 6 ranges become a case, adding 12 cases named like "U+001F", all
    // expected to draw nothing.
    for (auto [first, last] : unseen)
        for (uint32_t cp : {first, last}) {
            char hex[16];
            snprintf(hex, sizeof hex, "U+%04X", static_cast<unsigned>(cp));
            cases.push_back({hex, utf8(cp), false});
        }
    // The label's top at 10, plus the line height, minus the base line and 1, gives the last pixel
    // row above the base line, where the box's bottom edge must fall.
    const lv_coord_t base_y = 10 + lv_font_montserrat_14.line_height - lv_font_montserrat_14.base_line - 1;
    for (auto &c : cases) {
        SCOPED_TRACE(c.what);
        lv_label_set_text(l, c.text.c_str());
        lv_obj_update_layout(l);
        refresh();
        // Starts inverted, so the first lit pixel sets all four edges, and x2 stays -1 when
        // nothing is lit.
        lv_area_t box{LV_COORD_MAX, LV_COORD_MAX, -1, -1};
        for (lv_coord_t y = 0; y < 40; y++)
            for (lv_coord_t x = 0; x < 60; x++)
                if (lit(x, y)) {
                    box.x1 = LV_MIN(box.x1, x);
                    box.y1 = LV_MIN(box.y1, y);
                    box.x2 = LV_MAX(box.x2, x);
                    box.y2 = LV_MAX(box.y2, y);
                }
        if (!c.box) {
            EXPECT_EQ(box.x2, -1) << "nothing drawn";
            EXPECT_EQ(lv_obj_get_width(l), 0);
            continue;
        }
        // At least 4 pixels each way, so the outline has an interior whose centre can be checked.
        ASSERT_GE(box.x2 - box.x1, 3);
        ASSERT_GE(box.y2 - box.y1, 3);
        for (lv_coord_t x = box.x1; x <= box.x2; x++) EXPECT_TRUE(lit(x, box.y1) && lit(x, box.y2)) << x;
        for (lv_coord_t y = box.y1; y <= box.y2; y++) EXPECT_TRUE(lit(box.x1, y) && lit(box.x2, y)) << y;
        EXPECT_FALSE(lit((box.x1 + box.x2) / 2, (box.y1 + box.y2) / 2)) << "an outline, not a block";
        EXPECT_EQ(box.y2, base_y) << "on the base line";
        EXPECT_GT(lv_obj_get_width(l), box.x2 - box.x1) << "the box takes its room";
        lv_font_glyph_dsc_t g;
        // The first letter of the text is decoded and looked up directly; the lookup fails, yet
        // the descriptor is still marked as a placeholder.
        EXPECT_FALSE(lv_font_get_glyph_dsc(&lv_font_montserrat_14, &g, _lv_txt_encoded_next(c.text.c_str(), nullptr), 0))
            << "the font still lacks it";
        EXPECT_TRUE(g.is_placeholder);
    }
    // Between two letters the box keeps them apart by its own width.
    lv_point_t with, without;
    lv_txt_get_size(&with,
                    "A\xE4\xB8\xAD"
                    "B",
                    &lv_font_montserrat_14, 0, 0, LV_COORD_MAX, LV_TEXT_FLAG_NONE);
    lv_txt_get_size(&without, "AB", &lv_font_montserrat_14, 0, 0, LV_COORD_MAX, LV_TEXT_FLAG_NONE);
    // Inserting the missing letter widens "AB" by exactly the glyph width the font reports for it,
    // so measuring and drawing agree on the box's room.
    EXPECT_EQ(with.x - without.x, lv_font_get_glyph_width(&lv_font_montserrat_14, 0x4E2D, 0));
    EXPECT_GT(with.x, without.x);
}

// An emoji's presentation selector (U+FE0F after "\u2764") adds nothing to the
// box of the emoji the font lacks: the same pixels and the same room.
TEST_F(ToolkitTest, ASelectorAfterAnEmojiDrawsNoBoxOfItsOwn)
{
    lv_obj_set_style_bg_color(lv_scr_act(), lv_color_black(), 0);
    lv_obj_t *l = lv_label_create(lv_scr_act());
    lv_obj_set_style_text_font(l, &lv_font_montserrat_14, 0);
    lv_obj_set_style_text_color(l, lv_color_white(), 0);
    lv_obj_set_pos(l, 10, 10);
    // Renders the text and returns the label's width with the 80x40 pixels of the top-left area,
    // so two texts can be compared pixel for pixel.
    auto shot = [&](const std::string &text) {
        lv_label_set_text(l, text.c_str());
        lv_obj_update_layout(l);
        refresh();
        std::vector<uint16_t> pixels;
        for (lv_coord_t y = 0; y < 40; y++)
            for (lv_coord_t x = 0; x < 80; x++) pixels.push_back(px(x, y).full);
        return std::make_pair(lv_obj_get_width(l), pixels);
    };
    const std::string heart = utf8(0x2764), selector = utf8(0xFE0F);
    // The comparison runs once for the emoji alone and once with 'A' on both sides, so a selector
    // between letters is covered too.
    for (const std::string &around : {std::string(), std::string("A")}) {
        SCOPED_TRACE(around.empty() ? "alone" : "between letters");
        const auto plain = shot(around + heart + around);
        const auto selected = shot(around + heart + selector + around);
        EXPECT_GT(plain.first, 0);
        EXPECT_EQ(selected.first, plain.first);
        // Whole vectors are compared in one boolean check, so a failure is reported without
        // printing every pixel.
        EXPECT_TRUE(selected.second == plain.second);
    }
}
