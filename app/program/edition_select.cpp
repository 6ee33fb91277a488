// Compiled once per edition with UI_EDITION_NAME set: the build's edition
// record and its build settings block.
#include <cstddef>

#include "protocol/edition.h"
#include "protocol/strip_tables.h"

#ifndef UI_EDITION_NAME
#error "UI_EDITION_NAME must name the edition"
#endif

namespace {

constexpr int INDEX = edition_index(UI_EDITION_NAME);
static_assert(INDEX >= 0, "UI_EDITION_NAME names no edition");
constexpr bool WIDE = edition_colour_row_present(strip_layouts[INDEX].family->numbering);

// The block keeps the byte layout that tools patching a built program expect.
template <bool W> struct link_block;
template <> struct link_block<false> {
    char marker[47];
    uint8_t english;
    link_config_t s;
};
template <> struct link_block<true> {
    char marker[47];
    uint8_t colour_row_enabled;
    uint8_t english;
    uint8_t pad[3];
    link_config_t s;
};
static_assert(offsetof(link_block<false>, s) == 48);
static_assert(offsetof(link_block<true>, s) == 52);

constexpr link_config_t BUILT_IN = {
    .link_type = LINK_KIND_UDP,
    .serial_port = "COM8",
    .baud = 128000,
    .heartbeat_enabled = 1,
    .meter_post_fader = 1,
    .pad = {0, 0},
    .reconnect_countdown = 10,
};

template <bool W> constexpr link_block<W> make_block()
{
    link_block<W> b{};
    for (size_t i = 0; i < sizeof(LINK_CONFIG_MARKER); i++) b.marker[i] = LINK_CONFIG_MARKER[i];
    if constexpr (W) b.colour_row_enabled = 1;
    b.english = 1;
    b.s = BUILT_IN;
    return b;
}

__attribute__((used)) link_block<WIDE> ui_link_config_block = make_block<WIDE>();

template <bool W> constexpr const uint8_t *colour_row(link_block<W> &b)
{
    if constexpr (W)
        return &b.colour_row_enabled;
    else
        return nullptr;
}

// Chooses the edition before main runs (and before other objects are made,
// some of which read it); nothing below this object names it.
struct selector {
    selector()
    {
        auto &b = ui_link_config_block;
        edition_use(INDEX, {b.marker, &b.english, colour_row(b), &b.s});
    }
} select_edition __attribute__((init_priority(101)));

} // namespace

// Name of the build's edition, as the build chose it.
extern "C" const char *const ui_edition_name = UI_EDITION_NAME;
