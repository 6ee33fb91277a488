#include "shell/debug_dialog.h"

#include <cstdio>
#include <cstdlib>
#include <new>

#include "shell/app.h"
#include "protocol/edition.h"
#include "plat.h"
#include "base/ui.h"

namespace {

// One check box per start-up switch, in the window's order. The heartbeat
// box disables: ticked clears the switch.
struct switch_row_t {
    const char *text;
    uint8_t *target;
    bool inverted;
    bool ticked_at_start;
};

const switch_row_t k_switches[9] = {
    {.text = "禁用频谱", .target = &debug_options.no_spectrum, .inverted = false, .ticked_at_start = false},
    {.text = "禁用联机锁屏", .target = &debug_options.no_online_lock, .inverted = false, .ticked_at_start = false},
    {.text = "禁用心跳包", .target = &link_config.heartbeat_enabled, .inverted = true, .ticked_at_start = false},
    {.text = "禁用重连", .target = &debug_options.no_reconnect, .inverted = false, .ticked_at_start = false},
    {.text = "打印蓝牙模块数据", .target = &debug_options.print_bt_module, .inverted = false, .ticked_at_start = false},
    {.text = "打印串口发送数据", .target = &debug_options.print_tx, .inverted = false, .ticked_at_start = false},
    {.text = "打印串口接收数据", .target = &debug_options.print_rx, .inverted = false, .ticked_at_start = false},
    {.text = "接管面板", .target = &debug_options.take_over_panel, .inverted = false, .ticked_at_start = false},
    {.text = "打印友好的写操作", .target = &debug_options.print_friendly_writes, .inverted = false, .ticked_at_start = true},
};
static_assert(sizeof k_switches / sizeof k_switches[0] == sizeof debug_dialog_t{}.checks / sizeof(lv_obj_t *));

void confirm(debug_dialog_t *d)
{
    char text[12] = "";
    lv_dropdown_get_selected_str(d->port, text, sizeof text);
    std::snprintf(link_config.serial_port, sizeof link_config.serial_port, "%s", text);
    lv_dropdown_get_selected_str(d->baud, text, sizeof text);
    link_config.baud = static_cast<uint32_t>(std::strtoul(text, nullptr, 10));
    for (size_t i = 0; i < 9; ++i) {
        bool ticked = lv_obj_has_state(d->checks[i], LV_STATE_CHECKED);
        *k_switches[i].target = k_switches[i].inverted ? !ticked : ticked;
    }
    d->result = DEBUG_DIALOG_CONFIRMED;
}

void button_cb(lv_event_t *e)
{
    auto *d = static_cast<debug_dialog_t *>(lv_event_get_user_data(e));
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
    d->port = dropdown(w, "COM1\nCOM2\nCOM3\nCOM4\nCOM5\nCOM6\nCOM7\nCOM8\nCOM9\nCOM10", 4, 190, 30);
    label(w, "波特率：", 80, 86);
    d->baud = dropdown(w, "19200\n115200\n128000", 2, 190, 80);
    d->ok = button(w, "确认", 90, d);
    d->cancel = button(w, "取消", 220, d);
    for (size_t i = 0; i < 9; ++i) {
        lv_obj_t *c = lv_checkbox_create(w);
        lv_checkbox_set_text(c, k_switches[i].text);
        lv_obj_set_pos(c, 360, static_cast<lv_coord_t>(30 + 30 * i));
        if (k_switches[i].ticked_at_start) lv_obj_add_state(c, LV_STATE_CHECKED);
        d->checks[i] = c;
    }
    return d;
}

void debug_dialog_delete(debug_dialog_t *d)
{
    if (!d) return;
    lv_obj_del(d->window);
    delete d;
}

int debug_dialog_run(volatile const uint8_t *quit)
{
    debug_dialog_t *d = debug_dialog_create(lv_scr_act());
    if (!d) return 0;
    while (d->result == DEBUG_DIALOG_OPEN && !(quit && *quit)) {
        lv_timer_handler();
        plat_sleep(10);
    }
    int confirmed = d->result == DEBUG_DIALOG_CONFIRMED;
    debug_dialog_delete(d);
    return confirmed;
}
