// Slider: a bar whose value (or, in range mode, either end) follows the
// pointer while pressed; keys step it by one.
#include "lv_widgets_private.h"

namespace {

// value_to_set stays null while no press is in progress, and PRESSING then changes nothing.
// Scrolling is turned off so a drag moves the knob rather than the slider or its parent, and an 8
// dpx click margin makes the thin track easier to hit.
void slider_constructor(const lv_obj_class_t *, lv_obj_t *obj)
{
    auto *s = reinterpret_cast<lv_slider_t *>(obj);
    s->value_to_set = nullptr;
    s->dragging = 0;
    s->left_knob_focus = 0;
    s->left_knob_area = s->right_knob_area = {0, 0, -1, -1}; // nothing to hit before the first drawing
    lv_obj_clear_flag(obj, LV_OBJ_FLAG_SCROLL_CHAIN | LV_OBJ_FLAG_SCROLLABLE);
    lv_obj_add_flag(obj, LV_OBJ_FLAG_SCROLL_ON_FOCUS);
    lv_obj_set_ext_click_area(obj, lv_dpx(8));
}

// The knob: a square as thick as the track, centred on pos, grown by the
// knob's padding and transform.
lv_area_t knob_area(lv_obj_t *obj, const lv_area_t &t, lv_coord_t pos, bool hor)
{
    // For example, on a horizontal track 10 px tall with pos 50, the square spans x 45 to 54
    // before it is grown by the knob's padding and transform.
    lv_area_t k = t;
    lv_coord_t size = hor ? lv_area_get_height(&t) : lv_area_get_width(&t);
    if (hor) {
        k.x1 = (lv_coord_t)(pos - size / 2);
        k.x2 = (lv_coord_t)(k.x1 + size - 1);
    } else {
        k.y1 = (lv_coord_t)(pos - size / 2);
        k.y2 = (lv_coord_t)(k.y1 + size - 1);
    }
    lv_coord_t tw = lv_obj_get_style_transform_width(obj, LV_PART_KNOB);
    lv_coord_t th = lv_obj_get_style_transform_height(obj, LV_PART_KNOB);
    lv__grow_by_pad(obj, LV_PART_KNOB, &k);
    k.x1 -= tw;
    k.x2 += tw;
    k.y1 -= th;
    k.y2 += th;
    return k;
}

lv_coord_t value_pos(lv_slider_t *s, const lv_area_t &t, int32_t v, bool hor)
{
    // A horizontal value is measured from the left edge, a vertical one from the bottom up. So on
    // a vertical slider the minimum is at the bottom.
    if (hor) return (lv_coord_t)(t.x1 + lv__bar_track_pos(&s->bar, v, lv_area_get_width(&t)));
    return (lv_coord_t)(t.y2 + 1 - lv__bar_track_pos(&s->bar, v, lv_area_get_height(&t)));
}

// Drawing stores each knob's area, and the hit test and press logic use what was drawn last. The
// start knob exists only in range mode.
void draw_knobs(lv_slider_t *s, lv_draw_ctx_t *ctx)
{
    lv_obj_t *obj = &s->bar.obj;
    lv_area_t t;
    lv__inner_area(obj, &t);
    bool hor = lv__bar_is_hor(obj);
    lv_draw_rect_dsc_t d;
    lv_draw_rect_dsc_init(&d);
    lv_obj_init_draw_rect_dsc(obj, LV_PART_KNOB, &d);
    s->right_knob_area = knob_area(obj, t, value_pos(s, t, s->bar.cur_value, hor), hor);
    lv_draw_rect(ctx, &d, &s->right_knob_area);
    if (s->bar.mode == LV_BAR_MODE_RANGE) {
        s->left_knob_area = knob_area(obj, t, value_pos(s, t, s->bar.start_value, hor), hor);
        lv_draw_rect(ctx, &d, &s->left_knob_area);
    }
}

// The value under point p, rounded to the nearest step.
int32_t value_at(lv_slider_t *s, const lv_point_t &p)
{
    lv_obj_t *obj = &s->bar.obj;
    lv_area_t t;
    lv__inner_area(obj, &t);
    // For example, with a track 200 px long, a range of 100 and the pointer 51 px in, (5100 + 100)
    // / 200 gives 26, which is then added to the minimum. The 64-bit product keeps off times range
    // from overflowing. The clamp handles a pointer dragged past either end, and a track with no
    // length gives the minimum.
    int32_t range = s->bar.max_value - s->bar.min_value;
    bool hor = lv__bar_is_hor(obj);
    int32_t len = hor ? lv_area_get_width(&t) : lv_area_get_height(&t);
    int32_t off = hor ? p.x - t.x1 : t.y2 + 1 - p.y;
    if (len <= 0) return s->bar.min_value;
    int32_t v = (int32_t)(((int64_t)off * range + len / 2) / len) + s->bar.min_value;
    return LV_CLAMP(s->bar.min_value, v, s->bar.max_value);
}

// The knobs never cross: the start value is held at or below the current value, and in range mode
// the current value is held at or above the start. If the value does not change, no event is sent.
// Otherwise the result of sending VALUE_CHANGED is returned.
lv_res_t set_and_notify(lv_slider_t *s, int32_t v)
{
    lv_obj_t *obj = &s->bar.obj;
    if (s->value_to_set == &s->bar.start_value) {
        v = LV_MIN(v, s->bar.cur_value);
        if (v == s->bar.start_value) return LV_RES_OK;
        lv_bar_set_start_value(obj, v, LV_ANIM_OFF);
    } else {
        if (s->bar.mode == LV_BAR_MODE_RANGE) v = LV_MAX(v, s->bar.start_value);
        if (v == s->bar.cur_value) return LV_RES_OK;
        lv_bar_set_value(obj, v, LV_ANIM_OFF);
    }
    return lv_event_send(obj, LV_EVENT_VALUE_CHANGED, nullptr);
}

// A press always starts with the main knob as the target. Only range mode can switch the target to
// the start knob.
void press(lv_slider_t *s)
{
    s->dragging = 1;
    s->value_to_set = &s->bar.cur_value;
    if (s->bar.mode != LV_BAR_MODE_RANGE) return;
    // Range mode: the knob nearer the pointer moves.
    lv_indev_t *indev = lv_indev_get_act();
    // Keypads and encoders have no point, so the knob that has the encoder's focus is the one that
    // moves.
    if (!indev || lv_indev_get_type(indev) != LV_INDEV_TYPE_POINTER) {
        if (s->left_knob_focus) s->value_to_set = &s->bar.start_value;
        return;
    }
    lv_point_t p;
    lv_indev_get_point(indev, &p);
    int32_t v = value_at(s, p);
    // The nearer knob wins, and a tie goes to the main knob. The exception is when both knobs sit
    // on the same value and the pointer is below it. For example, with both at 50 and the pointer
    // at 30, both distances are 20, but the start knob is moved so the range can be pulled open
    // downwards.
    if (LV_ABS(v - s->bar.start_value) < LV_ABS(v - s->bar.cur_value) ||
        (v < s->bar.start_value && s->bar.start_value == s->bar.cur_value))
        s->value_to_set = &s->bar.start_value;
}

void slider_event(const lv_obj_class_t *cls, lv_event_t *e)
{
    if (lv_obj_event_base(cls, e) != LV_RES_OK) return;
    lv_obj_t *obj = lv_event_get_target(e);
    auto *s = reinterpret_cast<lv_slider_t *>(obj);
    switch (lv_event_get_code(e)) {
    case LV_EVENT_HIT_TEST: {
        // With the advanced hit test only the knobs (and the extended click
        // area around them) take presses.
        lv_hit_test_info_t *info = lv_event_get_hit_test_info(e);
        if (!info) break;
        // The extended click margin is added around each knob, so hitting the knob is exactly as
        // forgiving as hitting the whole object would be.
        lv_coord_t ext = obj->spec_attr ? obj->spec_attr->ext_click_pad : 0;
        lv_area_t k = s->right_knob_area;
        lv_area_increase(&k, ext, ext);
        info->res = _lv_area_is_point_on(&k, info->point, 0);
        if (!info->res && s->bar.mode == LV_BAR_MODE_RANGE) {
            k = s->left_knob_area;
            lv_area_increase(&k, ext, ext);
            info->res = _lv_area_is_point_on(&k, info->point, 0);
        }
        break;
    }
    case LV_EVENT_PRESSED:
        press(s);
        lv_obj_invalidate(obj);
        break;
    // Only a pointer drags. Keys and encoders change the value through LV_EVENT_KEY instead.
    case LV_EVENT_PRESSING: {
        lv_indev_t *indev = lv_indev_get_act();
        if (!s->value_to_set || !indev || lv_indev_get_type(indev) != LV_INDEV_TYPE_POINTER) break;
        lv_point_t p;
        lv_indev_get_point(indev, &p);
        set_and_notify(s, value_at(s, p));
        break;
    }
    case LV_EVENT_RELEASED:
    case LV_EVENT_PRESS_LOST: {
        s->dragging = 0;
        s->value_to_set = nullptr;
        lv_obj_invalidate(obj);
        // An encoder's click ends editing (in range mode after the second knob).
        lv_indev_t *indev = lv_indev_get_act();
        lv_group_t *g = lv_obj_get_group(obj);
        // In range mode, the first encoder click while editing moves the focus to the start knob
        // and stays in editing. The next click returns the focus to the main knob and leaves
        // editing.
        if (!indev || lv_indev_get_type(indev) != LV_INDEV_TYPE_ENCODER || !lv_group_get_editing(g)) break;
        if (s->bar.mode == LV_BAR_MODE_RANGE && !s->left_knob_focus) {
            s->left_knob_focus = 1;
        } else {
            s->left_knob_focus = 0;
            lv_group_set_editing(g, false);
        }
        break;
    }
    case LV_EVENT_KEY: {
        uint32_t k = lv_event_get_key(e);
        // Each key press moves the value by one unit of value, not by one pixel. Right and Up
        // increase it, Left and Down decrease it, and any other key is ignored.
        int32_t step = (k == LV_KEY_RIGHT || k == LV_KEY_UP) ? 1 : (k == LV_KEY_LEFT || k == LV_KEY_DOWN) ? -1 : 0;
        if (!step) break;
        if (s->left_knob_focus && s->bar.mode == LV_BAR_MODE_RANGE) {
            lv_bar_set_start_value(obj, s->bar.start_value + step, LV_ANIM_ON);
        } else {
            lv_bar_set_value(obj, s->bar.cur_value + step, LV_ANIM_ON);
        }
        lv_event_send(obj, LV_EVENT_VALUE_CHANGED, nullptr);
        break;
    }
    case LV_EVENT_REFR_EXT_DRAW_SIZE: {
        lv_coord_t pad = lv__max_pad(obj, LV_PART_KNOB);
        lv_coord_t t =
            LV_MAX(lv_obj_get_style_transform_width(obj, LV_PART_KNOB), lv_obj_get_style_transform_height(obj, LV_PART_KNOB));
        // The knob is a square as thick as the track's shorter side, so it overhangs the object by
        // half of that side. Padding, a positive transform, 2 px and the knob's own outside
        // drawing are added on top.
        lv_coord_t half = LV_MIN(lv_obj_get_width(obj), lv_obj_get_height(obj)) / 2;
        lv_event_set_ext_draw_size(
            e, (lv_coord_t)(half + pad + LV_MAX(t, 0) + 2 + lv_obj_calculate_ext_draw_size(obj, LV_PART_KNOB)));
        break;
    }
    // The extra draw size depends on the object's size and its knob styles, so it is recomputed
    // when either changes.
    case LV_EVENT_SIZE_CHANGED:
    case LV_EVENT_STYLE_CHANGED:
        lv_obj_refresh_ext_draw_size(obj);
        break;
    case LV_EVENT_DRAW_MAIN:
        draw_knobs(s, lv_event_get_draw_ctx(e));
        break;
    default:
        break;
    }
}
} // namespace

// Editable and in the default group, so an encoder enters editing on the slider and then turns it.
const lv_obj_class_t lv_slider_class = {
    &lv_bar_class,
    slider_constructor,
    nullptr,
    nullptr,
    slider_event,
    LV_DPI_DEF * 2,
    LV_DPI_DEF / 10,
    LV_OBJ_CLASS_EDITABLE_TRUE,
    LV_OBJ_CLASS_GROUP_DEF_TRUE,
    sizeof(lv_slider_t),
};

lv_obj_t *lv_slider_create(lv_obj_t *parent) { return lv__widget_create(&lv_slider_class, parent); }

// True from a press until its release or until the press is lost.
bool lv_slider_is_dragged(const lv_obj_t *obj)
{
    LV__ASSERT_OBJ(obj, &lv_slider_class);
    const auto *s = lv__as<lv_slider_t>(obj, &lv_slider_class);
    return s && s->dragging;
}
