// Built-in Montserrat fonts (LVGL's bitmap text format, made at build time)
// and the reader of that format: metrics, kerning, symbols, character maps,
// packed bitmaps and where glyphs land on screen.
#include <cstdlib>
#include <dirent.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "toolkit_fixture.h"

namespace {
// Pairs each built-in font with its nominal pixel size, which labels traces and, in the drawing
// test without files, sets the scanned width (3 × px) and the least count of lit pixels (more than
// px).
struct Builtin {
    int px;
    const lv_font_t *font;
};
// Nine sizes, 8 to 24 px in steps of 2; the loops below run over all of them.
const Builtin builtins[] = {
    {8, &lv_font_montserrat_8},   {10, &lv_font_montserrat_10}, {12, &lv_font_montserrat_12},
    {14, &lv_font_montserrat_14}, {16, &lv_font_montserrat_16}, {18, &lv_font_montserrat_18},
    {20, &lv_font_montserrat_20}, {22, &lv_font_montserrat_22}, {24, &lv_font_montserrat_24},
};

// Every symbol to check, by name for the trace and as the UTF-8 string LVGL defines for it;
// code_of turns that string into its code point.
const struct {
    const char *name;
    const char *utf8;
} symbols[] = {
    {"BULLET", LV_SYMBOL_BULLET},
    {"AUDIO", LV_SYMBOL_AUDIO},
    {"VIDEO", LV_SYMBOL_VIDEO},
    {"LIST", LV_SYMBOL_LIST},
    {"OK", LV_SYMBOL_OK},
    {"CLOSE", LV_SYMBOL_CLOSE},
    {"POWER", LV_SYMBOL_POWER},
    {"SETTINGS", LV_SYMBOL_SETTINGS},
    {"HOME", LV_SYMBOL_HOME},
    {"DOWNLOAD", LV_SYMBOL_DOWNLOAD},
    {"DRIVE", LV_SYMBOL_DRIVE},
    {"REFRESH", LV_SYMBOL_REFRESH},
    {"MUTE", LV_SYMBOL_MUTE},
    {"VOLUME_MID", LV_SYMBOL_VOLUME_MID},
    {"VOLUME_MAX", LV_SYMBOL_VOLUME_MAX},
    {"IMAGE", LV_SYMBOL_IMAGE},
    {"TINT", LV_SYMBOL_TINT},
    {"PREV", LV_SYMBOL_PREV},
    {"PLAY", LV_SYMBOL_PLAY},
    {"PAUSE", LV_SYMBOL_PAUSE},
    {"STOP", LV_SYMBOL_STOP},
    {"NEXT", LV_SYMBOL_NEXT},
    {"EJECT", LV_SYMBOL_EJECT},
    {"LEFT", LV_SYMBOL_LEFT},
    {"RIGHT", LV_SYMBOL_RIGHT},
    {"PLUS", LV_SYMBOL_PLUS},
    {"MINUS", LV_SYMBOL_MINUS},
    {"EYE_OPEN", LV_SYMBOL_EYE_OPEN},
    {"EYE_CLOSE", LV_SYMBOL_EYE_CLOSE},
    {"WARNING", LV_SYMBOL_WARNING},
    {"SHUFFLE", LV_SYMBOL_SHUFFLE},
    {"UP", LV_SYMBOL_UP},
    {"DOWN", LV_SYMBOL_DOWN},
    {"LOOP", LV_SYMBOL_LOOP},
    {"DIRECTORY", LV_SYMBOL_DIRECTORY},
    {"UPLOAD", LV_SYMBOL_UPLOAD},
    {"CALL", LV_SYMBOL_CALL},
    {"CUT", LV_SYMBOL_CUT},
    {"COPY", LV_SYMBOL_COPY},
    {"SAVE", LV_SYMBOL_SAVE},
    {"BARS", LV_SYMBOL_BARS},
    {"ENVELOPE", LV_SYMBOL_ENVELOPE},
    {"CHARGE", LV_SYMBOL_CHARGE},
    {"PASTE", LV_SYMBOL_PASTE},
    {"BELL", LV_SYMBOL_BELL},
    {"KEYBOARD", LV_SYMBOL_KEYBOARD},
    {"GPS", LV_SYMBOL_GPS},
    {"FILE", LV_SYMBOL_FILE},
    {"WIFI", LV_SYMBOL_WIFI},
    {"BATTERY_FULL", LV_SYMBOL_BATTERY_FULL},
    {"BATTERY_3", LV_SYMBOL_BATTERY_3},
    {"BATTERY_2", LV_SYMBOL_BATTERY_2},
    {"BATTERY_1", LV_SYMBOL_BATTERY_1},
    {"BATTERY_EMPTY", LV_SYMBOL_BATTERY_EMPTY},
    {"USB", LV_SYMBOL_USB},
    {"BLUETOOTH", LV_SYMBOL_BLUETOOTH},
    {"TRASH", LV_SYMBOL_TRASH},
    {"EDIT", LV_SYMBOL_EDIT},
    {"BACKSPACE", LV_SYMBOL_BACKSPACE},
    {"SD_CARD", LV_SYMBOL_SD_CARD},
    {"NEW_LINE", LV_SYMBOL_NEW_LINE},
};

// Decodes only the first UTF-8 character of utf8, starting at byte 0; the index the decoder moves
// on is dropped, so any later bytes are ignored.
uint32_t code_of(const char *utf8)
{
    uint32_t i = 0;
    return _lv_txt_encoded_next(utf8, &i);
}

// Brightness (green channel, 0..63) of a pixel drawn white on black.
int level(lv_color_t c) { return (c.full >> 5) & 0x3F; }
} // namespace

// For every size, checks the line height and base line, that glyphs come from the fmt_txt reader
// at 4 bpp in the plain bitmap format with kerning by classes, and that the default font is the 14
// px one.
TEST(BuiltinFonts, LineHeightsAndBaseLinesAreThoseOfTheGeneratedMontserrat)
{
    // 8, 16 and 18 px are a pixel taller than LVGL's own files: FontAwesome 5
    // Free's play, phone and location arrow reach a pixel further there.
    const struct {
        const lv_font_t *font;
        lv_coord_t line_height, base_line;
    } cases[] = {
        {&lv_font_montserrat_8, 10, 2},  {&lv_font_montserrat_10, 11, 2}, {&lv_font_montserrat_12, 15, 3},
        {&lv_font_montserrat_14, 16, 3}, {&lv_font_montserrat_16, 18, 3}, {&lv_font_montserrat_18, 21, 4},
        {&lv_font_montserrat_20, 22, 4}, {&lv_font_montserrat_22, 24, 4}, {&lv_font_montserrat_24, 27, 5},
    };
    for (const auto &c : cases) {
        // The line height labels the case, since no two sizes share one (10, 11, 15, 16, 18, 21,
        // 22, 24, 27).
        SCOPED_TRACE(c.line_height);
        EXPECT_EQ(lv_font_get_line_height(c.font), c.line_height);
        EXPECT_EQ(c.font->base_line, c.base_line);
        EXPECT_EQ(c.font->get_glyph_dsc, &lv_font_get_glyph_dsc_fmt_txt);
        EXPECT_EQ(c.font->get_glyph_bitmap, &lv_font_get_bitmap_fmt_txt);
        auto *fd = static_cast<const lv_font_fmt_txt_dsc_t *>(c.font->dsc);
        EXPECT_EQ(fd->bpp, 4u);
        EXPECT_EQ(fd->bitmap_format, (unsigned)LV_FONT_FMT_TXT_PLAIN);
        EXPECT_EQ(fd->kern_classes, 1u) << "kerning by classes";
    }
    EXPECT_EQ(LV_FONT_DEFAULT, &lv_font_montserrat_14);
}

// Widths come back in whole pixels; with a next letter the pair's kerning is added, so T at 14 px
// is 8 alone and 7 before o, a kerning of -1 px.
TEST(BuiltinFonts, AdvanceWidthsAndKerningOfMontserratMedium)
{
    // Advances in whole pixels as LVGL rounds them from 1/16 px, with the
    // kerning of the pair when a next letter is given.
    const struct {
        const lv_font_t *font;
        char letter, next;
        uint16_t adv;
    } cases[] = {
        {&lv_font_montserrat_8, 'A', 0, 6},    {&lv_font_montserrat_8, 'W', 0, 9},
        {&lv_font_montserrat_10, 'A', 0, 7},   {&lv_font_montserrat_10, 'i', 0, 3},
        {&lv_font_montserrat_12, '0', 0, 8},   {&lv_font_montserrat_12, ' ', 0, 3},
        {&lv_font_montserrat_14, 'A', 0, 10},  {&lv_font_montserrat_14, 'W', 0, 16},
        {&lv_font_montserrat_14, 'i', 0, 4},   {&lv_font_montserrat_14, '0', 0, 9},
        {&lv_font_montserrat_16, 'A', 0, 12},  {&lv_font_montserrat_24, 'W', 0, 27},
        {&lv_font_montserrat_14, 'T', 'o', 7}, {&lv_font_montserrat_14, 'T', 0, 8},
        {&lv_font_montserrat_14, 'Y', 'o', 8}, {&lv_font_montserrat_14, 'Y', 0, 9},
        {&lv_font_montserrat_16, 'L', 'T', 8}, {&lv_font_montserrat_16, 'L', 0, 10},
        {&lv_font_montserrat_12, 'A', 'V', 8}, {&lv_font_montserrat_24, 'Y', 'o', 14},
        {&lv_font_montserrat_14, '\t', 0, 8}, // a tab is two spaces
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(1, c.letter) + (c.next ? std::string(1, c.next) : "") + " @" +
                     std::to_string(c.font->line_height));
        // Letters are cast through uint8_t so each char maps to a code point 0..255, and a next of
        // 0 asks for no kerning.
        EXPECT_EQ(lv_font_get_glyph_width(c.font, (uint8_t)c.letter, (uint8_t)c.next), c.adv);
    }
    lv_font_glyph_dsc_t g;
    ASSERT_TRUE(lv_font_get_glyph_dsc(&lv_font_montserrat_14, &g, 'H', 0));
    EXPECT_EQ(g.bpp, 4);
    EXPECT_EQ(g.ofs_y, 0) << "H sits on the base line";
    EXPECT_EQ(g.box_h, 10) << "cap height of Montserrat at 14 px";
}

// A label sized to its text must be as wide as the sum of each letter's width kerned with the
// letter after it; for To at 14 px that is 7 + 9 = 16, one less than the unkerned 8 + 9.
TEST_F(ToolkitTest, LabelSizedToItsContentIsTheSumOfKernedAdvances)
{
    const struct {
        const char *text;
        const lv_font_t *font;
        lv_coord_t width;
    } cases[] = {
        {"To", &lv_font_montserrat_14, 16}, // 7 (kerned T) + 9
        {"LTYo", &lv_font_montserrat_16, 36},
        {"Fader 12", &lv_font_montserrat_12, 48},
        {"AVATAR To", &lv_font_montserrat_24, 132},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        lv_obj_t *l = lv_label_create(lv_scr_act());
        lv_obj_set_style_text_font(l, c.font, 0);
        lv_label_set_text(l, c.text);
        // Sizes are only computed by a layout update, so the width is read after it.
        lv_obj_update_layout(l);
        int32_t sum = 0, plain = 0;
        for (const char *p = c.text; *p; p++) {
            // p[1] is the next letter, or the terminating 0 at the last one, so the last letter
            // gets no kerning.
            sum += lv_font_get_glyph_width(c.font, (uint8_t)p[0], (uint8_t)p[1]);
            plain += lv_font_get_glyph_width(c.font, (uint8_t)p[0], 0);
        }
        EXPECT_EQ(lv_obj_get_width(l), sum);
        EXPECT_EQ(lv_obj_get_height(l), c.font->line_height);
        EXPECT_EQ(lv_obj_get_width(l), c.width);
        EXPECT_LT(sum, plain) << "each text has a kerned pair";
        // Deleting each label leaves the screen empty for the next case.
        lv_obj_del(l);
    }
}

// For each size and symbol, the glyph must be found in the font itself, with a non-empty box, an
// advance of at least half the box width and a bitmap holding some strong pixel.
TEST(BuiltinFonts, EverySymbolHasItsOwnGlyphInEverySize)
{
    for (const Builtin &b : builtins) {
        for (const auto &s : symbols) {
            SCOPED_TRACE(std::string(s.name) + " @" + std::to_string(b.px));
            lv_font_glyph_dsc_t g;
            uint32_t cp = code_of(s.utf8);
            ASSERT_TRUE(lv_font_get_glyph_dsc(b.font, &g, cp, 0));
            EXPECT_EQ(g.resolved_font, b.font) << "from the font itself, not a stand-in";
            EXPECT_GT(g.box_w, 0);
            EXPECT_GT(g.box_h, 0);
            EXPECT_GE(g.adv_w, g.box_w / 2);
            const uint8_t *bits = lv_font_get_glyph_bitmap(b.font, cp);
            ASSERT_NE(bits, nullptr);
            int strong = 0; // pixels of 4 bits each
            // Two pixels share a byte, the even one in the high nibble: pixel 3 is the low nibble
            // of byte 1. A pixel counts as strong at 8 of 15 or above.
            for (int i = 0; i < g.box_w * g.box_h; i++) strong += ((bits[i / 2] >> (i % 2 ? 0 : 4)) & 0xF) >= 8;
            EXPECT_GT(strong, 0) << "ink somewhere";
        }
        lv_font_glyph_dsc_t g;
        EXPECT_FALSE(lv_font_get_glyph_dsc(b.font, &g, code_of(LV_SYMBOL_DUMMY), 0)) << "DUMMY draws nothing";
        EXPECT_TRUE(lv_font_get_glyph_dsc(b.font, &g, 0xB0, 0)) << "degree sign";
        EXPECT_TRUE(lv_font_get_glyph_dsc(b.font, &g, 0x221E, 0)) << "infinity, for the faders' lowest mark";
        EXPECT_FALSE(lv_font_get_glyph_dsc(b.font, &g, 0x7F, 0)) << "DEL: the letter after the ASCII range";
        EXPECT_FALSE(lv_font_get_glyph_dsc(b.font, &g, 0xE9, 0)) << "no accents in LVGL's range";
    }
}

// bare copies the 20 px font, whose line is 22 px, but its lookup refuses every code point from
// 0xF000 up, so symbols must come from a built-in font chosen by line height.
TEST_F(ToolkitTest, SymbolsUnderAFontWithoutThemComeFromTheBuiltInFont)
{
    // A font with no symbols of its own, as a FreeType font is, 20 px tall.
    static lv_font_t bare = lv_font_montserrat_20;
    // A lambda with no capture converts to the plain function pointer that get_glyph_dsc holds.
    bare.get_glyph_dsc = [](const lv_font_t *f, lv_font_glyph_dsc_t *d, uint32_t l, uint32_t n) {
        return l < 0xF000 && lv_font_get_glyph_dsc_fmt_txt(f, d, l, n);
    };
    lv_font_glyph_dsc_t g;
    ASSERT_TRUE(lv_font_get_glyph_dsc(&bare, &g, code_of(LV_SYMBOL_OK), 0));
    EXPECT_EQ(g.resolved_font, &lv_font_montserrat_20) << "the largest whose line fits in 22 px";
    // With a 20 px line the 18 px font (21 px line) no longer fits, so the 16 px one (18 px line)
    // is picked.
    bare.line_height = 20;
    ASSERT_TRUE(lv_font_get_glyph_dsc(&bare, &g, code_of(LV_SYMBOL_OK), 0));
    EXPECT_EQ(g.resolved_font, &lv_font_montserrat_16);
    // DUMMY and 0xF000 have no glyph in any built-in font, so the fallback finds nothing either.
    EXPECT_FALSE(lv_font_get_glyph_dsc(&bare, &g, code_of(LV_SYMBOL_DUMMY), 0));
    EXPECT_FALSE(lv_font_get_glyph_dsc(&bare, &g, 0xF000, 0)) << "a code point that is no LVGL symbol";
}

/*---------------- the format itself, on small hand-made fonts ----------------*/
namespace {
// Glyph i has advance i px and a 2 x 2 box, bitmaps of 4 bpp (one byte a row).
const uint8_t test_bitmap[] = {0x0F, 0xF0, 0x5A, 0xA5, 0xFF, 0xFF};
// Entry 0 stays zero, as glyph id 0 means no glyph; TestFont fills ids 1..11 with an advance of id
// px, stored as id × 16 in 1/16 px, all pointing at bitmap 0.
lv_font_fmt_txt_glyph_dsc_t test_glyphs[12];
// 'A'..'C' consecutive (tiny), 'a'..'e' through an offset list (full),
// 0x2000 + {0, 7, 300} listed (sparse tiny), 0xE000 + {1, 5} listed with ids (sparse full).
const uint8_t ofs8[] = {0, 2, 1, 0, 3}; // 'd' is a hole
// Sparse tiny: a listed offset's place in the list is added to the first glyph id, so 0x2007
// (offset 7, second) gives 7 + 1 = 8 and 0x212C (offset 300, third) gives 9.
const uint16_t sparse_tiny_list[] = {0, 7, 300};
const uint16_t sparse_full_list[] = {1, 5};
// Sparse full: the id list gives each listed code point's glyph offset, so 0xE002 (offset 1) gives
// 10 + 1 = 11 and 0xE006 (offset 5) gives 10 + 0 = 10.
const uint16_t sparse_full_ids[] = {1, 0};
// Each entry holds first code point, range length, first glyph id, code point list, glyph offset
// list, list length and format; full format0 adds the letter's listed offset, so b is 4 + 2 = 6
// and e is 4 + 3 = 7.
const lv_font_fmt_txt_cmap_t test_cmaps[] = {
    {'A', 3, 1, nullptr, nullptr, 0, LV_FONT_FMT_TXT_CMAP_FORMAT0_TINY},
    {'a', 5, 4, nullptr, ofs8, 5, LV_FONT_FMT_TXT_CMAP_FORMAT0_FULL},
    {0x2000, 301, 7, sparse_tiny_list, nullptr, 3, LV_FONT_FMT_TXT_CMAP_SPARSE_TINY},
    {0xE001, 6, 10, sparse_full_list, sparse_full_ids, 2, LV_FONT_FMT_TXT_CMAP_SPARSE_FULL},
};
// Pairs (sorted): A-C -1 px, C-A +1 px (4.4 fixed point).
const uint8_t pair_ids8[] = {1, 3, 3, 1};
const uint16_t pair_ids16[] = {1, 3, 3, 1};
const int8_t pair_values[] = {-16, 16};
// Pair tables hold the id list, values, pair count and id width (0 for 8-bit ids, 1 for 16-bit); A
// (1 px) before C becomes 1 - 1 = 0, C (3 px) before A becomes 3 + 1 = 4.
const lv_font_fmt_txt_kern_pair_t pairs8 = {pair_ids8, pair_values, 2, 0};
const lv_font_fmt_txt_kern_pair_t pairs16 = {pair_ids16, pair_values, 2, 1};
// Classes: left A 1, C 2; right A 2, C 1. A-C -4 px, C-A -1 px.
const uint8_t left_classes[12] = {0, 1, 0, 2};
const uint8_t right_classes[12] = {0, 2, 0, 1};
const int8_t class_values[] = {-64, 0, 0, -16};
// Values are indexed (left class - 1) × right count + (right class - 1): A-C is left 1, right 1,
// index 0, -64/16 = -4 px; C-A is left 2, right 2, index 3, -1 px; B has class 0 on both sides.
const lv_font_fmt_txt_kern_classes_t classes = {class_values, left_classes, right_classes, 2, 2};

// Each TestFont has its own glyph cache, so fonts made side by side share no remembered last
// letter; they all share the glyph, bitmap and map tables.
struct TestFont {
    lv_font_fmt_txt_glyph_cache_t cache{};
    lv_font_fmt_txt_dsc_t dsc{};
    lv_font_t font{};
    TestFont(const void *kern, bool by_classes, uint16_t kern_scale = 16, uint8_t bpp = 4)
    {
        // Rewrites the shared glyph table with the same values each time, so the order in which
        // fonts are made does not matter.
        for (uint32_t i = 1; i < 12; i++) test_glyphs[i] = {0, i * 16, 2, 2, 0, 0};
        // kern_scale 16 keeps kerning as stored and 8 halves it; 4 is the number of character
        // maps.
        dsc = {test_bitmap, test_glyphs, test_cmaps, kern, kern_scale, 4, bpp, by_classes, LV_FONT_FMT_TXT_PLAIN, &cache};
        font.get_glyph_dsc = lv_font_get_glyph_dsc_fmt_txt;
        font.get_glyph_bitmap = lv_font_get_bitmap_fmt_txt;
        font.line_height = 10;
        font.base_line = 2;
        font.dsc = &dsc;
    }
};
} // namespace

// Looks up letters through all four map formats, including holes, code points just outside ranges,
// 0 and the highest code point.
TEST(FmtTxtFont, EachCharacterMapFormatFindsItsGlyphs)
{
    TestFont t(nullptr, false);
    // The advance tells which glyph was found; 0 = none (the descriptor then
    // holds the stand-in box, but for letter 0, which shows nothing).
    const struct {
        uint32_t letter;
        uint16_t glyph;
    } cases[] = {
        {'A', 1},     {'B', 2},      {'C', 3},    {'D', 0},                                     // tiny; D is just past the range
        {'a', 4},     {'b', 6},      {'c', 5},    {'d', 0},    {'e', 7},    {'f', 0}, {'@', 0}, // full
        {0x2000, 7},  {0x2007, 8},   {0x212C, 9}, {0x2001, 0}, {0x212D, 0},                     // sparse tiny
        {0xE002, 11}, {0xE006, 10},  {0xE001, 0}, {0xE003, 0}, {0xE007, 0},                     // sparse full
        {0, 0},       {0x10FFFF, 0},
    };
    for (int pass = 0; pass < 2; pass++) // the second pass goes through the last-letter cache
        for (const auto &c : cases) {
            SCOPED_TRACE(c.letter);
            lv_font_glyph_dsc_t g{};
            // Found exactly when a glyph is expected; a miss still marks the descriptor as a
            // placeholder for any letter but 0, and the bitmap is null exactly on a miss.
            EXPECT_EQ(lv_font_get_glyph_dsc(&t.font, &g, c.letter, 0), c.glyph != 0);
            if (c.glyph)
                EXPECT_EQ(g.adv_w, c.glyph);
            else
                EXPECT_EQ(g.is_placeholder, c.letter != 0);
            EXPECT_EQ(lv_font_get_bitmap_fmt_txt(&t.font, c.letter) != nullptr, c.glyph != 0);
        }
}

TEST(FmtTxtFont, KerningByPairsAndByClassesScaled)
{
    // Five fonts: pair ids of 8 and 16 bits, classes, pairs at half scale and no kerning.
    TestFont p8(&pairs8, false), p16(&pairs16, false), cl(&classes, true), half(&pairs8, false, 8), none(nullptr, false);
    const struct {
        const char *what;
        TestFont *f;
        uint32_t letter, next;
        uint16_t adv;
    } cases[] = {
        {"pairs, 8-bit ids", &p8, 'A', 'C', 0},
        {"pairs, 8-bit ids", &p8, 'C', 'A', 4},
        {"no such pair", &p8, 'A', 'B', 1},
        {"no next letter", &p8, 'A', 0, 1},
        {"next letter missing", &p8, 'A', 'Z', 1},
        {"pairs, 16-bit ids", &p16, 'A', 'C', 0},
        {"pairs, 16-bit ids", &p16, 'C', 'A', 4},
        {"classes", &cl, 'C', 'A', 2},
        {"classes, no negative advance", &cl, 'A', 'C', 0},
        {"no left class", &cl, 'B', 'A', 2},
        {"no right class", &cl, 'C', 'B', 3},
        {"half scale, rounded", &half, 'C', 'A', 4}, // 3.5
        {"half scale, rounded", &half, 'A', 'C', 1}, // 0.5
        {"no kerning", &none, 'A', 'C', 1},
    };
    // Half scale: C-A is 3 + 0.5 = 3.5, rounded to 4, and A-C is 1 - 0.5 = 0.5, rounded to 1; with
    // classes A-C is 1 - 4 = -3, held at 0.
    for (const auto &c : cases) {
        // The trace shows the pair, with - for no next letter.
        SCOPED_TRACE(std::string(c.what) + " " + (char)c.letter + (char)(c.next ? c.next : '-'));
        EXPECT_EQ(lv_font_get_glyph_width(&c.f->font, c.letter, c.next), c.adv);
    }
}

// Draws one 4 × 2 glyph per bit depth in white on black and reads back each pixel's green level,
// 0..63; at 4 bpp, 5 and 10 of 15 give 21 and 42.
TEST_F(ToolkitTest, PackedGlyphsDrawAtLvglsPlaceWithLvglsOpacities)
{
    // One 4 x 2 glyph per depth, each row the same opacities 0, 1/3, 2/3, 1.
    static const uint8_t bpp1[] = {0x33};       // 0011 0011: 0, 0, 1, 1
    // At 1 bpp a row is 4 bits, so one byte holds both rows; at 2 bpp a row fills a byte; at 4 bpp
    // 0x05 0xAF are 0, 5, 10, 15; at 8 bpp 85 and 170 are a third and two thirds of 255.
    static const uint8_t bpp2[] = {0x1B, 0x1B}; // 00 01 10 11
    static const uint8_t bpp4[] = {0x05, 0xAF, 0x05, 0xAF};
    static const uint8_t bpp8[] = {0, 85, 170, 255, 0, 85, 170, 255};
    const struct {
        uint8_t bpp;
        const uint8_t *bits;
        int levels[4];
    } cases[] = {
        {1, bpp1, {0, 0, 63, 63}},
        {2, bpp2, {0, 21, 42, 63}},
        {4, bpp4, {0, 21, 42, 63}},
        {8, bpp8, {0, 21, 42, 63}},
    };
    lv_obj_set_style_bg_color(lv_scr_act(), lv_color_black(), 0);
    for (const auto &c : cases) {
        SCOPED_TRACE((int)c.bpp);
        static lv_font_fmt_txt_glyph_dsc_t glyphs[2];
        // Bitmap index 0, advance 5 px, box 4 × 2, ofs_x 1, ofs_y 3.
        glyphs[1] = {0, 5 * 16, 4, 2, 1, 3}; // ofs_x 1; bottom 3 px above the base line
        static const lv_font_fmt_txt_cmap_t cmap = {'x', 1, 1, nullptr, nullptr, 0, LV_FONT_FMT_TXT_CMAP_FORMAT0_TINY};
        static lv_font_fmt_txt_dsc_t dsc;
        // No kerning, one map, this case's depth and no glyph cache.
        dsc = {c.bits, glyphs, &cmap, nullptr, 0, 1, c.bpp, 0, LV_FONT_FMT_TXT_PLAIN, nullptr};
        static lv_font_t font;
        font = {lv_font_get_glyph_dsc_fmt_txt, lv_font_get_bitmap_fmt_txt, 12, 2, 0, 0, 1, &dsc, nullptr, nullptr};
        lv_obj_t *l = lv_label_create(lv_scr_act());
        lv_obj_set_pos(l, 20, 30);
        lv_obj_set_style_text_font(l, &font, 0);
        lv_obj_set_style_text_color(l, lv_color_white(), 0);
        lv_label_set_text(l, "x");
        refresh();
        // Top of the box: line top + (line height - base line) - box height - ofs_y.
        const lv_coord_t x0 = 20 + 1, y0 = 30 + (12 - 2) - 2 - 3;
        // The box starts at x0 = 21 and y0 = 30 + 10 - 2 - 3 = 35; each pixel may be off by one
        // level.
        for (int y = 0; y < 2; y++)
            for (int x = 0; x < 4; x++)
                EXPECT_NEAR(level(px((lv_coord_t)(x0 + x), (lv_coord_t)(y0 + y))), c.levels[x], 1) << x << "," << y;
        // No pixel in the area 15..34 × 25..49 around the label may be lit outside the 4 × 2 box.
        int outside = 0;
        for (lv_coord_t y = 25; y < 50; y++)
            for (lv_coord_t x = 15; x < 35; x++)
                if (x < x0 || x >= x0 + 4 || y < y0 || y >= y0 + 2) outside += level(px(x, y)) != 0;
        EXPECT_EQ(outside, 0);
        lv_obj_del(l);
        // Redrawn after the delete so the next depth starts on a black screen.
        refresh();
    }
}

// Built-in fonts need no file at run time: run from an empty folder (and, in
// the run that CTest makes of it, with the source tree hidden), every size
// still draws its text.
TEST_F(ToolkitTest, BuiltInFontsDrawWithoutAnyFile)
{
    // mkdtemp fills in the X's and makes an empty folder, which then becomes the working folder.
    char dir[] = "/tmp/ui-fonts-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    char old[4096];
    ASSERT_NE(getcwd(old, sizeof old), nullptr);
    ASSERT_EQ(chdir(dir), 0);
    // When UI_HIDDEN_SOURCE_DIR is set, the folder it names must list no more than . and .., or
    // fail to open and count 0.
    if (const char *hidden = std::getenv("UI_HIDDEN_SOURCE_DIR")) {
        DIR *d = opendir(hidden);
        int entries = 0;
        while (d && readdir(d)) entries++;
        if (d) closedir(d);
        EXPECT_LE(entries, 2) << "the source tree should be out of reach here";
    }
    lv_obj_set_style_bg_color(lv_scr_act(), lv_color_black(), 0);
    lv_coord_t y = 0;
    for (const Builtin &b : builtins) {
        SCOPED_TRACE(b.px);
        lv_obj_t *l = lv_label_create(lv_scr_act());
        lv_obj_set_style_text_font(l, b.font, 0);
        lv_obj_set_style_text_color(l, lv_color_white(), 0);
        // Each label shows A, g and the OK symbol in white.
        lv_label_set_text(l, "Ag" LV_SYMBOL_OK);
        lv_obj_set_pos(l, 0, y);
        refresh();
        int lit = 0;
        // Counts pixels above level 40 across the label's line and 3 × px columns from the left
        // edge.
        for (lv_coord_t yy = y; yy < y + b.font->line_height; yy++)
            for (lv_coord_t x = 0; x < 3 * b.px; x++) lit += level(px(x, yy)) > 40;
        EXPECT_GT(lit, b.px) << "ink of A, g and the tick";
        // Labels are stacked; the nine line heights add up to 164 px.
        y = (lv_coord_t)(y + b.font->line_height);
    }
    // The working folder is put back before the temporary one is removed, which rmdir can do as
    // nothing was written in it.
    EXPECT_EQ(chdir(old), 0);
    rmdir(dir);
}
