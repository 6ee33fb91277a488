/*
 * Drives a channel card through taps, drags and setters and checks what its widget callback
 * receives. The fixture makes one card at 40,20 and routes its callback into a cb_log_t, so each
 * test reads the logged calls, while rec gives the card's state with its child objects. User
 * actions must log one code per child, setters must change what is shown without logging, stereo
 * must show the second meter and hide the left scale, and the sends panel must log only slider
 * moves.
 */
#include "widgets/button.h"
#include "widgets/chcard.h"
#include "protocol/edition.h"
#include "widgets/fader.h"
#include "widgets/meter.h"
#include "widgets/meterstrip.h"
#include "widgets/pan.h"
#include "widgets/sendpanel.h"
#include "widget_fixture.h"

namespace {

class ChCard : public WidgetTest {
protected:
    lv_obj_t *c = nullptr;
    cb_log_t log;
    void SetUp() override
    {
        WidgetTest::SetUp();
        c = chcard_create(scr);
        lv_obj_set_pos(c, 40, 20);
        // The callback goes in before refresh, so each test starts with a laid-out card and an
        // empty log.
        widget_set_callback(c, cb_log_t::record, &log);
        refresh();
    }
    chcard_t *rec() { return chcard_state(c); }
    // Reads coords directly, so it is right only after a layout refresh.
    lv_point_t centre(lv_obj_t *o)
    {
        return {static_cast<lv_coord_t>((o->coords.x1 + o->coords.x2) / 2),
                static_cast<lv_coord_t>((o->coords.y1 + o->coords.y2) / 2)};
    }
};

} // namespace

TEST_F(ChCard, ButtonsFaderAndPanReportTheirCodes)
{
    struct Case {
        const char *what;
        // A pointer to member picks which child of the card each case clicks, so one loop covers
        // all four buttons.
        lv_obj_t *chcard_t::*child;
        uint8_t code;
        bool checkable;
    };
    const Case cases[] = {{"name", &chcard_t::name, CHCARD_NAME, false},
                          {"M", &chcard_t::m, CHCARD_MUTE, true},
                          {"S", &chcard_t::s, CHCARD_SOLO, true},
                          {"48v", &chcard_t::phantom, CHCARD_48V, true}};
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        log.calls.clear();
        log.watch = rec()->*k.child;
        click(rec()->*k.child);
        ASSERT_EQ(log.calls.size(), 1u);
        EXPECT_EQ(log.calls[0].code, k.code);
        // Toggles have flipped to checked by the time they report, so checked is true for them;
        // the name button is not checkable and reports false.
        EXPECT_EQ(log.calls[0].checked, k.checkable);
    }
    log.calls.clear();
    lv_area_t ka;
    fader_knob_area(rec()->fader, &ka);
    // The knob area is relative to the fader, so the fader's top-left corner is added to get the
    // knob's centre on screen.
    lv_point_t k = {static_cast<lv_coord_t>(rec()->fader->coords.x1 + (ka.x1 + ka.x2) / 2),
                    static_cast<lv_coord_t>(rec()->fader->coords.y1 + (ka.y1 + ka.y2) / 2)};
    // A 30 px drag down from the knob must report the fader code and leave the level below 0.0.
    drag(k, {k.x, static_cast<lv_coord_t>(k.y + 30)});
    ASSERT_FALSE(log.calls.empty());
    EXPECT_EQ(log.calls.back().code, CHCARD_FADER);
    EXPECT_LT(fader_value(rec()->fader), 0.0f);
    log.calls.clear();
    lv_point_t p = centre(rec()->pan);
    // Drag from the pan's centre to its right edge; the value must end above 50.
    drag(p, {static_cast<lv_coord_t>(rec()->pan->coords.x2), p.y});
    ASSERT_FALSE(log.calls.empty());
    EXPECT_EQ(log.calls.back().code, CHCARD_PAN);
    EXPECT_GT(pan_value(rec()->pan), 50);
}

TEST_F(ChCard, SettersShowTheChannelWithoutReporting)
{
    chcard_set_name(c, "VOX");
    chcard_set_color(c, 0x069A);
    // Shown with one decimal: -7.25 becomes "GAIN\n-7.2dB".
    chcard_set_gain(c, -7.25f);
    chcard_set_g(c, true);
    chcard_set_c(c, true);
    chcard_set_48v(c, true);
    chcard_set_mute(c, true);
    chcard_set_solo(c, true);
    // Out of range on purpose: -300 shows as -100, as checked below.
    chcard_set_pan(c, -300);
    chcard_set_level(c, -12.0f);
    EXPECT_STREQ(button_text(rec()->name), "VOX");
    EXPECT_EQ(lv_obj_get_style_bg_color(rec()->name, LV_PART_MAIN).full, 0x069A);
    EXPECT_STREQ(lv_label_get_text(rec()->gain), "GAIN\n-7.2dB");
    for (lv_obj_t *o : {rec()->g_dot, rec()->c_dot, rec()->phantom, rec()->m, rec()->s})
        EXPECT_TRUE(lv_obj_has_state(o, LV_STATE_CHECKED));
    EXPECT_EQ(pan_value(rec()->pan), -100);
    EXPECT_FLOAT_EQ(fader_value(rec()->fader), -12.0f);
    EXPECT_STREQ(lv_label_get_text(rec()->level), "-12.0dB");
    refresh();
    // Sampled 3 px inside the G dot's corner after refresh, so the drawn pixel, not just the
    // state, is checked.
    EXPECT_EQ(px(static_cast<lv_coord_t>(rec()->g_dot->coords.x1 + 3), static_cast<lv_coord_t>(rec()->g_dot->coords.y1 + 3)).full,
              0x1FA0);
    // None of the ten setters may have reported.
    EXPECT_TRUE(log.calls.empty());
}

TEST_F(ChCard, StereoShowsTheSecondMeterAndDropsTheScale)
{
    meterstrip_t *l = meterstrip_state(rec()->meter_l);
    EXPECT_TRUE(lv_obj_has_flag(rec()->meter_r, LV_OBJ_FLAG_HIDDEN));
    EXPECT_FALSE(lv_obj_has_flag(l->scale, LV_OBJ_FLAG_HIDDEN));
    // Before any level is set the meter holds its lowest reading, 0.
    EXPECT_EQ(meter_value(meterstrip_meter(rec()->meter_l)), 0); // lowest reading
    chcard_set_stereo(c, true);
    EXPECT_FALSE(lv_obj_has_flag(rec()->meter_r, LV_OBJ_FLAG_HIDDEN));
    EXPECT_TRUE(lv_obj_has_flag(l->scale, LV_OBJ_FLAG_HIDDEN));
    chcard_set_stereo(c, false);
    // Back to mono hides the right meter again.
    EXPECT_TRUE(lv_obj_has_flag(rec()->meter_r, LV_OBJ_FLAG_HIDDEN));
}

TEST_F(ChCard, SendsPanelReportsOnlySliderMoves)
{
    chcard_show_sends(c, true);
    ASSERT_NE(rec()->sends, nullptr);
    lv_obj_set_width(c, 300);
    lv_test_run(20, 5);
    refresh();
    // Once the card is widened, the sends panel and the inner part share its width equally, to
    // within 4 px.
    EXPECT_NEAR(lv_obj_get_width(rec()->sends), lv_obj_get_width(rec()->inner), 4); // shared equally
    lv_obj_t *slider = sendpanel_slider(rec()->sends, SENDPANEL_AUX, 0);
    log.calls.clear();
    lv_point_t p = centre(slider);
    // A press and release 5 px inside the slider's left edge must log exactly one send, with the
    // panel's record naming this slider.
    touch(static_cast<lv_coord_t>(slider->coords.x1 + 5), p.y, true);
    touch(static_cast<lv_coord_t>(slider->coords.x1 + 5), p.y, false);
    ASSERT_EQ(log.calls.size(), 1u);
    EXPECT_EQ(log.calls[0].code, CHCARD_SEND);
    EXPECT_EQ(sendpanel_event_record(rec()->sends)->slider, slider);
    // Any other kind of panel event is no send.
    sendpanel_event_t ev = {};
    ev.kind = 2;
    sendpanel_t *sp = sendpanel_state(rec()->sends);
    // Calls the panel's callback directly with a zeroed event of kind 2; the card must not log it,
    // so the count stays 1.
    sp->cb(rec()->sends, &ev, sp->user, 0);
    EXPECT_EQ(log.calls.size(), 1u);
    chcard_show_sends(c, false);
    // Hiding sends keeps the panel object and only flags it hidden.
    EXPECT_TRUE(lv_obj_has_flag(rec()->sends, LV_OBJ_FLAG_HIDDEN));
}
