/*
 * Draws a vertical meter whose lit part grows down from the top edge in proportion to where value
 * sits between min and max. The track comes from the base object's main-part drawing, and
 * grmeter_event_cb paints the indicator-part rectangle over it on each main draw. grmeter_create
 * seeds a 0..100 range at 50 and styles both parts round and opaque. The setters keep min < max
 * and min <= value <= max, which the draw step relies on.
 */
#include "widgets/grmeter.h"

#include <initializer_list>

#include <algorithm>

#include "widgets/palette.h"
#include "widgets/widget.h"

namespace {

void grmeter_event_cb(const lv_obj_class_t *, lv_event_t *e)
{
    if (lv_obj_event_base(&grmeter_class, e) != LV_RES_OK) return;
    if (lv_event_get_code(e) != LV_EVENT_DRAW_MAIN) return;
    lv_obj_t *obj = lv_event_get_target(e);
    grmeter_t *m = grmeter_state(obj);
    int32_t h = lv_obj_get_height(obj);
    // Multiplies before dividing to keep precision: min 0, max 100 and value 50 on a 200 px bar
    // give 50 * 200 / 100 = 100 px. The divisor is never zero because grmeter_set_range refuses
    // min >= max.
    int32_t len = (m->value - m->min) * h / (m->max - m->min);
    // At min the length is 0, so only the track shows.
    if (len <= 0) return;
    lv_draw_rect_dsc_t d;
    lv_draw_rect_dsc_init(&d);
    lv_obj_init_draw_rect_dsc(obj, LV_PART_INDICATOR, &d);
    lv_area_t a = obj->coords;
    // Area bounds are inclusive, so y2 = y1 + len - 1 covers exactly len rows from the top edge.
    a.y2 = static_cast<lv_coord_t>(a.y1 + len - 1);
    lv_draw_rect(lv_event_get_draw_ctx(e), &d, &a);
}

} // namespace

const lv_obj_class_t grmeter_class = {
    .base_class = &lv_obj_class,
    .user_data = WIDGET_CLASS_NAME("grmeter"),
    .event_cb = grmeter_event_cb,
    .width_def = 12,
    .height_def = 200,
    .instance_size = sizeof(grmeter_t),
};

grmeter_t *grmeter_state(const lv_obj_t *obj, widget_at_t at) { return widget_state<grmeter_t>(obj, &grmeter_class, at); }

WIDGET_THEME_CB(grmeter)

lv_obj_t *grmeter_create(lv_obj_t *parent)
{
    lv_obj_t *obj = widget_create(&grmeter_class, parent, grmeter_theme_cb);
    if (!obj) return nullptr;
    grmeter_t *m = grmeter_state(obj);
    m->min = 0;
    m->max = 100;
    m->value = 50;
    lv_obj_set_style_pad_all(obj, 0, 0);
    for (lv_part_t part : {LV_PART_MAIN, LV_PART_INDICATOR}) {
        lv_obj_set_style_radius(obj, LV_RADIUS_CIRCLE, part);
        lv_obj_set_style_bg_opa(obj, LV_OPA_COVER, part);
        lv_obj_set_style_border_width(obj, 0, part);
    }
    lv_obj_set_style_bg_color(obj, ui_rgb565(pal::gr_track), LV_PART_MAIN);
    lv_obj_set_style_bg_color(obj, ui_rgb565(pal::gr_lit), LV_PART_INDICATOR);
    return obj;
}

void grmeter_set_range(lv_obj_t *meter, int32_t min, int32_t max)
{
    if (min >= max) return;
    grmeter_t *m = grmeter_state(meter);
    m->min = min;
    m->max = max;
    m->value = std::clamp(m->value, min, max);
}

void grmeter_set_value(lv_obj_t *meter, int32_t v)
{
    grmeter_t *m = grmeter_state(meter);
    v = std::clamp(v, m->min, m->max);
    if (v == m->value) return;
    m->value = v;
    lv_obj_invalidate(meter);
}

int32_t grmeter_value(const lv_obj_t *meter) { return grmeter_state(meter)->value; }
