/*
 * Builds a strip of a dB scale column beside a level meter, and maps dB readings onto the meter's
 * 0..1000 range through the 13 marks of meterstrip_scale, each gap between marks taking an equal
 * twelfth of the travel whatever its dB width. meterstrip_set_db interpolates within the gap
 * holding the reading and can hold the bar back so it falls by at most a set share per call;
 * meterstrip_db runs the same mapping backwards from the meter's current value.
 */
#include "widgets/meterstrip.h"

#include <cmath>

#include "widgets/meter.h"
#include "widgets/palette.h"
#include "widgets/widget.h"

const int8_t meterstrip_scale[METERSTRIP_MARKS] = {-40, -30, -20, -10, -7, -4, -2, 0, 2, 4, 7, 10, 14};

namespace {

// Strips padding, background, rounding, border and clicks so the parts act as pure layout.
void bare(lv_obj_t *o)
{
    lv_obj_set_style_pad_all(o, 0, 0);
    lv_obj_set_style_bg_opa(o, LV_OPA_TRANSP, 0);
    lv_obj_set_style_radius(o, 0, 0);
    lv_obj_set_style_border_width(o, 0, 0);
    lv_obj_clear_flag(o, LV_OBJ_FLAG_CLICKABLE);
}

// The meter redraws its zones on its own size change; the strip has nothing
// to add there.
void meterstrip_event_cb(const lv_obj_class_t *, lv_event_t *e) { lv_obj_event_base(&meterstrip_class, e); }

} // namespace

const lv_obj_class_t meterstrip_class = {
    .base_class = &lv_obj_class,
    .user_data = WIDGET_CLASS_NAME("meterstrip"),
    .event_cb = meterstrip_event_cb,
    .width_def = 32,
    .height_def = 320,
    .instance_size = sizeof(meterstrip_t),
};

meterstrip_t *meterstrip_state(const lv_obj_t *obj, widget_at_t at)
{
    return widget_state<meterstrip_t>(obj, &meterstrip_class, at);
}

WIDGET_THEME_CB(meterstrip)

lv_obj_t *meterstrip_create(lv_obj_t *parent)
{
    lv_obj_t *obj = widget_create(&meterstrip_class, parent, meterstrip_theme_cb);
    if (!obj) return nullptr;
    meterstrip_t *s = meterstrip_state(obj);
    bare(obj);
    lv_obj_set_style_bg_color(obj, ui_rgb565(pal::white), 0);
    lv_obj_set_style_text_font(obj, &lv_font_montserrat_10, 0);
    lv_obj_set_width(obj, LV_SIZE_CONTENT);
    lv_obj_set_flex_flow(obj, LV_FLEX_FLOW_ROW);
    lv_obj_set_flex_align(obj, LV_FLEX_ALIGN_CENTER, LV_FLEX_ALIGN_CENTER, LV_FLEX_ALIGN_CENTER);
    lv_obj_set_style_pad_row(obj, 2, 0);
    lv_obj_set_style_pad_column(obj, 2, 0);

    s->scale = lv_obj_create(obj);
    bare(s->scale);
    lv_obj_set_style_text_color(s->scale, ui_rgb565(pal::scale_text), 0);
    lv_obj_set_size(s->scale, LV_SIZE_CONTENT, lv_pct(100));
    // Reversed column with space between: label 0 (-40) sits at the bottom and 14 at the top, the
    // 13 labels spread over the full height.
    lv_obj_set_flex_flow(s->scale, LV_FLEX_FLOW_COLUMN_REVERSE);
    lv_obj_set_flex_align(s->scale, LV_FLEX_ALIGN_SPACE_BETWEEN, LV_FLEX_ALIGN_END, LV_FLEX_ALIGN_CENTER);
    lv_obj_set_style_pad_row(s->scale, 0, 0);
    lv_obj_set_style_pad_column(s->scale, 0, 0);
    s->label_count = METERSTRIP_MARKS;
    for (int i = 0; i < METERSTRIP_MARKS; ++i) {
        s->labels[i] = lv_label_create(s->scale);
        if (i == 0) // the -40 mark has no text
            lv_label_set_text(s->labels[i], "");
        else
            lv_label_set_text_fmt(s->labels[i], "%d", meterstrip_scale[i]);
    }

    s->meter_col = lv_obj_create(obj);
    bare(s->meter_col);
    lv_obj_set_size(s->meter_col, LV_SIZE_CONTENT, lv_pct(100));
    lv_obj_set_flex_flow(s->meter_col, LV_FLEX_FLOW_COLUMN);
    lv_obj_set_flex_align(s->meter_col, LV_FLEX_ALIGN_START, LV_FLEX_ALIGN_START, LV_FLEX_ALIGN_START);
    lv_obj_set_style_pad_row(s->meter_col, 0, 0);
    lv_obj_set_style_pad_column(s->meter_col, 0, 0);

    s->meter = meter_create(s->meter_col);
    lv_obj_set_style_border_width(s->meter, 1, 0);
    lv_obj_set_style_border_color(s->meter, ui_rgb565(pal::black), 0);
    lv_obj_set_style_border_opa(s->meter, LV_OPA_70, 0);
    lv_obj_set_style_radius(s->meter, LV_RADIUS_CIRCLE, 0);
    lv_obj_set_style_clip_corner(s->meter, true, 0);
    lv_obj_set_width(s->meter, 12);
    // Grows to the column's height less the label below it.
    lv_obj_set_flex_grow(s->meter, 1);
    // A 0..1000 range puts the yellow and red zones at 583 and 916.
    meter_set_range(s->meter, 0, 1000);
    meter_set_value(s->meter, 1000); // fully lit until the first reading
    // one text line below the meter, level with the scale's bottom mark
    lv_label_create(s->meter_col);
    lv_label_set_text(lv_obj_get_child(s->meter_col, 1), "");
    return obj;
}

void meterstrip_show_scale(lv_obj_t *strip, bool show)
{
    meterstrip_t *s = meterstrip_state(strip);
    widget_show(s->scale, show);
}

lv_obj_t *meterstrip_meter(const lv_obj_t *strip) { return meterstrip_state(strip)->meter; }

void meterstrip_set_db(lv_obj_t *strip, int8_t db, int decay)
{
    lv_obj_t *meter = meterstrip_state(strip)->meter;
    int32_t min, max;
    meter_range(meter, &min, &max);
    int32_t span = max - min;
    float x;
    if (db < meterstrip_scale[0]) {
        // Readings below -40 dB show as an empty bar.
        x = 0;
    } else if (db > meterstrip_scale[METERSTRIP_MARKS - 1]) {
        x = 100; // the meter clamps it to the top
    } else {
        int k = 0;
        while (k < METERSTRIP_MARKS - 1 && db >= meterstrip_scale[k + 1]) ++k;
        // At exactly 14 dB k reaches the last mark with no gap above it, so frac is 0 and x is
        // 12/12.
        float frac = k < METERSTRIP_MARKS - 1 ? static_cast<float>(db - meterstrip_scale[k]) /
                                                    static_cast<float>(meterstrip_scale[k + 1] - meterstrip_scale[k])
                                              : 0.0f;
        x = (static_cast<float>(k) + frac) / 12.0f;
    }
    int32_t pos = static_cast<int32_t>(x * static_cast<float>(span));
    if (decay != 0) {
        // The floor is the current value less decay percent of the span: with decay 5 and the bar
        // at 800 of 1000, a reading of 388 shows as 750, and the bar falls 50 per call.
        int32_t floor = meter_value(meter) - static_cast<int32_t>(static_cast<float>(decay) / 100.0f * static_cast<float>(span));
        if (pos < floor) pos = floor;
    }
    meter_set_value(meter, pos);
}

int8_t meterstrip_db(const lv_obj_t *strip)
{
    lv_obj_t *meter = meterstrip_state(strip)->meter;
    int32_t min, max;
    meter_range(meter, &min, &max);
    float x = static_cast<float>(meter_value(meter) - min) / static_cast<float>(max - min);
    if (x < 0) x = 0;
    float x12 = 12 * x;
    int k = static_cast<int>(x12);
    // Only a full bar gives k 12, reported as the top mark.
    if (k > 11) return 14;
    float db = static_cast<float>(meterstrip_scale[k + 1] - meterstrip_scale[k]) * (x12 - static_cast<float>(k)) +
               static_cast<float>(meterstrip_scale[k]);
    // The cast truncates toward zero: 388 of 1000 gives x12 4.656, k 4 and -7 + 3 × 0.656 = -5.03,
    // returned as -5.
    return static_cast<int8_t>(static_cast<int>(db));
}
