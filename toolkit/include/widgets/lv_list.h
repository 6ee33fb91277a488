// List: a scrolling column of buttons (icon + text) and text items.
#pragma once

#include "lv_btn.h"
#include "lv_img.h"
#include "lv_label.h"

extern const lv_obj_class_t lv_list_class;
extern const lv_obj_class_t lv_list_btn_class;
extern const lv_obj_class_t lv_list_text_class;

lv_obj_t *lv_list_create(lv_obj_t *parent);
lv_obj_t *lv_list_add_text(lv_obj_t *list, const char *txt);
// icon: an image source (symbol, path or descriptor) or NULL; txt may be NULL.
lv_obj_t *lv_list_add_btn(lv_obj_t *list, const void *icon, const char *txt);
const char *lv_list_get_btn_text(lv_obj_t *list, lv_obj_t *btn);
