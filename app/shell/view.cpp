/*
 * Holds the edition's table of screen descriptors, the containers that create and switch screens
 * lazily, and an LVGL view_host class whose slots each hold a container. view_register_all fills
 * view_table from the registered screens. A container stores its per-id entries in its user data
 * and frees them on delete. Switching closes popups, creates the screen's host on first show and
 * runs on_leave, on_enter and on_select in order. The root host's slot 0 is what view_show,
 * view_current and the console notifications address.
 */
#include "shell/view.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "shell/app.h"
#include "widgets/chcolor.h"
#include "widgets/navbar.h"
#include "protocol/edition.h"
#include "protocol/param_store.h"
#include "protocol/pdesc.h"
#include "protocol/proto_ui.h"
#include "base/ui.h"
#include "base/ui_thread.h"
#include "base/utf8.h"
#include "shell/textentry.h"
#include "widgets/widget.h"

const view_desc_t *view_table[VIEW_TABLE_SIZE];

namespace {

lv_obj_t *g_root;

const view_reg_t *g_screens;
uint32_t g_screen_count;
view_callbacks_t g_callbacks;

// Only containers made by view_container_create carry a view_container_t in their user data.
view_container_t *cont_of(lv_obj_t *cont) { return cont ? static_cast<view_container_t *>(lv_obj_get_user_data(cont)) : nullptr; }

view_host_t *host_of(lv_obj_t *obj)
{
    // The class check lets only view_host_class objects be cast to view_host_t.
    return obj && lv_obj_check_type(obj, &view_host_class) ? reinterpret_cast<view_host_t *>(obj) : nullptr;
}

void container_delete_cb(lv_event_t *e)
{
    lv_obj_t *cont = lv_event_get_target(e);
    view_container_t *c = cont_of(cont);
    if (!c) return;
    // The user data is cleared before freeing, so a later cont_of during deletion returns null.
    lv_obj_set_user_data(cont, nullptr);
    delete[] c->entries;
    delete c;
}

void view_host_destroy(const lv_obj_class_t *, lv_obj_t *obj)
{
    view_host_t *h = reinterpret_cast<view_host_t *>(obj);
    if (g_root == obj) g_root = nullptr; // a deleted root is no root any more
    delete[] h->slots;
    h->slots = nullptr;
    h->slot_count = 0;
}

void view_host_event_cb(const lv_obj_class_t *, lv_event_t *e) { widget_event_base_only(&view_host_class, e); }

// Out-of-range or unregistered ids give null, which callers treat as not showable.
const view_desc_t *desc_of(view_id_t id) { return id >= 0 && id < VIEW_TABLE_SIZE ? view_table[id] : nullptr; }

void plain_look(lv_obj_t *obj)
{
    lv_obj_set_style_pad_all(obj, 0, 0);
    lv_obj_set_style_border_width(obj, 0, 0);
    lv_obj_set_style_bg_opa(obj, LV_OPA_TRANSP, 0);
    lv_obj_set_style_radius(obj, 0, 0);
    lv_obj_set_size(obj, lv_pct(100), lv_pct(100));
}

} // namespace

const lv_obj_class_t view_host_class = {
    .base_class = &lv_obj_class,
    .constructor_cb = nullptr,
    .destructor_cb = view_host_destroy,
    .user_data = nullptr,
    .event_cb = view_host_event_cb,
    .width_def = 80,
    .height_def = 40,
    .editable = LV_OBJ_CLASS_EDITABLE_INHERIT,
    .group_def = LV_OBJ_CLASS_GROUP_DEF_INHERIT,
    .instance_size = sizeof(view_host_t),
};

WIDGET_THEME_CB(view_host)

void view_set_screens(const view_reg_t *screens, uint32_t count)
{
    g_screens = screens;
    // Null screens give a count of 0 whatever count says.
    g_screen_count = screens ? count : 0;
}

// Null callbacks reset every callback to empty.
void view_set_callbacks(const view_callbacks_t *callbacks) { g_callbacks = callbacks ? *callbacks : view_callbacks_t{}; }

void view_close_popups(void)
{
    // Forgetting the object before hiding the box means no pending entry can deliver to a screen
    // that is about to be hidden.
    textentry_close();
    textentry_cancel();
    chcolor_popup_close();
    if (g_callbacks.close_popups) g_callbacks.close_popups();
    // A list lies on the screen's top, not inside the screen that opened it:
    // left open, it would stay drawn over the next one and still pick.
    ui_close_lists(lv_scr_act());
    ui_close_lists(lv_layer_top());
}

void view_register_all(void)
{
    for (uint32_t i = 0; i < g_screen_count; ++i) {
        const view_reg_t &r = g_screens[i];
        // The edition picks one of the two ids. A negative id leaves the screen out for this
        // edition, and a later screen with the same id overwrites an earlier one.
        int32_t id = g_edition.lamp_view_slot ? r.id_32ch : r.id_24ch;
        if (id >= 0 && id < VIEW_TABLE_SIZE) view_table[id] = r.desc;
    }
}

view_id_t view_id_by_name(const char *name)
{
    for (int32_t id = 0; id < VIEW_TABLE_SIZE; ++id)
        if (view_table[id] && view_table[id]->name && name && std::strcmp(view_table[id]->name, name) == 0) return view_id_t(id);
    return VIEW_NONE;
}

lv_obj_t *view_container_create(lv_obj_t *parent, const view_id_t *ids, uint32_t n)
{
    lv_obj_t *cont = lv_obj_create(parent);
    if (!cont) return nullptr;
    auto *c = new (std::nothrow) view_container_t{};
    if (!c) {
        lv_obj_del(cont);
        return nullptr;
    }
    // At least one entry is allocated, so n = 0 still yields a valid array.
    c->entries = new (std::nothrow) view_container_entry_t[n ? n : 1]{};
    if (!c->entries) {
        delete c;
        lv_obj_del(cont);
        return nullptr;
    }
    // Entries start without an object; each host is created on the first switch to it.
    for (uint32_t i = 0; i < n; ++i) c->entries[i] = {nullptr, ids[i]};
    c->count = n;
    c->current_id = VIEW_NONE;
    lv_obj_set_user_data(cont, c);
    lv_obj_add_event_cb(cont, container_delete_cb, LV_EVENT_DELETE, nullptr);
    plain_look(cont);
    lv_obj_clear_flag(cont, LV_OBJ_FLAG_SCROLLABLE);
    return cont;
}

void view_container_switch(lv_obj_t *cont, view_id_t id, int32_t arg)
{
    view_container_t *c = cont_of(cont);
    if (!c) return;
    view_container_entry_t *entry = nullptr;
    for (uint32_t i = 0; i < c->count && !entry; ++i)
        if (c->entries[i].id == id) entry = &c->entries[i];
    const view_desc_t *d = desc_of(id);
    // An unknown id, an id not in this container or a descriptor without create does nothing, not
    // even close popups.
    if (!entry || !d || !d->create) return;

    view_close_popups();

    if (!entry->obj) {
        lv_obj_t *obj = view_host_create(cont);
        if (!obj) return;
        plain_look(obj);
        entry->obj = obj;
        // create runs once per entry; after that the host is only hidden and shown, never rebuilt.
        d->create(obj, id);
    }
    lv_obj_t *obj = entry->obj;
    // Selecting the current screen again only forwards arg.
    if (obj == c->current) {
        if (arg != VIEW_NO_ARG && d->on_select) d->on_select(obj, arg);
        return;
    }
    if (c->current) {
        const view_desc_t *old = desc_of(c->current_id);
        // The old screen leaves before it is hidden and before the new one enters.
        if (old && old->on_leave) old->on_leave(c->current);
        lv_obj_add_flag(c->current, LV_OBJ_FLAG_HIDDEN);
    }
    lv_obj_clear_flag(obj, LV_OBJ_FLAG_HIDDEN);
    c->current = obj;
    c->current_id = id;
    if (d->on_enter) d->on_enter(obj);
    // on_select follows on_enter, so the screen has been entered before it gets the argument.
    if (arg != VIEW_NO_ARG && d->on_select) d->on_select(obj, arg);
}

const view_desc_t *view_container_current(lv_obj_t *cont, lv_obj_t **obj)
{
    view_container_t *c = cont_of(cont);
    if (!c || !c->current) return nullptr;
    if (obj) *obj = c->current;
    return desc_of(c->current_id);
}

lv_obj_t *view_container_current_obj(lv_obj_t *cont)
{
    view_container_t *c = cont_of(cont);
    return c ? c->current : nullptr;
}

lv_obj_t *view_host_create(lv_obj_t *parent) { return widget_create(&view_host_class, parent, view_host_theme_cb); }

bool view_host_set_slots(lv_obj_t *host, lv_obj_t *const *containers, uint32_t n)
{
    view_host_t *h = host_of(host);
    if (!h) return false;
    // Same minimum-one allocation. The old array is replaced, and the containers themselves are
    // not freed with it.
    auto *slots = new (std::nothrow) lv_obj_t *[n ? n : 1];
    if (!slots) return false;
    for (uint32_t i = 0; i < n; ++i) slots[i] = containers[i];
    delete[] h->slots;
    h->slots = slots;
    h->slot_count = n;
    return true;
}

lv_obj_t *view_host_show(lv_obj_t *host, uint32_t slot, view_id_t id, int32_t arg)
{
    view_host_t *h = host_of(host);
    if (!h || slot >= h->slot_count) return nullptr;
    view_container_switch(h->slots[slot], id, arg);
    return view_container_current_obj(h->slots[slot]);
}

const view_desc_t *view_host_current(lv_obj_t *host, uint32_t slot, lv_obj_t **obj)
{
    view_host_t *h = host_of(host);
    if (!h || slot >= h->slot_count) {
        if (obj) *obj = nullptr;
        return nullptr;
    }
    return view_container_current(h->slots[slot], obj);
}

void view_set_root(lv_obj_t *host) { g_root = host; }

lv_obj_t *view_root(void) { return g_root; }

lv_obj_t *view_show(view_id_t id, int32_t arg) { return view_host_show(g_root, 0, id, arg); }

const view_desc_t *view_current(lv_obj_t **obj) { return view_host_current(g_root, 0, obj); }

void view_notify_param(uint16_t id)
{
    // param_no_notify suppresses both the screen update and the meter update.
    if (param_no_notify) return;
    lv_obj_t *obj = nullptr;
    const view_desc_t *d = view_current(&obj);
    if (d && obj && d->on_param_changed) d->on_param_changed(obj, id, param_get(id), 0);
    view_notify_meter(id);
}

void view_notify_meter(uint16_t id)
{
    // Only fader-level parameters reach the navbar meters, and only once the navbar exists.
    if (!app_navbar || pdesc_value_type(id) != VALUE_TYPE_FADER_LEVEL) return;
    pdesc_t p = pdesc_get(id);
    navbar_set_level(app_navbar, p.strip_type, p.strip_index, pdesc_raw_to_value(VALUE_TYPE_FADER_LEVEL, param_get(id)));
}

// The protocol engine's calls down the shown views.
bool view_any_shown()
{
    lv_obj_t *obj = nullptr;
    return view_current(&obj) && obj;
}

void view_console_param(uint16_t id, uint16_t value, uint8_t from_console)
{
    ui_thread_check(__func__);
    lv_obj_t *obj = nullptr;
    const view_desc_t *d = view_current(&obj);
    if (d && obj && d->on_param_changed) d->on_param_changed(obj, id, value, from_console);
}

void view_console_name(uint8_t pos, const char *held)
{
    ui_thread_check(__func__);
    // The console's bytes stay in the store; the screens show one line.
    char text[PARAM_NAME_SIZE];
    // A flattened copy is passed on while the store keeps the console's bytes; the strip_name
    // callback gets it even when no screen is shown.
    utf8_copy(text, sizeof text, held);
    utf8_one_line(text);
    if (g_callbacks.strip_name) g_callbacks.strip_name(pos, text);
    lv_obj_t *obj = nullptr;
    const view_desc_t *d = view_current(&obj);
    if (d && obj && d->on_name_changed) d->on_name_changed(obj, pos, text);
}

void view_console_scene_name(uint8_t n, const char *text)
{
    ui_thread_check(__func__);
    lv_obj_t *obj = nullptr;
    const view_desc_t *d = view_current(&obj);
    if (d && obj && d->on_scene_name) d->on_scene_name(obj, n, text);
}
