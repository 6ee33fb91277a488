// The editor container: its channel list, previous/next, the bank buttons,
// the level bars and what it passes down to the editor it shows.
#include <cstring>
#include <string>
#include <vector>

#include "widgets/chselect.h"
#include "protocol/edition.h"
#include "editor_fixture.h"
#include "views/editors/editors.h"
#include "protocol/panel.h"
#include "widgets/titlepanel.h"
#include "views_fixture.h"

namespace {

bool is_32ch() { return edition_is_32ch(); }

// What the stand-in editor received, in order.
struct editor_log_t {
    std::vector<std::string> calls;
    int bar_when_param = -1; // the watched bank bar when a level arrived
    lv_obj_t *watch_bank = nullptr;
    int watch_bar = 0;
};
editor_log_t g_log;

titlepanel_t *panel(lv_obj_t *o) { return titlepanel_state(o); }

int bar_value(lv_obj_t *bank, int i) { return lv_slider_get_value(panel(bank)->bars[i]); }

void rec_create(lv_obj_t *obj, view_id_t id)
{
    lv_obj_set_size(obj, lv_pct(100), lv_pct(100));
    g_log.calls.push_back("create " + std::to_string(id));
}
void rec_select(lv_obj_t *, int32_t arg) { g_log.calls.push_back("select " + std::to_string(arg)); }
void rec_key(lv_obj_t *, uint16_t key) { g_log.calls.push_back("key " + std::to_string(key)); }
void rec_step(lv_obj_t *, uint16_t enc, int16_t d)
{
    g_log.calls.push_back("step " + std::to_string(enc) + " " + std::to_string(d));
}
void rec_param(lv_obj_t *, uint16_t id, uint16_t value, uint8_t flag)
{
    if (g_log.watch_bank) g_log.bar_when_param = bar_value(g_log.watch_bank, g_log.watch_bar);
    g_log.calls.push_back("param " + std::to_string(id) + " " + std::to_string(value) + " " + std::to_string(flag));
}
void rec_name(lv_obj_t *, uint8_t pos, const char *text) { g_log.calls.push_back("name " + std::to_string(pos) + " " + text); }

// An input editor that records what reaches it.
const view_desc_t k_recording_input = {VIEW_EDIT_INPUT, "edit_input", rec_create, ui_noop,   ui_noop,  rec_select,
                                       rec_key,         rec_step,     ui_noop,    rec_param, rec_name, nullptr};
// An output editor that cannot be shown yet.
const view_desc_t k_no_output = {VIEW_EDIT_OUTPUT, "edit_output"};

struct expected_list_t {
    const char *edition;
    int entries;
};
constexpr expected_list_t k_lists[] = {
    {"SELVAN20E", 35}, {"NEXOR16E", 33}, {"NEXOR24E", 41}, {"VX32-KTR", 59}, {"NEXOR32", 61},
};

class EditContTest : public ViewsTest {
protected:
    void SetUp() override
    {
        ViewsTest::SetUp();
        g_log = {};
        view_table[VIEW_EDIT_INPUT] = &k_recording_input;
        view_table[VIEW_EDIT_OUTPUT] = &k_no_output;
    }
    edit_cont_state_t *cont() { return edit_cont_state; }
    // Opens a strip's editor as the overview does.
    void open(int type, int index)
    {
        surface_goto_strip_edit(type, index);
        refresh();
    }
    void next() { widget_report(cont()->selector, 1); }
    void prev() { widget_report(cont()->selector, 0); }
    std::string title() { return lv_label_get_text(cont()->name_label); }
    std::string type_word() { return lv_label_get_text(cont()->type_label); }
    lv_obj_t *checked_bank()
    {
        for (uint32_t i = 0; i < cont()->bank_count; ++i)
            if (lv_obj_has_state(cont()->banks[i], LV_STATE_CHECKED)) return cont()->banks[i];
        return nullptr;
    }
    lv_obj_t *main_bank() { return cont()->banks[cont()->bank_count - 1]; }
    int main_left() { return strip_position(STRIP_OUTPUT, strip_main_left_index()); }
    int main_right() { return strip_position(STRIP_OUTPUT, strip_main_right_index()); }
};

} // namespace

TEST_F(EditContTest, HeaderAndBanksFollowTheEdition)
{
    char nb[STRIP_NAME_SIZE];
    open(STRIP_INPUT, 2);
    ASSERT_NE(cont(), nullptr);
    EXPECT_EQ(cont()->bank_count, static_cast<uint32_t>(strip_layer_count() + 1));
    for (int l = 0; l < strip_layer_count(); ++l) {
        EXPECT_STREQ(lv_label_get_text(panel(cont()->banks[l])->title), strip_layer_name(l));
        int n = 0;
        while (strip_layer_entry(l, n, nullptr, nullptr)) ++n;
        EXPECT_EQ(panel(cont()->banks[l])->nbars, n) << strip_layer_name(l);
    }
    EXPECT_STREQ(lv_label_get_text(panel(main_bank())->title), "MAIN");
    EXPECT_EQ(panel(main_bank())->nbars, 2);
    // The selector sits between banks 2 and 3.
    EXPECT_EQ(lv_obj_get_index(cont()->selector), lv_obj_get_index(cont()->banks[3]) - 1);
    EXPECT_EQ(type_word(), "INPUT");
    EXPECT_EQ(title(), strip_name_to(STRIP_INPUT, 2, nb, sizeof nb));
    EXPECT_STREQ(lv_label_get_text(chselect_state(cont()->selector)->label), strip_name_to(STRIP_INPUT, 2, nb, sizeof nb));
    EXPECT_EQ(checked_bank(), cont()->banks[0]);
}

TEST_F(EditContTest, ChannelListIsSizedAndOrderedByTheEdition)
{
    char nb[STRIP_NAME_SIZE];
    open(STRIP_INPUT, 0);
    ASSERT_NE(cont(), nullptr);
    const expected_list_t *want = nullptr;
    for (const expected_list_t &e : k_lists)
        if (std::strcmp(e.edition, g_edition.model_name) == 0) want = &e;
    ASSERT_NE(want, nullptr) << g_edition.model_name;
    EXPECT_EQ(cont()->channel_cap, is_32ch() ? 64 : 42);
    ASSERT_EQ(cont()->channel_count, want->entries);
    // Every entry is a strip; a stereo pair appears once, by its first input;
    // the list ends with main left and main right.
    for (int i = 0; i < cont()->channel_count; ++i) {
        int t = 0, x = 0;
        ASSERT_TRUE(strip_at_position(cont()->channels[i], &t, &x)) << "entry " << i;
        EXPECT_FALSE(strip_is_stereo_right(t, x)) << strip_name_to(t, x, nb, sizeof nb);
    }
    EXPECT_EQ(cont()->channels[want->entries - 2], main_left());
    EXPECT_EQ(cont()->channels[want->entries - 1], main_right());
    // A short buffer is never written past.
    uint8_t small[6];
    std::memset(small, 0xEE, sizeof small);
    EXPECT_EQ(edit_cont_build_channel_list(small, 5), 5);
    EXPECT_EQ(small[5], 0xEE);
}

TEST_F(EditContTest, PreviousAndNextWalkTheWholeListAndWrap)
{
    char nb[STRIP_NAME_SIZE];
    open(STRIP_INPUT, 0);
    ASSERT_NE(cont(), nullptr);
    const int n = cont()->channel_count;
    prev();
    EXPECT_EQ(cont()->position, main_right());
    EXPECT_EQ(type_word(), "OUTPUT");
    next();
    EXPECT_EQ(cont()->position, cont()->channels[0]);
    for (int i = 1; i <= n; ++i) {
        next();
        const int want = cont()->channels[i % n];
        ASSERT_EQ(cont()->position, want) << "step " << i;
        int t = 0, x = 0;
        ASSERT_TRUE(strip_at_position(want, &t, &x));
        EXPECT_EQ(title(), strip_name_to(t, x, nb, sizeof nb));
    }
    // A position outside the list (the right input of a pair, or none at
    // all) falls back to input 0.
    edit_cont_state->position = 200;
    next();
    EXPECT_EQ(cont()->position, strip_position(STRIP_INPUT, 0));
}

TEST_F(EditContTest, BanksOpenTheirFirstStripThenTheLastOneOpened)
{
    open(STRIP_INPUT, 0);
    ASSERT_NE(cont(), nullptr);
    const int layers = strip_layer_count();
    // Never used: the first entry of the layer.
    for (int l = layers - 1; l >= 0; --l) {
        SCOPED_TRACE(strip_layer_name(l));
        click(cont()->banks[l]);
        int t = 0, x = 0;
        ASSERT_TRUE(strip_layer_entry(l, 0, &t, &x));
        EXPECT_EQ(cont()->position, strip_position(t, x));
        EXPECT_EQ(ui_current_layer, l);
        EXPECT_EQ(checked_bank(), cont()->banks[l]);
        // The DCA layer is not on the surface.
        if (strip_layer_on_surface(l)) {
            EXPECT_EQ(surface_layer, l);
        }
    }
    // A strip opened through next: its layer's bank reopens it.
    click(cont()->banks[1]);
    next();
    const int remembered = cont()->position;
    EXPECT_EQ(strip_layer_of_position(remembered), 1);
    click(cont()->banks[0]);
    click(cont()->banks[1]);
    EXPECT_EQ(cont()->position, remembered);
    // MAIN opens main left first; main right checks MAIN too and is remembered.
    click(main_bank());
    EXPECT_EQ(cont()->position, main_left());
    EXPECT_EQ(checked_bank(), main_bank());
    next();
    EXPECT_EQ(cont()->position, main_right());
    EXPECT_EQ(checked_bank(), main_bank());
    click(cont()->banks[0]);
    click(main_bank());
    EXPECT_EQ(cont()->position, main_right());
}

TEST_F(EditContTest, LevelsMoveTheBarsOfEveryBankBeforeTheEditorHearsOfThem)
{
    open(STRIP_INPUT, 0);
    ASSERT_NE(cont(), nullptr);
    const int kind = pdesc_numbering().kind_fader;
    // The last AUX: position 51 in the 32-channel editions, past a 42-entry map.
    const int aux = strip_layout().family->aux - 1;
    const int aux_layer = strip_layer_of_position(strip_position(STRIP_OUTPUT, aux));
    ASSERT_GE(aux_layer, 0);
    int entry = -1, t = 0, x = 0;
    for (int e = 0; strip_layer_entry(aux_layer, e, &t, &x); ++e)
        if (t == STRIP_OUTPUT && x == aux) entry = e;
    ASSERT_GE(entry, 0);
    g_log.watch_bank = cont()->banks[aux_layer];
    g_log.watch_bar = entry;
    struct row_t {
        lv_obj_t *bank;
        int bar;
        uint16_t id;
    } rows[] = {
        {cont()->banks[aux_layer], entry, pdesc_param_id(STRIP_OUTPUT, aux, kind)},
        {main_bank(), 0, pdesc_param_id(STRIP_OUTPUT, strip_main_left_index(), kind)},
        {main_bank(), 1, pdesc_param_id(STRIP_OUTPUT, strip_main_right_index(), kind)},
        {cont()->banks[strip_layer_count() - 1], strip_layout().family->dcas - 1,
         pdesc_param_id(STRIP_DCA, strip_layout().family->dcas - 1, kind)},
    };
    for (const row_t &r : rows) {
        SCOPED_TRACE(r.id);
        g_log.watch_bank = r.bank;
        g_log.watch_bar = r.bar;
        console_sets(r.id, LEVEL_UNITY);
        EXPECT_EQ(bar_value(r.bank, r.bar), param_get_percent(r.id));
        EXPECT_GT(bar_value(r.bank, r.bar), 0);
        EXPECT_EQ(g_log.bar_when_param, bar_value(r.bank, r.bar));
    }
}

// The editor slot shows whatever editor is registered and passes values,
// names, keys and steps down to it; an editor that cannot be made is skipped.
TEST_F(EditContTest, ForwardsToTheEditorShownAndSkipsOneThatCannotBeMade)
{
    char nb[STRIP_NAME_SIZE];
    open(STRIP_INPUT, 3);
    ASSERT_NE(cont(), nullptr);
    ASSERT_FALSE(g_log.calls.empty());
    EXPECT_EQ(g_log.calls.front(), "create 6");
    EXPECT_EQ(g_log.calls.back(), "select 3");
    g_log.calls.clear();

    lv_obj_t *obj = nullptr;
    const view_desc_t *home = view_current(&obj);
    ASSERT_NE(home, nullptr);
    home->on_key(obj, PANEL_KEY_COPY);
    home->on_step(obj, 2, -3);
    const uint16_t gain = pdesc_param_id(STRIP_INPUT, 3, 8);
    console_sets(gain, 17);
    const uint8_t pos = strip_position(STRIP_INPUT, 3);
    home->on_name_changed(obj, pos, "");
    EXPECT_EQ(title(), strip_long_name_to(STRIP_INPUT, 3, nb, sizeof nb));
    home->on_name_changed(obj, pos, "Kick");
    EXPECT_EQ(title(), "Kick");
    // Another strip's name leaves the header alone but still reaches the editor.
    home->on_name_changed(obj, static_cast<uint8_t>(pos + 1), "Snare");
    EXPECT_EQ(title(), "Kick");
    const std::vector<std::string> want = {"key 53",
                                           "step 2 -3",
                                           "param " + std::to_string(gain) + " 17 0",
                                           "name " + std::to_string(pos) + " " +
                                               strip_long_name_to(STRIP_INPUT, 3, nb, sizeof nb),
                                           "name " + std::to_string(pos) + " Kick",
                                           "name " + std::to_string(pos + 1) + " Snare"};
    EXPECT_EQ(g_log.calls, want);

    // The output editor cannot be made: the header still names the strip.
    g_log.calls.clear();
    open(STRIP_OUTPUT, 0);
    EXPECT_EQ(type_word(), "OUTPUT");
    EXPECT_EQ(title(), strip_name_to(STRIP_OUTPUT, 0, nb, sizeof nb));
    EXPECT_EQ(cont()->position, strip_position(STRIP_OUTPUT, 0));
}

TEST_F(EditContTest, RefreshTitleAndLinkIconAreSafeBeforeTheContainerExists)
{
    char nb[STRIP_NAME_SIZE];
    ASSERT_EQ(edit_cont_state, nullptr);
    edit_cont_set_link_icon(true);
    edit_cont_refresh_title();
    open(STRIP_FX, 0);
    ASSERT_NE(cont(), nullptr);
    EXPECT_EQ(type_word(), "EFFECT");
    param_set_strip_name(strip_position(STRIP_FX, 0), "Verb");
    edit_cont_refresh_title();
    EXPECT_EQ(title(), strip_name_to(STRIP_FX, 0, nb, sizeof nb));
    EXPECT_EQ(title(), "Verb");
    edit_cont_set_link_icon(false);
    EXPECT_EQ(lv_obj_get_style_img_recolor(cont()->link_icon, 0).full, 0xF800);
    edit_cont_set_link_icon(true);
    EXPECT_EQ(lv_obj_get_style_img_recolor(cont()->link_icon, 0).full, 0x57EF);
    // The close box returns to the overview at this strip.
    click(cont()->close_box);
    EXPECT_TRUE(surface_on_overview());
}

// A long name stays inside the header's name box.
TEST_F(EditContTest, ALongNameStaysInsideTheHeader)
{
    const char *name = "Lead Vocal Main Microphone Left";
    param_store_strip_name(strip_position(STRIP_INPUT, 2), name, std::strlen(name));
    open(STRIP_INPUT, 2);
    lv_test_run(100, 20);
    refresh();
    EXPECT_EQ(title(), name);
    EXPECT_TRUE(text_fits(cont()->name_label, cont()->name_btn));
}
