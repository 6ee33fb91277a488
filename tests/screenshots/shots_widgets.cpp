// The console widgets in their states.
#include <initializer_list>

#include "chcolor.h"
#include "fader.h"
#include "meter.h"
#include "meterstrip.h"
#include "palette.h"
#include "pan.h"
#include "resdisk.h"
#include "sendpanel.h"
#include "shots.h"
#include "widget.h"

namespace {

lv_obj_t *dark_row(lv_obj_t *scr)
{
    lv_obj_t *row = shots_row(scr);
    lv_obj_set_style_bg_opa(row, LV_OPA_COVER, 0);
    lv_obj_set_style_bg_color(row, ui_rgb565(pal::navbar_bg), 0);
    return row;
}

// Faders: table A at 0 dB, table B while dragged, a step table, an integer
// range, in a strip's look.
lv_obj_t *faders(lv_obj_t *scr)
{
    lv_obj_t *row = dark_row(scr);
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
            reinterpret_cast<fader_t *>(f)->dragging = 1;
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
        for (int i = 0; i < 8; ++i)
            lv_slider_set_value(sendpanel_slider(p, SENDPANEL_AUX, i), 10 + i * 11, LV_ANIM_OFF);
        lv_obj_set_style_bg_color(sendpanel_slider(p, SENDPANEL_AUX, 2), ui_rgb565(pal::send_on), LV_PART_INDICATOR);
        lv_obj_set_style_bg_color(sendpanel_slider(p, SENDPANEL_AUX, 2), ui_rgb565(pal::send_on), LV_PART_MAIN);
    }
    return row;
}
SHOT("sendpanel", 0, sends);

lv_obj_t *colours(lv_obj_t *scr)
{
    lv_obj_t *name = lv_label_create(scr);
    lv_label_set_text(name, "CH 1");
    lv_obj_set_pos(name, 40, 60);
    chcolor_popup_open({100, 40}, 1, 0);
    return nullptr;
}
SHOT("chcolor", 0, colours);

} // namespace
