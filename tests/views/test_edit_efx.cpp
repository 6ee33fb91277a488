// The effect editor against the console simulator: effect types and their
// stored settings, TAP, the large fader's focus, sends and the FADER page.
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "widgets/chcolor.h"
#include "widgets/chstrip.h"
#include "widgets/compactstrip.h"
#include "views/editors/edit_pages.h"
#include "editor_fixture.h"
#include "views/editors/editors.h"
#include "widgets/fader.h"
#include "shell/textentry.h"

namespace {

// Effect-return kinds of the 24-channel numbering in this edition's.
int fk(int kind)
{
    if (!edition_is_32ch()) return kind;
    return kind + (kind <= 180 ? 10 : 18);
}

class EditEfx : public EditorTest {
protected:
    edit_efx_state_t *st = nullptr;
    void open_fx(int index)
    {
        open(VIEW_EDIT_EFX, index);
        st = edit_efx_state;
        ASSERT_NE(st, nullptr);
    }
    uint16_t id(int kind) { return pdesc_param_id(STRIP_FX, st->index, fk(kind)); }
    chstrip_t *strip() { return chstrip_state(st->strip); }
    int fx_count() { return strip_layout().family->fx; }
};

} // namespace

// The list names the return's sixteen types; FX returns 2 and 4 list
// types 17..32.
TEST_F(EditEfx, TypeListNamesTheReturnsTypes)
{
    open_fx(0);
    EXPECT_EQ(text_of(st->type_btn[0]), "1. REVERB HALL");
    EXPECT_EQ(text_of(st->type_btn[7]), "8. DELAY1");
    select(1);
    EXPECT_EQ(text_of(st->type_btn[9]), "10. EARLY REF.");
    EXPECT_EQ(text_of(st->type_btn[15]), "16. TAP DELAY");
    // FX 2 at type 26: button 10, and the parameter titles of type 26.
    ASSERT_TRUE(console_pushes(id(211), 26));
    EXPECT_TRUE(checked(st->type_btn[9]));
    for (int p = 0; p < EDIT_FX_TYPES; ++p) {
        if (p != 9) {
            EXPECT_FALSE(checked(st->type_btn[p])) << p;
        }
    }
    EXPECT_STREQ(lv_label_get_text(valuebox_state(st->param1)->title), pdesc_fx_param1_name(26));
    EXPECT_STREQ(lv_label_get_text(valuebox_state(st->param2)->title), pdesc_fx_param2_name(26));
}

// Picking a type sends only its position; the type and the two parameters
// come from that return's own stored block and are not sent.
TEST_F(EditEfx, PickingATypeLoadsTheReturnsOwnStoredSettings)
{
    char tb[PDESC_TEXT_SIZE];
    const uint16_t narrow[] = {3190, 3351}, wide_bases[] = {5213, 5374, 5535, 5696};
    open_fx(0);
    for (int ret = 0; ret < fx_count(); ++ret) {
        SCOPED_TRACE(ret);
        select(ret);
        const uint16_t base = wide() ? wide_bases[ret] : narrow[ret];
        const int p = 8;
        // Distinct stored settings in every block, so a wrong block shows.
        for (int b = 0; b < fx_count(); ++b) {
            const uint16_t at = static_cast<uint16_t>((wide() ? wide_bases[b] : narrow[b]) + 5 * p);
            param_set_local(at, static_cast<uint16_t>(p));
            param_set_local(static_cast<uint16_t>(at + 1), static_cast<uint16_t>(10 + b));
            param_set_local(static_cast<uint16_t>(at + 2), static_cast<uint16_t>(20 + b));
        }
        fx->sim().clear_log();
        click(st->type_btn[p - 1]);
        EXPECT_TRUE(sent(id(216), static_cast<uint16_t>(p)));
        EXPECT_EQ(param_get(id(211)), p + ((ret & 1) ? 16 : 0));
        EXPECT_EQ(param_get(id(212)), param_get(static_cast<uint16_t>(base + 5 * p + 1)));
        EXPECT_EQ(param_get(id(212)), 10 + ret);
        EXPECT_EQ(param_get(id(213)), 20 + ret);
        fx->run_for(100);
        EXPECT_FALSE(sent_any(id(211)));
        EXPECT_FALSE(sent_any(id(212)));
        EXPECT_FALSE(sent_any(id(213)));
        EXPECT_EQ(text_of(st->param1), pdesc_fx_param1_text_to(param_get(id(211)), param_get(id(212)), tb, sizeof tb));
        EXPECT_TRUE(checked(st->type_btn[p - 1]));
    }
}

// TAP: two presses set parameter 1 to the interval (capped by the type)
// in 5 ms steps; slow presses or other types change nothing.
TEST_F(EditEfx, TapTempoOfTheDelayTypes)
{
    open_fx(0);
    struct Case {
        int fx, type;
        uint32_t interval;
        int expect; // -1: unchanged
    };
    const Case cases[] = {
        {0, 8, 500, 100}, {0, 6, 500, 68}, {0, 10, 800, 135}, {0, 8, 1000, -1}, {1, 24, 700, 135}, {1, 22, 200, 40},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.type);
        select(k.fx);
        ASSERT_TRUE(console_pushes(id(211), static_cast<uint16_t>(k.type)));
        ASSERT_FALSE(hidden(st->tap));
        // Writes of parameter 1 (the last TAP's, or the new type's stored
        // setting) are answered first: a console value arriving while one
        // is unanswered is not taken.
        ASSERT_TRUE(fx->run_until([&] { return !param_write_marked(id(212)); }, 5000));
        ASSERT_TRUE(console_pushes(id(212), 3));
        click(st->tap);
        // A click takes 20 ms of the clock from press to release.
        lv_tick_inc(k.interval - 20);
        click(st->tap);
        if (k.expect < 0) {
            EXPECT_EQ(param_get(id(212)), 3);
        } else {
            EXPECT_TRUE(sent(id(212), static_cast<uint16_t>(k.expect)));
        }
        lv_tick_inc(2000);
    }
    // No TAP for the other types, "TAP DELAY" included.
    for (int type : {1, 12, 26, 32}) {
        select(type > 16 ? 1 : 0);
        ASSERT_TRUE(console_pushes(id(211), static_cast<uint16_t>(type)));
        EXPECT_TRUE(hidden(st->tap)) << type;
    }
}

// The focused control drives the large fader in its value type's mode.
TEST_F(EditEfx, FocusedControlDrivesTheLargeFader)
{
    open_fx(0);
    ASSERT_TRUE(console_pushes(id(211), 8));
    struct Case {
        const char *what;
        std::function<lv_obj_t *()> control;
        int kind;
        uint8_t mode;
        int32_t max; // integer range's top, or 0
    };
    const Case cases[] = {
        {"VOL", [&] { return st->vol; }, 171, FADER_TABLE_A, 0},
        {"PARAM1", [&] { return st->param1; }, 212, FADER_INT, pdesc_fx_param1_max(8)},
        {"PARAM2", [&] { return st->param2; }, 213, FADER_INT, pdesc_fx_param2_max(8)},
        {"HP FREQ", [&] { return st->eq.hp_freq; }, 188, FADER_CUSTOM, 0},
        {"band 2 GAIN", [&] { return st->eq.gain[1]; }, 197, FADER_CUSTOM, 0},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        lv_obj_t *o = k.control();
        click(o == st->eq.hp_freq || o == st->eq.gain[1] ? st->peq_panel : st->types_btn);
        click(o);
        EXPECT_EQ(st->focus, id(k.kind));
        EXPECT_EQ(fader_mode(st->fader), k.mode);
        if (k.max) {
            EXPECT_EQ(fader_state(st->fader)->int_max, k.max);
        }
        const uint16_t before = param_get(id(k.kind));
        drag_knob(st->fader, fader_pos(st->fader) > 500 ? 60 : -60);
        const uint16_t raw = edit_fader_raw(st->fader, pdesc_value_type(id(k.kind)));
        EXPECT_NE(raw, before);
        EXPECT_TRUE(sent(id(k.kind), raw));
    }
    // Picking another type while PARAM1 has the focus re-ranges the fader.
    click(st->types_btn);
    click(st->param1);
    click(st->type_btn[0]);
    EXPECT_EQ(fader_state(st->fader)->int_max, pdesc_fx_param1_max(param_get(id(211))));
}

// Console changes appear as their texts and states.
TEST_F(EditEfx, ConsoleChangesShowTheirTexts)
{
    char tb[PDESC_TEXT_SIZE];
    open_fx(0);
    ASSERT_TRUE(console_pushes(id(211), 8));
    struct Case {
        const char *what;
        int kind;
        uint16_t word;
        std::function<lv_obj_t *()> control;
        const char *text; // null: the value's own text
    };
    const Case cases[] = {
        {"level", 171, 1200 - 35, [&] { return st->vol; }, "-3.5dB"},
        {"param 1", 212, 40, [&] { return st->param1; }, nullptr},
        {"param 2", 213, 12, [&] { return st->param2; }, nullptr},
        {"HP freq", 188, 1000, [&] { return st->eq.hp_freq; }, nullptr},
        {"band 4 Q", 206, 50, [&] { return st->eq.q[3]; }, nullptr},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        ASSERT_TRUE(console_pushes(id(k.kind), k.word));
        EXPECT_EQ(text_of(k.control()), k.text ? k.text : param_format_to(id(k.kind), tb, sizeof tb));
    }
    ASSERT_TRUE(console_pushes(id(185), 0));
    EXPECT_TRUE(checked(st->eq.bypass));
    ASSERT_TRUE(console_pushes(id(172), 0));
    EXPECT_TRUE(checked(strip()->mute));
    ASSERT_TRUE(console_pushes(strip_solo_word(STRIP_FX, 0), 1200));
    EXPECT_TRUE(checked(strip()->solo));
    // Filter word: the two texts on FILTER and SLOPE.
    ASSERT_TRUE(console_pushes(id(187), param_step_value(id(187), 1, 1)));
    const char *both = param_format_to(id(187), tb, sizeof tb);
    const std::string filter = both, slope = both + std::strlen(both) + 1;
    EXPECT_EQ(text_of(st->eq.hp_filter), filter);
    EXPECT_EQ(text_of(st->eq.hp_slope), slope);
}

// Buttons and their words.
TEST_F(EditEfx, ButtonsSendTheirWord)
{
    open_fx(0);
    click(st->peq_panel);
    const int pos = strip_position(STRIP_FX, 0);
    const uint16_t dca_word = pdesc_param_id(STRIP_DCA, 1, strip_layout().family->dca_member_kind) + pos / 16;
    const uint16_t mute_word = pdesc_param_id(STRIP_MUTE_GROUP, 1, strip_layout().family->mute_member_kind) + pos / 16;
    struct Case {
        const char *what;
        lv_obj_t *control;
        uint16_t id, before, sent;
    };
    const Case cases[] = {
        {"BYPASS", st->eq.bypass, id(185), 1, 0},
        {"BYPASS off", st->eq.bypass, id(185), 0, 1},
        {"MUTE", strip()->mute, id(172), 1, 0},
        {"DCA 2 joins", st->dca[1], dca_word, 0, static_cast<uint16_t>(1u << (pos % 16))},
        {"MUTE GROUP 2 joins", st->mute[1], mute_word, 0, static_cast<uint16_t>(1u << (pos % 16))},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        ASSERT_TRUE(console_pushes(k.id, k.before));
        click(k.control);
        EXPECT_TRUE(sent(k.id, k.sent));
    }
    const uint16_t hp = id(187);
    const uint16_t next = param_step_value(hp, 1, 0);
    click(st->eq.hp_filter);
    EXPECT_TRUE(sent(hp, next));
    // RESET: the equaliser's kinds back to their defaults.
    const uint16_t gain = id(193);
    ASSERT_TRUE(console_pushes(gain, static_cast<uint16_t>(preset_default_value(gain) + 20)));
    click(st->eq.reset);
    EXPECT_TRUE(sent(gain, preset_default_value(gain)));
    // Encoder 3 steps only the cut frequencies.
    click(st->eq.gain[0]);
    const uint16_t g = param_get(id(193));
    edit_efx_view.on_step(nullptr, 3, 1);
    EXPECT_EQ(param_get(id(193)), g);
    click(st->eq.hp_freq);
    const uint16_t f = param_get(id(188));
    edit_efx_view.on_step(nullptr, 3, 1);
    EXPECT_NE(param_get(id(188)), f);
}

// The FADER page holds at most its strips, whatever the layer's size.
TEST_F(EditEfx, FaderPageIsBoundedByItsStrips)
{
    open_fx(0);
    for (int ret = 0; ret < fx_count(); ++ret) {
        SCOPED_TRACE(ret);
        select(ret);
        click(st->fader_btn);
        const int layer = strip_layer_of_position(strip_position(STRIP_FX, ret));
        int n = 0, t = 0, i = 0;
        while (strip_layer_entry(layer, n, &t, &i)) ++n;
        int shown = 0;
        for (int s = 0; s < st->faders.count; ++s) shown += !hidden(st->faders.strips[s]);
        EXPECT_EQ(st->faders.count, 8);
        EXPECT_EQ(shown, std::min(n, 8));
        // A strip past the page's size has no map entry.
        if (n > 8 && strip_layer_entry(layer, 8, &t, &i)) {
            const int pos = strip_position(t, i);
            EXPECT_EQ(st->faders.map[pos], 0xFF);
        }
        EXPECT_TRUE(checked(st->fader_btn));
        EXPECT_TRUE(hidden(st->sends.header));
        click(st->parameters);
        EXPECT_FALSE(hidden(st->sends.header));
    }
}

// Sends on faders: the inputs' sends into this return, and the return's
// sends to the main outputs on the last two strips.
TEST_F(EditEfx, SendStripsShowAndWriteTheirSends)
{
    char nb[STRIP_NAME_SIZE];
    open_fx(1);
    ASSERT_GE(st->sends.count, 2);
    lv_obj_t *ml = st->sends.strips[st->sends.count - 2];
    auto *r = compactstrip_state(ml);
    EXPECT_EQ(text_of(r->name), strip_name_to(STRIP_OUTPUT, strip_main_left_index(), nb, sizeof nb));
    const uint16_t main_send = id(181);
    ASSERT_TRUE(console_pushes(main_send, 0x8000 | 1150));
    EXPECT_TRUE(checked(r->s));
    EXPECT_FLOAT_EQ(fader_value(r->fader), -5.0f);
    click(r->m);
    EXPECT_TRUE(sent(main_send, 1150));
    EXPECT_EQ(st->focus, main_send);
    // Input 1's send into FX 2.
    lv_obj_t *in = st->sends.strips[0];
    auto *ri = compactstrip_state(in);
    const uint16_t in_send = pdesc_param_id(STRIP_INPUT, 0, (wide() ? 33 : 25) + 1);
    ASSERT_TRUE(console_pushes(in_send, 1100));
    EXPECT_FALSE(checked(ri->s));
    EXPECT_FLOAT_EQ(fader_value(ri->fader), -10.0f);
    click(ri->s);
    EXPECT_TRUE(sent(in_send, 0x8000 | 1100));
    drag_knob(ri->fader, 30);
    EXPECT_EQ(param_get(in_send) & 0xC000, 0x8000);
    EXPECT_TRUE(sent(in_send, param_get(in_send)));
}

// The bank buttons: the layers' names, the one with the stereo input
// called "STEREO".
TEST_F(EditEfx, BankButtonsNameTheirLayers)
{
    open_fx(0);
    struct Case {
        const char *edition;
        std::vector<std::string> banks;
    };
    const Case cases[] = {{"SELVAN20E", {"CH1-8", "CH9-16", "STEREO", "AUX1-8"}},
                          {"NEXOR16E", {"CH1-8", "CH9-16", "STEREO", "AUX1-8"}},
                          {"NEXOR24E", {"CH1-8", "CH9-16", "CH17-24", "STEREO", "AUX1-8"}},
                          {"VX32-KTR", {"CH1-14", "CH15-28", "STEREO", "AUX1-14"}},
                          {"NEXOR32", {"CH1-14", "CH15-28", "STEREO", "AUX1-14"}}};
    for (const Case &c : cases) {
        if (std::strcmp(c.edition, g_edition.model_name) != 0) continue;
        std::vector<std::string> shown;
        for (int b = 0; b < st->sends.bank_count; ++b) shown.push_back(text_of(st->sends.banks[b]));
        EXPECT_EQ(shown, c.banks);
    }
}

// A long press on the name button renames only.
TEST_F(EditEfx, NameButtonLongPressRenamesOnly)
{
    open_fx(0);
    long_press(st->name_btn);
    EXPECT_TRUE(textentry_is_open());
    EXPECT_EQ(chcolor_popup_panel(), nullptr);
    textentry_cancel();
    EXPECT_EQ(edit_efx_current_index(), 0);
}
