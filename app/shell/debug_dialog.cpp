/*
 * Builds a window with port and baud drop-downs, one checkbox per start-up switch and OK/Cancel
 * buttons, then runs the toolkit itself until a button sets the record's result or the quit flag
 * is raised. OK gathers the port text, baud and ticks into a plat_debug_choice_t and passes it to
 * debug_choice_apply, which writes them into link_config and debug_options. Cancel writes nothing.
 * The heap record is freed with its window by debug_dialog_delete.
 */
#include "shell/debug_dialog.h"

#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

#include "shell/app.h"
#include "protocol/edition.h"
#include "plat.h"
#include "base/ui.h"

namespace {

void confirm(debug_dialog_t *d)
{
    plat_debug_choice_t c{};
    // The port is stored as the drop-down's text, cut to the field's size.
    lv_dropdown_get_selected_str(d->port, c.serial_port, sizeof c.serial_port);
    char text[12] = "";
    lv_dropdown_get_selected_str(d->baud, text, sizeof text);
    // Text that is not a number gives a baud of 0.
    c.baud = static_cast<uint32_t>(std::strtoul(text, nullptr, 10));
    for (size_t i = 0; i < PLAT_DEBUG_SWITCH_COUNT; ++i) c.ticked[i] = lv_obj_has_state(d->checks[i], LV_STATE_CHECKED);
    debug_choice_apply(c);
    d->result = DEBUG_DIALOG_CONFIRMED;
}

void button_cb(lv_event_t *e)
{
    auto *d = static_cast<debug_dialog_t *>(lv_event_get_user_data(e));
    // Both buttons share this handler; any target other than ok counts as cancel.
    if (lv_event_get_current_target(e) == d->ok)
        confirm(d);
    else
        d->result = DEBUG_DIALOG_CANCELLED;
}

lv_obj_t *label(lv_obj_t *parent, const char *text, lv_coord_t x, lv_coord_t y)
{
    lv_obj_t *l = lv_label_create(parent);
    lv_label_set_text(l, text);
    lv_obj_set_pos(l, x, y);
    return l;
}

lv_obj_t *dropdown(lv_obj_t *parent, const char *options, uint16_t selected, lv_coord_t x, lv_coord_t y)
{
    lv_obj_t *dd = lv_dropdown_create(parent);
    lv_dropdown_set_options(dd, options);
    lv_dropdown_set_selected(dd, selected);
    lv_obj_set_pos(dd, x, y);
    lv_obj_set_width(dd, 130);
    return dd;
}

lv_obj_t *button(lv_obj_t *parent, const char *text, lv_coord_t x, debug_dialog_t *d)
{
    lv_obj_t *b = lv_btn_create(parent);
    // Both buttons sit on one row at y = 140; only x differs.
    lv_obj_set_pos(b, x, 140);
    lv_obj_set_size(b, 90, 40);
    lv_obj_t *l = lv_label_create(b);
    lv_label_set_text(l, text);
    lv_obj_center(l);
    lv_obj_add_event_cb(b, button_cb, LV_EVENT_CLICKED, d);
    return b;
}

} // namespace

debug_dialog_t *debug_dialog_create(lv_obj_t *parent)
{
    // If allocation fails, this returns null and debug_dialog_run treats it as a cancel.
    auto *d = new (std::nothrow) debug_dialog_t{};
    if (!d) return nullptr;
    d->result = DEBUG_DIALOG_OPEN;
    lv_obj_t *w = lv_obj_create(parent);
    lv_obj_set_size(w, 560, 350);
    lv_obj_center(w);
    lv_obj_set_style_pad_all(w, 0, 0);
    lv_obj_clear_flag(w, LV_OBJ_FLAG_SCROLLABLE);
    lv_obj_set_style_text_font(w, app_font_get(16, false), 0);
    d->window = w;

    lv_obj_t *title = label(w, "启动", 8, 4);
    lv_obj_set_style_text_color(title, ui_rgb565(0x4208), 0);
    label(w, "通信端口：", 80, 36);
    std::string ports, bauds;
    // Options separated by newlines, as the drop-down expects: a count of 3 gives
    // "COM1\nCOM2\nCOM3", and 0 gives an empty list.
    for (int i = 1; i <= plat_debug_port_count; ++i) ports.append(i > 1 ? "\nCOM" : "COM").append(std::to_string(i));
    // The first baud gets no leading newline.
    for (const char *b : plat_debug_bauds) bauds.append(bauds.empty() ? "" : "\n").append(b);
    d->port = dropdown(w, ports.c_str(), plat_debug_port_at_start, 190, 30);
    label(w, "波特率：", 80, 86);
    d->baud = dropdown(w, bauds.c_str(), plat_debug_baud_at_start, 190, 80);
    d->ok = button(w, "确认", 90, d);
    d->cancel = button(w, "取消", 220, d);
    for (size_t i = 0; i < PLAT_DEBUG_SWITCH_COUNT; ++i) {
        lv_obj_t *c = lv_checkbox_create(w);
        lv_checkbox_set_text(c, plat_debug_switches[i].text);
        // Stacked 30 px apart from y = 30, so the fourth switch sits at y = 120.
        lv_obj_set_pos(c, 360, static_cast<lv_coord_t>(30 + 30 * i));
        if (plat_debug_switches[i].ticked_at_start) lv_obj_add_state(c, LV_STATE_CHECKED);
        d->checks[i] = c;
    }
    return d;
}

void debug_dialog_delete(debug_dialog_t *d)
{
    if (!d) return;
    // Deleting the window removes every control on it; the record is freed after.
    lv_obj_del(d->window);
    delete d;
}

int debug_dialog_run(volatile const uint8_t *quit)
{
    debug_dialog_t *d = debug_dialog_create(lv_scr_act());
    if (!d) return 0;
    // Polls the toolkit every 10 ms; with a null quit pointer, only the buttons end the loop.
    while (d->result == DEBUG_DIALOG_OPEN && !(quit && *quit)) {
        lv_timer_handler();
        plat_sleep(10);
    }
    // Read before the delete frees the record.
    int confirmed = d->result == DEBUG_DIALOG_CONFIRMED;
    debug_dialog_delete(d);
    return confirmed;
}

void debug_choice_apply(const plat_debug_choice_t &c)
{
    // "%s" copies the port and always terminates, cutting it at the field's size.
    std::snprintf(link_config.serial_port, sizeof link_config.serial_port, "%s", c.serial_port);
    link_config.baud = c.baud;
    // The heartbeat's box disables it.
    link_config.heartbeat_enabled = !c.ticked[PLAT_DEBUG_NO_HEARTBEAT];
    debug_options.no_spectrum = c.ticked[PLAT_DEBUG_NO_SPECTRUM];
    debug_options.no_online_lock = c.ticked[PLAT_DEBUG_NO_ONLINE_LOCK];
    debug_options.no_reconnect = c.ticked[PLAT_DEBUG_NO_RECONNECT];
    debug_options.print_bt_module = c.ticked[PLAT_DEBUG_PRINT_BT_MODULE];
    debug_options.print_tx = c.ticked[PLAT_DEBUG_PRINT_TX];
    debug_options.print_rx = c.ticked[PLAT_DEBUG_PRINT_RX];
    debug_options.take_over_panel = c.ticked[PLAT_DEBUG_TAKE_OVER_PANEL];
    debug_options.print_friendly_writes = c.ticked[PLAT_DEBUG_PRINT_FRIENDLY_WRITES];
}
