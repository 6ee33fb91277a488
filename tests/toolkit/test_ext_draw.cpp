// How far objects draw outside their box, and clipping at the edges of
// objects and redraw areas.
#include <vector>

#include "toolkit_fixture.h"

namespace {
const lv_point_t line_pts[] = {{0, 0}, {30, 10}};
} // namespace

// The extra draw sizes LVGL 8.3 gives a line (its width) and a switch (the
// knob's largest padding plus 2, and what knob and indicator draw outside).
TEST_F(ToolkitTest, ExtraDrawSizesOfLinesAndSwitches)
{
    struct LineCase {
        lv_coord_t width, ext;
    } lines[] = {{0, 0}, {1, 1}, {4, 4}, {9, 9}};
    for (const LineCase &c : lines) {
        lv_obj_t *l = lv_line_create(lv_scr_act());
        lv_obj_remove_style_all(l);
        lv_line_set_points(l, line_pts, 2);
        lv_obj_set_style_line_width(l, c.width, 0);
        EXPECT_EQ(_lv_obj_get_ext_draw_size(l), c.ext) << "line width " << c.width;
        lv_obj_del(l);
    }
    struct SwitchCase {
        const char *what;
        lv_coord_t knob_pad, knob_outline, indic_outline, ext;
    } switches[] = {
        {"knob padding", 5, 0, 0, 7},
        {"knob inside the track", -4, 0, 0, 0},
        {"knob outline", 0, 3, 0, 5},
        {"indicator outline", 0, 0, 6, 6},
    };
    for (const SwitchCase &c : switches) {
        lv_obj_t *s = lv_switch_create(lv_scr_act());
        lv_obj_remove_style_all(s);
        lv_obj_set_style_pad_all(s, c.knob_pad, LV_PART_KNOB);
        lv_obj_set_style_outline_width(s, c.knob_outline, LV_PART_KNOB);
        lv_obj_set_style_outline_width(s, c.indic_outline, LV_PART_INDICATOR);
        EXPECT_EQ(_lv_obj_get_ext_draw_size(s), c.ext) << c.what;
        lv_obj_del(s);
    }
}
