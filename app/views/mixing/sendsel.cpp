// The bus-send selector of the 32-channel overview: a sends panel titled
// "ROUTE" with the send levels of the strip selected on the overview, its
// items labelled with the bus names.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "base/fonts.h"
#include "views/editors/editors.h"
#include "views/mixing/mixing.h"
#include "widgets/chcard.h"
#include "protocol/panel.h"
#include "protocol/param_store.h"
#include "protocol/pdesc.h"
#include "widgets/sendpanel.h"
#include "protocol/strip.h"
#include "shell/view.h"
#include "widgets/widget.h"

namespace {

// The low 13 bits of a send word hold its level; write_level keeps the bits above them.
constexpr uint16_t k_level_bits = 0x1FFF;

// The buses and send kinds of the build's numbering.
struct send_kinds_t {
    // Counts and parameter kinds of the sends. in_aux..in_last runs from an input's first AUX send
    // to its last FX send, and notify_kinds refreshes every kind in that range.
    int aux, fx;
    int in_aux, in_main, in_fx, in_last, in_pair_last;
    int fx_aux, fx_main, fx_last;
    int out_first, out_last;
};

// Rebuilt on each call from the numbering and the strip layout. Example: with 8 AUX and 4 FX
// buses, in_pair_last is in_aux + 7 and in_last is in_fx + 3.
send_kinds_t kinds()
{
    const pdesc_numbering_t &n = pdesc_numbering();
    const strip_family_t &f = *strip_layout().family;
    return {.aux = f.aux,
            .fx = f.fx,
            .in_aux = n.screen.in_aux_send_kind,
            .in_main = n.screen.in_main_send_kind,
            .in_fx = n.screen.in_fx_send_kind,
            .in_last = n.screen.in_fx_send_kind + f.fx - 1,
            .in_pair_last = n.screen.in_aux_send_kind + f.aux - 1, // a pair's right half: its AUX sends
            .fx_aux = n.screen.fx_aux_send_kind,
            .fx_main = n.screen.fx_main_send_kind,
            .fx_last = n.virtual_solo[STRIP_FX - 1] + 1, // through its two solo words
            .out_first = n.virtual_solo[STRIP_OUTPUT - 1],
            .out_last = n.screen.out_solo_right_kind};
}

// Deferred equalising of the item labels, queued once per batch of text changes.
void equalize_cb(void *panel) { sendpanel_equalize_labels(static_cast<lv_obj_t *>(panel)); }

// Cancels a queued equalize, so it never runs on a deleted panel.
void panel_delete_cb(lv_event_t *e) { lv_async_call_cancel(equalize_cb, lv_event_get_target(e)); }

// True only for an input that is the left half of a stereo pair.
bool pair_left(int type, int index) { return type == STRIP_INPUT && strip_is_stereo_left(STRIP_INPUT, index); }

// AUX items take the output strips' names, FX items the FX strips' names, and the two MAIN items
// the main left and right outputs' names.
void label_items(lv_obj_t *panel)
{
    char nb[STRIP_NAME_SIZE];
    const send_kinds_t k = kinds();
    for (int i = 0; i < k.aux; ++i) sendsel_set_item_text(panel, SENDPANEL_AUX, i, strip_name_to(STRIP_OUTPUT, i, nb, sizeof nb));
    for (int i = 0; i < k.fx; ++i) sendsel_set_item_text(panel, SENDPANEL_FX, i, strip_name_to(STRIP_FX, i, nb, sizeof nb));
    sendsel_set_item_text(panel, SENDPANEL_MAIN, 0, strip_name_to(STRIP_OUTPUT, strip_main_left_index(), nb, sizeof nb));
    sendsel_set_item_text(panel, SENDPANEL_MAIN, 1, strip_name_to(STRIP_OUTPUT, strip_main_right_index(), nb, sizeof nb));
}

// Asks the view to refresh each parameter of kinds first..last of one strip. Kinds with no id for
// that strip are skipped.
void notify_kinds(int type, int index, int first, int last)
{
    for (int k = first; k <= last; ++k) {
        uint16_t id = pdesc_param_id(type, index, k);
        if (id != pdesc_invalid_id()) view_notify_param(id);
    }
}

// Writes a send's level, keeping the flag bits of the word flags_from.
void write_level(uint16_t id, uint16_t flags_from, uint16_t level)
{
    if (id == pdesc_invalid_id()) return;
    // Example: with flag bits 0x6000 in flags_from and level 0x0400, the result is 0x6400. A level
    // above 0x1FFF loses its high bits.
    param_set(id, static_cast<uint16_t>((param_get(flags_from) & ~k_level_bits) | (level & k_level_bits)));
}

} // namespace

void sendsel_set_callback(lv_obj_t *panel, sendpanel_cb_t fn, void *user) { sendpanel_set_callback(panel, fn, user); }

void sendsel_mark_dirty(lv_obj_t *panel)
{
    // A null panel is ignored. While labels_pending is set, sendsel_set_item_text queues no async
    // equalize.
    if (panel) sendpanel_state(panel)->labels_pending = 1;
}

void sendsel_set_title(lv_obj_t *panel, const char *text)
{
    if (!panel) return;
    sendpanel_t *p = sendpanel_state(panel);
    // The title label is made on the first call only, and moved to index 0 so it comes before the
    // groups.
    if (!p->title) {
        p->title = lv_label_create(panel);
        lv_obj_move_to_index(p->title, 0);
        lv_obj_set_width(p->title, lv_pct(100));
        lv_obj_set_style_text_align(p->title, LV_TEXT_ALIGN_CENTER, 0);
        // A long name scrolls round, as names do everywhere.
        lv_label_set_long_mode(p->title, LV_LABEL_LONG_SCROLL_CIRCULAR);
    }
    lv_label_set_text(p->title, text);
}

void sendsel_set_item_text(lv_obj_t *panel, int list, int i, const char *text)
{
    // Groups or items out of range, and items without a label, are ignored.
    if (!panel || list < 0 || list >= SENDPANEL_GROUPS) return;
    sendpanel_t *p = sendpanel_state(panel);
    const sendpanel_group_t &g = p->groups[list];
    if (i < 0 || i >= g.count || !g.items[i].label) return;
    lv_label_set_text(g.items[i].label, text ? text : "");
    // Only the first change of a batch queues an equalize; later ones find labels_pending already
    // set.
    if (!p->labels_pending) {
        p->labels_pending = 1;
        lv_async_call(equalize_cb, panel);
    }
}

// The flag is "hidden", so true hides the row.
void sendsel_set_item_visible(lv_obj_t *panel, int list, int i, bool hidden)
{
    if (!panel || list < 0 || list >= SENDPANEL_GROUPS) return;
    const sendpanel_group_t &g = sendpanel_state(panel)->groups[list];
    if (i < 0 || i >= g.count || !g.items[i].row) return;
    widget_show(g.items[i].row, !hidden);
}

lv_obj_t *sendsel_create(brief_channel_state_t *st, lv_obj_t *parent)
{
    lv_obj_t *panel = sendpanel_create(parent);
    if (!panel) return nullptr;
    sendpanel_t *p = sendpanel_state(panel);
    p->list_layout = 1;
    p->rotated_titles = 0;
    const send_kinds_t k = kinds();
    sendpanel_build(panel, k.aux, k.fx);
    lv_obj_set_size(panel, 160, lv_pct(100));
    // Its title and items are strip names, in any script.
    lv_obj_set_style_text_font(panel, app_font_get(12, false), 0);
    // Marked dirty before the labels are written, so label_items queues no async equalize. The
    // direct call at the end does that work after layout.
    sendsel_mark_dirty(panel);
    sendsel_set_title(panel, "ROUTE");
    label_items(panel);
    // AUX items of hidden outputs are hidden from the start.
    for (int i = 0; i < k.aux; ++i) sendsel_set_item_visible(panel, SENDPANEL_AUX, i, strip_is_hidden(STRIP_OUTPUT, i));
    sendsel_set_callback(panel, sendsel_value_cb, st);
    lv_obj_add_event_cb(panel, panel_delete_cb, LV_EVENT_DELETE, nullptr);
    // The layout is brought up to date before the labels are equalised.
    lv_obj_update_layout(panel);
    sendpanel_equalize_labels(panel); // the names are there from the first frame
    return panel;
}

void sendsel_set_title_text(brief_channel_state_t *st)
{
    if (!st || !st->sendsel) return;
    char text[64], left[STRIP_NAME_SIZE], right[STRIP_NAME_SIZE];
    const int type = st->sel_type, index = st->sel_index;
    // A linked pair shows both names: index & ~1 is the left half and index | 1 the right. Index 5
    // titles "name 4/name 5".
    if (strip_linked(type, index))
        std::snprintf(text, sizeof text, "%s/%s", strip_name_to(type, index & ~1, left, sizeof left),
                      strip_name_to(type, index | 1, right, sizeof right));
    else
        std::snprintf(text, sizeof text, "%s", strip_name_to(type, index, left, sizeof left));
    sendsel_set_title(st->sendsel, text);
}

// Follows the checked card. It stores that card's strip in sel_type and sel_index, retitles the
// panel, sets its kind, asks the view to refresh the strip's send parameters, then decides whether
// to show the panel.
void sendsel_select_strip(brief_channel_state_t *st)
{
    if (!st || !st->sendsel) return;
    lv_obj_t *sel = nullptr;
    int slot = -1;
    // The first used and checked card wins.
    for (int i = 0; i < st->card_count && !sel; ++i)
        if (st->card_rec[i].used && lv_obj_has_state(st->cards[i], LV_STATE_CHECKED)) {
            sel = st->cards[i];
            slot = i;
        }
    // With no checked card, the panel is hidden.
    if (!sel) {
        widget_show(st->sendsel, false);
        return;
    }
    const int type = st->card_rec[slot].type, index = st->card_rec[slot].index;
    st->sel_type = type;
    st->sel_index = index;
    sendsel_set_title_text(st);
    sendpanel_set_kind(st->sendsel, type, index);
    const send_kinds_t k = kinds();
    if (type == STRIP_INPUT) {
        notify_kinds(type, index, k.in_aux, k.in_last);
        // The left half of a pair also refreshes its right half's AUX sends, up to in_pair_last.
        if (pair_left(type, index)) notify_kinds(type, index + 1, k.in_aux, k.in_pair_last);
    } else if (type == STRIP_OUTPUT) {
        notify_kinds(type, index, k.out_first, k.out_last);
    } else if (type == STRIP_FX) {
        notify_kinds(type, index, k.fx_aux, k.fx_last);
    }
    const bool dca_shown = st->dca_row && !lv_obj_has_flag(st->dca_row, LV_OBJ_FLAG_HIDDEN);
    // Hidden for output strips, and while the DCA row is showing.
    widget_show(st->sendsel, !(type == STRIP_OUTPUT || dca_shown));
}

bool sendsel_selected(int *type, int *index)
{
    brief_channel_state_t *st = brief_channel_state;
    // Only a card the user can see: the DCA layer hides the whole grid.
    if (!st || !st->sendsel || lv_obj_has_flag(st->grid, LV_OBJ_FLAG_HIDDEN)) return false;
    for (int i = 0; i < st->card_count; ++i)
        if (st->card_rec[i].used && lv_obj_has_state(st->cards[i], LV_STATE_CHECKED) &&
            !lv_obj_has_flag(st->cards[i], LV_OBJ_FLAG_HIDDEN)) {
            *type = st->card_rec[i].type;
            *index = st->card_rec[i].index;
            return true;
        }
    return false;
}

// Turns the panel's fraction into a send level and writes it to the selected strip's matching
// word. Writes happen only for group and type pairs that exist: an output never writes, and an FX
// strip has no FX group.
void sendsel_value_cb(lv_obj_t *, sendpanel_event_t *ev, void *user, float)
{
    auto *st = static_cast<brief_channel_state_t *>(user);
    if (!st || !ev) return;
    const uint16_t level = pdesc_percent_to_value(VALUE_TYPE_SEND_LEVEL, ev->fraction);
    const int type = st->sel_type, index = st->sel_index, i = ev->index;
    auto id = [&](int kind) { return pdesc_param_id(type, index, kind); };
    const send_kinds_t k = kinds();
    switch (ev->group) {
    case SENDPANEL_AUX:
        // An AUX index past the bus count is dropped.
        if (i >= k.aux) return;
        if (type == STRIP_INPUT) write_level(id(k.in_aux + i), id(k.in_aux + i), level);
        if (type == STRIP_FX) write_level(id(k.fx_aux + i), id(k.fx_aux + i), level);
        break;
    case SENDPANEL_FX:
        if (i < k.fx && type == STRIP_INPUT) write_level(id(k.in_fx + i), id(k.in_fx + i), level);
        break;
    case SENDPANEL_MAIN:
        // There are only two main sends, left and right.
        if (i >= 2) return;
        if (type == STRIP_FX) {
            write_level(id(k.fx_main + i), id(k.fx_main + i), level);
        } else if (type == STRIP_INPUT) {
            // The right main send of a pair lives on the right half's word.
            const bool right_of_pair = i == 1 && pair_left(type, index);
            // For the right main send of a pair's left half, the level goes to this strip's word.
            // The flag bits come from the right half's in_main + 1 word.
            const uint16_t from = right_of_pair ? pdesc_param_id(type, index + 1, k.in_main + 1) : id(k.in_main + i);
            write_level(id(k.in_main + i), from, level);
        }
        break;
    default:
        break;
    }
}

// One-shot timer. It relabels the panel, clears relabel_timer only if it still names this timer,
// then deletes itself.
void sendsel_refresh_timer_cb(lv_timer_t *t)
{
    brief_channel_state_t *st = brief_channel_state;
    if (st) {
        if (st->sendsel) label_items(st->sendsel);
        if (st->relabel_timer == t) st->relabel_timer = nullptr;
    }
    lv_timer_del(t);
}

void sendsel_refresh_later()
{
    brief_channel_state_t *st = brief_channel_state;
    // While a timer is pending, a new request is dropped. A burst of renames therefore relabels
    // once, 100 ms after the first.
    if (!st || !st->sendsel || st->relabel_timer) return;
    st->relabel_timer = lv_timer_create(sendsel_refresh_timer_cb, 100, nullptr);
}

void sendsel_on_strip_name(int position, const char *)
{
    // The items name the FX returns and the outputs, main right included.
    const int first = strip_position(STRIP_FX, 0);
    const int last =
        std::max(strip_position(STRIP_OUTPUT, strip_main_left_index()), strip_position(STRIP_OUTPUT, strip_main_right_index()));
    // Only positions from the first FX strip up to the later of the two main outputs can change an
    // item's name.
    if (position >= first && position <= last) sendsel_refresh_later();
}

void brief_channel_on_key(lv_obj_t *, uint16_t code)
{
    brief_channel_state_t *st = brief_channel_state;
    // Only the phantom key acts, and only when the page has a button group.
    if (!st || !st->sendsel || code != PANEL_KEY_PHANTOM || !st->group) return;
    lv_obj_t *sel = ui_btngroup_selected(st->group);
    // The selected card reports CHCARD_48V as though its own control had been used; a hidden card
    // does nothing.
    if (sel && !lv_obj_has_flag(sel, LV_OBJ_FLAG_HIDDEN)) widget_report(sel, CHCARD_48V);
}
