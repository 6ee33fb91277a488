// The group, routing, monitor, network and signal pages, each filling the
// window as the settings page's content, over the console's defaults and a
// few changes that show their states. Names carry the edition.
#include <cstdio>
#include <string>
#include <vector>

#include "protocol/edition.h"
#include "protocol/link.h"
#include "views/setup/network.h"
#include "protocol/param_store.h"
#include "protocol/pdesc.h"
#include "protocol/preset.h"
#include "resdisk_lvgl.h"
#include "views/setup/routing_pages.h"
#include "shots.h"
#include "protocol/strip.h"
#include "base/ui.h"
#include "shell/view.h"

namespace {

// The route and signal shots below pick their parameter blocks by this test.
bool wide() { return edition_is_32ch(); }

// A root view host showing one page.
void page(lv_obj_t *screen, const char *name, int32_t arg = VIEW_NO_ARG)
{
    view_register_all();
    const view_id_t id = view_id_by_name(name);
    shots_view_host(screen, &id, 1);
    view_show(id, arg);
}

// Sets one bit of a membership mask stored in consecutive 16-bit parameters: kind + bit / 16 picks
// the word, bit % 16 the bit. Example: bit 18 goes to kind + 1 as 0x0004. The current value is
// read first, so earlier members stay set.
void member(int type, int group, int kind, int bit)
{
    const uint16_t id = pdesc_param_id(type, group, kind + bit / 16);
    param_set_local(id, static_cast<uint16_t>(param_get(id) | 1u << (bit % 16)));
}

lv_obj_t *mute_groups(lv_obj_t *screen)
{
    shots_console_defaults();
    // Inputs 0 to 3 and 8, the first FX strip and the third output join group 0, each through its
    // strip position. Group 1 is switched on, so the page shows members and an active switch in
    // different groups.
    for (int i : {0, 1, 2, 3, 8}) member(STRIP_MUTE_GROUP, 0, g_edition.mute_member_first_kind, strip_position(STRIP_INPUT, i));
    member(STRIP_MUTE_GROUP, 0, g_edition.mute_member_first_kind, strip_position(STRIP_FX, 0));
    member(STRIP_MUTE_GROUP, 0, g_edition.mute_member_first_kind, strip_position(STRIP_OUTPUT, 2));
    param_set_local(pdesc_param_id(STRIP_MUTE_GROUP, 1, g_edition.mute_on_kind), 1);
    page(screen, "set_mute_group");
    return nullptr;
}

lv_obj_t *phantom_plain(lv_obj_t *screen)
{
    shots_console_defaults();
    // Phantom members are given as plain indexes 0, 1, 4 and 5, not through strip_position. Group
    // 2 is switched on.
    for (int i : {0, 1, 4, 5}) member(STRIP_PHANTOM_GROUP, 0, g_edition.phantom_member_first_kind, i);
    param_set_local(pdesc_param_id(STRIP_PHANTOM_GROUP, 2, g_edition.phantom_on_kind), 1);
    page(screen, "set_phantom_group");
    return nullptr;
}

// "ON" of group 1 just tapped.
lv_obj_t *phantom_asking(lv_obj_t *screen)
{
    phantom_plain(screen);
    if (set_phantom_group_state) {
        // lv_event_send does not toggle the checked state the way a real press does, so the state
        // is set by hand before the click is sent.
        lv_obj_add_state(set_phantom_group_state->switch_btns[0], LV_STATE_CHECKED);
        lv_event_send(set_phantom_group_state->switch_btns[0], LV_EVENT_CLICKED, nullptr);
    }
    return nullptr;
}

lv_obj_t *phones(lv_obj_t *screen)
{
    shots_console_defaults();
    // Four inputs, the first output and the main left strip are soloed.
    for (int i : {0, 1, 2, 3}) strip_solo_flag_set(STRIP_INPUT, i, true);
    strip_solo_flag_set(STRIP_OUTPUT, 0, true);
    strip_solo_flag_set(STRIP_OUTPUT, strip_main_left_index(), true);
    page(screen, "set_phones", 0);
    return nullptr;
}

void record_routes()
{
    // Both blocks start at an edition-dependent base, one parameter per track. Each track below
    // the mono input count gets source t + 1; the rest get 0.
    const uint16_t in = wide() ? 2533 : 2783, out = wide() ? 2565 : 2799;
    const int tracks = wide() ? 32 : 16, mono = strip_layout().mono_inputs;
    const int main_left = wide() ? mono + 1 : 25;
    for (int t = 0; t < tracks; ++t) {
        param_set_local(static_cast<uint16_t>(in + t), static_cast<uint16_t>(t < mono ? t + 1 : 0));
        param_set_local(static_cast<uint16_t>(out + t), static_cast<uint16_t>(t < mono ? t + 1 : 0));
    }
    // These overrides come after the loop, so they win. On the 16-track edition, input tracks 14
    // and 15 get 25 and 26, and track 3 is cleared. The output block keeps the loop's values.
    param_set_local(static_cast<uint16_t>(in + tracks - 2), static_cast<uint16_t>(main_left));
    param_set_local(static_cast<uint16_t>(in + tracks - 1), static_cast<uint16_t>(main_left + 1));
    param_set_local(static_cast<uint16_t>(in + 3), 0);
}

lv_obj_t *record_in(lv_obj_t *screen)
{
    shots_console_defaults();
    record_routes();
    page(screen, "set_record");
    return nullptr;
}

lv_obj_t *record_out(lv_obj_t *screen)
{
    // Builds the input shot, then clicks the output tab if the page state exists.
    record_in(screen);
    if (set_record_state) lv_event_send(set_record_state->tab_out, LV_EVENT_CLICKED, nullptr);
    return nullptr;
}

lv_obj_t *monitor(lv_obj_t *screen)
{
    shots_console_defaults();
    param_set_local(g_edition.monitor_level_id, 1150);
    page(screen, "set_monitor");
    return nullptr;
}

// Feeds key/value pairs through the same entry point a reported configuration uses. Callers build
// the page first, so network_state exists when these arrive.
void network_config()
{
    const std::pair<const char *, const char *> config[] = {
        {"ETH_DHCP", "off"},       {"ETH_IP", "192.168.1.20"}, {"ETH_NETMASK", "255.255.255.0"}, {"ETH_GATEWAY", "192.168.1.1"},
        {"ETH_DNS", "8.8.8.8"},    {"WIFI_MODE", "ap"},        {"AP_SSID", "MIXER-AP"},          {"APIP", "192.168.4.1"},
        {"DOMAIN", "mixer.local"},
    };
    for (const auto &kv : config) network_on_config(kv.first, kv.second);
}

lv_obj_t *network_ap(lv_obj_t *screen)
{
    shots_console_defaults();
    page(screen, "network");
    network_config();
    if (network_state) {
        // snprintf truncates to the field and always terminates. The label shows nine asterisks,
        // one for each character of the key.
        std::snprintf(network_state->ap_key_text, sizeof network_state->ap_key_text, "%s", "stage2024");
        lv_label_set_text(network_state->ap_key, "*********");
    }
    return nullptr;
}

lv_obj_t *network_station(lv_obj_t *screen)
{
    shots_console_defaults();
    page(screen, "network");
    network_config();
    // Sent after the base set, so the station values arrive last.
    const std::pair<const char *, const char *> config[] = {
        {"WIFI_MODE", "sta"}, {"STA_SSID", "Studio"}, {"WIFI_DHCP", "on"}, {"WIFI_STATE", "up"}};
    for (const auto &kv : config) network_on_config(kv.first, kv.second);
    return nullptr;
}

lv_obj_t *network_chooser(lv_obj_t *screen)
{
    network_station(screen);
    if (!network_state) return nullptr;
    lv_event_send(network_state->wifi_btn, LV_EVENT_CLICKED, nullptr);
    // The names are packed as NUL-separated strings; the literal's own terminator ends the last
    // one. The count of three is passed separately.
    static const char names[] = "Studio\0Backstage\0FOH-5G";
    network_on_ssid_list(names, 3);
    // Clicks the list's child at index 1.
    lv_event_send(lv_obj_get_child(network_state->list, 1), LV_EVENT_CLICKED, nullptr);
    return nullptr;
}

lv_obj_t *signal_page(lv_obj_t *screen)
{
    shots_console_defaults();
    // The base id depends on the edition. Offsets 1, 4 and 5, plus one more edition-dependent id,
    // get values before the page is shown. The volume control is then clicked.
    const uint16_t on = wide() ? 2511 : 2769;
    param_set_local(on, 1);
    param_set_local(static_cast<uint16_t>(on + 1), 3);
    param_set_local(static_cast<uint16_t>(on + 4), 1200);
    param_set_local(static_cast<uint16_t>(on + 5), 1200);
    param_set_local(wide() ? 2531 : 2781, 1200);
    page(screen, "signal");
    if (signal_state) lv_event_send(signal_state->volume, LV_EVENT_CLICKED, nullptr);
    return nullptr;
}

struct reg_t {
    reg_t()
    {
        struct entry_t {
            const char *name;
            lv_obj_t *(*fn)(lv_obj_t *);
        };
        static const entry_t k_shots[] = {
            {"set_mute_group", mute_groups},
            {"set_phantom_group", phantom_plain},
            {"set_phantom_group-confirm", phantom_asking},
            {"set_phones", phones},
            {"set_record-in", record_in},
            {"set_record-out", record_out},
            {"set_monitor", monitor},
            {"network-ap", network_ap},
            {"network-station", network_station},
            {"network-chooser", network_chooser},
            {"signal", signal_page},
        };
        // Registers each shot for the current edition at static initialisation.
        for (const entry_t &e : k_shots) shots_add_edition(e.name, e.fn);
    }
} g_reg;

} // namespace
