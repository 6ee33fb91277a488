// Switch: CHECKED moves the knob to the right end; the knob slides there over
// the MAIN part's animation time when the state changes by a click.
#include "lv_widgets_private.h"

namespace {
void switch_constructor(const lv_obj_class_t *, lv_obj_t *obj)
{
    // An invalid anim_state means no slide is running, and drawing then places the knob from the
    // CHECKED state alone.
    reinterpret_cast<lv_switch_t *>(obj)->anim_state = LV_SWITCH_ANIM_STATE_INV;
    lv_obj_clear_flag(obj, LV_OBJ_FLAG_SCROLLABLE);
    // Because the switch is checkable, a click toggles CHECKED, and that sends the VALUE_CHANGED
    // event which starts the slide.
    lv_obj_add_flag(obj, LV_OBJ_FLAG_CHECKABLE | LV_OBJ_FLAG_SCROLL_ON_FOCUS);
}

// Passing a null callback deletes every animation bound to the switch, so no callback reaches a
// freed object.
void switch_destructor(const lv_obj_class_t *, lv_obj_t *obj) { lv_anim_del(obj, nullptr); }

void anim_exec(void *var, int32_t v)
{
    auto *sw = static_cast<lv_switch_t *>(var);
    // Holds the knob's position while sliding, from 0 at the left end to LV_SWITCH_ANIM_STATE_END
    // at the right end.
    sw->anim_state = v;
    lv_obj_invalidate(&sw->obj);
}

void anim_ready(lv_anim_t *a)
{
    auto *sw = static_cast<lv_switch_t *>(a->var);
    // Once the slide has finished, drawing again follows the state.
    sw->anim_state = LV_SWITCH_ANIM_STATE_INV;
    lv_obj_invalidate(&sw->obj);
}

// Slides the knob from where it is shown now to the end the state asks for.
void start_slide(lv_switch_t *sw)
{
    lv_obj_t *obj = &sw->obj;
    uint32_t time = lv_obj_get_style_anim_time(obj, LV_PART_MAIN);
    int32_t end = lv_obj_has_state(obj, LV_STATE_CHECKED) ? LV_SWITCH_ANIM_STATE_END : 0;
    // When no slide is running, the state has just flipped, so the knob starts from the opposite
    // end.
    int32_t start = sw->anim_state != LV_SWITCH_ANIM_STATE_INV ? sw->anim_state : LV_SWITCH_ANIM_STATE_END - end;
    // Any running slide is stopped first, so only one animation ever drives anim_state.
    lv_anim_del(sw, anim_exec);
    sw->anim_state = LV_SWITCH_ANIM_STATE_INV;
    // A zero animation time, or a knob already at its target, jumps straight to the end.
    if (time == 0 || start == end) return;
    lv_anim_t a;
    lv_anim_init(&a);
    lv_anim_set_var(&a, sw);
    lv_anim_set_exec_cb(&a, anim_exec);
    lv_anim_set_values(&a, start, end);
    // The time is scaled by the distance left to travel. For example, with an animation time of
    // 200 ms, reversing from the midpoint takes 100 ms.
    lv_anim_set_time(&a, time * (uint32_t)LV_ABS(end - start) / LV_SWITCH_ANIM_STATE_END);
    lv_anim_set_ready_cb(&a, anim_ready);
    sw->anim_state = start;
    lv_anim_start(&a);
}

void draw(lv_switch_t *sw, lv_draw_ctx_t *ctx)
{
    lv_obj_t *obj = &sw->obj;
    lv_draw_rect_dsc_t d;
    lv_draw_rect_dsc_init(&d);
    lv_obj_init_draw_rect_dsc(obj, LV_PART_INDICATOR, &d);
    lv_area_t ind;
    lv__inner_area(obj, &ind);
    lv_draw_rect(ctx, &d, &ind);

    // The knob is a square as tall as the indicator, travelling its length.
    int32_t state = sw->anim_state != LV_SWITCH_ANIM_STATE_INV ? sw->anim_state
                    : lv_obj_has_state(obj, LV_STATE_CHECKED)  ? LV_SWITCH_ANIM_STATE_END
                                                               : 0;
    lv_coord_t size = lv_area_get_height(&ind);
    lv_coord_t travel = (lv_coord_t)LV_MAX(lv_area_get_width(&ind) - size, 0);
    // The knob travels the indicator's width minus its own size. For example, in an indicator 40
    // px wide and 20 px tall the travel is 20 px, and halfway through a slide the knob starts 10
    // px from the left.
    lv_area_t k = {(lv_coord_t)(ind.x1 + travel * state / LV_SWITCH_ANIM_STATE_END), ind.y1, 0, ind.y2};
    k.x2 = (lv_coord_t)(k.x1 + size - 1);
    lv__grow_by_pad(obj, LV_PART_KNOB, &k);
    lv_draw_rect_dsc_init(&d);
    lv_obj_init_draw_rect_dsc(obj, LV_PART_KNOB, &d);
    lv_draw_rect(ctx, &d, &k);
}

void switch_event(const lv_obj_class_t *cls, lv_event_t *e)
{
    if (lv_obj_event_base(cls, e) != LV_RES_OK) return;
    lv_obj_t *obj = lv_event_get_target(e);
    auto *sw = reinterpret_cast<lv_switch_t *>(obj);
    switch (lv_event_get_code(e)) {
    case LV_EVENT_VALUE_CHANGED:
        start_slide(sw);
        lv_obj_invalidate(obj);
        break;
    case LV_EVENT_REFR_EXT_DRAW_SIZE:
        // The knob's largest padding, two pixels for its antialiased edge, and
        // what the knob and the indicator draw outside themselves.
        {
            lv_coord_t pad =
                LV_MAX(LV_MAX(lv_obj_get_style_pad_left(obj, LV_PART_KNOB), lv_obj_get_style_pad_right(obj, LV_PART_KNOB)),
                       LV_MAX(lv_obj_get_style_pad_top(obj, LV_PART_KNOB), lv_obj_get_style_pad_bottom(obj, LV_PART_KNOB)));
            lv_event_set_ext_draw_size(e, (lv_coord_t)(pad + 2 + lv_obj_calculate_ext_draw_size(obj, LV_PART_KNOB)));
        }
        lv_event_set_ext_draw_size(e, lv_obj_calculate_ext_draw_size(obj, LV_PART_INDICATOR));
        break;
    case LV_EVENT_DRAW_MAIN:
        draw(sw, lv_event_get_draw_ctx(e));
        break;
    default:
        break;
    }
}
} // namespace

const lv_obj_class_t lv_switch_class = {
    &lv_obj_class,
    switch_constructor,
    switch_destructor,
    nullptr,
    switch_event,
    (4 * LV_DPI_DEF) / 10,
    (4 * LV_DPI_DEF) / 17,
    LV_OBJ_CLASS_EDITABLE_INHERIT,
    LV_OBJ_CLASS_GROUP_DEF_TRUE,
    sizeof(lv_switch_t),
};

lv_obj_t *lv_switch_create(lv_obj_t *parent) { return lv__widget_create(&lv_switch_class, parent); }
