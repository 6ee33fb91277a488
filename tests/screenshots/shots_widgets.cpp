// The console widgets in their states.
#include <cstdlib>
#include <initializer_list>

#include "shell/app.h"
#include "widgets/button.h"
#include "widgets/chcard.h"
#include "widgets/chcolor.h"
#include "widgets/chselect.h"
#include "widgets/chstrip.h"
#include "widgets/compactstrip.h"
#include "widgets/grmeter.h"
#include "widgets/fader.h"
#include "widgets/meter.h"
#include "widgets/meterstrip.h"
#include "widgets/navbar.h"
#include "widgets/palette.h"
#include "widgets/pan.h"
#include "resdisk.h"
#include "widgets/sendpanel.h"
#include "widgets/valuebox.h"
#include "shots.h"
#include "widgets/widget.h"

namespace {

lv_obj_t *dark_row(lv_obj_t *scr)
{
    // An opaque row in the navbar colour, so light widgets are drawn on the console's dark
    // background.
    lv_obj_t *row = shots_row(scr);
    lv_obj_set_style_bg_opa(row, LV_OPA_COVER, 0);
    lv_obj_set_style_bg_color(row, ui_rgb565(pal::navbar_bg), 0);
    return row;
}

// Faders: table A at 0 dB, table B while dragged, a step table, an integer
// range, in a strip's look.
lv_obj_t *faders(lv_obj_t *scr)
{
    // Each of the four faders fills a 130 by 420 cell. Its case picks how it is set up.
    lv_obj_t *row = dark_row(scr);
    // Eleven steps from 0 to 10. The value 7.5 in case 2 falls between steps 7 and 8.
    static const float steps[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    for (int i = 0; i < 4; ++i) {
        lv_obj_t *f = fader_create(shots_cell(row, 130, 420));
        lv_obj_set_size(f, lv_pct(100), lv_pct(100));
        switch (i) {
        case 0:
            fader_set_value(f, 0);
            break;
        case 1:
            fader_set_table(f, 1);
            fader_set_value(f, -20);
            fader_set_highlight(f, 12, true, true);
            // The dragging flag is set straight in the fader state; no pointer event is sent.
            fader_state(f)->dragging = 1;
            break;
        case 2:
            fader_set_custom_table(f, steps, 11);
            fader_set_value(f, 7.5f);
            break;
        default:
            fader_set_int_range(f, 0, 30);
            fader_set_value(f, 12);
            break;
        }
    }
    return row;
}
SHOT("fader", 0, faders);

lv_obj_t *pans(lv_obj_t *scr)
{
    lv_obj_t *row = dark_row(scr);
    lv_obj_set_flex_flow(row, LV_FLEX_FLOW_COLUMN);
    // Values span the full left, part left, centre and part right. Each is 200 px wide, with
    // height from content.
    for (int v : {-100, -40, 0, 60}) {
        lv_obj_t *p = pan_create(row);
        lv_obj_set_size(p, 200, LV_SIZE_CONTENT);
        pan_set_value(p, v);
    }
    return row;
}
SHOT("pan", 0, pans);

lv_obj_t *meters(lv_obj_t *scr)
{
    lv_obj_t *row = dark_row(scr);
    // Five dB readings for meter strips, then three plain meters at 30, 75 and 120, each 10 by
    // 320.
    const int8_t readings[] = {-40, -20, 0, 6, 14};
    for (int8_t db : readings) {
        lv_obj_t *s = meterstrip_create(row);
        lv_obj_set_height(s, 320);
        meterstrip_set_db(s, db, 0);
    }
    for (int v : {30, 75, 120}) {
        lv_obj_t *m = meter_create(row);
        lv_obj_set_size(m, 10, 320);
        meter_set_value(m, v);
    }
    return row;
}
SHOT("meter", 0, meters);

lv_obj_t *sends(lv_obj_t *scr)
{
    lv_obj_t *row = dark_row(scr);
    for (int kind : {1, 2}) {
        lv_obj_t *p = sendpanel_create(row);
        lv_obj_set_size(p, 160, 360);
        sendpanel_set_kind(p, kind, 0);
        // The eight aux sliders take 10 + i * 11, that is 10, 21, 32 up to 87. Slider 2 (value 32)
        // gets the send-on colour on both its bar and indicator.
        for (int i = 0; i < 8; ++i) lv_slider_set_value(sendpanel_slider(p, SENDPANEL_AUX, i), 10 + i * 11, LV_ANIM_OFF);
        lv_obj_set_style_bg_color(sendpanel_slider(p, SENDPANEL_AUX, 2), ui_rgb565(pal::send_on), LV_PART_INDICATOR);
        lv_obj_set_style_bg_color(sendpanel_slider(p, SENDPANEL_AUX, 2), ui_rgb565(pal::send_on), LV_PART_MAIN);
    }
    return row;
}
SHOT("sendpanel", 0, sends);

lv_obj_t *colours(lv_obj_t *scr)
{
    // A channel name placed under the colour popup, which opens at {100, 40}. The popup is not a
    // child of a returned object, so the shot returns nullptr.
    lv_obj_t *name = lv_label_create(scr);
    lv_label_set_text(name, "CH 1");
    lv_obj_set_pos(name, 40, 60);
    chcolor_popup_open({100, 40}, 1, 0);
    return nullptr;
}
SHOT("chcolor", 0, colours);

// Gradient and flat buttons in each scheme, pressed or checked, with a bar.
lv_obj_t *buttons(lv_obj_t *scr)
{
    lv_obj_t *row = dark_row(scr);
    // At 760 px wide the row wraps the buttons onto several lines.
    lv_obj_set_flex_flow(row, LV_FLEX_FLOW_ROW_WRAP);
    lv_obj_set_width(row, 760);
    // Gradient schemes 0 to 4. Scheme 0 stays unchecked and the rest are checked, so each state
    // appears.
    for (int scheme = 0; scheme <= 4; ++scheme) {
        lv_obj_t *b = button_create(row);
        button_set_scheme(b, scheme);
        button_set_text_fmt(b, "%d", scheme);
        if (scheme) lv_obj_add_state(b, LV_STATE_CHECKED);
    }
    lv_obj_t *colour = button_create(row);
    button_set_color(colour, chcolor_get(3));
    button_set_text(colour, "CH 3");
    // Flat schemes 0 to 7, checked the same way.
    for (int scheme = 0; scheme <= 7; ++scheme) {
        lv_obj_t *b = flatbutton_create(row);
        flatbutton_set_scheme(b, scheme);
        button_set_text_fmt(b, "F%d", scheme);
        if (scheme) lv_obj_add_state(b, LV_STATE_CHECKED);
    }
    lv_obj_t *bar = button_create(row);
    button_set_text(bar, "USB");
    // One gradient and one flat button, each with a bar set to a different level.
    button_set_bar(bar, 60);
    lv_obj_t *fbar = flatbutton_create(row);
    button_set_text(fbar, "REC");
    flatbutton_set_bar(fbar, 30);
    return row;
}
SHOT("button", 0, buttons);

lv_obj_t *valueboxes(lv_obj_t *scr)
{
    lv_obj_t *row = dark_row(scr);
    // The second box has an empty value and the title PHASE.
    const char *values[] = {"-12.5dB", "", "1.2kHz"};
    for (int i = 0; i < 3; ++i) {
        lv_obj_t *b = valuebox_create(row);
        valuebox_set_title(b, i == 1 ? "PHASE" : "GAIN");
        valuebox_set_value(b, values[i]);
        if (i == 2) {
            lv_obj_add_state(b, LV_STATE_CHECKED);
            // Adding the checked state raises no event, so VALUE_CHANGED is sent by hand for the
            // box to react.
            lv_event_send(b, LV_EVENT_VALUE_CHANGED, nullptr);
        }
    }
    return row;
}
SHOT("valuebox", 0, valueboxes);

lv_obj_t *strips(lv_obj_t *scr)
{
    lv_obj_t *row = dark_row(scr);
    for (int i = 0; i < 4; ++i) {
        // Features add up with the index: strip 0 is bare, 1 and up get a value label, 2 and up
        // get enter and off buttons. Levels run 0, -10, -20 and -30. Mute, solo and off are each
        // shown on one strip.
        lv_obj_t *s = chstrip_create(row);
        chstrip_set_name_fmt(s, "CH%d", i + 1);
        if (i >= 1) chstrip_add_value_label(s);
        if (i >= 2) {
            chstrip_add_enter(s);
            chstrip_add_off(s);
        }
        chstrip_set_level(s, i == 0 ? 0.0f : -10.0f * i);
        chstrip_set_mute(s, i == 1);
        chstrip_set_solo(s, i == 2);
        chstrip_set_off(s, i == 3);
        if (i == 3) lv_obj_add_state(s, LV_STATE_CHECKED); // the screens' selection
    }
    return row;
}
SHOT("chstrip", 0, strips);

lv_obj_t *compacts(lv_obj_t *scr)
{
    lv_obj_t *row = dark_row(scr);
    for (int i = 0; i < 3; ++i) {
        lv_obj_t *s = compactstrip_create(row);
        compactstrip_set_name(s, i == 2 ? "AUX1" : i == 1 ? "CH2" : "CH1");
        // Levels 0, -6.5 and -13. Only the third strip shows L/R, with L checked and the strip
        // itself checked.
        compactstrip_set_level(s, i == 0 ? 0.0f : -6.5f * i);
        compactstrip_set_mute(s, i == 1);
        if (i == 2) {
            compactstrip_show_lr(s, true);
            lv_obj_add_state(compactstrip_state(s)->l, LV_STATE_CHECKED);
            lv_obj_add_state(s, LV_STATE_CHECKED);
        }
    }
    return row;
}
SHOT("compactstrip", 0, compacts);

lv_obj_t *cards(lv_obj_t *scr)
{
    // The demo curves draw random gains: the same picture whatever ran before.
    std::srand(7);
    lv_obj_t *row = dark_row(scr);
    for (int i = 0; i < 3; ++i) {
        lv_obj_t *c = chcard_create(row);
        chcard_set_name(c, i == 1 ? "ST1" : "CH1");
        // Colours 0, 4 and 8. Gains 12.5, -7.5 and -27.5. Levels 0, -5 and -10. Pan 0, then -50 +
        // 100 * (i - 1): -50 for card 1 and 50 for card 2.
        chcard_set_color(c, chcolor_get(static_cast<unsigned>(i * 4)));
        chcard_set_gain(c, 12.5f - static_cast<float>(i) * 20);
        chcard_set_level(c, -5.0f * static_cast<float>(i));
        chcard_set_pan(c, i == 0 ? 0 : -50 + 100 * (i - 1));
        chcard_set_g(c, i != 1);
        chcard_set_c(c, i == 2);
        chcard_set_48v(c, i == 0);
        chcard_set_mute(c, i == 1);
        chcard_set_solo(c, i == 2);
        chcard_set_stereo(c, i == 1);
        meterstrip_set_db(chcard_state(c)->meter_l, static_cast<int8_t>(-6 * i), 0);
        meterstrip_set_db(chcard_state(c)->meter_r, -10, 0);
        if (i == 2) {
            // Only the third card is widened to 280 px and shows its sends.
            lv_obj_set_width(c, 280);
            chcard_show_sends(c, true);
        }
    }
    return row;
}
SHOT("chcard", 0, cards);

lv_obj_t *selectors(lv_obj_t *scr)
{
    lv_obj_t *row = dark_row(scr);
    lv_obj_t *a = chselect_create(row);
    chselect_set_text(a, "CH12");
    lv_obj_t *b = chselect_create(row);
    lv_obj_set_size(b, 200, 48);
    lv_obj_add_state(b, LV_STATE_CHECKED);
    chselect_set_text(b, "AUX 3");
    for (int v : {0, 10, 30}) {
        lv_obj_t *m = grmeter_create(row);
        // Range 0 to 30, so the three meters show minimum, a third and full.
        grmeter_set_range(m, 0, 30);
        grmeter_set_value(m, v);
    }
    return row;
}
SHOT("chselect", 0, selectors);

lv_obj_t *navigation(lv_obj_t *scr)
{
    lv_obj_t *bar = navbar_create(scr);
    // Bar group 1 gets 24 levels from -60 in steps of 3, ending at 9 for i = 23. Group 3 gets 10
    // levels from -30, ending at 6.
    for (uint8_t i = 0; i < 24; ++i) navbar_set_level(bar, 1, i, -60.0 + 3.0 * i);
    for (uint8_t i = 0; i < 10; ++i) navbar_set_level(bar, 3, i, -30.0 + 4.0 * i);
    navbar_set_level(bar, 2, 0, 0.0);
    navbar_set_online(bar, true);
    return bar;
}
SHOT("navbar", 0, navigation);

} // namespace
