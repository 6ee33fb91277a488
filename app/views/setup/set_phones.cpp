// set_phones: per strip, whether the headphone bus takes the signal before
// ("PRE") or after ("POST") the fader: bit 15 of the strip's solo words.
#include <initializer_list>
#include <new>

#include "shell/app.h"
#include "views/screens.h"
#include "widgets/button.h"
#include "widgets/chstrip.h"
#include "base/i18n.h"
#include "widgets/looks.h"
#include "widgets/palette.h"
#include "protocol/param_store.h"
#include "protocol/pdesc.h"
#include "views/setup/routing_pages.h"
#include "protocol/strip.h"
#include "shell/view.h"
#include "widgets/widget.h"

// Live headphone page. Button callbacks reach it here, and delete_cb clears it.
set_phones_state_t *set_phones_state;

namespace {

// Bit 15 of a strip's solo word; set means PRE.
constexpr uint16_t k_pre_bit = 0x8000;
// For example, 12 visible AUX strips put the L/R main block in the FX section's row, while 8 keep
// it in the AUX row.
constexpr int k_aux_beside_fx = 10; // more AUX strips than this: main block moves up
// Five sections of three rows must fit under the navigation bar too.
constexpr lv_coord_t k_button_h = 36;
// Row gap shared by the section headers and the grids.
constexpr lv_coord_t k_row_gap = 4;

// A stereo right input reads its left partner's word. Main right uses the screen's separate right
// solo kind, and every other strip uses its own solo kind.
uint16_t solo_word_id(int type, int index)
{
    if (type == STRIP_INPUT && strip_is_stereo_right(STRIP_INPUT, index)) --index;
    if (type == STRIP_OUTPUT && index == strip_main_right_index())
        return pdesc_param_id(STRIP_OUTPUT, index, pdesc_numbering().screen.out_solo_right_kind);
    return pdesc_param_id(type, index, pdesc_numbering().kind_solo);
}

// PRE when bit 15 of the strip's solo word is set.
bool is_pre(int type, int index) { return (param_get(solo_word_id(type, index)) & k_pre_bit) != 0; }

// The label carries its own colour.
void text_colour(lv_obj_t *b, bool dark)
{
    // A button without a label is left unchanged.
    if (lv_obj_t *label = button_state(b)->label)
        lv_obj_set_style_text_color(label, ui_rgb565(dark ? pal::black : pal::white), 0);
}

// A press darkens the text at once. After a click, release or lost press, the text stays dark only
// while the button is still pressed or checked.
void press_cb(lv_event_t *e)
{
    lv_obj_t *b = lv_event_get_current_target(e);
    if (lv_event_get_code(e) == LV_EVENT_PRESSED)
        text_colour(b, true);
    else
        text_colour(b, lv_obj_has_state(b, LV_STATE_PRESSED) || lv_obj_has_state(b, LV_STATE_CHECKED));
}

// Checks exactly one button of the pair and gives each the matching text colour.
void show_pair(lv_obj_t *pre, lv_obj_t *post, bool on_pre)
{
    widget_set_checked(pre, on_pre);
    widget_set_checked(post, !on_pre);
    text_colour(pre, on_pre);
    text_colour(post, !on_pre);
}

// Packs a channel into the button's user data: index from bit 24 up, type in bits 16 to 23, and
// bit 8 for PRE. For example, index 5, type 2 and PRE give 0x05020100. Section buttons carry 0
// instead.
uintptr_t channel_tag(int type, int index, bool pre)
{
    return static_cast<uintptr_t>(index) << 24 | static_cast<uintptr_t>(type) << 16 | (pre ? 256u : 0u);
}

// Channel buttons unpack their tag and set that strip's flag. Section buttons (tag 0) set every
// non-DCA entry of their layer, PRE or POST according to which button was hit.
void btn_cb(lv_event_t *e)
{
    set_phones_state_t *st = set_phones_state;
    if (!st) return;
    lv_obj_t *b = lv_event_get_current_target(e);
    const auto tag = reinterpret_cast<uintptr_t>(lv_obj_get_user_data(b));
    if (tag != 0) {
        strip_solo_flag_set(static_cast<int>((tag >> 16) & 0xFF), static_cast<int>(tag >> 24), (tag & 256) != 0);
        return;
    }
    for (int s = 0; s < st->section_count; ++s) {
        const phones_section_t &sec = st->sections[s];
        if (b != sec.pre && b != sec.post) continue;
        int type = 0, index = 0;
        for (int i = 0; strip_layer_entry(sec.layer, i, &type, &index); ++i)
            if (type != STRIP_DCA) strip_solo_flag_set(type, index, b == sec.pre);
    }
}

// With channel set, press_cb runs on press, click, release and press lost, so the text colour
// follows the button state.
lv_obj_t *pp_button(lv_obj_t *parent, const char *text, uintptr_t tag, bool channel)
{
    lv_obj_t *b = flatbutton_create(parent);
    button_set_text(b, i18n_get_text(text));
    lv_obj_set_height(b, k_button_h);
    lv_obj_set_user_data(b, reinterpret_cast<void *>(tag));
    lv_obj_add_event_cb(b, btn_cb, LV_EVENT_CLICKED, nullptr);
    if (channel) {
        lv_obj_add_event_cb(b, press_cb, LV_EVENT_PRESSED, nullptr);
        lv_obj_add_event_cb(b, press_cb, LV_EVENT_CLICKED, nullptr);
        lv_obj_add_event_cb(b, press_cb, LV_EVENT_RELEASED, nullptr);
        lv_obj_add_event_cb(b, press_cb, LV_EVENT_PRESS_LOST, nullptr);
    }
    return b;
}

// The grid's width comes from its row's flex grow, after the grid has laid
// out its cells: lay them out again at the new width.
void grid_size_cb(lv_event_t *e) { lv_obj_mark_layout_as_dirty(lv_event_get_current_target(e)); }

// Stretches across span columns and centres vertically in a single row.
void place(lv_obj_t *o, int col, int row, int span = 1)
{
    lv_obj_set_grid_cell(o, LV_GRID_ALIGN_STRETCH, static_cast<uint8_t>(col), static_cast<uint8_t>(span), LV_GRID_ALIGN_CENTER,
                         static_cast<uint8_t>(row), 1);
}

// DCA strips and hidden strips get no grid column.
bool shown_entry(int type, int index) { return type != STRIP_DCA && !strip_is_hidden(type, index); }

// Appends to a section row a 120-pixel spacer, a 2-pixel vertical rule, and a fixed 180-pixel
// grid. The grid has a title across both columns over PRE and POST rows for main left and right.
void add_main_block(set_phones_state_t *st, lv_obj_t *row)
{
    // Static because LVGL keeps pointers to grid template arrays, so they must outlive this call.
    static const lv_coord_t cols[] = {LV_GRID_FR(1), LV_GRID_FR(1), LV_GRID_TEMPLATE_LAST};
    static const lv_coord_t rows[] = {LV_GRID_CONTENT, LV_GRID_CONTENT, LV_GRID_CONTENT, LV_GRID_TEMPLATE_LAST};
    lv_obj_t *spacer = lv_obj_create(row);
    look_holder(spacer);
    lv_obj_set_size(spacer, 120, 1);
    lv_obj_t *rule = lv_obj_create(row);
    ui_style_box(rule, 2, lv_pct(100), 0, 153, pal::white, 0, 0);
    lv_obj_t *grid = lv_obj_create(row);
    ui_style_box(grid, 180, LV_SIZE_CONTENT, 0, LV_OPA_TRANSP, 0, 0, 0);
    lv_obj_clear_flag(grid, LV_OBJ_FLAG_SCROLLABLE);
    lv_obj_set_grid_dsc_array(grid, cols, rows);
    lv_obj_set_style_pad_row(grid, k_row_gap, 0);
    lv_obj_set_style_pad_column(grid, 6, 0);
    st->main_label = lv_label_create(grid);
    lv_label_set_text(st->main_label, i18n_get_text("L MAIN R"));
    look_white_text(st->main_label);
    lv_obj_set_style_text_align(st->main_label, LV_TEXT_ALIGN_CENTER, 0);
    place(st->main_label, 0, 0, 2);
    const int idx[2] = {strip_main_left_index(), strip_main_right_index()};
    for (int h = 0; h < 2; ++h) {
        st->main_pre[h] = pp_button(grid, "PRE", channel_tag(STRIP_OUTPUT, idx[h], true), true);
        st->main_post[h] = pp_button(grid, "POST", channel_tag(STRIP_OUTPUT, idx[h], false), true);
        place(st->main_pre[h], h, 1);
        place(st->main_post[h], h, 2);
    }
}

// Builds one layer's section: a header column with layer-wide PRE and POST buttons, then a grid
// with one column per shown entry.
void build_section(set_phones_state_t *st, phones_section_t &sec, lv_obj_t *parent, int layer)
{
    int type = 0, index = 0, n = 0;
    while (strip_layer_entry(layer, n, &type, &index)) ++n;
    sec.layer = layer;
    // The arrays are sized to every entry, shown or not, so refresh can index them by entry
    // number; col_dsc has one extra slot for the terminator. If any allocation fails, the section
    // keeps a null row and a count of 0.
    sec.labels = new (std::nothrow) lv_obj_t *[static_cast<size_t>(n)]();
    sec.pre_btns = new (std::nothrow) lv_obj_t *[static_cast<size_t>(n)]();
    sec.post_btns = new (std::nothrow) lv_obj_t *[static_cast<size_t>(n)]();
    sec.col_dsc = new (std::nothrow) lv_coord_t[static_cast<size_t>(n + 1)];
    if (!sec.labels || !sec.pre_btns || !sec.post_btns || !sec.col_dsc) return;
    sec.row = look_box(parent, lv_pct(100), LV_SIZE_CONTENT, LV_FLEX_FLOW_ROW);
    lv_obj_set_style_pad_gap(sec.row, 8, 0);
    lv_obj_set_flex_align(sec.row, LV_FLEX_ALIGN_START, LV_FLEX_ALIGN_END, LV_FLEX_ALIGN_START);
    lv_obj_t *head = look_box(sec.row, 110, LV_SIZE_CONTENT, LV_FLEX_FLOW_COLUMN);
    lv_obj_set_style_pad_gap(head, k_row_gap, 0);
    sec.header = lv_label_create(head);
    lv_label_set_text(sec.header, strip_layer_name(layer));
    look_white_text(sec.header);
    sec.pre = pp_button(head, "PRE", 0, false);
    sec.post = pp_button(head, "POST", 0, false);
    lv_obj_set_width(sec.pre, lv_pct(100));
    lv_obj_set_width(sec.post, lv_pct(100));

    // Only shown entries get columns. For example, a layer of 8 entries with one DCA gives 7 FR(1)
    // columns, with the terminator in col_dsc[7].
    int shown = 0;
    for (int i = 0; i < n; ++i)
        if (strip_layer_entry(layer, i, &type, &index) && shown_entry(type, index)) ++shown;
    for (int c = 0; c < shown; ++c) sec.col_dsc[c] = LV_GRID_FR(1);
    sec.col_dsc[shown] = LV_GRID_TEMPLATE_LAST;
    sec.row_dsc[0] = sec.row_dsc[1] = sec.row_dsc[2] = LV_GRID_CONTENT;
    sec.row_dsc[3] = LV_GRID_TEMPLATE_LAST;
    sec.grid = lv_obj_create(sec.row);
    // Width 0 with flex grow 1 lets the grid take whatever width the row has left.
    ui_style_box(sec.grid, 0, LV_SIZE_CONTENT, 0, LV_OPA_TRANSP, 0, 0, 0);
    lv_obj_set_flex_grow(sec.grid, 1);
    lv_obj_clear_flag(sec.grid, LV_OBJ_FLAG_SCROLLABLE);
    lv_obj_set_grid_dsc_array(sec.grid, sec.col_dsc, sec.row_dsc);
    lv_obj_add_event_cb(sec.grid, grid_size_cb, LV_EVENT_SIZE_CHANGED, nullptr);
    lv_obj_set_style_pad_column(sec.grid, 6, 0);
    lv_obj_set_style_pad_row(sec.grid, k_row_gap, 0);
    int col = 0;
    char nb[STRIP_NAME_SIZE];
    // Every entry gets widgets so the arrays line up by entry number. Unshown entries are hidden
    // and skip col, so only shown ones take grid columns.
    for (int i = 0; i < n; ++i) {
        strip_layer_entry(layer, i, &type, &index);
        lv_obj_t *label = lv_label_create(sec.grid);
        lv_label_set_text(label, strip_long_name_to(type, index, nb, sizeof nb));
        look_white_text(label);
        lv_obj_set_style_text_align(label, LV_TEXT_ALIGN_CENTER, 0);
        lv_obj_t *pre = pp_button(sec.grid, "PRE", channel_tag(type, index, true), true);
        lv_obj_t *post = pp_button(sec.grid, "POST", channel_tag(type, index, false), true);
        sec.labels[i] = label;
        sec.pre_btns[i] = pre;
        sec.post_btns[i] = post;
        if (!shown_entry(type, index)) {
            for (lv_obj_t *o : {label, pre, post}) lv_obj_add_flag(o, LV_OBJ_FLAG_HIDDEN);
            continue;
        }
        place(label, col, 0);
        place(pre, col, 1);
        place(post, col, 2);
        ++col;
    }
    // The count is set only after all arrays are filled; refresh walks that many entries.
    sec.count = n;
    (void)st;
}

// Shows PRE or POST for each non-DCA entry from its solo word. The main buttons are updated only
// if the main block was built.
void refresh(set_phones_state_t *st)
{
    for (int s = 0; s < st->section_count; ++s) {
        const phones_section_t &sec = st->sections[s];
        int type = 0, index = 0;
        for (int i = 0; i < sec.count; ++i)
            if (strip_layer_entry(sec.layer, i, &type, &index) && type != STRIP_DCA)
                show_pair(sec.pre_btns[i], sec.post_btns[i], is_pre(type, index));
    }
    const int idx[2] = {strip_main_left_index(), strip_main_right_index()};
    for (int h = 0; h < 2; ++h)
        if (st->main_pre[h]) show_pair(st->main_pre[h], st->main_post[h], is_pre(STRIP_OUTPUT, idx[h]));
}

// One-shot: deletes its own timer and clears the pointer before redrawing.
void refresh_timer_cb(lv_timer_t *t)
{
    auto *st = static_cast<set_phones_state_t *>(t->user_data);
    lv_timer_del(t);
    st->refresh_timer = nullptr;
    refresh(st);
}

// Deletes a pending refresh timer, then frees each section's arrays and the section array. Arrays
// never allocated are null, and delete[] on null does nothing.
void delete_cb(lv_event_t *e)
{
    auto *st = static_cast<set_phones_state_t *>(lv_event_get_user_data(e));
    if (set_phones_state == st) set_phones_state = nullptr;
    if (st->refresh_timer) lv_timer_del(st->refresh_timer);
    for (int s = 0; s < st->section_count; ++s) {
        delete[] st->sections[s].labels;
        delete[] st->sections[s].pre_btns;
        delete[] st->sections[s].post_btns;
        delete[] st->sections[s].col_dsc;
    }
    delete[] st->sections;
    delete st;
}

void set_phones_create(lv_obj_t *obj, view_id_t)
{
    auto *st = new (std::nothrow) set_phones_state_t{};
    if (!st) return;
    // One slot per layer. Only layers with a shown entry use a slot, so section_count can end
    // below the layer count.
    st->sections = new (std::nothrow) phones_section_t[static_cast<size_t>(strip_layer_count())]();
    if (!st->sections) {
        delete st;
        return;
    }
    st->root = obj;
    set_phones_state = st;
    lv_obj_add_event_cb(obj, delete_cb, LV_EVENT_DELETE, st);
    ui_style_box(obj, lv_pct(100), lv_pct(100), 8, LV_OPA_TRANSP, 0, 0, 0);
    lv_obj_set_style_pad_top(obj, 0, 0);
    ui_style_flex(obj, LV_FLEX_FLOW_COLUMN, LV_FLEX_ALIGN_START, LV_FLEX_ALIGN_START, LV_FLEX_ALIGN_START, 8);
    lv_obj_set_style_text_font(obj, app_font_get(20, false), 0);

    // Track the last section holding FX strips and the last holding outputs; the main block is
    // placed in one of them.
    int aux_section = -1, fx_section = -1;
    for (int layer = 0; layer < strip_layer_count(); ++layer) {
        int type = 0, index = 0;
        bool any = false, fx = false, aux = false;
        for (int i = 0; strip_layer_entry(layer, i, &type, &index); ++i) {
            if (!shown_entry(type, index)) continue;
            any = true;
            fx |= type == STRIP_FX;
            aux |= type == STRIP_OUTPUT;
        }
        if (!any) continue;
        if (fx) fx_section = st->section_count;
        if (aux) aux_section = st->section_count;
        build_section(st, st->sections[st->section_count], obj, layer);
        ++st->section_count;
    }
    // If the chosen section does not exist (-1) or its row was never built, no main block appears.
    const int host = strip_visible_aux_count() > k_aux_beside_fx ? fx_section : aux_section;
    if (host >= 0 && st->sections[host].row) add_main_block(st, st->sections[host].row);
}

void set_phones_on_enter(lv_obj_t *)
{
    // Entering and selecting both redraw immediately.
    if (set_phones_state) refresh(set_phones_state);
}

void set_phones_on_select(lv_obj_t *obj, int32_t) { set_phones_on_enter(obj); }

void set_phones_on_param_changed(lv_obj_t *, uint16_t id, uint16_t, uint8_t)
{
    set_phones_state_t *st = set_phones_state;
    // Only send-level parameters of strip types from STRIP_INPUT to STRIP_OUTPUT matter. Each one
    // restarts the 50 ms timer, so a burst ends in a single refresh 50 ms after the last change.
    if (!st || pdesc_value_type(id) != VALUE_TYPE_SEND_LEVEL) return;
    const int type = pdesc_strip_type(id);
    if (type < STRIP_INPUT || type > STRIP_OUTPUT) return;
    if (st->refresh_timer)
        lv_timer_reset(st->refresh_timer);
    else
        st->refresh_timer = lv_timer_create(refresh_timer_cb, 50, st);
}

} // namespace

// Registers the headphone page; leave, key and step do nothing.
const view_desc_t set_phones_view = {
    .id = VIEW_SET_PHONES,
    .name = "set_phones",
    .create = set_phones_create,
    .on_leave = ui_noop,
    .on_enter = set_phones_on_enter,
    .on_select = set_phones_on_select,
    .on_key = ui_noop,
    .on_step = ui_noop,
    .on_param_changed = set_phones_on_param_changed,
};
