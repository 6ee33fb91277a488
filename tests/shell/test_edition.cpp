/*
 * Checks the edition records the program is built from: that the build uses the record named by
 * the UI_TEST_EDITION environment variable, that each record's identity, parameter counts and
 * screen layout facts match a table written here, that every parameter id a record names lies
 * below its parameter count, and that the patchable settings block keeps its byte offsets. Records
 * are reached through edition_index, which turns a model name into an index into edition_records,
 * while g_edition and edition_block describe the edition linked into this test binary.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <set>
#include <string>

#include "base/i18n.h"
#include "protocol/edition.h"
#include "protocol/kv_reader.h"

TEST(Edition, BuildUsesTheRecordOfItsEdition)
{
    // The test runner must set UI_TEST_EDITION to the model name of the built edition; the ASSERT
    // ends the test if it is missing, so a null never reaches STREQ.
    const char *want = std::getenv("UI_TEST_EDITION");
    ASSERT_NE(want, nullptr);
    EXPECT_STREQ(g_edition.model_name, want);
    const edition_config_t &r = edition_records[edition_index(want)];
    // EXPECT_EQ compares the model_name pointers, so g_edition must point at the record's own
    // string, not an equal copy of it.
    EXPECT_EQ(g_edition.model_name, r.model_name);
    EXPECT_EQ(g_edition.setting_tabs, r.setting_tabs);
    EXPECT_EQ(g_edition.param_count, r.param_count);
}

TEST(Edition, IdentityTextsParseAndTypesDifferWithinAFamily)
{
    struct {
        const char *model;
        uint32_t type;
        edition_numbering_t numbering;
        uint16_t count;
    } want[] = {
        {"SELVAN20E", 0x3B, NUMBERING_ID_24CH, 3518}, {"NEXOR16E", 0x3A, NUMBERING_ID_24CH, 3518},
        {"NEXOR24E", 0x39, NUMBERING_ID_24CH, 3518},  {"VX32-KTR", 0x2D, NUMBERING_ID_32CH, 5863},
        {"NEXOR32", 0x27, NUMBERING_ID_32CH, 5863},
    };
    // Keyed by numbering and device type, so two models may share a type only if their numbering
    // differs; insert().second is false on a repeated pair.
    std::set<std::pair<int, uint32_t>> types;
    for (auto &w : want) {
        const edition_config_t &e = edition_records[edition_index(w.model)];
        EXPECT_STREQ(e.model_name, w.model);
        // All five editions share one device code and differ only in device type.
        EXPECT_EQ(parse_uint(e.device_code_text), 57345u) << w.model;
        EXPECT_EQ(parse_uint(e.device_type_text), w.type) << w.model;
        EXPECT_EQ(e.numbering, w.numbering) << w.model;
        EXPECT_EQ(e.param_count, w.count) << w.model;
        // Ids run from zero, so a count of 3518 gives 3517 as the last id.
        EXPECT_EQ(e.last_id, w.count - 1) << w.model;
        // The bitmap holds one bit per parameter in 32-bit words: 3518 parameters need at least
        // 110 words, since 109 words hold only 3488 bits.
        EXPECT_GE(e.bitmap_words * 32, e.param_count) << w.model;
        EXPECT_TRUE(types.insert({e.numbering, w.type}).second) << w.model;
    }
    // A prefix of a model name does not match; lookup needs the whole name and answers -1 when
    // nothing matches.
    EXPECT_EQ(edition_index("NEXOR"), -1);
}

// The layout facts the screens read from the record instead of asking
// which edition runs.
TEST(Edition, ScreenFactsOfEachEdition)
{
    struct {
        const char *model;
        uint8_t mute_rows, phantom_rows, record_main_left, meter_rows;
        bool selector, player_led_on_page, lamp_view_slot, scene_key_lock;
        uint16_t lamp_switch;
        const char *colour_title;
    } want[] = {
        {"SELVAN20E", 2, 4, 25, 1, false, false, false, true, 0, "Please select background color"},
        {"NEXOR16E", 2, 2, 25, 1, false, false, false, false, 0, "Please select background color"},
        {"NEXOR24E", 3, 3, 25, 1, false, false, false, false, 0, "Please select background color"},
        {"VX32-KTR", 4, 4, 29, 2, true, true, true, true, 5198, "SELECT RTA COLOR"},
        {"NEXOR32", 4, 4, 33, 2, true, true, true, false, 5198, "SELECT RTA COLOR"},
    };
    // The table must cover every record, so a new edition fails here until its facts are added.
    ASSERT_EQ(std::size(want), std::size(edition_records));
    for (auto &w : want) {
        SCOPED_TRACE(w.model);
        const int i = edition_index(w.model);
        // Stops before a -1 from the lookup can index the array.
        ASSERT_GE(i, 0);
        const edition_config_t &e = edition_records[i];
        EXPECT_EQ(e.mute_page_rows, w.mute_rows);
        EXPECT_EQ(e.phantom_page_rows, w.phantom_rows);
        EXPECT_EQ(e.record_main_left_value, w.record_main_left);
        EXPECT_EQ(e.meter_name_rows, w.meter_rows);
        EXPECT_EQ(e.bus_send_selector, w.selector);
        EXPECT_EQ(e.player_led_on_page, w.player_led_on_page);
        EXPECT_EQ(e.lamp_view_slot, w.lamp_view_slot);
        EXPECT_EQ(e.scene_key_lock_button, w.scene_key_lock);
        EXPECT_EQ(e.lamp_switch_id, w.lamp_switch);
        EXPECT_STREQ(e.colour_picker_title, w.colour_title);
        // The language pack follows the channel width, the 32-channel pack carrying extra texts.
        EXPECT_EQ(e.language_pack, edition_is_32ch(e) ? i18n_pack_32ch : i18n_pack_24ch);
    }
}

TEST(Edition, EveryIdTheRecordNamesLiesInsideItsStore)
{
    for (const edition_config_t &e : edition_records) {
        // For ranges only the last id is checked, and surface_output_base + motor_slots - 1 is the
        // last motor output id.
        const uint32_t ids[] = {
            e.invalid_id,         e.panel_lock_id,     e.current_scene_id,
            e.factory_reset_id,   e.lock_poll_id,      e.heartbeat_ids.last,
            e.heartbeat_extra_id, e.media_claim_id,    e.media_owner_ids.last,
            e.monitor_level_id,   e.meter_ids[0].last, static_cast<uint32_t>(e.surface_output_base + e.motor_slots - 1),
            e.lamp_switch_id,     e.lamp_brightness_id};
        for (uint32_t id : ids) EXPECT_LT(id, e.param_count) << e.model_name << " " << id;
        // The second meter range may be empty, marked by first greater than last, and is checked
        // only when it holds ids.
        if (e.meter_ids[1].first <= e.meter_ids[1].last) {
            EXPECT_LT(e.meter_ids[1].last, e.param_count);
        }
    }
}

TEST(Edition, SettingsBlockKeepsItsLayout)
{
    // The block can be found by its marker and patched in the built program.
    const edition_block_t &b = edition_block;
    // 46 characters plus the terminator put the next field at byte 47.
    EXPECT_EQ(std::strlen(b.marker), 46u);
    EXPECT_STREQ(b.marker, LINK_CONFIG_MARKER);
    const bool wide = edition_is_32ch();
    // Offsets are byte distances from the start of the marker.
    auto offset = [&](const void *p) { return static_cast<const char *>(p) - b.marker; };
    const link_config_t &c = *b.config;
    // In the narrow layout the English flag sits at 47, right after the marker; in the wide layout
    // the colour-row flag takes 47, English moves to 48 and every config field shifts by four
    // bytes.
    EXPECT_EQ(offset(b.english), wide ? 48 : 47);
    EXPECT_EQ(offset(&c.link_type), wide ? 52 : 48);
    EXPECT_EQ(offset(&c.serial_port), wide ? 56 : 52);
    EXPECT_EQ(offset(&c.baud), wide ? 68 : 64);
    EXPECT_EQ(offset(&c.heartbeat_enabled), wide ? 72 : 68);
    EXPECT_EQ(offset(&c.meter_post_fader), wide ? 73 : 69);
    EXPECT_EQ(offset(&c.reconnect_countdown), wide ? 76 : 72);
    if (wide) {
        ASSERT_NE(b.colour_row_enabled, nullptr);
        EXPECT_EQ(offset(b.colour_row_enabled), 47);
        EXPECT_EQ(*b.colour_row_enabled, 1);
    } else {
        EXPECT_EQ(b.colour_row_enabled, nullptr);
    }
    // The running settings start as the block says.
    EXPECT_STREQ(c.serial_port, "COM8");
    EXPECT_EQ(c.baud, 128000u);
    // The running link_config starts as a byte-for-byte copy of the block's config.
    EXPECT_EQ(std::memcmp(&c, &link_config, sizeof c), 0);
}
