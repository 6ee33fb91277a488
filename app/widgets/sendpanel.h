// Sends panel: the send levels of one channel as rows of small sliders in
// three groups, "AUX", "FX" and "MAIN". It decodes the parameter ids its
// page hands it and moves the slider an id belongs to.
#pragma once

#include <cstdint>

#include "lvgl.h"
#include "widgets/widget.h"

enum : uint8_t { SENDPANEL_AUX = 0, SENDPANEL_FX = 1, SENDPANEL_MAIN = 2, SENDPANEL_GROUPS = 3 };
enum : int32_t { SENDPANEL_SLIDER_MOVED = 1 };

struct sendpanel_event_t {
    int32_t kind;
    lv_obj_t *slider;
    uint8_t group;
    uint8_t index;
    int32_t value;  // 0..100
    float fraction; // 0.0..1.0
};

// What the panel's callback receives (set with sendpanel_set_callback).
typedef void (*sendpanel_cb_t)(lv_obj_t *panel, sendpanel_event_t *event, void *user, float value);

struct sendpanel_item_t {
    lv_obj_t *row;
    lv_obj_t *slider;
    lv_obj_t *label;
    int32_t reported; // last value this slider reported; -1 none
};

struct sendpanel_group_t {
    lv_obj_t *box;
    lv_obj_t *title_holder;
    lv_obj_t *title_box;
    lv_obj_t *title_label;
    lv_obj_t *column;
    sendpanel_item_t *items;
    int32_t count;
};

struct sendpanel_t {
    lv_obj_t obj;
    sendpanel_cb_t cb;
    void *user;
    sendpanel_event_t event;
    int32_t kind; // strip_type_t: 1 input, 2 FX return, 3 output
    int32_t channel;
    uint8_t list_layout;
    uint8_t rotated_titles;
    lv_obj_t *title;
    sendpanel_group_t groups[SENDPANEL_GROUPS];
    uint8_t labels_pending;
};

extern const lv_obj_class_t sendpanel_class;
// The sendpanel's record; debug builds stop on another object.
sendpanel_t *sendpanel_state(const lv_obj_t *obj, widget_at_t at = widget_at_t::current());

lv_obj_t *sendpanel_create(lv_obj_t *parent);
// Rebuilds the groups; ignored unless both counts are 1 or more.
void sendpanel_build(lv_obj_t *panel, int32_t aux_count, int32_t fx_count);
void sendpanel_set_callback(lv_obj_t *panel, sendpanel_cb_t fn, void *user);
void sendpanel_set_kind(lv_obj_t *panel, int32_t kind, int32_t channel);
void sendpanel_on_param(lv_obj_t *panel, uint16_t id, uint16_t value);
sendpanel_event_t *sendpanel_event_record(lv_obj_t *panel);
void sendpanel_equalize_labels(lv_obj_t *panel);
void sendpanel_layout(lv_obj_t *panel);
// The slider of a group's row, or null.
lv_obj_t *sendpanel_slider(const lv_obj_t *panel, uint8_t group, int32_t index);

void sendpanel_theme_cb(lv_theme_t *theme, lv_obj_t *obj);
