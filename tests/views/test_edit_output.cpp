// The output editor against the console simulator: what each control sends,
// what each console change shows, and the large fader's focus and guard.
#include <cstring>
#include <functional>
#include <string>

#include "widgets/chcolor.h"
#include "widgets/chstrip.h"
#include "widgets/compactstrip.h"
#include "views/editors/edit_pages.h"
#include "editor_fixture.h"
#include "views/editors/editors.h"
#include "widgets/eqview.h"
#include "widgets/fader.h"
#include "shell/textentry.h"

namespace {

int ok(int kind) { return kind + (edition_is_32ch() ? 10 : 0); }

class EditOutput : public EditorTest {
protected:
    edit_output_state_t *st = nullptr;
    void open_output(int index)
    {
        open(VIEW_EDIT_OUTPUT, index);
        st = edit_output_state;
        ASSERT_NE(st, nullptr);
    }
    uint16_t id(int kind) { return pdesc_param_id(STRIP_OUTPUT, st->index, ok(kind)); }
    chstrip_t *strip() { return chstrip_state(st->strip); }
    uint16_t rta_id() { return wide() ? 5196 : 3175; }
    lv_obj_t *send_strip_of(int type, int index)
    {
        for (int i = 0; i < st->sends.count; ++i) {
            const auto v = reinterpret_cast<uintptr_t>(lv_obj_get_user_data(st->sends.strips[i]));
            if (!hidden(st->sends.strips[i]) && v == static_cast<uintptr_t>(type << 8 | index)) return st->sends.strips[i];
        }
        return nullptr;
    }
};

} // namespace

// Each button a user presses: the id and the word the console receives.
TEST_F(EditOutput, ButtonsSendTheirWord)
{
    open_output(0);
    const int pos = strip_position(STRIP_OUTPUT, 0);
    const uint16_t dca_word = pdesc_param_id(STRIP_DCA, 0, strip_layout().family->dca_member_kind) + pos / 16;
    const uint16_t mute_word = pdesc_param_id(STRIP_MUTE_GROUP, 0, strip_layout().family->mute_member_kind) + pos / 16;
    struct Case {
        const char *what;
        std::function<lv_obj_t *()> control;
        uint16_t id, before, sent;
    };
    const Case cases[] = {
        {"PHASE inverts", [&] { return st->phase; }, id(63), 0, 1},
        {"PHASE back", [&] { return st->phase; }, id(63), 1, 0},
        {"BYPASS switches the EQ off", [&] { return st->eq.bypass; }, id(77), 1, 0},
        {"COMP ON", [&] { return st->comp_on; }, id(68), 0, 1},
        {"GEQ ON", [&] { return st->geq_on; }, id(76), 0, 1},
        {"GEQ OFF", [&] { return st->geq_on; }, id(76), 1, 0},
        {"large MUTE", [&] { return strip()->mute; }, id(64), 1, 0},
        {"DCA 1 joins", [&] { return st->dca[0]; }, dca_word, 0, static_cast<uint16_t>(1u << (pos % 16))},
        {"MUTE GROUP 1 joins", [&] { return st->mute[0]; }, mute_word, 0, static_cast<uint16_t>(1u << (pos % 16))},
        {"LINK links the pair", [&] { return st->link; }, strip_layout().family->link_aux_id, 0, 1},
        {"LINK unlinks it", [&] { return st->link; }, strip_layout().family->link_aux_id, 1, 0},
    };
    // The compressor's ON lives on its page.
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        ASSERT_TRUE(console_pushes(k.id, k.before));
        settle();
        lv_obj_t *o = k.control();
        if (o == st->comp_on) click(st->comp_panel);
        if (o == st->geq_on) click(st->geq_btn);
        click(o);
        EXPECT_TRUE(sent(k.id, k.sent)) << "id " << k.id;
        EXPECT_EQ(param_get(k.id), k.sent);
    }
    // HP and LP filter buttons step the filter word's two parts.
    struct Step {
        const char *what;
        lv_obj_t *button;
        uint16_t id;
        int mode;
    };
    const Step steps[] = {{"HP FILTER", st->eq.hp_filter, id(79), 0},
                          {"HP SLOPE", st->eq.hp_slope, id(79), 1},
                          {"LP FILTER", st->eq.lp_filter, id(81), 0},
                          {"LP SLOPE", st->eq.lp_slope, id(81), 1}};
    click(st->peq_panel);
    for (const Step &k : steps) {
        SCOPED_TRACE(k.what);
        const uint16_t expect = param_step_value(k.id, 1, k.mode);
        click(k.button);
        EXPECT_TRUE(sent(k.id, expect));
    }
    // SOLO writes the word the strip model lights "S" from.
    const uint16_t solo = strip_solo_word(STRIP_OUTPUT, 0);
    click(strip()->solo);
    EXPECT_TRUE(sent(solo, pdesc_level_unity(param_get(solo))));
    EXPECT_TRUE(pdesc_level_active(param_get(solo)));
}

// Touching a value box focuses its parameter: the large fader takes the
// mode of the value type and writes that id.
TEST_F(EditOutput, FocusedControlDrivesTheLargeFader)
{
    open_output(1);
    struct Case {
        const char *what;
        std::function<lv_obj_t *()> control;
        int kind;
        uint8_t mode;
    };
    const Case cases[] = {
        {"VOL", [&] { return st->vol; }, 62, FADER_TABLE_A},
        {"DELAY", [&] { return st->delay; }, 67, FADER_CUSTOM},
        {"HP FREQ", [&] { return st->eq.hp_freq; }, 80, FADER_CUSTOM},
        {"band 1 GAIN", [&] { return st->eq.gain[0]; }, 85, FADER_CUSTOM},
        {"band 7 Q", [&] { return st->eq.q[6]; }, 110, FADER_CUSTOM},
        {"comp GAIN", [&] { return st->comp_gain; }, 73, FADER_INT},
        {"comp ATTACK", [&] { return st->comp_attack; }, 70, FADER_INT},
        {"comp THRESHOLD", [&] { return st->comp_threshold; }, 72, FADER_CUSTOM},
        {"comp RATIO", [&] { return st->comp_ratio; }, 69, FADER_CUSTOM},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        lv_obj_t *o = k.control();
        if (o == st->comp_gain || o == st->comp_attack || o == st->comp_threshold || o == st->comp_ratio)
            click(st->comp_panel);
        else
            click(st->peq_panel);
        click(o);
        EXPECT_EQ(st->focus, id(k.kind));
        EXPECT_EQ(fader_mode(st->fader), k.mode);
        const uint16_t before = param_get(id(k.kind));
        drag_knob(st->fader, fader_pos(st->fader) > 500 ? 60 : -60);
        const uint16_t raw = edit_fader_raw(st->fader, pdesc_value_type(id(k.kind)));
        EXPECT_NE(raw, before);
        EXPECT_TRUE(sent(id(k.kind), raw));
        EXPECT_EQ(param_get(id(k.kind)), raw);
    }
    // The delay's fader covers 0..10 ms in tenths.
    click(st->delay);
    auto *f = fader_state(st->fader);
    ASSERT_EQ(f->count, 101);
    EXPECT_FLOAT_EQ(f->table[100], 10.0f);
}

// Values the console pushes appear as their texts.
TEST_F(EditOutput, ConsoleChangesShowTheirTexts)
{
    char tb[PDESC_TEXT_SIZE];
    open_output(0);
    struct Case {
        const char *what;
        int kind;
        uint16_t word;
        std::function<lv_obj_t *()> control;
        const char *text;
    };
    const Case cases[] = {
        {"level", 62, 1200 - 100, [&] { return st->vol; }, "-10.0dB"},
        {"delay", 67, 125, [&] { return st->delay; }, "12.5mS"},
        {"comp on", 68, 1, [&] { return st->comp_on; }, "ON"},
        {"comp off", 68, 0, [&] { return st->comp_on; }, "OFF"},
        {"comp threshold", 72, static_cast<uint16_t>(-200 + 800), [&] { return st->comp_threshold; }, nullptr},
        {"comp gain", 73, 1200 + 60, [&] { return st->comp_gain; }, "6.0dB"},
        {"GEQ on", 76, 1, [&] { return st->geq_on; }, "ON"},
        {"band 1 gain", 85, 0, [&] { return st->eq.gain[0]; }, nullptr},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        ASSERT_TRUE(console_pushes(id(k.kind), k.word));
        const std::string shown = text_of(k.control());
        if (k.text)
            EXPECT_EQ(shown, k.text);
        else
            EXPECT_EQ(shown, param_format_to(id(k.kind), tb, sizeof tb));
    }
    // The phase picture shows what the output's own word means: 0 is 180 degrees.
    struct Phase {
        uint16_t word;
        const char *text, *picture;
    };
    for (const Phase &p : {Phase{0, "180", "img_phase_negative"}, Phase{1, "0", "img_phase_positive"}}) {
        SCOPED_TRACE(p.text);
        ASSERT_TRUE(console_pushes(id(63), p.word));
        EXPECT_STREQ(param_format_to(id(63), tb, sizeof tb), p.text);
        EXPECT_NE(std::strstr(static_cast<const char *>(lv_img_get_src(st->phase_img)), p.picture), nullptr);
    }
    // The GEQ indicator lights green.
    ASSERT_TRUE(console_pushes(id(76), 1));
    EXPECT_EQ(lv_obj_get_style_bg_color(st->geq_led, 0).full, 0x07E0);
    ASSERT_TRUE(console_pushes(id(64), 0));
    EXPECT_TRUE(checked(strip()->mute));
}

// The fader under the hand stays where it is; the console still moves it.
TEST_F(EditOutput, OwnWritesNeverMoveTheFaderConsoleChangesDo)
{
    char tb[PDESC_TEXT_SIZE];
    open_output(0);
    const uint16_t level = id(62);
    drag_knob(st->fader, 80);
    const float dragged = fader_value(st->fader);
    ASSERT_TRUE(sent(level, pdesc_value_to_raw(VALUE_TYPE_FADER_LEVEL, dragged)));
    // The console answers with another rounding of the same level.
    const uint16_t echoed = static_cast<uint16_t>(param_get(level) + 1);
    st->guard = 1;
    param_set(level, echoed);
    st->guard = 0;
    EXPECT_FLOAT_EQ(fader_value(st->fader), dragged);
    EXPECT_EQ(text_of(st->vol), param_format_to(level, tb, sizeof tb));
    // A console change of the focused id moves it, of another id not.
    ASSERT_TRUE(console_pushes(level, 1200 - 50));
    EXPECT_FLOAT_EQ(fader_value(st->fader), -5.0f);
    ASSERT_TRUE(console_pushes(id(67), 30));
    EXPECT_FLOAT_EQ(fader_value(st->fader), -5.0f);
}

// EQ RESET restores the equaliser's kinds only; the graphic equaliser,
// gate and compressor keep theirs.
TEST_F(EditOutput, EqResetLeavesTheGraphicEqualiser)
{
    open_output(2);
    const uint16_t band_gain = id(85), geq_freq = id(112), geq_gain = id(113), comp = id(72);
    const uint16_t geq_freq_was = param_get(geq_freq);
    ASSERT_TRUE(console_pushes(band_gain, static_cast<uint16_t>(preset_default_value(band_gain) + 30)));
    ASSERT_TRUE(console_pushes(geq_freq, static_cast<uint16_t>(geq_freq_was + 7)));
    ASSERT_TRUE(console_pushes(geq_gain, static_cast<uint16_t>(preset_default_value(geq_gain) + 40)));
    ASSERT_TRUE(console_pushes(comp, static_cast<uint16_t>(preset_default_value(comp) + 10)));
    click(st->eq.reset);
    EXPECT_TRUE(sent(band_gain, preset_default_value(band_gain)));
    EXPECT_EQ(param_get(geq_freq), geq_freq_was + 7);
    EXPECT_EQ(param_get(geq_gain), preset_default_value(geq_gain) + 40);
    EXPECT_EQ(param_get(comp), preset_default_value(comp) + 10);
    EXPECT_FALSE(sent_any(geq_gain));
    EXPECT_FALSE(sent_any(geq_freq));
    // GEQ RESET brings the graphic equaliser back.
    click(st->geq_btn);
    click(st->geq_reset);
    EXPECT_TRUE(sent(geq_gain, preset_default_value(geq_gain)));
}

// A GEQ slider writes its band's gain without being moved back; the
// console moves it (value x 100).
TEST_F(EditOutput, GraphicEqualiserSliders)
{
    char tb[PDESC_TEXT_SIZE];
    open_output(0);
    click(st->geq_btn);
    const uint16_t gain = id(113 + 4 * 3);
    lv_obj_t *slider = st->geq_slider[3];
    drag_knob(slider, -40);
    const int32_t moved = fader_value_int(slider);
    ASSERT_GT(moved, 0);
    EXPECT_TRUE(sent(gain, pdesc_value_to_raw(VALUE_TYPE_EQ2_GAIN, moved / 100.0)));
    EXPECT_EQ(fader_value_int(slider), moved);
    ASSERT_TRUE(console_pushes(gain, pdesc_value_to_raw(VALUE_TYPE_EQ2_GAIN, -6.0)));
    EXPECT_EQ(fader_value_int(slider), -600);
    ASSERT_TRUE(console_pushes(id(112 + 4 * 3), 10000));
    EXPECT_EQ(text_of(st->geq_freq[3]), param_format_bare_to(id(112 + 4 * 3), tb, sizeof tb));
}

// Solo: a main output lights "S" from its own side's word, as the strip
// model writes it; every other output from its first solo word.
TEST_F(EditOutput, SoloLightsFromTheStripModelsWord)
{
    const int mr = strip_main_right_index();
    open_output(mr);
    const uint16_t own = pdesc_param_id(STRIP_OUTPUT, mr, ok(75)), other = pdesc_param_id(STRIP_OUTPUT, mr, ok(74));
    EXPECT_EQ(strip_solo_word(STRIP_OUTPUT, mr), own);
    ASSERT_TRUE(console_pushes(own, 0));
    ASSERT_TRUE(console_pushes(other, 1200));
    EXPECT_FALSE(checked(strip()->solo));
    ASSERT_TRUE(console_pushes(own, 1200));
    EXPECT_TRUE(checked(strip()->solo));
    select(0);
    ASSERT_TRUE(console_pushes(pdesc_param_id(STRIP_OUTPUT, 0, ok(74)), 1200));
    EXPECT_TRUE(checked(strip()->solo));
}

// Main outputs: the FADER page gives way to the EQ page, the right column
// and the link text go.
TEST_F(EditOutput, MainOutputsHaveNoGroupsOrLink)
{
    open_output(0);
    EXPECT_FALSE(hidden(st->right));
    EXPECT_EQ(text_of(st->link), "AUX1&2");
    click(st->fader_btn);
    EXPECT_EQ(ui_pagestack_visible(st->stack), st->faders.page);
    EXPECT_TRUE(hidden(st->sends.header));
    select(strip_main_left_index());
    EXPECT_EQ(ui_pagestack_visible(st->stack), st->eq.page);
    EXPECT_TRUE(checked(st->parameters));
    EXPECT_FALSE(checked(st->fader_btn));
    EXPECT_TRUE(hidden(st->right));
    EXPECT_EQ(text_of(st->link), "");
}

// The FADER page shows the output's own layer; its faders write levels.
TEST_F(EditOutput, FaderPageShowsTheOutputsLayer)
{
    char nb[STRIP_NAME_SIZE];
    open_output(0);
    click(st->fader_btn);
    const int layer = strip_layer_of_position(strip_position(STRIP_OUTPUT, 0));
    ASSERT_GE(layer, 0);
    int t = 0, i = 0, shown = 0;
    for (int e = 0; strip_layer_entry(layer, e, &t, &i) && shown < st->faders.count; ++e, ++shown) {
        lv_obj_t *s = st->faders.strips[shown];
        EXPECT_FALSE(hidden(s));
        EXPECT_STREQ(lv_label_get_text(chstrip_state(s)->name), strip_name_to(t, i, nb, sizeof nb));
    }
    auto *second = chstrip_state(st->faders.strips[1]);
    ASSERT_TRUE(strip_layer_entry(layer, 1, &t, &i));
    const uint16_t level = pdesc_param_id(t, i, pdesc_numbering().kind_fader);
    drag_knob(second->fader, 50);
    EXPECT_TRUE(sent(level, pdesc_value_to_raw(VALUE_TYPE_FADER_LEVEL, fader_value(second->fader))));
    ASSERT_TRUE(console_pushes(level, 1200));
    EXPECT_FLOAT_EQ(fader_value(second->fader), 0.0f);
    ASSERT_TRUE(console_pushes(pdesc_param_id(t, i, pdesc_numbering().kind_on), 0));
    EXPECT_TRUE(checked(second->mute));
}

// Sends on faders: each source strip shows and writes its send to this
// output, keeping the word's flag bits; POS/PRE follow bit 15.
TEST_F(EditOutput, SendStripsShowAndWriteTheSourcesSend)
{
    open_output(1);
    lv_obj_t *s = send_strip_of(STRIP_INPUT, 0);
    ASSERT_NE(s, nullptr);
    auto *r = compactstrip_state(s);
    const uint16_t send = pdesc_param_id(STRIP_INPUT, 0, 13 + 1);
    EXPECT_EQ(edit_output_send_param_id(st, s), send);
    ASSERT_TRUE(console_pushes(send, 0x8000 | 1100));
    EXPECT_TRUE(checked(r->s));
    EXPECT_FALSE(checked(r->m));
    EXPECT_FLOAT_EQ(fader_value(r->fader), -10.0f);
    struct Case {
        const char *what;
        lv_obj_t *button;
        uint16_t sent;
    };
    const Case cases[] = {{"POS clears bit 15", r->m, 1100}, {"PRE sets bit 15", r->s, 0x8000 | 1100}};
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        click(k.button);
        EXPECT_TRUE(sent(send, k.sent));
    }
    // The strip's own fader keeps the flags; touching the strip focuses it.
    drag_knob(r->fader, 31);
    const float dragged = fader_value(r->fader);
    const uint16_t w = param_get(send);
    // Its own write leaves the strip's fader under the hand alone.
    EXPECT_FLOAT_EQ(fader_value(r->fader), dragged);
    EXPECT_NE(static_cast<float>(pdesc_raw_to_value(VALUE_TYPE_SEND_LEVEL, w)), dragged);
    EXPECT_EQ(w & 0xC000, 0x8000);
    EXPECT_TRUE(sent(send, w));
    EXPECT_EQ(st->focus, send);
    EXPECT_EQ(fader_mode(st->fader), FADER_CUSTOM);
    // A layer without this input: the focus goes.
    int other = -1;
    for (int b = 0; b < st->sends.bank_count; ++b)
        if (reinterpret_cast<intptr_t>(lv_obj_get_user_data(st->sends.banks[b])) != 0) other = b;
    if (other >= 0) {
        click(st->sends.banks[other]);
        EXPECT_EQ(st->focus, EDIT_NO_FOCUS);
        EXPECT_TRUE(checked(st->sends.banks[other]));
        // Encoders do nothing without a focus.
        edit_output_view.on_step(nullptr, 0, 1);
        settle();
    }
}

// Every stereo send-mode word, the last one included, refreshes the L/R
// buttons of a stereo pair's strip.
TEST_F(EditOutput, EveryStereoModeWordRefreshesLr)
{
    open_output(0);
    const strip_layout_t &l = strip_layout();
    ASSERT_GT(l.pair_count, 0);
    const uint16_t last = static_cast<uint16_t>(l.pairs[l.pair_count - 1].mode_word + 1);
    settle(100);
    ASSERT_EQ(st->group_timer, nullptr);
    ASSERT_TRUE(console_pushes(last, 5));
    EXPECT_NE(st->group_timer, nullptr);
    settle(100);
    EXPECT_EQ(st->group_timer, nullptr);
    // A pair's strip shows L/R from its mode for this AUX (0 reads as both).
    const int left = l.pairs[0].left;
    for (int b = 0; b < st->sends.bank_count; ++b) {
        click(st->sends.banks[b]);
        if (send_strip_of(STRIP_INPUT, left)) break;
    }
    lv_obj_t *s = send_strip_of(STRIP_INPUT, left);
    ASSERT_NE(s, nullptr);
    auto *r = compactstrip_state(s);
    ASSERT_NE(r->l, nullptr);
    struct Case {
        int mode;
        bool l, r;
    };
    for (const Case &k : {Case{0, true, true}, Case{1, true, false}, Case{2, false, true}}) {
        SCOPED_TRACE(k.mode);
        ASSERT_TRUE(console_pushes(l.pairs[0].mode_word, static_cast<uint16_t>(k.mode)));
        settle(100);
        EXPECT_EQ(checked(r->l), k.l);
        EXPECT_EQ(checked(r->r), k.r);
    }
    // Mode 2: the pair's send to this AUX is the right input's word.
    const uint16_t right = pdesc_param_id(STRIP_INPUT, left + 1, 13);
    ASSERT_TRUE(console_pushes(right, 0x8000 | 1000));
    EXPECT_FLOAT_EQ(fader_value(r->fader), -20.0f);
    // Pressing L as well: mode 3, the left input takes the partner's word.
    click(r->l);
    EXPECT_TRUE(sent(l.pairs[0].mode_word, 3));
    EXPECT_TRUE(sent(pdesc_param_id(STRIP_INPUT, left, 13), 0x8000 | 1000));
}

// Encoder steps: type 0 steps any focus, type 4 only band frequencies.
TEST_F(EditOutput, EncoderStepsFollowTheirType)
{
    open_output(0);
    click(st->peq_panel);
    click(st->eq.gain[0]);
    const uint16_t gain = id(85), freq = id(84);
    const uint16_t before = param_get(gain);
    edit_output_view.on_step(nullptr, 4, 1);
    EXPECT_EQ(param_get(gain), before);
    edit_output_view.on_step(nullptr, 0, 1);
    EXPECT_NE(param_get(gain), before);
    EXPECT_TRUE(sent(gain, param_get(gain)));
    click(st->eq.freq[0]);
    const uint16_t f = param_get(freq);
    edit_output_view.on_step(nullptr, 4, 1);
    EXPECT_NE(param_get(freq), f);
}

// A long press on the name button renames only; a click picks a colour.
TEST_F(EditOutput, NameButtonLongPressRenamesOnly)
{
    open_output(0);
    long_press(st->name_btn);
    EXPECT_TRUE(textentry_is_open());
    EXPECT_EQ(chcolor_popup_panel(), nullptr);
    textentry_cancel();
    click(st->name_btn);
    EXPECT_NE(chcolor_popup_panel(), nullptr);
}

// Console renames reach the VOL title and the name button.
TEST_F(EditOutput, NamesFollowTheStrip)
{
    char nb[STRIP_NAME_SIZE];
    open_output(0);
    const int pos = strip_position(STRIP_OUTPUT, 0);
    edit_output_view.on_name_changed(nullptr, static_cast<uint8_t>(pos), "MON L");
    EXPECT_EQ(text_of(st->name_btn), "MON L");
    EXPECT_STREQ(lv_label_get_text(valuebox_state(st->vol)->title), "MON L");
    edit_output_view.on_name_changed(nullptr, static_cast<uint8_t>(pos), "");
    EXPECT_EQ(text_of(st->name_btn), strip_long_name_to(STRIP_OUTPUT, 0, nb, sizeof nb));
}

// The analyser: only where the edition has the colour row.
TEST_F(EditOutput, AnalyserOnlyWithTheColourRow)
{
    open_output(0);
    const bool row = edition_block.colour_row_enabled && *edition_block.colour_row_enabled;
    EXPECT_EQ(hidden(st->eq.rta), !row);
    EXPECT_EQ(st->rta_timer != nullptr, row);
    ASSERT_TRUE(console_pushes(rta_id(), 1));
    EXPECT_EQ(checked(st->eq.rta), row);
    edit_output_stop_rta();
    EXPECT_EQ(st->rta_timer, nullptr);
    EXPECT_EQ(edit_output_current_index(), 0);
}

namespace {

class EditOutputPlaced : public EditOutput, public ::testing::WithParamInterface<editor_place_t> {};

void each_clickable(lv_obj_t *obj, const std::function<void(lv_obj_t *)> &fn)
{
    if (lv_obj_has_flag(obj, LV_OBJ_FLAG_HIDDEN)) return;
    if (lv_obj_has_flag(obj, LV_OBJ_FLAG_CLICKABLE)) fn(obj);
    for (uint32_t i = 0; i < lv_obj_get_child_cnt(obj); ++i) each_clickable(lv_obj_get_child(obj, static_cast<int32_t>(i)), fn);
}

} // namespace

// The groups, LINK, COPY, PASTE, PARAMETERS and FADER: each lies whole in
// the right column and answers a tap at each corner, wherever the editor is
// shown; FADER shows its page from each corner.
TEST_P(EditOutputPlaced, RightColumnWholeAndInReach)
{
    open_at(GetParam(), VIEW_EDIT_OUTPUT, STRIP_OUTPUT, 0);
    st = edit_output_state;
    ASSERT_NE(st, nullptr);
    int buttons = 0;
    each_clickable(st->right, [&](lv_obj_t *b) {
        if (b == st->right) return;
        ++buttons;
        EXPECT_TRUE(whole_in_reach(b)) << '"' << text_of(b) << '"';
    });
    EXPECT_EQ(buttons, st->dca_count + st->mute_count + 5);
    lv_area_t a;
    lv_obj_get_coords(st->fader_btn, &a);
    const lv_point_t corners[] = {{static_cast<lv_coord_t>(a.x1 + 2), static_cast<lv_coord_t>(a.y1 + 2)},
                                  {static_cast<lv_coord_t>(a.x2 - 2), static_cast<lv_coord_t>(a.y1 + 2)},
                                  {static_cast<lv_coord_t>(a.x1 + 2), static_cast<lv_coord_t>(a.y2 - 2)},
                                  {static_cast<lv_coord_t>(a.x2 - 2), static_cast<lv_coord_t>(a.y2 - 2)}};
    for (lv_point_t p : corners) {
        SCOPED_TRACE(testing::Message() << "FADER tapped at " << p.x << "," << p.y);
        touch(p.x, p.y, true);
        touch(p.x, p.y, false);
        settle();
        EXPECT_EQ(ui_pagestack_visible(st->stack), st->faders.page);
        EXPECT_TRUE(checked(st->fader_btn));
        click(st->parameters);
        settle();
        ASSERT_EQ(ui_pagestack_visible(st->stack), st->eq.page);
    }
}

INSTANTIATE_TEST_SUITE_P(Places, EditOutputPlaced, ::testing::ValuesIn(k_editor_places), place_test_name);
