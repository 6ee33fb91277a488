// List: a flex column of full-width buttons (an optional icon, then a text
// that scrolls when too long) and text items.
#include "lv_widgets_private.h"

namespace {
// Children of a list stack top to bottom.
void list_constructor(const lv_obj_class_t *, lv_obj_t *obj) { lv_obj_set_flex_flow(obj, LV_FLEX_FLOW_COLUMN); }

// Inside a button, the icon and the label sit in a row from the left, centred vertically.
void btn_constructor(const lv_obj_class_t *, lv_obj_t *obj)
{
    lv_obj_set_flex_flow(obj, LV_FLEX_FLOW_ROW);
    lv_obj_set_flex_align(obj, LV_FLEX_ALIGN_START, LV_FLEX_ALIGN_CENTER, LV_FLEX_ALIGN_CENTER);
}

// A text item that is too long scrolls round instead of wrapping.
void text_constructor(const lv_obj_class_t *, lv_obj_t *obj) { lv_label_set_long_mode(obj, LV_LABEL_LONG_SCROLL_CIRCULAR); }
} // namespace

const lv_obj_class_t lv_list_class = {
    &lv_obj_class,
    list_constructor,
    nullptr,
    nullptr,
    nullptr,
    (LV_DPI_DEF * 3) / 2,
    LV_DPI_DEF * 2,
    LV_OBJ_CLASS_EDITABLE_INHERIT,
    LV_OBJ_CLASS_GROUP_DEF_INHERIT,
    sizeof(lv_obj_t),
};
const lv_obj_class_t lv_list_btn_class = {
    &lv_btn_class,
    btn_constructor,
    nullptr,
    nullptr,
    nullptr,
    LV_PCT(100),
    LV_SIZE_CONTENT,
    LV_OBJ_CLASS_EDITABLE_INHERIT,
    LV_OBJ_CLASS_GROUP_DEF_INHERIT,
    sizeof(lv_btn_t),
};
const lv_obj_class_t lv_list_text_class = {
    &lv_label_class,
    text_constructor,
    nullptr,
    nullptr,
    nullptr,
    LV_PCT(100),
    LV_SIZE_CONTENT,
    LV_OBJ_CLASS_EDITABLE_INHERIT,
    LV_OBJ_CLASS_GROUP_DEF_INHERIT,
    sizeof(lv_label_t),
};

lv_obj_t *lv_list_create(lv_obj_t *parent) { return lv__widget_create(&lv_list_class, parent); }

// A null text gives an empty item. The result may be null, and the text is then not set.
lv_obj_t *lv_list_add_text(lv_obj_t *list, const char *txt)
{
    LV__ASSERT_OBJ(list, &lv_list_class);
    lv_obj_t *obj = lv__widget_create(&lv_list_text_class, list);
    if (obj) lv_label_set_text(obj, txt ? txt : "");
    return obj;
}

// The icon is created before the label, so in the row layout it comes first. The label's flex grow
// makes it take the remaining width, which is what lets its circular scroll start when the text is
// longer than that width. A null icon or a null text each skips that child, so passing both null
// gives an empty button.
lv_obj_t *lv_list_add_btn(lv_obj_t *list, const void *icon, const char *txt)
{
    LV__ASSERT_OBJ(list, &lv_list_class);
    lv_obj_t *btn = lv__widget_create(&lv_list_btn_class, list);
    if (!btn) return nullptr;
    if (icon) {
        lv_obj_t *img = lv_img_create(btn);
        lv_img_set_src(img, icon);
    }
    if (txt) {
        lv_obj_t *label = lv_label_create(btn);
        lv_label_set_text(label, txt);
        lv_label_set_long_mode(label, LV_LABEL_LONG_SCROLL_CIRCULAR);
        lv_obj_set_flex_grow(label, 1);
    }
    return btn;
}

// Returns the text of the button's first label child, skipping the image. A button without a label
// gives an empty string. The list itself is only checked by the assertion.
const char *lv_list_get_btn_text(lv_obj_t *list, lv_obj_t *btn)
{
    LV__ASSERT_OBJ(list, &lv_list_class);
    LV_UNUSED(list);
    for (uint32_t i = 0; i < lv_obj_get_child_cnt(btn); i++) {
        lv_obj_t *child = lv_obj_get_child(btn, (int32_t)i);
        if (lv_obj_check_type(child, &lv_label_class)) return lv_label_get_text(child);
    }
    return "";
}
