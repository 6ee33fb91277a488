// Style cascade, inheritance, theme values and colours.
#include "toolkit_fixture.h"

namespace {
// One cascade row: the state added to the object and the background colour the lookup must then
// return.
struct CascadeCase {
    const char *what;
    lv_state_t obj_state;
    uint16_t expected; // bg colour seen
};
} // namespace

class Cascade : public ToolkitTest, public ::testing::WithParamInterface<CascadeCase> {};

// Styles: added A (default) 0x0001, added B (default, later) 0x0002,
// local default 0x0003, added PRESSED 0x0020, local CHECKED 0x0010,
// added CHECKED|PRESSED 0x0030.
TEST_P(Cascade, HigherStateWinsThenLocalThenLaterAdded)
{
    const CascadeCase &c = GetParam();
    // Added styles are referenced by the object rather than copied, so they are static and are
    // reset only after the object is deleted.
    static lv_style_t a, b, pr, cp;
    for (lv_style_t *s : {&a, &b, &pr, &cp}) lv_style_init(s);
    lv_style_set_bg_color(&a, lv_color_t{.full = 0x0001});
    lv_style_set_bg_color(&b, lv_color_t{.full = 0x0002});
    lv_style_set_bg_color(&pr, lv_color_t{.full = 0x0020});
    lv_style_set_bg_color(&cp, lv_color_t{.full = 0x0030});
    lv_obj_t *o = lv_obj_create(lv_scr_act());
    lv_obj_add_style(o, &a, 0);
    lv_obj_add_style(o, &b, 0);
    // Every case except the one expecting 0x0002 gets the local default; otherwise the local value
    // would hide style B, and the later-added-beats-earlier rule could not be seen.
    if (c.expected != 0x0002) lv_obj_set_style_bg_color(o, lv_color_t{.full = 0x0003}, 0);
    lv_obj_add_style(o, &pr, LV_STATE_PRESSED);
    lv_obj_set_style_bg_color(o, lv_color_t{.full = 0x0010}, LV_STATE_CHECKED);
    lv_obj_add_style(o, &cp, LV_STATE_CHECKED | LV_STATE_PRESSED);
    // For example, FOCUSED matches none of the PRESSED or CHECKED entries, so the lookup falls
    // back to the default-state values and the local 0x0003 wins.
    lv_obj_add_state(o, c.obj_state);
    // With CHECKED alone, the local CHECKED 0x0010 matches while both PRESSED entries do not; with
    // PRESSED alone, only the PRESSED style 0x0020 matches.
    EXPECT_EQ(lv_obj_get_style_bg_color(o, LV_PART_MAIN).full, c.expected) << c.what;
    // The object goes first because it still refers to the styles that are reset on the next line.
    lv_obj_del(o);
    for (lv_style_t *s : {&a, &b, &pr, &cp}) lv_style_reset(s);
}

INSTANTIATE_TEST_SUITE_P(States, Cascade,
                         ::testing::Values(CascadeCase{"later added beats earlier", LV_STATE_DEFAULT, 0x0002},
                                           CascadeCase{"local beats added", LV_STATE_DEFAULT, 0x0003},
                                           CascadeCase{"checked", LV_STATE_CHECKED, 0x0010},
                                           CascadeCase{"pressed beats checked", LV_STATE_PRESSED, 0x0020},
                                           CascadeCase{"checked and pressed", LV_STATE_CHECKED | LV_STATE_PRESSED, 0x0030},
                                           CascadeCase{"unrelated state", LV_STATE_FOCUSED, 0x0003}));

// Inherited text properties come from the nearest ancestor that sets them, and any part without
// its own value reads the main part.
TEST_F(ToolkitTest, TextPropertiesInheritFromTheScreenAndFromMain)
{
    lv_obj_set_style_text_font(lv_scr_act(), &lv_font_montserrat_10, 0);
    lv_obj_set_style_text_color(lv_scr_act(), lv_color_t{.full = 0x1234}, 0);
    lv_obj_t *panel = lv_obj_create(lv_scr_act());
    lv_obj_t *label = lv_label_create(panel);
    // Neither the label nor the panel sets a font, so the lookup climbs to the screen's local
    // font.
    EXPECT_EQ(lv_obj_get_style_text_font(label, LV_PART_MAIN), &lv_font_montserrat_10);
    // The card style of the panel sets its own text colour; the label takes the nearest.
    EXPECT_EQ(lv_obj_get_style_text_color(label, LV_PART_MAIN).full, lv_obj_get_style_text_color(panel, 0).full);
    lv_obj_set_style_text_font(label, &lv_font_montserrat_16, 0);
    // The custom part has no font of its own, so the main-part value just set on the label is
    // returned.
    EXPECT_EQ(lv_obj_get_style_text_font(label, LV_PART_CUSTOM_FIRST), &lv_font_montserrat_16);
    // Non-inherited properties fall back to defaults, not to the parent.
    lv_obj_set_style_bg_opa(panel, 77, 0);
    // The panel's 77 does not reach the label because background opacity is not inherited; the
    // label's own default is transparent.
    EXPECT_EQ(lv_obj_get_style_bg_opa(label, 0), LV_OPA_TRANSP);
    // The screen font changes after the panel exists, and a new label two levels down still sees
    // it, so the value is read at lookup time.
    lv_obj_set_style_text_font(lv_scr_act(), &lv_font_montserrat_12, 0);
    lv_obj_t *deep = lv_label_create(lv_obj_create(panel));
    EXPECT_EQ(lv_obj_get_style_text_font(deep, LV_PART_MAIN), &lv_font_montserrat_12);
}

TEST_F(ToolkitTest, ClassDefaultSizeStandsInForAnUnsetSize)
{
    // The positional fields after the four null callbacks give this class a default size of 84 by
    // 420, which the checks below expect.
    static const lv_obj_class_t sized = {&lv_obj_class, nullptr, nullptr, nullptr, nullptr, 84, 420, 0, 0, sizeof(lv_obj_t)};
    lv_obj_t *o = lv_obj_class_create_obj(&sized, lv_scr_act());
    // Creation is split: the object is allocated first and only initialised by this call.
    lv_obj_class_init_obj(o);
    // Sizes are settled by the layout update, so it must run before the widths are read.
    lv_obj_update_layout(o);
    EXPECT_EQ(lv_obj_get_width(o), 84);
    EXPECT_EQ(lv_obj_get_height(o), 420);
    lv_obj_t *plain_obj = lv_obj_create(lv_scr_act());
    lv_obj_update_layout(plain_obj);
    // A plain object with no size of its own falls back to LV_DPI_DEF.
    EXPECT_EQ(lv_obj_get_width(plain_obj), LV_DPI_DEF);
}

namespace {
// Expected theme values for one display width; all but the width are in pixels.
struct ThemeCase {
    lv_coord_t hor_res;
    lv_coord_t radius, border, pad, gap, sb_pad, sb_width;
};
} // namespace

class ThemeLook : public ToolkitTest, public ::testing::WithParamInterface<ThemeCase> {
    // The display is started at the case's width with a fixed height of 200, since the theme
    // chooses its sizes from the display.
    void SetUp() override { start(GetParam().hor_res, 200); }
};

TEST_P(ThemeLook, PlainObjectsGetTheCardLookOfTheirSizeClass)
{
    const ThemeCase &c = GetParam();
    lv_obj_t *o = lv_obj_create(lv_scr_act());
    EXPECT_EQ(lv_obj_get_style_radius(o, 0), c.radius);
    EXPECT_EQ(lv_obj_get_style_border_width(o, 0), c.border);
    EXPECT_EQ(lv_obj_get_style_pad_left(o, 0), c.pad);
    EXPECT_EQ(lv_obj_get_style_pad_row(o, 0), c.gap);
    EXPECT_EQ(lv_obj_get_style_pad_right(o, LV_PART_SCROLLBAR), c.sb_pad);
    EXPECT_EQ(lv_obj_get_style_width(o, LV_PART_SCROLLBAR), c.sb_width);
    EXPECT_EQ(lv_obj_get_style_bg_opa(o, LV_PART_SCROLLBAR), LV_OPA_40);
    EXPECT_EQ(lv_obj_get_style_bg_color(o, 0).full, 0xFFFF);
    EXPECT_EQ(lv_obj_get_style_border_color(o, 0).full, lv_palette_lighten(LV_PALETTE_GREY, 2).full);
    EXPECT_EQ(lv_obj_get_style_text_color(o, 0).full, lv_palette_darken(LV_PALETTE_GREY, 4).full);
    EXPECT_TRUE(lv_obj_get_style_border_post(o, 0));
    lv_obj_t *l = lv_label_create(lv_scr_act());
    // Labels keep zero padding and are not clickable, so the card look goes only to plain objects.
    EXPECT_EQ(lv_obj_get_style_pad_left(l, 0), 0) << "labels get nothing from the theme";
    EXPECT_FALSE(lv_obj_has_flag(l, LV_OBJ_FLAG_CLICKABLE));
}

// The 719 and 720 rows bracket a size-class boundary: radius 10 and padding 20 at 720 and up,
// radius 7 and padding 16 just below, and padding 13 at 320.
INSTANTIATE_TEST_SUITE_P(Sizes, ThemeLook,
                         ::testing::Values(ThemeCase{1280, 10, 2, 20, 11, 6, 4}, ThemeCase{720, 10, 2, 20, 11, 6, 4},
                                           ThemeCase{719, 7, 2, 16, 10, 6, 4}, ThemeCase{320, 7, 2, 13, 8, 6, 4}));

TEST_F(ToolkitTest, SwappedApplyCallbackIsReadLiveAndRestored)
{
    // The callback is a captureless lambda converted to a function pointer, so its counter has to
    // be static.
    static int calls = 0;
    static const lv_obj_class_t own = {&lv_obj_class, nullptr, nullptr, nullptr, nullptr, 10, 10, 0, 0, sizeof(lv_obj_t)};
    lv_theme_t *th = lv_theme_get_from_obj(lv_scr_act());
    lv_theme_apply_cb_t saved = th->apply_cb;
    th->apply_cb = [](lv_theme_t *, lv_obj_t *o) {
        calls++;
        lv_obj_set_style_pad_left(o, 3, 0);
    };
    lv_obj_t *o = lv_obj_class_create_obj(&own, lv_scr_act());
    // The theme is applied during initialisation, which is why exactly one call is counted.
    lv_obj_class_init_obj(o);
    th->apply_cb = saved;
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(lv_obj_get_style_pad_left(o, 0), 3);
    lv_obj_t *unknown = lv_obj_class_create_obj(&own, lv_scr_act());
    lv_obj_class_init_obj(unknown);
    // After restoring, the same class gets nothing from the default theme.
    EXPECT_EQ(lv_obj_get_style_pad_left(unknown, 0), 0) << "the default theme ignores unknown classes";
    // 13 matches the padding the 320-wide theme case expects.
    EXPECT_EQ(lv_obj_get_style_pad_left(lv_obj_create(lv_scr_act()), 0), 13) << "plain objects get the card look again";
}

TEST(Colours, PaletteAndMixesMatchLvgl)
{
    struct {
        lv_palette_t p;
        uint32_t hex;
    } mains[] = {{LV_PALETTE_RED, 0xF44336},   {LV_PALETTE_BLUE, 0x2196F3},      {LV_PALETTE_TEAL, 0x009688},
                 {LV_PALETTE_AMBER, 0xFFC107}, {LV_PALETTE_BLUE_GREY, 0x607D8B}, {LV_PALETTE_GREY, 0x9E9E9E}};
    // Streaming m.p names the failing palette entry by its index.
    for (auto &m : mains) EXPECT_EQ(lv_palette_main(m.p).full, lv_color_hex(m.hex).full) << m.p;
    EXPECT_EQ(lv_palette_lighten(LV_PALETTE_GREY, 2).full, lv_color_hex(0xE0E0E0).full);
    EXPECT_EQ(lv_palette_lighten(LV_PALETTE_GREY, 5).full, lv_color_hex(0xFAFAFA).full);
    EXPECT_EQ(lv_palette_darken(LV_PALETTE_GREY, 4).full, lv_color_hex(0x212121).full);
    // 24-bit red packs into RGB565 as all five red bits set, giving 0xF800.
    EXPECT_EQ(lv_color_hex(0xFF0000).full, 0xF800);
    lv_color_t c{.full = 0xFFFF};
    EXPECT_EQ(lv_color_darken(c, 255).full, 0x0000);
    EXPECT_EQ(lv_color_darken(c, 0).full, 0xFFFF);
    // Darkening white by 127 brings the 5-bit red from 31 to 16 and the 6-bit green from 63 to 32,
    // about half of each.
    lv_color_t half = lv_color_darken(c, 127);
    EXPECT_EQ(half.ch.red, 16);
    EXPECT_EQ(half.ch.green, 32);
    // At ratio 255 the mix returns the first colour unchanged.
    EXPECT_EQ(lv_color_mix(lv_color_t{.full = 0xF800}, lv_color_t{.full = 0x001F}, 255).full, 0xF800);
}

TEST(StyleRecord, EachPropertyIsFoundAloneAndGoneWhenRemoved)
{
    // Lookups skip a style quickly by a summary of what it holds; every
    // property (some share a summary bit) must still be found exactly.
    for (int p = 1; p < _LV_STYLE_NUM_BUILT_IN_PROPS; p++) {
        SCOPED_TRACE(p);
        lv_style_t s;
        lv_style_init(&s);
        // Each property gets the distinct value p + 1000, so a value read from the wrong slot
        // would show up.
        lv_style_set_prop(&s, (lv_style_prop_t)p, _lv_style_num(p + 1000));
        lv_style_value_t v;
        int others = 0;
        for (int q = 1; q < _LV_STYLE_NUM_BUILT_IN_PROPS; q++)
            if (q != p) others += lv_style_get_prop(&s, (lv_style_prop_t)q, &v) == LV_RES_OK;
        EXPECT_EQ(others, 0);
        ASSERT_EQ(lv_style_get_prop(&s, (lv_style_prop_t)p, &v), LV_RES_OK);
        EXPECT_EQ(v.num, p + 1000);
        EXPECT_TRUE(lv_style_remove_prop(&s, (lv_style_prop_t)p));
        EXPECT_EQ(lv_style_get_prop(&s, (lv_style_prop_t)p, &v), LV_RES_INV);
        // A value set again is also cleared by reset, and reset is then called once more on the
        // already empty style.
        lv_style_set_prop(&s, (lv_style_prop_t)p, _lv_style_num(7));
        lv_style_reset(&s);
        EXPECT_EQ(lv_style_get_prop(&s, (lv_style_prop_t)p, &v), LV_RES_INV);
        lv_style_reset(&s);
    }
}
