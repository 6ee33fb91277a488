// How far objects draw outside their box, and clipping at the edges of
// objects and redraw areas.
#include <vector>

#include "toolkit_fixture.h"

namespace {
// Two points 30 pixels apart across and 10 down, shared by every line case.
const lv_point_t line_pts[] = {{0, 0}, {30, 10}};
} // namespace

// The extra draw sizes LVGL 8.3 gives a line (its width) and a switch (the
// knob's largest padding plus 2, and what knob and indicator draw outside).
TEST_F(ToolkitTest, ExtraDrawSizesOfLinesAndSwitches)
{
    // Each row pairs a line width with the extra draw size it should give; in all four rows, zero
    // included, the two are equal.
    struct LineCase {
        lv_coord_t width, ext;
    } lines[] = {{0, 0}, {1, 1}, {4, 4}, {9, 9}};
    for (const LineCase &c : lines) {
        lv_obj_t *l = lv_line_create(lv_scr_act());
        // With every style removed, no theme padding, shadow or outline adds to the extra size, so
        // only the styles set below count.
        lv_obj_remove_style_all(l);
        lv_line_set_points(l, line_pts, 2);
        lv_obj_set_style_line_width(l, c.width, 0);
        EXPECT_EQ(_lv_obj_get_ext_draw_size(l), c.ext) << "line width " << c.width;
        // Each object is deleted before the next row so one case's object cannot affect the next.
        lv_obj_del(l);
    }
    // Worked rows: knob padding 5 gives 5 + 2 = 7; knob padding -4 gives 0, so the size does not
    // go below zero; knob outline 3 gives 3 + 2 = 5; indicator outline 6 gives 6, with no 2 added.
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

// A parent that draws outside its box (shadow, outline) still clips its
// children to its box; only OVERFLOW_VISIBLE lets them out.
TEST_F(ToolkitTest, ChildrenOverflowingADecoratedParentAreClippedToItsBox)
{
    struct Case {
        const char *what;
        bool shadow, outline, overflow_visible;
    } cases[] = {
        {"shadow", true, false, false},
        {"outline", false, true, false},
        {"both", true, true, false},
        {"overflow visible", true, false, true},
    };
    // The raw colour values are kept as uint16_t, so the pixel checks assume a 16-bit colour
    // format.
    const uint16_t green = lv_color_make(0, 255, 0).full;
    for (const Case &c : cases) {
        lv_obj_set_style_bg_color(lv_scr_act(), lv_color_black(), 0);
        // The parent covers x 100..159 and y 80..119, the corners probed just after the refresh.
        lv_obj_t *parent = plain(lv_scr_act(), 100, 80, 60, 40);
        if (c.shadow) {
            lv_obj_set_style_shadow_width(parent, 30, 0);
            lv_obj_set_style_shadow_color(parent, lv_color_make(0, 0, 255), 0);
        }
        if (c.outline) {
            lv_obj_set_style_outline_width(parent, 12, 0);
            lv_obj_set_style_outline_color(parent, lv_color_make(0, 0, 255), 0);
        }
        // The only case that turns overflow on also has a shadow, so it shows that the flag beats
        // the decoration's clipping.
        if (c.overflow_visible) lv_obj_add_flag(parent, LV_OBJ_FLAG_OVERFLOW_VISIBLE);
        // The child overhangs the parent by 10 pixels on each side: 10 to the left and above, and
        // 80 - 60 - 10 = 10 to the right and 60 - 40 - 10 = 10 below.
        lv_obj_t *child = plain(parent, -10, -10, 80, 60);
        lv_obj_clear_flag(parent, LV_OBJ_FLAG_SCROLLABLE);
        lv_obj_set_style_bg_opa(child, LV_OPA_COVER, 0);
        lv_obj_set_style_bg_color(child, lv_color_make(0, 255, 0), 0);
        // The whole screen is invalidated so the new background and the removal of the previous
        // round's objects are redrawn, not just the new parent.
        lv_obj_invalidate(lv_scr_act());
        refresh();
        EXPECT_EQ(px(100, 80).full, green) << c.what << ": inside the parent";
        EXPECT_EQ(px(159, 119).full, green) << c.what << ": inside the parent";
        // Each probe sits 5 pixels beyond one edge of the parent but inside the child (left at 95,
        // right at 165, top at 75, bottom at 124), so green shows there only when overflow is
        // visible.
        for (lv_point_t p : {lv_point_t{95, 100}, lv_point_t{165, 100}, lv_point_t{130, 75}, lv_point_t{130, 124}})
            EXPECT_EQ(px(p.x, p.y).full == green, c.overflow_visible) << c.what << " at " << p.x << "," << p.y;
        // Deleting the parent also deletes its child, leaving the screen empty for the next case.
        lv_obj_del(parent);
    }
}

// Objects and redraw areas one pixel wide or high are drawn, and nothing
// beside them.
TEST_F(ToolkitTest, OnePixelObjectsAndRedrawAreasAreDrawn)
{
    lv_obj_set_style_bg_color(lv_scr_act(), lv_color_black(), 0);
    const uint16_t red = lv_color_make(255, 0, 0).full;
    struct Obj {
        lv_coord_t x, y, w, h;
    } objs[] = {{10, 5, 1, 20}, {30, 12, 25, 1}, {60, 40, 1, 1}};
    for (const Obj &o : objs) {
        lv_obj_t *b = plain(lv_scr_act(), o.x, o.y, o.w, o.h);
        lv_obj_set_style_bg_opa(b, LV_OPA_COVER, 0);
        lv_obj_set_style_bg_color(b, lv_color_make(255, 0, 0), 0);
    }
    refresh();
    for (const Obj &o : objs) {
        EXPECT_EQ(px(o.x, o.y).full, red) << o.x << "," << o.y;
        // The last pixel is at x + w - 1 and y + h - 1; for the 1x1 object this is the same pixel
        // as the first.
        EXPECT_EQ(px((lv_coord_t)(o.x + o.w - 1), (lv_coord_t)(o.y + o.h - 1)).full, red);
        // Neighbours must still be the black background, whose raw value these checks take to be
        // 0.
        EXPECT_EQ(px((lv_coord_t)(o.x - 1), o.y).full, 0) << "left of " << o.x << "," << o.y;
        EXPECT_EQ(px((lv_coord_t)(o.x + o.w), o.y).full, 0) << "right of " << o.x << "," << o.y;
        EXPECT_EQ(px(o.x, (lv_coord_t)(o.y - 1)).full, 0) << "above " << o.x << "," << o.y;
        EXPECT_EQ(px(o.x, (lv_coord_t)(o.y + o.h)).full, 0) << "below " << o.x << "," << o.y;
    }

    // Mark the frame, then redraw one column and one row: they show the
    // screen again, their neighbours keep the mark.
    lv_color_t *frame = lv_test_disp_get_frame(disp);
    const lv_coord_t W = lv_disp_get_hor_res(disp), H = lv_disp_get_ver_res(disp);
    // 0x1234 is only a mark no redraw produces, so any pixel still holding it was not repainted.
    for (size_t i = 0; i < (size_t)W * H; i++) frame[i].full = 0x1234;
    // Area corners are inclusive, so x1 == x2 == 200 is a single column and y1 == y2 == 150 a
    // single row.
    lv_area_t col = {200, 0, 200, (lv_coord_t)(H - 1)}, row = {0, 150, (lv_coord_t)(W - 1), 150};
    _lv_inv_area(disp, &col);
    _lv_inv_area(disp, &row);
    refresh();
    // The top, middle and bottom of the column are probed, and the pixels on both sides must keep
    // the mark, so the redraw was not widened.
    for (lv_coord_t y : {(lv_coord_t)0, (lv_coord_t)100, (lv_coord_t)(H - 1)}) {
        EXPECT_EQ(px(200, y).full, 0) << "column at " << y;
        EXPECT_EQ(px(199, y).full, 0x1234);
        EXPECT_EQ(px(201, y).full, 0x1234);
    }
    for (lv_coord_t x : {(lv_coord_t)0, (lv_coord_t)100, (lv_coord_t)(W - 1)}) {
        EXPECT_EQ(px(x, 150).full, 0) << "row at " << x;
        EXPECT_EQ(px(x, 149).full, 0x1234);
        EXPECT_EQ(px(x, 151).full, 0x1234);
    }
}
