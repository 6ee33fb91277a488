/*
 * Implements a vertical fader as an LVGL object class: a rounded track with tick pairs (labelled
 * only for the two built-in tapers), a fill below the knob, and a knob drawn from an image or as a
 * plain rectangle. Each value maps to a knob position from 0 (bottom of travel) to 1000 (top),
 * either through a piecewise-linear table or linearly over an integer range. layout() turns object
 * size, padding and knob size into the track and travel coordinates that draw(), fader_knob_area()
 * and the drag code share. A press on the knob starts a drag that turns pointer movement into
 * values and sends LV_EVENT_VALUE_CHANGED; setting the value from code only redraws.
 */
#include "widgets/fader.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "widgets/palette.h"
#include "resdisk.h"
#include "base/ui.h"
#include "widgets/widget.h"

// Values for evenly spaced positions along the travel, rising from -120 to 10; the steps shrink
// near 0, so that region gets more travel per dB. fader_table_pos searches it as an ascending
// table.
const float fader_taper_a[FADER_TAPER_A_POINTS] = {
    -120,   -110,   -100,   -90,    -80,   -70,    -60,    -50, -48.3f, -46.7f, -45,   -43.3f, -41.7f, -40,   -38.6f, -37.1f,
    -35.7f, -34.3f, -32.9f, -31.4f, -30,   -28.3f, -26.7f, -25, -23.3f, -21.7f, -20,   -18.3f, -16.7f, -15,   -13.3f, -11.7f,
    -10,    -9.3f,  -8.6f,  -7.9f,  -7.1f, -6.4f,  -5.7f,  -5,  -4.4f,  -3.9f,  -3.3f, -2.8f,  -2.2f,  -1.7f, -1.1f,  -0.6f,
    0,      0.7f,   1.4f,   2.1f,   2.9f,  3.6f,   4.3f,   5,   6,      7,      8,     9,      10,
};
// Table B reads the same array with its own point count, FADER_TAPER_B_POINTS.
const float *const fader_taper_b = fader_taper_a;

namespace {

// Table values that get a tick; labels print them as integers, and a mark equal to the table's
// first value prints as minus infinity.
const float k_marks_a[] = {-120, -50, -40, -30, -20, -10, -5, 0, 5, 10};
const float k_marks_b[] = {-120, -50, -40, -30, -20, -10, -5, 0};

// Narrows to the int16_t coordinates the layout fields and LVGL areas hold; values outside that
// range wrap.
int16_t c16(int32_t v) { return static_cast<int16_t>(v); }

const lv_font_t *text_font(const lv_obj_t *obj) { return lv_obj_get_style_text_font(obj, LV_PART_MAIN); }

// Converts each mark value to a 0..1000 travel position with fader_table_pos, so draw() can place
// it with knob_centre_y.
void update_marks(fader_t *f)
{
    const float *marks;
    int n;
    if (f->mode == FADER_TABLE_A) {
        marks = k_marks_a;
        n = static_cast<int>(sizeof k_marks_a / sizeof *k_marks_a);
    } else if (f->mode == FADER_TABLE_B) {
        marks = k_marks_b;
        n = static_cast<int>(sizeof k_marks_b / sizeof *k_marks_b);
    } else {
        return; // a caller's table or a range keeps the last ticks
    }
    for (int i = 0; i < n; ++i) f->marks[i] = fader_table_pos(f->table, f->count, marks[i]);
    f->mark_count = n;
}

// Labels exist only for the built-in tapers because their texts come from k_marks_a or k_marks_b,
// indexed in step with f->marks.
bool shows_labels(const fader_t *f) { return f->labels && (f->mode == FADER_TABLE_A || f->mode == FADER_TABLE_B); }

void layout(fader_t *f)
{
    lv_obj_t *obj = &f->obj;
    lv_coord_t w = lv_obj_get_width(obj);
    lv_coord_t h = lv_obj_get_height(obj);
    lv_coord_t label_w = 0;
    if (shows_labels(f)) {
        lv_point_t sz;
        // The label column is as wide as the sample text "-00" in the current font.
        lv_txt_get_size(&sz, "-00", text_font(obj), 0, 0, LV_COORD_MAX, LV_TEXT_FLAG_NONE);
        label_w = sz.x;
    }
    // Without centring, the track sits midway between the label column plus gap and the right
    // edge: w=130, label_w=20, label_gap=4 gives cx=(20+130+4)/2=77.
    int32_t cx = f->centre ? w / 2 : (label_w + w + f->label_gap) / 2;
    cx += f->track_offset;
    if (f->tick_gap >= 0) {
        f->eff_tick_gap = f->tick_gap;
    } else {
        // The automatic gap centres the tick pair within the knob width: knob_w=40, tick_len=10,
        // track_width=4 gives 13; results below 5 become 4.
        int32_t g = (f->knob_w - f->tick_len - f->track_width) / 2;
        f->eff_tick_gap = c16(g < 5 ? 4 : g);
    }
    lv_coord_t pad_top = lv_obj_get_style_pad_top(obj, LV_PART_MAIN);
    lv_coord_t pad_bottom = lv_obj_get_style_pad_bottom(obj, LV_PART_MAIN);
    f->track_x1 = c16(cx - f->track_width / 2);
    f->track_x2 = c16(f->track_x1 + f->track_width - 1);
    f->track_y1 = pad_top;
    f->track_y2 = c16(h - pad_bottom - 1);
    // The knob centre moves between half a knob below the track top and half a knob above the
    // bottom padding, which keeps the whole knob inside the padded area.
    f->travel_top = c16(f->track_y1 + f->knob_h / 2);
    f->travel_bottom = c16(h - pad_bottom - f->knob_h / 2);
}

// Maps a 0..1000 position to the object-relative y of the knob centre, with 0 at travel_bottom:
// travel_bottom=200, travel_top=20 and pos=500 give 200 - 181*500/1000 = 110.
int32_t knob_centre_y(const fader_t *f, int32_t pos)
{
    return f->travel_bottom - (f->travel_bottom - f->travel_top + 1) * pos / 1000;
}

void draw_tick(lv_draw_ctx_t *ctx, const lv_draw_line_dsc_t *dsc, lv_coord_t x1, lv_coord_t x2, lv_coord_t y)
{
    lv_point_t a = {x1, y}, b = {x2, y};
    lv_draw_line(ctx, dsc, &a, &b);
}

// Fill-coloured rectangle whose shadow has the same colour; the 24 px shadow appears only with
// glow, and the event handler reserves 25 px of extra draw area for it.
void glow_rect(const fader_t *f, lv_draw_rect_dsc_t *d)
{
    lv_draw_rect_dsc_init(d);
    d->bg_opa = LV_OPA_COVER;
    d->bg_color = ui_rgb565(f->fill_color);
    d->shadow_color = d->bg_color;
    d->shadow_width = f->glow ? 24 : 0;
    d->shadow_opa = LV_OPA_COVER;
}

// Draws track, ticks and labels, fill, drag highlight, then knob, so the knob covers the fill and
// highlight; stored object-relative coordinates are shifted by the object's screen origin here.
void draw(fader_t *f, lv_draw_ctx_t *ctx)
{
    lv_obj_t *obj = &f->obj;
    lv_coord_t ox = obj->coords.x1, oy = obj->coords.y1;

    lv_draw_rect_dsc_t track;
    lv_draw_rect_dsc_init(&track);
    track.bg_opa = LV_OPA_COVER;
    track.bg_color = ui_rgb565(f->track_color);
    track.radius = LV_RADIUS_CIRCLE;
    lv_area_t ta = {c16(ox + f->track_x1), c16(oy + f->track_y1), c16(ox + f->track_x2), c16(oy + f->track_y2)};
    lv_draw_rect(ctx, &track, &ta);

    lv_draw_line_dsc_t tick;
    lv_draw_line_dsc_init(&tick);
    tick.color = ui_rgb565(f->tick_color);
    tick.width = 1;
    lv_draw_label_dsc_t label;
    lv_draw_label_dsc_init(&label);
    label.font = text_font(obj);
    label.color = tick.color;
    label.align = LV_TEXT_ALIGN_RIGHT;
    lv_coord_t line_h = lv_font_get_line_height(label.font);
    // Each mark gets a tick left of the track, an optional right-aligned label left of that tick,
    // and a mirrored tick right of the track.
    for (int32_t i = 0; i < f->mark_count; ++i) {
        lv_coord_t y = c16(oy + knob_centre_y(f, f->marks[i]));
        lv_coord_t lx2 = c16(ox + f->track_x1 - f->eff_tick_gap);
        lv_coord_t lx1 = c16(lx2 - f->tick_len);
        draw_tick(ctx, &tick, lx1, lx2, y);
        if (shows_labels(f)) {
            const float *marks = f->mode == FADER_TABLE_A ? k_marks_a : k_marks_b;
            char text[12];
            // The lowest table value is labelled minus infinity instead of its number; for table A
            // that is -120.
            if (marks[i] == f->table[0])
                std::snprintf(text, sizeof text, "-∞");
            else
                std::snprintf(text, sizeof text, "%d", static_cast<int>(marks[i]));
            // The label box spans from the object's left edge to label_gap before the tick, one
            // line high and centred on the tick; it is skipped when the tick leaves no room.
            lv_area_t la = {ox, c16(y - line_h / 2), c16(lx1 - f->label_gap), c16(y - line_h / 2 + line_h - 1)};
            if (la.x2 >= la.x1) lv_draw_label(ctx, &label, &la, text, nullptr);
        }
        lv_coord_t rx1 = c16(ox + f->track_x2 + f->eff_tick_gap + 1);
        draw_tick(ctx, &tick, rx1, c16(rx1 + f->tick_len), y);
    }

    lv_area_t knob;
    fader_knob_area(obj, &knob);
    lv_area_move(&knob, ox, oy);
    int32_t cy = oy + knob_centre_y(f, fader_pos(obj));
    if (f->fill) {
        lv_draw_rect_dsc_t fill;
        glow_rect(f, &fill);
        fill.radius = LV_RADIUS_CIRCLE;
        // The fill runs from the knob centre down to the bottom of the track.
        lv_area_t fa = {ta.x1, c16(cy), ta.x2, ta.y2};
        if (fa.y2 >= fa.y1) lv_draw_rect(ctx, &fill, &fa);
        // While dragging with glow on, a rectangle one pixel larger than the knob carries the glow
        // shadow behind it.
        if (f->dragging && f->glow) {
            lv_draw_rect_dsc_t hl;
            glow_rect(f, &hl);
            hl.radius = static_cast<lv_coord_t>(f->highlight_radius);
            lv_area_t ha = {c16(knob.x1 - 1), c16(knob.y1 - 1), c16(knob.x2 + 1), c16(knob.y2 + 1)};
            lv_draw_rect(ctx, &hl, &ha);
        }
    }
    // Without a readable image size or a stored path, the knob is a green rounded rectangle of
    // knob_w by knob_h.
    if (f->knob_w > 0 && f->knob_h > 0 && f->knob_path) {
        lv_draw_img_dsc_t img;
        lv_draw_img_dsc_init(&img);
        lv_draw_img(ctx, &img, &knob, f->knob_path);
    } else {
        lv_draw_rect_dsc_t g;
        lv_draw_rect_dsc_init(&g);
        g.bg_opa = LV_OPA_COVER;
        g.bg_color = lv_palette_main(LV_PALETTE_GREEN);
        g.radius = 4;
        lv_draw_rect(ctx, &g, &knob);
    }
}

// Clearing scrolling and scroll chaining for the drag stops a scrollable parent from taking the
// vertical gesture; end_drag sets both again.
void set_scrolling(lv_obj_t *obj, bool on)
{
    if (on)
        lv_obj_add_flag(obj, static_cast<lv_obj_flag_t>(LV_OBJ_FLAG_SCROLL_CHAIN | LV_OBJ_FLAG_SCROLLABLE));
    else
        lv_obj_clear_flag(obj, static_cast<lv_obj_flag_t>(LV_OBJ_FLAG_SCROLL_CHAIN | LV_OBJ_FLAG_SCROLLABLE));
}

// Reads the active input device's point; without a device the point stays (0,0) before
// ui_area_to_rel converts it to the frame the knob area uses.
void pointer(lv_obj_t *obj, lv_point_t *p)
{
    lv_indev_t *indev = lv_indev_get_act();
    p->x = p->y = 0;
    if (indev) lv_indev_get_point(indev, p);
    ui_area_to_rel(obj, p);
}

void end_drag(fader_t *f)
{
    if (!f->dragging) return;
    f->dragging = 0;
    lv_obj_invalidate(&f->obj);
    set_scrolling(&f->obj, true);
}

// Converts the pointer's height above travel_bottom into a 0..1000 position: travel 180 and a
// pointer 90 px above the bottom give 500. Positions beyond the travel are clamped, here in
// integer mode and inside fader_table_value in table mode.
void pressing(fader_t *f)
{
    lv_point_t p;
    pointer(&f->obj, &p);
    // Reports at an unchanged point are ignored; the press handler resets last_x and last_y to -1,
    // so the first move is always taken.
    if (p.x == f->last_x && p.y == f->last_y) return;
    f->last_x = p.x;
    f->last_y = p.y;
    int32_t travel = f->travel_bottom - f->travel_top;
    if (travel <= 0) return;
    int32_t q = (f->travel_bottom - p.y) * 1000 / travel;
    if (f->mode == FADER_INT) {
        // With int_min 0, int_max 100 and q=500 the value is 50.
        int32_t v = q < 0 ? f->int_min : f->int_min + (f->int_max - f->int_min) * q / 1000;
        if (v > f->int_max) v = f->int_max;
        // Nothing is redrawn or sent unless the value actually changes.
        if (v == f->int_value) return;
        f->int_value = v;
        f->value = static_cast<float>(v);
    } else {
        float v = fader_table_value(f->table, f->count, q);
        if (v == f->value) return;
        f->value = v;
        // Both value fields stay in step, so fader_value and fader_value_int answer in either
        // mode.
        f->int_value = static_cast<int32_t>(std::lround(v));
    }
    lv_obj_invalidate(&f->obj);
    lv_event_send(&f->obj, LV_EVENT_VALUE_CHANGED, nullptr);
}

void fader_event_cb(const lv_obj_class_t *, lv_event_t *e)
{
    // The base object class handles the event first; processing stops unless it returns LV_RES_OK.
    if (lv_obj_event_base(&fader_class, e) != LV_RES_OK) return;
    lv_obj_t *obj = lv_event_get_target(e);
    fader_t *f = fader_state(obj);
    switch (lv_event_get_code(e)) {
    case LV_EVENT_SIZE_CHANGED:
        layout(f);
        break;
    case LV_EVENT_REFR_EXT_DRAW_SIZE:
        // The 25 px of extra area covers the 24 px glow shadow drawn around the fill and
        // highlight.
        if (f->glow) lv_event_set_ext_draw_size(e, 25);
        break;
    case LV_EVENT_DRAW_MAIN:
        draw(f, lv_event_get_draw_ctx(e));
        break;
    case LV_EVENT_PRESSED: {
        f->last_x = f->last_y = -1;
        lv_point_t p;
        pointer(obj, &p);
        lv_area_t knob;
        fader_knob_area(obj, &knob);
        // Only a press inside the knob starts a drag; a press elsewhere leaves the value
        // unchanged.
        if (ui_area_contains(&knob, p.x, p.y)) {
            f->dragging = 1;
            lv_obj_invalidate(obj);
            set_scrolling(obj, false);
        }
        break;
    }
    case LV_EVENT_PRESSING:
        if (f->dragging) pressing(f);
        break;
    case LV_EVENT_RELEASED:
    case LV_EVENT_PRESS_LOST: // the drag ends with the press
        end_drag(f);
        break;
    default:
        break;
    }
}

// Runs during object creation and sets colours, table A and the 0..100 integer range; fader_create
// fills in geometry and style after lv_obj_class_init_obj returns.
void fader_constructor(const lv_obj_class_t *, lv_obj_t *obj)
{
    fader_t *f = fader_state(obj);
    f->track_color = pal::fader_track;
    f->fill_color = pal::fader_fill;
    f->tick_color = pal::fader_ticks;
    f->table = fader_taper_a;
    f->count = FADER_TAPER_A_POINTS;
    f->mode = FADER_TABLE_A;
    f->int_min = 0;
    f->int_max = 100;
    f->value = 0.0f;
    f->int_value = 0;
    f->dragging = 0;
}

// Frees the path copy made by fader_set_knob and resets the style added in fader_create.
void fader_destructor(const lv_obj_class_t *, lv_obj_t *obj)
{
    fader_t *f = fader_state(obj);
    lv_mem_free(f->knob_path);
    f->knob_path = nullptr;
    lv_style_reset(&f->style);
}

void invalidate_and_layout(fader_t *f)
{
    layout(f);
    lv_obj_invalidate(&f->obj);
}

} // namespace

const lv_obj_class_t fader_class = {
    .base_class = &lv_obj_class,
    .constructor_cb = fader_constructor,
    .destructor_cb = fader_destructor,
    .user_data = WIDGET_CLASS_NAME("fader"),
    .event_cb = fader_event_cb,
    .width_def = 130,
    .height_def = 130,
    .instance_size = sizeof(fader_t),
};

fader_t *fader_state(const lv_obj_t *obj, widget_at_t at) { return widget_state<fader_t>(obj, &fader_class, at); }

// Inverse of fader_table_value for an ascending table: it picks the nearest point, then
// interpolates in the segment on v's side. With {0,10,20,30,40} and v=12, segment i=2 matches, 12
// is nearer 10 so idx=1, frac=(12-10)/10=0.2, r=(1+0.2)/4*1000=300. Values outside the table clamp
// to 0 or 1000; a null table or fewer than two points gives 0.
int32_t fader_table_pos(const float *t, int32_t n, float v)
{
    if (!t || n < 2) return 0;
    int32_t d = n - 1;
    int32_t idx = 0;
    if (v <= t[0]) {
        idx = 0;
    } else if (v >= t[d]) {
        idx = d;
    } else {
        for (int32_t i = 1; i <= d; ++i) {
            if (t[i - 1] <= v && v <= t[i]) {
                idx = (t[i] - v) > (v - t[i - 1]) ? i - 1 : i;
                break;
            }
        }
    }
    // An exact table point returns directly: v=20 in that table gives 2*1000/4=500.
    if (v == t[idx]) return idx * 1000 / d;
    float r;
    if (v < t[idx]) {
        if (idx == 0) return 0;
        float span = t[idx] - t[idx - 1];
        float frac = span != 0 ? (v - t[idx - 1]) / span : 0; // equal points: the lower one
        r = (static_cast<float>(idx - 1) + frac) / static_cast<float>(d) * 1000;
    } else {
        if (idx == d) return 1000;
        float span = t[idx + 1] - t[idx];
        float frac = span != 0 ? (v - t[idx]) / span : 0;
        r = (static_cast<float>(idx) + frac) / static_cast<float>(d) * 1000;
    }
    if (r < 0) return 0;
    return r > 1000 ? 1000 : static_cast<int32_t>(r);
}

// Spreads the n points evenly over 0..1000 and interpolates linearly: with {0,10,20,30,40} and
// pos=300, s=1.2, g=1 and the result is 10+10*0.2=12. Position 1000 gives the last point; a null
// or empty table gives 0.
float fader_table_value(const float *t, int32_t n, int32_t pos)
{
    if (!t || n < 1) return 0;
    if (pos < 0) pos = 0;
    if (pos > 1000) pos = 1000;
    float s = static_cast<float>(n - 1) * static_cast<float>(pos) / 1000.0f;
    int32_t g = static_cast<int32_t>(s);
    if (g < n - 1) return t[g] + (t[g + 1] - t[g]) * (s - static_cast<float>(g));
    return t[n - 1];
}

int32_t fader_pos(const lv_obj_t *fader)
{
    const fader_t *f = fader_state(fader);
    // Integer positions are linear in the range: min 0, max 100 and value 25 give 250.
    if (f->mode == FADER_INT) return f->int_max > f->int_min ? (f->int_value - f->int_min) * 1000 / (f->int_max - f->int_min) : 0;
    return fader_table_pos(f->table, f->count, f->value);
}

// Object-relative knob rectangle centred on the track; draw() shifts it to screen coordinates and
// the press handler tests the pointer against it.
void fader_knob_area(const lv_obj_t *fader, lv_area_t *a)
{
    const fader_t *f = fader_state(fader);
    int32_t cy = knob_centre_y(f, fader_pos(fader));
    a->x1 = c16((f->track_x1 + f->track_x2 + 1) / 2 - f->knob_w / 2);
    a->y1 = c16(cy - f->knob_h / 2);
    a->x2 = c16(a->x1 + f->knob_w - 1);
    a->y2 = c16(a->y1 + f->knob_h - 1);
}

// Order matters: fader_set_knob sets knob_w and knob_h, which layout() needs for the tick gap and
// travel, and update_marks needs the table the constructor chose.
lv_obj_t *fader_create(lv_obj_t *parent)
{
    lv_obj_t *obj = lv_obj_class_create_obj(&fader_class, parent);
    if (!obj) return nullptr;
    lv_obj_class_init_obj(obj);
    fader_t *f = fader_state(obj);
    f->track_width = 4;
    f->tick_len = 10;
    f->tick_gap = -1;
    f->label_gap = 4;
    f->highlight_radius = 12;
    f->track_offset = 0;
    f->labels = 1;
    f->centre = 0;
    f->fill = 1;
    f->glow = 0;

    lv_style_t *s = &f->style;
    lv_style_init(s);
    lv_style_set_radius(s, 8);
    lv_style_set_bg_opa(s, LV_OPA_COVER);
    lv_style_set_bg_color(s, lv_color_white());
    lv_style_set_border_color(s, lv_palette_lighten(LV_PALETTE_GREY, 2));
    lv_style_set_border_width(s, 2);
    lv_style_set_border_post(s, true);
    lv_style_set_text_color(s, lv_palette_darken(LV_PALETTE_GREY, 4));
    lv_style_set_pad_all(s, 16);
    lv_style_set_pad_row(s, 10);
    lv_style_set_pad_column(s, 2);
    lv_style_set_line_color(s, lv_palette_main(LV_PALETTE_GREY));
    lv_style_set_line_width(s, 1);
    lv_obj_add_style(obj, s, LV_PART_MAIN);

    fader_set_knob(obj, res_path("res/common/img_slider_normal.png"));
    update_marks(f);
    invalidate_and_layout(f);
    return obj;
}

// The knob size comes from the image header; if it cannot be read, the size stays 0 while the path
// is still copied, and draw() uses the rectangle. A null path clears the knob.
void fader_set_knob(lv_obj_t *fader, const char *path)
{
    fader_t *f = fader_state(fader);
    lv_mem_free(f->knob_path);
    f->knob_path = nullptr;
    f->knob_w = f->knob_h = 0;
    if (path) {
        lv_img_header_t header;
        if (lv_img_decoder_get_info(path, &header) == LV_RES_OK) {
            f->knob_w = c16(header.w);
            f->knob_h = c16(header.h);
        }
        size_t n = std::strlen(path) + 1;
        f->knob_path = static_cast<char *>(lv_mem_alloc(n));
        if (f->knob_path) std::memcpy(f->knob_path, path, n);
    }
    lv_obj_invalidate(fader);
}

// Any other value of which keeps the current table but still refreshes marks and layout.
void fader_set_table(lv_obj_t *fader, int which)
{
    fader_t *f = fader_state(fader);
    if (which == 0) {
        f->table = fader_taper_a;
        f->count = FADER_TAPER_A_POINTS;
        f->mode = FADER_TABLE_A;
    } else if (which == 1) {
        f->table = fader_taper_b;
        f->count = FADER_TAPER_B_POINTS;
        f->mode = FADER_TABLE_B;
    }
    update_marks(f);
    invalidate_and_layout(f);
}

void fader_set_custom_table(lv_obj_t *fader, const float *table, int32_t count)
{
    fader_t *f = fader_state(fader);
    if (!table || table == fader_taper_a) {
        // table B shares table A's storage; its count tells them apart
        bool b = table && count == FADER_TAPER_B_POINTS;
        fader_set_table(fader, b ? 1 : 0);
        return;
    }
    if (count < 2) return; // nothing to spread over the travel
    f->table = table;
    f->count = count;
    // Custom mode shows no labels, because shows_labels accepts only the built-in tapers.
    f->mode = FADER_CUSTOM;
    update_marks(f);
    invalidate_and_layout(f);
}

// Switches to integer mode and clamps the current value into the new range; an empty or reversed
// range is ignored. The table pointer returns to table A, and the marks stay as they were.
void fader_set_int_range(lv_obj_t *fader, int32_t minimum, int32_t maximum)
{
    if (minimum >= maximum) return;
    fader_t *f = fader_state(fader);
    f->int_min = minimum;
    f->int_max = maximum;
    if (f->int_value < minimum) f->int_value = minimum;
    if (f->int_value > maximum) f->int_value = maximum;
    f->value = static_cast<float>(f->int_value);
    f->mode = FADER_INT;
    f->table = fader_taper_a;
    f->count = FADER_TAPER_A_POINTS;
    invalidate_and_layout(f);
}

// Sets the value without sending LV_EVENT_VALUE_CHANGED. In integer mode it is rounded and
// clamped, so 150.4 with range 0..100 becomes 100; table values are stored unclamped and only
// their position is clamped.
void fader_set_value(lv_obj_t *fader, float v)
{
    fader_t *f = fader_state(fader);
    f->value = v;
    f->int_value = static_cast<int32_t>(std::lround(v));
    if (f->mode == FADER_INT) {
        if (f->int_value < f->int_min) f->int_value = f->int_min;
        if (f->int_value > f->int_max) f->int_value = f->int_max;
        f->value = static_cast<float>(f->int_value);
    }
    lv_obj_invalidate(fader);
}

uint8_t fader_mode(const lv_obj_t *fader) { return fader_state(fader)->mode; }

float fader_value(const lv_obj_t *fader)
{
    const fader_t *f = fader_state(fader);
    return f->mode == FADER_INT ? static_cast<float>(f->int_value) : f->value;
}

int32_t fader_value_int(const lv_obj_t *fader)
{
    const fader_t *f = fader_state(fader);
    return f->mode == FADER_INT ? f->int_value : static_cast<int32_t>(std::lround(f->value));
}

// A negative tick_gap selects the automatic gap that layout() derives from the knob width.
void fader_set_scale(lv_obj_t *fader, bool labels, int16_t tick_len, int16_t tick_gap)
{
    fader_t *f = fader_state(fader);
    f->labels = labels;
    f->tick_len = tick_len;
    f->tick_gap = tick_gap;
    invalidate_and_layout(f);
}

void fader_set_track(lv_obj_t *fader, bool centre, int32_t offset)
{
    fader_t *f = fader_state(fader);
    f->centre = centre;
    f->track_offset = offset;
    invalidate_and_layout(f);
}

// The extra draw area depends only on glow, so LVGL re-queries it only when glow changes.
void fader_set_highlight(lv_obj_t *fader, int32_t radius, bool fill, bool glow)
{
    fader_t *f = fader_state(fader);
    f->highlight_radius = radius;
    f->fill = fill;
    if (f->glow != glow) {
        f->glow = glow;
        lv_obj_refresh_ext_draw_size(fader);
    }
    lv_obj_invalidate(fader);
}
