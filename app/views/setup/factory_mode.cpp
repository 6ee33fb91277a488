// factory_mode: the production test page; every fader and send of the
// console opened to 0 dB or closed.
#include <cstring>
#include <new>

#include "shell/app.h"
#include "views/screens.h"
#include "widgets/button.h"
#include "protocol/edition.h"
#include "views/setup/factory.h"
#include "protocol/param_store.h"
#include "protocol/pdesc.h"
#include "protocol/strip.h"
#include "base/ui.h"
#include "shell/view.h"

namespace {

constexpr uint16_t LEVEL_0DB = 1200; // both level flags clear

// Where the edition says so (NEXOR16E), inputs must stand in a fader layer; a stereo pair there brings
// its right half along.
bool in_a_layer(int input)
{
    // Scans every entry of every layer. An entry that is the left half of a stereo pair also
    // counts its right half.
    for (int layer = 0; layer < strip_layer_count(); ++layer) {
        int type = 0, index = 0;
        for (int i = 0; strip_layer_entry(layer, i, &type, &index); ++i) {
            if (type != STRIP_INPUT) continue;
            // Example: layer entry input 4, stereo left: both input 4 and input 5 are in a layer.
            if (index == input || (index + 1 == input && strip_is_stereo_left(type, index))) return true;
        }
    }
    return false;
}

// A hidden input never counts. The others count unless the edition asks for layer membership.
bool input_present(int input)
{
    if (strip_is_hidden(STRIP_INPUT, input)) return false;
    return !g_edition.factory_layer_inputs_only || in_a_layer(input);
}

// Every write goes through param_set_silent.
void write(int type, int index, int kind, uint16_t v) { param_set_silent(pdesc_param_id(type, index, kind), v); }

void btn_cb(lv_event_t *e)
{
    auto *st = static_cast<factory_mode_state_t *>(lv_event_get_user_data(e));
    // The open button writes LEVEL_0DB; the close button writes 0.
    const uint16_t v = lv_event_get_current_target(e) == st->open ? LEVEL_0DB : 0;
    const strip_family_t &f = *strip_layout().family;
    const pdesc_screen_ids_t &k = pdesc_numbering().screen;
    const int fader = pdesc_numbering().kind_fader;
    for (int i = 0; i < f.inputs; ++i) {
        // An absent input gets 0 from either button, on its fader and on every AUX and FX send.
        const uint16_t w = input_present(i) ? v : 0;
        write(STRIP_INPUT, i, fader, w);
        for (int s = 0; s < f.aux; ++s) write(STRIP_INPUT, i, k.in_aux_send_kind + s, w);
        for (int s = 0; s < f.fx; ++s) write(STRIP_INPUT, i, k.in_fx_send_kind + s, w);
    }
    // FX returns get their fader and AUX sends only.
    for (int i = 0; i < f.fx; ++i) {
        write(STRIP_FX, i, fader, v);
        for (int s = 0; s < f.aux; ++s) write(STRIP_FX, i, k.fx_aux_send_kind + s, v);
    }
    // Hidden outputs are closed, whichever button was pressed.
    for (int i = 0; i < f.aux; ++i) write(STRIP_OUTPUT, i, fader, strip_is_hidden(STRIP_OUTPUT, i) ? 0 : v);
    for (int i = 0; i < f.dcas; ++i) write(STRIP_DCA, i, fader, v);
    // The main left and right faders are written apart from the AUX loop.
    write(STRIP_OUTPUT, strip_main_left_index(), fader, v);
    write(STRIP_OUTPUT, strip_main_right_index(), fader, v);
}

void delete_cb(lv_event_t *e)
{
    auto *st = static_cast<factory_mode_state_t *>(lv_event_get_user_data(e));
    // Clears the global only if it still points at this state, then frees the state.
    if (factory_mode_state == st) factory_mode_state = nullptr;
    delete st;
}

lv_obj_t *text_button(lv_obj_t *parent, const char *text)
{
    lv_obj_t *b = button_create(parent);
    lv_obj_set_size(b, LV_SIZE_CONTENT, LV_SIZE_CONTENT);
    lv_obj_set_style_pad_all(b, 12, 0);
    lv_obj_set_style_text_font(b, app_font_get(24, false), 0);
    button_set_text(b, text);
    return b;
}

void factory_mode_create(lv_obj_t *obj, view_id_t)
{
    auto *st = new (std::nothrow) factory_mode_state_t{};
    // If allocation fails, the page stays empty and factory_mode_state is left as it was.
    if (!st) return;
    st->root = obj;
    factory_mode_state = st;
    // The state lives as long as the root object and is freed by delete_cb.
    lv_obj_add_event_cb(obj, delete_cb, LV_EVENT_DELETE, st);
    ui_style_box(obj, lv_pct(100), lv_pct(100), 4, LV_OPA_TRANSP, 0, 0, 0);
    ui_style_flex(obj, LV_FLEX_FLOW_COLUMN, LV_FLEX_ALIGN_CENTER, LV_FLEX_ALIGN_CENTER, LV_FLEX_ALIGN_CENTER, 24);
    // Fixed texts of the production line, never translated.
    st->open = text_button(obj, "打开所有音量");
    st->close = text_button(obj, "关闭所有音量");
    lv_obj_add_event_cb(st->open, btn_cb, LV_EVENT_SHORT_CLICKED, st);
    lv_obj_add_event_cb(st->close, btn_cb, LV_EVENT_SHORT_CLICKED, st);
}

} // namespace

factory_mode_state_t *factory_mode_state;

const view_desc_t factory_mode_view = {
    .id = VIEW_FACTORY_MODE,
    .name = "factory_mode",
    .create = factory_mode_create,
};
