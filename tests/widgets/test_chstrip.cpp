/*
 * Drives the channel strip widget: optional ENTER, OFF and value-label children added on demand,
 * buttons reporting codes through the widget callback, setters changing state without reporting,
 * and a fader drag reporting each new level. The fixture makes a strip at 40,20 and logs its
 * callback calls into log; knob gives the fader knob's centre on screen for drags. Optional
 * children must be made once each, in a fixed child order, whatever the number of add calls.
 */
#include "widgets/button.h"
#include "widgets/chstrip.h"
#include "widgets/fader.h"
#include "protocol/pdesc.h"
#include "widget_fixture.h"

namespace {

class ChStrip : public WidgetTest {
protected:
    lv_obj_t *s = nullptr;
    cb_log_t log;
    void SetUp() override
    {
        WidgetTest::SetUp();
        s = chstrip_create(scr);
        lv_obj_set_pos(s, 40, 20);
        widget_set_callback(s, cb_log_t::record, &log);
        refresh();
    }
    chstrip_t *rec() { return chstrip_state(s); }
    // The knob area is relative to the fader, so the fader's top-left corner is added to it.
    lv_point_t knob()
    {
        lv_area_t a;
        fader_knob_area(rec()->fader, &a);
        return {static_cast<lv_coord_t>(rec()->fader->coords.x1 + (a.x1 + a.x2) / 2),
                static_cast<lv_coord_t>(rec()->fader->coords.y1 + (a.y1 + a.y2) / 2)};
    }
};

} // namespace

TEST_F(ChStrip, ButtonsReportTheirCodesAfterTheirStateFlipped)
{
    // ENTER and OFF exist only after these calls; the cases below read them from the state.
    chstrip_add_enter(s);
    chstrip_add_off(s);
    struct Case {
        const char *what;
        lv_obj_t *chstrip_t::*button;
        uint8_t code;
        bool checkable;
    };
    const Case cases[] = {{"ENTER", &chstrip_t::enter, CHSTRIP_ENTER, false},
                          {"OFF", &chstrip_t::off, CHSTRIP_OFF, true},
                          {"MUTE", &chstrip_t::mute, CHSTRIP_MUTE, true},
                          {"SOLO", &chstrip_t::solo, CHSTRIP_SOLO, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        lv_obj_t *b = rec()->*c.button;
        // Each button's text is the case's label.
        EXPECT_STREQ(button_text(b), c.what);
        log.calls.clear();
        log.watch = b;
        click(b);
        ASSERT_EQ(log.calls.size(), 1u);
        EXPECT_EQ(log.calls[0].code, c.code);
        // The report names the strip, not the button tapped.
        EXPECT_EQ(log.calls[0].widget, s);
        EXPECT_EQ(log.calls[0].checked, c.checkable); // already flipped when reported
        click(b);
        ASSERT_EQ(log.calls.size(), 2u);
        // A second click reports unchecked: toggles flip back, and ENTER, not checkable, is
        // unchecked both times.
        EXPECT_FALSE(log.calls[1].checked);
    }
}

TEST_F(ChStrip, OptionalChildrenAreMadeOnceInTheirPlaces)
{
    chstrip_add_off(s);
    chstrip_add_off(s);
    chstrip_add_enter(s);
    chstrip_add_value_label(s);
    // Each add runs twice or once; seven children prove no duplicate was made.
    chstrip_add_value_label(s);
    // name, ENTER, OFF, MUTE, SOLO, fader box, value label
    ASSERT_EQ(lv_obj_get_child_cnt(s), 7u);
    EXPECT_EQ(lv_obj_get_child(s, 0), rec()->name);
    EXPECT_EQ(lv_obj_get_child(s, 1), rec()->enter);
    EXPECT_EQ(lv_obj_get_child(s, 2), rec()->off);
    EXPECT_EQ(lv_obj_get_child(s, 3), rec()->mute);
    EXPECT_EQ(lv_obj_get_child(s, 5), rec()->fader_box);
    EXPECT_EQ(lv_obj_get_child(s, 6), rec()->value);
    chstrip_set_off(s, true); // a strip without OFF ignores it (checked below on a new one)
    lv_obj_t *plain = chstrip_create(scr);
    chstrip_set_off(plain, true);
    // On a strip never given OFF, set_off leaves the pointer null instead of making one.
    EXPECT_EQ(chstrip_state(plain)->off, nullptr);
}

TEST_F(ChStrip, SettersMoveTheStripAndCallNothing)
{
    chstrip_add_off(s);
    chstrip_add_value_label(s);
    chstrip_set_mute(s, true);
    chstrip_set_solo(s, true);
    chstrip_set_off(s, true);
    chstrip_set_level(s, -10.0f);
    // An empty name hides the name label; the formatted name below shows it again as "CH7".
    chstrip_set_name(s, "");
    EXPECT_TRUE(lv_obj_has_state(rec()->mute, LV_STATE_CHECKED));
    EXPECT_TRUE(lv_obj_has_state(rec()->solo, LV_STATE_CHECKED));
    EXPECT_TRUE(lv_obj_has_state(rec()->off, LV_STATE_CHECKED));
    EXPECT_FLOAT_EQ(fader_value(rec()->fader), -10.0f);
    EXPECT_STREQ(lv_label_get_text(rec()->value), "-10.0dB");
    EXPECT_TRUE(lv_obj_has_flag(rec()->name, LV_OBJ_FLAG_HIDDEN));
    chstrip_set_name_fmt(s, "CH%d", 7);
    EXPECT_STREQ(lv_label_get_text(rec()->name), "CH7");
    EXPECT_FALSE(lv_obj_has_flag(rec()->name, LV_OBJ_FLAG_HIDDEN));
    chstrip_set_mute(s, false);
    EXPECT_FALSE(lv_obj_has_state(rec()->mute, LV_STATE_CHECKED));
    EXPECT_TRUE(log.calls.empty());
}

TEST_F(ChStrip, DraggingTheFaderReportsCodeFiveWithTheNewLevel)
{
    // Sized for widget_level_text_to, which writes the expected level text into it.
    char tb[PDESC_TEXT_SIZE];
    chstrip_add_value_label(s);
    // Starting at -120, a drag 120 px up must raise the level above it.
    chstrip_set_level(s, -120.0f);
    refresh();
    lv_point_t k = knob();
    drag(k, {k.x, static_cast<lv_coord_t>(k.y - 120)});
    ASSERT_FALSE(log.calls.empty());
    // Every call logged during the drag carries the fader code.
    for (const cb_log_t::call_t &c : log.calls) EXPECT_EQ(c.code, CHSTRIP_FADER);
    float v = fader_value(rec()->fader);
    EXPECT_GT(v, -120.0f);
    // The value label must read exactly as widget_level_text_to formats the level the fader ended
    // at.
    EXPECT_STREQ(lv_label_get_text(rec()->value), widget_level_text_to(v, tb, sizeof tb));
}
