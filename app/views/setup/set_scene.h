// Scene page "set_scene": the first 12 scenes by number and name; call,
// save, rename, export and import of a scene, the scene-key lock.
#pragma once

#include <cstdint>

#include "lvgl.h"

struct ui_btngroup_t;

void set_scene_set_key_lock(bool locked);
// Scene keys (index 0..5 is scene 1..6): false when refused.
bool set_scene_key_recall(int index);
bool set_scene_key_save(int index);
// The scene-key lock flag.
bool set_scene_key_locked();

constexpr int SET_SCENE_SLOTS = 12;

enum set_scene_export_t : uint8_t {
    SET_SCENE_EXPORT_IDLE = 0,
    SET_SCENE_EXPORT_READING, // the scene comes from the console
    SET_SCENE_EXPORT_SAVING,  // the save dialog is open or the file is being written
};

struct set_scene_state_t {
    lv_obj_t *root, *title;
    lv_obj_t *slots[SET_SCENE_SLOTS], *numbers[SET_SCENE_SLOTS], *name_boxes[SET_SCENE_SLOTS], *names[SET_SCENE_SLOTS];
    lv_obj_t *rename, *call, *save, *import, *export_, *lock;
    ui_btngroup_t *group;
    lv_timer_t *export_timer, *import_timer, *import_poll;
    set_scene_export_t export_state;
    uint8_t export_scene, import_scene; // 1..12; import: the one chosen when IMPORT was pressed
};
extern set_scene_state_t *set_scene_state;

// Sets slot n's (1..12) name label and stores and sends the name.
void set_scene_rename_apply(int n, const char *text);
