// Kinetic text list (the media player's folders and files): drawn rows with
// an optional icon, dragged with momentum, tapped to select.
#pragma once

#include <cstdint>

#include "lvgl.h"
#include "widgets/widget.h"

struct listbox_item_t {
    char text[64];
    void *user;
    char second[12]; // shown after the text, e.g. "(12)"
};

typedef void (*listbox_cb_t)(lv_obj_t *list, int32_t index, listbox_item_t *item);

struct listbox_t {
    lv_obj_t obj;
    listbox_cb_t cb;
    int16_t visible_h, item_h;
    listbox_item_t **items; // in order
    int32_t count, cap;
    int32_t selected; // -1: none
    int32_t offset;   // y of item 0's top against the content's top
    int32_t press_offset;
    int32_t first_index; // first visible item, -1: none
    int32_t first_y;
    uint8_t dragging;
    int32_t drag_dist, drag_threshold, last_move;
    const lv_img_dsc_t *icon;
};

extern const lv_obj_class_t listbox_class;

lv_obj_t *listbox_create(lv_obj_t *parent);
void listbox_set_callback(lv_obj_t *list, listbox_cb_t fn);
// Inserts before item index (appends when there is none); the index the
// item now has, -1 when it could not be stored.
int32_t listbox_add(lv_obj_t *list, int32_t index, const char *text, void *user);
listbox_item_t *listbox_item(lv_obj_t *list, int32_t index);
listbox_item_t *listbox_next(lv_obj_t *list, const listbox_item_t *item);
void listbox_set_item_height(lv_obj_t *list, int16_t h);
void listbox_clear(lv_obj_t *list);
void listbox_select(lv_obj_t *list, int32_t index);
void listbox_scroll_to(lv_obj_t *list, int32_t index);
void listbox_page_up(lv_obj_t *list);
void listbox_page_down(lv_obj_t *list);
int32_t listbox_count(lv_obj_t *list);
int32_t listbox_selected(lv_obj_t *list);
// The listbox's record; debug builds stop on another object.
listbox_t *listbox_state(const lv_obj_t *obj, widget_at_t at = widget_at_t::current());
