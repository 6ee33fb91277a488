// Navigation bar: an optional bar across the top of the window ("-gbar 1")
// with the level bars of five fader groups, "MEDIA", "SYSTEM" and the
// link's online picture, which opens the device list.
#pragma once

#include <cstdint>

#include "lvgl.h"
#include "widgets/widget.h"

constexpr int NAVBAR_GROUPS = 5;
constexpr int NAVBAR_GROUP_BARS = 8; // the most a group has

// What the bar keeps of each group button.
struct navbar_group_t {
    lv_obj_t *title;
    lv_obj_t *bars[NAVBAR_GROUP_BARS];
    int32_t count;
};

struct ui_btngroup_t;

struct navbar_t {
    lv_obj_t obj;
    lv_obj_t *groups[NAVBAR_GROUPS]; // "IN1-8", "IN9-16", "ST-FX", "AUX1-8", "LR"
    navbar_group_t group_state[NAVBAR_GROUPS];
    lv_obj_t *media;
    lv_obj_t *system;
    lv_obj_t *online;
    ui_btngroup_t *buttons;
    lv_obj_t *button_list[6];
};

lv_obj_t *navbar_create(lv_obj_t *parent);
// Sets the bar of a strip to the step index of its fader level; strips
// without a bar, and a null bar, change nothing.
void navbar_set_level(lv_obj_t *bar, uint8_t strip_type, uint8_t strip_index, double db);
void navbar_set_online(lv_obj_t *bar, bool online);

extern const lv_obj_class_t navbar_class;
// The navbar's record; debug builds stop on another object.
navbar_t *navbar_state(const lv_obj_t *obj, widget_at_t at = widget_at_t::current());

// What the bar asks of the program above it, registered at start-up; a null
// record or slot does nothing.
struct navbar_callbacks_t {
    void (*open_device_list)(void); // the online picture was pressed
};
void navbar_set_callbacks(const navbar_callbacks_t *callbacks);
// The level bar of a group (0..4) and bar number (0 ..), or null.
lv_obj_t *navbar_level_bar(lv_obj_t *bar, int group, int index);
