/*
 * Puts together one configuration record for each edition at compile time. Each record starts with
 * values read from its strip layout and numbering, then gets one of two family blocks of fixed
 * ids, then that edition's page rows and device type, and last its settings tabs. The records are
 * put into the build's edition order and checked by static asserts. At run time edition_use copies
 * the chosen record and link configuration into zero-initialised storage, which the rest of the
 * program reads through g_edition and link_config.
 */
#include "protocol/edition.h"

#include <cstddef>

#include "base/i18n.h"

#include "protocol/pdesc_layout.h"
#include "protocol/strip_tables.h"
#include "protocol/view_ids.h"

// The id names of both numberings name the same ids: one namespace each.
namespace ids_24ch {
#include "protocol/id_24ch.h"
}
namespace ids_32ch {
#include "protocol/id_32ch.h"
}

namespace {

// Its first is past its last, so a loop from first to last runs zero times. This marks a range
// that is not used.
constexpr edition_id_range_t NONE_RANGE = {.first = 1, .last = 0};

// The factory tab's texts are the Chinese name in every language.
constexpr const char *k_factory_label = "工厂模式";

// with_tabs stores a pointer to this array, so it must outlive every record, which static storage
// ensures.
constexpr setting_tab_t k_tabs_24ch[] = {
    {.view_id = VIEW_SET_SYS, .icon = nullptr, .label = "SYSTEM", .sub_label = nullptr, .title = ""},
    {.view_id = VIEW_SET_SCENE, .icon = nullptr, .label = "SCENE", .sub_label = nullptr, .title = ""},
    {.view_id = VIEW_SET_COPY, .icon = nullptr, .label = "COPY", .sub_label = nullptr, .title = ""},
    {.view_id = VIEW_SET_MUTE_GROUP, .icon = nullptr, .label = "MUTE GROUP", .sub_label = nullptr, .title = "MUTE GROUP"},
    {.view_id = VIEW_SET_PHANTOM_GROUP,
     .icon = nullptr,
     .label = "PHANTOM GROUP",
     .sub_label = nullptr,
     .title = "PHANTOM GROUP"},
    {.view_id = VIEW_SIGNAL, .icon = nullptr, .label = "SIGNAL", .sub_label = nullptr, .title = "SIGNAL"},
    {.view_id = VIEW_FACTORY_MODE, .icon = nullptr, .label = k_factory_label, .sub_label = nullptr, .title = k_factory_label},
};

constexpr setting_tab_t k_tabs_vx32[] = {
    {.view_id = VIEW_SET_SYS_32CH, .icon = nullptr, .label = "SYSTEM", .sub_label = nullptr, .title = ""},
    {.view_id = VIEW_SET_SCENE, .icon = nullptr, .label = "SCENE", .sub_label = nullptr, .title = ""},
    {.view_id = VIEW_SET_COPY, .icon = nullptr, .label = "COPY", .sub_label = nullptr, .title = ""},
    {.view_id = VIEW_SET_MUTE_GROUP, .icon = nullptr, .label = "MUTE GROUP", .sub_label = nullptr, .title = "MUTE GROUP"},
    {.view_id = VIEW_SET_PHANTOM_GROUP,
     .icon = nullptr,
     .label = "PHANTOM GROUP",
     .sub_label = nullptr,
     .title = "PHANTOM GROUP"},
    {.view_id = VIEW_LAMP, .icon = nullptr, .label = "LAMP", .sub_label = nullptr, .title = ""},
    {.view_id = VIEW_SIGNAL, .icon = nullptr, .label = "SIGNAL", .sub_label = nullptr, .title = "SIGNAL"},
    {.view_id = VIEW_FACTORY_MODE_32CH,
     .icon = nullptr,
     .label = k_factory_label,
     .sub_label = nullptr,
     .title = k_factory_label},
};

// As VX32-KTR's, without the lamp page.
constexpr setting_tab_t k_tabs_nexor32[] = {
    {.view_id = VIEW_SET_SYS_32CH, .icon = nullptr, .label = "SYSTEM", .sub_label = nullptr, .title = ""},
    {.view_id = VIEW_SET_SCENE, .icon = nullptr, .label = "SCENE", .sub_label = nullptr, .title = ""},
    {.view_id = VIEW_SET_COPY, .icon = nullptr, .label = "COPY", .sub_label = nullptr, .title = ""},
    {.view_id = VIEW_SET_MUTE_GROUP, .icon = nullptr, .label = "MUTE GROUP", .sub_label = nullptr, .title = "MUTE GROUP"},
    {.view_id = VIEW_SET_PHANTOM_GROUP,
     .icon = nullptr,
     .label = "PHANTOM GROUP",
     .sub_label = nullptr,
     .title = "PHANTOM GROUP"},
    {.view_id = VIEW_SIGNAL, .icon = nullptr, .label = "SIGNAL", .sub_label = nullptr, .title = "SIGNAL"},
    {.view_id = VIEW_FACTORY_MODE_32CH,
     .icon = nullptr,
     .label = k_factory_label,
     .sub_label = nullptr,
     .title = k_factory_label},
};

// The count is taken from the array's length. A table of 256 tabs or more would wrap in the
// uint8_t.
template <size_t N> constexpr edition_config_t with_tabs(edition_config_t e, const setting_tab_t (&tabs)[N])
{
    e.setting_tabs = tabs;
    e.setting_tab_count = static_cast<uint8_t>(N);
    return e;
}

// What the numbering and the strip family already say, read from them.
constexpr edition_config_t derived(const strip_layout_t &l)
{
    const strip_family_t &f = *l.family;
    const pdesc_numbering_t &n = pdesc_layout_for(f.numbering);
    edition_config_t e{};
    e.strips = &l;
    e.numbering = f.numbering;
    e.colour_row_present = edition_colour_row_present(f.numbering);
    e.invalid_id = n.invalid_id;
    e.kind_level = n.kind_fader;
    e.kind_on = n.kind_on;
    e.kind_solo = n.kind_solo;
    e.param_count = n.count;
    e.last_id = uint16_t(n.count - 1);
    // Rounds up to whole 32-bit words. For example, 5000 ids need (5000 + 31) / 32 = 157 words.
    e.bitmap_words = uint16_t((n.count + 31) / 32);
    e.monitor_level_id = n.monitor_id;
    e.mute_groups = f.mute_groups;
    e.mute_on_kind = n.mute.first_kind;
    e.mute_member_first_kind = f.mute_member_kind;
    e.phantom_groups = f.phantom_groups;
    e.phantom_on_kind = n.phantom.first_kind;
    e.phantom_member_first_kind = f.phantom_member_kind;
    e.surface_main_slot = f.layer_max; // the main faders follow a layer's strips
    // Pair-link rules, in the 24-channel kinds they were written in.
    auto k = [&](int kind24) { return uint8_t(pdesc_kind_from_24_in(n, kind24)); };
    // Inclusive range with one kind per aux bus. For example, 8 aux buses from kind k cover k
    // through k+7.
    e.aux_send_kinds = {n.screen.in_aux_send_kind, uint16_t(n.screen.in_aux_send_kind + f.aux - 1)};
    // The left half of a fixed pair keeps the left main send and left solo kinds, and the right
    // half keeps the kinds just after them.
    e.fixed_left_keep_kinds[0] = k(KIND_IN_MAIN_SEND);
    e.fixed_left_keep_kinds[1] = k(KIND_IN_SOLO);
    e.fixed_right_keep_kinds[0] = k(KIND_IN_MAIN_SEND + 1);
    e.fixed_right_keep_kinds[1] = k(KIND_IN_SOLO + 1);
    e.aux_cross_kinds[0] = n.virtual_solo[STRIP_OUTPUT - 1];
    e.aux_cross_kinds[1] = n.screen.out_solo_right_kind;
    e.phantom_power_kind = k(KIND_IN_PHANTOM);
    return e;
}

// Fixed ids of the 24-channel family, applied over the derived values.
constexpr edition_config_t family_24ch(const strip_layout_t &strips)
{
    edition_config_t e = derived(strips);
    e.device_code_text = "0xE001";
    e.device_rev_text = "0x01";
    e.splash_enabled_text = "1";
    e.id_header_name = "id_24ch.h";
    e.id_end_index = ids_24ch::ID_M0_END;
    // One more than the last index, so every index up to the end has a name.
    e.id_name_count = uint16_t(e.id_end_index + 1);
    e.meter_ids[0] = {2, 53};
    // The second meter range is not used in this family.
    e.meter_ids[1] = NONE_RANGE;
    e.panel_lock_id = 3190;
    e.current_scene_id = 3007;
    e.factory_reset_id = 56;
    e.lock_poll_id = 1;
    e.heartbeat_ids = {3178, 3191};
    e.heartbeat_extra_id = 3179;
    e.motor_slots = 32;
    e.surface_output_base = 66;
    e.panel_key_id = 1;
    e.panel_fader_ids = {2, 33};
    e.panel_encoder_ids = {34, 65};
    e.panel_led_mirror_id = -1;
    e.panel_leds = 87;
    e.panel_led_words = 32;
    e.panel_led_base_id = 98;
    e.panel_nav_keys = false;
    e.lamp_switch_id = 0;
    e.lamp_brightness_id = 0;
    e.player_led_on_page = false;
    e.media_owner_ids = {3181, 3188};
    e.media_claim_id = 3189;
    e.link_exempt_kinds[0] = {11, 11};
    e.link_exempt_kinds[1] = {13, 22};
    e.link_exempt_kinds[2] = {25, 26};
    // Only three exempt ranges are used here, and the fourth is empty.
    e.link_exempt_kinds[3] = NONE_RANGE;
    e.record_main_left_value = 25;
    e.bus_send_selector = false;
    e.meter_name_rows = 1;
    e.colour_picker_title = "Please select background color";
    e.lamp_view_slot = false;
    e.language_pack = i18n_pack_24ch;
    return e;
}

// Fixed ids of the 32-channel family, which has a second meter range and four exempt ranges.
constexpr edition_config_t family_32ch(const strip_layout_t &strips)
{
    edition_config_t e = derived(strips);
    e.device_code_text = "0xE001";
    e.device_rev_text = "0x01";
    e.splash_enabled_text = "0";
    e.id_header_name = "id_32ch.h";
    e.id_end_index = ids_32ch::ID_M0_END;
    e.id_name_count = uint16_t(e.id_end_index + 1);
    e.meter_ids[0] = {2, 52};
    e.meter_ids[1] = {2854, 2879};
    e.panel_lock_id = 5213;
    e.current_scene_id = 4979;
    e.factory_reset_id = 55;
    e.lock_poll_id = 1;
    e.heartbeat_ids = {5201, 5214};
    e.heartbeat_extra_id = 5202;
    e.motor_slots = 51;
    e.surface_output_base = 104;
    e.panel_key_id = 1;
    e.panel_fader_ids = {2, 52};
    e.panel_encoder_ids = {53, 103};
    e.panel_led_mirror_id = 0;
    e.panel_leds = 126;
    e.panel_led_words = 101;
    e.panel_led_base_id = 157;
    e.panel_nav_keys = true;
    e.lamp_switch_id = 5198;
    e.lamp_brightness_id = 5199;
    e.player_led_on_page = true;
    e.media_owner_ids = {5204, 5211};
    e.media_claim_id = 5212;
    e.link_exempt_kinds[0] = {11, 11};
    e.link_exempt_kinds[1] = {13, 26};
    e.link_exempt_kinds[2] = {29, 30};
    e.link_exempt_kinds[3] = {33, 36};
    // For example, 28 mono inputs give 29. The asserts below check this for both editions.
    e.record_main_left_value = uint8_t(strips.mono_inputs + 1); // main left follows the mono inputs
    e.bus_send_selector = true;
    e.meter_name_rows = 2;
    e.colour_picker_title = "SELECT RTA COLOR";
    e.lamp_view_slot = true;
    e.language_pack = i18n_pack_32ch;
    return e;
}

// Fields left out of a designated initialiser in k_records are zero or false.
struct edition_pages_t {
    uint8_t copy_input_rows, copy_output_rows;
    uint8_t mute_page_rows, phantom_page_rows;
    bool scene_key_lock_button, factory_layer_inputs_only, optical_first;
};

// The model name is copied from the strip layout, so the name used to look up a record always
// matches the strips it was built from.
constexpr edition_config_t edition(edition_config_t e, const char *type, edition_pages_t pages)
{
    e.model_name = e.strips->edition;
    e.device_type_text = type;
    e.copy_input_rows = pages.copy_input_rows;
    e.copy_output_rows = pages.copy_output_rows;
    e.mute_page_rows = pages.mute_page_rows;
    e.phantom_page_rows = pages.phantom_page_rows;
    e.scene_key_lock_button = pages.scene_key_lock_button;
    e.factory_layer_inputs_only = pages.factory_layer_inputs_only;
    e.optical_first = pages.optical_first;
    return e;
}

// Every edition's record, each named by the strips it is made from.
constexpr edition_config_t k_records[] = {
    with_tabs(edition(family_24ch(strips_of("SELVAN20E")), "0x3B",
                      {.copy_input_rows = 4,
                       .copy_output_rows = 2,
                       .mute_page_rows = 2,
                       .phantom_page_rows = 4,
                       .scene_key_lock_button = true,
                       .optical_first = true}),
              k_tabs_24ch),
    with_tabs(edition(family_24ch(strips_of("NEXOR16E")), "0x3A",
                      {.copy_input_rows = 2,
                       .copy_output_rows = 1,
                       .mute_page_rows = 2,
                       .phantom_page_rows = 2,
                       .factory_layer_inputs_only = true}),
              k_tabs_24ch),
    with_tabs(edition(family_24ch(strips_of("NEXOR24E")), "0x39",
                      {.copy_input_rows = 3, .copy_output_rows = 1, .mute_page_rows = 3, .phantom_page_rows = 3}),
              k_tabs_24ch),
    with_tabs(edition(family_32ch(strips_of("VX32-KTR")), "0x2D",
                      {.copy_input_rows = 4,
                       .copy_output_rows = 2,
                       .mute_page_rows = 4,
                       .phantom_page_rows = 4,
                       .scene_key_lock_button = true,
                       .optical_first = true}),
              k_tabs_vx32),
    with_tabs(edition(family_32ch(strips_of("NEXOR32")), "0x27",
                      {.copy_input_rows = 4, .copy_output_rows = 2, .mute_page_rows = 4, .phantom_page_rows = 4}),
              k_tabs_nexor32),
};
// The build fails when an edition has no record or has two.
static_assert(edition_entries_complete(k_records, &edition_config_t::model_name),
              "every edition the build lists needs exactly one record");

// Looks up the record by model name in the order written in k_records, not in build order.
constexpr const edition_config_t &record_of(const char *name)
{
    return k_records[edition_entry(k_records, &edition_config_t::model_name, name)];
}

} // namespace

// In edition_names order. Constant so that a selector may read it before
// this file's own initialisation.
constexpr std::array<edition_config_t, EDITION_COUNT> edition_records =
    edition_build_order(k_records, &edition_config_t::model_name);

namespace {
// No name is listed twice, each place holds the record of its name, and
// each record has the id names of its own numbering.
constexpr bool records_agree()
{
    for (int i = 0; i < EDITION_COUNT; i++) {
        const edition_config_t &e = edition_records[size_t(i)];
        // The name at place i must give back index i, which also rules out a name listed twice.
        if (edition_index(edition_names[i]) != i) return false;
        // At each place the record's name must match the listed name, and the strip layout at that
        // place must have the same name.
        if (!edition_name_is(e.model_name, edition_names[i]) || !edition_name_is(strip_layouts[size_t(i)].edition, e.model_name))
            return false;
        // A record must carry the end index of the id names for its own numbering.
        if (e.id_end_index != (edition_is_32ch(e) ? int(ids_32ch::ID_M0_END) : int(ids_24ch::ID_M0_END))) return false;
    }
    return true;
}
static_assert(records_agree());
// The recorder names main left by the value after the mono inputs in both
// 32-channel editions.
static_assert(record_of("VX32-KTR").record_main_left_value == 29);
// The other 32-channel edition, whose main-left value is likewise one past its mono inputs.
static_assert(record_of("NEXOR32").record_main_left_value == 33);
} // namespace

debug_options_t debug_options = {};

namespace {
// All zero until edition_use runs. Until then every field that g_edition shows is zero or null.
constinit edition_config_t current_record = {};
constinit link_config_t current_config = {};
} // namespace

// A read-only alias of the mutable record, so every reader sees what edition_use last copied.
const edition_config_t &g_edition = current_record;
link_config_t &link_config = current_config;
constinit edition_block_t edition_block = {};

// Answers for the record currently selected, so before edition_use it reads the zeroed record.
bool edition_is_32ch() { return edition_is_32ch(g_edition); }

// Copies the record and the link configuration by value, so later changes to link_config do not
// touch the block's source. The index must lie below EDITION_COUNT, and block.config must point at
// a configuration.
void edition_use(int index, const edition_block_t &block)
{
    current_record = edition_records[index];
    current_config = *block.config;
    edition_block = block;
}
