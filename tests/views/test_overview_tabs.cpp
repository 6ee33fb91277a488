// The overview container's tabs, tapped one by one in the build's edition:
// the page each opens, and what the control surface does, as a console
// simulator on 127.0.0.1 sees the panel's motor faders and LEDs.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "base/i18n.h"
#include "protocol/edition.h"
#include "protocol/panel.h"
#include "protocol/strip_tables.h"
#include "tx_trace.h"
#include "widgets/button.h"
#include "views_fixture.h"

namespace {

class OverviewTabs : public ViewsTest {
protected:
    std::unique_ptr<link_fixture> fx;
    debug_options_t saved_options{};
    tx_trace tx;
    size_t panel_frames = 0; // panel frames handed to the link so far

    void SetUp() override
    {
        ViewsTest::SetUp();
        saved_options = debug_options;
        fx = link_default_console();
        // Every strip's fader at a level of its own, so that each layer
        // puts other positions on the motors.
        int t = 0, x = 0;
        for (int l = 0; l < strip_layer_count(); ++l)
            for (int e = 0; strip_layer_entry(l, e, &t, &x); ++e) {
                const uint16_t id = level_id(t, x), v = static_cast<uint16_t>(1000 + 64 * t + x);
                param_set_local(id, v);
                fx->sim().set_value(id, v);
            }
        debug_options.take_over_panel = 1;
        proto_status.read_finished = 1;
        surface_layer = 0;
        surface_leds_reset();
        surface_leds_refresh_all();
        surface_faders_refresh();
        settle();
    }
    void TearDown() override
    {
        fx.reset();
        debug_options = saved_options;
        proto_status = proto_status_t{};
        surface_leds_reset();
        surface_layer = 0;
        ViewsTest::TearDown();
    }

    static uint16_t level_id(int type, int index) { return pdesc_param_id(type, index, g_edition.kind_level); }
    int sim_word(int id) { return fx->sim().panel_word(static_cast<uint16_t>(id)); }
    int sim_motor(int slot) { return sim_word(g_edition.surface_output_base + slot); }
    bool sim_led(int led) { return (sim_word(g_edition.panel_led_base_id + led / 16) >> (led % 16) & 1) != 0; }
    // What the console holds of the panel: every motor slot and LED word.
    std::vector<int> sim_panel()
    {
        std::vector<int> v;
        for (int s = 0; s < g_edition.motor_slots; ++s) v.push_back(sim_motor(s));
        for (int w = 0; w < led_words(); ++w) v.push_back(sim_word(g_edition.panel_led_base_id + w));
        return v;
    }
    // The LED words that hold LEDs.
    static int led_words() { return (g_edition.panel_leds + 15) / 16; }
    // Runs the main loop until the panel is told all it has to be told: no
    // motor position left to send, the console's LED words the panel's, and
    // every panel frame sent has reached the console.
    void settle()
    {
        const auto done = [&] {
            for (const frame_bytes &f : tx.take()) panel_frames += f.size() > 2 && f[2] == PROTO_CMD_SURFACE_OUTPUT;
            if (param_store.surface.bits[0] || param_store.surface.bits[1]) return false;
            if (fx->sim().frames_of(PROTO_CMD_SURFACE_OUTPUT).size() != panel_frames) return false;
            for (int w = 0; w < led_words(); ++w)
                if (sim_word(g_edition.panel_led_base_id + w) != surface_led_word(w)) return false;
            return true;
        };
        bool ok = false;
        for (int i = 0; i < 2000 && !(ok = done()); ++i) {
            fx->pass();
            lv_test_run(10, 10);
        }
        EXPECT_TRUE(ok) << "the panel did not settle";
    }
    void tap(int tab)
    {
        click(brief_cont_state->tabs[tab]);
        refresh();
        settle();
    }
    view_id_t shown_page()
    {
        lv_obj_t *obj = nullptr;
        const view_desc_t *d = view_host_current(brief_cont_state->root, 0, &obj);
        return d ? d->id : VIEW_NONE;
    }
};

struct tab_row_t {
    std::string text;
    view_id_t page;
    int layer;    // -1: not a layer's tab
    bool surface; // the panel follows to the layer
};

// The tabs of the build's edition: one per fader layer, the panel following
// every layer its family puts on the surface, then the three pages.
std::vector<tab_row_t> edition_tabs()
{
    std::vector<tab_row_t> rows;
    const strip_layout_t &l = strip_layout();
    for (int i = 0; i < l.layer_count; ++i)
        rows.push_back({l.layers[i].name, VIEW_BRIEF_CHANNEL, i, i < l.layer_count - 1 || l.family->last_layer_on_surface});
    rows.push_back({i18n_get_text("FADER"), VIEW_BRIEF_FADER, -1, false});
    rows.push_back({i18n_get_text("MEDIA"), VIEW_PLAYER, -1, false});
    rows.push_back({i18n_get_text("SYSTEM"), VIEW_SETTING, -1, false});
    return rows;
}

// The layer LEDs each surface layer lights, as the panel is wired: the
// 24-channel panel has none for its fifth layer.
const std::vector<std::vector<int>> k_layer_leds_24 = {{39, 81, 82}, {40, 83, 84}, {41, 85, 86}, {42, 81, 82, 85, 86}};
const std::vector<std::vector<int>> k_layer_leds_32 = {
    {83, 96, 99, 102}, {84, 95, 98, 101}, {85, 94, 97, 100}, {86, 94, 96, 97, 99, 100, 102}, {87, 94, 95, 97, 98, 100, 101}};

} // namespace

// Each tab tapped after another layer's: a layer's tab shows its strips and,
// when the layer is on the surface, puts it on the panel: its strips'
// levels on the motors, its layer LEDs lit. Every other tab leaves the
// panel's layer, motors and LEDs as they were.
TEST_F(OverviewTabs, EachTabOpensItsPageAndMovesThePanelOnlyToASurfaceLayer)
{
    const std::vector<tab_row_t> rows = edition_tabs();
    ASSERT_EQ(brief_cont_state->tab_count, rows.size());
    const std::vector<std::vector<int>> &layer_leds = edition_is_32ch() ? k_layer_leds_32 : k_layer_leds_24;
    for (size_t i = 0; i < rows.size(); ++i) {
        const tab_row_t &r = rows[i];
        SCOPED_TRACE(r.text);
        EXPECT_STREQ(button_text(brief_cont_state->tabs[i]), r.text.c_str());
        const int from = r.layer == 0 ? 1 : 0;
        tap(from);
        ASSERT_EQ(surface_layer, from);
        const std::vector<int> before = sim_panel();

        tap(static_cast<int>(i));
        EXPECT_EQ(shown_page(), r.page);
        EXPECT_TRUE(lv_obj_has_state(brief_cont_state->tabs[i], LV_STATE_CHECKED));
        EXPECT_EQ(ui_current_layer, r.layer >= 0 ? r.layer : from);
        if (!r.surface) {
            EXPECT_EQ(surface_layer, from);
            EXPECT_EQ(sim_panel(), before) << "the panel moved";
            continue;
        }
        EXPECT_EQ(surface_layer, r.layer);
        int t = 0, x = 0;
        for (int e = 0; strip_layer_entry(r.layer, e, &t, &x); ++e)
            EXPECT_EQ(sim_motor(e), param_get(level_id(t, x)) & 0x3FFF) << "slot " << e;
        const std::vector<int> none, &own = r.layer < static_cast<int>(layer_leds.size()) ? layer_leds[r.layer] : none;
        for (const std::vector<int> &row : layer_leds)
            for (int led : row)
                EXPECT_EQ(sim_led(led), std::find(own.begin(), own.end(), led) != own.end()) << "layer LED " << led;
    }
}
