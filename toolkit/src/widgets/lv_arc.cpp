// Arc: the background arc spans bg_angle_start..bg_angle_end, the indicator
// shows the value along it; both turned by the rotation. A drag along the
// arc sets the value. The spinner turns the indicator endlessly.
#include <cmath>
#include <utility>

#include "lv_widgets_private.h"

namespace {
// The setters and getters use these, and do nothing or return 0 when they give null.
lv_arc_t *as_arc(lv_obj_t *obj) { return lv__as<lv_arc_t>(obj, &lv_arc_class); }
const lv_arc_t *as_arc(const lv_obj_t *obj) { return lv__as<lv_arc_t>(obj, &lv_arc_class); }

// C's % can be negative, so 360 is added before a second %. Example: -90 gives 270, 725 gives 5.
uint16_t norm360(int32_t a) { return (uint16_t)(((a % 360) + 360) % 360); }

// Degrees from start to end going clockwise; a full turn when they meet.
int32_t span(uint16_t start, uint16_t end)
{
    // Example: 135 to 45 gives -90 + 360 = 270.
    int32_t s = (int32_t)end - start;
    return s <= 0 ? s + 360 : s;
}

// Puts the indicator where the value says.
void value_update(lv_arc_t *arc)
{
    int32_t range = arc->max_value - arc->min_value;
    int32_t bg = span(arc->bg_angle_start, arc->bg_angle_end);
    // Example: range 0..100, span 270, value 50: pos 135.
    int32_t pos = range > 0 ? (arc->value - arc->min_value) * bg / range : 0;
    switch (arc->type) {
    case LV_ARC_MODE_SYMMETRICAL: {
        // Indicator runs between the midpoint and the value's point. Example: start 135, span 270:
        // mid 270; value 25 gives 202, so the indicator is 202..270.
        int32_t mid = arc->bg_angle_start + bg / 2;
        int32_t at = arc->bg_angle_start + pos;
        arc->indic_angle_start = norm360(LV_MIN(mid, at));
        arc->indic_angle_end = norm360(LV_MAX(mid, at));
        break;
    }
    case LV_ARC_MODE_REVERSE:
        // Grows backward from the end.
        arc->indic_angle_start = norm360(arc->bg_angle_end - pos);
        arc->indic_angle_end = arc->bg_angle_end;
        break;
    default:
        arc->indic_angle_start = arc->bg_angle_start;
        // Grows forward from the start.
        arc->indic_angle_end = norm360(arc->bg_angle_start + pos);
        break;
    }
    lv_obj_invalidate(&arc->obj);
}

void arc_constructor(const lv_obj_class_t *, lv_obj_t *obj)
{
    auto *arc = reinterpret_cast<lv_arc_t *>(obj);
    arc->rotation = 0;
    arc->bg_angle_start = 135;
    // Angles grow clockwise from the right, since screen y points down (see knob_area). 135 to 45
    // leaves a 90° gap at the bottom.
    arc->bg_angle_end = 45;
    arc->indic_angle_start = 135;
    arc->indic_angle_end = 270;
    arc->type = LV_ARC_MODE_NORMAL;
    arc->value = 0;
    arc->min_value = 0;
    arc->max_value = 100;
    arc->dragging = 0;
    // Tells value_at which end to snap to when a drag enters the gap.
    arc->min_close = 1;
    arc->chg_rate = 720;
    arc->last_tick = lv_tick_get();
    arc->last_angle = (int16_t)arc->indic_angle_end;
    lv_obj_add_flag(obj, LV_OBJ_FLAG_CLICKABLE);
    // Dragging the arc must not scroll it or its parents.
    lv_obj_clear_flag(obj, LV_OBJ_FLAG_SCROLL_CHAIN | LV_OBJ_FLAG_SCROLLABLE);
    lv_obj_set_ext_click_area(obj, lv_dpx(8));
}

struct Geometry {
    lv_point_t center;
    lv_coord_t radius; // outer radius of the background arc
};

Geometry geometry(lv_obj_t *obj)
{
    lv_area_t a;
    lv__inner_area(obj, &a);
    Geometry g;
    // Radius is half the shorter inner side, and the centre sits that far from the top-left.
    // Example: inner 200×100 gives r 50, centre (x1+50, y1+50).
    g.radius = (lv_coord_t)(LV_MIN(lv_area_get_width(&a), lv_area_get_height(&a)) / 2);
    g.center = {(lv_coord_t)(a.x1 + g.radius), (lv_coord_t)(a.y1 + g.radius)};
    return g;
}

void draw_part(lv_obj_t *obj, lv_draw_ctx_t *ctx, lv_part_t part, const lv_point_t &c, lv_coord_t r, int32_t start, int32_t end)
{
    if (r <= 0) return;
    lv_draw_arc_dsc_t d;
    lv_draw_arc_dsc_init(&d);
    lv_obj_init_draw_arc_dsc(obj, part, &d);
    // End passed as start plus span, so it is never below start and may pass 360. Example: 315..45
    // becomes 315..405.
    lv_draw_arc(ctx, &d, &c, (uint16_t)r, norm360(start), (uint16_t)(norm360(start) + span(norm360(start), norm360(end))));
}

lv_area_t knob_area(lv_arc_t *arc, const Geometry &g, lv_coord_t indic_r, lv_coord_t w)
{
    lv_obj_t *obj = &arc->obj;
    // Indicator end plus rotation, in radians; the knob centre sits w/2 inside indic_r, in the
    // middle of the ring.
    double a = (arc->indic_angle_end + arc->rotation) * M_PI / 180.0;
    lv_coord_t mid = (lv_coord_t)(indic_r - w / 2);
    lv_coord_t x = (lv_coord_t)std::lround(g.center.x + std::cos(a) * mid);
    lv_coord_t y = (lv_coord_t)std::lround(g.center.y + std::sin(a) * mid);
    // A w×w square around that point, then grown by the knob's padding.
    lv_area_t k = {(lv_coord_t)(x - w / 2), (lv_coord_t)(y - w / 2), (lv_coord_t)(x - w / 2 + w - 1),
                   (lv_coord_t)(y - w / 2 + w - 1)};
    lv__grow_by_pad(obj, LV_PART_KNOB, &k);
    return k;
}

void draw(lv_arc_t *arc, lv_draw_ctx_t *ctx)
{
    lv_obj_t *obj = &arc->obj;
    Geometry g = geometry(obj);
    // Equal angles are skipped, while 0..360 differ and draw a full ring.
    if (arc->bg_angle_start != arc->bg_angle_end)
        draw_part(obj, ctx, LV_PART_MAIN, g.center, g.radius, arc->bg_angle_start + arc->rotation,
                  arc->bg_angle_end + arc->rotation);
    lv_coord_t indic_r = (lv_coord_t)(g.radius - lv_obj_get_style_pad_left(obj, LV_PART_INDICATOR));
    if (arc->indic_angle_start != arc->indic_angle_end)
        draw_part(obj, ctx, LV_PART_INDICATOR, g.center, indic_r, arc->indic_angle_start + arc->rotation,
                  arc->indic_angle_end + arc->rotation);
    // The knob is as wide as the wider of the two arcs.
    lv_coord_t w = LV_MAX(lv_obj_get_style_arc_width(obj, LV_PART_MAIN), lv_obj_get_style_arc_width(obj, LV_PART_INDICATOR));
    lv_area_t k = knob_area(arc, g, indic_r, w);
    lv_draw_rect_dsc_t d;
    lv_draw_rect_dsc_init(&d);
    lv_obj_init_draw_rect_dsc(obj, LV_PART_KNOB, &d);
    lv_draw_rect(ctx, &d, &k);
}

// The value at point p, or false when p lies in the gap of the background arc.
bool value_at(lv_arc_t *arc, const lv_point_t &p, int16_t *value)
{
    Geometry g = geometry(&arc->obj);
    double ang = std::atan2((double)p.y - g.center.y, (double)p.x - g.center.x) * 180.0 / M_PI;
    // atan2 in screen coordinates is clockwise from the right; taking off rotation and the
    // background start gives the offset along the arc.
    int32_t from_start = norm360((int32_t)std::lround(ang) - arc->rotation - arc->bg_angle_start);
    int32_t bg = span(arc->bg_angle_start, arc->bg_angle_end);
    if (from_start > bg) {
        // In the gap: stick to the end the drag was last near.
        if (!arc->dragging) return false;
        // Dragging into the gap sticks to the nearer end, so going past the maximum does not jump
        // to the minimum.
        from_start = arc->min_close ? 0 : bg;
    } else {
        arc->min_close = from_start < bg / 2;
    }
    int32_t range = arc->max_value - arc->min_value;
    // Adding bg/2 rounds. Example: span 270, range 100, offset 135: (13500 + 135) / 270 = 50.
    int32_t v = arc->min_value + (bg > 0 ? (from_start * range + bg / 2) / bg : 0);
    if (arc->type == LV_ARC_MODE_REVERSE) v = arc->max_value - (v - arc->min_value);
    *value = (int16_t)LV_CLAMP(arc->min_value, v, arc->max_value);
    return true;
}

void arc_event(const lv_obj_class_t *cls, lv_event_t *e)
{
    if (lv_obj_event_base(cls, e) != LV_RES_OK) return;
    lv_obj_t *obj = lv_event_get_target(e);
    auto *arc = reinterpret_cast<lv_arc_t *>(obj);
    switch (lv_event_get_code(e)) {
    case LV_EVENT_PRESSING: {
        lv_indev_t *indev = lv_indev_get_act();
        // Only pointers drag; encoders and keypads change the value through LV_EVENT_KEY.
        if (!indev || lv_indev_get_type(indev) != LV_INDEV_TYPE_POINTER) break;
        lv_point_t p;
        lv_indev_get_point(indev, &p);
        int16_t v;
        // A press in the gap before any drag is ignored, and dragging is set only after a valid
        // hit.
        if (!value_at(arc, p, &v)) break;
        arc->dragging = 1;
        if (v == arc->value) break;
        lv_arc_set_value(obj, v);
        lv_event_send(obj, LV_EVENT_VALUE_CHANGED, nullptr);
        break;
    }
    case LV_EVENT_RELEASED:
    case LV_EVENT_PRESS_LOST: {
        arc->dragging = 0;
        lv_indev_t *indev = lv_indev_get_act();
        lv_group_t *g = lv_obj_get_group(obj);
        if (indev && lv_indev_get_type(indev) == LV_INDEV_TYPE_ENCODER && lv_group_get_editing(g))
            lv_group_set_editing(g, false); // an encoder's click ends editing
        break;
    }
    case LV_EVENT_HIT_TEST: {
        // With the advanced hit test only the ring takes presses: not its
        // inside, not the corners outside it.
        lv_hit_test_info_t *info = lv_event_get_hit_test_info(e);
        if (!info) break;
        Geometry g = geometry(obj);
        lv_coord_t ext = obj->spec_attr ? obj->spec_attr->ext_click_pad : 0;
        lv_coord_t w = lv_obj_get_style_arc_width(obj, LV_PART_MAIN);
        int32_t dx = info->point->x - g.center.x, dy = info->point->y - g.center.y;
        int64_t d2 = (int64_t)dx * dx + (int64_t)dy * dy;
        int32_t inner = LV_MAX(g.radius - w - ext, 0), outer = g.radius + ext;
        // Squared distances in 64 bits need no sqrt and do not overflow. Example: r 50, width 10,
        // ext 0: a point 45 away hits, one 30 away does not.
        info->res = d2 >= (int64_t)inner * inner && d2 <= (int64_t)outer * outer;
        break;
    }
    case LV_EVENT_KEY: {
        uint32_t k = lv_event_get_key(e);
        // Right or up adds 1, left or down takes 1; at a limit the clamp keeps the value, and no
        // event is sent.
        int32_t step = (k == LV_KEY_RIGHT || k == LV_KEY_UP) ? 1 : (k == LV_KEY_LEFT || k == LV_KEY_DOWN) ? -1 : 0;
        if (!step) break;
        int16_t old = arc->value;
        lv_arc_set_value(obj, (int16_t)(arc->value + step));
        if (arc->value != old) lv_event_send(obj, LV_EVENT_VALUE_CHANGED, nullptr);
        break;
    }
    case LV_EVENT_REFR_EXT_DRAW_SIZE: {
        lv_coord_t pad = lv__max_pad(obj, LV_PART_KNOB);
        // The knob's padding and shadow may reach outside the object.
        lv_event_set_ext_draw_size(e, (lv_coord_t)(pad + lv_obj_calculate_ext_draw_size(obj, LV_PART_KNOB)));
        break;
    }
    case LV_EVENT_DRAW_MAIN:
        draw(arc, lv_event_get_draw_ctx(e));
        break;
    default:
        break;
    }
}
} // namespace

// Editable, so an encoder in a group can enter editing mode.
const lv_obj_class_t lv_arc_class = {
    &lv_obj_class,
    arc_constructor,
    nullptr,
    nullptr,
    arc_event,
    LV_DPI_DEF,
    LV_DPI_DEF,
    LV_OBJ_CLASS_EDITABLE_TRUE,
    LV_OBJ_CLASS_GROUP_DEF_INHERIT,
    sizeof(lv_arc_t),
};

lv_obj_t *lv_arc_create(lv_obj_t *parent) { return lv__widget_create(&lv_arc_class, parent); }

void lv_arc_set_start_angle(lv_obj_t *obj, uint16_t start)
{
    LV__ASSERT_OBJ(obj, &lv_arc_class);
    if (lv_arc_t *arc = as_arc(obj)) {
        // Moves the indicator without touching the value; the next value_update puts it back where
        // the value says.
        arc->indic_angle_start = norm360(start);
        lv_obj_invalidate(obj);
    }
}

void lv_arc_set_end_angle(lv_obj_t *obj, uint16_t end)
{
    LV__ASSERT_OBJ(obj, &lv_arc_class);
    if (lv_arc_t *arc = as_arc(obj)) {
        arc->indic_angle_end = norm360(end);
        lv_obj_invalidate(obj);
    }
}

void lv_arc_set_angles(lv_obj_t *obj, uint16_t start, uint16_t end)
{
    LV__ASSERT_OBJ(obj, &lv_arc_class);
    lv_arc_set_start_angle(obj, start);
    lv_arc_set_end_angle(obj, end);
}

void lv_arc_set_bg_start_angle(lv_obj_t *obj, uint16_t start)
{
    LV__ASSERT_OBJ(obj, &lv_arc_class);
    if (lv_arc_t *arc = as_arc(obj)) {
        arc->bg_angle_start = norm360(start);
        value_update(arc);
    }
}

void lv_arc_set_bg_end_angle(lv_obj_t *obj, uint16_t end)
{
    LV__ASSERT_OBJ(obj, &lv_arc_class);
    if (lv_arc_t *arc = as_arc(obj)) {
        // 360 stays a full turn from 0 rather than an empty arc.
        arc->bg_angle_end = end == 360 ? 360 : norm360(end);
        value_update(arc);
    }
}

void lv_arc_set_bg_angles(lv_obj_t *obj, uint16_t start, uint16_t end)
{
    LV__ASSERT_OBJ(obj, &lv_arc_class);
    lv_arc_set_bg_start_angle(obj, start);
    lv_arc_set_bg_end_angle(obj, end);
}

void lv_arc_set_rotation(lv_obj_t *obj, uint16_t rotation)
{
    LV__ASSERT_OBJ(obj, &lv_arc_class);
    if (lv_arc_t *arc = as_arc(obj)) {
        arc->rotation = norm360(rotation);
        lv_obj_invalidate(obj);
    }
}

void lv_arc_set_mode(lv_obj_t *obj, lv_arc_mode_t type)
{
    LV__ASSERT_OBJ(obj, &lv_arc_class);
    if (lv_arc_t *arc = as_arc(obj)) {
        arc->type = type;
        value_update(arc);
    }
}

void lv_arc_set_value(lv_obj_t *obj, int16_t value)
{
    LV__ASSERT_OBJ(obj, &lv_arc_class);
    lv_arc_t *arc = as_arc(obj);
    if (!arc) return;
    arc->value = (int16_t)LV_CLAMP(arc->min_value, value, arc->max_value);
    value_update(arc);
}

void lv_arc_set_range(lv_obj_t *obj, int16_t min, int16_t max)
{
    LV__ASSERT_OBJ(obj, &lv_arc_class);
    lv_arc_t *arc = as_arc(obj);
    if (!arc) return;
    // Reversed limits are swapped; the value is clamped again to the new range.
    if (min > max) std::swap(min, max);
    arc->min_value = min;
    arc->max_value = max;
    arc->value = (int16_t)LV_CLAMP(min, arc->value, max);
    value_update(arc);
}

void lv_arc_set_change_rate(lv_obj_t *obj, uint16_t rate)
{
    LV__ASSERT_OBJ(obj, &lv_arc_class);
    if (lv_arc_t *arc = as_arc(obj)) arc->chg_rate = rate;
}

uint16_t lv_arc_get_angle_start(lv_obj_t *obj)
{
    LV__ASSERT_OBJ(obj, &lv_arc_class);
    return as_arc(obj) ? as_arc(obj)->indic_angle_start : 0;
}
uint16_t lv_arc_get_angle_end(lv_obj_t *obj)
{
    LV__ASSERT_OBJ(obj, &lv_arc_class);
    return as_arc(obj) ? as_arc(obj)->indic_angle_end : 0;
}
uint16_t lv_arc_get_bg_angle_start(lv_obj_t *obj)
{
    LV__ASSERT_OBJ(obj, &lv_arc_class);
    return as_arc(obj) ? as_arc(obj)->bg_angle_start : 0;
}
uint16_t lv_arc_get_bg_angle_end(lv_obj_t *obj)
{
    LV__ASSERT_OBJ(obj, &lv_arc_class);
    return as_arc(obj) ? as_arc(obj)->bg_angle_end : 0;
}
int16_t lv_arc_get_value(const lv_obj_t *obj)
{
    LV__ASSERT_OBJ(obj, &lv_arc_class);
    return as_arc(obj) ? as_arc(obj)->value : 0;
}
int16_t lv_arc_get_min_value(const lv_obj_t *obj)
{
    LV__ASSERT_OBJ(obj, &lv_arc_class);
    return as_arc(obj) ? as_arc(obj)->min_value : 0;
}
int16_t lv_arc_get_max_value(const lv_obj_t *obj)
{
    LV__ASSERT_OBJ(obj, &lv_arc_class);
    return as_arc(obj) ? as_arc(obj)->max_value : 0;
}
lv_arc_mode_t lv_arc_get_mode(const lv_obj_t *obj)
{
    LV__ASSERT_OBJ(obj, &lv_arc_class);
    return as_arc(obj) ? as_arc(obj)->type : (lv_arc_mode_t)LV_ARC_MODE_NORMAL;
}

/*---------------- spinner ----------------*/
namespace {
// Animation values above 360 are folded back into 0..359.
void spin_start(void *obj, int32_t v) { lv_arc_set_start_angle(static_cast<lv_obj_t *>(obj), (uint16_t)norm360(v)); }
void spin_end(void *obj, int32_t v) { lv_arc_set_end_angle(static_cast<lv_obj_t *>(obj), (uint16_t)norm360(v)); }

void spinner_constructor(const lv_obj_class_t *, lv_obj_t *obj)
{
    auto *sp = reinterpret_cast<lv_spinner_t *>(obj);
    lv_obj_clear_flag(obj, LV_OBJ_FLAG_CLICKABLE);
    // A full background ring, started at the top by the 270 rotation.
    lv_arc_set_bg_angles(obj, 0, 360);
    lv_arc_set_rotation(obj, 270);
    // The head runs at an even speed, the tail eases in and out behind it,
    // so the arc stretches and shrinks while it turns.
    lv_anim_t a;
    lv_anim_init(&a);
    lv_anim_set_var(&a, obj);
    // time and arc_length were set by lv_spinner_create before lv_obj_class_init_obj ran this
    // constructor.
    lv_anim_set_time(&a, sp->time);
    lv_anim_set_repeat_count(&a, LV_ANIM_REPEAT_INFINITE);
    lv_anim_set_exec_cb(&a, spin_end);
    lv_anim_set_values(&a, (int32_t)sp->arc_length, 360 + (int32_t)sp->arc_length);
    // lv_anim_start copies a, so it can be changed and started again. The second animation has a
    // different exec callback, so it does not replace the first.
    lv_anim_start(&a);
    lv_anim_set_exec_cb(&a, spin_start);
    lv_anim_set_path_cb(&a, lv_anim_path_ease_in_out);
    lv_anim_set_values(&a, 0, 360);
    lv_anim_start(&a);
    // Sets the first angles before any animation pass.
    lv_arc_set_angles(obj, 0, (uint16_t)sp->arc_length);
}
} // namespace

const lv_obj_class_t lv_spinner_class = {
    &lv_arc_class,
    spinner_constructor,
    nullptr,
    nullptr,
    nullptr,
    0,
    0,
    LV_OBJ_CLASS_EDITABLE_INHERIT,
    LV_OBJ_CLASS_GROUP_DEF_INHERIT,
    sizeof(lv_spinner_t),
};

lv_obj_t *lv_spinner_create(lv_obj_t *parent, uint32_t time, uint32_t arc_length)
{
    // Only creates the object; the constructor runs at lv_obj_class_init_obj, after the fields
    // below are filled.
    lv_obj_t *obj = lv_obj_class_create_obj(&lv_spinner_class, parent);
    if (!obj) return nullptr;
    auto *sp = reinterpret_cast<lv_spinner_t *>(obj);
    sp->time = time ? time : 1; // a zero period would never advance
    // A length of 360 becomes 0.
    sp->arc_length = arc_length % 360;
    lv_obj_class_init_obj(obj);
    return obj;
}
