/*
 * Mirrors the control surface's LEDs as 16-bit words and batches changed words into one command
 * frame per 50 ms timer. It blinks a scene LED on a 200 ms timer and passes keys and encoders to
 * the hooks the controller registers. It also maps motor-fader slots to level parameters through
 * the layer the panel shows. The panel map comes from the edition's numbering. A change flows from
 * surface_led_set through mark_word and flush_cb to surface_leds_flush, which sends up to 62 words
 * and re-arms itself for any left over.
 */
#include "protocol/panel.h"

#include "lvgl.h"
#include "protocol/edition.h"
#include "protocol/frame.h"
#include "protocol/link.h"
#include "protocol/param_store.h"
#include "protocol/pdesc.h"
#include "protocol/proto.h"
#include "protocol/proto_ui.h"
#include "protocol/strip.h"

// Index of the panel's layer; any value outside 0..strip_layer_count()-1 makes surface_entry
// report no strips at all.
int surface_layer;

namespace {

// Size of the LED shadow (101 words of 16 LEDs); surface_led_word returns 0 for any word past it.
constexpr int MAX_LED_WORDS = 101;
// Words sent per frame; each takes 4 bytes (word id, then word), so a full frame carries 248
// payload bytes.
constexpr int MAX_LED_PAIRS = 62;
constexpr uint32_t LED_DELAY_MS = 50;
constexpr uint32_t BLINK_PERIOD_MS = 200;
// Blink ticks: 25 ticks of 200 ms make the 5 s of the scene blink.
constexpr int BLINK_COUNT = 25;

// key_nav_first 1 above key_nav_last 0 means this family has no navigation keys, and the
// led_edit_* fields left at 0 mean it has no edited-channel LEDs.
constexpr panel_map_t PANEL_24 = {
    .key_prev = 0,
    .key_next = 1,
    .key_play = 2,
    .key_player = 3,
    .key_recorder = 4,
    .key_bluetooth = 5,
    .key_phones = 6,
    .key_settings = 7,
    .key_layer_first = 39,
    .key_layer_last = 42,
    .key_scene_first = 43,
    .key_clear_solo = 49,
    .key_lock = 50,
    .key_all_off = 51,
    .key_all_on = 52,
    .key_nav_first = 1,
    .key_nav_last = 0,
    .row_first = {9, 19, 29},
    .row_main = {17, 27, 37},
    .led_on = {55, 8},
    .led_phones = 6,
    .led_locked = 50,
    .led_setting = 7,
    .led_player = 3,
    .led_select = 9,
    .led_select_stride = 1,
    .led_select_main_left = 17,
    .led_select_main_right = 18,
    .led_scene_base = 42,
    .led_layers = {{39, 81, 82}, {40, 83, 84}, {41, 85, 86}, {42, 81, 82, 85, 86}, {}},
    .led_off = 29,
    .led_solo = 19,
    .led_strip_stride = 1,
    .led_main_left_off = 37,
    .led_main_left_solo = 27,
    .led_main_right_off = 38,
    .led_main_right_solo = 28,
    .led_playing = 2,
    .led_recording = 4,
    .led_bluetooth = 5,
    .led_media_player = 3,
};

// The navigation keys span PANEL_KEY_PHANTOM..PANEL_KEY_RELEASE, the keys of the channel being
// edited.
constexpr panel_map_t PANEL_32 = {
    .key_prev = 67,
    .key_next = 68,
    .key_play = 66,
    .key_player = 69,
    .key_recorder = 70,
    .key_bluetooth = 71,
    .key_phones = 74,
    .key_settings = 75,
    .key_layer_first = 49,
    .key_layer_last = 53,
    .key_scene_first = 54,
    .key_clear_solo = 60,
    .key_lock = 63,
    .key_all_off = 61,
    .key_all_on = 64,
    .key_nav_first = PANEL_KEY_PHANTOM,
    .key_nav_last = PANEL_KEY_RELEASE,
    .row_first = {1, 33, 17},
    .row_main = {15, 47, 31},
    .led_on = {21, 8},
    .led_phones = 6,
    .led_locked = 123,
    .led_setting = 7,
    .led_player = 3,
    .led_select = 35,
    .led_select_stride = 3,
    .led_select_main_left = 77,
    .led_select_main_right = 80,
    .led_scene_base = 87,
    .led_layers =
        {{83, 96, 99, 102}, {84, 95, 98, 101}, {85, 94, 97, 100}, {86, 94, 96, 97, 99, 100, 102}, {87, 94, 95, 97, 98, 100, 101}},
    .led_off = 37,
    .led_solo = 36,
    .led_strip_stride = 3,
    .led_main_left_off = 79,
    .led_main_left_solo = 78,
    .led_main_right_off = 82,
    .led_main_right_solo = 81,
    .led_playing = 0,
    .led_recording = 4,
    .led_bluetooth = 5,
    .led_media_player = 3,
    .led_edit_phantom = 103,
    .led_edit_gate = 115,
    .led_edit_comp = 114,
    .led_edit_eq_off = 109,
};

// A null timer pointer means no timer of that kind is pending; led_changed marks words still to be
// sent.
struct panel_state_t {
    uint16_t led_words[MAX_LED_WORDS];
    bool led_changed[MAX_LED_WORDS];
    lv_timer_t *flush_timer;
    lv_timer_t *update_timer;
    lv_timer_t *blink_timer;
    int blink_counter;
};
panel_state_t ps;
// Starts with every entry null, so events and LED computation do nothing until panel_set_callbacks
// runs.
panel_callbacks_t hooks;

// LED frames and LED recomputation go out only for a local device or with the take-over debug
// option.
bool panel_output_allowed() { return local_device || debug_options.take_over_panel; }

uint16_t level_id(int type, int index) { return pdesc_param_id(type, index, g_edition.kind_level); }

// One-shot: the pointer is cleared only when it still names this timer, and before the flush, so a
// flush with words left over can start a fresh timer.
void flush_cb(lv_timer_t *t)
{
    lv_timer_del(t);
    if (ps.flush_timer == t) ps.flush_timer = nullptr;
    surface_leds_flush();
}

// The first change in a quiet period starts the 50 ms timer; later changes join that same batch.
void mark_word(int w)
{
    ps.led_changed[w] = true;
    if (!ps.flush_timer) ps.flush_timer = lv_timer_create(flush_cb, LED_DELAY_MS, nullptr);
}

void led_update_cb(lv_timer_t *t)
{
    lv_timer_del(t);
    if (ps.update_timer == t) ps.update_timer = nullptr;
    surface_leds_update();
}

void scene_leds_off()
{
    const panel_map_t &m = panel_map();
    for (int n = 1; n <= 6; n++) surface_led_set(m.led_scene_base + n, false);
}

// The key index 0..5 travels in user_data; the LED is scene_base + 1 + k.
void blink_cb(lv_timer_t *t)
{
    if (ps.blink_timer != t) { // left over from before a reset
        lv_timer_del(t);
        return;
    }
    const int k = static_cast<int>(reinterpret_cast<intptr_t>(t->user_data));
    // Odd counts light the LED and even counts darken it: 25 on, 24 off, ..., 1 on.
    surface_led_set(panel_map().led_scene_base + 1 + k, ps.blink_counter & 1);
    const int was = ps.blink_counter;
    if (ps.blink_counter) ps.blink_counter--;
    // The tick that sees 1 (or 0) is the last. It stops the timer, darkens all six scene LEDs and
    // relights the current scene's.
    if (was > 1) return;
    lv_timer_del(t);
    ps.blink_timer = nullptr;
    scene_leds_off();
    surface_scene_led(false);
}

} // namespace

// 32-channel numbering uses PANEL_32; every other numbering uses PANEL_24.
const panel_map_t &panel_map() { return g_edition.numbering == NUMBERING_ID_32CH ? PANEL_32 : PANEL_24; }

// The table is copied, so the caller need not keep it; null clears every hook.
void panel_set_callbacks(const panel_callbacks_t *table) { hooks = table ? *table : panel_callbacks_t{}; }

// ---- panel events ----

void surface_key_event(uint16_t code)
{
    if (hooks.key_event) hooks.key_event(code);
}

void surface_encoder_event(int encoder, int16_t delta)
{
    if (hooks.encoder_event) hooks.encoder_event(encoder, delta);
}

void surface_fader_event(int slot, uint16_t position)
{
    if (surface_panel_locked()) return;
    const int id = surface_fader_param(slot);
    if (id < 0) return;
    const uint16_t pid = static_cast<uint16_t>(id);
    // The console's position is a 14-bit level; the word's flags stay.
    param_set(pid, static_cast<uint16_t>((param_get(pid) & LEVEL_FLAGS_MASK) | (position & LEVEL_PART_MASK)));
    // With take-over on, the param_set above queued a motor move for this slot; clearing the mark
    // keeps the fader from being driven back to the position it just reported.
    if (pdesc_value_type(pid) == VALUE_TYPE_FADER_LEVEL) surface_fader_clear_dirty(slot);
}

void surface_mirror_led(uint16_t value)
{
    if (surface_scene_blinking() || surface_panel_locked()) return;
    static const struct {
        uint16_t code;
        int led;
    } k_mirror[] = {{60, 120}, {61, 121}, {64, 124}, {67, 1}, {68, 2}};
    // Low 13 bits pick the code and bit 14 the state: 0x403C is code 60, lighting LED 120.
    const uint16_t c = value & 0x1FFF;
    for (const auto &m : k_mirror)
        if (m.code == c) surface_led_set(m.led, (value & 0x4000) != 0);
}

bool surface_panel_locked(void) { return proto_panel_locked(); }

// ---- LEDs ----

void surface_led_set(int led, bool on)
{
    if (led < 0 || led >= g_edition.panel_leds) return;
    const int w = led / 16;
    const uint16_t bit = static_cast<uint16_t>(1u << (led % 16));
    // An LED already in the wanted state marks nothing, so no frame goes out for it. LED 37 is bit
    // 5 of word 2.
    if (((ps.led_words[w] & bit) != 0) == on) return;
    ps.led_words[w] ^= bit;
    mark_word(w);
}

// Marks the word even when the bit is unchanged, so the word is resent.
void surface_led_set_force(int led, bool on)
{
    if (led < 0 || led >= g_edition.panel_leds) return;
    const int w = led / 16;
    const uint16_t bit = static_cast<uint16_t>(1u << (led % 16));
    ps.led_words[w] = static_cast<uint16_t>(on ? ps.led_words[w] | bit : ps.led_words[w] & ~bit);
    mark_word(w);
}

bool surface_led_get(int led) { return led >= 0 && led < g_edition.panel_leds && (ps.led_words[led / 16] >> (led % 16) & 1); }

uint16_t surface_led_word(int word) { return word >= 0 && word < MAX_LED_WORDS ? ps.led_words[word] : 0; }

void surface_leds_flush(void)
{
    uint8_t frame[PROTO_FRAME_MAX];
    uint8_t *p = frame + 3;
    int pairs = 0;
    bool left_over = false;
    // Words go in ascending order. With 70 changed words, 62 go now and 8 stay marked for the next
    // timer.
    for (int w = 0; w < g_edition.panel_led_words; w++) {
        if (!ps.led_changed[w]) continue;
        if (pairs == MAX_LED_PAIRS) {
            left_over = true;
            break;
        }
        ps.led_changed[w] = false;
        // Each pair is the word's id (panel_led_base_id + word index) then its 16 bits.
        wire_put16(p + 4 * pairs, static_cast<uint16_t>(g_edition.panel_led_base_id + w));
        wire_put16(p + 4 * pairs + 2, ps.led_words[w]);
        pairs++;
    }
    if (left_over && !ps.flush_timer) ps.flush_timer = lv_timer_create(flush_cb, LED_DELAY_MS, nullptr);
    // The marks are already cleared here, so words changed while output is barred go out only when
    // marked again.
    if (!pairs || !panel_output_allowed()) return;
    int n = proto_frame_build(frame, sizeof frame, PROTO_CMD_SURFACE_OUTPUT, p, static_cast<size_t>(4 * pairs));
    if (n > 0) link_send(frame, static_cast<size_t>(n));
}

void surface_leds_reset(void)
{
    // Forgotten, not deleted: a timer still pending ends itself harmlessly.
    ps.flush_timer = ps.update_timer = ps.blink_timer = nullptr;
    // Zeroing the shadow marks nothing, so the panel keeps its LEDs until they are set again.
    for (int w = 0; w < MAX_LED_WORDS; w++) {
        ps.led_words[w] = 0;
        ps.led_changed[w] = false;
    }
}

void surface_leds_update(void) { surface_leds_compute(false); }

void surface_leds_compute(bool force)
{
    if (hooks.leds_compute) hooks.leds_compute(force);
}

// Forces every LED off, which marks every word. The hooks then relight what should be on, and the
// batched flush sends one consistent state 50 ms later.
void surface_leds_refresh_all(void)
{
    for (int led = 0; led < g_edition.panel_leds; led++) surface_led_set_force(led, false);
    surface_media_leds_update();
    surface_leds_compute(true);
}

void surface_media_leds_update(void)
{
    if (hooks.media_leds_update) hooks.media_leds_update();
}

// Only input, FX and output strip parameters affect the computed LEDs; bursts of changes collapse
// into one recompute per 50 ms.
void surface_schedule_led_update(uint16_t id)
{
    const uint8_t type = pdesc_strip_type(id);
    if (type != STRIP_INPUT && type != STRIP_FX && type != STRIP_OUTPUT) return;
    if (!panel_output_allowed() || ps.update_timer) return;
    ps.update_timer = lv_timer_create(led_update_cb, LED_DELAY_MS, nullptr);
}

void surface_scene_led(bool force)
{
    const uint16_t scene = param_get(g_edition.current_scene_id);
    // A scene value outside 1..6 lights no LED.
    if (scene < 1 || scene > 6) return;
    const int led = panel_map().led_scene_base + scene;
    if (force)
        surface_led_set_force(led, true);
    else
        surface_led_set(led, true);
}

void surface_scene_blink_start(int k)
{
    // Ignored while a blink runs or for a key outside 0..5; all scene LEDs go dark until the first
    // tick.
    if (ps.blink_timer || k < 0 || k > 5) return;
    ps.blink_counter = BLINK_COUNT;
    ps.blink_timer = lv_timer_create(blink_cb, BLINK_PERIOD_MS, reinterpret_cast<void *>(static_cast<intptr_t>(k)));
    scene_leds_off();
}

bool surface_scene_blinking(void) { return ps.blink_timer != nullptr; }

// ---- strips of the panel's layer ----

bool surface_entry(int i, int *type, int *index)
{
    return surface_layer >= 0 && surface_layer < strip_layer_count() && strip_layer_entry(surface_layer, i, type, index);
}

int surface_entry_of(int type, int index)
{
    int t = 0, x = 0;
    // Linear scan of the layer until surface_entry reports its end.
    for (int i = 0; surface_entry(i, &t, &x); i++)
        if (t == type && x == index) return i;
    return -1;
}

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
    // Slots past n+1, negative ones, and slots past the layer's end give -1.
    if (slot < 0 || slot >= n || !surface_entry(slot, &type, &index)) return -1;
    return level_id(type, index);
}

void surface_faders_refresh(void)
{
    // Only after a full read and with take-over on; queues every layer strip's level, then both
    // mains.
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
    // The dirty bits are 32-bit words: slot 37 is bit 5 of word 1.
    param_store.surface.bits[slot >> 5] &= ~(1u << (slot & 31));
    param_store.surface.retry[slot] = proto_retry_clear(param_store.surface.retry[slot]);
}
