/*
 * Turns the panel's key and encoder events into screen navigation, parameter writes and media
 * commands, and works out which panel LEDs light from what the screens show. Screens are found by
 * walking from the root view host: home, then a container in home's slot 0, then a page in the
 * container's slot 0. shown_in and path_shown read that chain, and show_path builds it. key_event
 * and encoder_event handle input, while leds_compute and media_leds_update work out the LEDs; the
 * protocol's panel reaches all four only through surface_panel_callbacks, and surface_nav_hooks
 * lends the navigation to the screens.
 */
#include "surface/surface.h"

#include <cstdio>
#include <iterator>

#include "base/log.h"
#include "protocol/edition.h"
#include "views/editors/editors.h"
#include "lvgl.h"
#include "protocol/media.h"
#include "protocol/param_store.h"
#include "protocol/pdesc.h"
#include "views/dialogs/phones_popup.h"
#include "views/mixing/mixing.h"
#include "views/mixing/player.h"
#include "protocol/proto.h"
#include "views/setup/set_scene.h"
#include "protocol/strip.h"
#include "shell/view.h"

namespace {

// The three rows of channel keys. The value indexes panel_map's row_first and row_main, and
// surface_select_by_channel_key tries the rows in this order.
enum row_t { ROW_SELECT = 0, ROW_SOLO = 1, ROW_ON = 2 };

// ---- view paths ----

// The view shown in slot 0 of holder, when it is the view numbered id.
lv_obj_t *shown_in(lv_obj_t *holder, view_id_t id)
{
    // Matches by descriptor, not by number: the view in slot 0 counts only when its descriptor is
    // the one registered as id. A null holder gives null, so calls can be chained and a missing
    // level at any depth ends as null.
    if (!holder || id < 0 || id >= VIEW_TABLE_SIZE || !view_table[id]) return nullptr;
    lv_obj_t *obj = nullptr;
    const view_desc_t *d = view_host_current(holder, 0, &obj);
    return d == view_table[id] ? obj : nullptr;
}

// Home counts only when it is the root's current view; with no view shown the descriptor is null
// and so is the result.
lv_obj_t *home_shown()
{
    lv_obj_t *obj = nullptr;
    const view_desc_t *d = view_current(&obj);
    return d && d == view_table[VIEW_HOME] ? obj : nullptr;
}

// True only when home, the container and the page are all showing, each in slot 0 of the one
// before.
bool path_shown(view_id_t container, view_id_t page) { return shown_in(shown_in(home_shown(), container), page) != nullptr; }

// Shows home, then container (with its argument), then page (with its argument).
void show_path(view_id_t container, int32_t container_arg, view_id_t page, int32_t page_arg)
{
    // Each level is shown in slot 0 of the one before it. A level that cannot be shown stops the
    // walk, so the page is only ever shown inside a container that exists.
    lv_obj_t *home = view_show(VIEW_HOME, VIEW_NO_ARG);
    if (!home) return;
    lv_obj_t *cont = view_host_show(home, 0, container, container_arg);
    if (cont) view_host_show(cont, 0, page, page_arg);
}

bool on_player() { return path_shown(VIEW_BRIEF_CONT, VIEW_PLAYER); }

// The container's argument picks the media tab and the player page gets the source, e.g.
// MEDIA_SOURCE_RECORDER for the recorder key.
void goto_media(int source) { show_path(VIEW_BRIEF_CONT, brief_cont_tab(BRIEF_TAB_MEDIA), VIEW_PLAYER, source); }

void goto_strip_edit(int type, int index)
{
    // Types outside STRIP_INPUT..STRIP_DCA open nothing. The editor page's number is taken as
    // VIEW_EDIT_CONT plus type, so this relies on the editor views being numbered in strip-type
    // order from the container's number. The container gets the strip's position and the page gets
    // the index.
    if (type < STRIP_INPUT || type > STRIP_DCA) return;
    show_path(VIEW_EDIT_CONT, strip_position(type, index), view_id_t(VIEW_EDIT_CONT + type), index);
}

// ---- strips ----

uint16_t strip_id(int type, int index, int kind) { return pdesc_param_id(type, index, kind); }
uint16_t on_id(int type, int index) { return strip_id(type, index, g_edition.kind_on); }
// The solo word a strip's key and LED follow: main right's is its second.
uint16_t solo_id(int type, int index)
{
    uint16_t id = strip_id(type, index, g_edition.kind_solo);
    if (type == STRIP_OUTPUT && index == strip_main_right_index()) id++;
    return id;
}
// A strip is off when its on word reads 0. Soloed follows pdesc_level_active on the solo word
// rather than a plain non-zero test.
bool strip_off(int type, int index) { return param_get(on_id(type, index)) == 0; }
bool strip_soloed(int type, int index) { return pdesc_level_active(param_get(solo_id(type, index))); }

int layer_or_screen(int pos)
{
    // A negative position, or a position with no layer, falls back to the layer the screens are
    // on.
    int layer = pos < 0 ? -1 : strip_layer_of_position(pos);
    return layer < 0 ? ui_current_layer : layer;
}

// Shows the overview on the position's layer and hands the position to the channel page.
void goto_overview_at(int pos) { show_path(VIEW_BRIEF_CONT, layer_or_screen(pos), VIEW_BRIEF_CHANNEL, pos); }

// ---- LEDs ----

using led_setter_t = void (*)(int, bool);

// The strip an editor or the overview's selector points at, for the
// selection LEDs of the 32-channel panel.
bool selected_strip(int *type, int *index)
{
    // Checks the editors in the order input, output, FX, DCA and returns true with that editor's
    // index. Otherwise the overview's send selector decides, and any other screen selects nothing.
    if (surface_on_edit_input())
        *type = STRIP_INPUT, *index = edit_input_current_index();
    else if (surface_on_edit_output())
        *type = STRIP_OUTPUT, *index = edit_output_current_index();
    else if (surface_on_edit_efx())
        *type = STRIP_FX, *index = edit_efx_current_index();
    else if (surface_on_edit_dca())
        *type = STRIP_DCA, *index = edit_dca_current_index();
    else if (path_shown(VIEW_BRIEF_CONT, VIEW_BRIEF_CHANNEL))
        return sendsel_selected(type, index);
    else
        return false;
    return true;
}

// Only lights LEDs and never clears them. The main outputs have their own select LEDs. Other
// strips light the LED at their surface entry; a negative entry, or the DCA editor, lights none.
void selection_leds_24(led_setter_t set)
{
    const panel_map_t &m = panel_map();
    int i = -1;
    if (surface_on_edit_input()) {
        i = surface_entry_of(STRIP_INPUT, edit_input_current_index());
    } else if (surface_on_edit_output()) {
        int o = edit_output_current_index();
        if (o == strip_main_left_index())
            set(m.led_select_main_left, true);
        else if (o == strip_main_right_index())
            set(m.led_select_main_right, true);
        else
            i = surface_entry_of(STRIP_OUTPUT, o);
    } else if (surface_on_edit_efx()) {
        i = surface_entry_of(STRIP_FX, edit_efx_current_index());
    }
    if (i >= 0) set(m.led_select + i, true);
}

// kind24 in the 24-channel terms of strip_kind_t.
bool kind_nonzero(int type, int index, strip_kind_t kind24)
{
    // Maps the 24-channel kind into the build's numbering before reading its word, so the same
    // KIND_ names serve both numberings.
    return param_get(strip_id(type, index, pdesc_kind_from_24(kind24))) != 0;
}

void selection_leds_32(led_setter_t set)
{
    const panel_map_t &m = panel_map();
    int type = 0, index = 0;
    if (selected_strip(&type, &index)) {
        // A linked input also lights its pair partner, found by flipping the low bit: inputs 6 and
        // 7 light together whichever one is selected. A partner of -1 matches no entry.
        int partner = type == STRIP_INPUT && strip_input_linked(index) ? (index ^ 1) : -1;
        // The main select LEDs are used only while the output editor shows a main output. When the
        // overview's selector points at a main output, the entry loop below treats it like any
        // other strip.
        if (type == STRIP_OUTPUT && surface_on_edit_output() && index == strip_main_left_index()) {
            set(m.led_select_main_left, true);
        } else if (type == STRIP_OUTPUT && surface_on_edit_output() && index == strip_main_right_index()) {
            set(m.led_select_main_right, true);
        } else {
            int t = 0, x = 0;
            // Select LEDs sit led_select_stride apart, one per surface entry. The loop ends at the
            // first position surface_entry reports empty.
            for (int i = 0; surface_entry(i, &t, &x); i++)
                if (t == type && (x == index || x == partner)) set(m.led_select + m.led_select_stride * i, true);
        }
    }
    // The editor LEDs follow the shown editor's switches. The EQ LED lights when the EQ is off,
    // hence the negation.
    if (surface_on_edit_input()) {
        int in = edit_input_current_index();
        set(m.led_edit_phantom, kind_nonzero(STRIP_INPUT, in, KIND_IN_PHANTOM));
        set(m.led_edit_gate, kind_nonzero(STRIP_INPUT, in, KIND_IN_GATE_ON));
        set(m.led_edit_comp, kind_nonzero(STRIP_INPUT, in, KIND_IN_COMP_ON));
        set(m.led_edit_eq_off, !kind_nonzero(STRIP_INPUT, in, KIND_IN_EQ_ON));
    } else if (surface_on_edit_output()) {
        int out = edit_output_current_index();
        set(m.led_edit_comp, kind_nonzero(STRIP_OUTPUT, out, KIND_OUT_COMP_ON));
        set(m.led_edit_eq_off, !kind_nonzero(STRIP_OUTPUT, out, KIND_OUT_EQ_ON));
    } else if (surface_on_edit_efx()) {
        set(m.led_edit_eq_off, !kind_nonzero(STRIP_FX, edit_efx_current_index(), KIND_FX_EQ_ON));
    }
}

// ---- keys ----

bool is_scene_key(uint16_t code)
{
    // Scene keys are the six codes from key_scene_first. The long-press flag is masked off so that
    // a held scene key still counts.
    const uint16_t c = code & ~PANEL_KEY_LONG;
    const uint16_t first = panel_map().key_scene_first;
    return c >= first && c < first + 6;
}

void toggle_phones()
{
    const panel_map_t &m = panel_map();
    // leds_compute lights the phones LED from phones_popup_pinned, and the direct LED writes here
    // keep it in step at once. The popup is pinned before it is shown.
    if (phones_popup_pinned()) {
        surface_led_set(m.led_phones, false);
        phones_popup_hide();
    } else {
        surface_led_set(m.led_phones, true);
        phones_popup_set_pinned(true);
        phones_popup_show();
    }
}

void play_pause()
{
    // Bluetooth has a single play/pause toggle. The player is paused while playing and started
    // otherwise, and other sources do nothing.
    const uint8_t source = media_get_source();
    if (source == MEDIA_SOURCE_BLUETOOTH)
        media_bt_play_pause();
    else if (source == MEDIA_SOURCE_PLAYER && media_get_play_state() == MEDIA_PLAY_PLAYING)
        media_pause();
    else if (source == MEDIA_SOURCE_PLAYER)
        media_play();
}

void goto_layer(int layer)
{
    // Both layer variables are set before the overview is shown, so layer_or_screen and the
    // overview see the new layer. LEDs and faders are refreshed after the switch so they follow
    // it.
    surface_layer = layer;
    ui_current_layer = layer;
    show_path(VIEW_BRIEF_CONT, layer, VIEW_BRIEF_CHANNEL, -1);
    surface_leds_refresh_all();
    surface_faders_refresh();
}

// The shown view's on_key or on_step.
void offer_key(uint16_t code)
{
    lv_obj_t *obj = nullptr;
    const view_desc_t *d = view_current(&obj);
    // Needs both a descriptor and its object; a view without on_key drops the key.
    if (d && obj && d->on_key) d->on_key(obj, code);
}

// Only the sign of delta counts: a turn of +5 steps the value up by one, and -3 steps it down by
// one.
void level_step(uint16_t id, int16_t delta) { param_step(id, delta > 0 ? 1 : -1, 0); }

// ---- panel events ----

void key_event(uint16_t code)
{
    // Every key is dropped while a scene blinks or the panel is locked, the lock key included.
    if (surface_scene_blinking() || surface_panel_locked()) return;
    const panel_map_t &m = panel_map();
    // A locked scene key is refused for both short and long presses.
    if (is_scene_key(code) && set_scene_key_locked()) {
        log_print(LOG_INFO, "scene key is locked!");
        return;
    }
    // A long press saves a scene and means nothing for other keys. n is one-based for the log:
    // holding the third scene key gives n 3, saves slot 2, and blinks slot 2 if the save succeeds.
    if (code & PANEL_KEY_LONG) {
        if (!is_scene_key(code)) return;
        const int n = (code & ~PANEL_KEY_LONG) - m.key_scene_first + 1;
        if (set_scene_key_save(n - 1)) surface_scene_blink_start(n - 1);
        log_print(LOG_INFO, "save scene %d", n);
        return;
    }
    if (code == m.key_prev) {
        media_prev_track();
    } else if (code == m.key_next) {
        media_next_track();
    } else if (code == m.key_play) {
        play_pause();
    } else if (code == m.key_player) {
        goto_media(MEDIA_SOURCE_PLAYER);
        surface_leds_refresh_all();
    } else if (code == m.key_recorder) {
        // The recorder page opens only while the media device state is a USB disk. Otherwise the
        // key does nothing, not even an LED refresh.
        if (media_get_device_state() != MEDIA_DEVICE_USB_DISK) return;
        goto_media(MEDIA_SOURCE_RECORDER);
        surface_leds_refresh_all();
    } else if (code == m.key_bluetooth) {
        goto_media(MEDIA_SOURCE_BLUETOOTH);
        surface_leds_refresh_all();
    } else if (code == m.key_phones) {
        toggle_phones();
    } else if (code == m.key_settings) {
        surface_goto_settings();
        surface_leds_refresh_all();
    } else if (code >= m.key_layer_first && code <= m.key_layer_last) {
        // Layer keys form an inclusive range, and the offset from key_layer_first is the layer
        // number.
        goto_layer(code - m.key_layer_first);
    } else if (is_scene_key(code)) {
        // A short press recalls slot k counted from 0. The blink starts only when the recall
        // accepts it.
        const int k = code - m.key_scene_first;
        if (set_scene_key_recall(k)) surface_scene_blink_start(k);
    } else if (code == m.key_clear_solo) {
        surface_clear_all_solo();
    } else if (code == m.key_lock) {
        proto_lock_panel();
    } else if (code == m.key_all_off) {
        surface_set_all_on(false);
    } else if (code == m.key_all_on) {
        surface_set_all_on(true);
    } else if (g_edition.panel_nav_keys && code >= m.key_nav_first && code <= m.key_nav_last) {
        // Navigation keys are honoured only on editions that have them. Otherwise those codes fall
        // through to the channel keys.
        surface_panel_nav_key(code);
    } else {
        // Anything left over is tried as a channel key, and codes no row claims are passed on to
        // the shown view.
        surface_select_by_channel_key(code);
    }
}

void encoder_event(int encoder, int16_t delta)
{
    // While locked, or with no shown view, every encoder is ignored, the two fixed ones included.
    if (surface_panel_locked()) return;
    lv_obj_t *obj = nullptr;
    const view_desc_t *d = view_current(&obj);
    if (!d || !obj) return;
    // Encoder 1 always steers the monitor level and brings up the phones popup. Encoder 2 steers
    // lamp brightness only where the edition has a non-zero id for it, and then the views are told
    // of the new value. Any other encoder goes to the shown view's on_step.
    if (encoder == 1) {
        level_step(g_edition.monitor_level_id, delta);
        phones_popup_show();
    } else if (encoder == 2 && g_edition.lamp_brightness_id) {
        level_step(g_edition.lamp_brightness_id, delta);
        view_notify_param(g_edition.lamp_brightness_id);
    } else if (d->on_step) {
        d->on_step(obj, static_cast<uint16_t>(encoder), delta);
    }
}

} // namespace

// ---- channel keys ----

void surface_select_by_channel_key(uint16_t code)
{
    const panel_map_t &m = panel_map();
    // Each row has this many strip keys from row_first, plus two main keys: row_main for the left
    // main and row_main + 1 for the right.
    const int strips = g_edition.surface_main_slot;
    bool handled = false;
    for (int row = ROW_SELECT; row <= ROW_ON && !handled; row++) {
        int type = 0, index = 0;
        bool found = false;
        // The first row whose range holds the code decides, and break stops after it whether or
        // not a strip is found. Example: code row_first[ROW_SOLO] + 3 looks up surface entry 3 and
        // toggles that strip's solo.
        if (code >= m.row_first[row] && code < m.row_first[row] + strips) {
            found = surface_entry(code - m.row_first[row], &type, &index);
        } else if (code == m.row_main[row] || code == m.row_main[row] + 1) {
            type = STRIP_OUTPUT;
            index = code == m.row_main[row] ? strip_main_left_index() : strip_main_right_index();
            found = true;
        } else {
            continue;
        }
        // Select keys return false, so after navigating they are also offered to the shown view. A
        // position with no strip, or a code in no row, goes only to the view.
        handled = found && surface_strip_key(row, type, index);
        break;
    }
    if (!handled) offer_key(code);
}

bool surface_strip_key(int row, int type, int index)
{
    switch (row) {
    case ROW_ON: {
        // Any non-zero on word counts as on and is set to 0, and 0 becomes 1.
        const uint16_t id = on_id(type, index);
        param_set(id, param_get(id) == 0 ? 1 : 0);
        return true;
    }
    case ROW_SOLO:
        strip_solo_set(type, index, !strip_soloed(type, index));
        return true;
    case ROW_SELECT: {
        // DCA strips never count as shown, so their select key always opens the editor.
        bool shows = false;
        if (type == STRIP_INPUT)
            shows = surface_on_edit_input() && edit_input_current_index() == index;
        else if (type == STRIP_FX)
            shows = surface_on_edit_efx() && edit_efx_current_index() == index;
        else if (type == STRIP_OUTPUT)
            shows = surface_on_edit_output() && edit_output_current_index() == index;
        // Pressing select for the strip its editor already shows goes back to the overview at that
        // strip's position; otherwise the editor opens. LEDs are refreshed either way.
        if (shows)
            goto_overview_at(strip_position(type, index));
        else
            goto_strip_edit(type, index);
        surface_leds_refresh_all();
        return false;
    }
    default:
        return false;
    }
}

void surface_clear_all_solo(void)
{
    // Right halves of stereo inputs are skipped and DCAs are not touched. The counts come from the
    // layout's strip family.
    const strip_family_t &f = *strip_layout().family;
    for (int i = 0; i < f.inputs; i++)
        if (!strip_is_stereo_right(STRIP_INPUT, i)) strip_solo_set(STRIP_INPUT, i, false);
    for (int o = 0; o < f.outputs; o++) strip_solo_set(STRIP_OUTPUT, o, false);
    for (int x = 0; x < f.fx; x++) strip_solo_set(STRIP_FX, x, false);
}

void surface_set_all_on(bool on)
{
    // Covers the same strips as surface_clear_all_solo: every output and FX, inputs except stereo
    // right halves, and no DCAs. Each on word gets 1 or 0.
    const strip_family_t &f = *strip_layout().family;
    const uint16_t v = on ? 1 : 0;
    for (int i = 0; i < f.inputs; i++)
        if (!strip_is_stereo_right(STRIP_INPUT, i)) param_set(on_id(STRIP_INPUT, i), v);
    for (int o = 0; o < f.outputs; o++) param_set(on_id(STRIP_OUTPUT, o), v);
    for (int x = 0; x < f.fx; x++) param_set(on_id(STRIP_FX, x), v);
}

// ---- LEDs ----

namespace {

void leds_compute(bool force)
{
    const panel_map_t &m = panel_map();
    // force picks surface_led_set_force over surface_led_set, and every LED below goes through
    // that choice.
    const led_setter_t set = force ? surface_led_set_force : surface_led_set;
    set(m.led_on[0], true);
    set(m.led_on[1], true);
    set(m.led_phones, phones_popup_pinned());
    // A locked panel lights only the lock LED from this group; the selection, settings and player
    // LEDs are left out.
    if (surface_panel_locked()) {
        set(m.led_locked, true);
    } else {
        if (g_edition.panel_nav_keys)
            selection_leds_32(set);
        else
            selection_leds_24(set);
        // Settings takes precedence over the player page, so at most one of the two lights.
        if (surface_on_setting())
            set(m.led_setting, true);
        else if (on_player())
            set(m.led_player, true);
    }
    surface_scene_led(force);
    // surface_layer is checked against the rows of led_layers before use. Each row lists the LEDs
    // for one layer, and zero entries are skipped.
    if (surface_layer >= 0 && surface_layer < static_cast<int>(std::size(m.led_layers)))
        for (uint8_t led : m.led_layers[surface_layer])
            if (led) set(led, true);
    int type = 0, index = 0;
    // Each surface entry has an off LED and a solo LED, led_strip_stride apart per entry, lit from
    // the strip's own words.
    for (int i = 0; surface_entry(i, &type, &index); i++) {
        set(m.led_off + m.led_strip_stride * i, strip_off(type, index));
        set(m.led_solo + m.led_strip_stride * i, strip_soloed(type, index));
    }
    // The main outputs have their own off and solo LEDs outside the entries.
    const int ml = strip_main_left_index(), mr = strip_main_right_index();
    set(m.led_main_left_off, strip_off(STRIP_OUTPUT, ml));
    set(m.led_main_left_solo, strip_soloed(STRIP_OUTPUT, ml));
    set(m.led_main_right_off, strip_off(STRIP_OUTPUT, mr));
    set(m.led_main_right_solo, strip_soloed(STRIP_OUTPUT, mr));
}

void media_leds_update(void)
{
    const panel_map_t &m = panel_map();
    const uint8_t source = media_get_source(), state = media_get_play_state();
    // The playing LED lights only when the player or Bluetooth is playing. Recording is judged by
    // the play state alone, and the Bluetooth LED by the source alone.
    surface_led_set(m.led_playing,
                    (source == MEDIA_SOURCE_PLAYER || source == MEDIA_SOURCE_BLUETOOTH) && state == MEDIA_PLAY_PLAYING);
    surface_led_set(m.led_recording, state == MEDIA_PLAY_RECORDING);
    surface_led_set(m.led_bluetooth, source == MEDIA_SOURCE_BLUETOOTH);
    // With player_led_on_page, the media player LED just follows the player page. Otherwise it
    // also needs the player source selected both in media and on the player.
    if (g_edition.player_led_on_page)
        surface_led_set(m.led_media_player, on_player());
    else
        surface_led_set(m.led_media_player,
                        source == MEDIA_SOURCE_PLAYER && on_player() && player_get_source() == MEDIA_SOURCE_PLAYER);
}

} // namespace

// ---- navigation ----

void surface_goto_settings(void) { show_path(VIEW_BRIEF_CONT, brief_cont_tab(BRIEF_TAB_SYSTEM), VIEW_SETTING, VIEW_NO_ARG); }
void surface_show_media(int source) { goto_media(source); }

bool surface_on_edit_input(void) { return path_shown(VIEW_EDIT_CONT, VIEW_EDIT_INPUT); }
bool surface_on_edit_output(void) { return path_shown(VIEW_EDIT_CONT, VIEW_EDIT_OUTPUT); }
bool surface_on_edit_efx(void) { return path_shown(VIEW_EDIT_CONT, VIEW_EDIT_EFX); }
bool surface_on_edit_dca(void) { return path_shown(VIEW_EDIT_CONT, VIEW_EDIT_DCA); }
bool surface_on_setting(void) { return path_shown(VIEW_BRIEF_CONT, VIEW_SETTING); }

// The protocol's panel reaches the handlers only through these entries, since the helpers above
// are in the unnamed namespace.
const panel_callbacks_t surface_panel_callbacks = {
    .key_event = key_event,
    .encoder_event = encoder_event,
    .leds_compute = leds_compute,
    .media_leds_update = media_leds_update,
};
const surface_nav_hooks_t surface_nav_hooks = {
    .goto_strip_edit = goto_strip_edit,
    .goto_media = goto_media,
    .on_player = on_player,
};
