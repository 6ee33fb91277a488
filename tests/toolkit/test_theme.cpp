// The default theme's sizes at several display sizes and densities, and the
// colour filters behind its pressed and disabled looks.
#include <gtest/gtest.h>

#include "lvgl.h"

namespace {
// One display setup, given as width, height and dpi, plus the sizes the default theme is expected
// to produce for it.
struct Density {
    lv_coord_t w, h, dpi;
    // Expected, in px.
    lv_coord_t scr_gap, btn_radius, list_pad_hor, list_btn_pad;
};

class ThemeDensity : public ::testing::TestWithParam<Density> {
protected:
    // Each test calls lv_init itself, and the teardown closes it even after a failed assertion.
    void TearDown() override { lv_deinit(); }
};

// Reads one pixel from the test display.
lv_color_t at(lv_disp_t *d, lv_coord_t x, lv_coord_t y) { return lv_test_disp_get_px(d, x, y); }
} // namespace

TEST_P(ThemeDensity, SizesScaleWithTheDisplay)
{
    const Density &c = GetParam();
    lv_init();
    lv_disp_t *d = lv_test_disp_create(c.w, c.h);
    // The dpi is set before the theme is initialised, so the sizes it sets reflect the new
    // density.
    d->driver->dpi = c.dpi;
    lv_theme_default_init(d, lv_palette_main(LV_PALETTE_BLUE), lv_palette_main(LV_PALETTE_RED), false, LV_FONT_DEFAULT);
    lv_obj_t *scr = lv_scr_act();
    EXPECT_EQ(lv_obj_get_style_pad_row(scr, 0), c.scr_gap);
    EXPECT_EQ(lv_obj_get_style_pad_column(scr, 0), c.scr_gap);
    lv_obj_t *btn = lv_btn_create(scr);
    EXPECT_EQ(lv_obj_get_style_radius(btn, 0), c.btn_radius);
    lv_obj_t *list = lv_list_create(scr);
    EXPECT_EQ(lv_obj_get_style_pad_left(list, 0), c.list_pad_hor);
    EXPECT_EQ(lv_obj_get_style_pad_right(list, 0), c.list_pad_hor);
    EXPECT_EQ(lv_obj_get_style_pad_top(list, 0), 0);
    EXPECT_EQ(lv_obj_get_style_pad_row(list, 0), 0);
    lv_obj_t *item = lv_list_add_btn(list, nullptr, "x");
    EXPECT_EQ(lv_obj_get_style_pad_top(item, 0), c.list_btn_pad);
    EXPECT_EQ(lv_obj_get_style_pad_column(item, 0), c.list_btn_pad);
    // A pressed item reaches over the list's side padding.
    lv_obj_add_state(item, LV_STATE_PRESSED);
    // The pressed item is widened by exactly the list's side padding, which makes it reach the
    // list's edges.
    EXPECT_EQ(lv_obj_get_style_transform_width(item, 0), c.list_pad_hor);
    lv_obj_t *dd = lv_dropdown_create(scr);
    lv_obj_update_layout(scr);
    // The dropdown's width is LV_DPI_DEF in every row, including the 260 dpi one.
    EXPECT_EQ(lv_obj_get_width(dd), LV_DPI_DEF);
}

// The first three rows grow with display size at 130 dpi; the last doubles the dpi of the large
// row, and the sizes roughly double, for example a gap of 11 becomes 23.
INSTANTIATE_TEST_SUITE_P(Toolkit, ThemeDensity,
                         ::testing::Values(Density{320, 240, 130, 8, 7, 13, 8},     // small
                                           Density{480, 320, 130, 10, 10, 16, 10},  // medium
                                           Density{1280, 800, 130, 11, 13, 20, 11}, // large
                                           Density{1280, 800, 260, 23, 26, 39, 23}));

TEST(Theme, ScreenBackgroundLightAndDark)
{
    lv_init();
    lv_disp_t *d = lv_test_disp_create(64, 48);
    lv_refr_now(d);
    // Before any explicit theme initialisation, the screen is drawn light grey.
    EXPECT_EQ(at(d, 10, 10).full, lv_palette_lighten(LV_PALETTE_GREY, 4).full);
    lv_theme_default_init(d, lv_palette_main(LV_PALETTE_BLUE), lv_palette_main(LV_PALETTE_RED), true, LV_FONT_DEFAULT);
    // The screen is invalidated so that the refresh redraws it with the dark background.
    lv_obj_invalidate(lv_scr_act());
    lv_refr_now(d);
    EXPECT_EQ(at(d, 10, 10).full, lv_color_hex(0x15171A).full);
    lv_deinit();
}

TEST(Theme, DisabledFadesAndPressedDarkensThroughColourFilters)
{
    lv_init();
    lv_disp_t *d = lv_test_disp_create(200, 100);
    lv_obj_t *btn = lv_btn_create(lv_scr_act());
    lv_obj_set_size(btn, 120, 60);
    lv_obj_center(btn);
    lv_color_t blue = lv_palette_main(LV_PALETTE_BLUE);
    struct Row {
        lv_state_t state;
        lv_color_t expect;
    } rows[] = {
        {LV_STATE_DEFAULT, blue},
        {LV_STATE_DISABLED, lv_color_mix(lv_palette_lighten(LV_PALETTE_GREY, 2), blue, LV_OPA_50)},
        {LV_STATE_PRESSED, lv_color_darken(blue, 35)},
    };
    for (const Row &r : rows) {
        // All states are cleared first so each row shows one state alone.
        lv_obj_clear_state(btn, LV_STATE_ANY);
        lv_obj_add_state(btn, r.state);
        lv_obj_invalidate(lv_scr_act());
        lv_refr_now(d);
        // The point lies inside the 120 by 60 button centred on the 200 by 100 display, which
        // spans x 40 to 159 and y 20 to 79.
        EXPECT_EQ(at(d, 100, 40).full, r.expect.full) << "state " << r.state;
    }
    lv_deinit();
}

namespace {
// Ignores its input and returns pure green, so any pixel that went through the filter can be
// spotted.
lv_color_t to_green(const lv_color_filter_dsc_t *, lv_color_t, lv_opa_t) { return lv_color_make(0, 255, 0); }

// Draws obj alone on a black screen and tells whether any pixel is green.
bool shows_green(lv_disp_t *d, lv_obj_t *obj)
{
    lv_obj_invalidate(lv_scr_act());
    lv_refr_now(d);
    // The scan covers only the object's own rectangle, with both edges included.
    for (lv_coord_t y = obj->coords.y1; y <= obj->coords.y2; y++)
        for (lv_coord_t x = obj->coords.x1; x <= obj->coords.x2; x++)
            if (at(d, x, y).full == lv_color_make(0, 255, 0).full) return true;
    return false;
}
} // namespace

// Each kind of drawing takes its colours through the part's filter, and a
// filter at opacity 0 changes nothing.
TEST(Theme, EveryDrawnColourPassesTheFilter)
{
    // The line widget refers to its point array, so the array is static.
    static const lv_point_t pts[] = {{0, 10}, {40, 10}};
    struct Kind {
        const char *name;
        lv_obj_t *(*make)(lv_obj_t *);
    } kinds[] = {
        {"background",
         [](lv_obj_t *p) {
             lv_obj_t *o = lv_obj_create(p);
             // Theme styles are stripped so that only the white set here is drawn.
             lv_obj_remove_style_all(o);
             lv_obj_set_style_bg_opa(o, LV_OPA_COVER, 0);
             lv_obj_set_style_bg_color(o, lv_color_white(), 0);
             return o;
         }},
        {"border",
         [](lv_obj_t *p) {
             lv_obj_t *o = lv_obj_create(p);
             lv_obj_remove_style_all(o);
             lv_obj_set_style_border_width(o, 3, 0);
             lv_obj_set_style_border_color(o, lv_color_white(), 0);
             return o;
         }},
        {"text",
         [](lv_obj_t *p) {
             lv_obj_t *o = lv_label_create(p);
             lv_label_set_text(o, "MMM");
             lv_obj_set_style_text_color(o, lv_color_white(), 0);
             return o;
         }},
        {"line",
         [](lv_obj_t *p) {
             lv_obj_t *o = lv_line_create(p);
             lv_line_set_points(o, pts, 2);
             lv_obj_set_style_line_width(o, 4, 0);
             lv_obj_set_style_line_color(o, lv_color_white(), 0);
             return o;
         }},
        {"arc",
         [](lv_obj_t *p) {
             lv_obj_t *o = lv_arc_create(p);
             lv_obj_remove_style_all(o);
             lv_obj_set_style_arc_width(o, 6, 0);
             lv_obj_set_style_arc_color(o, lv_color_white(), 0);
             return o;
         }},
    };
    // The style stores the descriptor's address, so the descriptor is static.
    static lv_color_filter_dsc_t green;
    lv_color_filter_dsc_init(&green, to_green);
    for (const Kind &k : kinds) {
        // At transparent filter opacity no green may appear; at 50 some must.
        for (lv_opa_t opa : {(lv_opa_t)LV_OPA_TRANSP, (lv_opa_t)LV_OPA_50}) {
            // The library is started afresh for each kind and opacity, so each object is drawn
            // alone on a new display.
            lv_init();
            lv_disp_t *d = lv_test_disp_create(100, 80);
            // A black screen leaves the filter as the only possible source of green.
            lv_obj_set_style_bg_color(lv_scr_act(), lv_color_black(), 0);
            lv_obj_t *o = k.make(lv_scr_act());
            lv_obj_set_size(o, 50, 40);
            lv_obj_set_pos(o, 10, 10);
            lv_obj_set_style_color_filter_dsc(o, &green, 0);
            lv_obj_set_style_color_filter_opa(o, opa, 0);
            lv_obj_update_layout(lv_scr_act());
            EXPECT_EQ(shows_green(d, o), opa != LV_OPA_TRANSP) << k.name << " at filter opacity " << (int)opa;
            lv_deinit();
        }
    }
}
