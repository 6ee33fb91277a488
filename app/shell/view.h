// The view manager: the registry of screens, view containers, view hosts
// and the calls down the shown views.
#pragma once

#include <cstdint>

#include "lvgl.h"
#include "protocol/view_ids.h"

// One static record per screen; the manager never writes it. Callers skip
// null slots; ui_noop fills a slot that does nothing.
struct view_desc_t {
    view_id_t id;
    const char *name;
    void (*create)(lv_obj_t *obj, view_id_t id);
    void (*on_leave)(lv_obj_t *obj);
    void (*on_enter)(lv_obj_t *obj);
    void (*on_select)(lv_obj_t *obj, int32_t arg);
    void (*on_key)(lv_obj_t *obj, uint16_t key);
    void (*on_step)(lv_obj_t *obj, uint16_t encoder, int16_t delta);
    void (*reserved)(void);
    // flag: 1 when the console pushed the change itself
    void (*on_param_changed)(lv_obj_t *obj, uint16_t id, uint16_t value, uint8_t flag);
    void (*on_name_changed)(lv_obj_t *obj, uint8_t index, const char *text);
    void (*on_scene_name)(lv_obj_t *obj, uint8_t index, const char *text);
};

// The empty operation, usable in any slot.
template <class... A> void ui_noop(A...) {}

// on_select is not called for this argument.
constexpr int32_t VIEW_NO_ARG = INT32_MIN;

constexpr int VIEW_TABLE_SIZE = 40;
// Descriptor per view number; null where no view is registered.
extern const view_desc_t *view_table[VIEW_TABLE_SIZE];

// A screen and its number in each numbering; VIEW_NONE: not there.
struct view_reg_t {
    const view_desc_t *desc;
    view_id_t id_24ch, id_32ch;
};
// The screens the program has, handed over by the top at start-up (the
// table stays the caller's); null and 0 leave none.
void view_set_screens(const view_reg_t *screens, uint32_t count);
// Enters every screen handed over under its number in the build's edition.
void view_register_all(void);
// Number of a registered view by its registry name; VIEW_NONE when there
// is none.
view_id_t view_id_by_name(const char *name);

// Container: shows one of a fixed list of views at a time.
struct view_container_entry_t {
    lv_obj_t *obj; // null until first shown
    view_id_t id;
};
struct view_container_t {
    view_container_entry_t *entries;
    uint32_t count;
    lv_obj_t *current;
    view_id_t current_id;
};

lv_obj_t *view_container_create(lv_obj_t *parent, const view_id_t *ids, uint32_t n);
void view_container_switch(lv_obj_t *cont, view_id_t id, int32_t arg);
const view_desc_t *view_container_current(lv_obj_t *cont, lv_obj_t **obj);
lv_obj_t *view_container_current_obj(lv_obj_t *cont);

// View host: every view object; its containers are addressed by slot.
struct view_host_t {
    lv_obj_t obj;
    lv_obj_t **slots;
    uint32_t slot_count;
};
extern const lv_obj_class_t view_host_class;
void view_host_theme_cb(lv_theme_t *theme, lv_obj_t *obj);

lv_obj_t *view_host_create(lv_obj_t *parent);
bool view_host_set_slots(lv_obj_t *host, lv_obj_t *const *containers, uint32_t n);
lv_obj_t *view_host_show(lv_obj_t *host, uint32_t slot, view_id_t id, int32_t arg);
const view_desc_t *view_host_current(lv_obj_t *host, uint32_t slot, lv_obj_t **obj);

// Root view host the two calls below start from (made by start-up).
void view_set_root(lv_obj_t *host);
// The root view host; null before start-up sets it.
lv_obj_t *view_root(void);
lv_obj_t *view_show(view_id_t id, int32_t arg);
const view_desc_t *view_current(lv_obj_t **obj);

// What the view manager tells the screens above it, registered at start-up;
// a null record or slot does nothing.
struct view_callbacks_t {
    // Closes what the screens opened over themselves (their pickers and
    // dialogs), choosing nothing; part of view_close_popups.
    void (*close_popups)(void);
    // A strip's name came in (before the shown view hears it).
    void (*strip_name)(int position, const char *text);
};
void view_set_callbacks(const view_callbacks_t *callbacks);

// Closes all that a screen opened over itself, choosing and sending
// nothing: the text entry, the strip colour picker, the screens' own
// pickers and dialogs (through the record above) and every open drop-down
// list. Run on every switch, and by whatever comes to cover the screen.
void view_close_popups(void);

// Tells the shown views that parameter id changed (its stored value, flag
// 0), then the navigation bar; nothing while param_no_notify is set.
void view_notify_param(uint16_t id);
// The navigation-bar part alone.
void view_notify_meter(uint16_t id);

// The protocol engine's reports to the shown view; program_wire registers
// them with the engine.
bool view_any_shown();
void view_console_param(uint16_t id, uint16_t value, uint8_t from_console);
void view_console_name(uint8_t pos, const char *text);
void view_console_scene_name(uint8_t n, const char *text);
