/*
 * Shows a full-screen device list that drops the current console and lets the user pick another.
 * Opening forgets the console, cancels protocol work and closes popups, then builds the popup once
 * and schedules the first scan 100 ms later; opening again only brings the popup forward. Each
 * scan refills the list with one checkable row per found entry, the row's user data holding its
 * address. Connect and Demo clear g_dialog and delete the popup asynchronously, and the popup's
 * delete event frees the record.
 */
#include "shell/discover_dialog.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "shell/app.h"
#include "widgets/button.h"
#include "protocol/discover.h"
#include "base/i18n.h"
#include "protocol/link.h"
#include "protocol/param_store.h"
#include "base/ui.h"
#include "shell/view.h"

namespace {

struct dialog_t {
    lv_obj_t *popup;
    lv_obj_t *refresh;
    lv_obj_t *connect;
    lv_obj_t *demo;
    lv_obj_t *list;
};

// The open dialog or null; button_cb reads it because the buttons carry no user data.
dialog_t *g_dialog;

// The address is stored as the pointer value itself; casting back to 32 bits recovers it.
uint32_t item_addr(lv_obj_t *item) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(lv_obj_get_user_data(item))); }

void item_clicked_cb(lv_event_t *e)
{
    lv_obj_t *item = lv_event_get_current_target(e);
    lv_obj_t *list = lv_obj_get_parent(item);
    // Checks the clicked row and unchecks every other child of the list.
    for (uint32_t i = 0; i < lv_obj_get_child_cnt(list); ++i) {
        lv_obj_t *other = lv_obj_get_child(list, static_cast<int32_t>(i));
        if (other == item)
            lv_obj_add_state(other, LV_STATE_CHECKED);
        else
            lv_obj_clear_state(other, LV_STATE_CHECKED);
    }
}

void add_item(lv_obj_t *list, const discover_entry_t &e)
{
    char addr[16];
    const auto *b = reinterpret_cast<const uint8_t *>(&e.addr); // network byte order
    std::snprintf(addr, sizeof addr, "%u.%u.%u.%u", b[0], b[1], b[2], b[3]);

    lv_obj_t *item = lv_obj_create(list);
    lv_obj_set_size(item, lv_pct(100), LV_SIZE_CONTENT);
    lv_obj_set_style_pad_all(item, 8, 0);
    lv_obj_set_style_radius(item, 0, 0);
    lv_obj_set_style_border_width(item, 0, 0);
    lv_obj_set_style_bg_opa(item, LV_OPA_COVER, 0);
    lv_obj_set_style_bg_color(item, ui_rgb565(0x3186), 0);
    lv_obj_set_style_bg_color(item, ui_rgb565(0x0580), LV_STATE_CHECKED);
    lv_obj_add_flag(item, LV_OBJ_FLAG_CHECKABLE | LV_OBJ_FLAG_CLICKABLE);
    lv_obj_clear_flag(item, LV_OBJ_FLAG_SCROLLABLE);
    ui_style_flex(item, LV_FLEX_FLOW_ROW, LV_FLEX_ALIGN_START, LV_FLEX_ALIGN_CENTER, LV_FLEX_ALIGN_CENTER, 1);
    lv_obj_set_user_data(item, reinterpret_cast<void *>(static_cast<uintptr_t>(e.addr)));

    // As in a list button: the name takes the room the address leaves and
    // scrolls when it is longer, so the address stays at the right end.
    lv_obj_t *name = lv_label_create(item);
    lv_label_set_text(name, e.name);
    lv_label_set_long_mode(name, LV_LABEL_LONG_SCROLL_CIRCULAR);
    lv_obj_set_flex_grow(name, 1);
    lv_obj_set_style_text_color(name, lv_color_white(), 0);
    lv_obj_t *where = lv_label_create(item);
    // A named entry shows its address in grey parentheses in a smaller font; an unnamed one shows
    // the bare address in white.
    if (e.name[0]) {
        // Two more bytes for the parentheses.
        char text[sizeof addr + 2];
        std::snprintf(text, sizeof text, "(%s)", addr);
        lv_label_set_text(where, text);
        lv_obj_set_style_text_color(where, ui_rgb565(0x8410), 0);
        lv_obj_set_style_text_font(where, app_font_get(16, false), 0);
    } else {
        lv_label_set_text(where, addr);
        lv_obj_set_style_text_color(where, lv_color_white(), 0);
    }
    lv_obj_add_event_cb(item, item_clicked_cb, LV_EVENT_SHORT_CLICKED, nullptr);
}

void scan(dialog_t *d)
{
    lv_obj_clean(d->list);
    // Zero-filled and freed once the rows are built; if allocation fails, the list stays empty.
    auto *entries = new (std::nothrow) discover_entry_t[DISCOVER_MAX_ENTRIES]();
    if (!entries) return;
    // A result of zero or below adds no rows.
    int n = discover_scan_run(entries, DISCOVER_MAX_ENTRIES);
    for (int i = 0; i < n; ++i) add_item(d->list, entries[i]);
    delete[] entries;
}

void scan_later_cb(void *state, void *) { scan(static_cast<dialog_t *>(state)); }

void button_cb(lv_event_t *e)
{
    dialog_t *d = g_dialog;
    lv_obj_t *b = lv_event_get_current_target(e);
    if (!d) return;
    if (b == d->refresh) {
        scan(d);
    } else if (b == d->connect) {
        // Uses the first checked row; with none checked, Connect does nothing and the dialog stays
        // open.
        for (uint32_t i = 0; i < lv_obj_get_child_cnt(d->list); ++i) {
            lv_obj_t *item = lv_obj_get_child(d->list, static_cast<int32_t>(i));
            if (!lv_obj_has_state(item, LV_STATE_CHECKED)) continue;
            // The chosen address becomes the console, then its whole state is requested.
            link_console_addr = item_addr(item);
            proto_query_everything();
            // Cleared before the asynchronous delete, so discover_dialog_is_open reports closed at
            // once.
            g_dialog = nullptr;
            lv_obj_del_async(d->popup);
            return;
        }
    } else if (b == d->demo) {
        g_dialog = nullptr;
        lv_obj_del_async(d->popup);
    }
}

void delete_cb(lv_event_t *e)
{
    auto *d = static_cast<dialog_t *>(lv_event_get_user_data(e));
    // The record is freed however the popup was deleted; the global is cleared only if it still
    // points here.
    if (g_dialog == d) g_dialog = nullptr;
    delete d;
}

lv_obj_t *make_button(lv_obj_t *parent, const char *text, lv_coord_t min_w, lv_coord_t min_h, lv_coord_t pad)
{
    lv_obj_t *b = button_create(parent);
    lv_obj_set_size(b, LV_SIZE_CONTENT, LV_SIZE_CONTENT);
    lv_obj_set_style_min_width(b, min_w, 0);
    lv_obj_set_style_min_height(b, min_h, 0);
    lv_obj_set_style_radius(b, 6, 0);
    lv_obj_set_style_pad_all(b, pad, 0);
    button_set_text(b, i18n_get_text(text));
    lv_obj_t *label = button_state(b)->label;
    // The font is set only when the button has a label.
    if (label) lv_obj_set_style_text_font(label, app_font_get(16, false), 0);
    lv_obj_add_event_cb(b, button_cb, LV_EVENT_SHORT_CLICKED, nullptr);
    return b;
}

lv_obj_t *transparent_row(lv_obj_t *parent, lv_flex_align_t main_align)
{
    lv_obj_t *row = lv_obj_create(parent);
    ui_style_box(row, lv_pct(100), LV_SIZE_CONTENT, 8, LV_OPA_TRANSP, 0, -1, 0);
    ui_style_flex(row, LV_FLEX_FLOW_ROW, main_align, LV_FLEX_ALIGN_CENTER, LV_FLEX_ALIGN_CENTER, 16);
    lv_obj_clear_flag(row, LV_OBJ_FLAG_SCROLLABLE);
    return row;
}

void build(dialog_t *d)
{
    lv_obj_t *popup = lv_obj_create(lv_scr_act());
    ui_style_box(popup, lv_pct(100), lv_pct(100), 0, LV_OPA_80, 0x0000, 0, 0);
    ui_style_flex(popup, LV_FLEX_FLOW_COLUMN, LV_FLEX_ALIGN_CENTER, LV_FLEX_ALIGN_CENTER, LV_FLEX_ALIGN_CENTER, 16);
    // IGNORE_LAYOUT keeps the popup out of the screen's layout; being clickable, it takes clicks
    // so nothing beneath receives them.
    lv_obj_add_flag(popup, LV_OBJ_FLAG_CLICKABLE | LV_OBJ_FLAG_IGNORE_LAYOUT);
    // The popup owns the record through this delete callback.
    lv_obj_add_event_cb(popup, delete_cb, LV_EVENT_DELETE, d);
    d->popup = popup;

    lv_obj_t *panel = lv_obj_create(popup);
    ui_style_box(panel, lv_pct(35), LV_SIZE_CONTENT, 16, LV_OPA_COVER, 0x0000, 8, 0);
    lv_obj_set_style_shadow_color(panel, ui_rgb565(0x07E0), 0);
    lv_obj_set_style_shadow_width(panel, 20, 0);
    lv_obj_set_style_shadow_opa(panel, LV_OPA_COVER, 0);
    ui_style_flex(panel, LV_FLEX_FLOW_COLUMN, LV_FLEX_ALIGN_START, LV_FLEX_ALIGN_CENTER, LV_FLEX_ALIGN_CENTER, 8);

    lv_obj_t *header = transparent_row(panel, LV_FLEX_ALIGN_SPACE_BETWEEN);
    lv_obj_t *title = lv_label_create(header);
    lv_label_set_text(title, i18n_get_text("Device List:"));
    lv_obj_set_style_text_color(title, lv_color_white(), 0);
    d->refresh = make_button(header, "Refresh", 64, 32, 8);

    lv_obj_t *list = lv_obj_create(panel);
    ui_style_box(list, lv_pct(100), 200, 0, LV_OPA_TRANSP, 0, -1, 1);
    lv_obj_set_style_border_opa(list, LV_OPA_40, 0);
    ui_style_flex(list, LV_FLEX_FLOW_COLUMN, LV_FLEX_ALIGN_START, LV_FLEX_ALIGN_START, LV_FLEX_ALIGN_START, 0);
    d->list = list;

    lv_obj_t *bottom = transparent_row(panel, LV_FLEX_ALIGN_SPACE_AROUND);
    d->connect = make_button(bottom, "Connect", 80, 40, 0);
    d->demo = make_button(bottom, "Demo", 80, 40, 0);
}

} // namespace

void discover_open_dialog(void)
{
    // The console is cleared and the link dropped even when the dialog is already open.
    link_console_addr = 0;
    app_link_forget();
    proto_cancel_all();
    // Nothing under the list may pick or write for a console it forgot.
    view_close_popups();
    if (g_dialog) {
        lv_obj_move_foreground(g_dialog->popup);
        return;
    }
    auto *d = new (std::nothrow) dialog_t{};
    if (!d) return;
    g_dialog = d;
    build(d);
    // Let the popup be drawn before the search blocks.
    ui_run_later_for(d->popup, scan_later_cb, d, nullptr, 100);
}

bool discover_dialog_is_open(void) { return g_dialog != nullptr; }

lv_obj_t *discover_dialog_popup(void) { return g_dialog ? g_dialog->popup : nullptr; }

lv_obj_t *discover_dialog_list(void) { return g_dialog ? g_dialog->list : nullptr; }

// Finds buttons by their untranslated text, whatever language they show.
lv_obj_t *discover_dialog_button(const char *english_text)
{
    if (!g_dialog || !english_text) return nullptr;
    if (std::strcmp(english_text, "Refresh") == 0) return g_dialog->refresh;
    if (std::strcmp(english_text, "Connect") == 0) return g_dialog->connect;
    if (std::strcmp(english_text, "Demo") == 0) return g_dialog->demo;
    return nullptr;
}
