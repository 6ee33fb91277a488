/*
 * Draws a vertical level meter from two object-sized zone images, one lit and one unlit, rebuilt
 * when the object's size or range changes. At draw time the unlit image fills the rows above the
 * value's top row and the lit image fills the rest, each drawn whole but clipped to its rows. A
 * value change invalidates only the rows between the old and the new top. Without images the meter
 * draws nothing.
 */
#include "widgets/meter.h"

#include <algorithm>

#include "widgets/palette.h"
#include "base/ui.h"
#include "widgets/widget.h"

namespace {

constexpr int32_t k_blend_max = 24; // rows a zone boundary is blended over

// Nulls both pointers after freeing, so the draw and set-value paths, which test them, fall back
// to drawing nothing.
void free_images(meter_t *m)
{
    ui_img_buf_free(m->unlit);
    ui_img_buf_free(m->lit);
    m->unlit = m->lit = nullptr;
}

// Fills rows y1..y2 across the full width, with a vertical gradient from top to bottom colour when
// they differ; an empty range draws nothing.
void band(lv_draw_ctx_t *ctx, int32_t w, int32_t y1, int32_t y2, uint16_t top, uint16_t bottom)
{
    if (y2 < y1) return;
    lv_draw_rect_dsc_t d;
    lv_draw_rect_dsc_init(&d);
    d.bg_opa = LV_OPA_COVER;
    d.bg_color = ui_rgb565(top);
    if (top != bottom) {
        d.bg_grad.dir = LV_GRAD_DIR_VER;
        d.bg_grad.stops_count = 2;
        d.bg_grad.stops[0] = {ui_rgb565(top), 0};
        d.bg_grad.stops[1] = {ui_rgb565(bottom), 255};
    }
    lv_area_t a = {0, static_cast<lv_coord_t>(y1), static_cast<lv_coord_t>(w - 1), static_cast<lv_coord_t>(y2)};
    lv_draw_rect(ctx, &d, &a);
}

// Paints red at the top, yellow below it and green at the bottom; the unlit image uses meter_off
// for all three. Returns null, with the buffer freed, if the buffer or its drawing context cannot
// be made.
lv_img_dsc_t *zone_image(int32_t w, int32_t h, int32_t red_h, int32_t yellow_h, int32_t green_h, bool lit)
{
    lv_img_dsc_t *img = ui_img_buf_create(static_cast<lv_coord_t>(w), static_cast<lv_coord_t>(h), false);
    if (!img) return nullptr;
    lv_draw_ctx_t *ctx = ui_snapshot_create(img);
    if (!ctx) {
        ui_img_buf_free(img);
        return nullptr;
    }
    uint16_t red = lit ? pal::meter_red : pal::meter_off;
    uint16_t yellow = lit ? pal::meter_yellow : pal::meter_off;
    uint16_t green = lit ? pal::meter_green : pal::meter_off;
    int32_t first_yellow = red_h, first_green = red_h + yellow_h;
    band(ctx, w, 0, red_h - 1, red, red);
    band(ctx, w, first_yellow, first_green - 1, yellow, yellow);
    band(ctx, w, first_green, first_green + green_h - 1, green, green);
    // Each boundary's gradient band is no taller than either neighbouring zone or k_blend_max:
    // with red_h 9 and yellow_h 33, d1 is 9 and the band covers rows 5 to 14.
    int32_t d1 = std::min({red_h, yellow_h, k_blend_max});
    band(ctx, w, first_yellow - d1 / 2, first_yellow + d1 / 2 + 1, red, yellow);
    int32_t d2 = std::min({yellow_h, green_h, k_blend_max});
    band(ctx, w, first_green - d2 / 2, first_green + d2 / 2 - 1, yellow, green);
    ui_snapshot_render(ctx);
    return img;
}

void make_images(lv_obj_t *obj, meter_t *m)
{
    free_images(m);
    int32_t w = lv_obj_get_width(obj), h = lv_obj_get_height(obj);
    int32_t span = m->max - m->min;
    if (w <= 0 || h <= 0 || span <= 0) return;
    // Thresholds scale to pixels, and red takes the rounding remainder: range 0..120 with yellow
    // 70 and red 110 on 100 rows gives green 58, yellow 33, red 9.
    int32_t green_h = (m->yellow - m->min) * h / span;
    int32_t yellow_h = (m->red - m->yellow) * h / span;
    int32_t red_h = h - green_h - yellow_h;
    // A zone of no rows leaves the meter without images, so it stays blank until the size or range
    // changes.
    if (green_h <= 0 || yellow_h <= 0 || red_h <= 0) return;
    m->unlit = zone_image(w, h, red_h, yellow_h, green_h, false);
    m->lit = zone_image(w, h, red_h, yellow_h, green_h, true);
    if (!m->unlit || !m->lit) free_images(m);
}

// First lit row of the zone images for a value.
int32_t lit_top(const meter_t *m, int32_t value)
{
    // Counts down from the bottom: h 100, range 0..120, value 60 gives 50, so rows 0..49 stay
    // unlit and 50..99 are lit; min gives h and max gives 0.
    int32_t h = m->lit->header.h;
    return h - (value - m->min) * h / (m->max - m->min);
}

// Draws rows y1..y2 of an object-sized image at the object's place.
void draw_rows(lv_draw_ctx_t *ctx, const lv_area_t *coords, const lv_img_dsc_t *img, int32_t y1, int32_t y2)
{
    if (y2 < y1) return;
    lv_area_t rows = {coords->x1, static_cast<lv_coord_t>(coords->y1 + y1), coords->x2, static_cast<lv_coord_t>(coords->y1 + y2)};
    lv_area_t clip;
    if (!_lv_area_intersect(&clip, &rows, ctx->clip_area)) return;
    // The image is drawn whole at the object's origin, but the clip is narrowed to the wanted rows
    // so only they reach the screen; the caller's clip is restored after.
    const lv_area_t *saved = ctx->clip_area;
    ctx->clip_area = &clip;
    lv_draw_img_dsc_t d;
    lv_draw_img_dsc_init(&d);
    lv_area_t at = {coords->x1, coords->y1, static_cast<lv_coord_t>(coords->x1 + img->header.w - 1),
                    static_cast<lv_coord_t>(coords->y1 + img->header.h - 1)};
    lv_draw_img(ctx, &d, &at, img);
    ctx->clip_area = saved;
}

void meter_constructor(const lv_obj_class_t *, lv_obj_t *obj)
{
    meter_t *m = meter_state(obj);
    m->min = 0;
    m->max = 120;
    m->yellow = 70;
    m->red = 110;
}

void meter_destructor(const lv_obj_class_t *, lv_obj_t *obj) { free_images(meter_state(obj)); }

void meter_event_cb(const lv_obj_class_t *, lv_event_t *e)
{
    if (lv_obj_event_base(&meter_class, e) != LV_RES_OK) return;
    lv_obj_t *obj = lv_event_get_current_target(e);
    // Handles only events aimed at the meter itself, not ones bubbled up from children.
    if (lv_event_get_target(e) != obj) return;
    meter_t *m = meter_state(obj);
    switch (lv_event_get_code(e)) {
    case LV_EVENT_SIZE_CHANGED:
        make_images(obj, m);
        lv_obj_invalidate(obj);
        break;
    case LV_EVENT_DRAW_MAIN: {
        if (!m->unlit || !m->lit) break;
        int32_t h = m->lit->header.h, top = lit_top(m, m->value);
        lv_draw_ctx_t *ctx = lv_event_get_draw_ctx(e);
        draw_rows(ctx, &obj->coords, m->unlit, 0, top - 1);
        draw_rows(ctx, &obj->coords, m->lit, top, h - 1);
        break;
    }
    default:
        break;
    }
}

} // namespace

const lv_obj_class_t meter_class = {
    .base_class = &lv_obj_class,
    .constructor_cb = meter_constructor,
    .destructor_cb = meter_destructor,
    .user_data = WIDGET_CLASS_NAME("meter"),
    .event_cb = meter_event_cb,
    .instance_size = sizeof(meter_t),
};

WIDGET_THEME_CB(meter)

meter_t *meter_state(const lv_obj_t *obj, widget_at_t at) { return widget_state<meter_t>(obj, &meter_class, at); }

lv_obj_t *meter_create(lv_obj_t *parent)
{
    lv_obj_t *obj = widget_create(&meter_class, parent, meter_theme_cb);
    if (!obj) return nullptr;
    lv_obj_set_style_pad_all(obj, 0, 0);
    lv_obj_set_style_bg_opa(obj, LV_OPA_TRANSP, 0);
    lv_obj_set_style_border_width(obj, 0, 0);
    lv_obj_set_style_radius(obj, 0, 0);
    lv_obj_clear_flag(obj, static_cast<lv_obj_flag_t>(LV_OBJ_FLAG_SCROLLABLE | LV_OBJ_FLAG_CLICKABLE));
    // A placeholder size; the zone images are built on each LV_EVENT_SIZE_CHANGED, not here.
    lv_obj_set_size(obj, 8, 100);
    return obj;
}

void meter_set_range(lv_obj_t *meter, int32_t min, int32_t max)
{
    meter_t *m = meter_state(meter);
    if (!m || min >= max) return;
    m->min = min;
    m->max = max;
    m->value = std::clamp(m->value, min, max);
    m->yellow = (max - min) * 7 / 12;
    m->red = (max - min) * 11 / 12;
    if (m->lit) make_images(meter, m); // zones drawn for the old range would stay wrong
}

void meter_set_value(lv_obj_t *meter, int32_t value)
{
    meter_t *m = meter_state(meter);
    if (!m) return;
    value = std::clamp(value, m->min, m->max);
    if (value == m->value) return;
    // Without images there are no tops to compare, so the whole object is invalidated.
    if (!m->lit) {
        m->value = value;
        lv_obj_invalidate(meter);
        return;
    }
    int32_t old_top = lit_top(m, m->value);
    m->value = value;
    // Only the rows between the old and the new top change: a row of meters
    // moving at the console's rate redraws little more than their tips.
    int32_t new_top = lit_top(m, value);
    // A change smaller than one pixel row costs no redraw: on 100 rows of 0..120, 60 and 61 both
    // give top 50.
    if (new_top == old_top) return;
    lv_area_t rows = meter->coords;
    rows.y1 = static_cast<lv_coord_t>(meter->coords.y1 + std::min(old_top, new_top));
    // From 60 to 90 on that meter the tops are 50 and 25, so rows 25..49 are invalidated.
    rows.y2 = static_cast<lv_coord_t>(meter->coords.y1 + std::max(old_top, new_top) - 1);
    lv_obj_invalidate_area(meter, &rows);
}

void meter_range(const lv_obj_t *meter, int32_t *min, int32_t *max)
{
    const meter_t *m = meter_state(meter);
    if (min) *min = m ? m->min : 0;
    if (max) *max = m ? m->max : 0;
}

int32_t meter_value(const lv_obj_t *meter)
{
    const meter_t *m = meter_state(meter);
    return m ? m->value : 0;
}
