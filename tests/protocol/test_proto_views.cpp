// What the dispatcher tells the shown view, through the real view manager.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console_sim.h"
#include "protocol/edition.h"
#include "protocol/kv_reader.h"
#include "protocol/link.h"
#include "protocol/param_store.h"
#include "protocol/proto.h"
#include "shell/shell_test.h"
#include "shell/view.h"

namespace {

// The view id is put into view_table in SetUp and removed in TearDown, so only this fixture's
// tests can show it.
constexpr view_id_t FAKE_VIEW = view_id_t(12); // a number no screen uses

// Log shared by every callback below; SetUp clears it, so each test compares the full sequence
// that its own dispatches caused, in order.
std::vector<std::string> events;

// Records the parameter id, value and flag; the tests expect flag 1 for console changes and 0 for
// GET replies.
void on_param(lv_obj_t *, uint16_t id, uint16_t value, uint8_t flag)
{
    events.push_back("param " + std::to_string(id) + "=" + std::to_string(value) + " flag " + std::to_string(flag));
}
void on_name(lv_obj_t *, uint8_t index, const char *text) { events.push_back("name " + std::to_string(index) + " " + text); }
void on_scene(lv_obj_t *, uint8_t index, const char *text) { events.push_back("scene " + std::to_string(index) + " " + text); }
void create(lv_obj_t *, view_id_t) {}
// Logs byte 2 of each outgoing frame, so sends appear in the same log as the view callbacks and
// their relative order can be checked.
void tap(const uint8_t *data, size_t) { events.push_back("sent " + std::to_string(data[2])); }

// Only create and the parameter, name and scene callbacks are set; every other slot of the
// descriptor is null.
const view_desc_t fake_view = {FAKE_VIEW, "fake",  create,  nullptr,  nullptr, nullptr,
                               nullptr,   nullptr, nullptr, on_param, on_name, on_scene};

class ProtoViews : public ShellTest {
protected:
    // The order matters: link type and loopback address come before proto_init, and the built-in
    // views are registered before slot 12 is overridden. One container holding FAKE_VIEW is made
    // the root before view_show. The tap is hooked last, so anything sent during setup stays out
    // of the log.
    void SetUp() override
    {
        ShellTest::SetUp();
        events.clear();
        link_config.link_type = LINK_KIND_UDP;
        link_console_addr = sim_loopback();
        proto_init();
        view_register_all();
        view_table[FAKE_VIEW] = &fake_view;
        lv_obj_t *root = view_host_create(lv_scr_act());
        lv_obj_t *cont = view_container_create(root, &FAKE_VIEW, 1);
        view_host_set_slots(root, &cont, 1);
        view_set_root(root);
        view_show(FAKE_VIEW, VIEW_NO_ARG);
        link_send_tap = tap;
    }
    void TearDown() override
    {
        // Undoes SetUp and also turns the heartbeat back on and clears debug_options, so later
        // tests start from the defaults.
        link_send_tap = nullptr;
        view_set_root(nullptr);
        view_table[FAKE_VIEW] = nullptr;
        link_console_addr = 0;
        link_config.link_type = LINK_KIND_UDP;
        link_config.heartbeat_enabled = 1;
        debug_options = {};
        ShellTest::TearDown();
    }
    // sim_build wraps the command and payload into one frame, which is handed whole to
    // proto_dispatch together with its length.
    void dispatch(uint8_t cmd, const std::vector<uint8_t> &payload)
    {
        auto f = sim_build(cmd, payload);
        proto_dispatch(f.data(), static_cast<int>(f.size()));
    }
};

} // namespace

// A three-pair console change makes exactly one frame go out before any callback fires, then one
// callback per pair in payload order; a GET reply reaches the view with flag 0 and sends nothing.
TEST_F(ProtoViews, ConsoleChangesAreEchoedBeforeTheViewHearsThemWithFlagOne)
{
    dispatch(PROTO_CMD_CONSOLE_CHANGE, sim_pairs({{100, 1}, {101, 2}, {102, 3}}));
    EXPECT_EQ(events, (std::vector<std::string>{"sent 37", "param 100=1 flag 1", "param 101=2 flag 1", "param 102=3 flag 1"}));
    events.clear();
    dispatch(PROTO_CMD_GET, sim_pairs({{100, 4}}));
    EXPECT_EQ(events, (std::vector<std::string>{"param 100=4 flag 0"}));
}

TEST_F(ProtoViews, MeterWordsAndIdsBeyondTheStoreNeverReachTheView)
{
    // The first meter id of the build's edition, and param_count(), the first id outside the
    // store.
    const uint16_t meter = g_edition.meter_ids[0].first;
    const uint16_t beyond = static_cast<uint16_t>(param_count());
    // The store keeps the meter value (55), but of the three pairs only the ordinary id 100
    // reaches the view.
    dispatch(PROTO_CMD_GET, sim_pairs({{meter, 55}, {beyond, 1}, {100, 8}}));
    EXPECT_EQ(param_get(meter), 55);
    EXPECT_EQ(events, (std::vector<std::string>{"param 100=8 flag 0"}));
}

TEST_F(ProtoViews, NamesFromTheConsoleReachTheView)
{
    // Payload is the index byte followed by the text bytes with no terminator; the strip name also
    // lands in store slot 5.
    dispatch(PROTO_CMD_STRIP_NAME_GET, {5, 'K', 'i', 'c', 'k'});
    dispatch(PROTO_CMD_SCENE_NAME_GET, {2, 'S', 'h', 'o', 'w'});
    EXPECT_EQ(events, (std::vector<std::string>{"name 5 Kick", "scene 2 Show"}));
    EXPECT_STREQ(param_strip_name_slot(5), "Kick");
}

TEST_F(ProtoViews, WrongModelCoversTheScreenWithTheNotice)
{
    // Counts the system layer's children first, so exactly one new panel can be asserted.
    uint32_t before = lv_obj_get_child_cnt(lv_layer_sys());
    // A device type one above the build's own, read from device_type_text, makes the identify
    // reply a mismatch.
    const uint8_t type = static_cast<uint8_t>(parse_uint(g_edition.device_type_text));
    proto_send_identify(); // the notice answers our own request only
    dispatch(PROTO_CMD_IDENTIFY, {0, 0xE0, 0x01, static_cast<uint8_t>(type + 1), 1});
    ASSERT_EQ(lv_obj_get_child_cnt(lv_layer_sys()), before + 1);
    lv_obj_t *panel = lv_obj_get_child(lv_layer_sys(), -1);
    ASSERT_EQ(lv_obj_get_child_cnt(panel), 1u);
    std::string text = lv_label_get_text(lv_obj_get_child(panel, 0));
    // rfind with position 0 tests only for a prefix, so text after the sentence does not matter.
    EXPECT_EQ(text.rfind("Your device is experiencing connection issues.", 0), 0u) << text;
}
