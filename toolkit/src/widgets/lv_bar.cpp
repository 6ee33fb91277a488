// Bar: the indicator covers the part of the track between the minimum (or 0
// in symmetrical mode, or the start value in range mode) and the value.
#include <utility>

#include "lv_widgets_private.h"

namespace {
lv_bar_t *as_bar(lv_obj_t *obj) { return lv__as<lv_bar_t>(obj, &lv_bar_class); }
const lv_bar_t *as_bar(const lv_obj_t *obj) { return lv__as<lv_bar_t>(obj, &lv_bar_class); }

// The value the indicator shows now: the animated one while a change slides.
int32_t shown(const _lv_bar_anim_t &a, int32_t value)
{
    // With no slide running (state INV) the stored value is drawn as it is.
    if (a.anim_state == LV_BAR_ANIM_STATE_INV) return value;
    // Linear step from anim_start to anim_end by anim_state's share of LV_BAR_ANIM_STATE_END. For
    // example, start 20, end 80 and a state a quarter of END gives 20 + 60 / 4 = 35. The multiply
    // comes before the divide so that small states are not truncated to zero.
    return a.anim_start + (a.anim_end - a.anim_start) * a.anim_state / LV_BAR_ANIM_STATE_END;
}

// Step callback of the slide. var is the _lv_bar_anim_t given in set_with_anim, and its bar field
// names the widget to redraw with the new progress.
void anim_exec(void *var, int32_t v)
{
    auto *a = static_cast<_lv_bar_anim_t *>(var);
    a->anim_state = v;
    lv_obj_invalidate(a->bar);
}

// When the slide ends, the state returns to INV so shown() falls back to the stored target, which
// already holds the final value.
void anim_ready(lv_anim_t *anim)
{
    auto *a = static_cast<_lv_bar_anim_t *>(anim->var);
    a->anim_state = LV_BAR_ANIM_STATE_INV;
    lv_obj_invalidate(a->bar);
}

// Stores value into *target at once, so getters report it immediately. Unless animation is off or
// the MAIN part's anim time is 0, it then starts a slide from what is drawn now to value, and
// drawing catches up.
void set_with_anim(lv_bar_t *bar, int32_t value, int32_t *target, _lv_bar_anim_t *a, lv_anim_enable_t en)
{
    lv_obj_t *obj = &bar->obj;
    uint32_t time = lv_obj_get_style_anim_time(obj, LV_PART_MAIN);
    // Read before *target is overwritten. If a slide is midway, the new one starts from the point
    // drawn now rather than jumping back to the old target.
    int32_t from = shown(*a, *target);
    *target = value;
    if (en == LV_ANIM_OFF || time == 0) {
        // An instant change also stops any slide still running on this same struct, since that
        // slide would keep overriding the new value in shown().
        lv_anim_del(a, nullptr);
        a->anim_state = LV_BAR_ANIM_STATE_INV;
        lv_obj_invalidate(obj);
        return;
    }
    // a->bar is what anim_exec and anim_ready invalidate.
    a->bar = obj;
    a->anim_start = from;
    a->anim_end = value;
    lv_anim_t anim;
    lv_anim_init(&anim);
    // The slide is keyed by a, which is how lv_anim_del(a, ...) here and in the destructor finds
    // it again.
    lv_anim_set_var(&anim, a);
    lv_anim_set_exec_cb(&anim, anim_exec);
    lv_anim_set_values(&anim, LV_BAR_ANIM_STATE_START, LV_BAR_ANIM_STATE_END);
    lv_anim_set_time(&anim, time);
    lv_anim_set_ready_cb(&anim, anim_ready);
    // Set before starting, so a draw before the first step already uses anim_start instead of
    // jumping to the new value.
    a->anim_state = LV_BAR_ANIM_STATE_START;
    lv_anim_start(&anim);
}

void bar_constructor(const lv_obj_class_t *, lv_obj_t *obj)
{
    auto *bar = reinterpret_cast<lv_bar_t *>(obj);
    // Defaults: range 0..100, value and start 0, normal mode, no slides running.
    bar->min_value = 0;
    bar->max_value = 100;
    bar->cur_value = 0;
    bar->start_value = 0;
    bar->mode = LV_BAR_MODE_NORMAL;
    bar->cur_value_anim = {obj, 0, 0, LV_BAR_ANIM_STATE_INV};
    bar->start_value_anim = {obj, 0, 0, LV_BAR_ANIM_STATE_INV};
    lv_obj_clear_flag(obj, LV_OBJ_FLAG_CHECKABLE | LV_OBJ_FLAG_SCROLL_ON_FOCUS | LV_OBJ_FLAG_SCROLLABLE);
}

// Both slides are removed so that no animation callback runs on this bar's anim structs after it
// is gone.
void bar_destructor(const lv_obj_class_t *, lv_obj_t *obj)
{
    auto *bar = reinterpret_cast<lv_bar_t *>(obj);
    lv_anim_del(&bar->cur_value_anim, nullptr);
    lv_anim_del(&bar->start_value_anim, nullptr);
}

} // namespace

// Maps v to a pixel offset along a track of len pixels, in proportion within [min, max]. For
// example, range 0..100, len 200 and v 30 gives 60. The product is taken in 64 bits because value
// span times length can exceed int32. An empty range maps everything to 0, and values out of range
// clamp to the track's ends.
int32_t lv__bar_track_pos(const lv_bar_t *bar, int32_t v, int32_t len)
{
    int32_t range = bar->max_value - bar->min_value;
    if (range <= 0) return 0;
    v = LV_CLAMP(bar->min_value, v, bar->max_value);
    return (int32_t)((int64_t)(v - bar->min_value) * len / range);
}

// The object's coords shrunk by the MAIN part's padding. draw_indic uses this area as the track.
void lv__inner_area(const lv_obj_t *obj, lv_area_t *a)
{
    *a = obj->coords;
    a->x1 += lv_obj_get_style_pad_left(obj, LV_PART_MAIN);
    a->x2 -= lv_obj_get_style_pad_right(obj, LV_PART_MAIN);
    a->y1 += lv_obj_get_style_pad_top(obj, LV_PART_MAIN);
    a->y2 -= lv_obj_get_style_pad_bottom(obj, LV_PART_MAIN);
}

// The reverse of lv__inner_area, for any part: each edge moves outward by that part's padding, and
// negative padding pulls it in.
void lv__grow_by_pad(const lv_obj_t *obj, lv_part_t part, lv_area_t *a)
{
    a->x1 -= lv_obj_get_style_pad_left(obj, part);
    a->x2 += lv_obj_get_style_pad_right(obj, part);
    a->y1 -= lv_obj_get_style_pad_top(obj, part);
    a->y2 += lv_obj_get_style_pad_bottom(obj, part);
}

// The largest of the four paddings of part, floored at 0.
lv_coord_t lv__max_pad(const lv_obj_t *obj, lv_part_t part)
{
    lv_coord_t m = LV_MAX(lv_obj_get_style_pad_left(obj, part), lv_obj_get_style_pad_right(obj, part));
    m = LV_MAX(m, LV_MAX(lv_obj_get_style_pad_top(obj, part), lv_obj_get_style_pad_bottom(obj, part)));
    return LV_MAX(m, (lv_coord_t)0);
}

namespace {

// Draws the indicator as one rectangle over the track between from and to, and records that area
// in indic_area.
void draw_indic(lv_bar_t *bar, lv_draw_ctx_t *ctx)
{
    lv_obj_t *obj = &bar->obj;
    lv_area_t t;
    lv__inner_area(obj, &t);
    // indic_area starts empty (x2 < x1), so an early return below leaves no stale area reported.
    bar->indic_area = {t.x1, t.y1, (lv_coord_t)(t.x1 - 1), (lv_coord_t)(t.y1 - 1)};
    if (t.x2 < t.x1 || t.y2 < t.y1 || bar->max_value <= bar->min_value) return;

    // Where the indicator begins. In normal mode this is the minimum. In symmetrical mode it is 0
    // clamped into range, so range 20..80 starts at 20. In range mode it is the start value as
    // drawn now.
    int32_t from = bar->min_value;
    if (bar->mode == LV_BAR_MODE_SYMMETRICAL)
        from = LV_CLAMP(bar->min_value, 0, bar->max_value);
    else if (bar->mode == LV_BAR_MODE_RANGE)
        from = shown(bar->start_value_anim, bar->start_value);
    int32_t to = shown(bar->cur_value_anim, bar->cur_value);
    // A symmetrical bar with a negative value grows from 0 toward the minimum, so the ends swap.
    // For example, range -50..50 and value -20 gives from -20, to 0.
    if (from > to) std::swap(from, to);

    bool hor = lv__bar_is_hor(obj);
    lv_area_t a = t;
    if (hor) {
        int32_t len = lv_area_get_width(&t);
        a.x1 = (lv_coord_t)(t.x1 + lv__bar_track_pos(bar, from, len));
        // x2 is inclusive, hence the -1. When from equals to, x2 = x1 - 1, which is an empty area.
        a.x2 = (lv_coord_t)(t.x1 + lv__bar_track_pos(bar, to, len) - 1);
    } else { // vertical: the minimum at the bottom
        int32_t len = lv_area_get_height(&t);
        // Vertical tracks count up from the bottom edge, so larger values give smaller y.
        a.y2 = (lv_coord_t)(t.y2 - lv__bar_track_pos(bar, from, len));
        a.y1 = (lv_coord_t)(t.y2 - lv__bar_track_pos(bar, to, len) + 1);
    }
    bar->indic_area = a;
    // A zero-length indicator is recorded but not drawn.
    if (a.x2 < a.x1 || a.y2 < a.y1) return;
    lv_draw_rect_dsc_t d;
    lv_draw_rect_dsc_init(&d);
    lv_obj_init_draw_rect_dsc(obj, LV_PART_INDICATOR, &d);
    lv_draw_rect(ctx, &d, &a);
}

void bar_event(const lv_obj_class_t *cls, lv_event_t *e)
{
    if (lv_obj_event_base(cls, e) != LV_RES_OK) return;
    lv_obj_t *obj = lv_event_get_target(e);
    switch (lv_event_get_code(e)) {
    case LV_EVENT_REFR_EXT_DRAW_SIZE:
        // The extra draw area is what the INDICATOR part's style needs, so anything it paints
        // outside the bar is still redrawn.
        lv_event_set_ext_draw_size(e, lv_obj_calculate_ext_draw_size(obj, LV_PART_INDICATOR));
        break;
    case LV_EVENT_DRAW_MAIN:
        draw_indic(reinterpret_cast<lv_bar_t *>(obj), lv_event_get_draw_ctx(e));
        break;
    default:
        break;
    }
}
} // namespace

// Default size: twice LV_DPI_DEF wide and a tenth of it tall.
const lv_obj_class_t lv_bar_class = {
    &lv_obj_class,
    bar_constructor,
    bar_destructor,
    nullptr,
    bar_event,
    LV_DPI_DEF * 2,
    LV_DPI_DEF / 10,
    LV_OBJ_CLASS_EDITABLE_INHERIT,
    LV_OBJ_CLASS_GROUP_DEF_INHERIT,
    sizeof(lv_bar_t),
};

lv_obj_t *lv_bar_create(lv_obj_t *parent) { return lv__widget_create(&lv_bar_class, parent); }

void lv_bar_set_value(lv_obj_t *obj, int32_t value, lv_anim_enable_t anim)
{
    LV__ASSERT_OBJ(obj, &lv_bar_class);
    lv_bar_t *bar = as_bar(obj);
    if (!bar) return;
    // Clamped into range. In range mode it is also kept at or above the start value, so start <=
    // value always holds. An unchanged value returns before any slide is touched.
    value = LV_CLAMP(bar->min_value, value, bar->max_value);
    if (bar->mode == LV_BAR_MODE_RANGE) value = LV_MAX(value, bar->start_value);
    if (value == bar->cur_value) return;
    set_with_anim(bar, value, &bar->cur_value, &bar->cur_value_anim, anim);
}

void lv_bar_set_start_value(lv_obj_t *obj, int32_t value, lv_anim_enable_t anim)
{
    LV__ASSERT_OBJ(obj, &lv_bar_class);
    lv_bar_t *bar = as_bar(obj);
    // Only range mode keeps a start value, and other modes ignore the call. The value is clamped
    // to [min, cur_value].
    if (!bar || bar->mode != LV_BAR_MODE_RANGE) return;
    value = LV_CLAMP(bar->min_value, value, bar->cur_value);
    if (value == bar->start_value) return;
    set_with_anim(bar, value, &bar->start_value, &bar->start_value_anim, anim);
}

void lv_bar_set_range(lv_obj_t *obj, int32_t min, int32_t max)
{
    LV__ASSERT_OBJ(obj, &lv_bar_class);
    lv_bar_t *bar = as_bar(obj);
    if (!bar) return;
    if (min > max) std::swap(min, max); // a reversed range would divide by a negative span
    if (bar->min_value == min && bar->max_value == max) return;
    bar->min_value = min;
    bar->max_value = max;
    // The value is clamped first so the start can then be clamped against it, keeping min <= start
    // <= value <= max. A slide still in flight is clamped by lv__bar_track_pos when drawn.
    bar->cur_value = LV_CLAMP(min, bar->cur_value, max);
    bar->start_value = LV_CLAMP(min, bar->start_value, bar->cur_value);
    lv_obj_invalidate(obj);
}

void lv_bar_set_mode(lv_obj_t *obj, lv_bar_mode_t mode)
{
    LV__ASSERT_OBJ(obj, &lv_bar_class);
    lv_bar_t *bar = as_bar(obj);
    if (!bar) return;
    bar->mode = mode;
    // Leaving range mode resets the start value to the minimum. Entering range mode keeps whatever
    // start is stored.
    if (mode != LV_BAR_MODE_RANGE) bar->start_value = bar->min_value;
    lv_obj_invalidate(obj);
}

int32_t lv_bar_get_value(const lv_obj_t *obj)
{
    LV__ASSERT_OBJ(obj, &lv_bar_class);
    const lv_bar_t *bar = as_bar(obj);
    return bar ? bar->cur_value : 0;
}

int32_t lv_bar_get_start_value(const lv_obj_t *obj)
{
    LV__ASSERT_OBJ(obj, &lv_bar_class);
    const lv_bar_t *bar = as_bar(obj);
    // Outside range mode the start reported is the minimum, whatever is stored.
    return bar ? (bar->mode == LV_BAR_MODE_RANGE ? bar->start_value : bar->min_value) : 0;
}

int32_t lv_bar_get_min_value(const lv_obj_t *obj)
{
    LV__ASSERT_OBJ(obj, &lv_bar_class);
    const lv_bar_t *bar = as_bar(obj);
    return bar ? bar->min_value : 0;
}

int32_t lv_bar_get_max_value(const lv_obj_t *obj)
{
    LV__ASSERT_OBJ(obj, &lv_bar_class);
    const lv_bar_t *bar = as_bar(obj);
    return bar ? bar->max_value : 0;
}

lv_bar_mode_t lv_bar_get_mode(lv_obj_t *obj)
{
    LV__ASSERT_OBJ(obj, &lv_bar_class);
    const lv_bar_t *bar = as_bar(obj);
    return bar ? bar->mode : (lv_bar_mode_t)LV_BAR_MODE_NORMAL;
}
