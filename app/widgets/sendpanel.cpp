/*
 * Builds a panel of send-level sliders in three groups, AUX, FX and MAIN. Each group is a box
 * holding a title and a column of rows, and each row holds a 0..100 slider and a short label.
 * Building allocates each group's item array and then creates the objects. Layout sizes the FX and
 * MAIN boxes while AUX takes the rest of the height; a size change re-runs layout through an async
 * call that the destructor cancels. A user move reaches the registered callback through the shared
 * event record. Parameter ids arriving from outside are decoded to a group and row, and they move
 * that slider and colour it by whether the level is on.
 */
#include "widgets/sendpanel.h"

#include <algorithm>

#include "base/fonts.h"
#include "widgets/looks.h"
#include "widgets/palette.h"
#include "protocol/pdesc.h"
#include "protocol/strip.h"
#include "widgets/widget.h"

namespace {

// MAIN always holds two rows, L and R.
constexpr int32_t k_main_count = 2;
// Indexed by SENDPANEL_AUX, SENDPANEL_FX and SENDPANEL_MAIN, in that order.
const char *const k_titles[SENDPANEL_GROUPS] = {"AUX", "FX", "MAIN"};

// Send kinds of the build's numbering.
struct send_kinds_t {
    int aux_base, main_l, main_r, fx_base;    // input
    int ret_aux_base, ret_main_l, ret_main_r; // FX return
};
// Each main pair is two consecutive kinds, the left one and the next, for input strips and for
// FX-return strips alike.
send_kinds_t send_kinds()
{
    const pdesc_screen_ids_t &s = pdesc_numbering().screen;
    return {s.in_aux_send_kind, s.in_main_send_kind, s.in_main_send_kind + 1, s.in_fx_send_kind,
            s.fx_aux_send_kind, s.fx_main_send_kind, s.fx_main_send_kind + 1};
}

void slider_cb(lv_event_t *e)
{
    lv_obj_t *slider = lv_event_get_target(e);
    lv_obj_t *panel = static_cast<lv_obj_t *>(lv_event_get_user_data(e));
    sendpanel_t *p = sendpanel_state(panel);
    if (!p->cb) return;
    // The tag that build_group stored holds the group in the low byte and the row index above it.
    // Row 3 of FX is 3 * 256 + 1 = 769, which decodes to group 1, index 3.
    uintptr_t tag = reinterpret_cast<uintptr_t>(lv_obj_get_user_data(slider));
    uint8_t group = static_cast<uint8_t>(tag & 0xFF);
    int32_t index = static_cast<int32_t>(tag >> 8);
    if (group >= SENDPANEL_GROUPS || index >= p->groups[group].count) return;
    sendpanel_item_t &item = p->groups[group].items[index];
    int32_t v = lv_slider_get_value(slider);
    // Compared with this slider's own last report: another slider reporting
    // the same value must not hide this one's move.
    if (v == item.reported) return;
    item.reported = v;
    // A single record, held by the panel, is overwritten on every report. The callback must copy
    // anything it keeps past the call.
    sendpanel_event_t &ev = p->event;
    ev.kind = SENDPANEL_SLIDER_MOVED;
    ev.slider = slider;
    ev.group = group;
    ev.index = static_cast<uint8_t>(index);
    ev.value = v;
    int32_t span = lv_slider_get_max_value(slider) - lv_slider_get_min_value(slider);
    // With the 0..100 range, a value of 40 gives 0.4; an empty range gives 0 and no division.
    ev.fraction = span ? static_cast<float>(v) / static_cast<float>(span) : 0.0f;
    p->cb(panel, &ev, p->user, static_cast<float>(v));
}

void title_turn_cb(lv_event_t *e)
{
    lv_obj_t *box = lv_event_get_target(e);
    // The box turns about its centre, so its placement inside the title holder stays centred.
    lv_obj_set_style_transform_pivot_x(box, static_cast<lv_coord_t>(lv_obj_get_width(box) / 2), 0);
    lv_obj_set_style_transform_pivot_y(box, static_cast<lv_coord_t>(lv_obj_get_height(box) / 2), 0);
    // LVGL counts the angle in tenths of a degree, so 2700 is a quarter turn that makes the text
    // read bottom to top.
    lv_obj_set_style_transform_angle(box, 2700, 0);
}

void layout_async(void *panel) { sendpanel_layout(static_cast<lv_obj_t *>(panel)); }

void sendpanel_event_cb(const lv_obj_class_t *, lv_event_t *e)
{
    if (lv_obj_event_base(&sendpanel_class, e) != LV_RES_OK) return;
    if (lv_event_get_code(e) == LV_EVENT_SIZE_CHANGED) {
        lv_obj_t *panel = lv_event_get_target(e);
        // The cancel before the schedule merges several size changes in one pass into a single
        // layout.
        lv_async_call_cancel(layout_async, panel);
        lv_async_call(layout_async, panel);
    }
}

void free_items(sendpanel_t *p)
{
    for (sendpanel_group_t &g : p->groups) {
        // Only the arrays are freed; the row objects belong to the group boxes and are deleted
        // with them.
        lv_mem_free(g.items);
        g.items = nullptr;
        g.count = 0;
    }
}

void sendpanel_destructor(const lv_obj_class_t *, lv_obj_t *obj)
{
    lv_async_call_cancel(layout_async, obj); // a layout scheduled for a gone panel
    free_items(sendpanel_state(obj));
}

// The widget tree is box, then title holder, then title box, then label, and box, then column,
// then row, then slider and label. In non-list layout, AUX grows to fill the height, and FX and
// MAIN start at 20% until sendpanel_layout sets their heights.
void build_group(sendpanel_t *p, int gi)
{
    sendpanel_group_t &g = p->groups[gi];
    bool rot = p->rotated_titles, list = p->list_layout;
    lv_obj_t *box = lv_obj_create(&p->obj);
    lv_obj_remove_style_all(box);
    g.box = box;
    lv_obj_set_size(box, lv_pct(100), LV_SIZE_CONTENT);
    lv_obj_set_style_pad_all(box, 4, 0);
    look_gradient(box);
    lv_obj_set_style_bg_color(box, ui_rgb565(pal::group_top), 0);
    lv_obj_set_style_bg_grad_color(box, ui_rgb565(pal::group_bottom), 0);
    lv_obj_set_style_radius(box, 4, 0);
    lv_obj_set_style_border_width(box, 1, 0);
    lv_obj_set_style_border_opa(box, LV_OPA_40, 0);
    lv_obj_clear_flag(box, LV_OBJ_FLAG_CLICKABLE);
    // Turned titles put the title to the left of the column; flat titles stack it above.
    if (rot) {
        lv_obj_set_style_pad_left(box, 0, 0);
        lv_obj_set_style_pad_right(box, 4, 0);
        lv_obj_set_flex_flow(box, LV_FLEX_FLOW_ROW);
        lv_obj_set_flex_align(box, LV_FLEX_ALIGN_START, LV_FLEX_ALIGN_CENTER, LV_FLEX_ALIGN_START);
        lv_obj_set_style_pad_gap(box, 0, 0);
    } else {
        lv_obj_set_style_pad_left(box, 8, 0);
        lv_obj_set_style_pad_right(box, 8, 0);
        lv_obj_set_flex_flow(box, LV_FLEX_FLOW_COLUMN);
        lv_obj_set_style_pad_gap(box, 2, 0);
    }
    if (!list) {
        if (gi == SENDPANEL_AUX)
            lv_obj_set_flex_grow(box, 1);
        else
            lv_obj_set_height(box, lv_pct(20));
    }

    g.title_holder = lv_obj_create(box);
    lv_obj_remove_style_all(g.title_holder);
    lv_obj_clear_flag(g.title_holder, static_cast<lv_obj_flag_t>(LV_OBJ_FLAG_CLICKABLE | LV_OBJ_FLAG_SCROLLABLE));
    if (rot) {
        const lv_font_t *font = app_font_get(14, false);
        lv_obj_set_style_text_font(g.title_holder, font, 0);
        // A turned title's holder is one line wide and fills the box's height.
        lv_obj_set_size(g.title_holder, lv_font_get_line_height(font), lv_pct(100));
    } else {
        lv_obj_set_style_text_font(g.title_holder, &lv_font_montserrat_12, 0);
        lv_obj_set_size(g.title_holder, LV_SIZE_CONTENT, 15);
    }
    g.title_box = lv_obj_create(g.title_holder);
    lv_obj_remove_style_all(g.title_box);
    lv_obj_set_size(g.title_box, LV_SIZE_CONTENT, LV_SIZE_CONTENT);
    lv_obj_center(g.title_box);
    lv_obj_clear_flag(g.title_box, static_cast<lv_obj_flag_t>(LV_OBJ_FLAG_CLICKABLE | LV_OBJ_FLAG_SCROLLABLE));
    if (rot) lv_obj_add_event_cb(g.title_box, title_turn_cb, LV_EVENT_SIZE_CHANGED, nullptr);
    g.title_label = lv_label_create(g.title_box);
    look_white_text(g.title_label);
    lv_obj_set_style_text_align(g.title_label, LV_TEXT_ALIGN_CENTER, 0);
    lv_label_set_text(g.title_label, k_titles[gi]);
    lv_obj_center(g.title_label);

    g.column = lv_obj_create(box);
    lv_obj_add_flag(g.column, LV_OBJ_FLAG_OVERFLOW_VISIBLE); // the raised first item
    look_holder(g.column);
    if (rot) {
        lv_obj_set_flex_grow(g.column, 1);
        lv_obj_set_height(g.column, lv_pct(100));
    } else {
        lv_obj_set_width(g.column, lv_pct(100));
        if (list)
            lv_obj_set_height(g.column, LV_SIZE_CONTENT);
        else
            lv_obj_set_flex_grow(g.column, 1);
    }
    lv_obj_set_flex_flow(g.column, LV_FLEX_FLOW_COLUMN);
    // In the fixed layout, SPACE_BETWEEN spreads the rows over the height that sendpanel_layout
    // gives the column.
    lv_obj_set_flex_align(g.column, list ? LV_FLEX_ALIGN_START : LV_FLEX_ALIGN_SPACE_BETWEEN, LV_FLEX_ALIGN_CENTER,
                          LV_FLEX_ALIGN_START);
    lv_obj_set_style_pad_gap(g.column, list ? 7 : 0, 0);

    for (int32_t i = 0; i < g.count; ++i) {
        sendpanel_item_t &it = g.items[i];
        // -1 means nothing reported yet, so the first move of any value is passed on.
        it.reported = -1;
        it.row = lv_obj_create(g.column);
        look_holder(it.row);
        lv_obj_set_size(it.row, lv_pct(100), LV_SIZE_CONTENT);
        lv_obj_set_style_pad_left(it.row, 6, 0);
        lv_obj_set_flex_flow(it.row, LV_FLEX_FLOW_ROW);
        lv_obj_set_flex_align(it.row, LV_FLEX_ALIGN_START, LV_FLEX_ALIGN_CENTER, LV_FLEX_ALIGN_CENTER);
        lv_obj_set_style_pad_gap(it.row, 6, 0);

        lv_obj_t *s = lv_slider_create(it.row);
        it.slider = s;
        lv_obj_set_flex_grow(s, 1);
        lv_obj_set_height(s, list ? 6 : 4);
        look_fill(s, pal::highlight, LV_PART_MAIN);
        look_fill(s, pal::highlight, LV_PART_INDICATOR);
        lv_obj_set_style_border_color(s, ui_rgb565(pal::card_border), LV_PART_MAIN);
        lv_obj_set_style_border_width(s, 1, LV_PART_MAIN);
        lv_obj_set_style_border_opa(s, LV_OPA_30, LV_PART_MAIN);
        lv_obj_set_style_pad_all(s, 3, LV_PART_KNOB);
        // The knob grows from 3 to 4 px of padding while it is pressed.
        lv_obj_set_style_pad_all(s, 4, static_cast<lv_style_selector_t>(LV_PART_KNOB) | LV_STATE_PRESSED);
        look_fill(s, pal::white, LV_PART_KNOB);
        lv_slider_set_range(s, 0, 100);
        lv_slider_set_value(s, 50, LV_ANIM_OFF);
        // Must match the decoding in slider_cb: the group in the low byte, the index times 256.
        lv_obj_set_user_data(s, reinterpret_cast<void *>(static_cast<uintptr_t>(i * 256 + gi)));
        lv_obj_add_event_cb(s, slider_cb, LV_EVENT_VALUE_CHANGED, &p->obj);

        it.label = lv_label_create(it.row);
        look_white_text(it.label);
        // Rows keep their 14 px pitch; the font's 15 px line, raised by one,
        // reaches past them.
        lv_obj_set_height(it.label, LV_SIZE_CONTENT);
        // 14 px rows are what rows_height adds up in sendpanel_layout.
        if (!list) lv_obj_set_height(it.row, 14);
        lv_obj_add_flag(it.row, LV_OBJ_FLAG_OVERFLOW_VISIBLE);
        if (!list) lv_obj_set_style_translate_y(it.label, -1, 0);
        // The labels are as wide as the widest, but never more than half the
        // row: a long bus name would squeeze every slider out of reach. A name
        // longer than that scrolls round inside its label.
        lv_obj_set_style_max_width(it.label, lv_pct(50), 0);
        lv_label_set_long_mode(it.label, LV_LABEL_LONG_SCROLL_CIRCULAR);
        if (gi == SENDPANEL_MAIN)
            lv_label_set_text(it.label, i == 0 ? "L" : "R");
        else
            lv_label_set_text_fmt(it.label, "%d", static_cast<int>(i + 1));
    }
}

// Resets every row, so the next move of any slider is reported even when it lands on the value
// last sent.
void forget_reports(sendpanel_t *p)
{
    for (sendpanel_group_t &g : p->groups)
        for (int32_t i = 0; i < g.count; ++i) g.items[i].reported = -1;
}

// A null object counts as hidden.
bool hidden(const lv_obj_t *o) { return !o || lv_obj_has_flag(o, LV_OBJ_FLAG_HIDDEN); }

lv_coord_t rows_height(const sendpanel_group_t &g)
{
    lv_coord_t sum = 0;
    for (int32_t i = 0; i < g.count; ++i) sum = static_cast<lv_coord_t>(sum + lv_obj_get_height(g.items[i].row));
    return sum;
}

} // namespace

// The default 128 by 258 size is what sendpanel_create builds its eight AUX and two FX rows into.
const lv_obj_class_t sendpanel_class = {
    .base_class = &lv_obj_class,
    .destructor_cb = sendpanel_destructor,
    .user_data = WIDGET_CLASS_NAME("sendpanel"),
    .event_cb = sendpanel_event_cb,
    .width_def = 128,
    .height_def = 258,
    .instance_size = sizeof(sendpanel_t),
};

sendpanel_t *sendpanel_state(const lv_obj_t *obj, widget_at_t at) { return widget_state<sendpanel_t>(obj, &sendpanel_class, at); }

WIDGET_THEME_CB(sendpanel)

lv_obj_t *sendpanel_create(lv_obj_t *parent)
{
    lv_obj_t *obj = widget_create(&sendpanel_class, parent, sendpanel_theme_cb);
    if (!obj) return nullptr;
    sendpanel_t *p = sendpanel_state(obj);
    lv_obj_set_style_pad_all(obj, 0, 0);
    lv_obj_set_style_radius(obj, 0, 0);
    lv_obj_set_style_bg_opa(obj, LV_OPA_TRANSP, 0);
    lv_obj_set_style_bg_color(obj, ui_rgb565(pal::strip_bg), 0);
    lv_obj_set_style_border_width(obj, 0, 0);
    lv_obj_set_style_border_color(obj, ui_rgb565(pal::card_border), 0);
    lv_obj_set_style_border_opa(obj, LV_OPA_40, 0);
    lv_obj_set_style_text_font(obj, &lv_font_montserrat_12, 0);
    lv_obj_set_style_text_color(obj, lv_color_white(), 0);
    lv_obj_set_flex_flow(obj, LV_FLEX_FLOW_COLUMN);
    lv_obj_set_flex_align(obj, LV_FLEX_ALIGN_SPACE_BETWEEN, LV_FLEX_ALIGN_CENTER, LV_FLEX_ALIGN_START);
    lv_obj_set_style_pad_gap(obj, 8, 0);
    lv_obj_clear_flag(obj, LV_OBJ_FLAG_CLICKABLE);
    // Set before building, because build_group reads rotated_titles when it makes each group.
    p->rotated_titles = 1;
    p->kind = 1;
    sendpanel_build(obj, 8, 2);
    return obj;
}

void sendpanel_build(lv_obj_t *panel, int32_t aux_count, int32_t fx_count)
{
    // Counts above 255 would not fit the uint8_t index in the event; counts below 1 would leave a
    // group with no rows.
    if (aux_count < 1 || fx_count < 1 || aux_count > 255 || fx_count > 255) return;
    sendpanel_t *p = sendpanel_state(panel);
    free_items(p);
    for (sendpanel_group_t &g : p->groups) {
        // Deleting the box also deletes its title, column, rows and sliders; g = {} then clears
        // the stale pointers.
        if (g.box) lv_obj_del(g.box);
        g = {};
    }
    const int32_t counts[SENDPANEL_GROUPS] = {aux_count, fx_count, k_main_count};
    for (int gi = 0; gi < SENDPANEL_GROUPS; ++gi) {
        sendpanel_group_t &g = p->groups[gi];
        g.items = static_cast<sendpanel_item_t *>(lv_mem_alloc(sizeof(sendpanel_item_t) * static_cast<size_t>(counts[gi])));
        // If an allocation fails, every array is freed and no boxes are built, so sendpanel_layout
        // returns early on the null boxes.
        if (!g.items) {
            free_items(p);
            return;
        }
        std::fill(g.items, g.items + counts[gi], sendpanel_item_t{});
        g.count = counts[gi];
    }
    for (int gi = 0; gi < SENDPANEL_GROUPS; ++gi) build_group(p, gi);
    // List layout hides the titles and drops the group boxes' frame, so the rows read as one list.
    if (p->list_layout) {
        lv_obj_set_flex_align(panel, LV_FLEX_ALIGN_START, LV_FLEX_ALIGN_CENTER, LV_FLEX_ALIGN_START);
        lv_obj_set_style_pad_gap(panel, 7, 0);
        for (sendpanel_group_t &g : p->groups) {
            widget_show(g.title_holder, false);
            lv_obj_set_style_pad_hor(g.box, 4, 0);
            lv_obj_set_style_pad_ver(g.box, 0, 0);
            lv_obj_set_style_bg_opa(g.box, LV_OPA_TRANSP, 0);
            lv_obj_set_style_border_width(g.box, 0, 0);
            lv_obj_set_style_radius(g.box, 0, 0);
        }
    }
    // Layout is updated first, so the rows have real heights before sendpanel_layout sums them.
    lv_obj_update_layout(panel);
    sendpanel_equalize_labels(panel);
    sendpanel_layout(panel);
}

void sendpanel_set_callback(lv_obj_t *panel, sendpanel_cb_t fn, void *user)
{
    if (!panel) return;
    sendpanel_t *p = sendpanel_state(panel);
    p->cb = fn;
    p->user = user;
}

void sendpanel_set_kind(lv_obj_t *panel, int32_t kind, int32_t channel)
{
    sendpanel_t *p = sendpanel_state(panel);
    p->kind = kind;
    p->channel = channel;
    // Reports are dropped so a tap on a spot a different channel's slider last reported from still
    // counts as a move.
    forget_reports(p); // another strip's sends: a tap on the same spot is a move
    // Kind 3 hides all three groups. FX shows only for kind 1, so an FX-return strip shows just
    // AUX and MAIN.
    bool any = kind != 3;
    widget_show(p->groups[SENDPANEL_AUX].box, any);
    widget_show(p->groups[SENDPANEL_MAIN].box, any);
    widget_show(p->groups[SENDPANEL_FX].box, any && kind == 1);
    sendpanel_layout(panel);
}

sendpanel_event_t *sendpanel_event_record(lv_obj_t *panel) { return &sendpanel_state(panel)->event; }

lv_obj_t *sendpanel_slider(const lv_obj_t *panel, uint8_t group, int32_t index)
{
    const sendpanel_t *p = sendpanel_state(panel);
    if (group >= SENDPANEL_GROUPS || index < 0 || index >= p->groups[group].count) return nullptr;
    return p->groups[group].items[index].slider;
}

void sendpanel_equalize_labels(lv_obj_t *panel)
{
    sendpanel_t *p = sendpanel_state(panel);
    lv_coord_t widest = 0;
    // Measures each label's text directly rather than its laid-out width, so the result does not
    // depend on earlier layout.
    for (const sendpanel_group_t &g : p->groups)
        for (int32_t i = 0; i < g.count; ++i) {
            lv_point_t sz;
            lv_txt_get_size(&sz, lv_label_get_text(g.items[i].label), lv_obj_get_style_text_font(g.items[i].label, LV_PART_MAIN),
                            0, 0, LV_COORD_MAX, LV_TEXT_FLAG_NONE);
            widest = std::max(widest, sz.x);
        }
    for (const sendpanel_group_t &g : p->groups)
        for (int32_t i = 0; i < g.count; ++i) lv_obj_set_width(g.items[i].label, widest);
    p->labels_pending = 0;
}

void sendpanel_layout(lv_obj_t *panel)
{
    sendpanel_t *p = sendpanel_state(panel);
    // In list layout, the boxes and columns size to their content, so nothing is computed here.
    if (p->list_layout) return;
    sendpanel_group_t &aux = p->groups[SENDPANEL_AUX];
    sendpanel_group_t &fx = p->groups[SENDPANEL_FX];
    sendpanel_group_t &mn = p->groups[SENDPANEL_MAIN];
    if (!aux.box || !fx.box || !mn.box) return;
    lv_obj_update_layout(panel);
    int32_t H = lv_obj_get_height(panel);
    int32_t P = 2 * lv_obj_get_style_border_width(panel, LV_PART_MAIN) + lv_obj_get_style_pad_top(panel, LV_PART_MAIN) +
                lv_obj_get_style_pad_bottom(panel, LV_PART_MAIN);
    // h is one box's frame: border on both sides plus top and bottom padding, plus the title line
    // and its gap when titles are flat.
    int32_t h = 2 * lv_obj_get_style_border_width(aux.box, LV_PART_MAIN) + lv_obj_get_style_pad_top(aux.box, LV_PART_MAIN) +
                lv_obj_get_style_pad_bottom(aux.box, LV_PART_MAIN);
    if (!p->rotated_titles) h += lv_obj_get_height(aux.title_label) + 2;
    bool fx_hidden = hidden(fx.box);
    int32_t sa = rows_height(aux), sf = fx_hidden ? 0 : rows_height(fx), sm = rows_height(mn);
    // The 8 and 16 are the panel's 8 px gaps between its visible boxes: one gap with FX hidden,
    // two with it shown.
    int32_t free_space = H - P - sa - sf - sm - (fx_hidden ? 2 * h + 8 : 3 * h + 16);
    // One gap per row after the first in each group. For 8 AUX, 2 FX and 2 MAIN rows, that is 7 +
    // 1 + 1 = 9.
    int32_t div = aux.count + fx.count + 2 - 3;
    // Trace: H = 258, P = 0, h = 10, with 14 px rows giving sa = 112, sf = 28 and sm = 28. Then
    // free_space = 258 - 168 - 46 = 44 and g = 44 / 9 = 4, so MAIN and FX get 10 + 28 + 4 = 42
    // each.
    int32_t g = free_space / (div ? div : 1);
    // A turned title needs its whole length: "MAIN" outgrows two rows.
    auto fit_title = [&](const sendpanel_group_t &grp, int32_t height) {
        // A turned label's unturned width becomes its height, so the box must be at least its
        // frame plus that width.
        return p->rotated_titles ? std::max<int32_t>(height, h + lv_obj_get_width(grp.title_label)) : height;
    };
    lv_obj_set_height(mn.box, static_cast<lv_coord_t>(fit_title(mn, h + sm + g * (k_main_count - 1))));
    lv_obj_set_height(fx.box, static_cast<lv_coord_t>(fit_title(fx, h + sf + g * (fx.count - 1))));
}

void sendpanel_on_param(lv_obj_t *panel, uint16_t id, uint16_t value)
{
    sendpanel_t *p = sendpanel_state(panel);
    pdesc_t d = pdesc_get(id);
    if (d.strip_type != p->kind || d.value_type != VALUE_TYPE_SEND_LEVEL) return;
    // The channel itself counts, and so does the next strip when strip_is_stereo_left reports the
    // channel as a stereo left.
    bool ours =
        d.strip_index == p->channel || (d.strip_index == p->channel + 1 && strip_is_stereo_left(d.strip_type, d.strip_index - 1));
    if (!ours) return;
    const send_kinds_t k = send_kinds();
    const int32_t A = p->groups[SENDPANEL_AUX].count, X = p->groups[SENDPANEL_FX].count;
    int kind = d.kind;
    uint8_t group;
    int32_t index;
    if (d.strip_type == STRIP_INPUT) {
        // Each range is checked against the built row count, so a kind past the last row is
        // dropped.
        if (kind >= k.aux_base && kind < k.aux_base + A) {
            group = SENDPANEL_AUX;
            index = kind - k.aux_base;
        } else if (kind == k.main_l || kind == k.main_r) {
            group = SENDPANEL_MAIN;
            index = kind == k.main_l ? 0 : 1;
        } else if (kind >= k.fx_base && kind < k.fx_base + X) {
            group = SENDPANEL_FX;
            index = kind - k.fx_base;
        } else {
            return;
        }
    } else if (d.strip_type == STRIP_FX) {
        if (kind >= k.ret_aux_base && kind < k.ret_aux_base + A) {
            group = SENDPANEL_AUX;
            index = kind - k.ret_aux_base;
        } else if (kind == k.ret_main_l || kind == k.ret_main_r) {
            group = SENDPANEL_MAIN;
            index = kind == k.ret_main_l ? 0 : 1;
        } else {
            return;
        }
    } else {
        return;
    }
    lv_obj_t *s = sendpanel_slider(panel, group, index);
    if (!s) return;
    // Set from outside, the next user move counts as news.
    p->groups[group].items[index].reported = -1; // set from outside: the next move is news
    lv_slider_set_value(s, param_get_percent(id), LV_ANIM_OFF);
    // The colour shows whether the level is on; the slider's position comes from
    // param_get_percent, not from value.
    uint16_t colour = pdesc_level_on(value) ? pal::send_on : pal::highlight;
    lv_obj_set_style_bg_color(s, ui_rgb565(colour), LV_PART_MAIN);
    lv_obj_set_style_bg_color(s, ui_rgb565(colour), LV_PART_INDICATOR);
}
