#include "surface/surface.h"

#include <cstdio>

#include "shell/app.h"
#include "protocol/edition.h"
#include "views/editors/editors.h"
#include "protocol/frame.h"
#include "protocol/link.h"
#include "views/dialogs/lock_dialog.h"
#include "lvgl.h"
#include "protocol/media.h"
#include "protocol/param_store.h"
#include "protocol/pdesc.h"
#include "views/dialogs/phones_popup.h"
#include "views/mixing/player.h"
#include "protocol/proto.h"
#include "views/setup/set_scene.h"
#include "protocol/strip.h"
#include "shell/view.h"

int surface_layer;

namespace {

constexpr uint8_t CMD_SURFACE_OUTPUT = 99;
constexpr uint8_t VALUE_TYPE_FADER_LEVEL = 15;
constexpr uint16_t KEY_LONG = 0x8000;
constexpr int MAX_LED_WORDS = 101;
constexpr int MAX_LED_PAIRS = 62;
constexpr uint32_t LED_DELAY_MS = 50;
constexpr uint32_t BLINK_PERIOD_MS = 200;
constexpr int BLINK_COUNT = 25;

// View numbers the panel navigates by (the same in every edition).
enum : int32_t {
    VIEW_HOME = 1,
    VIEW_BRIEF_CONT = 2,
    VIEW_BRIEF_CHANNEL = 3,
    VIEW_BRIEF_FADER = 4,
    VIEW_EDIT_CONT = 5,
    VIEW_EDIT_INPUT = 6,
    VIEW_EDIT_EFX = 7,
    VIEW_EDIT_OUTPUT = 8,
    VIEW_EDIT_DCA = 9,
    VIEW_PLAYER = 14,
    VIEW_SETTING = 15,
};
constexpr int32_t TAB_MEDIA = 6, TAB_SETTING = 7;

enum row_t { ROW_SELECT = 0, ROW_SOLO = 1, ROW_ON = 2 };

// Key codes and LEDs of one panel family.
struct panel_map_t {
    uint16_t key_prev, key_next, key_play, key_player, key_recorder, key_bluetooth, key_phones, key_settings;
    uint16_t key_layer_first, key_layer_last, key_scene_first, key_clear_solo, key_lock, key_all_off, key_all_on;
    uint16_t key_nav_first, key_nav_last; // first > last: none
    // Channel keys: per row the first strip key and the main-left key.
    uint16_t row_first[3], row_main[3];
    // LEDs.
    uint8_t led_on[2], led_phones, led_locked, led_setting, led_player;
    uint8_t led_select, led_select_stride, led_select_main_left, led_select_main_right;
    uint8_t led_scene_base;   // + scene 1..6
    uint8_t led_layers[5][8]; // 0-terminated (LED 0 is never a layer LED)
    uint8_t led_off, led_solo, led_strip_stride;
    uint8_t led_main_left_off, led_main_left_solo, led_main_right_off, led_main_right_solo;
    uint8_t led_playing, led_recording, led_bluetooth, led_media_player;
};

constexpr panel_map_t PANEL_24 = {
    0,
    1,
    2,
    3,
    4,
    5,
    6,
    7,
    39,
    42,
    43,
    49,
    50,
    51,
    52,
    1,
    0,
    {9, 19, 29},
    {17, 27, 37},
    {55, 8},
    6,
    50,
    7,
    3,
    9,
    1,
    17,
    18,
    42,
    {{39, 81, 82}, {40, 83, 84}, {41, 85, 86}, {42, 81, 82, 85, 86}, {}},
    29,
    19,
    1,
    37,
    27,
    38,
    28,
    2,
    4,
    5,
    3,
};

constexpr panel_map_t PANEL_32 = {
    67,
    68,
    66,
    69,
    70,
    71,
    74,
    75,
    49,
    53,
    54,
    60,
    63,
    61,
    64,
    77,
    93,
    {1, 33, 17},
    {15, 47, 31},
    {21, 8},
    6,
    123,
    7,
    3,
    35,
    3,
    77,
    80,
    87,
    {{83, 96, 99, 102}, {84, 95, 98, 101}, {85, 94, 97, 100}, {86, 94, 96, 97, 99, 100, 102}, {87, 94, 95, 97, 98, 100, 101}},
    37,
    36,
    3,
    79,
    78,
    82,
    81,
    0,
    4,
    5,
    3,
};

// The panel of each numbering's consoles.
constexpr const panel_map_t *k_panels[] = {&PANEL_24, &PANEL_32};
const panel_map_t &panel() { return *k_panels[g_edition.numbering]; }

struct surface_state_t {
    uint16_t led_words[MAX_LED_WORDS];
    bool led_changed[MAX_LED_WORDS];
    lv_timer_t *flush_timer;
    lv_timer_t *update_timer;
    lv_timer_t *blink_timer;
    int blink_counter;
};
surface_state_t ss;

bool panel_output_allowed() { return local_device || debug_options.take_over_panel; }
bool panel_locked() { return param_get(g_edition.panel_lock_id) != 0; }

// ---- view paths ----

// The view shown in slot 0 of holder, when it is the view numbered id.
lv_obj_t *shown_in(lv_obj_t *holder, int32_t id)
{
    if (!holder || id < 0 || id >= VIEW_TABLE_SIZE || !view_table[id]) return nullptr;
    lv_obj_t *obj = nullptr;
    const view_desc_t *d = view_host_current(holder, 0, &obj);
    return d == view_table[id] ? obj : nullptr;
}

lv_obj_t *home_shown()
{
    lv_obj_t *obj = nullptr;
    const view_desc_t *d = view_current(&obj);
    return d && d == view_table[VIEW_HOME] ? obj : nullptr;
}

bool path_shown(int32_t container, int32_t page) { return shown_in(shown_in(home_shown(), container), page) != nullptr; }

// Shows home, then container (with its argument), then page (with its argument).
void show_path(int32_t container, int32_t container_arg, int32_t page, int32_t page_arg)
{
    lv_obj_t *home = view_show(VIEW_HOME, VIEW_NO_ARG);
    if (!home) return;
    lv_obj_t *cont = view_host_show(home, 0, container, container_arg);
    if (cont) view_host_show(cont, 0, page, page_arg);
}

// ---- strips ----

bool surface_entry(int i, int *type, int *index)
{
    return surface_layer >= 0 && surface_layer < strip_layer_count() && strip_layer_entry(surface_layer, i, type, index);
}

// Slot of a strip in the surface layer, -1 when it is not there.
int surface_entry_of(int type, int index)
{
    int t = 0, x = 0;
    for (int i = 0; surface_entry(i, &t, &x); i++)
        if (t == type && x == index) return i;
    return -1;
}

uint16_t strip_id(int type, int index, int kind) { return pdesc_param_id(type, index, kind); }
uint16_t on_id(int type, int index) { return strip_id(type, index, g_edition.kind_on); }
uint16_t level_id(int type, int index) { return strip_id(type, index, g_edition.kind_level); }
// The solo word a strip's key and LED follow: main right's is its second.
uint16_t solo_id(int type, int index)
{
    uint16_t id = strip_id(type, index, g_edition.kind_solo);
    if (type == STRIP_OUTPUT && index == strip_main_right_index()) id++;
    return id;
}
bool strip_off(int type, int index) { return param_get(on_id(type, index)) == 0; }
bool strip_soloed(int type, int index) { return pdesc_level_active(param_get(solo_id(type, index))); }

int layer_or_screen(int pos)
{
    int layer = pos < 0 ? -1 : strip_layer_of_position(pos);
    return layer < 0 ? ui_current_layer : layer;
}

void goto_overview_at(int pos) { show_path(VIEW_BRIEF_CONT, layer_or_screen(pos), VIEW_BRIEF_CHANNEL, pos); }

// ---- LEDs ----

void flush_cb(lv_timer_t *t)
{
    lv_timer_del(t);
    if (ss.flush_timer == t) ss.flush_timer = nullptr;
    surface_leds_flush();
}

void mark_word(int w)
{
    ss.led_changed[w] = true;
    if (!ss.flush_timer) ss.flush_timer = lv_timer_create(flush_cb, LED_DELAY_MS, nullptr);
}

void led_update_cb(lv_timer_t *t)
{
    lv_timer_del(t);
    if (ss.update_timer == t) ss.update_timer = nullptr;
    surface_leds_update();
}

using led_setter_t = void (*)(int, bool);

void scene_leds_off()
{
    const panel_map_t &m = panel();
    for (int n = 1; n <= 6; n++) surface_led_set(m.led_scene_base + n, false);
}

void current_scene_led(led_setter_t set)
{
    uint16_t scene = param_get(g_edition.current_scene_id);
    if (scene >= 1 && scene <= 6) set(panel().led_scene_base + scene, true);
}

void blink_cb(lv_timer_t *t)
{
    if (ss.blink_timer != t) { // left over from before a reset
        lv_timer_del(t);
        return;
    }
    const int k = static_cast<int>(reinterpret_cast<intptr_t>(t->user_data));
    surface_led_set(panel().led_scene_base + 1 + k, ss.blink_counter & 1);
    const int was = ss.blink_counter;
    if (ss.blink_counter) ss.blink_counter--;
    if (was > 1) return;
    lv_timer_del(t);
    ss.blink_timer = nullptr;
    scene_leds_off();
    current_scene_led(surface_led_set);
}

} // namespace

void surface_scene_blink_start(int k)
{
    if (ss.blink_timer || k < 0 || k > 5) return;
    ss.blink_counter = BLINK_COUNT;
    ss.blink_timer = lv_timer_create(blink_cb, BLINK_PERIOD_MS, reinterpret_cast<void *>(static_cast<intptr_t>(k)));
    scene_leds_off();
}

namespace {

// The strip an editor or the overview's selector points at, for the
// selection LEDs of the 32-channel panel.
bool selected_strip(int *type, int *index)
{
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

void selection_leds_24(led_setter_t set)
{
    const panel_map_t &m = panel();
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

bool kind_nonzero(int type, int index, int kind) { return param_get(strip_id(type, index, kind)) != 0; }

void selection_leds_32(led_setter_t set)
{
    const panel_map_t &m = panel();
    int type = 0, index = 0;
    if (selected_strip(&type, &index)) {
        int partner = type == STRIP_INPUT && strip_input_linked(index) ? (index ^ 1) : -1;
        if (type == STRIP_OUTPUT && surface_on_edit_output() && index == strip_main_left_index()) {
            set(m.led_select_main_left, true);
        } else if (type == STRIP_OUTPUT && surface_on_edit_output() && index == strip_main_right_index()) {
            set(m.led_select_main_right, true);
        } else {
            int t = 0, x = 0;
            for (int i = 0; surface_entry(i, &t, &x); i++)
                if (t == type && (x == index || x == partner)) set(m.led_select + m.led_select_stride * i, true);
        }
    }
    if (surface_on_edit_input()) {
        int in = edit_input_current_index();
        set(103, kind_nonzero(STRIP_INPUT, in, 1));
        set(115, kind_nonzero(STRIP_INPUT, in, 2));
        set(114, kind_nonzero(STRIP_INPUT, in, 39));
        set(109, !kind_nonzero(STRIP_INPUT, in, 46));
    } else if (surface_on_edit_output()) {
        int out = edit_output_current_index();
        set(114, kind_nonzero(STRIP_OUTPUT, out, 78));
        set(109, !kind_nonzero(STRIP_OUTPUT, out, 87));
    } else if (surface_on_edit_efx()) {
        set(109, !kind_nonzero(STRIP_FX, edit_efx_current_index(), 203));
    }
}

// ---- keys ----

bool is_scene_key(uint16_t code)
{
    const uint16_t c = code & ~KEY_LONG;
    const uint16_t first = panel().key_scene_first;
    return c >= first && c < first + 6;
}

void toggle_phones()
{
    const panel_map_t &m = panel();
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
    if (d && obj && d->on_key) d->on_key(obj, code);
}

void level_step(uint16_t id, int16_t delta) { param_step(id, delta > 0 ? 1 : -1, 0); }

} // namespace

// ---- panel events ----

void surface_key_event(uint16_t code)
{
    if (ss.blink_timer || panel_locked()) return;
    const panel_map_t &m = panel();
    if (is_scene_key(code) && set_scene_key_locked()) {
        std::printf("scene key is locked!\n");
        return;
    }
    if (code & KEY_LONG) {
        if (!is_scene_key(code)) return;
        const int n = (code & ~KEY_LONG) - m.key_scene_first + 1;
        if (set_scene_key_save(n - 1)) surface_scene_blink_start(n - 1);
        std::printf("save scene %d\n", n);
        return;
    }
    if (code == m.key_prev) {
        media_prev_track();
    } else if (code == m.key_next) {
        media_next_track();
    } else if (code == m.key_play) {
        play_pause();
    } else if (code == m.key_player) {
        surface_goto_media(MEDIA_SOURCE_PLAYER);
        surface_leds_refresh_all();
    } else if (code == m.key_recorder) {
        if (media_get_device_state() != MEDIA_DEVICE_USB_DISK) return;
        surface_goto_media(MEDIA_SOURCE_RECORDER);
        surface_leds_refresh_all();
    } else if (code == m.key_bluetooth) {
        surface_goto_media(MEDIA_SOURCE_BLUETOOTH);
        surface_leds_refresh_all();
    } else if (code == m.key_phones) {
        toggle_phones();
    } else if (code == m.key_settings) {
        surface_goto_settings();
        surface_leds_refresh_all();
    } else if (code >= m.key_layer_first && code <= m.key_layer_last) {
        goto_layer(code - m.key_layer_first);
    } else if (is_scene_key(code)) {
        const int k = code - m.key_scene_first;
        if (set_scene_key_recall(k)) surface_scene_blink_start(k);
    } else if (code == m.key_clear_solo) {
        surface_clear_all_solo();
    } else if (code == m.key_lock) {
        lock_dialog_show(true, true);
        surface_leds_update();
    } else if (code == m.key_all_off) {
        surface_set_all_on(false);
    } else if (code == m.key_all_on) {
        surface_set_all_on(true);
    } else if (g_edition.panel_nav_keys && code >= m.key_nav_first && code <= m.key_nav_last) {
        surface_panel_nav_key(code);
    } else {
        surface_select_by_channel_key(code);
    }
}

void surface_fader_event(int slot, uint16_t position)
{
    if (panel_locked()) return;
    const int id = surface_fader_param(slot);
    if (id < 0) return;
    const uint16_t pid = static_cast<uint16_t>(id);
    // The console's position is a 14-bit level; the word's flags stay.
    param_set(pid, static_cast<uint16_t>((param_get(pid) & LEVEL_FLAGS_MASK) | (position & LEVEL_PART_MASK)));
    if (pdesc_value_type(pid) == VALUE_TYPE_FADER_LEVEL) surface_fader_clear_dirty(slot);
}

void surface_encoder_event(int encoder, int16_t delta)
{
    if (panel_locked()) return;
    lv_obj_t *obj = nullptr;
    const view_desc_t *d = view_current(&obj);
    if (!d || !obj) return;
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

// ---- channel keys ----

void surface_select_by_channel_key(uint16_t code)
{
    const panel_map_t &m = panel();
    const int strips = g_edition.surface_main_slot;
    bool handled = false;
    for (int row = ROW_SELECT; row <= ROW_ON && !handled; row++) {
        int type = 0, index = 0;
        bool found = false;
        if (code >= m.row_first[row] && code < m.row_first[row] + strips) {
            found = surface_entry(code - m.row_first[row], &type, &index);
        } else if (code == m.row_main[row] || code == m.row_main[row] + 1) {
            type = STRIP_OUTPUT;
            index = code == m.row_main[row] ? strip_main_left_index() : strip_main_right_index();
            found = true;
        } else {
            continue;
        }
        handled = found && surface_strip_key(row, type, index);
        break;
    }
    if (!handled) offer_key(code);
}

bool surface_strip_key(int row, int type, int index)
{
    switch (row) {
    case ROW_ON: {
        const uint16_t id = on_id(type, index);
        param_set(id, param_get(id) == 0 ? 1 : 0);
        return true;
    }
    case ROW_SOLO:
        strip_solo_set(type, index, !strip_soloed(type, index));
        return true;
    case ROW_SELECT: {
        bool shows = false;
        if (type == STRIP_INPUT)
            shows = surface_on_edit_input() && edit_input_current_index() == index;
        else if (type == STRIP_FX)
            shows = surface_on_edit_efx() && edit_efx_current_index() == index;
        else if (type == STRIP_OUTPUT)
            shows = surface_on_edit_output() && edit_output_current_index() == index;
        if (shows)
            goto_overview_at(strip_position(type, index));
        else
            surface_goto_strip_edit(type, index);
        surface_leds_refresh_all();
        return false;
    }
    default:
        return false;
    }
}

void surface_clear_all_solo(void)
{
    const strip_family_t &f = *strip_layout().family;
    for (int i = 0; i < f.inputs; i++)
        if (!strip_is_stereo_right(STRIP_INPUT, i)) strip_solo_set(STRIP_INPUT, i, false);
    for (int o = 0; o < f.outputs; o++) strip_solo_set(STRIP_OUTPUT, o, false);
    for (int x = 0; x < f.fx; x++) strip_solo_set(STRIP_FX, x, false);
}

void surface_set_all_on(bool on)
{
    const strip_family_t &f = *strip_layout().family;
    const uint16_t v = on ? 1 : 0;
    for (int i = 0; i < f.inputs; i++)
        if (!strip_is_stereo_right(STRIP_INPUT, i)) param_set(on_id(STRIP_INPUT, i), v);
    for (int o = 0; o < f.outputs; o++) param_set(on_id(STRIP_OUTPUT, o), v);
    for (int x = 0; x < f.fx; x++) param_set(on_id(STRIP_FX, x), v);
}

// ---- LEDs ----

void surface_led_set(int led, bool on)
{
    if (led < 0 || led >= g_edition.panel_leds) return;
    const int w = led / 16;
    const uint16_t bit = static_cast<uint16_t>(1u << (led % 16));
    if (((ss.led_words[w] & bit) != 0) == on) return;
    ss.led_words[w] ^= bit;
    mark_word(w);
}

void surface_led_set_force(int led, bool on)
{
    if (led < 0 || led >= g_edition.panel_leds) return;
    const int w = led / 16;
    const uint16_t bit = static_cast<uint16_t>(1u << (led % 16));
    ss.led_words[w] = static_cast<uint16_t>(on ? ss.led_words[w] | bit : ss.led_words[w] & ~bit);
    mark_word(w);
}

bool surface_led_get(int led) { return led >= 0 && led < g_edition.panel_leds && (ss.led_words[led / 16] >> (led % 16) & 1); }

uint16_t surface_led_word(int word) { return word >= 0 && word < MAX_LED_WORDS ? ss.led_words[word] : 0; }

void surface_leds_flush(void)
{
    uint8_t frame[PROTO_FRAME_MAX];
    uint8_t *p = frame + 3;
    int pairs = 0;
    bool left_over = false;
    for (int w = 0; w < g_edition.panel_led_words; w++) {
        if (!ss.led_changed[w]) continue;
        if (pairs == MAX_LED_PAIRS) {
            left_over = true;
            break;
        }
        ss.led_changed[w] = false;
        wire_put16(p + 4 * pairs, static_cast<uint16_t>(g_edition.panel_led_base_id + w));
        wire_put16(p + 4 * pairs + 2, ss.led_words[w]);
        pairs++;
    }
    if (left_over && !ss.flush_timer) ss.flush_timer = lv_timer_create(flush_cb, LED_DELAY_MS, nullptr);
    if (!pairs || !panel_output_allowed()) return;
    int n = proto_frame_build(frame, sizeof frame, CMD_SURFACE_OUTPUT, p, static_cast<size_t>(4 * pairs));
    if (n > 0) link_send(frame, static_cast<size_t>(n));
}

void surface_leds_reset(void)
{
    // Forgotten, not deleted: a timer still pending ends itself harmlessly.
    ss.flush_timer = ss.update_timer = ss.blink_timer = nullptr;
    for (int w = 0; w < MAX_LED_WORDS; w++) {
        ss.led_words[w] = 0;
        ss.led_changed[w] = false;
    }
}

void surface_leds_update(void) { surface_leds_compute(false); }

void surface_leds_compute(bool force)
{
    const panel_map_t &m = panel();
    const led_setter_t set = force ? surface_led_set_force : surface_led_set;
    set(m.led_on[0], true);
    set(m.led_on[1], true);
    set(m.led_phones, phones_popup_pinned());
    if (panel_locked()) {
        set(m.led_locked, true);
    } else {
        if (edition_is_32ch())
            selection_leds_32(set);
        else
            selection_leds_24(set);
        if (surface_on_setting())
            set(m.led_setting, true);
        else if (surface_on_player())
            set(m.led_player, true);
    }
    current_scene_led(set);
    if (surface_layer >= 0 && surface_layer < 5)
        for (uint8_t led : m.led_layers[surface_layer])
            if (led) set(led, true);
    int type = 0, index = 0;
    for (int i = 0; surface_entry(i, &type, &index); i++) {
        set(m.led_off + m.led_strip_stride * i, strip_off(type, index));
        set(m.led_solo + m.led_strip_stride * i, strip_soloed(type, index));
    }
    const int ml = strip_main_left_index(), mr = strip_main_right_index();
    set(m.led_main_left_off, strip_off(STRIP_OUTPUT, ml));
    set(m.led_main_left_solo, strip_soloed(STRIP_OUTPUT, ml));
    set(m.led_main_right_off, strip_off(STRIP_OUTPUT, mr));
    set(m.led_main_right_solo, strip_soloed(STRIP_OUTPUT, mr));
}

void surface_leds_refresh_all(void)
{
    for (int led = 0; led < g_edition.panel_leds; led++) surface_led_set_force(led, false);
    surface_media_leds_update();
    surface_leds_compute(true);
}

void surface_media_leds_update(void)
{
    const panel_map_t &m = panel();
    const uint8_t source = media_get_source(), state = media_get_play_state();
    surface_led_set(m.led_playing,
                    (source == MEDIA_SOURCE_PLAYER || source == MEDIA_SOURCE_BLUETOOTH) && state == MEDIA_PLAY_PLAYING);
    surface_led_set(m.led_recording, state == MEDIA_PLAY_RECORDING);
    surface_led_set(m.led_bluetooth, source == MEDIA_SOURCE_BLUETOOTH);
    if (edition_is_32ch())
        surface_led_set(m.led_media_player, surface_on_player());
    else
        surface_led_set(m.led_media_player,
                        source == MEDIA_SOURCE_PLAYER && surface_on_player() && player_get_source() == MEDIA_SOURCE_PLAYER);
}

void surface_schedule_led_update(uint16_t id)
{
    const uint8_t type = pdesc_strip_type(id);
    if (type != STRIP_INPUT && type != STRIP_FX && type != STRIP_OUTPUT) return;
    if (!panel_output_allowed() || ss.update_timer) return;
    ss.update_timer = lv_timer_create(led_update_cb, LED_DELAY_MS, nullptr);
}

bool surface_scene_blinking(void) { return ss.blink_timer != nullptr; }

// ---- motor faders ----

int surface_fader_slot_of_param(uint16_t id)
{
    if (pdesc_value_type(id) != VALUE_TYPE_FADER_LEVEL) return -1;
    const int n = g_edition.surface_main_slot;
    if (id == pdesc_numbering().main_left_fader_id) return n;
    if (id == pdesc_numbering().main_right_fader_id) return n + 1;
    const pdesc_t d = pdesc_get(id);
    return surface_entry_of(d.strip_type, d.strip_index);
}

int surface_fader_param(int slot)
{
    const int n = g_edition.surface_main_slot;
    if (slot == n) return pdesc_numbering().main_left_fader_id;
    if (slot == n + 1) return pdesc_numbering().main_right_fader_id;
    int type = 0, index = 0;
    if (slot < 0 || slot >= n || !surface_entry(slot, &type, &index)) return -1;
    return level_id(type, index);
}

void surface_faders_refresh(void)
{
    if (!proto_status.read_finished || !debug_options.take_over_panel) return;
    const int n = g_edition.surface_main_slot;
    int type = 0, index = 0;
    for (int i = 0; surface_entry(i, &type, &index); i++) surface_fader_set(i, param_get(level_id(type, index)));
    for (int s = n; s <= n + 1; s++) surface_fader_set(s, param_get(static_cast<uint16_t>(surface_fader_param(s))));
}

void surface_fader_set(int slot, uint16_t position)
{
    if (slot < 0 || slot >= g_edition.motor_slots) return;
    param_queue_motor(slot, position);
}

void surface_fader_clear_dirty(int slot)
{
    if (slot < 0 || slot >= g_edition.motor_slots) return;
    param_store.surface.bits[slot >> 5] &= ~(1u << (slot & 31));
    param_store.surface.retry[slot] = proto_retry_clear(param_store.surface.retry[slot]);
}

// ---- navigation ----

void surface_goto_strip_edit(int type, int index)
{
    if (type < STRIP_INPUT || type > STRIP_DCA) return;
    show_path(VIEW_EDIT_CONT, strip_position(type, index), VIEW_EDIT_CONT + type, index);
}

void surface_goto_media(int source) { show_path(VIEW_BRIEF_CONT, TAB_MEDIA, VIEW_PLAYER, source); }

void surface_goto_settings(void) { show_path(VIEW_BRIEF_CONT, TAB_SETTING, VIEW_SETTING, VIEW_NO_ARG); }

bool surface_on_edit_input(void) { return path_shown(VIEW_EDIT_CONT, VIEW_EDIT_INPUT); }
bool surface_on_edit_output(void) { return path_shown(VIEW_EDIT_CONT, VIEW_EDIT_OUTPUT); }
bool surface_on_edit_efx(void) { return path_shown(VIEW_EDIT_CONT, VIEW_EDIT_EFX); }
bool surface_on_edit_dca(void) { return path_shown(VIEW_EDIT_CONT, VIEW_EDIT_DCA); }
bool surface_on_player(void) { return path_shown(VIEW_BRIEF_CONT, VIEW_PLAYER); }
bool surface_on_setting(void) { return path_shown(VIEW_BRIEF_CONT, VIEW_SETTING); }
