// set_input: hardware inputs patched to logical input channels; the engine
// both patch pages share.
#include <cstdio>
#include <new>

#include "shell/app.h"
#include "views/screens.h"
#include "widgets/button.h"
#include "base/i18n.h"
#include "widgets/looks.h"
#include "protocol/param_store.h"
#include "protocol/pdesc.h"
#include "views/setup/patch.h"
#include "protocol/preset.h"
#include "protocol/strip.h"
#include "widgets/valuebox.h"
#include "shell/view.h"

// Pointers to the live input and output patch pages. patch_create fills one of them through
// slot(), and set_input_on_delete clears one only if it still names the page being deleted.
patch_page_t *set_input_state, *set_output_state;

namespace {

// Delay before refresh_cb redraws the boxes. start_refresh never stacks timers, so a burst of
// changes within this time leads to a single redraw.
constexpr uint32_t REFRESH_MS = 50;

// Whether a layer entry is a channel the page shows.
bool page_channel(bool output, int type, int index)
{
    // An output page takes only output entries below the family's AUX count, and an input page
    // only input entries below the mono input count. In patch_create the first entry that fails
    // this ends that layer's run.
    if (output) return type == STRIP_OUTPUT && index < strip_layout().family->aux;
    return type == STRIP_INPUT && index < strip_layout().mono_inputs;
}

// Returns a reference so callers can both read and assign the global that matches the page kind.
patch_page_t *&slot(bool output) { return output ? set_output_state : set_input_state; }

// One-shot callback. It deletes its own timer and clears p->refresh before redrawing, so a change
// that arrives later can start a fresh timer.
void refresh_cb(lv_timer_t *t)
{
    auto *p = static_cast<patch_page_t *>(t->user_data);
    lv_timer_del(t);
    p->refresh = nullptr;
    char nb[STRIP_NAME_SIZE];
    const uint16_t first = patch_first_id(p->output);
    const int n = patch_id_count(p->output);
    // Input page: box j reads the id of its own channel, index[j]. A value v from 1 to n names
    // hardware input v - 1; 0 or a value out of range blanks the box.
    if (!p->output) {
        for (size_t j = 0; j < p->boxes.size(); ++j) {
            const uint16_t v = param_get(static_cast<uint16_t>(first + p->index[j]));
            valuebox_set_value(p->boxes[j], v >= 1 && v <= n ? strip_long_name_to(STRIP_INPUT, v - 1, nb, sizeof nb) : "");
        }
        return;
    }
    // Output page: the mapping runs the other way, with each id h holding the 1-based number of
    // the box it feeds. All boxes are blanked first so that boxes no id points at stay empty.
    for (lv_obj_t *b : p->boxes) valuebox_set_value(b, "");
    const int aux = strip_layout().family->aux;
    for (int h = 0; h < n; ++h) {
        const uint16_t v = param_get(static_cast<uint16_t>(first + h));
        // 0 or a value beyond the box count means unassigned. For example, v = 3 writes into
        // boxes[2].
        if (v < 1 || v > p->boxes.size()) continue;
        // The run ends with main left and right; 32-channel ids between
        // the AUX outputs and them carry no output.
        if (h < aux)
            valuebox_set_value(p->boxes[v - 1], strip_long_name_to(STRIP_OUTPUT, h, nb, sizeof nb));
        else if (h == n - 2)
            valuebox_set_value(p->boxes[v - 1], "LEFT");
        else if (h == n - 1)
            valuebox_set_value(p->boxes[v - 1], "RIGHT");
    }
}

void start_refresh(patch_page_t *p)
{
    // Only one refresh is pending at a time; calls made while the timer waits are absorbed into
    // it.
    if (!p->refresh) p->refresh = lv_timer_create(refresh_cb, REFRESH_MS, p);
}

// Writes through param_set, so the console hears it and the shown page is told.
void set_if(uint16_t id, uint16_t value)
{
    // An unchanged value causes no param_set call at all.
    if (param_get(id) != value) param_set(id, value);
}

// Box click handler: pairs the hardware button currently selected in the group with the clicked
// box.
void assign_cb(lv_event_t *e)
{
    auto *p = static_cast<patch_page_t *>(lv_event_get_user_data(e));
    lv_obj_t *box = lv_event_get_current_target(e);
    lv_obj_t *sel = ui_btngroup_selected(p->group);
    // Linear searches turn the selected button and the clicked box into positions. A miss leaves
    // the index at size(), which the check below rejects, as it does a missing selection.
    size_t hw = 0, j = 0;
    while (hw < p->hw.size() && p->hw[hw] != sel) ++hw;
    while (j < p->boxes.size() && p->boxes[j] != box) ++j;
    if (!sel || hw >= p->hw.size() || j >= p->boxes.size()) return;
    const uint16_t first = patch_first_id(p->output);
    const int n = patch_id_count(p->output);
    // One-to-one: whatever held the value lets it go.
    if (!p->output) {
        // Input page: the box's own id gets the 1-based hardware button position. For example, the
        // third button gives i = 3, and any other id in the run that held 3 is first set to 0.
        const uint16_t i = static_cast<uint16_t>(hw + 1);
        const uint16_t own = static_cast<uint16_t>(first + p->index[j]);
        for (int k = 0; k < n; ++k)
            if (first + k != own && param_get(static_cast<uint16_t>(first + k)) == i)
                param_set(static_cast<uint16_t>(first + k), 0);
        set_if(own, i);
    } else {
        // Output page: the written id belongs to the hardware button's channel and the value is
        // the 1-based box number, the reverse of the input side.
        const uint16_t v = static_cast<uint16_t>(j + 1);
        const uint16_t own = static_cast<uint16_t>(first + p->index[hw]);
        for (int k = 0; k < n; ++k)
            if (first + k != own && param_get(static_cast<uint16_t>(first + k)) == v)
                param_set(static_cast<uint16_t>(first + k), 0);
        set_if(own, v);
    }
    // The cleared ids change other boxes too, so the whole page is redrawn.
    start_refresh(p);
}

// Writes every patch id back to its preset default, then queues a redraw.
void reset_cb(lv_event_t *e)
{
    auto *p = static_cast<patch_page_t *>(lv_event_get_user_data(e));
    const uint16_t first = patch_first_id(p->output);
    for (int k = 0; k < patch_id_count(p->output); ++k) {
        // Every id, also those the local copy already holds at their
        // default: the console's patch may have drifted from it.
        const uint16_t id = static_cast<uint16_t>(first + k);
        param_set(id, preset_default_value(id));
    }
    start_refresh(p);
}

// Section heading in white 24-point text, passed through translation.
lv_obj_t *section(lv_obj_t *parent, const char *text)
{
    lv_obj_t *l = lv_label_create(parent);
    look_white_text(l);
    lv_obj_set_style_text_font(l, app_font_get(24, false), 0);
    lv_label_set_text(l, i18n_get_text(text));
    return l;
}

// Full-width wrapping row with 8-pixel gaps. Children flagged LV_OBJ_FLAG_FLEX_IN_NEW_TRACK start
// a new line.
lv_obj_t *wrap_row(lv_obj_t *parent)
{
    lv_obj_t *row = look_box(parent, lv_pct(100), LV_SIZE_CONTENT, LV_FLEX_FLOW_ROW_WRAP);
    lv_obj_set_style_pad_row(row, 8, 0);
    lv_obj_set_style_pad_column(row, 8, 0);
    return row;
}

} // namespace

// First parameter id of the patch run for the page kind, taken from the protocol numbering.
uint16_t patch_first_id(bool output)
{
    const pdesc_screen_ids_t &s = pdesc_numbering().screen;
    return output ? s.patch_out_id : s.patch_in_id;
}

// Length of the patch run: the family's input or output count. refresh_cb's output branch treats
// the last two ids as main left and right.
int patch_id_count(bool output)
{
    const strip_family_t &f = *strip_layout().family;
    return output ? f.outputs : f.inputs;
}

// Runs on the root's LV_EVENT_DELETE. It deletes a pending refresh timer so it cannot fire on
// freed state, frees the button group, clears the global only if it still names this page, then
// frees the state.
void set_input_on_delete(lv_event_t *e)
{
    auto *p = static_cast<patch_page_t *>(lv_event_get_user_data(e));
    if (p->refresh) lv_timer_del(p->refresh);
    ui_btngroup_free(p->group);
    if (slot(p->output) == p) slot(p->output) = nullptr;
    delete p;
}

void patch_create(lv_obj_t *obj, bool output)
{
    // If allocation fails the page stays empty and no state is registered.
    auto *p = new (std::nothrow) patch_page_t{};
    if (!p) return;
    p->output = output;
    p->root = obj;
    // The state is also stored on the root, which is how the view callbacks and set_output's
    // page_of find it.
    lv_obj_set_user_data(obj, p);
    lv_obj_add_event_cb(obj, set_input_on_delete, LV_EVENT_DELETE, p);
    slot(output) = p;
    ui_style_box(obj, lv_pct(100), lv_pct(100), 4, LV_OPA_TRANSP, 0, 0, 0);
    // A gap of 12 keeps RESET whole under the navigation bar.
    ui_style_flex(obj, LV_FLEX_FLOW_COLUMN, LV_FLEX_ALIGN_START, LV_FLEX_ALIGN_START, LV_FLEX_ALIGN_START, 12);

    // The layers' leading runs of the page's channels, in layer order.
    const int type = output ? STRIP_OUTPUT : STRIP_INPUT;
    std::vector<bool> line_start;
    for (int layer = 0; layer < strip_layer_count(); ++layer) {
        int t = 0, index = 0;
        for (int i = 0; strip_layer_entry(layer, i, &t, &index) && page_channel(output, t, index); ++i) {
            p->index.push_back(static_cast<uint8_t>(index));
            // Only entry 0 of a layer starts a new line, so each layer's run begins its own line
            // in both rows.
            line_start.push_back(i == 0);
        }
    }

    section(obj, "HARDWARE CHANNEL");
    lv_obj_t *row = wrap_row(obj);
    char nb[STRIP_NAME_SIZE];
    for (size_t k = 0; k < p->index.size(); ++k) {
        lv_obj_t *b = flatbutton_create(row);
        lv_obj_set_height(b, 48);
        lv_obj_set_flex_grow(b, 1);
        button_set_text(b, strip_long_name_to(type, p->index[k], nb, sizeof nb));
        if (line_start[k]) lv_obj_add_flag(b, LV_OBJ_FLAG_FLEX_IN_NEW_TRACK);
        // Hidden channels still get a button, which keeps hw, boxes and index the same length and
        // in the same order.
        if (strip_is_hidden(type, p->index[k])) lv_obj_add_flag(b, LV_OBJ_FLAG_HIDDEN);
        p->hw.push_back(b);
    }
    // The group makes the hardware buttons exclusive; assign_cb reads the current selection from
    // it.
    p->group = ui_btngroup_create(p->hw.data(), static_cast<uint32_t>(p->hw.size()));

    section(obj, "LOGICAL CHANNEL");
    row = wrap_row(obj);
    for (size_t k = 0; k < p->index.size(); ++k) {
        lv_obj_t *box = valuebox_create(row);
        lv_obj_set_height(box, 64);
        lv_obj_set_flex_grow(box, 1);
        // The title is the short name. The value starts as the long name until a refresh writes
        // the patched source.
        valuebox_set_title(box, strip_name_to(type, p->index[k], nb, sizeof nb));
        valuebox_set_value(box, strip_long_name_to(type, p->index[k], nb, sizeof nb));
        if (line_start[k]) lv_obj_add_flag(box, LV_OBJ_FLAG_FLEX_IN_NEW_TRACK);
        if (strip_is_hidden(type, p->index[k])) lv_obj_add_flag(box, LV_OBJ_FLAG_HIDDEN);
        // A short click on a box assigns the selected hardware button to it.
        lv_obj_add_event_cb(box, assign_cb, LV_EVENT_SHORT_CLICKED, p);
        p->boxes.push_back(box);
    }

    p->reset = button_create(obj);
    lv_obj_set_size(p->reset, lv_pct(20), 64);
    button_set_text(p->reset, i18n_get_text("RESET"));
    lv_obj_add_event_cb(p->reset, reset_cb, LV_EVENT_SHORT_CLICKED, p);
}

// Runs on select. It re-notifies every patch id, rewrites the box titles and the RESET text, and
// queues a redraw.
void patch_on_select(patch_page_t *p)
{
    if (!p) return;
    const uint16_t first = patch_first_id(p->output);
    for (int k = 0; k < patch_id_count(p->output); ++k) view_notify_param(static_cast<uint16_t>(first + k));
    const int type = p->output ? STRIP_OUTPUT : STRIP_INPUT;
    char nb[STRIP_NAME_SIZE];
    for (size_t k = 0; k < p->boxes.size(); ++k) valuebox_set_title(p->boxes[k], strip_name_to(type, p->index[k], nb, sizeof nb));
    button_set_text(p->reset, i18n_get_text("RESET"));
    // Shown inside another page, the notices may not reach this one.
    start_refresh(p);
}

void patch_on_param_changed(patch_page_t *p, uint16_t id)
{
    if (!p) return;
    const uint16_t first = patch_first_id(p->output);
    // Only ids inside this page's patch run queue a redraw.
    if (id >= first && id < first + patch_id_count(p->output)) start_refresh(p);
}

// Retitles the boxes whose strip sits at the given position. A null or empty name falls back to
// the long default name.
void patch_on_name_changed(patch_page_t *p, uint8_t position, const char *name)
{
    if (!p) return;
    const int type = p->output ? STRIP_OUTPUT : STRIP_INPUT;
    char nb[STRIP_NAME_SIZE];
    for (size_t k = 0; k < p->boxes.size(); ++k)
        if (strip_position(type, p->index[k]) == position)
            valuebox_set_title(p->boxes[k], name && name[0] ? name : strip_long_name_to(type, p->index[k], nb, sizeof nb));
}

namespace {

// Input page entry points. Each passes the state stored on the root to the shared engine with
// output = false.
void set_input_create(lv_obj_t *obj, view_id_t) { patch_create(obj, false); }
void set_input_on_select(lv_obj_t *obj, int32_t) { patch_on_select(static_cast<patch_page_t *>(lv_obj_get_user_data(obj))); }
void set_input_on_param_changed(lv_obj_t *obj, uint16_t id, uint16_t, uint8_t)
{
    patch_on_param_changed(static_cast<patch_page_t *>(lv_obj_get_user_data(obj)), id);
}
void set_input_on_name_changed(lv_obj_t *obj, uint8_t position, const char *name)
{
    patch_on_name_changed(static_cast<patch_page_t *>(lv_obj_get_user_data(obj)), position, name);
}

} // namespace

// Registers the input patch page with the view shell; enter and leave do nothing.
const view_desc_t set_input_view = {
    .id = VIEW_SET_INPUT,
    .name = "set_input",
    .create = set_input_create,
    .on_leave = ui_noop,
    .on_enter = ui_noop,
    .on_select = set_input_on_select,
    .on_param_changed = set_input_on_param_changed,
    .on_name_changed = set_input_on_name_changed,
};
