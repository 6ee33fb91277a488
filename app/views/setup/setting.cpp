// setting: the settings frame. Tabs on the left, the tab's page on the
// right; every view slot goes on to the page shown.
#include "views/setup/setting.h"

#include <new>

#include "shell/app.h"
#include "views/screens.h"
#include "protocol/edition.h"
#include "base/i18n.h"
#include "widgets/looks.h"
#include "views/mixing/mixing.h"
#include "widgets/palette.h"
#include "protocol/panel.h"
#include "shell/view.h"
#include "widgets/widget.h"

setting_state_t *setting_state;

namespace {

// Caps the edition's tab count at SETTING_MAX_TABS so the state arrays cannot overrun. For
// example, 10 rows give 8 tabs, and the rest are never read.
uint32_t tab_count() { return g_edition.setting_tab_count < SETTING_MAX_TABS ? g_edition.setting_tab_count : SETTING_MAX_TABS; }

// Indexes the edition table directly. Callers keep i below the clamped count.
const setting_tab_t &row(uint32_t i) { return g_edition.setting_tabs[i]; }

// The factory tab is the row of the factory page.
bool is_factory_row(uint32_t i) { return row(i).view_id == view_id_by_name("factory_mode"); }

void setting_on_delete(lv_event_t *e)
{
    auto *st = static_cast<setting_state_t *>(lv_event_get_user_data(e));
    if (setting_state == st) setting_state = nullptr;
    ui_btngroup_free(st->group);
    delete st;
}

// A one-pixel line, full height when vertical and full width otherwise. It is used between tabs
// and between the two columns.
lv_obj_t *rule(lv_obj_t *parent, bool vertical)
{
    lv_obj_t *l = lv_obj_create(parent);
    ui_style_box(l, vertical ? 1 : lv_pct(100), vertical ? lv_pct(100) : 1, 0, LV_OPA_COVER, pal::setting_rule, 0, 0);
    lv_obj_clear_flag(l, LV_OBJ_FLAG_CLICKABLE | LV_OBJ_FLAG_SCROLLABLE);
    return l;
}

// A null title shows as empty. The title bar is shown only when the title's first character is
// non-zero, so tabs without a title hide the bar.
void show_tab(setting_state_t *st, uint32_t i)
{
    const char *title = st->titles[i] ? st->titles[i] : "";
    lv_label_set_text(st->title, title);
    view_container_switch(st->cont, st->ids[i], 0);
    widget_show(st->title_bar, *title);
}

// Returns tab_count as "not found", which also covers a null tab.
uint32_t index_of(const setting_state_t *st, const lv_obj_t *tab)
{
    for (uint32_t i = 0; i < st->tab_count; ++i)
        if (st->tabs[i] == tab) return i;
    return st->tab_count;
}

void setting_tab_cb(ui_btngroup_t *group, lv_obj_t *tab)
{
    auto *st = static_cast<setting_state_t *>(ui_btngroup_get_user_data(group));
    if (!st) return;
    const uint32_t i = index_of(st, tab);
    if (i < st->tab_count) show_tab(st, i);
}

// Tapping the heading only refreshes the surface LEDs.
void setting_back_cb(lv_event_t *) { surface_leds_refresh_all(); }

// Clears the heading and retranslates the tab labels and titles. A row without a label shows
// "UNDEF" both as its label and as its title; a labelled row without a title gets an empty title.
// The visible title label is updated only when a tab is selected.
void setting_translate(setting_state_t *st)
{
    lv_label_set_text(st->heading, "");
    for (uint32_t i = 0; i < st->tab_count; ++i) {
        const setting_tab_t &r = row(i);
        lv_label_set_text(st->tab_labels[i], i18n_get_text(r.label ? r.label : "UNDEF"));
        st->titles[i] = i18n_get_text(r.label ? (r.title ? r.title : "") : "UNDEF");
    }
    lv_obj_t *sel = st->group ? ui_btngroup_selected(st->group) : nullptr;
    const uint32_t i = index_of(st, sel);
    if (i < st->tab_count) lv_label_set_text(st->title, st->titles[i]);
}

// The container is given every tab's view id. view_host_set_slots registers it as the only slot,
// and the forwarding hooks in setting_view reach it through that slot. The button group is built
// after all tabs exist.
void setting_create(lv_obj_t *obj, view_id_t)
{
    auto *st = new (std::nothrow) setting_state_t{};
    if (!st) return;
    st->root = obj;
    st->tab_count = tab_count();
    setting_state = st;
    lv_obj_add_event_cb(obj, setting_on_delete, LV_EVENT_DELETE, st);
    ui_style_box(obj, lv_pct(100), lv_pct(100), 4, LV_OPA_COVER, pal::setting_bg, 0, 0);
    ui_style_flex(obj, LV_FLEX_FLOW_ROW, LV_FLEX_ALIGN_START, LV_FLEX_ALIGN_START, LV_FLEX_ALIGN_START, 0);
    lv_obj_set_style_text_font(obj, app_font_get(20, false), 0);
    lv_obj_set_style_text_color(obj, lv_color_white(), 0);
    lv_obj_clear_flag(obj, LV_OBJ_FLAG_SCROLLABLE);

    lv_obj_t *left = lv_obj_create(obj);
    ui_style_box(left, 220, lv_pct(100), 0, LV_OPA_TRANSP, 0, 0, 0);
    ui_style_flex(left, LV_FLEX_FLOW_COLUMN, LV_FLEX_ALIGN_START, LV_FLEX_ALIGN_START, LV_FLEX_ALIGN_START, 0);
    lv_obj_clear_flag(left, LV_OBJ_FLAG_CLICKABLE | LV_OBJ_FLAG_SCROLLABLE);

    st->heading_row = lv_obj_create(left);
    ui_style_box(st->heading_row, lv_pct(100), 56, 0, LV_OPA_TRANSP, 0, 0, 0);
    ui_style_flex(st->heading_row, LV_FLEX_FLOW_ROW, LV_FLEX_ALIGN_CENTER, LV_FLEX_ALIGN_CENTER, LV_FLEX_ALIGN_CENTER, 8);
    lv_obj_clear_flag(st->heading_row, LV_OBJ_FLAG_SCROLLABLE);
    lv_obj_add_flag(st->heading_row, LV_OBJ_FLAG_CLICKABLE);
    lv_obj_add_event_cb(st->heading_row, setting_back_cb, LV_EVENT_SHORT_CLICKED, nullptr);
    st->heading = lv_label_create(st->heading_row);
    look_white_text(st->heading);
    lv_label_set_text(st->heading, i18n_get_text("Setting"));
    rule(left, false);

    for (uint32_t i = 0; i < st->tab_count; ++i) {
        const setting_tab_t &r = row(i);
        lv_obj_t *b = lv_obj_create(left);
        ui_style_box(b, lv_pct(100), 64, 0, LV_OPA_TRANSP, 0, 0, 0);
        lv_obj_set_style_bg_opa(b, LV_OPA_COVER, LV_STATE_CHECKED);
        lv_obj_set_style_bg_color(b, ui_rgb565(pal::setting_tab_on), LV_STATE_CHECKED);
        ui_style_flex(b, LV_FLEX_FLOW_ROW, LV_FLEX_ALIGN_CENTER, LV_FLEX_ALIGN_CENTER, LV_FLEX_ALIGN_CENTER, 8);
        lv_obj_clear_flag(b, LV_OBJ_FLAG_SCROLLABLE);
        if (r.icon) lv_img_set_src(lv_img_create(b), r.icon);
        st->tab_labels[i] = lv_label_create(b);
        look_white_text(st->tab_labels[i]);
        lv_label_set_text(st->tab_labels[i], i18n_get_text(r.label ? r.label : "UNDEF"));
        if (r.sub_label) {
            lv_obj_t *sub = lv_label_create(b);
            look_white_text(sub);
            lv_label_set_text(sub, i18n_get_text(r.sub_label));
        }
        st->tabs[i] = b;
        st->tab_lines[i] = rule(left, false);
        st->ids[i] = r.view_id;
        st->titles[i] = i18n_get_text(r.title ? r.title : "");
        // The factory tab and its rule start hidden. setting_on_enter shows them when
        // factory_mode_flag is set, and nothing here hides them again.
        if (is_factory_row(i)) {
            lv_obj_add_flag(b, LV_OBJ_FLAG_HIDDEN);
            lv_obj_add_flag(st->tab_lines[i], LV_OBJ_FLAG_HIDDEN);
        }
    }
    rule(obj, true);

    lv_obj_t *right = lv_obj_create(obj);
    ui_style_box(right, -1, lv_pct(100), 0, LV_OPA_TRANSP, 0, 0, 0);
    ui_style_flex(right, LV_FLEX_FLOW_COLUMN, LV_FLEX_ALIGN_START, LV_FLEX_ALIGN_START, LV_FLEX_ALIGN_START, 0);
    lv_obj_clear_flag(right, LV_OBJ_FLAG_CLICKABLE | LV_OBJ_FLAG_SCROLLABLE);
    st->title_bar = lv_obj_create(right);
    ui_style_box(st->title_bar, lv_pct(100), LV_SIZE_CONTENT, 0, LV_OPA_TRANSP, 0, 0, 0);
    lv_obj_set_style_min_height(st->title_bar, 48, 0);
    lv_obj_clear_flag(st->title_bar, LV_OBJ_FLAG_CLICKABLE | LV_OBJ_FLAG_SCROLLABLE);
    st->title = lv_label_create(st->title_bar);
    look_white_text(st->title);
    lv_obj_set_style_text_font(st->title, app_font_get(24, false), 0);
    // This is a placeholder; show_tab replaces it on enter.
    lv_label_set_text(st->title, "Title");
    lv_obj_center(st->title);

    lv_obj_t *content = lv_obj_create(right);
    ui_style_box(content, lv_pct(100), -1, 0, LV_OPA_TRANSP, 0, 0, 0);
    lv_obj_clear_flag(content, LV_OBJ_FLAG_CLICKABLE | LV_OBJ_FLAG_SCROLLABLE);
    st->cont = view_container_create(content, st->ids, st->tab_count);
    view_host_set_slots(obj, &st->cont, 1);

    st->group = ui_btngroup_create(st->tabs, st->tab_count);
    if (st->group) {
        ui_btngroup_set_user_data(st->group, st);
        ui_btngroup_set_callback(st->group, setting_tab_cb);
    }
}

// The hook is passed on to the current view first. With no tabs the function stops there.
// Otherwise the previous selection is kept, or the first tab is picked, and the tab is shown
// again, which switches the container.
void setting_on_enter(lv_obj_t *obj)
{
    container_forward(obj, [](const view_desc_t *d) { return d->on_enter; });
    setting_state_t *st = setting_state;
    if (!st || st->tab_count == 0) return;
    setting_translate(st);
    lv_obj_t *sel = st->group ? ui_btngroup_selected(st->group) : nullptr;
    uint32_t i = index_of(st, sel);
    if (i >= st->tab_count) i = 0;
    if (st->group) ui_btngroup_select(st->group, st->tabs[i]);
    show_tab(st, i);
    if (!factory_mode_flag) return;
    for (uint32_t k = 0; k < st->tab_count; ++k) {
        if (!is_factory_row(k)) continue;
        lv_obj_clear_flag(st->tabs[k], LV_OBJ_FLAG_HIDDEN);
        lv_obj_clear_flag(st->tab_lines[k], LV_OBJ_FLAG_HIDDEN);
    }
}

// Only passes the leave hook on to the container's current view.
void setting_on_leave(lv_obj_t *obj)
{
    container_forward(obj, [](const view_desc_t *d) { return d->on_leave; });
}

// Passes the select hook and its argument on to the current view.
void setting_on_select(lv_obj_t *obj, int32_t arg)
{
    container_forward(
        obj, [](const view_desc_t *d) { return d->on_select; }, arg);
}

} // namespace

// Steps, parameter changes and name changes are passed on to the container by the brief_cont_fwd
// helpers.
const view_desc_t setting_view = {
    .id = VIEW_SETTING,
    .name = "setting",
    .create = setting_create,
    .on_leave = setting_on_leave,
    .on_enter = setting_on_enter,
    .on_select = setting_on_select,
    .on_key = ui_noop,
    .on_step = brief_cont_fwd_step,
    .reserved = ui_noop,
    .on_param_changed = brief_cont_fwd_param_changed,
    .on_name_changed = brief_cont_fwd_name_changed,
    .on_scene_name = brief_cont_fwd_scene_name,
};
