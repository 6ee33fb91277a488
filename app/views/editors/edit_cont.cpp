// edit_cont: the channel editor container. A header with the close box, the
// link icon, the strip's type and name, one bank button per fader layer plus
// "MAIN" and the previous/next selector; below it the four editors.
#include <cstdint>
#include <cstring>
#include <new>

#include "shell/app.h"
#include "views/screens.h"
#include "widgets/chselect.h"
#include "views/editors/editors.h"
#include "base/i18n.h"
#include "protocol/link.h"
#include "widgets/looks.h"
#include "views/mixing/mixing.h"
#include "widgets/palette.h"
#include "protocol/param_store.h"
#include "protocol/pdesc.h"
#include "resdisk.h"
#include "protocol/strip.h"
#include "protocol/panel.h"
#include "views/mixing/nav.h"
#include "widgets/titlepanel.h"
#include "shell/view.h"

// The live container state. It is set by edit_cont_create and cleared by delete_cb; every callback
// reads it and returns at once when it is null.
edit_cont_state_t *edit_cont_state;

namespace {

// The four editor views hosted in the container's one slot.
constexpr view_id_t k_editors[] = {VIEW_EDIT_INPUT, VIEW_EDIT_OUTPUT, VIEW_EDIT_EFX, VIEW_EDIT_DCA};
// The channel selector is placed before the bank with this index. With this many banks or fewer,
// build_banks appends it after the last bank instead.
constexpr int k_selector_before_bank = 3;
// Bank user data meaning no strip has been opened from that bank yet.
constexpr intptr_t k_no_position = -1;

namespace look {
constexpr uint16_t header_border = 0x1E86;
constexpr uint16_t name_button = 0x0AE3;
constexpr uint16_t link_online = 0x57EF;
} // namespace look

// Indexed by type - 1 in edit_cont_on_select, only for types STRIP_INPUT through STRIP_DCA.
const char *const k_type_words[4] = {"INPUT", "EFFECT", "OUTPUT", "DCA"};

// Each bank keeps, in its LVGL user data, the last strip position shown while it was selected. The
// integer is carried through the pointer.
intptr_t bank_position(lv_obj_t *bank) { return reinterpret_cast<intptr_t>(lv_obj_get_user_data(bank)); }
void bank_remember(lv_obj_t *bank, intptr_t pos) { lv_obj_set_user_data(bank, reinterpret_cast<void *>(pos)); }

// Returns -1 when the object is not one of the banks.
int bank_index(const edit_cont_state_t *st, lv_obj_t *bank)
{
    for (uint32_t i = 0; i < st->bank_count; ++i)
        if (st->banks[i] == bank) return static_cast<int>(i);
    return -1;
}

// Counts a layer's entries by probing strip_layer_entry until it fails, so entries are taken to
// run from 0 without gaps.
int layer_size(int layer)
{
    int n = 0;
    while (strip_layer_entry(layer, n, nullptr, nullptr)) ++n;
    return n;
}

// Both main outputs belong to the last bank, "MAIN", rather than to any layer.
bool is_main(int type, int index)
{
    return type == STRIP_OUTPUT && (index == strip_main_left_index() || index == strip_main_right_index());
}

void set_icon(lv_obj_t *img, bool online)
{
    lv_img_set_src(img, res_path(online ? "res/setting/png_icon_wifi_conn.png" : "res/setting/png_icon_wifi_disconn.png"));
    lv_obj_set_style_img_recolor(img, ui_rgb565(online ? look::link_online : pal::offline), 0);
    lv_obj_set_style_img_recolor_opa(img, LV_OPA_COVER, 0);
}

void set_title(edit_cont_state_t *st, const char *name)
{
    lv_label_set_text(st->name_label, name);
    chselect_set_text(st->selector, name);
}

void open_strip(int type, int index) { surface_goto_strip_edit(type, index); }

void edit_cont_on_select(lv_obj_t *, int32_t position);

// The last bank (b >= layers) is MAIN. It reopens its remembered strip, or the main left output. A
// layer bank reopens its remembered strip if that position still maps to one. Otherwise it opens
// the first unhidden entry, or the first entry even when all are hidden; an empty layer opens
// nothing. When the layer changed and is on the surface, the surface follows. The LEDs are always
// refreshed.
void bank_cb(ui_btngroup_t *group, lv_obj_t *bank)
{
    auto *st = static_cast<edit_cont_state_t *>(ui_btngroup_get_user_data(group));
    if (!st) return;
    const int b = bank_index(st, bank);
    if (b < 0) return;
    const int layers = strip_layer_count();
    const int old_layer = ui_current_layer;
    // Pressing MAIN leaves ui_current_layer where it was.
    if (b < layers) ui_current_layer = b;
    const intptr_t remembered = bank_position(bank);
    int type = 0, index = 0;
    if (b >= layers) {
        if (remembered < 0 || !strip_at_position(static_cast<int>(remembered), &type, &index))
            open_strip(STRIP_OUTPUT, strip_main_left_index());
        else
            open_strip(type, index);
    } else if (remembered >= 0 && strip_at_position(static_cast<int>(remembered), &type, &index)) {
        open_strip(type, index);
    } else {
        int first_t = -1, first_i = -1;
        bool found = false;
        for (int e = 0; strip_layer_entry(b, e, &type, &index); ++e) {
            // Entry 0 is recorded so that a layer whose entries are all hidden still opens
            // something.
            if (e == 0) first_t = type, first_i = index;
            if (!strip_is_hidden(type, index)) {
                found = true;
                break;
            }
        }
        if (found)
            open_strip(type, index);
        else if (first_t >= 0)
            open_strip(first_t, first_i);
    }
    if (ui_current_layer != old_layer && strip_layer_on_surface(ui_current_layer)) {
        surface_layer = ui_current_layer;
        surface_faders_refresh();
    }
    surface_leds_refresh_all();
}

// Code 0 steps to the previous strip and 1 to the next; other codes are ignored. The current
// position is found in the channel list, then the walk wraps round and skips hidden strips.
// Example: n = 10, cur = 0, previous gives ((0 - 1) % 10 + 10) % 10 = 9, the last entry. Step n
// lands back on the current strip. If the position is not in the list, or every entry is hidden,
// input 0 opens.
void prevnext_cb(lv_obj_t *, uint8_t code, void *)
{
    edit_cont_state_t *st = edit_cont_state;
    if (!st || code > 1) return;
    const int n = st->channel_count;
    int cur = -1;
    for (int i = 0; i < n && cur < 0; ++i)
        if (st->channels[i] == st->position) cur = i;
    if (cur >= 0) {
        const int dir = code == 1 ? 1 : -1;
        for (int step = 1; step <= n; ++step) {
            const int pos = st->channels[((cur + dir * step) % n + n) % n];
            int type = 0, index = 0;
            if (strip_at_position(pos, &type, &index) && !strip_is_hidden(type, index)) {
                edit_cont_on_select(st->root, pos);
                return;
            }
        }
    }
    edit_cont_on_select(st->root, strip_position(STRIP_INPUT, 0));
}

// The close box returns to the strip view at the current position. The name button focuses the
// input editor's main fader.
void header_cb(lv_event_t *e)
{
    edit_cont_state_t *st = edit_cont_state;
    if (!st) return;
    lv_obj_t *t = lv_event_get_current_target(e);
    if (t == st->close_box)
        surface_goto_strip(st->position);
    else if (t == st->name_btn)
        edit_input_focus_fader_main();
}

// The global is cleared only if it still points at this state, so a container created since keeps
// its state.
void delete_cb(lv_event_t *e)
{
    auto *st = static_cast<edit_cont_state_t *>(lv_event_get_user_data(e));
    if (edit_cont_state == st) edit_cont_state = nullptr;
    ui_btngroup_free(st->bank_group);
    delete[] st->banks;
    delete[] st->channels;
    delete st;
}

// Builds the left part of the header: the close box, then the link icon, a separator and the name
// button holding the type and name labels. The texts "INPUT" and "IN1" stand until
// edit_cont_on_select sets the real ones.
void build_header(edit_cont_state_t *st, lv_obj_t *header)
{
    lv_obj_t *left = look_box(header, 180, lv_pct(100), LV_FLEX_FLOW_ROW);
    lv_obj_set_style_pad_gap(left, 4, 0);

    st->close_box = lv_obj_create(left);
    ui_style_box(st->close_box, 60, lv_pct(100), 0, LV_OPA_COVER, pal::red, 4, 0);
    lv_obj_clear_flag(st->close_box, LV_OBJ_FLAG_SCROLLABLE);
    lv_obj_t *close = lv_img_create(st->close_box);
    lv_img_set_src(close, res_path("res/common/img_close.png"));
    lv_obj_set_style_img_recolor(close, ui_rgb565(pal::white), 0);
    lv_obj_set_style_img_recolor_opa(close, LV_OPA_COVER, 0);
    lv_obj_center(close);

    lv_obj_t *box = lv_obj_create(left);
    ui_style_box(box, 0, lv_pct(100), 0, LV_OPA_TRANSP, 0, 4, 1);
    lv_obj_set_style_border_color(box, ui_rgb565(look::header_border), 0);
    lv_obj_set_flex_grow(box, 1);
    ui_style_flex(box, LV_FLEX_FLOW_ROW, LV_FLEX_ALIGN_CENTER, LV_FLEX_ALIGN_CENTER, LV_FLEX_ALIGN_CENTER, 0);
    lv_obj_clear_flag(box, LV_OBJ_FLAG_SCROLLABLE);
    st->link_icon = lv_img_create(box);
    lv_img_set_src(st->link_icon, res_path("res/setting/png_icon_wifi_conn.png"));
    lv_obj_set_style_img_recolor(st->link_icon, ui_rgb565(pal::white), 0);
    lv_obj_set_style_img_recolor_opa(st->link_icon, LV_OPA_COVER, 0);
    lv_obj_set_style_pad_all(st->link_icon, 2, 0);
    lv_obj_t *sep = lv_obj_create(box);
    ui_style_box(sep, 1, lv_pct(100), 0, LV_OPA_COVER, look::header_border, 0, 0);
    st->name_btn = lv_obj_create(box);
    ui_style_box(st->name_btn, 0, lv_pct(100), 2, LV_OPA_COVER, look::name_button, 0, 0);
    lv_obj_set_flex_grow(st->name_btn, 1);
    ui_style_flex(st->name_btn, LV_FLEX_FLOW_COLUMN, LV_FLEX_ALIGN_CENTER, LV_FLEX_ALIGN_CENTER, LV_FLEX_ALIGN_CENTER, 0);
    lv_obj_clear_flag(st->name_btn, LV_OBJ_FLAG_SCROLLABLE);
    lv_obj_set_style_text_font(st->name_btn, app_font_get(16, false), 0);
    look_white_text(st->name_btn);
    st->type_label = lv_label_create(st->name_btn);
    lv_label_set_text(st->type_label, i18n_get_text("INPUT"));
    st->name_label = lv_label_create(st->name_btn);
    lv_obj_set_width(st->name_label, lv_pct(100));
    lv_obj_set_style_text_align(st->name_label, LV_TEXT_ALIGN_CENTER, 0);
    lv_label_set_long_mode(st->name_label, LV_LABEL_LONG_SCROLL_CIRCULAR);
    lv_label_set_text(st->name_label, i18n_get_text("IN1"));
}

// Builds one title panel per layer, with a bar per entry; bars of hidden entries are hidden. It
// then adds the MAIN panel with two bars, left and right. show_level fills all these bars.
void build_banks(edit_cont_state_t *st, lv_obj_t *header)
{
    lv_obj_t *row = look_box(header, 0, lv_pct(100), LV_FLEX_FLOW_ROW);
    lv_obj_set_flex_grow(row, 1);
    lv_obj_set_style_pad_gap(row, 2, 0);
    const int layers = strip_layer_count();
    for (uint32_t b = 0; b < st->bank_count; ++b) {
        if (b == k_selector_before_bank) {
            st->selector = chselect_create(row);
            lv_obj_set_height(st->selector, lv_pct(100));
            lv_obj_set_flex_grow(st->selector, 2);
        }
        lv_obj_t *p = titlepanel_create(row);
        lv_obj_set_height(p, lv_pct(100));
        lv_obj_set_flex_grow(p, 1);
        lv_obj_set_style_text_font(p, app_font_get(14, false), 0);
        bank_remember(p, k_no_position);
        const int layer = static_cast<int>(b);
        if (layer < layers) {
            titlepanel_set_title(p, strip_layer_name(layer));
            const int n = layer_size(layer);
            titlepanel_set_bar_count(p, n);
            int type = 0, index = 0;
            for (int e = 0; e < n; ++e)
                if (strip_layer_entry(layer, e, &type, &index) && strip_is_hidden(type, index)) titlepanel_hide_bar(p, e, true);
        } else {
            titlepanel_set_title(p, i18n_get_text("MAIN"));
            titlepanel_set_bar_count(p, 2);
        }
        st->banks[b] = p;
    }
    if (!st->selector) {
        st->selector = chselect_create(row);
        lv_obj_set_height(st->selector, lv_pct(100));
        lv_obj_set_flex_grow(st->selector, 2);
    }
}

// bank_count is the layer count plus one for MAIN. channel_cap is the family's position count,
// which also bounds the loop in edit_cont_on_enter. If any allocation fails nothing is built and
// the global stays as it was.
void edit_cont_create(lv_obj_t *obj, view_id_t)
{
    auto *st = new (std::nothrow) edit_cont_state_t{};
    if (!st) return;
    st->bank_count = static_cast<uint32_t>(strip_layer_count() + 1);
    st->channel_cap = strip_layout().family->positions;
    st->banks = new (std::nothrow) lv_obj_t *[st->bank_count]();
    st->channels = new (std::nothrow) uint8_t[static_cast<size_t>(st->channel_cap)]();
    if (!st->banks || !st->channels) {
        delete[] st->banks;
        delete[] st->channels;
        delete st;
        return;
    }
    st->root = obj;
    edit_cont_state = st;
    lv_obj_add_event_cb(obj, delete_cb, LV_EVENT_DELETE, st);
    ui_style_box(obj, lv_pct(100), lv_pct(100), 0, LV_OPA_TRANSP, 0, 0, 0);
    ui_style_flex(obj, LV_FLEX_FLOW_COLUMN, LV_FLEX_ALIGN_START, LV_FLEX_ALIGN_START, LV_FLEX_ALIGN_START, 8);
    lv_obj_clear_flag(obj, LV_OBJ_FLAG_SCROLLABLE);

    st->column = look_box(obj, lv_pct(100), 0, LV_FLEX_FLOW_COLUMN);
    lv_obj_set_flex_grow(st->column, 1);
    lv_obj_set_style_pad_gap(st->column, 4, 0);
    lv_obj_t *header = look_box(st->column, lv_pct(100), 60, LV_FLEX_FLOW_ROW);
    lv_obj_set_style_pad_gap(header, 4, 0);
    build_header(st, header);
    build_banks(st, header);

    // The group takes the banks array, which build_banks has filled by this point.
    st->bank_group = ui_btngroup_create(st->banks, st->bank_count);
    ui_btngroup_set_user_data(st->bank_group, st);

    lv_obj_t *cont = view_container_create(st->column, k_editors, 4);
    lv_obj_set_width(cont, lv_pct(100));
    lv_obj_set_flex_grow(cont, 1);
    // The editors' container is the host's only slot, slot 0, used by every view_host_show call
    // here.
    view_host_set_slots(obj, &cont, 1);
    view_host_show(obj, 0, VIEW_EDIT_INPUT, 0);

    // Built once at creation. prevnext_cb walks this list.
    st->channel_count = edit_cont_build_channel_list(st->channels, st->channel_cap);

    ui_btngroup_set_callback(st->bank_group, bank_cb);
    lv_obj_add_flag(st->name_btn, LV_OBJ_FLAG_CLICKABLE);
    lv_obj_add_flag(st->close_box, LV_OBJ_FLAG_CLICKABLE);
    lv_obj_add_event_cb(st->name_btn, header_cb, LV_EVENT_SHORT_CLICKED, nullptr);
    lv_obj_add_event_cb(st->close_box, header_cb, LV_EVENT_SHORT_CLICKED, nullptr);
    widget_set_callback(st->selector, prevnext_cb, nullptr);
}

// Updates the link icon, then asks for a notification of every position's fader parameter, using
// the numbering's fader kind.
void edit_cont_on_enter(lv_obj_t *)
{
    edit_cont_state_t *st = edit_cont_state;
    if (!st) return;
    edit_cont_set_link_icon(link_online);
    const int kind = pdesc_numbering().kind_fader;
    for (int pos = 0; pos < st->channel_cap; ++pos) {
        int type = 0, index = 0;
        if (strip_at_position(pos, &type, &index)) view_notify_param(pdesc_param_id(type, index, kind));
    }
}

// Records the position. For input to DCA strips it switches the editor view and sets the labels. A
// position on no layer selects MAIN only when it is one of the mains. A position on a layer makes
// that layer current; the surface follows if the layer is on it, and the layer's bank is selected.
// Finally the selected bank remembers the position, so bank_cb can return to it.
void edit_cont_on_select(lv_obj_t *, int32_t position)
{
    edit_cont_state_t *st = edit_cont_state;
    if (!st) return;
    st->position = position;
    char nb[STRIP_NAME_SIZE];
    int type = 0, index = 0;
    if (strip_at_position(position, &type, &index) && type >= STRIP_INPUT && type <= STRIP_DCA) {
        view_host_show(st->root, 0, view_id_t(VIEW_EDIT_INPUT + (type - STRIP_INPUT)), index);
        lv_label_set_text(st->type_label, k_type_words[type - 1]);
        set_title(st, strip_name_to(type, index, nb, sizeof nb));
    }
    const int L = strip_layer_of_position(position);
    if (L < 0) {
        if (strip_at_position(position, &type, &index) && is_main(type, index))
            ui_btngroup_select(st->bank_group, st->banks[st->bank_count - 1]);
    } else {
        if (L != ui_current_layer) {
            ui_current_layer = L;
            if (strip_layer_on_surface(L)) {
                surface_layer = L;
                surface_faders_refresh();
            }
        }
        // Keeps the bank index inside the banks array.
        if (ui_current_layer >= 0 && static_cast<uint32_t>(ui_current_layer) < st->bank_count)
            ui_btngroup_select(st->bank_group, st->banks[ui_current_layer]);
    }
    surface_leds_refresh_all();
    lv_obj_t *bank = ui_btngroup_selected(st->bank_group);
    if (position >= 0 && bank) bank_remember(bank, position);
}

// Sets the bar of the strip's entry in the bank of its layer.
void show_level(edit_cont_state_t *st, int type, int index, uint16_t id)
{
    // The mains feed bar 0 (left) or bar 1 (right) of the MAIN bank. Any other strip sets the bar
    // of every entry in its layer's bank that matches its type and index.
    if (is_main(type, index)) {
        titlepanel_set_bar(st->banks[st->bank_count - 1], index == strip_main_left_index() ? 0 : 1, param_get_percent(id));
        return;
    }
    const int layer = strip_layer_of_position(strip_position(type, index));
    if (layer < 0 || static_cast<uint32_t>(layer) >= st->bank_count) return;
    int t = 0, i = 0;
    for (int e = 0; strip_layer_entry(layer, e, &t, &i); ++e)
        if (t == type && i == index) titlepanel_set_bar(st->banks[layer], e, param_get_percent(id));
}

// Only level parameters of the virtual fader kind for their strip type move the bank bars. Every
// change is passed on to brief_cont regardless.
void edit_cont_on_param_changed(lv_obj_t *obj, uint16_t id, uint16_t value, uint8_t flag)
{
    edit_cont_state_t *st = edit_cont_state;
    if (st && pdesc_value_type(id) == VALUE_TYPE_FADER_LEVEL) {
        const pdesc_t d = pdesc_get(id);
        if (d.strip_type >= STRIP_INPUT && d.strip_type <= STRIP_DCA &&
            d.kind == pdesc_numbering().virtual_fader[d.strip_type - 1])
            show_level(st, d.strip_type, d.strip_index, id);
    }
    brief_cont_fwd_param_changed(obj, id, value, flag);
}

// The title changes only for the strip on show, and empty text falls back to the long name. The
// name change is always passed on.
void edit_cont_on_name_changed(lv_obj_t *obj, uint8_t position, const char *text)
{
    edit_cont_state_t *st = edit_cont_state;
    char nb[STRIP_NAME_SIZE];
    int type = 0, index = 0;
    if (st && position == st->position && strip_at_position(position, &type, &index)) {
        if (!text || !*text) text = strip_long_name_to(type, index, nb, sizeof nb);
        set_title(st, text);
    }
    brief_cont_fwd_name_changed(obj, position, text);
}

} // namespace

// Builds the prev/next order: inputs, then the digital pair's left input, effect returns, AUX
// outputs, DCAs, and last the two mains. Only the left input of a stereo pair is listed. The input
// loop stops at the first dark input when first <= last, else at the digital pair. Example: 18
// inputs, no dark range, gives digital = 16, so inputs 0..15 and then 16. Entries past cap are
// dropped.
int edit_cont_build_channel_list(uint8_t *list, int cap)
{
    const strip_layout_t &l = strip_layout();
    const strip_family_t &f = *l.family;
    // The digital stereo pair is the last input pair of the family.
    const int digital = f.inputs - 2;
    const int bound = l.dark_input_first <= l.dark_input_last ? l.dark_input_first : digital;
    int n = 0;
    auto add = [&](int type, int index) {
        if (n < cap) list[n++] = strip_position(type, index);
    };
    for (int i = 0; i < bound; ++i) {
        add(STRIP_INPUT, i);
        // Steps over the right half of a stereo pair.
        if (strip_is_stereo_left(STRIP_INPUT, i)) ++i;
    }
    add(STRIP_INPUT, digital);
    for (int i = 0; i < f.fx; ++i) add(STRIP_FX, i);
    for (int i = 0; i < f.aux; ++i) add(STRIP_OUTPUT, i);
    for (int i = 0; i < f.dcas; ++i) add(STRIP_DCA, i);
    add(STRIP_OUTPUT, strip_main_left_index());
    add(STRIP_OUTPUT, strip_main_right_index());
    return n;
}

void edit_cont_set_link_icon(bool online)
{
    // Does nothing while no container exists or before its icon is built.
    if (edit_cont_state && edit_cont_state->link_icon) set_icon(edit_cont_state->link_icon, online);
}

void edit_cont_refresh_title()
{
    edit_cont_state_t *st = edit_cont_state;
    char nb[STRIP_NAME_SIZE];
    int type = 0, index = 0;
    // Uses the short name, as edit_cont_on_select does.
    if (st && strip_at_position(st->position, &type, &index)) set_title(st, strip_name_to(type, index, nb, sizeof nb));
}

// Keys and steps go to the brief_cont forwarders; leaving the view does nothing.
const view_desc_t edit_cont_view = {
    .id = VIEW_EDIT_CONT,
    .name = "edit_cont",
    .create = edit_cont_create,
    .on_leave = ui_noop,
    .on_enter = edit_cont_on_enter,
    .on_select = edit_cont_on_select,
    .on_key = brief_cont_fwd_key,
    .on_step = brief_cont_fwd_step,
    .reserved = ui_noop,
    .on_param_changed = edit_cont_on_param_changed,
    .on_name_changed = edit_cont_on_name_changed,
};
