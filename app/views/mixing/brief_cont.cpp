// brief_cont: the channel overview container. A tab per fader layer, then
// "FADER", "MEDIA" and "SYSTEM", the logo, the link icon, and the pages.
#include <cstdlib>
#include <new>

#include "shell/app.h"
#include "views/screens.h"
#include "widgets/button.h"
#include "shell/discover_dialog.h"
#include "base/i18n.h"
#include "protocol/link.h"
#include "views/editors/editors.h"
#include "views/mixing/mixing.h"
#include "resdisk.h"
#include "resdisk_lvgl.h"
#include "protocol/strip.h"
#include "protocol/panel.h"
#include "views/mixing/nav.h"
#include "shell/view.h"

// Builds the overview container: a row of tab buttons, an optional logo, a link-status box, and
// below them a view container that hosts the pages in k_pages. There is one tab per fader layer
// from strip_layer_count, followed by the entries of k_extra_tabs. brief_cont_create allocates a
// brief_cont_state_t and publishes it through brief_cont_state, and delete_cb frees it when the
// root object is deleted; the helpers that read the pointer do nothing when it is null. Tab
// presses reach tab_cb through the button group, which switches ui_current_layer or the hosted
// page.
int ui_current_layer;
brief_cont_state_t *brief_cont_state;

namespace {

// Pages the inner view container is created with; the count 4 passed to view_container_create in
// brief_cont_create must match this array's length.
constexpr view_id_t k_pages[] = {VIEW_BRIEF_CHANNEL, VIEW_BRIEF_FADER, VIEW_PLAYER, VIEW_SETTING};
// The tabs after the layer tabs: their texts (English) and pages.
constexpr struct {
    const char *text;
    view_id_t page;
} k_extra_tabs[BRIEF_EXTRA_TABS] = {
    {"FADER", VIEW_BRIEF_FADER},
    {"MEDIA", VIEW_PLAYER},
    {"SYSTEM", VIEW_SETTING},
};
// Colours in 16-bit form: the two icon tints go through ui_rgb565 in set_icon, while the box
// background is passed to ui_style_box as it is.
constexpr uint16_t k_link_box_bg = 0x1106;
constexpr uint16_t k_link_online = 0x57EF, k_link_offline = 0xF800;

// Swaps the icon image and tints it at full opacity, so the colour as well as the picture tells
// online from offline.
void set_icon(lv_obj_t *img, bool online)
{
    lv_img_set_src(img, res_path(online ? "res/setting/png_icon_wifi_conn.png" : "res/setting/png_icon_wifi_disconn.png"));
    lv_obj_set_style_img_recolor(img, ui_rgb565(online ? k_link_online : k_link_offline), 0);
    lv_obj_set_style_img_recolor_opa(img, LV_OPA_COVER, 0);
}

// Runs on LV_EVENT_DELETE of the root. The global is cleared only while it still points at this
// state, so deleting an older container cannot drop a newer one's pointer.
void delete_cb(lv_event_t *e)
{
    auto *st = static_cast<brief_cont_state_t *>(lv_event_get_user_data(e));
    if (brief_cont_state == st) brief_cont_state = nullptr;
    ui_btngroup_free(st->group);
    delete[] st->tabs;
    delete st;
}

// Finds the pressed tab by linear search over st->tabs. An index below the layer count picks a
// layer; any higher index picks k_extra_tabs[i - layers]. With 4 layers, i = 5 gives
// k_extra_tabs[1], the MEDIA entry, shown as VIEW_PLAYER.
void tab_cb(ui_btngroup_t *group, lv_obj_t *tab)
{
    auto *st = static_cast<brief_cont_state_t *>(ui_btngroup_get_user_data(group));
    uint32_t i = 0;
    while (i < st->tab_count && st->tabs[i] != tab) ++i;
    if (i >= st->tab_count) return;
    const int layers = strip_layer_count();
    if (static_cast<int>(i) >= layers)
        view_host_show(st->root, 0, k_extra_tabs[i - layers].page, 0);
    else {
        // Only a real layer change touches the surface, and surface_layer follows it only when
        // strip_layer_on_surface allows; LEDs and faders are then redrawn for that layer.
        if (static_cast<int>(i) != ui_current_layer) {
            ui_current_layer = static_cast<int>(i);
            if (strip_layer_on_surface(ui_current_layer)) {
                surface_layer = ui_current_layer;
                surface_leds_refresh_all();
                surface_faders_refresh();
            }
        }
        // Every layer tab, changed or not, shows the channel page with argument -1.
        view_host_show(st->root, 0, VIEW_BRIEF_CHANNEL, -1);
    }
}

void link_icon_cb(lv_event_t *)
{
    surface_goto_strip(0);
    discover_open_dialog();
}

// On allocation failure it returns before touching obj, leaving the view empty and
// brief_cont_state unchanged.
void brief_cont_create(lv_obj_t *obj, view_id_t)
{
    auto *st = new (std::nothrow) brief_cont_state_t{};
    if (!st) return;
    const int layers = strip_layer_count();
    st->tab_count = static_cast<uint32_t>(layers + BRIEF_EXTRA_TABS);
    st->tabs = new (std::nothrow) lv_obj_t *[st->tab_count];
    if (!st->tabs) {
        delete st;
        return;
    }
    st->root = obj;
    // Published before the delete hook is registered; delete_cb undoes both the pointer and the
    // allocations.
    brief_cont_state = st;
    lv_obj_add_event_cb(obj, delete_cb, LV_EVENT_DELETE, st);
    ui_style_box(obj, lv_pct(100), lv_pct(100), 0, LV_OPA_TRANSP, 0, 0, 0);
    ui_style_flex(obj, LV_FLEX_FLOW_COLUMN, LV_FLEX_ALIGN_START, LV_FLEX_ALIGN_START, LV_FLEX_ALIGN_START, 4);

    lv_obj_t *row = lv_obj_create(obj);
    ui_style_box(row, lv_pct(100), 48, 0, LV_OPA_TRANSP, 0, 0, 0);
    ui_style_flex(row, LV_FLEX_FLOW_ROW, LV_FLEX_ALIGN_START, LV_FLEX_ALIGN_CENTER, LV_FLEX_ALIGN_CENTER, 4);
    lv_obj_clear_flag(row, LV_OBJ_FLAG_SCROLLABLE);
    lv_obj_set_style_text_font(row, app_font_get(20, false), 0);
    for (uint32_t i = 0; i < st->tab_count; ++i) {
        lv_obj_t *b = button_create(row);
        lv_obj_set_height(b, lv_pct(100));
        lv_obj_set_flex_grow(b, 1);
        lv_obj_clear_flag(b, LV_OBJ_FLAG_SCROLLABLE);
        // k is negative for layer tabs; for the others it indexes k_extra_tabs, whose English text
        // is translated through i18n_get_text.
        const int k = static_cast<int>(i) - layers;
        button_set_text(b, k < 0 ? strip_layer_name(static_cast<int>(i)) : i18n_get_text(k_extra_tabs[k].text));
        st->tabs[i] = b;
    }
    const char *splash = app_splash_enabled_text();
    // strtol with base 0 accepts decimal, 0x-prefixed hex or octal text; any nonzero value adds
    // the logo between the tabs and the link box.
    if (splash && std::strtol(splash, nullptr, 0) != 0) {
        lv_obj_t *logo = lv_img_create(row);
        lv_img_set_src(logo, &res_logo_img);
    }
    st->link_box = lv_obj_create(row);
    ui_style_box(st->link_box, LV_SIZE_CONTENT, lv_pct(100), 0, LV_OPA_COVER, k_link_box_bg, 4, 0);
    lv_obj_set_style_pad_hor(st->link_box, 8, 0);
    ui_style_flex(st->link_box, LV_FLEX_FLOW_ROW, LV_FLEX_ALIGN_CENTER, LV_FLEX_ALIGN_CENTER, LV_FLEX_ALIGN_CENTER, 0);
    lv_obj_clear_flag(st->link_box, LV_OBJ_FLAG_SCROLLABLE);
    st->link_icon = lv_img_create(st->link_box);
    // The icon starts from the current link_online value; later changes arrive through
    // brief_cont_set_link_icon.
    set_icon(st->link_icon, link_online);

    lv_obj_t *cont = view_container_create(obj, k_pages, 4);
    lv_obj_set_width(cont, lv_pct(100));
    lv_obj_set_flex_grow(cont, 1);
    view_host_set_slots(obj, &cont, 1);
    // The channel page is shown first, with argument 0, to match tab 0 being selected below.
    view_host_show(obj, 0, VIEW_BRIEF_CHANNEL, 0);

    st->group = ui_btngroup_create(st->tabs, st->tab_count);
    // If the group cannot be created, the tabs stay on screen but no press reaches tab_cb, and
    // brief_cont_on_select returns early.
    if (st->group) {
        ui_btngroup_select(st->group, st->tabs[0]);
        ui_btngroup_set_user_data(st->group, st);
        ui_btngroup_set_callback(st->group, tab_cb);
    }
    lv_obj_add_flag(st->link_box, LV_OBJ_FLAG_CLICKABLE);
    // The captureless lambda converts to an LVGL event callback; only a short click opens the
    // dialog.
    lv_obj_add_event_cb(
        st->link_box, [](lv_event_t *e) { link_icon_cb(e); }, LV_EVENT_SHORT_CLICKED, nullptr);
}

void brief_cont_on_enter(lv_obj_t *)
{
    edit_input_stop_rta();
    edit_output_stop_rta();
}

// A tab value that names an extra tab selects that tab; anything else highlights the tab of
// ui_current_layer. With 4 layers and 7 tabs, 5 selects tab 5, while 2 or 9 select the current
// layer's tab.
void brief_cont_on_select(lv_obj_t *, int32_t tab)
{
    brief_cont_state_t *st = brief_cont_state;
    if (!st || !st->group) return;
    if (tab >= strip_layer_count() && tab < static_cast<int32_t>(st->tab_count))
        ui_btngroup_select(st->group, st->tabs[tab]);
    else if (ui_current_layer >= 0 && ui_current_layer < strip_layer_count())
        ui_btngroup_select(st->group, st->tabs[ui_current_layer]);
}

} // namespace

// Turns an extra-tab value into a tab index by adding the layer count, which is the numbering
// brief_cont_on_select expects.
int32_t brief_cont_tab(brief_tab_t tab) { return strip_layer_count() + tab; }

// Shows a page in the single slot of the live container; returns nullptr when no container exists.
lv_obj_t *brief_cont_show(view_id_t id, int32_t arg)
{
    return brief_cont_state ? view_host_show(brief_cont_state->root, 0, id, arg) : nullptr;
}

void brief_cont_set_link_icon(bool online)
{
    if (brief_cont_state && brief_cont_state->link_icon) set_icon(brief_cont_state->link_icon, online);
}

// Each forwarder hands container_forward a lambda that picks one handler from a view descriptor,
// along with the event's own arguments.
void brief_cont_fwd_key(lv_obj_t *obj, uint16_t key)
{
    container_forward(
        obj, [](const view_desc_t *d) { return d->on_key; }, key);
}

void brief_cont_fwd_step(lv_obj_t *obj, uint16_t encoder, int16_t delta)
{
    container_forward(
        obj, [](const view_desc_t *d) { return d->on_step; }, encoder, delta);
}

void brief_cont_fwd_param_changed(lv_obj_t *obj, uint16_t id, uint16_t value, uint8_t flag)
{
    container_forward(
        obj, [](const view_desc_t *d) { return d->on_param_changed; }, id, value, flag);
}

void brief_cont_fwd_name_changed(lv_obj_t *obj, uint8_t index, const char *text)
{
    container_forward(
        obj, [](const view_desc_t *d) { return d->on_name_changed; }, index, text);
}

void brief_cont_fwd_scene_name(lv_obj_t *obj, uint8_t index, const char *text)
{
    container_forward(
        obj, [](const view_desc_t *d) { return d->on_scene_name; }, index, text);
}

// on_leave and reserved are explicit no-ops.
const view_desc_t brief_cont_view = {
    .id = VIEW_BRIEF_CONT,
    .name = "brief_cont",
    .create = brief_cont_create,
    .on_leave = ui_noop,
    .on_enter = brief_cont_on_enter,
    .on_select = brief_cont_on_select,
    .on_key = brief_cont_fwd_key,
    .on_step = brief_cont_fwd_step,
    .reserved = ui_noop,
    .on_param_changed = brief_cont_fwd_param_changed,
    .on_name_changed = brief_cont_fwd_name_changed,
    .on_scene_name = brief_cont_fwd_scene_name,
};
