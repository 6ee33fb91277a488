// The control-surface link against the console simulator: panel events
// pushed over real sockets on 127.0.0.1 reach the store, the media unit and
// the screens (stand-in views with the real view manager), and the panel's
// LEDs and motor faders come back to the simulator.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "shell/app.h"
#include "protocol/edition.h"
#include "protocol/link.h"
#include "link_fixture.h"
#include "protocol/media.h"
#include "protocol/param_store.h"
#include "protocol/pdesc.h"
#include "plat.h"
#include "protocol/preset.h"
#include "protocol/proto.h"
#include "shell/shell_test.h"
#include "protocol/strip.h"
#include "surface/surface.h"
#include "views/dialogs/lock_dialog.h"
#include "views/mixing/mixing.h"
#include "shell/view.h"

namespace {

// Log shared by every fake view callback, in call order; SetUp clears it and the tests compare it
// as exact sequences, so any extra select or key call fails them.
std::vector<std::string> events;

// Maps each view id to the name used in the event log; any id not listed here, VIEW_SETTING
// included, falls to the default and logs as "setting".
const char *view_name(view_id_t id)
{
    switch (id) {
    case VIEW_HOME:
        return "home";
    case VIEW_BRIEF_CONT:
        return "brief_cont";
    case VIEW_BRIEF_CHANNEL:
        return "brief_channel";
    case VIEW_BRIEF_FADER:
        return "brief_fader";
    case VIEW_EDIT_CONT:
        return "edit_cont";
    case VIEW_EDIT_INPUT:
        return "edit_input";
    case VIEW_EDIT_EFX:
        return "edit_efx";
    case VIEW_EDIT_OUTPUT:
        return "edit_output";
    case VIEW_EDIT_DCA:
        return "edit_dca";
    case VIEW_PLAYER:
        return "player";
    default:
        return "setting";
    }
}

// Containers hold their views as the real ones do; every view logs its
// select, key and step calls, containers pass keys and steps down.
template <view_id_t ID> void fake_create(lv_obj_t *obj, view_id_t)
{
    // Child lists of the three containers: home holds two, the brief and edit containers four
    // each, and the counts passed below must match these sizes.
    static const view_id_t home[] = {VIEW_BRIEF_CONT, VIEW_EDIT_CONT},
                           brief[] = {VIEW_BRIEF_CHANNEL, VIEW_BRIEF_FADER, VIEW_PLAYER, VIEW_SETTING},
                           edit[] = {VIEW_EDIT_INPUT, VIEW_EDIT_OUTPUT, VIEW_EDIT_EFX, VIEW_EDIT_DCA};
    // Picks the child list from the template's view id; leaf views get nullptr and create no
    // children.
    const view_id_t *ids = ID == VIEW_HOME ? home : ID == VIEW_BRIEF_CONT ? brief : ID == VIEW_EDIT_CONT ? edit : nullptr;
    if (!ids) return;
    // Two children for home and four for the others, matching the arrays above.
    lv_obj_t *cont = view_container_create(obj, ids, ID == VIEW_HOME ? 2 : 4);
    // One slot holding the container, so view_host_current(obj, 0, ...) in the key and step
    // callbacks finds it.
    view_host_set_slots(obj, &cont, 1);
}
template <view_id_t ID> void fake_select(lv_obj_t *, int32_t arg)
{
    // Logs e.g. "select brief_cont 0": the view's name, then the argument it was selected with.
    events.push_back(std::string("select ") + view_name(ID) + " " + std::to_string(arg));
}
template <view_id_t ID> void fake_key(lv_obj_t *obj, uint16_t code)
{
    // Logs first, then forwards to the current view of slot 0, so one key shown at home logs a
    // chain such as "key home", "key edit_cont", "key edit_input".
    events.push_back(std::string("key ") + view_name(ID) + " " + std::to_string(code));
    lv_obj_t *o = nullptr;
    const view_desc_t *d = view_host_current(obj, 0, &o);
    // The chain stops where there is no current view, no object or no key handler.
    if (d && o && d->on_key) d->on_key(o, code);
}
template <view_id_t ID> void fake_step(lv_obj_t *obj, uint16_t enc, int16_t delta)
{
    // Same chain as for keys; the delta is logged signed, so "step home 5 -3" shows encoder 5
    // turned by -3.
    events.push_back(std::string("step ") + view_name(ID) + " " + std::to_string(enc) + " " + std::to_string(delta));
    lv_obj_t *o = nullptr;
    const view_desc_t *d = view_host_current(obj, 0, &o);
    if (d && o && d->on_step) d->on_step(o, enc, delta);
}
template <view_id_t ID> constexpr view_desc_t fake()
{
    // Positional descriptor fields: id, name, create, two empty slots, select, key, step, then
    // four empty slots.
    return {ID,           view_name(ID), fake_create<ID>, nullptr, nullptr, fake_select<ID>,
            fake_key<ID>, fake_step<ID>, nullptr,         nullptr, nullptr, nullptr};
}
// One descriptor for each of the eleven views SetUp installs; their order does not matter, since
// each is stored under its own id.
const view_desc_t k_fakes[] = {fake<VIEW_HOME>(),        fake<VIEW_BRIEF_CONT>(),  fake<VIEW_BRIEF_CHANNEL>(),
                               fake<VIEW_BRIEF_FADER>(), fake<VIEW_EDIT_CONT>(),   fake<VIEW_EDIT_INPUT>(),
                               fake<VIEW_EDIT_EFX>(),    fake<VIEW_EDIT_OUTPUT>(), fake<VIEW_EDIT_DCA>(),
                               fake<VIEW_PLAYER>(),      fake<VIEW_SETTING>()};

// The key and LED table, the layer count and several skips depend on whether the build's edition
// is the 32-channel one.
bool wide() { return edition_is_32ch(); }

// Key codes and LEDs of the build's panel.
struct keys_t {
    // Key codes, in the field order the two tables below fill: navigation and transport keys, then
    // the first code of each consecutive range.
    uint16_t prev, next, play, player, layer_first, scene_first, clear_solo, all_off, all_on;
    uint16_t select_first, solo_first, on_first, select_main, solo_main, on_main, lock;
    // LED indexes; the per-strip LED of strip i is the first LED plus i times led_stride.
    int led_off, led_solo, led_stride, led_scene_base;
    int led_main_left_off, led_main_right_solo, led_locked;
};
const keys_t &keys()
{
    // Values follow the field order of keys_t exactly; a field added to the struct must be added
    // at the same place in both rows.
    static const keys_t k24 = {0, 1, 2, 3, 39, 43, 49, 51, 52, 9, 19, 29, 17, 27, 37, 50, 29, 19, 1, 42, 37, 28, 50};
    static const keys_t k32 = {67, 68, 66, 69, 49, 54, 60, 61, 64, 1, 33, 17, 15, 47, 31, 63, 37, 36, 3, 87, 79, 81, 123};
    // Both tables are static, so the returned reference stays valid across calls.
    return wide() ? k32 : k24;
}

// Thin wrappers so tests name a strip's on, level and solo word by type and index; the kind
// numbers come from the edition.
uint16_t id_of(int type, int index, int kind) { return pdesc_param_id(type, index, kind); }
uint16_t on_id(int type, int index) { return id_of(type, index, g_edition.kind_on); }
uint16_t level_id(int type, int index) { return id_of(type, index, g_edition.kind_level); }
uint16_t solo_id(int type, int index) { return id_of(type, index, g_edition.kind_solo); }

int layer_size(int layer)
{
    // Counts entries by probing strip_layer_entry from index 0 until it fails; a layer with no
    // entries gives 0.
    int t = 0, x = 0, n = 0;
    while (strip_layer_entry(layer, n, &t, &x)) n++;
    return n;
}

class SurfaceLink : public ShellTest {
protected:
    void SetUp() override
    {
        // The shell comes up first, then the link fixture; LED state and both layer indexes start
        // at 0 so every test begins on the first layer.
        ShellTest::SetUp();
        events.clear();
        fx = std::make_unique<link_fixture>();
        surface_leds_reset();
        surface_layer = 0;
        ui_current_layer = 0;
        for (const view_desc_t &d : k_fakes) {
            // Originals are kept so TearDown can put the real views back.
            saved[d.id] = view_table[d.id];
            view_table[d.id] = &d;
        }
        // The root's single slot holds a container of only the home view, which builds the rest of
        // the tree through fake_create.
        lv_obj_t *root = view_host_create(lv_scr_act());
        const view_id_t home = VIEW_HOME;
        lv_obj_t *cont = view_container_create(root, &home, 1);
        view_host_set_slots(root, &cont, 1);
        view_set_root(root);
        view_show(VIEW_HOME, VIEW_NO_ARG);
        // The identify frame must go out before the wait: the wait only ends once the simulator
        // reports a nonzero peer port.
        proto_send_identify();
        ASSERT_TRUE(fx->sim().wait_until([&] { return fx->sim().peer_port() != 0; }));
        // A few passes let the identify exchange settle before the test starts counting frames.
        fx->run_for(30);
        // Drops the select calls logged while home was shown, so tests see only their own events.
        events.clear();
    }
    void TearDown() override
    {
        // The root is detached before the real views are restored and before the fixture goes
        // away.
        view_set_root(nullptr);
        for (const view_desc_t &d : k_fakes) view_table[d.id] = saved[d.id];
        fx.reset();
        // Tests change proto_status and local_device directly; resetting them keeps one test's
        // state out of the next.
        proto_status = proto_status_t{};
        local_device = false;
        ShellTest::TearDown();
    }
    // Pushes panel events and runs passes until cond holds.
    bool press(const std::vector<std::pair<uint16_t, uint16_t>> &pairs, const std::function<bool()> &cond)
    {
        // Counts the surface-event frames already seen so the wait ends only after the simulator
        // logs a new one; cond alone may already hold before the push is handled.
        size_t echoes = fx->sim().frames_of(PROTO_CMD_SURFACE_EVENT).size();
        fx->sim().push_panel(pairs);
        return fx->run_until([&] { return fx->sim().frames_of(PROTO_CMD_SURFACE_EVENT).size() > echoes && cond(); });
    }
    void key(uint16_t code)
    {
        // The condition is always true, so this waits only for the echo; a failed ASSERT here
        // returns from key() and not from the calling test.
        ASSERT_TRUE(press({{g_edition.panel_key_id, code}}, [] { return true; }));
    }
    // Lets the LED timers run and what they send reach the simulator.
    void settle()
    {
        // Shell timers run first so the LED refresh is queued, then fixture passes carry the
        // frames to the simulator.
        shell_test_run(120);
        fx->run_for(40);
    }
    // The console pushes its lock word; true once the engine follows.
    void console_locks(bool locked)
    {
        // The lock word is pushed as 0 or 1 from the bool; the wait ends once the engine's panel
        // lock equals it.
        fx->sim().push_change({{g_edition.panel_lock_id, static_cast<uint16_t>(locked)}});
        ASSERT_TRUE(fx->run_until([&] { return proto_panel_locked() == locked; }));
    }
    int panel_led_word_at_sim(int led)
    {
        // Sixteen LEDs per word after the LED base id: LED 37 is bit 5 (37 % 16) of word base+2
        // (37 / 16).
        return fx->sim().panel_word(static_cast<uint16_t>(g_edition.panel_led_base_id + led / 16));
    }
    // Owned here and released in TearDown before ShellTest tears down.
    std::unique_ptr<link_fixture> fx;
    // Indexed by view id; zero-initialised so unset entries are null.
    const view_desc_t *saved[VIEW_TABLE_SIZE] = {};
};

} // namespace

TEST_F(SurfaceLink, LayerKeysShowTheLayerAndDriveItsMotorFaders)
{
    // Taking over the panel lets motor positions be sent to the simulator at all.
    debug_options.take_over_panel = 1;
    proto_status.read_finished = 1;
    // Five layers on the 32-channel edition, four otherwise; each has its own layer key.
    const int layers = wide() ? 5 : 4;
    for (int layer = 0; layer < layers; layer++) {
        SCOPED_TRACE(layer);
        int t = 0, x = 0;
        // Every strip's level gets a distinct value, 100 + 10*layer + i: layer 2, strip 3 gets
        // 123, so a motor word at the wrong slot shows.
        for (int i = 0; strip_layer_entry(layer, i, &t, &x); i++)
            param_set_local(level_id(t, x), static_cast<uint16_t>(100 + 10 * layer + i));
        events.clear();
        // Layer keys are consecutive codes from layer_first.
        key(static_cast<uint16_t>(keys().layer_first + layer));
        EXPECT_EQ(surface_layer, layer);
        EXPECT_EQ(ui_current_layer, layer);
        // The brief container is selected with the layer as tab, then the channel overview with
        // -1; nothing else may be logged.
        EXPECT_EQ(events, (std::vector<std::string>{"select brief_cont " + std::to_string(layer), "select brief_channel -1"}));
        const uint16_t base = g_edition.surface_output_base;
        // Motor position of slot i is the output word at base + i; the wait ends only when every
        // strip of the layer has its value.
        ASSERT_TRUE(fx->run_until([&] {
            for (int i = 0; i < layer_size(layer); i++)
                if (fx->sim().panel_word(static_cast<uint16_t>(base + i)) != 100 + 10 * layer + i) return false;
            return true;
        })) << "motor positions of the layer's strips";
    }
}

TEST_F(SurfaceLink, FaderEventsKeepTheFlagsAndTakeFourteenBitsOfLevel)
{
    debug_options.take_over_panel = 1;
    // The main faders sit right after the layer's strips, at slots n and n + 1.
    const int n = g_edition.surface_main_slot;
    int t = 0, x = 0;
    ASSERT_TRUE(strip_layer_entry(0, 0, &t, &x));
    struct row_t {
        const char *what;
        int slot;
        uint16_t id, old, position, expect;
    };
    // The top two bits of the old value are kept and the low 14 of the position replace the rest:
    // 0x4000 | (0xFFFF & 0x3FFF) = 0x7FFF, and 0xC000 | (0xC4B0 & 0x3FFF) = 0xC4B0.
    const row_t rows[] = {
        {"first strip, flags kept", 0, level_id(t, x), 0x8000, 0x0123, 0x8123},
        {"position beyond 14 bits", 0, level_id(t, x), 0x4000, 0xFFFF, 0x7FFF},
        {"both flags, top bits of the position dropped", 0, level_id(t, x), 0xC000, 0xC4B0, 0xC4B0},
        {"main left", n, pdesc_numbering().main_left_fader_id, 0, 0x84B0, 0x04B0},
        {"main right", n + 1, pdesc_numbering().main_right_fader_id, 0x8000, 1200, 0x8000 | 1200},
    };
    for (const row_t &r : rows) {
        param_set_local(r.id, r.old);
        // Fader ids are consecutive from the first fader id, one per slot; every row's expect
        // differs from its old value, so the wait ends only once the event is applied.
        ASSERT_TRUE(press({{static_cast<uint16_t>(g_edition.panel_fader_ids.first + r.slot), r.position}}, [&] {
            return param_get(r.id) != r.old;
        })) << r.what;
        EXPECT_EQ(param_get(r.id), r.expect) << r.what;
        // One bit per slot in 32-bit words, word slot >> 5, bit slot & 31; a move from the panel
        // must leave it clear so the motor is not sent back to the same slot.
        EXPECT_FALSE(param_store.surface.bits[r.slot >> 5] >> (r.slot & 31) & 1) << r.what << ": motor not driven back";
        // The new value must also reach the simulator's copy of the parameter.
        ASSERT_TRUE(fx->run_until([&] { return fx->sim().value(r.id) == r.expect; })) << r.what;
    }
}

TEST_F(SurfaceLink, FaderEventBeyondTheLayerChangesNothing)
{
    // Two slots past the main left fader no parameter exists, as the first check confirms.
    const int slot = g_edition.surface_main_slot + 2;
    EXPECT_EQ(surface_fader_param(slot), -1);
    // Snapshot of every parameter value, compared whole after the stray fader event.
    auto before = std::vector<uint16_t>(param_store.values, param_store.values + param_count());
    key(0xFFFE); // something for the passes to wait for
    // Pushed without waiting for an echo; the fixed passes give it time to be dropped.
    fx->sim().push_panel({{static_cast<uint16_t>(g_edition.panel_fader_ids.first + slot), 500}});
    fx->run_for(60);
    EXPECT_EQ(std::vector<uint16_t>(param_store.values, param_store.values + param_count()), before);
}

TEST_F(SurfaceLink, ChannelKeysActOnTheSurfaceLayerStrips)
{
    int t = 0, x = 0;
    // Strip 2 of the first layer, reached by its on key at on_first + 2.
    ASSERT_TRUE(strip_layer_entry(0, 2, &t, &x));
    const uint16_t on = on_id(t, x);
    param_set_local(on, 1);
    // Each press toggles the on word, 1 to 0 and back to 1.
    key(static_cast<uint16_t>(keys().on_first + 2));
    EXPECT_EQ(param_get(on), 0);
    key(static_cast<uint16_t>(keys().on_first + 2));
    EXPECT_EQ(param_get(on), 1);
    EXPECT_TRUE(events.empty()) << "on keys stay with the panel";

    // Main right's solo key follows its own (second) solo word.
    const int mr = strip_main_right_index();
    // Main right's own solo word is the one after its solo id; the word before it is set to unity
    // so a toggle that read the wrong word would show.
    const uint16_t mr_own = static_cast<uint16_t>(solo_id(STRIP_OUTPUT, mr) + 1);
    param_set_local(mr_own, 0);
    param_set_local(static_cast<uint16_t>(mr_own - 1), LEVEL_UNITY);
    // The solo key after solo_main belongs to main right; only the level part is compared, with
    // other bits masked off.
    key(static_cast<uint16_t>(keys().solo_main + 1));
    EXPECT_EQ(param_get(mr_own) & LEVEL_PART_MASK, LEVEL_UNITY);
    key(static_cast<uint16_t>(keys().solo_main + 1));
    EXPECT_EQ(param_get(mr_own) & LEVEL_PART_MASK, 0);

    // An on key of a strip the layer lacks goes to the shown view.
    surface_layer = strip_layer_count() - 1; // the DCA layer: fewer strips
    // The index of the first strip the layer lacks equals its strip count.
    const int missing = layer_size(surface_layer);
    // Only a layer shorter than the main slot has an on key without a strip; otherwise the check
    // is skipped.
    if (missing < g_edition.surface_main_slot) {
        events.clear();
        key(static_cast<uint16_t>(keys().on_first + missing));
        // The unclaimed key reaches the home view first, which passes it on down.
        EXPECT_EQ(events.front(), "key home " + std::to_string(keys().on_first + missing));
    }
}

TEST_F(SurfaceLink, SelectKeyOpensTheEditorAndAgainReturnsToTheOverview)
{
    // Strip 0 of the first layer is input 0, the one the editor shows.
    key(keys().select_first);
    EXPECT_TRUE(surface_on_edit_input());
    // The editor container is selected at input 0's position, then the input editor with 0, then
    // the key itself travels home, edit_cont, edit_input.
    EXPECT_EQ(events, (std::vector<std::string>{"select edit_cont " + std::to_string(strip_position(STRIP_INPUT, 0)),
                                                "select edit_input 0", "key home " + std::to_string(keys().select_first),
                                                "key edit_cont " + std::to_string(keys().select_first),
                                                "key edit_input " + std::to_string(keys().select_first)}));
    events.clear();
    key(keys().select_first);
    // A second press of the same select key goes back to the overview of layer 0 with the strip's
    // channel selected.
    EXPECT_EQ(events[0], "select brief_cont 0");
    EXPECT_EQ(events[1], "select brief_channel " + std::to_string(strip_position(STRIP_INPUT, 0)));
}

TEST_F(SurfaceLink, TransportKeysDriveTheMediaUnit)
{
    struct row_t {
        const char *what;
        uint16_t code;
        uint8_t source, state;
        int tag; // -1: nothing sent
    };
    // Each row sets the media source and play state; tag is the expected byte 5 of the one request
    // sent, or -1 when none may go out.
    const row_t rows[] = {
        {"previous", keys().prev, 2, 2, 0xA4},
        {"next", keys().next, 0, 0, 0xA6},
        {"play while playing pauses", keys().play, 2, 2, 0xA1},
        {"play while paused plays", keys().play, 2, 3, 0xA0},
        {"play on bluetooth", keys().play, 6, 1, 0xA2},
        {"play on another source", keys().play, 9, 2, -1},
    };
    for (const row_t &r : rows) {
        media_status()->source = r.source;
        media_status()->play_state = r.state;
        media_status()->status_tick = plat_tick_ms(); // no silence reset meanwhile
        // Clearing the log makes frames_of see only this row's requests.
        fx->sim().clear_log();
        key(r.code);
        fx->run_for(40);
        auto sent = fx->sim().frames_of(PROTO_CMD_MEDIA_REQUEST);
        if (r.tag < 0) {
            EXPECT_TRUE(sent.empty()) << r.what;
        } else {
            ASSERT_EQ(sent.size(), 1u) << r.what;
            EXPECT_EQ(sent[0].bytes[5], r.tag) << r.what;
        }
    }
    events.clear();
    key(keys().player);
    // The player key shows the player view.
    EXPECT_TRUE(surface_on_player());
    // The media tab follows the layer tabs and "FADER".
    EXPECT_EQ(events,
              (std::vector<std::string>{"select brief_cont " + std::to_string(strip_layer_count() + 1), "select player 2"}));
}

TEST_F(SurfaceLink, EncodersStepTheMonitorOrReachTheShownView)
{
    const uint16_t mon = g_edition.monitor_level_id;
    // Encoder 1 steps the monitor level; a value of 3 must raise it from 1000.
    param_set_local(mon, 1000);
    ASSERT_TRUE(
        press({{static_cast<uint16_t>(g_edition.panel_encoder_ids.first + 1), 3}}, [&] { return param_get(mon) != 1000; }));
    const uint16_t up = param_get(mon);
    EXPECT_GT(up, 1000);
    ASSERT_TRUE(press({{static_cast<uint16_t>(g_edition.panel_encoder_ids.first + 1), 0}}, [&] { return param_get(mon) != up; }));
    EXPECT_LT(param_get(mon), up) << "a zero step turns down";
    // Only editions with a lamp level have the lamp encoder, number 2; its id is zero otherwise.
    if (g_edition.lamp_brightness_id) {
        const uint16_t lamp = g_edition.lamp_brightness_id;
        param_set_local(lamp, 50);
        ASSERT_TRUE(
            press({{static_cast<uint16_t>(g_edition.panel_encoder_ids.first + 2), 1}}, [&] { return param_get(lamp) != 50; }));
    }
    events.clear();
    // The step travels as a 16-bit word, so -3 is sent as 0xFFFD and must arrive at the view as
    // -3.
    ASSERT_TRUE(press({{static_cast<uint16_t>(g_edition.panel_encoder_ids.first + 5), static_cast<uint16_t>(-3)}},
                      [] { return !events.empty(); }));
    // Encoder 5 has no panel use here, so the shown home view gets the step.
    EXPECT_EQ(events.front(), "step home 5 -3");
}

TEST_F(SurfaceLink, PanelLockDropsKeysFadersAndEncoders)
{
    // The console's lock word is set first; every event below is then pushed in one batch.
    console_locks(true);
    int t = 0, x = 0;
    ASSERT_TRUE(strip_layer_entry(0, 0, &t, &x));
    param_set_local(on_id(t, x), 1);
    param_set_local(level_id(t, x), 0);
    param_set_local(g_edition.monitor_level_id, 1000);
    fx->sim().push_panel({{g_edition.panel_key_id, keys().on_first},
                          {g_edition.panel_fader_ids.first, 900},
                          {static_cast<uint16_t>(g_edition.panel_encoder_ids.first + 1), 1},
                          {static_cast<uint16_t>(g_edition.panel_encoder_ids.first + 4), 1}});
    // The echo proves the batch arrived; the extra passes give the engine time to act on it if it
    // would.
    ASSERT_TRUE(fx->run_until([&] { return !fx->sim().frames_of(PROTO_CMD_SURFACE_EVENT).empty(); }));
    fx->run_for(30);
    // The strip stays on, its fader at 0 and the monitor at 1000, and no view saw a key or step.
    EXPECT_EQ(param_get(on_id(t, x)), 1);
    EXPECT_EQ(param_get(level_id(t, x)), 0);
    EXPECT_EQ(param_get(g_edition.monitor_level_id), 1000);
    EXPECT_TRUE(events.empty());
}

// The panel's lock key locks the panel at once, whether or not the console
// ever sets its word: every panel event is dropped until the console
// releases the lock, and then the same events act again.
TEST_F(SurfaceLink, LockKeyDropsEveryPanelEventUntilTheDialogCloses)
{
    fx->sim().answer_reads = false; // the console's lock word never arrives
    // Key codes of this panel, used for the strip's on key and the lock key.
    const panel_map_t &m = panel_map();
    int t = 0, x = 0;
    ASSERT_TRUE(strip_layer_entry(0, 0, &t, &x));
    const uint16_t on = on_id(t, x), level = level_id(t, x), monitor = g_edition.monitor_level_id;
    const uint16_t encoders = g_edition.panel_encoder_ids.first;
    const struct {
        const char *what;
        std::pair<uint16_t, uint16_t> event;
        // Each row pairs one panel event with a check that is true only when the event acted; the
        // LED row uses id 0 and the 0x4000 bit, which lights LED 120.
        std::function<bool()> acted;
    } rows[] = {
        {"on key of strip 1", {g_edition.panel_key_id, m.row_first[2]}, [&] { return param_get(on) != 1; }},
        {"fader of strip 1", {g_edition.panel_fader_ids.first, 900}, [&] { return (param_get(level) & LEVEL_PART_MASK) == 900; }},
        {"monitor encoder", {static_cast<uint16_t>(encoders + 1), 1}, [&] { return param_get(monitor) != 1000; }},
        {"encoder of the shown view", {static_cast<uint16_t>(encoders + 4), 1}, [] { return !events.empty(); }},
        {"mirrored LED", {0, 0x4000 | 60}, [] { return surface_led_get(120); }},
    };
    // Restores the baseline each check measures against, so acted() reads false until an event
    // acts.
    auto reset = [&] {
        param_set_local(on, 1);
        param_set_local(level, 0);
        param_set_local(monitor, 1000);
        surface_led_set(120, false);
        events.clear();
    };
    // The dialog counts as up only while it exists and its backdrop is not hidden.
    auto dialog_up = [] { return lock_dialog && !lv_obj_has_flag(lock_dialog->backdrop, LV_OBJ_FLAG_HIDDEN); };
    // The lock key locks the engine at once, with no word from the console.
    ASSERT_TRUE(press({{g_edition.panel_key_id, m.key_lock}}, [] { return proto_panel_locked(); }));
    ASSERT_TRUE(dialog_up()) << "the key shows the dialog";
    // The console's lock word in the store is still 0, so the lock is the engine's own.
    ASSERT_EQ(param_get(g_edition.panel_lock_id), 0);
    for (const auto &r : rows) {
        SCOPED_TRACE(r.what);
        // Only the LED row has event id 0; panels without navigation keys have no mirrored LEDs,
        // so it is skipped there.
        if (!r.event.first && !g_edition.panel_nav_keys) continue; // no mirrored LEDs on this panel
        reset();
        // SET frames counted before the event; the count must not grow while locked.
        const size_t sets = fx->sim().frames_of(PROTO_CMD_SET).size();
        ASSERT_TRUE(press({r.event}, [] { return true; }));
        fx->run_for(30);
        EXPECT_FALSE(r.acted());
        EXPECT_EQ(fx->sim().frames_of(PROTO_CMD_SET).size(), sets) << "nothing goes to the console";
    }
    // Hiding the dialog does not lift the lock, and the dialog stays up.
    lock_dialog_hide();
    ASSERT_TRUE(proto_panel_locked()) << "only the console lifts the lock";
    ASSERT_TRUE(dialog_up());
    // The console's word goes to 1 and then 0; the release is what clears the lock and closes the
    // dialog.
    console_locks(true);
    console_locks(false);
    ASSERT_FALSE(dialog_up());
    for (const auto &r : rows) {
        SCOPED_TRACE(r.what);
        if (!r.event.first && !g_edition.panel_nav_keys) continue;
        reset();
        // The same events now act; press waits until each row's check holds.
        EXPECT_TRUE(press({r.event}, r.acted)) << "unlocked, the event acts";
    }
}

// The lock LED follows the lock whichever way it comes: lit by the panel's
// lock key before the console's word arrives, by the console's word alone,
// and dark again when the console releases the lock.
TEST_F(SurfaceLink, TheLockLedFollowsTheKeyTheConsoleAndTheUnlock)
{
    debug_options.take_over_panel = 1;
    const uint16_t lock_id = g_edition.panel_lock_id;
    const int led = keys().led_locked;
    // Lit at the simulator when the LED's bit is set in the word the simulator holds.
    auto lit_at_sim = [&] { return (panel_led_word_at_sim(led) >> (led % 16) & 1) != 0; };
    auto console_sets_lock = [&](uint16_t v) {
        // The value is stored in the simulator and pushed as a change, so the engine's store
        // follows it.
        fx->sim().set_value(lock_id, v);
        fx->sim().push_change({{lock_id, v}});
        ASSERT_TRUE(fx->run_until([&] { return param_get(lock_id) == v; }));
    };
    // A full refresh and settle first, so the LED starts dark at the simulator.
    surface_leds_refresh_all();
    settle();
    ASSERT_FALSE(lit_at_sim());

    // The key is fed straight to the surface, not over the socket; the LED lights before the
    // console answers.
    surface_key_event(keys().lock);
    EXPECT_EQ(param_get(lock_id), 0) << "the console has not answered yet";
    EXPECT_TRUE(surface_led_get(led));
    // Here the simulator answers, so the console's word becomes 1.
    ASSERT_TRUE(fx->run_until([&] { return param_get(lock_id) == 1; })) << "the console locks";
    settle();
    EXPECT_TRUE(lit_at_sim());

    // The console releasing the lock darkens the LED both in the engine and at the simulator.
    console_sets_lock(0);
    settle();
    EXPECT_FALSE(surface_led_get(led));
    EXPECT_FALSE(lit_at_sim());

    // The console's word alone, with no key, lights it again.
    console_sets_lock(1);
    settle();
    EXPECT_TRUE(surface_led_get(led));
    EXPECT_TRUE(lit_at_sim());

    console_sets_lock(0);
    settle();
    EXPECT_FALSE(lit_at_sim());
}

TEST_F(SurfaceLink, AllOnAllOffAndClearSoloLeaveDcasAlone)
{
    // The family gives the input, output and fx counts the loops run over.
    const strip_family_t &f = *strip_layout().family;
    const uint16_t dca_on = on_id(STRIP_DCA, 0), dca_solo = solo_id(STRIP_DCA, 0);
    param_set_local(dca_on, 1);
    param_set_local(dca_solo, LEVEL_UNITY);
    // Every input starts on, so all off has something to switch on each.
    for (int i = 0; i < f.inputs; i++) param_set_local(on_id(STRIP_INPUT, i), 1);
    key(keys().all_off);
    for (int i = 0; i < f.inputs; i++)
        if (!strip_is_stereo_right(STRIP_INPUT, i)) {
            EXPECT_EQ(param_get(on_id(STRIP_INPUT, i)), 0) << "input " << i;
        }
    for (int o = 0; o < f.outputs; o++) EXPECT_EQ(param_get(on_id(STRIP_OUTPUT, o)), 0) << "output " << o;
    for (int x = 0; x < f.fx; x++) EXPECT_EQ(param_get(on_id(STRIP_FX, x)), 0) << "fx " << x;
    // The DCA's on word is untouched by all off.
    EXPECT_EQ(param_get(dca_on), 1);
    key(keys().all_on);
    for (int o = 0; o < f.outputs; o++) EXPECT_EQ(param_get(on_id(STRIP_OUTPUT, o)), 1) << "output " << o;

    // Two solos are set, one input and one fx, besides the DCA's.
    param_set_local(solo_id(STRIP_INPUT, 3), LEVEL_UNITY);
    param_set_local(solo_id(STRIP_FX, 1), LEVEL_UNITY);
    key(keys().clear_solo);
    // Clear solo leaves their levels inactive while the DCA's stays at unity.
    EXPECT_FALSE(pdesc_level_active(param_get(solo_id(STRIP_INPUT, 3))));
    EXPECT_FALSE(pdesc_level_active(param_get(solo_id(STRIP_FX, 1))));
    EXPECT_EQ(param_get(dca_solo), LEVEL_UNITY);
}

TEST_F(SurfaceLink, LedsFollowTheStripsAndReachTheConsoleOnlyWhenThePanelIsOurs)
{
    int t = 0, x = 0;
    // Strip 1 of the first layer: turned off with solo at unity, so both its LEDs must light.
    ASSERT_TRUE(strip_layer_entry(0, 1, &t, &x));
    param_set_local(on_id(t, x), 0);
    param_set_local(solo_id(t, x), LEVEL_UNITY);
    param_set_local(on_id(STRIP_OUTPUT, strip_main_left_index()), 0);
    // Main right's solo LED follows its own solo word, the one after its solo id.
    param_set_local(static_cast<uint16_t>(solo_id(STRIP_OUTPUT, strip_main_right_index()) + 1), LEVEL_UNITY);
    param_set_local(g_edition.current_scene_id, 3);
    const keys_t &k = keys();
    // Strip 1's LEDs are one stride past strip 0's.
    const int off_led = k.led_off + k.led_stride, solo_led = k.led_solo + k.led_stride;

    surface_leds_refresh_all();
    settle();
    EXPECT_TRUE(surface_led_get(off_led));
    EXPECT_TRUE(surface_led_get(solo_led));
    EXPECT_FALSE(surface_led_get(k.led_off)) << "strip 0 is on";
    EXPECT_TRUE(surface_led_get(k.led_main_left_off));
    EXPECT_TRUE(surface_led_get(k.led_main_right_solo));
    EXPECT_TRUE(surface_led_get(k.led_scene_base + 3));
    // Without the panel taken over the LEDs change only in the engine; no output frame goes out.
    EXPECT_TRUE(fx->sim().frames_of(PROTO_CMD_SURFACE_OUTPUT).empty()) << "not our panel: nothing sent";

    debug_options.take_over_panel = 1;
    surface_leds_refresh_all();
    settle();
    // After taking over, one refresh sends all LED words in a single frame.
    ASSERT_EQ(fx->sim().frames_of(PROTO_CMD_SURFACE_OUTPUT).size(), 1u) << "one frame for all words";
    for (int led : {off_led, solo_led, k.led_main_left_off, k.led_scene_base + 3})
        EXPECT_EQ(panel_led_word_at_sim(led), surface_led_word(led / 16)) << "LED " << led;

    // A console change of a strip's on word relights its LED by itself.
    fx->sim().push_change({{on_id(t, x), 1}});
    ASSERT_TRUE(fx->run_until([&] { return param_get(on_id(t, x)) == 1; }));
    settle();
    EXPECT_FALSE(surface_led_get(off_led));
    // The simulator's copy of the LED bit must go dark too, checked on its own side.
    EXPECT_TRUE(fx->sim().wait_until([&] { return !(panel_led_word_at_sim(off_led) >> (off_led % 16) & 1); }));
}

TEST_F(SurfaceLink, SceneBlinkIgnoresKeysForFiveSecondsThenLightsTheCurrentScene)
{
    // Scene 2 is current, so its LED must be lit once blinking ends.
    param_set_local(g_edition.current_scene_id, 2);
    int t = 0, x = 0;
    ASSERT_TRUE(strip_layer_entry(0, 0, &t, &x));
    param_set_local(on_id(t, x), 1);
    // While blinking, the scene LED blinks and panel keys are ignored.
    surface_scene_blink_start(4);
    ASSERT_TRUE(surface_scene_blinking());
    std::vector<bool> seen;
    // The 24 runs of 200 make 4800, still inside the blink; the key at run 10 must be ignored.
    for (int i = 0; i < 24; i++) {
        shell_test_run(200);
        seen.push_back(surface_led_get(keys().led_scene_base + 5));
        if (i == 10) surface_key_event(static_cast<uint16_t>(keys().on_first));
    }
    EXPECT_TRUE(surface_scene_blinking());
    EXPECT_EQ(param_get(on_id(t, x)), 1) << "ignored while blinking";
    // Lit in exactly half of the 24 samples.
    EXPECT_EQ(std::count(seen.begin(), seen.end(), true), 12) << "the scene LED blinks";
    // 400 more bring the total to 5200, past the blink's five seconds.
    shell_test_run(400);
    EXPECT_FALSE(surface_scene_blinking());
    EXPECT_FALSE(surface_led_get(keys().led_scene_base + 5));
    EXPECT_TRUE(surface_led_get(keys().led_scene_base + 2));
    // Keys act again: the strip's on key now turns it off.
    surface_key_event(static_cast<uint16_t>(keys().on_first));
    EXPECT_EQ(param_get(on_id(t, x)), 0);
}

TEST_F(SurfaceLink, FaderSlotsMapBothWays)
{
    const int n = g_edition.surface_main_slot;
    for (int layer = 0; layer < strip_layer_count(); layer++) {
        // Layers not shown on the surface are skipped.
        if (!strip_layer_on_surface(layer)) continue;
        surface_layer = layer;
        int t = 0, x = 0;
        for (int i = 0; strip_layer_entry(layer, i, &t, &x); i++) {
            // Slot i maps to strip i's level word and back to i.
            EXPECT_EQ(surface_fader_param(i), level_id(t, x)) << layer << "/" << i;
            EXPECT_EQ(surface_fader_slot_of_param(level_id(t, x)), i) << layer << "/" << i;
        }
        // The main faders keep slots n and n + 1 on every layer.
        EXPECT_EQ(surface_fader_slot_of_param(pdesc_numbering().main_left_fader_id), n);
        EXPECT_EQ(surface_fader_slot_of_param(pdesc_numbering().main_right_fader_id), n + 1);
        EXPECT_EQ(surface_fader_slot_of_param(on_id(STRIP_INPUT, 0)), -1) << "not a fader level";
    }
    // A layer index past the last maps nothing either way.
    surface_layer = strip_layer_count();
    EXPECT_EQ(surface_fader_slot_of_param(level_id(STRIP_INPUT, 0)), -1);
    EXPECT_EQ(surface_fader_param(0), -1);
}

// Every edition's panel: the main motor faders follow the first layer's
// strips, LED words cover the LEDs, and only the 32-channel panels have the
// navigation keys and a lamp encoder.
TEST(SurfaceEditions, PanelRecordsMatchTheEditionsLayouts)
{
    for (const edition_config_t &e : edition_records) {
        SCOPED_TRACE(e.model_name);
        const strip_layout_t *layout = nullptr;
        // Layout found by matching the edition's name; if several match, the last wins.
        for (const strip_layout_t &l : strip_layouts)
            if (std::string(l.edition) == e.model_name) layout = &l;
        ASSERT_NE(layout, nullptr);
        const bool wide32 = edition_is_32ch(e);
        // The main faders follow right after the first layer's strips, with both within the motor
        // slots.
        EXPECT_EQ(e.surface_main_slot, layout->layers[0].count);
        EXPECT_LE(e.surface_main_slot + 2, e.motor_slots);
        EXPECT_EQ(e.panel_leds, wide32 ? 126 : 87);
        // Words of 16 bits must hold every LED: 126 LEDs need at least 8 words (128 bits), 87 need
        // 6 (96).
        EXPECT_GE(e.panel_led_words * 16, e.panel_leds);
        EXPECT_EQ(e.panel_led_base_id, wide32 ? 157 : 98);
        // LED words start 53 or 32 ids after the motor slot outputs.
        EXPECT_EQ(e.panel_led_base_id, e.surface_output_base + (wide32 ? 53 : 32)) << "LED words follow the motor slots";
        EXPECT_EQ(e.panel_nav_keys, wide32);
        EXPECT_EQ(e.lamp_brightness_id, wide32 ? 5199 : 0);
    }
}

// The 32-channel panels' channel keys, pressed on the console while an
// editor of strip 0 is shown: (editor, key) -> the kind switched (-1: none),
// and whether the editor is opened again for the key's control.
TEST_F(SurfaceLink, ChannelKeysOfTheEditorSwitchAndNavigate)
{
    if (!g_edition.panel_nav_keys) GTEST_SKIP() << "no channel keys on this panel";
    struct row_t {
        int type;
        uint16_t code;
        int toggled;
        bool navigates;
    } const rows[] = {
        {STRIP_INPUT, 78, -1, true},   {STRIP_INPUT, 79, -1, true},   {STRIP_INPUT, 80, -1, true},  {STRIP_INPUT, 81, -1, true},
        {STRIP_INPUT, 83, 46, true},   {STRIP_INPUT, 84, -1, true},   {STRIP_INPUT, 87, -1, true},  {STRIP_INPUT, 88, 39, false},
        {STRIP_INPUT, 89, 2, false},   {STRIP_INPUT, 90, -1, true},   {STRIP_INPUT, 93, -1, true},  {STRIP_OUTPUT, 78, -1, false},
        {STRIP_OUTPUT, 79, -1, true},  {STRIP_OUTPUT, 81, -1, false}, {STRIP_OUTPUT, 83, 87, true}, {STRIP_OUTPUT, 88, 78, false},
        {STRIP_OUTPUT, 89, -1, false}, {STRIP_OUTPUT, 91, -1, true},  {STRIP_FX, 79, -1, true},     {STRIP_FX, 83, 203, true},
        {STRIP_FX, 90, -1, false},
    };
    // Indexed by the strip type, so the entry order must follow the type values.
    const char *editor[] = {"", "edit_input", "edit_efx", "edit_output"};
    for (const row_t &r : rows) {
        // A fresh store per row, so only the row's key can have set a switch.
        param_store_reset();
        surface_goto_strip_edit(r.type, 0);
        events.clear();
        key(r.code);
        const std::string where = std::string(editor[r.type]) + " key " + std::to_string(r.code);
        // Navigation shows as a new "select <editor> 0" in the log.
        const bool opened =
            std::find(events.begin(), events.end(), std::string("select ") + editor[r.type] + " 0") != events.end();
        EXPECT_EQ(opened, r.navigates) << where;
        // Of these kinds only the toggled one may be 1; ids this strip type lacks are skipped.
        for (int kind : {2, 39, 46, 78, 87, 203}) {
            const uint16_t id = id_of(r.type, 0, kind);
            if (id == pdesc_invalid_id()) continue;
            EXPECT_EQ(param_get(id), kind == r.toggled ? 1 : 0) << where << ", kind " << kind;
        }
    }
}

// The 32-channel panels' LEDs of the channel being edited, strip 0 shown:
// (editor, kind switched on) -> the LED that changes; the equaliser's LED
// is lit while its switch is off.
TEST_F(SurfaceLink, ChannelLedsOfTheEditorFollowItsSwitches)
{
    if (!g_edition.panel_nav_keys) GTEST_SKIP() << "no channel LEDs on this panel";
    struct row_t {
        int type, kind, led;
        bool lit_when_on;
    } const rows[] = {
        {STRIP_INPUT, 1, 103, true},   {STRIP_INPUT, 2, 115, true},   {STRIP_INPUT, 39, 114, true},
        {STRIP_INPUT, 46, 109, false}, {STRIP_OUTPUT, 78, 114, true}, {STRIP_OUTPUT, 87, 109, false},
        {STRIP_FX, 203, 109, false},
    };
    const char *editor[] = {"", "edit_input", "edit_efx", "edit_output"};
    for (const row_t &r : rows) {
        const std::string where = std::string(editor[r.type]) + ", kind " + std::to_string(r.kind);
        param_store_reset();
        surface_goto_strip_edit(r.type, 0);
        // Checked with the switch off and then on; a row with lit_when_on false is lit only while
        // the switch is off.
        for (bool on : {false, true}) {
            param_set_local(id_of(r.type, 0, r.kind), on ? 1 : 0);
            surface_leds_refresh_all();
            EXPECT_EQ(surface_led_get(r.led), on == r.lit_when_on) << where << (on ? " on" : " off");
        }
    }
}

TEST_F(SurfaceLink, ChannelKeysKeepTheirLimits)
{
    if (!g_edition.panel_nav_keys) GTEST_SKIP() << "no channel keys on this panel";
    // Pan is not steered on a linked input.
    surface_goto_strip_edit(STRIP_INPUT, 0);
    strip_input_link_set(0, true);
    events.clear();
    key(81);
    EXPECT_TRUE(events.empty());
    strip_input_link_set(0, false);

    // The equaliser reset stores the defaults of the shown strip's section,
    // and nothing without an edited strip (the DCA editor has none).
    const uint16_t first = id_of(STRIP_INPUT, 0, 46), last = id_of(STRIP_INPUT, 0, 71);
    // Each id is set one past its default so a reset shows on every word.
    for (uint16_t id = first; id <= last; ++id) param_set_local(id, static_cast<uint16_t>(preset_default_value(id) + 1));
    // The DCA editor has no edited strip, so key 82 must leave every word off its default.
    surface_goto_strip_edit(STRIP_DCA, 0);
    key(82);
    for (uint16_t id = first; id <= last; ++id) EXPECT_NE(param_get(id), preset_default_value(id)) << "id " << id;
    surface_goto_strip_edit(STRIP_INPUT, 0);
    key(82);
    // In the input editor key 82 restores each default and marks it for writing.
    for (uint16_t id = first; id <= last; ++id) {
        EXPECT_EQ(param_get(id), preset_default_value(id)) << "id " << id;
        EXPECT_TRUE(param_write_marked(id)) << "id " << id;
    }
}

// Panel LEDs the console reports as command-96 pairs with id 0.
TEST_F(SurfaceLink, MirroredLedsFollowTheConsole)
{
    if (!g_edition.panel_nav_keys) GTEST_SKIP() << "no mirrored LEDs on this panel";
    const struct {
        uint16_t code;
        int led;
    } rows[] = {{60, 120}, {61, 121}, {64, 124}, {67, 1}, {68, 2}};
    for (const auto &r : rows) {
        // Id 0 with the 0x4000 bit set lights the LED; the same code without it darkens it.
        ASSERT_TRUE(press({{0, static_cast<uint16_t>(0x4000 | r.code)}}, [&] { return surface_led_get(r.led); })) << r.code;
        ASSERT_TRUE(press({{0, r.code}}, [&] { return !surface_led_get(r.led); })) << r.code;
    }
    console_locks(true);
    // While the console's lock holds, the mirrored LED push is dropped.
    fx->sim().push_panel({{0, 0x4000 | 60}});
    fx->run_for(60);
    EXPECT_FALSE(surface_led_get(120));
}
