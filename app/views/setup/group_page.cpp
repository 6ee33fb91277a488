// The frame the mute-group and phantom-group pages share: group buttons with
// their switches, sections of channel buttons in grids, the "all" buttons,
// and the refresh from the store.
#include <algorithm>
#include <initializer_list>
#include <new>

#include "shell/app.h"
#include "widgets/button.h"
#include "protocol/edition.h"
#include "base/i18n.h"
#include "protocol/param_store.h"
#include "widgets/looks.h"
#include "widgets/palette.h"
#include "views/setup/routing_pages.h"
#include "protocol/strip.h"
#include "widgets/widget.h"

namespace {

// 52 is a channel button's height at build; 72 caps the fitted height.
constexpr int k_max_button_h = 52, k_fit_button_h = 72;

int strip_of(lv_obj_t *b, int *type)
{
    // Reads back the user data that build_section packed: type in bits 0..7, index in bits 8..15.
    // Example: 0x0503 gives type 3, index 5.
    const auto v = reinterpret_cast<uintptr_t>(lv_obj_get_user_data(b));
    *type = static_cast<int>(v & 0xFF);
    return static_cast<int>((v >> 8) & 0xFF);
}

void set_checked(lv_obj_t *o, bool on)
{
    if (on)
        lv_obj_add_state(o, LV_STATE_CHECKED);
    else
        lv_obj_clear_state(o, LV_STATE_CHECKED);
}

lv_obj_t *setup_button(lv_obj_t *parent, const char *text)
{
    lv_obj_t *b = flatbutton_create(parent);
    look_fill(b, pal::setup_button);
    button_set_text(b, i18n_get_text(text));
    return b;
}

// The tallest channel row that keeps the whole column inside the page: the
// 32-channel grids have eight rows, which the area under the navigation bar
// cannot give 52 pixels each.
int fitting_row_height(const group_page_t *p)
{
    // The page's single column is the root's first child.
    lv_obj_t *col = lv_obj_get_child(p->root, 0);
    if (!col) return k_max_button_h;
    lv_obj_update_layout(col);
    const int n = static_cast<int>(lv_obj_get_child_cnt(col));
    // Starts from the column's content height, less the gaps between its children.
    int left = lv_obj_get_content_height(col) - lv_obj_get_style_pad_row(col, 0) * std::max(0, n - 1);
    for (int i = 0; i < n; ++i) {
        lv_obj_t *c = lv_obj_get_child(col, i);
        bool grid = false;
        for (int s = 0; s < p->section_count; ++s) grid |= p->sections[s].grid == c;
        // Every child that is not a channel grid keeps its own height, which is taken off.
        if (!grid) left -= lv_obj_get_height(c);
    }
    int rows = 0;
    for (int s = 0; s < p->section_count; ++s) {
        const group_section_t &sec = p->sections[s];
        if (!sec.grid) continue;
        rows += sec.rows;
        // Each grid's own row gaps are taken off too. Example: 300 px left for one 8-row grid with
        // 4 px gaps gives 300 - 28 = 272, then 272 / 8 = 34 px per row.
        left -= lv_obj_get_style_pad_row(sec.grid, 0) * std::max(0, sec.rows - 1);
    }
    // Never below 1 px. With no grid rows, the build height is kept.
    return rows > 0 ? std::max(1, left / rows) : k_max_button_h;
}

// Debounced layout pass that runs once, then deletes itself and clears layout_timer.
void layout_timer_cb(lv_timer_t *t)
{
    auto *p = static_cast<group_page_t *>(t->user_data);
    const int fit = fitting_row_height(p);
    for (int s = 0; s < p->section_count; ++s) {
        const group_section_t &sec = p->sections[s];
        lv_obj_t *first = nullptr;
        for (int i = 0; i < sec.count && !first; ++i)
            if (!lv_obj_has_flag(sec.buttons[i], LV_OBJ_FLAG_HIDDEN)) first = sec.buttons[i];
        if (!first) continue;
        // The smallest of 80% of the first shown button's width, 72, and the fitting height.
        // Example: width 60 and fit 34 give min(48, 72, 34) = 34.
        const lv_coord_t h = static_cast<lv_coord_t>(std::min({lv_obj_get_width(first) * 8 / 10, k_fit_button_h, fit}));
        for (int i = 0; i < sec.count; ++i) lv_obj_set_height(sec.buttons[i], h);
    }
    lv_timer_del(t);
    p->layout_timer = nullptr;
}

void grid_size_cb(lv_event_t *e)
{
    auto *p = static_cast<group_page_t *>(lv_event_get_user_data(e));
    // A pending timer is restarted rather than doubled, so a burst of size events gives one
    // relayout 50 ms after the last.
    if (p->layout_timer)
        lv_timer_reset(p->layout_timer);
    else
        p->layout_timer = lv_timer_create(layout_timer_cb, 50, p);
}

void refresh_timer_cb(lv_timer_t *t)
{
    auto *p = static_cast<group_page_t *>(t->user_data);
    // refresh_timer is cleared before refreshing, so group_page_refresh_later called during the
    // refresh starts a fresh timer.
    lv_timer_del(t);
    p->refresh_timer = nullptr;
    group_page_refresh(p);
}

void group_cb(ui_btngroup_t *g, lv_obj_t *obj)
{
    auto *p = static_cast<group_page_t *>(ui_btngroup_get_user_data(g));
    // selected becomes the index of the clicked group button; an object not in the list leaves it
    // as it was.
    for (int i = 0; i < p->groups; ++i)
        if (p->group_btns[i] == obj) p->selected = i;
    group_page_show_group(p, p->selected);
}

void switch_cb(lv_event_t *e)
{
    auto *p = static_cast<group_page_t *>(lv_event_get_user_data(e));
    lv_obj_t *t = lv_event_get_current_target(e);
    for (int i = 0; i < p->groups; ++i)
        if (p->switch_btns[i] == t) p->ops->switch_clicked(p, i, lv_obj_has_state(t, LV_STATE_CHECKED));
}

void all_cb(lv_event_t *e)
{
    auto *p = static_cast<group_page_t *>(lv_event_get_user_data(e));
    const bool on = lv_event_get_current_target(e) == p->all_on;
    // Without a chosen group there is nothing to fill.
    if (p->selected < 0) return;
    // Every button of every section, hidden ones included, joins or leaves the selected group.
    for (int s = 0; s < p->section_count; ++s) {
        const group_section_t &sec = p->sections[s];
        for (int i = 0; i < sec.count; ++i) {
            int type = 0;
            const int index = strip_of(sec.buttons[i], &type);
            p->ops->member_set(p->selected, type, index, on);
            set_checked(sec.buttons[i], on);
        }
    }
}

void channel_cb(lv_event_t *e)
{
    auto *p = static_cast<group_page_t *>(lv_event_get_user_data(e));
    lv_obj_t *b = lv_event_get_current_target(e);
    // With no group chosen, the click is undone.
    if (p->selected < 0) {
        set_checked(b, false);
        return;
    }
    int type = 0;
    const int index = strip_of(b, &type);
    p->ops->member_set(p->selected, type, index, lv_obj_has_state(b, LV_STATE_CHECKED));
}

void build_section(group_page_t *p, lv_obj_t *parent, const group_page_entry_t *entries, int n, int cols, int scheme)
{
    // The caller keeps section_count under GROUP_PAGE_MAX_SECTIONS.
    group_section_t &sec = p->sections[p->section_count++];
    // At least one slot, so n of 0 still gets an array.
    sec.buttons = new (std::nothrow) lv_obj_t *[static_cast<size_t>(n > 0 ? n : 1)];
    int shown = 0;
    for (int i = 0; i < n; ++i) shown += !strip_is_hidden(entries[i].type, entries[i].index);
    // Rows count shown strips only: 13 shown in 6 columns make 3 rows.
    const int rows = std::max(1, (shown + cols - 1) / cols);
    sec.rows = rows;
    sec.col_dsc = new (std::nothrow) lv_coord_t[static_cast<size_t>(cols + 1)];
    sec.row_dsc = new (std::nothrow) lv_coord_t[static_cast<size_t>(rows + 1)];
    // If any allocation fails, no buttons are made. Any arrays that were made are freed by
    // group_page_free.
    if (!sec.buttons || !sec.col_dsc || !sec.row_dsc) return;
    // Equal-width columns and content-sized rows, each list ended by LV_GRID_TEMPLATE_LAST.
    for (int c = 0; c < cols; ++c) sec.col_dsc[c] = LV_GRID_FR(1);
    sec.col_dsc[cols] = LV_GRID_TEMPLATE_LAST;
    for (int r = 0; r < rows; ++r) sec.row_dsc[r] = LV_GRID_CONTENT;
    sec.row_dsc[rows] = LV_GRID_TEMPLATE_LAST;
    sec.grid = lv_obj_create(parent);
    ui_style_box(sec.grid, lv_pct(100), LV_SIZE_CONTENT, 0, LV_OPA_TRANSP, 0, 0, 0);
    lv_obj_clear_flag(sec.grid, LV_OBJ_FLAG_SCROLLABLE);
    lv_obj_set_grid_dsc_array(sec.grid, sec.col_dsc, sec.row_dsc);
    lv_obj_set_style_pad_row(sec.grid, 4, 0);
    lv_obj_set_style_pad_column(sec.grid, 4, 0);
    lv_obj_add_event_cb(sec.grid, grid_size_cb, LV_EVENT_SIZE_CHANGED, p);
    int cell = 0;
    char nb[STRIP_NAME_SIZE];
    for (int i = 0; i < n; ++i) {
        const group_page_entry_t &en = entries[i];
        lv_obj_t *b = flatbutton_create(sec.grid);
        look_fill(b, pal::setup_button);
        lv_obj_set_style_border_color(b, ui_rgb565(pal::setup_button), 0);
        lv_obj_set_style_border_width(b, 1, 0);
        lv_obj_set_style_max_height(b, k_max_button_h, 0);
        lv_obj_set_height(b, k_max_button_h);
        flatbutton_set_scheme(b, scheme);
        lv_obj_add_flag(b, LV_OBJ_FLAG_CHECKABLE);
        button_set_text(b, strip_name_to(en.type, en.index, nb, sizeof nb));
        // A long name scrolls round inside the button.
        if (lv_obj_t *label = button_state(b)->label) {
            lv_obj_set_width(label, lv_pct(100));
            lv_label_set_long_mode(label, LV_LABEL_LONG_SCROLL_CIRCULAR);
        }
        // Type in the low byte and index shifted up by 8, read back by strip_of.
        lv_obj_set_user_data(b, reinterpret_cast<void *>(static_cast<uintptr_t>(en.type | en.index << 8)));
        lv_obj_add_event_cb(b, channel_cb, LV_EVENT_CLICKED, p);
        // A hidden strip still gets a button, kept out of the grid cells. cell counts shown
        // buttons only, so they pack with no gaps.
        if (strip_is_hidden(en.type, en.index)) {
            lv_obj_add_flag(b, LV_OBJ_FLAG_HIDDEN);
        } else {
            lv_obj_set_grid_cell(b, LV_GRID_ALIGN_STRETCH, static_cast<uint8_t>(cell % cols), 1, LV_GRID_ALIGN_STRETCH,
                                 static_cast<uint8_t>(cell / cols), 1);
            ++cell;
        }
        sec.buttons[sec.count++] = b;
    }
}

} // namespace

int group_page_rows(bool phantom) { return phantom ? g_edition.phantom_page_rows : g_edition.mute_page_rows; }

// Builds one column: a block of numbered group buttons over their switches, then one grid per
// section, then the all on and all off buttons. p->groups must be set before the call.
void group_page_build(group_page_t *p, lv_obj_t *obj, const group_page_ops_t *ops, const group_page_entry_t *const *sections,
                      const int *counts, const int *schemes, int section_count, int rows)
{
    p->root = obj;
    p->ops = ops;
    p->confirm_group = -1;
    ui_style_box(obj, lv_pct(100), lv_pct(100), 0, LV_OPA_TRANSP, 0, 0, 0);
    lv_obj_t *col = lv_obj_create(obj);
    ui_style_box(col, lv_pct(100), lv_pct(100), 4, LV_OPA_TRANSP, 0, 0, 0);
    lv_obj_set_style_pad_left(col, 32, 0);
    lv_obj_set_style_pad_right(col, 32, 0);
    ui_style_flex(col, LV_FLEX_FLOW_COLUMN, LV_FLEX_ALIGN_CENTER, LV_FLEX_ALIGN_CENTER, LV_FLEX_ALIGN_CENTER, 12);
    lv_obj_set_style_text_font(col, app_font_get(20, false), 0);
    // The navigation bar coming or going changes the height the rows share.
    lv_obj_add_event_cb(col, grid_size_cb, LV_EVENT_SIZE_CHANGED, p);

    lv_obj_t *block = look_box(col, lv_pct(70), 96, LV_FLEX_FLOW_COLUMN);
    lv_obj_set_style_pad_gap(block, 4, 0);
    lv_obj_t *row_g = look_box(block, lv_pct(100), 0, LV_FLEX_FLOW_ROW);
    lv_obj_t *row_s = look_box(block, lv_pct(100), 0, LV_FLEX_FLOW_ROW);
    for (lv_obj_t *r : {row_g, row_s}) {
        lv_obj_set_flex_grow(r, 1);
        lv_obj_set_style_pad_gap(r, 4, 0);
    }
    for (int g = 0; g < p->groups; ++g) {
        lv_obj_t *b = setup_button(row_g, "");
        button_set_text_fmt(b, "%d", g + 1);
        lv_obj_add_flag(b, LV_OBJ_FLAG_CHECKABLE);
        lv_obj_set_height(b, lv_pct(100));
        lv_obj_set_flex_grow(b, 1);
        p->group_btns[g] = b;
        lv_obj_t *s = setup_button(row_s, ops->switch_text);
        flatbutton_set_scheme(s, 1);
        lv_obj_set_style_border_width(s, 0, 0);
        lv_obj_add_flag(s, LV_OBJ_FLAG_CHECKABLE);
        lv_obj_set_height(s, lv_pct(100));
        lv_obj_set_flex_grow(s, 1);
        lv_obj_add_event_cb(s, switch_cb, LV_EVENT_CLICKED, p);
        p->switch_btns[g] = s;
    }
    // The group buttons act as one selection; group_cb finds the page through the group's user
    // data.
    p->group = ui_btngroup_create(p->group_btns, static_cast<uint32_t>(p->groups));
    ui_btngroup_set_user_data(p->group, p);
    ui_btngroup_set_callback(p->group, group_cb);

    int shown_mono = 0;
    for (int i = 0; i < counts[0]; ++i) shown_mono += !strip_is_hidden(sections[0][i].type, sections[0][i].index);
    // The column count comes from the first section's shown strips and is shared by every section,
    // so the grids line up. Example: 16 shown inputs in 2 rows give 8 columns.
    const int cols = std::max(1, (shown_mono + rows - 1) / rows);
    for (int s = 0; s < section_count && s < GROUP_PAGE_MAX_SECTIONS; ++s)
        build_section(p, col, sections[s], counts[s], cols, schemes[s]);

    lv_obj_t *bottom = look_box(col, LV_SIZE_CONTENT, LV_SIZE_CONTENT, LV_FLEX_FLOW_ROW);
    lv_obj_set_style_pad_gap(bottom, 24, 0);
    p->all_on = setup_button(bottom, ops->all_on_text);
    p->all_off = setup_button(bottom, ops->all_off_text);
    for (lv_obj_t *b : {p->all_on, p->all_off}) {
        lv_obj_set_size(b, 200, 64);
        lv_obj_add_event_cb(b, all_cb, LV_EVENT_CLICKED, p);
    }
    // Group 1 starts selected, but no button is checked until group_page_refresh runs.
    p->selected = 0;
}

void group_page_show_group(group_page_t *p, int g)
{
    for (int s = 0; s < p->section_count; ++s) {
        const group_section_t &sec = p->sections[s];
        for (int i = 0; i < sec.count; ++i) {
            int type = 0;
            const int index = strip_of(sec.buttons[i], &type);
            // A negative group unchecks every channel button.
            set_checked(sec.buttons[i], g >= 0 && p->ops->member(g, type, index));
        }
    }
}

void group_page_refresh(group_page_t *p)
{
    // An out-of-range selection becomes -1, which clears the button group's selection.
    if (p->selected < 0 || p->selected >= p->groups) p->selected = -1;
    ui_btngroup_select(p->group, p->selected >= 0 ? p->group_btns[p->selected] : nullptr);
    // A switch is checked when its stored value is nonzero.
    for (int g = 0; g < p->groups; ++g) set_checked(p->switch_btns[g], param_get(p->ops->switch_id(g)) != 0);
    group_page_show_group(p, p->selected);
}

void group_page_refresh_later(group_page_t *p)
{
    // At most one refresh is pending; it runs 50 ms after the first request.
    if (!p->refresh_timer) p->refresh_timer = lv_timer_create(refresh_timer_cb, 50, p);
}

void group_page_relabel(group_page_t *p)
{
    char nb[STRIP_NAME_SIZE];
    for (int s = 0; s < p->section_count; ++s) {
        const group_section_t &sec = p->sections[s];
        for (int i = 0; i < sec.count; ++i) {
            int type = 0;
            const int index = strip_of(sec.buttons[i], &type);
            // Names are re-read for each button from the type and index stored in its user data.
            button_set_text(sec.buttons[i], strip_name_to(type, index, nb, sizeof nb));
        }
    }
}

void group_page_free(group_page_t *p)
{
    // Timers are deleted first, so neither callback can run on a freed page. The LVGL objects
    // themselves are not deleted here.
    if (p->layout_timer) lv_timer_del(p->layout_timer);
    if (p->refresh_timer) lv_timer_del(p->refresh_timer);
    ui_btngroup_free(p->group);
    for (int s = 0; s < p->section_count; ++s) {
        delete[] p->sections[s].buttons;
        delete[] p->sections[s].col_dsc;
        delete[] p->sections[s].row_dsc;
    }
    delete p;
}
