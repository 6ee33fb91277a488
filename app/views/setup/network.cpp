// network: the console's wired (LAN) and wireless settings, read with
// configuration queries and written as "KEY=value" lines; the console takes
// them after a reboot. Passwords are never shown, and settings that cannot
// work, or would break the line format, are refused before they are sent.
#include "views/setup/network.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <new>

#include "shell/app.h"
#include "views/screens.h"
#include "widgets/button.h"
#include "protocol/discover.h"
#include "base/i18n.h"
#include "protocol/link.h"
#include "widgets/looks.h"
#include "widgets/palette.h"
#include "protocol/proto.h"
#include "resdisk.h"
#include "views/setup/routing_pages.h"
#include "shell/textentry.h"
#include "shell/view.h"
#include "widgets/widget.h"

// Holds the state of the one live network page. network_create sets it and its delete callback
// clears it. Every callback and entry point reads it instead of event user data, and returns early
// while it is null.
network_state_t *network_state;

namespace {

// The current toast's full-screen panel and its text label, or null when no toast is shown.
lv_obj_t *g_message, *g_message_label;

constexpr uint32_t k_message_ms = 2000;
// Minimum AP password length in bytes, checked when the AP settings are saved.
constexpr size_t k_min_ap_key = 8;
constexpr const char *k_no_address = "0.0.0.0";
constexpr const char *k_default_dns = "8.8.8.8";
// The scan request, without payload.
constexpr uint8_t k_scan_frame[] = {0x80, 0x03, PROTO_CMD_WIFI_SCAN, 0x0A, 0x71};

// Field numbers handed to the text entry.
enum : uint16_t { F_LAN = 0, F_STA = 4, F_AP_SSID = 8, F_AP_KEY = 9, F_CHOOSER_KEY = 10 };

// Clears the globals only when the panel being deleted is the one they point at, so a later
// network_toast never deletes a freed object.
void message_deleted_cb(lv_event_t *e)
{
    if (lv_event_get_current_target(e) == g_message) g_message = g_message_label = nullptr;
}

void message_end(void *panel, void *) { lv_obj_del(static_cast<lv_obj_t *>(panel)); }

// Shows text in a centred box whose shadow and text use colour. Any earlier toast is deleted
// first, so at most one is on screen. The panel covers the whole screen and is clickable, so it
// takes touches meant for the page beneath until message_end deletes it after k_message_ms (2000
// ms).
void network_toast(const char *text, uint16_t colour)
{
    if (g_message) lv_obj_del(g_message);
    lv_obj_t *panel = lv_obj_create(lv_scr_act());
    ui_style_box(panel, lv_pct(100), lv_pct(100), 0, LV_OPA_TRANSP, 0, 0, 0);
    lv_obj_add_flag(panel, LV_OBJ_FLAG_CLICKABLE);
    lv_obj_clear_flag(panel, LV_OBJ_FLAG_SCROLLABLE);
    lv_obj_t *box = lv_obj_create(panel);
    ui_style_box(box, LV_SIZE_CONTENT, LV_SIZE_CONTENT, 16, LV_OPA_COVER, pal::message_bg, 8, 1);
    lv_obj_set_style_shadow_color(box, ui_rgb565(colour), 0);
    lv_obj_set_style_shadow_width(box, 20, 0);
    lv_obj_set_style_shadow_opa(box, LV_OPA_COVER, 0);
    lv_obj_center(box);
    lv_obj_t *label = lv_label_create(box);
    lv_label_set_text(label, text);
    lv_obj_set_style_text_color(label, ui_rgb565(colour), 0);
    lv_obj_set_style_text_font(label, app_font_get(24, false), 0);
    lv_obj_set_style_text_align(label, LV_TEXT_ALIGN_CENTER, 0);
    g_message = panel;
    g_message_label = label;
    lv_obj_add_event_cb(panel, message_deleted_cb, LV_EVENT_DELETE, nullptr);
    ui_run_later_for(panel, message_end, panel, nullptr, k_message_ms);
}

// Looks up the translation of text and shows it as an error toast.
void refuse(const char *text) { network_toast(i18n_get_text(text), UI_TOAST_ERROR); }

// A value that would end its line or the text early.
bool line_safe(const char *v)
{
    // Rejects every byte below 0x20, which includes newline, carriage return and tab, and DEL; so
    // "a\nb" fails. Bytes from 0x80 up pass, so UTF-8 names are kept. An empty string passes.
    for (const unsigned char *p = reinterpret_cast<const unsigned char *>(v); *p; ++p)
        if (*p < 0x20 || *p == 0x7F) return false;
    return true;
}

uint32_t ipv4_of(const char *t)
{
    unsigned a = 0, b = 0, c = 0, d = 0;
    std::sscanf(t, "%u.%u.%u.%u", &a, &b, &c, &d);
    return a << 24 | b << 16 | c << 8 | d;
}

bool mask_ok(uint32_t m)
{
    const uint32_t hosts = ~m;
    return m != 0 && hosts != 0 && (hosts & (hosts + 1)) == 0;
}

// Why a static address set cannot work; null when it can.
const char *static_problem(lv_obj_t *const values[4])
{
    const char *ip = lv_label_get_text(values[0]), *mask = lv_label_get_text(values[1]);
    const char *gw = lv_label_get_text(values[2]), *dns = lv_label_get_text(values[3]);
    if (!link_ipv4_text_valid(ip) || ipv4_of(ip) == 0) return "Invalid IP address!";
    if (!link_ipv4_text_valid(mask) || !mask_ok(ipv4_of(mask))) return "Invalid subnet mask!";
    if (!link_ipv4_text_valid(gw)) return "Invalid gateway!";
    if (ipv4_of(ip) == ipv4_of(gw)) return "The IP address must differ from the gateway!";
    if (!link_ipv4_text_valid(dns)) return "Invalid DNS server!";
    return nullptr;
}

void send(const char *text)
{
    // A non-zero result from proto_config_set is taken to mean the text did not fit; the error
    // toast is the only feedback.
    if (proto_config_set(text) != 0) refuse("The settings are too long to send!");
}

bool checked(lv_obj_t *o) { return lv_obj_has_state(o, LV_STATE_CHECKED); }

void set_checked(lv_obj_t *o, bool on)
{
    if (on)
        lv_obj_add_state(o, LV_STATE_CHECKED);
    else
        lv_obj_clear_state(o, LV_STATE_CHECKED);
}

void set_masked(lv_obj_t *label, const char *text)
{
    // Shows one star per character rather than per byte, because UTF-8 continuation bytes
    // (10xxxxxx) are skipped; "café" is five bytes and shows four stars. The loop stops one short
    // of the buffer so the terminator always fits.
    char stars[NETWORK_TEXT_MAX];
    size_t n = 0;
    for (const unsigned char *p = reinterpret_cast<const unsigned char *>(text); *p && n + 1 < sizeof stars; ++p)
        if ((*p & 0xC0) != 0x80) stars[n++] = '*';
    stars[n] = '\0';
    lv_label_set_text(label, stars);
}

// A disabled field also loses its clickable flag, so field_cb never opens an editor for it.
void set_enabled(lv_obj_t *o, bool on)
{
    if (on) {
        lv_obj_clear_state(o, LV_STATE_DISABLED);
        lv_obj_add_flag(o, LV_OBJ_FLAG_CLICKABLE);
    } else {
        lv_obj_add_state(o, LV_STATE_DISABLED);
        lv_obj_clear_flag(o, LV_OBJ_FLAG_CLICKABLE);
    }
}

// Address rows are editable only while their DHCP box is clear. The AP page wins when both mode
// boxes are checked, and with neither checked the page stack is left as it is. The scan button is
// hidden on the AP page.
void update_rows(network_state_t *st)
{
    for (lv_obj_t *v : st->lan_values) set_enabled(v, !checked(st->lan_dhcp));
    for (lv_obj_t *v : st->sta_values) set_enabled(v, !checked(st->sta_dhcp));
    if (checked(st->ap_box)) {
        ui_pagestack_show(st->stack, st->ap_page);
        lv_obj_add_flag(st->wifi_btn, LV_OBJ_FLAG_HIDDEN);
    } else if (checked(st->sta_box)) {
        ui_pagestack_show(st->stack, st->sta_page);
        lv_obj_clear_flag(st->wifi_btn, LV_OBJ_FLAG_HIDDEN);
    }
}

void set_wifi_state(network_state_t *st, bool up)
{
    // Picks the connected or disconnected icon and tints it fully with the online or offline
    // colour.
    lv_img_set_src(st->wifi_img, res_path(up ? "res/setting/png_icon_wifi_conn.png" : "res/setting/png_icon_wifi_disconn.png"));
    lv_obj_set_style_img_recolor(st->wifi_img, ui_rgb565(up ? pal::online : pal::offline), 0);
    lv_obj_set_style_img_recolor_opa(st->wifi_img, LV_OPA_COVER, 0);
}

// Takes the text entry result for field id. Ids below F_AP_SSID are address fields: 0-3 are the
// LAN set and 4-7 the Station set, so id 6 lands in sta_values[2], the gateway. Text fields must
// pass line_safe and be shorter than NETWORK_TEXT_MAX; otherwise they are refused and the old
// value stays.
void field_apply(lv_obj_t *, uint16_t id, uint8_t, void *, const char *text)
{
    network_state_t *st = network_state;
    if (!st) return;
    if (id < F_AP_SSID) {
        // Anything but a dotted address is dropped.
        if (link_ipv4_text_valid(text)) lv_label_set_text(id < F_STA ? st->lan_values[id] : st->sta_values[id - F_STA], text);
        return;
    }
    if (!line_safe(text)) {
        refuse("Line breaks and control characters cannot be used!");
        return;
    }
    if (std::strlen(text) >= NETWORK_TEXT_MAX) {
        refuse("The text is too long!");
        return;
    }
    if (id == F_AP_SSID) {
        lv_label_set_text(st->ap_ssid, text);
    } else if (id == F_AP_KEY) {
        // Password fields keep their plain text in the state and show only stars in the label.
        std::snprintf(st->ap_key_text, sizeof st->ap_key_text, "%s", text);
        set_masked(st->ap_key, text);
    } else if (id == F_CHOOSER_KEY) {
        std::snprintf(st->chooser_key_text, sizeof st->chooser_key_text, "%s", text);
        set_masked(st->chooser_key, text);
    }
}

void field_cb(lv_event_t *e)
{
    network_state_t *st = network_state;
    if (!st) return;
    lv_obj_t *t = lv_event_get_current_target(e);
    // 0xFFFF means the clicked object is none of the editable fields, so no editor opens.
    uint16_t id = 0xFFFF;
    for (uint16_t i = 0; i < 4; ++i) {
        if (t == st->lan_values[i]) id = static_cast<uint16_t>(F_LAN + i);
        if (t == st->sta_values[i]) id = static_cast<uint16_t>(F_STA + i);
    }
    const char *text = lv_label_get_text(t);
    uint16_t flags = TEXTENTRY_COMMIT_OUTSIDE | TEXTENTRY_EMPTY_OK;
    if (t == st->ap_ssid) {
        id = F_AP_SSID;
    } else if (t == st->ap_key) {
        id = F_AP_KEY;
        // Password editors start from the stored plain text, since the label holds only stars.
        text = st->ap_key_text;
        flags |= TEXTENTRY_PASSWORD;
    } else if (t == st->chooser_key) {
        id = F_CHOOSER_KEY;
        text = st->chooser_key_text;
        flags |= TEXTENTRY_PASSWORD;
    }
    if (id != 0xFFFF) textentry_open(field_apply, nullptr, t, id, flags, nullptr, text);
}

void dhcp_cb(lv_event_t *e)
{
    network_state_t *st = network_state;
    if (!st) return;
    lv_obj_t *box = lv_event_get_current_target(e);
    // Turning DHCP on resets all four labels of that set, DNS included, to 0.0.0.0. Turning it off
    // keeps the values, and update_rows then changes which rows can be edited.
    if (checked(box))
        for (lv_obj_t *v : box == st->lan_dhcp ? st->lan_values : st->sta_values) lv_label_set_text(v, k_no_address);
    update_rows(st);
}

void mode_cb(lv_event_t *e)
{
    network_state_t *st = network_state;
    if (!st) return;
    // The two mode checkboxes act as radio buttons: whatever the click toggled, the clicked box
    // ends checked and the other cleared. update_rows then shows the matching page.
    const bool ap = lv_event_get_current_target(e) == st->ap_box;
    set_checked(st->ap_box, ap);
    set_checked(st->sta_box, !ap);
    update_rows(st);
}

void show_chooser(network_state_t *st, bool on)
{
    if (on) {
        lv_obj_clear_flag(st->chooser, LV_OBJ_FLAG_HIDDEN);
        // Brought to the foreground so it is drawn over everything else on the page.
        lv_obj_move_foreground(st->chooser);
    } else {
        lv_obj_add_flag(st->chooser, LV_OBJ_FLAG_HIDDEN);
    }
}

void ssid_cb(lv_event_t *e)
{
    network_state_t *st = network_state;
    if (!st) return;
    lv_obj_t *b = lv_event_get_current_target(e);
    // Makes the list single-choice by clearing every entry before checking the clicked one.
    for (uint32_t i = 0; i < lv_obj_get_child_cnt(st->list); ++i) set_checked(lv_obj_get_child(st->list, i), false);
    set_checked(b, true);
}

void join(network_state_t *st)
{
    // Uses the first checked entry; with none checked the chooser just closes. A name that fails
    // line_safe keeps the chooser open with an error toast. Otherwise the Station SSID label is
    // updated, the mode, name and chooser password are sent, and the chooser closes even if send
    // refuses.
    lv_obj_t *chosen = nullptr;
    for (uint32_t i = 0; i < lv_obj_get_child_cnt(st->list) && !chosen; ++i)
        if (checked(lv_obj_get_child(st->list, i))) chosen = lv_obj_get_child(st->list, i);
    if (!chosen) {
        show_chooser(st, false);
        return;
    }
    const char *name = lv_list_get_btn_text(st->list, chosen);
    if (!name || !line_safe(name)) {
        refuse("This network name cannot be used!");
        return;
    }
    char text[256];
    const int n = std::snprintf(text, sizeof text, "WIFI_MODE=sta\nSTA_SSID=%s\nSTA_KEY=%s\n", name, st->chooser_key_text);
    // snprintf returns the length it needed, so an n of 256 or more means the text was cut, and
    // nothing is sent.
    if (n < 0 || static_cast<size_t>(n) >= sizeof text) {
        refuse("The settings are too long to send!");
        return;
    }
    lv_label_set_text(st->sta_ssid, name);
    send(text);
    show_chooser(st, false);
}

// With DHCP off, the four addresses must pass static_problem before anything is sent; with it on,
// they are sent as they stand. fmt takes five strings: "on" or "off", then IP, mask, gateway and
// DNS.
void save_address_set(lv_obj_t *dhcp, lv_obj_t *const values[4], const char *fmt)
{
    if (!checked(dhcp)) {
        if (const char *why = static_problem(values)) {
            refuse(why);
            return;
        }
    }
    char text[256];
    std::snprintf(text, sizeof text, fmt, checked(dhcp) ? "on" : "off", lv_label_get_text(values[0]),
                  lv_label_get_text(values[1]), lv_label_get_text(values[2]), lv_label_get_text(values[3]));
    send(text);
}

void btn_cb(lv_event_t *e)
{
    network_state_t *st = network_state;
    if (!st) return;
    lv_obj_t *b = lv_event_get_current_target(e);
    if (b == st->wifi_btn) {
        show_chooser(st, true);
    } else if (b == st->cancel) {
        show_chooser(st, false);
    } else if (b == st->chooser) {
        // The backdrop closes the chooser only when it is itself the click's target, not for
        // clicks on objects inside it.
        if (lv_event_get_target(e) == st->chooser) show_chooser(st, false);
    } else if (b == st->refresh) {
        // Old entries are removed before the scan request goes out, and network_on_ssid_list adds
        // the answer.
        lv_obj_clean(st->list);
        link_send(k_scan_frame, sizeof k_scan_frame);
    } else if (b == st->join) {
        join(st);
    } else if (b == st->lan_ok) {
        save_address_set(st->lan_dhcp, st->lan_values, "ETH_DHCP=%s\nETH_IP=%s\nETH_NETMASK=%s\nETH_GATEWAY=%s\nETH_DNS=%s\n");
    } else if (b == st->sta_ok) {
        save_address_set(st->sta_dhcp, st->sta_values,
                         "WIFI_MODE=sta\nWIFI_DHCP=%s\nWIFI_IP=%s\nWIFI_NETMASK=%s\nWIFI_GATEWAY=%s\nWIFI_DNS=%s\n");
    } else if (b == st->ap_ok) {
        // The 8-character rule is checked in bytes, so multi-byte characters count more than once.
        if (std::strlen(st->ap_key_text) < k_min_ap_key) {
            refuse("Password must be at least 8 characters!");
            return;
        }
        const char *ssid = lv_label_get_text(st->ap_ssid);
        if (!line_safe(ssid) || !line_safe(st->ap_key_text)) {
            refuse("Line breaks and control characters cannot be used!");
            return;
        }
        char text[256];
        std::snprintf(text, sizeof text, "WIFI_MODE=ap\nAP_SSID=%s\nAP_KEY=%s\n", ssid, st->ap_key_text);
        send(text);
    }
}

lv_obj_t *white_label(lv_obj_t *parent, const char *text)
{
    lv_obj_t *l = lv_label_create(parent);
    lv_label_set_text(l, text);
    look_white_text(l);
    return l;
}

// Builds a row with a translated caption 160 px wide and a value label that fills the rest. It
// returns the value label, which opens an editor through field_cb when clicked. LVGL labels are
// not clickable by default, so clicks reach it only after set_enabled or network_on_config adds
// the flag.
lv_obj_t *add_row(lv_obj_t *parent, const char *label, const char *value)
{
    lv_obj_t *row = look_box(parent, lv_pct(100), LV_SIZE_CONTENT, LV_FLEX_FLOW_ROW);
    lv_obj_set_style_pad_all(row, 4, 0);
    lv_obj_set_style_pad_gap(row, 8, 0);
    lv_obj_set_flex_align(row, LV_FLEX_ALIGN_START, LV_FLEX_ALIGN_CENTER, LV_FLEX_ALIGN_CENTER);
    lv_obj_t *l = white_label(row, i18n_get_text(label));
    lv_obj_set_width(l, 160);
    lv_obj_t *v = lv_label_create(row);
    lv_label_set_text(v, value);
    lv_obj_set_flex_grow(v, 1);
    lv_obj_set_style_pad_all(v, 4, 0);
    look_fill(v, pal::field);
    look_fill(v, pal::field_disabled, LV_STATE_DISABLED);
    lv_obj_set_style_radius(v, 6, 0);
    lv_obj_set_style_text_color(v, ui_rgb565(pal::black), 0);
    lv_obj_add_event_cb(v, field_cb, LV_EVENT_CLICKED, nullptr);
    return v;
}

lv_obj_t *ok_button(lv_obj_t *parent, const char *text, lv_coord_t min_w)
{
    lv_obj_t *b = button_create(parent);
    lv_obj_set_size(b, LV_SIZE_CONTENT, 48);
    lv_obj_set_style_min_width(b, min_w, 0);
    lv_obj_set_style_pad_hor(b, 16, 0);
    button_set_text(b, i18n_get_text(text));
    lv_obj_add_event_cb(b, btn_cb, LV_EVENT_CLICKED, nullptr);
    return b;
}

// With radio set, the indicator is drawn as a circle with a thick white border when checked, and
// with no tick image.
lv_obj_t *check_box(lv_obj_t *parent, const char *text, bool radio)
{
    lv_obj_t *c = lv_checkbox_create(parent);
    lv_checkbox_set_text(c, i18n_get_text(text));
    look_white_text(c);
    if (radio) {
        lv_obj_set_style_radius(c, LV_RADIUS_CIRCLE, LV_PART_INDICATOR);
        lv_obj_set_style_border_color(c, ui_rgb565(pal::white), LV_PART_INDICATOR);
        lv_obj_set_style_border_width(c, 8, LV_PART_INDICATOR | LV_STATE_CHECKED);
        lv_obj_set_style_bg_img_src(c, nullptr, LV_PART_INDICATOR | LV_STATE_CHECKED);
    }
    return c;
}

// Builds a column panel with a centred 24 px title. Width 0 plus flex grow makes sibling panels
// split the row's width between them.
lv_obj_t *panel(lv_obj_t *parent, const char *title)
{
    lv_obj_t *p = lv_obj_create(parent);
    ui_style_box(p, 0, lv_pct(100), 16, LV_OPA_TRANSP, 0, 0, 0);
    lv_obj_set_flex_grow(p, 1);
    lv_obj_set_style_pad_left(p, 32, 0);
    lv_obj_set_style_pad_right(p, 32, 0);
    ui_style_flex(p, LV_FLEX_FLOW_COLUMN, LV_FLEX_ALIGN_START, LV_FLEX_ALIGN_START, LV_FLEX_ALIGN_START, 8);
    lv_obj_clear_flag(p, LV_OBJ_FLAG_SCROLLABLE);
    lv_obj_t *t = white_label(p, i18n_get_text(title));
    lv_obj_set_width(t, lv_pct(100));
    lv_obj_set_style_text_align(t, LV_TEXT_ALIGN_CENTER, 0);
    lv_obj_set_style_text_font(t, app_font_get(24, false), 0);
    return p;
}

lv_obj_t *right_row(lv_obj_t *parent)
{
    // ROW_REVERSE puts the first child at the right edge, so the OK button added first sits at the
    // right and later items stand to its left.
    lv_obj_t *row = look_box(parent, lv_pct(100), LV_SIZE_CONTENT, LV_FLEX_FLOW_ROW_REVERSE);
    lv_obj_set_style_pad_gap(row, 16, 0);
    lv_obj_set_flex_align(row, LV_FLEX_ALIGN_START, LV_FLEX_ALIGN_CENTER, LV_FLEX_ALIGN_CENTER);
    return row;
}

void add_address_rows(lv_obj_t *parent, lv_obj_t *values[4])
{
    // Adds four fields in the order that static_problem, the field ids and the save formats
    // expect: IP, mask, gateway, DNS.
    values[0] = add_row(parent, "IP address:", k_no_address);
    values[1] = add_row(parent, "Subnet mask:", k_no_address);
    values[2] = add_row(parent, "Gateway:", k_no_address);
    values[3] = add_row(parent, "DNS:", k_default_dns);
}

void build_chooser(network_state_t *st, lv_obj_t *obj)
{
    // Creates a full-screen backdrop for the network list. FLOATING keeps it out of the page's
    // column layout, and it starts hidden. Its click handler closes it when the backdrop itself is
    // tapped.
    st->chooser = lv_obj_create(obj);
    ui_style_box(st->chooser, lv_pct(100), lv_pct(100), 0, LV_OPA_TRANSP, 0, 0, 0);
    lv_obj_add_flag(st->chooser, static_cast<lv_obj_flag_t>(LV_OBJ_FLAG_FLOATING | LV_OBJ_FLAG_HIDDEN | LV_OBJ_FLAG_CLICKABLE));
    ui_style_flex(st->chooser, LV_FLEX_FLOW_COLUMN, LV_FLEX_ALIGN_CENTER, LV_FLEX_ALIGN_CENTER, LV_FLEX_ALIGN_CENTER, 16);
    lv_obj_add_event_cb(st->chooser, btn_cb, LV_EVENT_CLICKED, nullptr);
    st->chooser_box = lv_obj_create(st->chooser);
    ui_style_box(st->chooser_box, lv_pct(50), lv_pct(80), 16, LV_OPA_COVER, pal::black, 8, 0);
    lv_obj_set_style_shadow_color(st->chooser_box, ui_rgb565(pal::online), 0);
    lv_obj_set_style_shadow_width(st->chooser_box, 20, 0);
    lv_obj_set_style_shadow_opa(st->chooser_box, LV_OPA_COVER, 0);
    ui_style_flex(st->chooser_box, LV_FLEX_FLOW_COLUMN, LV_FLEX_ALIGN_START, LV_FLEX_ALIGN_START, LV_FLEX_ALIGN_START, 8);
    lv_obj_clear_flag(st->chooser_box, LV_OBJ_FLAG_SCROLLABLE);
    lv_obj_t *head = look_box(st->chooser_box, lv_pct(100), LV_SIZE_CONTENT, LV_FLEX_FLOW_ROW);
    lv_obj_set_flex_align(head, LV_FLEX_ALIGN_SPACE_BETWEEN, LV_FLEX_ALIGN_CENTER, LV_FLEX_ALIGN_CENTER);
    white_label(head, i18n_get_text("SSID List:"));
    st->refresh = ok_button(head, "Refresh", 64);
    lv_obj_set_width(st->refresh, lv_pct(25));
    lv_obj_set_style_min_height(st->refresh, 40, 0);
    st->list = lv_list_create(st->chooser_box);
    lv_obj_set_width(st->list, lv_pct(100));
    lv_obj_set_flex_grow(st->list, 1);
    lv_obj_set_style_bg_opa(st->list, LV_OPA_TRANSP, 0);
    lv_obj_set_style_border_width(st->list, 1, 0);
    lv_obj_set_style_border_opa(st->list, 102, 0);
    // The chooser password is a text field with id F_CHOOSER_KEY, and only join uses it.
    st->chooser_key = add_row(st->chooser_box, "Password:", "");
    lv_obj_t *foot = look_box(st->chooser_box, lv_pct(100), LV_SIZE_CONTENT, LV_FLEX_FLOW_ROW);
    lv_obj_set_flex_align(foot, LV_FLEX_ALIGN_SPACE_EVENLY, LV_FLEX_ALIGN_CENTER, LV_FLEX_ALIGN_CENTER);
    st->cancel = ok_button(foot, "Cancel", 80);
    st->join = ok_button(foot, "OK", 80);
    for (lv_obj_t *b : {st->cancel, st->join}) {
        lv_obj_set_width(b, lv_pct(25));
        lv_obj_set_style_min_height(b, 40, 0);
    }
}

// Clears the global only if it still points at this state, then frees the state.
void delete_cb(lv_event_t *e)
{
    auto *st = static_cast<network_state_t *>(lv_event_get_user_data(e));
    if (network_state == st) network_state = nullptr;
    delete st;
}

void network_create(lv_obj_t *obj, view_id_t)
{
    // If allocation fails, the page is left empty and network_state unchanged.
    auto *st = new (std::nothrow) network_state_t{};
    if (!st) return;
    st->root = obj;
    network_state = st;
    lv_obj_add_event_cb(obj, delete_cb, LV_EVENT_DELETE, st);
    ui_style_box(obj, lv_pct(100), lv_pct(100), 4, LV_OPA_TRANSP, 0, 0, 0);
    ui_style_flex(obj, LV_FLEX_FLOW_COLUMN, LV_FLEX_ALIGN_START, LV_FLEX_ALIGN_START, LV_FLEX_ALIGN_START, 2);
    lv_obj_set_style_text_font(obj, app_font_get(20, false), 0);
    lv_obj_t *row = look_box(obj, lv_pct(100), 0, LV_FLEX_FLOW_ROW);
    lv_obj_set_flex_grow(row, 1);

    lv_obj_t *lan = panel(row, "LAN");
    st->lan_dhcp = check_box(lan, "Obtain an IP address automatically", false);
    // Both DHCP boxes start checked, so the address fields start disabled once update_rows runs at
    // the end.
    lv_obj_add_state(st->lan_dhcp, LV_STATE_CHECKED);
    add_address_rows(lan, st->lan_values);
    st->lan_ok = ok_button(right_row(lan), "OK", 120);

    lv_obj_t *sep = lv_obj_create(row);
    ui_style_box(sep, 1, lv_pct(100), 0, LV_OPA_COVER, 0, 0, 0);
    lv_obj_set_style_bg_color(sep, lv_palette_main(LV_PALETTE_GREY), 0);

    lv_obj_t *wl = panel(row, "Wireless LAN");
    lv_obj_t *modes = look_box(wl, lv_pct(100), LV_SIZE_CONTENT, LV_FLEX_FLOW_ROW);
    lv_obj_set_style_pad_gap(modes, 24, 0);
    lv_obj_set_flex_align(modes, LV_FLEX_ALIGN_START, LV_FLEX_ALIGN_CENTER, LV_FLEX_ALIGN_CENTER);
    st->ap_box = check_box(modes, "AP", true);
    st->sta_box = check_box(modes, "Station", true);
    lv_obj_t *spacer = lv_obj_create(modes);
    look_holder(spacer);
    lv_obj_set_height(spacer, 1);
    lv_obj_set_flex_grow(spacer, 1);
    // The scan button holds only the Wi-Fi status icon, and clicking it opens the chooser.
    st->wifi_btn = button_create(modes);
    lv_obj_set_size(st->wifi_btn, LV_SIZE_CONTENT, LV_SIZE_CONTENT);
    lv_obj_set_style_pad_hor(st->wifi_btn, 24, 0);
    lv_obj_set_style_pad_ver(st->wifi_btn, 6, 0);
    lv_obj_add_event_cb(st->wifi_btn, btn_cb, LV_EVENT_CLICKED, nullptr);
    st->wifi_img = lv_img_create(st->wifi_btn);
    set_wifi_state(st, false);
    st->stack = ui_pagestack_create(wl);
    lv_obj_set_width(st->stack, lv_pct(100));
    lv_obj_set_flex_grow(st->stack, 1);

    st->ap_page = look_box(st->stack, lv_pct(100), lv_pct(100), LV_FLEX_FLOW_COLUMN);
    lv_obj_set_style_pad_gap(st->ap_page, 8, 0);
    st->ap_ssid = add_row(st->ap_page, "SSID:", "");
    st->ap_key = add_row(st->ap_page, "Password:", "");
    lv_obj_t *ap_foot = right_row(st->ap_page);
    st->ap_ok = ok_button(ap_foot, "OK", 120);
    lv_obj_t *notes = look_box(ap_foot, 0, LV_SIZE_CONTENT, LV_FLEX_FLOW_COLUMN);
    lv_obj_set_flex_grow(notes, 1);
    st->ap_ip = white_label(notes, "IP: ");
    st->ap_url = white_label(notes, "URL: ");
    for (lv_obj_t *l : {st->ap_ip, st->ap_url}) lv_obj_set_style_text_color(l, ui_rgb565(pal::note_text), 0);

    st->sta_page = look_box(st->stack, lv_pct(100), lv_pct(100), LV_FLEX_FLOW_COLUMN);
    lv_obj_set_style_pad_all(st->sta_page, 3, 0);
    lv_obj_set_style_pad_gap(st->sta_page, 8, 0);
    lv_obj_t *ssid_row = look_box(st->sta_page, lv_pct(100), LV_SIZE_CONTENT, LV_FLEX_FLOW_ROW);
    lv_obj_set_style_pad_all(ssid_row, 4, 0);
    lv_obj_set_style_pad_gap(ssid_row, 8, 0);
    lv_obj_set_width(white_label(ssid_row, i18n_get_text("SSID:")), 160);
    st->sta_ssid = white_label(ssid_row, "");
    st->sta_dhcp = check_box(st->sta_page, "Obtain an IP address automatically", false);
    lv_obj_add_state(st->sta_dhcp, LV_STATE_CHECKED);
    add_address_rows(st->sta_page, st->sta_values);
    st->sta_ok = ok_button(right_row(st->sta_page), "OK", 120);
    // The page stack shows one of these two pages at a time, chosen by update_rows.
    ui_pagestack_add(st->stack, st->ap_page);
    ui_pagestack_add(st->stack, st->sta_page);

    for (lv_obj_t *c : {st->lan_dhcp, st->sta_dhcp}) lv_obj_add_event_cb(c, dhcp_cb, LV_EVENT_VALUE_CHANGED, nullptr);
    for (lv_obj_t *c : {st->ap_box, st->sta_box}) lv_obj_add_event_cb(c, mode_cb, LV_EVENT_CLICKED, nullptr);
    // The chooser is built after the rest, then AP mode is checked, so the page opens on the AP
    // settings until a WIFI_MODE report says otherwise.
    build_chooser(st, obj);
    lv_obj_add_state(st->ap_box, LV_STATE_CHECKED);
    update_rows(st);
}

// Each time the view is selected, the chooser is closed and the network settings are requested
// again; the answers arrive key by key in network_on_config.
void network_on_select(lv_obj_t *, int32_t)
{
    network_state_t *st = network_state;
    if (!st) return;
    show_chooser(st, false);
    proto_config_get_network();
    update_rows(st);
}

} // namespace

// Returns null while no toast is shown.
lv_obj_t *network_message_label(void) { return g_message_label; }

// Applies one reported setting. DHCP keys count as on for any value other than "off". WIFI_MODE
// selects Station only for "sta" and AP for anything else. An empty DOMAIN clears the URL.
void network_on_config(const char *key, const char *value)
{
    network_state_t *st = network_state;
    if (!st || !key || !value) return;
    static const char *const k_lan[4] = {"ETH_IP", "ETH_NETMASK", "ETH_GATEWAY", "ETH_DNS"};
    static const char *const k_sta[4] = {"WIFI_IP", "WIFI_NETMASK", "WIFI_GATEWAY", "WIFI_DNS"};
    bool known = true;
    if (std::strcmp(key, "ETH_DHCP") == 0) {
        set_checked(st->lan_dhcp, std::strcmp(value, "off") != 0);
    } else if (std::strcmp(key, "WIFI_DHCP") == 0) {
        set_checked(st->sta_dhcp, std::strcmp(value, "off") != 0);
    } else if (std::strcmp(key, "WIFI_MODE") == 0) {
        const bool sta = std::strcmp(value, "sta") == 0;
        set_checked(st->sta_box, sta);
        set_checked(st->ap_box, !sta);
    } else if (std::strcmp(key, "AP_SSID") == 0) {
        lv_label_set_text(st->ap_ssid, value);
    } else if (std::strcmp(key, "STA_SSID") == 0) {
        lv_label_set_text(st->sta_ssid, value);
    } else if (std::strcmp(key, "WIFI_STATE") == 0) {
        set_wifi_state(st, std::strcmp(value, "up") == 0);
    } else if (std::strcmp(key, "APIP") == 0) {
        lv_label_set_text_fmt(st->ap_ip, "IP: %s", value);
    } else if (std::strcmp(key, "DOMAIN") == 0) {
        if (*value)
            lv_label_set_text_fmt(st->ap_url, "URL: http://%s/", value);
        else
            lv_label_set_text(st->ap_url, "URL: ");
    } else {
        // Passwords ("AP_KEY", "STA_KEY") are never shown.
        known = false;
        // An address key fills the field at the same position in whichever set it names, without
        // checking the text.
        for (int i = 0; i < 4; ++i) {
            lv_obj_t *field = std::strcmp(key, k_lan[i]) == 0   ? st->lan_values[i]
                              : std::strcmp(key, k_sta[i]) == 0 ? st->sta_values[i]
                                                                : nullptr;
            if (!field) continue;
            lv_label_set_text(field, value);
            known = true;
        }
    }
    // Unknown keys change nothing. Once a known key arrives, the three text fields are made
    // clickable, so they cannot be edited before the console has answered.
    if (!known) return;
    for (lv_obj_t *v : {st->ap_ssid, st->ap_key, st->chooser_key}) lv_obj_add_flag(v, LV_OBJ_FLAG_CLICKABLE);
    update_rows(st);
}

void network_on_ssid_list(const char *names, int count)
{
    network_state_t *st = network_state;
    if (!st || !names) return;
    const char *p = names;
    // names holds count strings back to back, each ended by a NUL; with count 2, "home", NUL,
    // "lab", NUL adds "home" then "lab". The list is not cleared here, since the Refresh button
    // clears it before each scan.
    for (int i = 0; i < count; ++i, p += std::strlen(p) + 1) {
        lv_obj_t *b = lv_list_add_btn(st->list, nullptr, p);
        lv_obj_set_style_pad_ver(b, 8, 0);
        lv_obj_add_flag(b, LV_OBJ_FLAG_CHECKABLE);
        look_fill(b, pal::ssid_entry);
        look_fill(b, pal::ssid_checked, LV_STATE_CHECKED);
        lv_obj_set_style_text_color(b, ui_rgb565(pal::white), 0);
        lv_obj_add_event_cb(b, ssid_cb, LV_EVENT_CLICKED, nullptr);
    }
}

void network_show_saved()
{
    // The toast is shown only while the network page exists.
    if (network_state) network_toast(i18n_get_text("Configuration saved!\nTake effect after reboot!"), UI_TOAST_OK);
}

// Registers the page. It has no parameter handler, and it refreshes its settings from on_select
// rather than on_enter.
const view_desc_t network_view = {
    .id = VIEW_NETWORK,
    .name = "network",
    .create = network_create,
    .on_leave = ui_noop,
    .on_enter = ui_noop,
    .on_select = network_on_select,
};
