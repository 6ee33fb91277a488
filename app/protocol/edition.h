// The build's edition: every value that differs between the editions,
// the build settings block and the start-up switches.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>

#include "protocol/edition_names.h" // UI_EDITION_NAME_LIST, from the build's edition list
#include "protocol/view_ids.h"

struct i18n_lang_t;

// Parameter numbering an edition uses.
enum edition_numbering_t : uint8_t { NUMBERING_ID_24CH = 0, NUMBERING_ID_32CH = 1 };

// The one way to ask whether an edition is a 32-channel one.
constexpr bool edition_is_32ch(edition_numbering_t n) { return n == NUMBERING_ID_32CH; }

// The 32-channel family's settings block carries the colour row flag. Known
// at compile time: an edition's selector lays its block out by it.
constexpr bool edition_colour_row_present(edition_numbering_t n) { return edition_is_32ch(n); }

struct edition_id_range_t {
    uint16_t first, last; // inclusive; first > last means empty
};

constexpr bool edition_in_range(uint32_t v, edition_id_range_t r) { return v >= r.first && v <= r.last; }

// One tab of the settings page: the view it shows and its texts (English,
// translated when shown).
struct setting_tab_t {
    view_id_t view_id;
    const char *icon;      // null: none
    const char *label;     // null: "UNDEF"
    const char *sub_label; // null: none
    const char *title;     // empty: no title bar
};

struct strip_layout_t;

struct edition_config_t {
    // Identity.
    const char *model_name;
    const char *device_code_text;
    const char *device_type_text;
    const char *device_rev_text;
    const char *splash_enabled_text;
    bool colour_row_present;
    const char *id_header_name;
    uint16_t id_name_count; // names in the id header, read from it
    uint16_t id_end_index;

    // Fader layers and strip counts (strip_tables.h).
    const strip_layout_t *strips;

    // Parameter store and protocol ids. The numbering comes from the strip
    // family; the store size, virtual kinds, monitor id and the group counts
    // and kinds below are read from it and from its numbering.
    edition_numbering_t numbering;
    uint16_t invalid_id;
    uint8_t kind_level, kind_on, kind_solo; // virtual kinds of any strip
    uint16_t param_count;                   // store words
    uint16_t last_id;                       // end of a full read
    uint16_t bitmap_words;                  // 32-bit words of read / write marks
    edition_id_range_t meter_ids[2];        // never read while meters are off, never shown
    uint16_t panel_lock_id;
    uint16_t current_scene_id;
    uint16_t factory_reset_id;
    uint16_t lock_poll_id;
    edition_id_range_t heartbeat_ids;
    uint16_t heartbeat_extra_id;
    uint8_t motor_slots;
    uint16_t surface_output_base; // motor slot s is id base + s
    uint16_t panel_key_id;
    edition_id_range_t panel_fader_ids;
    edition_id_range_t panel_encoder_ids;
    int32_t panel_led_mirror_id; // -1: none
    uint8_t panel_leds;          // LEDs 0..panel_leds-1 exist
    uint8_t panel_led_words;     // LED words kept and flushed
    uint16_t panel_led_base_id;  // LED word w is id base + w
    uint8_t surface_main_slot;   // motor slots of main left, right: this, +1
    bool panel_nav_keys;         // keys 77..93 navigate the shown editor; the LEDs follow what they act on
    uint16_t lamp_switch_id;     // 0: no lamp
    uint16_t lamp_brightness_id; // 0: no lamp
    bool player_led_on_page;     // the player LED lights whenever the player page shows
    edition_id_range_t media_owner_ids;
    uint16_t media_claim_id;
    uint16_t monitor_level_id;

    // Stereo-link and group rules of param_set.
    edition_id_range_t link_exempt_kinds[4]; // input kinds the pair link leaves alone
    edition_id_range_t aux_send_kinds;       // send slot = kind - first
    uint8_t fixed_left_keep_kinds[2];        // left keeps the value, right gets 0
    uint8_t fixed_right_keep_kinds[2];       // left gets 0, right keeps the value
    uint8_t aux_cross_kinds[2];              // AUX-pair crossover kinds
    uint8_t mute_groups;
    uint8_t mute_on_kind;
    uint8_t mute_member_first_kind; // four member words
    uint8_t phantom_groups;
    uint8_t phantom_on_kind;
    uint8_t phantom_member_first_kind; // two member words
    uint8_t phantom_power_kind;

    // Setup pages.
    uint8_t copy_input_rows, copy_output_rows; // target grid rows of the copy page
    bool scene_key_lock_button;                // "LOCK MIX1-6" on the scene page
    bool factory_layer_inputs_only;            // factory mode opens only inputs in a fader layer
    uint8_t mute_page_rows, phantom_page_rows; // grid rows of the group pages
    uint8_t record_main_left_value;            // the recorder's source value of main left; right: +1
    // Player page.
    bool optical_first; // the optical digital input comes before the coaxial one
    // Mixing screens and popups.
    bool bus_send_selector;          // on the overview, in place of the channel cards' sends panels
    uint8_t meter_name_rows;         // name rows of the meter bridge
    const char *colour_picker_title; // English, translated when shown
    // Shell.
    bool lamp_view_slot; // the view ids from set_input on count one further
    const i18n_lang_t *const *language_pack;
    // Settings page.
    const setting_tab_t *setting_tabs;
    uint8_t setting_tab_count;
};

// The editions' model names, in the order the build lists them.
inline constexpr const char *edition_names[] = {UI_EDITION_NAME_LIST};
constexpr int EDITION_COUNT = int(std::size(edition_names));

constexpr bool edition_name_is(const char *a, const char *b)
{
    if (!a || !b) return false;
    while (*a && *a == *b) {
        a++;
        b++;
    }
    return *a == 0 && *b == 0;
}

// A table of one entry per edition is written under the model names, in
// any order, and bound to the build's list by name, so the order of the
// list decides nothing. Where the entry of that name stands in the table,
// -1 when no entry or more than one bears it.
template <typename T, size_t N> constexpr int edition_entry(const T (&table)[N], const char *const T::*name_of, const char *name)
{
    int found = -1;
    for (size_t i = 0; i < N; i++) {
        if (!edition_name_is(table[i].*name_of, name)) continue;
        if (found >= 0) return -1;
        found = int(i);
    }
    return found;
}

// Every edition the build lists has exactly one entry in the table.
template <typename T, size_t N> constexpr bool edition_entries_complete(const T (&table)[N], const char *const T::*name_of)
{
    for (const char *name : edition_names)
        if (edition_entry(table, name_of, name) < 0) return false;
    return true;
}

// The table's entries in edition_names order; does not compile when an
// edition has no entry or more than one.
template <typename T, size_t N>
constexpr std::array<T, EDITION_COUNT> edition_build_order(const T (&table)[N], const char *const T::*name_of)
{
    std::array<T, EDITION_COUNT> out{};
    for (int i = 0; i < EDITION_COUNT; i++) out[size_t(i)] = table[edition_entry(table, name_of, edition_names[i])];
    return out;
}

// The records of every edition, in edition_names order, and the one this
// build was made for (all zero until edition_use).
extern const std::array<edition_config_t, EDITION_COUNT> edition_records;
extern const edition_config_t &g_edition;

constexpr bool edition_is_32ch(const edition_config_t &e) { return edition_is_32ch(e.numbering); }
bool edition_is_32ch(); // the build's edition

// Link types of the build settings block.
enum link_kind_t : uint32_t {
    LINK_KIND_SERIAL = 1,
    LINK_KIND_UDP = 2,
    LINK_KIND_TCP = 3,
    LINK_KIND_NONE = 4,
    LINK_KIND_STOPPED = 5,
};

// The build settings block after its marker, English flag (and, in the
// 32-channel editions, the colour row flag): one layout for every edition.
struct link_config_t {
    uint32_t link_type; // link_kind_t
    char serial_port[12];
    uint32_t baud;
    uint8_t heartbeat_enabled;
    uint8_t meter_post_fader;
    uint8_t pad[2];
    uint32_t reconnect_countdown;
};
static_assert(sizeof(link_config_t) == 28);

// The running settings, copied from the build's block by edition_use.
extern link_config_t &link_config;

// Where the build's settings block lies in the program, for the fields the
// program reads in place; colour_row_enabled is null where the edition's
// block has none.
struct edition_block_t {
    char *marker; // 46 characters and NUL
    uint8_t *english;
    const uint8_t *colour_row_enabled;
    const link_config_t *config;
};
extern edition_block_t edition_block;

// Makes edition_records[index] the build's edition and reads its settings
// block. The edition's selector calls it before main.
void edition_use(int index, const edition_block_t &block);

constexpr const char LINK_CONFIG_MARKER[] = "####{EF2DB340-CD66-46BC-9D6C-42E8C347BC83}####";

// Start-up switches, all 0 at start.
struct debug_options_t {
    uint8_t no_spectrum;
    uint8_t no_online_lock;
    uint8_t no_reconnect;
    uint8_t print_bt_module;
    uint8_t print_tx;
    uint8_t print_rx;
    uint8_t take_over_panel;
    uint8_t print_friendly_writes;
};
extern debug_options_t debug_options;

// Index into edition_records of an edition's model name, -1 when unknown.
constexpr int edition_index(const char *name)
{
    for (int i = 0; i < EDITION_COUNT; i++)
        if (edition_name_is(edition_names[i], name)) return i;
    return -1;
}
