/*
 * Draws a horizontal balance control as an "L" label, a rounded track, an "R" label, a bar that
 * grows from the track's centre toward the value's side, and a knob at the bar's end. The
 * draw-main handler computes the track's screen rectangle and stores it in the record. The
 * pressing handler reads that rectangle back to turn the touch x into a value, so a drag maps
 * correctly only after the pan has been drawn at least once. A press sets the dragging flag, each
 * pressing event moves the value while the flag is set, and a release or lost press clears it.
 */
#include "widgets/pan.h"

#include <cmath>

#include "widgets/palette.h"
#include "base/ui.h"
#include "widgets/widget.h"

namespace {

lv_coord_t c16(int32_t v) { return static_cast<lv_coord_t>(v); }

// Measures one line at the given font with no letter spacing and no width limit; only the x extent
// is used.
lv_coord_t text_width(const char *t, const lv_font_t *font)
{
    lv_point_t sz;
    lv_txt_get_size(&sz, t, font, 0, 0, LV_COORD_MAX, LV_TEXT_FLAG_NONE);
    return sz.x;
}

// Fills the area with the styles obj holds for that part, so the track, bar and knob take the
// looks part_look gave them.
void draw_part(lv_obj_t *obj, lv_draw_ctx_t *ctx, uint32_t part, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    lv_draw_rect_dsc_t d;
    lv_draw_rect_dsc_init(&d);
    lv_obj_init_draw_rect_dsc(obj, part, &d);
    lv_area_t a = {c16(x1), c16(y1), c16(x2), c16(y2)};
    lv_draw_rect(ctx, &d, &a);
}

void draw(pan_t *p, lv_draw_ctx_t *ctx)
{
    lv_obj_t *obj = &p->obj;
    // A border counts toward the inset only when it is visible, since a transparent border draws
    // nothing.
    lv_coord_t border = lv_obj_get_style_border_opa(obj, LV_PART_MAIN) ? lv_obj_get_style_border_width(obj, LV_PART_MAIN) : 0;
    lv_coord_t pad_r = lv_obj_get_style_pad_right(obj, LV_PART_MAIN);
    lv_coord_t gap = lv_obj_get_style_pad_row(obj, LV_PART_MAIN);
    int32_t cx1 = obj->coords.x1 + lv_obj_get_style_pad_left(obj, LV_PART_MAIN) + border;
    int32_t cy1 = obj->coords.y1 + lv_obj_get_style_pad_top(obj, LV_PART_MAIN) + border;
    int32_t cy2 = obj->coords.y2 - lv_obj_get_style_pad_bottom(obj, LV_PART_MAIN) - border;
    // Rounds up: a content span from 0 to 31 gives 16.
    int32_t mid = (cy1 + cy2 + 1) / 2;

    lv_draw_label_dsc_t label;
    lv_draw_label_dsc_init(&label);
    lv_obj_init_draw_label_dsc(obj, LV_PART_MAIN, &label);
    lv_coord_t lw = text_width("L", label.font), rw = text_width("R", label.font);
    lv_coord_t lh = lv_font_get_line_height(label.font);
    // A box lw wide at the content's left edge, lh tall and centred on mid, so the glyph sits
    // level with the track.
    lv_area_t la = {c16(cx1), c16(mid - lh / 2), c16(cx1 + lw - 1), c16(mid - lh / 2 + lh - 1)};
    lv_draw_label(ctx, &label, &la, "L", nullptr);

    int32_t tx1 = cx1 + lw + gap;
    // The track stops rw + gap short of the right content edge, which leaves room for the "R"
    // label.
    int32_t tx2 = obj->coords.x2 - (pad_r + border + rw + gap);
    // The track is 30% of the content height. For a 32 px pan with no padding, that gives th = 9,
    // ty1 = (32 - 9) / 2 = 11 and ty2 = 19.
    int32_t th = static_cast<int32_t>(0.3 * static_cast<double>(cy2 - cy1 + 1));
    int32_t ty1 = ((cy1 + cy2 + 1) - th) / 2;
    int32_t ty2 = ty1 + th - 1;
    // Saved so that pressing can map a touch without redoing this layout.
    p->track_x1 = c16(tx1);
    p->track_y1 = c16(ty1);
    p->track_x2 = c16(tx2);
    p->track_y2 = c16(ty2);
    draw_part(obj, ctx, LV_PART_ITEMS, tx1, ty1, tx2, ty2);

    lv_area_t ra = {c16(tx2 + gap + 1), c16(mid - lh / 2), c16(tx2 + gap + rw), c16(mid - lh / 2 + lh - 1)};
    lv_draw_label(ctx, &label, &ra, "R", nullptr);

    int32_t c = static_cast<int32_t>((tx1 + tx2 + 1) * 0.5);
    int32_t half = (tx2 - tx1 + 1) / 2;
    // The bar grows from the range's midpoint. With the default -100..100, m = 0, and a 60 px
    // track gives half = 30, so value 50 gives len = 50 * 30 / 100 = 15 and the bar runs from c to
    // c + 14.
    int32_t m = (p->min + p->max) / 2;
    int32_t knob_x = c;
    // The max != m and min != m tests guard the divisions below against a range too narrow to have
    // a side.
    if (p->value > m && p->max != m) {
        int32_t len = (p->value - m) * half / (p->max - m);
        if (len > 0) {
            draw_part(obj, ctx, LV_PART_INDICATOR, c, ty1, c + len - 1, ty2);
            knob_x = c + len - 1;
        }
    } else if (p->value < m && p->min != m) {
        int32_t len = (m - p->value) * half / (m - p->min);
        if (len > 0) {
            draw_part(obj, ctx, LV_PART_INDICATOR, c - len, ty1, c - 1, ty2);
            knob_x = c - len;
        }
    }
    // The knob is th wide and 3 * th + 1 tall, centred on knob_x and roughly on mid. With th = 9
    // and mid = 16, it spans y 3 to 30.
    int32_t u = th;
    int32_t kx1 = knob_x - u / 2;
    int32_t ky1 = mid - 3 * u / 2;
    draw_part(obj, ctx, LV_PART_KNOB, kx1, ky1, kx1 + u - 1, ky1 + 3 * u);
}

void pressing(pan_t *p)
{
    lv_indev_t *indev = lv_indev_get_act();
    if (!indev) return;
    lv_point_t pt;
    lv_indev_get_point(indev, &pt);
    int32_t w = p->track_x2 - p->track_x1 + 1;
    // The stored track is all zeros until the first draw, so w is 1 and a drag reads as a press
    // near x 0.
    if (w <= 0) return;
    // d runs from -1 at the track's left end to 1 at its right. For a track from 20 to 79,
    // touching x 65 gives (65 - 50) / 30 = 0.5.
    double d = (pt.x - (p->track_x1 + p->track_x2 + 1) * 0.5) / (w * 0.5);
    if (d > -0.1 && d < 0.1) d = 0; // dead zone round the centre
    // With -100..100, d = 0.5 gives round(200 * 0.5 * 0.5) = 50, and a touch past either end is
    // clamped on the next line.
    double v = std::round((p->max - p->min) * d * 0.5);
    int32_t nv = v < p->min ? p->min : v > p->max ? p->max : static_cast<int32_t>(v);
    // An unchanged value sends no event and causes no redraw.
    if (nv == p->value) return;
    p->value = nv;
    lv_event_send(&p->obj, LV_EVENT_VALUE_CHANGED, nullptr);
    lv_obj_invalidate(&p->obj);
}

void pan_event_cb(const lv_obj_class_t *, lv_event_t *e)
{
    // The base class handles the event first; anything other than LV_RES_OK ends the handler.
    if (lv_obj_event_base(&pan_class, e) != LV_RES_OK) return;
    lv_obj_t *obj = lv_event_get_target(e);
    pan_t *p = pan_state(obj);
    switch (lv_event_get_code(e)) {
    case LV_EVENT_GET_SELF_SIZE: {
        lv_point_t *sz = static_cast<lv_point_t *>(lv_event_get_param(e));
        const lv_font_t *font = lv_obj_get_style_text_font(obj, LV_PART_MAIN);
        sz->x = LV_MAX(sz->x, 96);
        // The pan asks to be at least 96 px wide and one text line over 0.6 tall, so a 15 px line
        // gives 25 px.
        sz->y = LV_MAX(sz->y, static_cast<lv_coord_t>(lv_font_get_line_height(font) / 0.6));
        break;
    }
    case LV_EVENT_DRAW_MAIN:
        draw(p, lv_event_get_draw_ctx(e));
        break;
    case LV_EVENT_PRESSED:
        p->dragging = 1;
        lv_obj_invalidate(obj);
        break;
    case LV_EVENT_PRESSING:
        if (p->dragging) pressing(p);
        break;
    case LV_EVENT_RELEASED:
    case LV_EVENT_PRESS_LOST:
        p->dragging = 0;
        lv_obj_invalidate(obj);
        break;
    default:
        break;
    }
}

// Every part gets an opaque fill, the given radius and no border.
void part_look(lv_obj_t *obj, lv_part_t part, uint16_t colour, lv_coord_t radius)
{
    lv_obj_set_style_bg_opa(obj, LV_OPA_COVER, part);
    lv_obj_set_style_bg_color(obj, ui_rgb565(colour), part);
    lv_obj_set_style_radius(obj, radius, part);
    lv_obj_set_style_border_width(obj, 0, part);
}

} // namespace

// The default size, 96 by 32, matches the minimum width that GET_SELF_SIZE asks for.
const lv_obj_class_t pan_class = {
    .base_class = &lv_obj_class,
    .user_data = WIDGET_CLASS_NAME("pan"),
    .event_cb = pan_event_cb,
    .width_def = 96,
    .height_def = 32,
    .instance_size = sizeof(pan_t),
};

pan_t *pan_state(const lv_obj_t *obj, widget_at_t at) { return widget_state<pan_t>(obj, &pan_class, at); }

WIDGET_THEME_CB(pan)

lv_obj_t *pan_create(lv_obj_t *parent)
{
    lv_obj_t *obj = widget_create(&pan_class, parent, pan_theme_cb);
    if (!obj) return nullptr;
    pan_t *p = pan_state(obj);
    p->min = -100;
    p->max = 100;
    p->value = 0;
    lv_obj_set_style_text_font(obj, &lv_font_montserrat_12, 0);
    lv_obj_set_style_text_color(obj, lv_color_white(), 0);
    // the main part draws nothing: the track fills the pan
    lv_obj_set_style_bg_opa(obj, LV_OPA_TRANSP, 0);
    lv_obj_set_style_border_width(obj, 0, 0);
    lv_obj_set_style_pad_all(obj, 0, 0);
    part_look(obj, LV_PART_ITEMS, pal::pan_track, LV_RADIUS_CIRCLE);
    part_look(obj, LV_PART_INDICATOR, pal::pan_bar, 0);
    part_look(obj, LV_PART_KNOB, pal::pan_knob, LV_RADIUS_CIRCLE);
    // pad_row is read by draw as the gap between each label and the track.
    lv_obj_set_style_pad_row(obj, 4, 0);
    lv_obj_set_style_clip_corner(obj, true, 0);
    return obj;
}

void pan_set_value(lv_obj_t *pan, int32_t v)
{
    pan_t *p = pan_state(pan);
    // Clamps to the range and redraws, but sends no VALUE_CHANGED, unlike a drag.
    p->value = v < p->min ? p->min : v > p->max ? p->max : v;
    lv_obj_invalidate(pan);
}

int32_t pan_value(const lv_obj_t *pan) { return pan_state(pan)->value; }
