#include "protocol/edition.h"

#include <cstddef>

namespace {

constexpr edition_id_range_t NONE_RANGE = {.first = 1, .last = 0};

// The factory tab's texts are the Chinese name in every language.
constexpr const char *k_factory_label = "工厂模式";

constexpr setting_tab_t k_tabs_24ch[] = {
    {.view_id = 30, .icon = nullptr, .label = "SYSTEM", .sub_label = nullptr, .title = ""},
    {.view_id = 16, .icon = nullptr, .label = "SCENE", .sub_label = nullptr, .title = ""},
    {.view_id = 17, .icon = nullptr, .label = "COPY", .sub_label = nullptr, .title = ""},
    {.view_id = 19, .icon = nullptr, .label = "MUTE GROUP", .sub_label = nullptr, .title = "MUTE GROUP"},
    {.view_id = 20, .icon = nullptr, .label = "PHANTOM GROUP", .sub_label = nullptr, .title = "PHANTOM GROUP"},
    {.view_id = 25, .icon = nullptr, .label = "SIGNAL", .sub_label = nullptr, .title = "SIGNAL"},
    {.view_id = 32, .icon = nullptr, .label = k_factory_label, .sub_label = nullptr, .title = k_factory_label},
};

constexpr setting_tab_t k_tabs_vx32[] = {
    {.view_id = 31, .icon = nullptr, .label = "SYSTEM", .sub_label = nullptr, .title = ""},
    {.view_id = 16, .icon = nullptr, .label = "SCENE", .sub_label = nullptr, .title = ""},
    {.view_id = 17, .icon = nullptr, .label = "COPY", .sub_label = nullptr, .title = ""},
    {.view_id = 19, .icon = nullptr, .label = "MUTE GROUP", .sub_label = nullptr, .title = "MUTE GROUP"},
    {.view_id = 20, .icon = nullptr, .label = "PHANTOM GROUP", .sub_label = nullptr, .title = "PHANTOM GROUP"},
    {.view_id = 26, .icon = nullptr, .label = "LAMP", .sub_label = nullptr, .title = ""},
    {.view_id = 25, .icon = nullptr, .label = "SIGNAL", .sub_label = nullptr, .title = "SIGNAL"},
    {.view_id = 33, .icon = nullptr, .label = k_factory_label, .sub_label = nullptr, .title = k_factory_label},
};

// As VX32-KTR's, without the lamp page.
constexpr setting_tab_t k_tabs_nexor32[] = {
    {.view_id = 31, .icon = nullptr, .label = "SYSTEM", .sub_label = nullptr, .title = ""},
    {.view_id = 16, .icon = nullptr, .label = "SCENE", .sub_label = nullptr, .title = ""},
    {.view_id = 17, .icon = nullptr, .label = "COPY", .sub_label = nullptr, .title = ""},
    {.view_id = 19, .icon = nullptr, .label = "MUTE GROUP", .sub_label = nullptr, .title = "MUTE GROUP"},
    {.view_id = 20, .icon = nullptr, .label = "PHANTOM GROUP", .sub_label = nullptr, .title = "PHANTOM GROUP"},
    {.view_id = 25, .icon = nullptr, .label = "SIGNAL", .sub_label = nullptr, .title = "SIGNAL"},
    {.view_id = 33, .icon = nullptr, .label = k_factory_label, .sub_label = nullptr, .title = k_factory_label},
};

template <size_t N> constexpr edition_config_t with_tabs(edition_config_t e, const setting_tab_t (&tabs)[N])
{
    e.setting_tabs = tabs;
    e.setting_tab_count = static_cast<uint8_t>(N);
    return e;
}

constexpr edition_config_t family_24ch()
{
    edition_config_t e{};
    e.device_code_text = "0xE001";
    e.device_rev_text = "0x01";
    e.splash_enabled_text = "1";
    e.colour_row_present = false;
    e.id_header_name = "id_24ch.h";
    e.id_name_count = 3018;
    e.id_end_index = 3017;
    e.lang_pairs = 217;
    e.numbering = NUMBERING_ID_24CH;
    e.invalid_id = 3192;
    e.kind_level = 234;
    e.kind_on = 235;
    e.kind_solo = 236;
    e.param_count = 3518;
    e.last_id = 3517;
    e.bitmap_words = 110;
    e.meter_ids[0] = {2, 53};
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
    e.surface_main_slot = 8;
    e.panel_nav_keys = false;
    e.lamp_brightness_id = 0;
    e.media_owner_ids = {3181, 3188};
    e.media_claim_id = 3189;
    e.monitor_level_id = 2767;
    e.link_exempt_kinds[0] = {11, 11};
    e.link_exempt_kinds[1] = {13, 22};
    e.link_exempt_kinds[2] = {25, 26};
    e.link_exempt_kinds[3] = NONE_RANGE;
    e.aux_send_kinds = {13, 20};
    e.fixed_left_keep_kinds[0] = 21;
    e.fixed_left_keep_kinds[1] = 23;
    e.fixed_right_keep_kinds[0] = 22;
    e.fixed_right_keep_kinds[1] = 24;
    e.aux_cross_kinds[0] = 74;
    e.aux_cross_kinds[1] = 75;
    e.mute_groups = 4;
    e.mute_on_kind = 226;
    e.mute_member_first_kind = 227;
    e.phantom_groups = 4;
    e.phantom_on_kind = 231;
    e.phantom_member_first_kind = 232;
    e.phantom_power_kind = 1;
    return e;
}

constexpr edition_config_t family_32ch()
{
    edition_config_t e{};
    e.device_code_text = "0xE001";
    e.device_rev_text = "0x01";
    e.splash_enabled_text = "0";
    e.colour_row_present = true;
    e.id_header_name = "id_32ch.h";
    e.id_name_count = 4990;
    e.id_end_index = 4989;
    e.lang_pairs = 221;
    e.numbering = NUMBERING_ID_32CH;
    e.invalid_id = 5215;
    e.kind_level = 252;
    e.kind_on = 253;
    e.kind_solo = 254;
    e.param_count = 5863;
    e.last_id = 5862;
    e.bitmap_words = 184;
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
    e.surface_main_slot = 14;
    e.panel_nav_keys = true;
    e.lamp_brightness_id = 5199;
    e.media_owner_ids = {5204, 5211};
    e.media_claim_id = 5212;
    e.monitor_level_id = 4853;
    e.link_exempt_kinds[0] = {11, 11};
    e.link_exempt_kinds[1] = {13, 26};
    e.link_exempt_kinds[2] = {29, 30};
    e.link_exempt_kinds[3] = {33, 36};
    e.aux_send_kinds = {13, 26};
    e.fixed_left_keep_kinds[0] = 29;
    e.fixed_left_keep_kinds[1] = 31;
    e.fixed_right_keep_kinds[0] = 30;
    e.fixed_right_keep_kinds[1] = 32;
    e.aux_cross_kinds[0] = 84;
    e.aux_cross_kinds[1] = 85;
    e.mute_groups = 6;
    e.mute_on_kind = 244;
    e.mute_member_first_kind = 245;
    e.phantom_groups = 4;
    e.phantom_on_kind = 249;
    e.phantom_member_first_kind = 250;
    e.phantom_power_kind = 1;
    return e;
}

constexpr edition_config_t edition(edition_config_t e, const char *model, const char *type, uint8_t copy_input_rows,
                                   uint8_t copy_output_rows, bool scene_key_lock_button)
{
    e.model_name = model;
    e.device_type_text = type;
    e.copy_input_rows = copy_input_rows;
    e.copy_output_rows = copy_output_rows;
    e.scene_key_lock_button = scene_key_lock_button;
    return e;
}

} // namespace

// Same order as edition_index(). Constant so that a selector may read it
// before this file's own initialisation.
constinit const edition_config_t edition_records[5] = {
    with_tabs(edition(family_24ch(), "SELVAN20E", "0x3B", 4, 2, true), k_tabs_24ch),
    with_tabs(edition(family_24ch(), "NEXOR16E", "0x3A", 2, 1, false), k_tabs_24ch),
    with_tabs(edition(family_24ch(), "NEXOR24E", "0x39", 3, 1, false), k_tabs_24ch),
    with_tabs(edition(family_32ch(), "VX32-KTR", "0x2D", 4, 2, true), k_tabs_vx32),
    with_tabs(edition(family_32ch(), "NEXOR32", "0x27", 4, 2, false), k_tabs_nexor32),
};

debug_options_t debug_options = {};

namespace {
constinit edition_config_t current_record = {};
constinit link_config_t current_config = {};
} // namespace

const edition_config_t &g_edition = current_record;
link_config_t &link_config = current_config;
constinit edition_block_t edition_block = {};

void edition_use(int index, const edition_block_t &block)
{
    current_record = edition_records[index];
    current_config = *block.config;
    edition_block = block;
}
