// Button: a plain object that does not scroll, sized to its content.
#include "lv_widgets_private.h"

namespace {
void btn_constructor(const lv_obj_class_t *, lv_obj_t *obj)
{
    lv_obj_clear_flag(obj, LV_OBJ_FLAG_SCROLLABLE);
    lv_obj_add_flag(obj, LV_OBJ_FLAG_SCROLL_ON_FOCUS);
}

void btn_event(const lv_obj_class_t *cls, lv_event_t *e)
{
    if (lv_obj_event_base(cls, e) != LV_RES_OK) return;
    lv_obj_t *obj = lv_event_get_target(e);
    if (lv_event_get_code(e) != LV_EVENT_DRAW_MAIN) return;
    lv_coord_t gw = lv_obj_get_style_transform_width(obj, LV_PART_MAIN);
    lv_coord_t gh = lv_obj_get_style_transform_height(obj, LV_PART_MAIN);
    lv_area_t a = obj->coords;
    a.x1 -= gw; a.x2 += gw; a.y1 -= gh; a.y2 += gh;
    lv__theme_default_draw_press_veil(obj, LV_PART_MAIN, lv_event_get_draw_ctx(e), &a);
}
} // namespace

const lv_obj_class_t lv_btn_class = {
    &lv_obj_class, btn_constructor, nullptr, nullptr, btn_event, LV_SIZE_CONTENT, LV_SIZE_CONTENT,
    LV_OBJ_CLASS_EDITABLE_INHERIT, LV_OBJ_CLASS_GROUP_DEF_TRUE, sizeof(lv_btn_t),
};

lv_obj_t *lv_btn_create(lv_obj_t *parent) { return lv__widget_create(&lv_btn_class, parent); }
