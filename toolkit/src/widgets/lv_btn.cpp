// Button: a plain object that does not scroll, sized to its content.
#include "lv_widgets_private.h"

namespace {
void btn_constructor(const lv_obj_class_t *, lv_obj_t *obj)
{
    lv_obj_clear_flag(obj, LV_OBJ_FLAG_SCROLLABLE);
    lv_obj_add_flag(obj, LV_OBJ_FLAG_SCROLL_ON_FOCUS);
}
} // namespace

const lv_obj_class_t lv_btn_class = {
    &lv_obj_class,
    btn_constructor,
    nullptr,
    nullptr,
    nullptr,
    LV_SIZE_CONTENT,
    LV_SIZE_CONTENT,
    LV_OBJ_CLASS_EDITABLE_INHERIT,
    LV_OBJ_CLASS_GROUP_DEF_TRUE,
    sizeof(lv_btn_t),
};

lv_obj_t *lv_btn_create(lv_obj_t *parent) { return lv__widget_create(&lv_btn_class, parent); }
