/*
 * Tests of the compact channel strip. A fixture builds one strip on the test screen, places it,
 * and routes its callback into a cb_log_t, so each test can see which code and checked state a
 * click reported. The tests click every child and the fader, check that setters change the
 * children without calling back, and lay the strip out at several widths to check that its texts
 * fit. The L and R buttons come into being only through compactstrip_show_lr, so any test that
 * touches l or r calls it first.
 */
#include "widgets/button.h"
#include "widgets/compactstrip.h"
#include "widgets/fader.h"
#include "widget_fixture.h"

namespace {

class CompactStrip : public WidgetTest {
protected:
    lv_obj_t *s = nullptr;
    cb_log_t log;
    void SetUp() override
    {
        WidgetTest::SetUp();
        s = compactstrip_create(scr);
        lv_obj_set_pos(s, 40, 20);
        // The log is a fixture member, so the user pointer handed to the callback stays valid for
        // the whole test.
        widget_set_callback(s, cb_log_t::record, &log);
        // Layout runs here, so click() and the coordinate reads in the tests hit the children's
        // real positions.
        refresh();
    }
    // compactstrip_state gives the record of child objects, and the tests reach every child
    // through it.
    compactstrip_t *rec() { return compactstrip_state(s); }
};

} // namespace

TEST_F(CompactStrip, EachChildReportsItsCode)
{
    // L and R exist only after show_lr, and passing true also makes them visible, so they can be
    // clicked.
    compactstrip_show_lr(s, true);
    refresh();
    struct Case {
        const char *what;
        // A pointer to a compactstrip_t member lets one loop pick each child out of the record.
        lv_obj_t *compactstrip_t::*child;
        uint8_t code;
        // True where one click leaves the reported flag checked: M, S, L and R toggle on from
        // unchecked, while the name button does not.
        bool checkable;
    };
    const Case cases[] = {{"name", &compactstrip_t::name, COMPACTSTRIP_NAME, false},
                          {"M", &compactstrip_t::m, COMPACTSTRIP_MUTE, true},
                          {"S", &compactstrip_t::s, COMPACTSTRIP_SOLO, true},
                          {"L", &compactstrip_t::l, COMPACTSTRIP_LEFT, true},
                          {"R", &compactstrip_t::r, COMPACTSTRIP_RIGHT, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        log.calls.clear();
        log.watch = rec()->*c.child;
        click(rec()->*c.child);
        // ASSERT rather than EXPECT, so that calls[0] is never read from an empty log.
        ASSERT_EQ(log.calls.size(), 1u);
        EXPECT_EQ(log.calls[0].code, c.code);
        EXPECT_EQ(log.calls[0].checked, c.checkable);
    }
    // A tap on the fader beside its knob is a click (4); a drag moves it (5).
    log.calls.clear();
    lv_area_t k;
    fader_knob_area(rec()->fader, &k);
    // The knob area is relative to the fader, so adding the fader's top-left corner gives the knob
    // centre in screen coordinates.
    lv_coord_t x = static_cast<lv_coord_t>(rec()->fader->coords.x1 + (k.x1 + k.x2) / 2);
    lv_coord_t y = static_cast<lv_coord_t>(rec()->fader->coords.y1 + (k.y1 + k.y2) / 2);
    // A press and release 60 rows below the knob centre, with no move in between, counts as a tap
    // beside the knob.
    touch(x, static_cast<lv_coord_t>(y + 60), true);
    touch(x, static_cast<lv_coord_t>(y + 60), false);
    ASSERT_EQ(log.calls.size(), 1u);
    EXPECT_EQ(log.calls[0].code, COMPACTSTRIP_FADER_CLICK);
    log.calls.clear();
    // The drag starts on the knob centre and goes 40 rows up. A drag may report at each move, so
    // only the first report's code is checked.
    drag({x, y}, {x, static_cast<lv_coord_t>(y - 40)});
    ASSERT_GE(log.calls.size(), 1u);
    EXPECT_EQ(log.calls[0].code, COMPACTSTRIP_FADER);
    EXPECT_GT(fader_value(rec()->fader), 0.0f);
}

TEST_F(CompactStrip, SettersAndTheLeftRightColumn)
{
    EXPECT_TRUE(compactstrip_is(s));
    // A plain button must not pass as a strip.
    EXPECT_FALSE(compactstrip_is(button_create(scr)));
    // Before show_lr, the L and R buttons do not exist.
    EXPECT_EQ(rec()->l, nullptr);
    compactstrip_show_lr(s, false); // makes both, hidden
    ASSERT_NE(rec()->l, nullptr);
    ASSERT_NE(rec()->r, nullptr);
    EXPECT_TRUE(lv_obj_has_flag(rec()->lr, LV_OBJ_FLAG_HIDDEN));
    // Showing the column again must reuse the buttons made while it was hidden, so the pointer
    // saved here must not change.
    lv_obj_t *l = rec()->l;
    compactstrip_show_lr(s, true);
    EXPECT_EQ(rec()->l, l);
    EXPECT_FALSE(lv_obj_has_flag(rec()->lr, LV_OBJ_FLAG_HIDDEN));
    compactstrip_set_name(s, "AUX3");
    EXPECT_STREQ(button_text(rec()->name), "AUX3");
    compactstrip_set_level(s, -6.5f);
    // The level label shows one decimal.
    EXPECT_STREQ(lv_label_get_text(rec()->level), "-6.5");
    EXPECT_FLOAT_EQ(fader_value(rec()->fader), -6.5f);
    compactstrip_set_mute(s, true);
    EXPECT_TRUE(lv_obj_has_state(rec()->m, LV_STATE_CHECKED));
    // None of these setters may fire the callback.
    EXPECT_TRUE(log.calls.empty());
}

// At the widths the editors give their send strips, every text is readable:
// "POS" and "PRE" fit their buttons, the level has a line of its own clear of
// the fader, and a long name stays inside its button without a scroll bar.
TEST_F(CompactStrip, TextsFitAtEveryWidth)
{
    struct Case {
        lv_coord_t width;
    };
    const Case cases[] = {{40}, {46}, {76}, {120}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.width);
        // The height is held at 260, so only the width changes between cases.
        lv_obj_set_size(s, c.width, 260);
        button_set_text(rec()->m, "POS");
        button_set_text(rec()->s, "PRE");
        // The long name and the six-character level text are the hardest cases for the narrow
        // widths.
        compactstrip_set_name(s, "MSTRII MONITOR");
        compactstrip_set_level(s, -120.0f);
        // Layout must run before any size or coordinate is read.
        refresh();
        for (lv_obj_t *b : {rec()->m, rec()->s}) {
            lv_obj_t *label = button_state(b)->label;
            lv_point_t size;
            // Measured with an unlimited width, the text lies on one line in the label's own font,
            // and it must fit the button's content box both across and down.
            lv_txt_get_size(&size, lv_label_get_text(label), lv_obj_get_style_text_font(label, 0), 0, 0, LV_COORD_MAX,
                            LV_TEXT_FLAG_NONE);
            EXPECT_LE(size.x, lv_obj_get_content_width(b)) << button_text(b);
            EXPECT_LE(size.y, lv_obj_get_content_height(b)) << button_text(b);
        }
        lv_area_t level, fader, name, name_label;
        lv_obj_get_coords(rec()->level, &level);
        lv_obj_get_coords(rec()->fader, &fader);
        // _lv_area_is_on is true when the two areas overlap, so the level label must lie wholly
        // off the fader.
        EXPECT_FALSE(_lv_area_is_on(&level, &fader)) << "the level text lies on the fader";
        EXPECT_GE(lv_font_get_line_height(lv_obj_get_style_text_font(rec()->level, 0)), 12);
        lv_obj_get_coords(rec()->name, &name);
        lv_obj_get_coords(button_state(rec()->name)->label, &name_label);
        // With radius 0, the label's box must lie wholly inside the name button's box.
        EXPECT_TRUE(_lv_area_is_in(&name_label, &name, 0)) << "the name overflows its button";
        // Nothing is scrollable to the right, so the label was not left wider than its button.
        EXPECT_EQ(lv_obj_get_scroll_right(rec()->name), 0);
    }
}
