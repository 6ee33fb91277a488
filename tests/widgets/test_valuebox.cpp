/*
 * Tests three small widgets: the value box's highlight while pressed or checked and its hidden
 * empty value, the channel selector's arrow codes, and the gain-reduction meter's range, redraw
 * requests and fill from the top. pending() counts invalid areas not merged into others, which
 * shows whether a call asked for a redraw.
 */
#include "widgets/chselect.h"
#include "widgets/grmeter.h"
#include "widgets/valuebox.h"
#include "widget_fixture.h"

namespace {
class SmallWidgets : public WidgetTest {};

int pending(lv_disp_t *d)
{
    int n = 0;
    // Joined areas have been merged into another and are not counted.
    for (uint16_t i = 0; i < d->inv_p; ++i) n += d->inv_area_joined[i] ? 0 : 1;
    return n;
}
} // namespace

TEST_F(SmallWidgets, ValueBoxHighlightsWhilePressedAndKeepsItOnlyWhenChecked)
{
    lv_obj_t *b = valuebox_create(scr);
    lv_obj_set_pos(b, 100, 100);
    valuebox_set_title(b, "GAIN");
    valuebox_set_value(b, "3.0dB");
    valuebox_t *r = valuebox_state(b);
    refresh();
    // A point inside the box, 50 pixels right and 30 down from its corner.
    lv_coord_t x = static_cast<lv_coord_t>(b->coords.x1 + 50), y = static_cast<lv_coord_t>(b->coords.y1 + 30);
    touch(x, y, true);
    // The press alone lights both title and panel.
    EXPECT_TRUE(lv_obj_has_state(r->title, LV_STATE_CHECKED));
    EXPECT_TRUE(lv_obj_has_state(r->panel, LV_STATE_CHECKED));
    refresh();
    EXPECT_EQ(lv_obj_get_style_text_color(r->title, LV_PART_MAIN).full, 0x0000); // black title
    touch(x, y, false);
    EXPECT_FALSE(lv_obj_has_state(r->title, LV_STATE_CHECKED));
    // A screen that checks the box keeps the highlight past the release.
    lv_obj_add_flag(b, LV_OBJ_FLAG_CHECKABLE);
    touch(x, y, true);
    touch(x, y, false);
    // Once the box is checkable, the release leaves it checked and the panel keeps the highlight.
    EXPECT_TRUE(lv_obj_has_state(b, LV_STATE_CHECKED));
    EXPECT_TRUE(lv_obj_has_state(r->panel, LV_STATE_CHECKED));
    // An empty value hides the value label; any text shows it again.
    valuebox_set_value(b, "");
    EXPECT_TRUE(lv_obj_has_flag(r->value, LV_OBJ_FLAG_HIDDEN));
    valuebox_set_value(b, "1");
    EXPECT_FALSE(lv_obj_has_flag(r->value, LV_OBJ_FLAG_HIDDEN));
}

TEST_F(SmallWidgets, SelectorArrowsReportLeftAndRight)
{
    lv_obj_t *s = chselect_create(scr);
    lv_obj_set_pos(s, 100, 100);
    lv_obj_set_size(s, 220, 60);
    cb_log_t log;
    widget_set_callback(s, cb_log_t::record, &log);
    chselect_set_text(s, "CH9");
    chselect_t *r = chselect_state(s);
    EXPECT_STREQ(lv_label_get_text(r->label), "CH9");
    click(r->left);
    click(r->right);
    // A click on the label between the arrows makes no call; left reports code 0, right code 1.
    click(r->label); // between the arrows: nothing
    ASSERT_EQ(log.calls.size(), 2u);
    EXPECT_EQ(log.calls[0].code, 0);
    EXPECT_EQ(log.calls[1].code, 1);
}

TEST_F(SmallWidgets, GainReductionGrowsDownFromTheTop)
{
    lv_obj_t *m = grmeter_create(scr);
    lv_obj_set_pos(m, 100, 100);
    lv_obj_set_size(m, 12, 300);
    refresh();
    // A minimum above the maximum is refused, leaving the value at 50; the valid range 0 to 30
    // then clamps it to 30.
    grmeter_set_range(m, 30, 0); // refused
    EXPECT_EQ(grmeter_value(m), 50);
    grmeter_set_range(m, 0, 30);
    EXPECT_EQ(grmeter_value(m), 30);
    // Setting the range, or the value it already has, requests no redraw; only a changed value
    // does.
    EXPECT_EQ(pending(disp), 0); // no redraw of its own
    grmeter_set_value(m, 30);
    EXPECT_EQ(pending(disp), 0);
    grmeter_set_value(m, 10);
    EXPECT_GT(pending(disp), 0);
    refresh();
    // The meter's top is at y 100, so row 150 lies within the lit top 100 rows and row 250 below
    // them.
    EXPECT_EQ(px(106, 150).full, 0xC800); // lit: the top 100 rows
    EXPECT_EQ(px(106, 250).full, 0x6000);
    grmeter_set_value(m, -5);
    refresh();
    // -5 leaves row 150 unlit.
    EXPECT_EQ(px(106, 150).full, 0x6000);
}
