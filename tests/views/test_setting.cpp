// The settings frame and the system page on the headless display: tabs per
// edition, the system menu and its sub-pages, the device name and versions
// read from a console simulator, the language written to the settings file.
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "shell/app.h"
#include "widgets/button.h"
#include "protocol/edition.h"
#include "base/i18n.h"
#include "link_fixture.h"
#include "views/dialogs/lock_dialog.h"
#include "plat.h"
#include "platform/plat_tempdir.h"
#include "shell/view.h"
#include "views/mixing/player.h"
#include "views/setup/set_copy.h"
#include "views/setup/set_sys.h"
#include "views/setup/setting.h"
#include "screenshots/shots_check.h"
#include "setting_fixture.h"
#include "shell/textentry.h"

namespace {

// One expected tab: its view id, its label, and the title bar text, where "" means the tab shows
// no title bar.
struct tab_row_t {
    int32_t id;
    const char *label, *title;
};

// The last tab of each table below uses this string as both its label and its title; its view is
// factory_mode.
constexpr const char *k_factory = "工厂模式";

// Shared by three editions; the system view id here is 30 and the factory one 32, where the other
// two tables use 31 and 33.
const std::vector<tab_row_t> k_tabs_24ch = {
    {30, "SYSTEM", ""},
    {16, "SCENE", ""},
    {17, "COPY", ""},
    {19, "MUTE GROUP", "MUTE GROUP"},
    {20, "PHANTOM GROUP", "PHANTOM GROUP"},
    {25, "SIGNAL", "SIGNAL"},
    {32, k_factory, k_factory},
};
// Eight tabs; the only table with a "LAMP" tab, placed between "PHANTOM GROUP" and "SIGNAL".
const std::vector<tab_row_t> k_tabs_vx32 = {
    {31, "SYSTEM", ""},
    {16, "SCENE", ""},
    {17, "COPY", ""},
    {19, "MUTE GROUP", "MUTE GROUP"},
    {20, "PHANTOM GROUP", "PHANTOM GROUP"},
    {26, "LAMP", ""},
    {25, "SIGNAL", "SIGNAL"},
    {33, k_factory, k_factory},
};
// The same seven labels as the first table, but with view ids 31 and 33 for the system and factory
// tabs.
const std::vector<tab_row_t> k_tabs_nexor32 = {
    {31, "SYSTEM", ""},
    {16, "SCENE", ""},
    {17, "COPY", ""},
    {19, "MUTE GROUP", "MUTE GROUP"},
    {20, "PHANTOM GROUP", "PHANTOM GROUP"},
    {25, "SIGNAL", "SIGNAL"},
    {33, k_factory, k_factory},
};

} // namespace

// Every edition's record, whatever edition this build is.
TEST(SettingTabs, EachEditionHasItsTabsInOrder)
{
    const struct {
        const char *model;
        const std::vector<tab_row_t> *tabs;
    } editions[] = {{"SELVAN20E", &k_tabs_24ch},
                    {"NEXOR16E", &k_tabs_24ch},
                    {"NEXOR24E", &k_tabs_24ch},
                    {"VX32-KTR", &k_tabs_vx32},
                    {"NEXOR32", &k_tabs_nexor32}};
    // Each model's record is looked up by its model name, so every edition is checked whatever
    // edition this build runs.
    for (const auto &w : editions) {
        const edition_config_t &ed = edition_records[edition_index(w.model)];
        const std::vector<tab_row_t> *expected = w.tabs;
        SCOPED_TRACE(ed.model_name);
        // The count must match exactly and still fit the frame's SETTING_MAX_TABS slots.
        ASSERT_EQ(ed.setting_tab_count, expected->size());
        ASSERT_LE(ed.setting_tab_count, SETTING_MAX_TABS);
        for (size_t i = 0; i < expected->size(); ++i) {
            const tab_row_t &want = (*expected)[i];
            const setting_tab_t &got = ed.setting_tabs[i];
            EXPECT_EQ(got.view_id, want.id) << i;
            EXPECT_STREQ(got.label, want.label) << i;
            EXPECT_STREQ(got.title, want.title) << i;
            EXPECT_EQ(got.icon, nullptr);
            EXPECT_EQ(got.sub_label, nullptr);
        }
    }
}

TEST_F(SettingTest, TheFrameShowsTheEditionsTabsWithTheSystemPageFirst)
{
    open_settings();
    setting_state_t *st = setting_state;
    ASSERT_NE(st, nullptr);
    ASSERT_EQ(st->tab_count, g_edition.setting_tab_count);
    for (uint32_t i = 0; i < st->tab_count; ++i) {
        const setting_tab_t &row = g_edition.setting_tabs[i];
        SCOPED_TRACE(row.label);
        EXPECT_STREQ(lv_label_get_text(st->tab_labels[i]), row.label);
        // Only the factory tab and its line are hidden while factory mode is off.
        const bool factory = row.view_id == view_id_by_name("factory_mode");
        EXPECT_EQ(hidden(st->tabs[i]), factory);
        EXPECT_EQ(hidden(st->tab_lines[i]), factory);
    }
    EXPECT_STREQ(lv_label_get_text(st->heading), "");
    EXPECT_TRUE(lv_obj_has_state(st->tabs[0], LV_STATE_CHECKED));
    // The first tab, "SYSTEM", is checked; its empty title keeps the bar hidden, and the system
    // page opens on its menu.
    EXPECT_TRUE(hidden(st->title_bar)); // "SYSTEM" has no title
    EXPECT_EQ(shown_in_settings(), view_id_by_name("set_sys"));
    ASSERT_NE(set_sys_state, nullptr);
    EXPECT_EQ(ui_pagestack_visible(set_sys_state->stack), set_sys_state->menu);
    EXPECT_TRUE(surface_on_setting());
}

// Each tab: its title bar, and its page when that page can be made; a page
// that cannot be made leaves the page shown before.
TEST_F(SettingTest, EachTabShowsItsTitleAndItsPage)
{
    open_settings();
    setting_state_t *st = setting_state;
    for (uint32_t i = 0; i < st->tab_count; ++i) {
        const setting_tab_t &row = g_edition.setting_tabs[i];
        // Hidden tabs, such as the factory one, cannot be clicked and are skipped.
        if (hidden(st->tabs[i])) continue;
        SCOPED_TRACE(row.label);
        const int32_t before = shown_in_settings();
        click(st->tabs[i]);
        EXPECT_TRUE(lv_obj_has_state(st->tabs[i], LV_STATE_CHECKED));
        EXPECT_EQ(hidden(st->title_bar), row.title[0] == 0);
        if (row.title[0]) {
            EXPECT_STREQ(lv_label_get_text(st->title), row.title);
        }
        const view_desc_t *d = view_table[row.view_id];
        // A tab whose view has no create function leaves the previous page showing.
        EXPECT_EQ(shown_in_settings(), d && d->create ? row.view_id : before);
    }
}

TEST_F(SettingTest, EnteringAgainKeepsTheTabChosenBefore)
{
    open_settings();
    setting_state_t *st = setting_state;
    // Index 3 is "MUTE GROUP" in all three tables above.
    const uint32_t k = 3; // "MUTE GROUP" in every edition
    click(st->tabs[k]);
    // Tab 0 of the surface leaves the settings.
    pick_tab(0); // the overview
    EXPECT_FALSE(surface_on_setting());
    // Entering again shows the same tab, title and title bar as when the frame was left.
    open_settings();
    EXPECT_TRUE(lv_obj_has_state(st->tabs[k], LV_STATE_CHECKED));
    EXPECT_FALSE(lv_obj_has_state(st->tabs[0], LV_STATE_CHECKED));
    EXPECT_STREQ(lv_label_get_text(st->title), "MUTE GROUP");
    EXPECT_FALSE(hidden(st->title_bar));
}

TEST_F(SettingTest, TheFactoryTabShowsOnlyInFactoryModeFromTheNextEnterOn)
{
    open_settings();
    setting_state_t *st = setting_state;
    // The factory tab is the last in every table.
    const uint32_t f = st->tab_count - 1;
    ASSERT_EQ(st->ids[f], view_id_by_name("factory_mode"));
    EXPECT_TRUE(hidden(st->tabs[f]));
    // Setting the flag while the frame is open changes nothing until the frame is entered again.
    factory_mode_flag = true;
    EXPECT_TRUE(hidden(st->tabs[f]));
    pick_tab(0);
    open_settings();
    EXPECT_FALSE(hidden(st->tabs[f]));
    EXPECT_FALSE(hidden(st->tab_lines[f]));
    // The flag is cleared at the end, so later tests see factory mode off.
    factory_mode_flag = false;
}

// The frame and the system page pass the view slots down to the page the
// shown sub-page embeds, and to nothing else.
TEST_F(SettingTest, ParameterChangesReachTheEmbeddedPageOnlyWhileItsSubPageIsShown)
{
    // The spy records each call the record view receives.
    spy_on("set_record");
    open_settings();
    set_sys_state_t *sys = set_sys_state;
    // While the menu shows, a parameter change reaches no sub-page.
    console_sets(5, 1);
    EXPECT_TRUE(spy_log.empty()); // the menu
    open_menu_item(3);            // "RECORD"
    // The first opening of RECORD creates and enters its view, then selects it.
    EXPECT_EQ(spy_log, (std::vector<std::string>{"create", "enter", "select 0"}));
    spy_log.clear();
    console_sets(7, 3);
    view_console_name(2, "VOX");
    // Parameter and name changes are now passed on, in the order they came.
    EXPECT_EQ(spy_log, (std::vector<std::string>{"param 7=3/0", "name 2 VOX"}));
    spy_log.clear();
    click(sys->subs[SET_SYS_RECORD].close);
    EXPECT_EQ(ui_pagestack_visible(sys->stack), sys->menu);
    // Closing the sub-page calls nothing on its view; with LANGUAGE shown afterwards, changes no
    // longer reach it.
    EXPECT_TRUE(spy_log.empty()); // no leave
    open_menu_item(5);            // "LANGUAGE"
    console_sets(7, 4);
    EXPECT_TRUE(spy_log.empty());
}

TEST_F(SettingTest, OpeningASubPageTwiceMakesItsViewOnceAndSelectsItAgain)
{
    spy_on("network");
    open_settings();
    open_menu_item(0);
    EXPECT_EQ(spy_log, (std::vector<std::string>{"create", "enter", "select 0"}));
    EXPECT_STREQ(lv_label_get_text(set_sys_state->subs[SET_SYS_NETWORK].title), "NETWORK");
    click(set_sys_state->subs[SET_SYS_NETWORK].close);
    spy_log.clear();
    // A second opening only selects the view again; it is neither created nor entered twice.
    open_menu_item(0);
    EXPECT_EQ(spy_log, (std::vector<std::string>{"select 0"}));
}

TEST_F(SettingTest, TheMenuIsAThreeByThreeGridOfTheNineEntries)
{
    open_settings();
    const char *labels[] = {"NETWORK", "RESET", "LOCK", "RECORD", "PHONES", "LANGUAGE", "VERSION", "INPUT", "OUTPUT"};
    refresh();
    for (int i = 0; i < SET_SYS_MENU_ITEMS; ++i) {
        lv_obj_t *b = set_sys_state->menu_btns[i];
        EXPECT_STREQ(button_text(b), labels[i]);
        // Each button is 160 by 72.
        EXPECT_EQ(lv_obj_get_width(b), 160);
        EXPECT_EQ(lv_obj_get_height(b), 72);
        // A button shares its x with the first-row button of its column and its y with the
        // leftmost button of its row; entry 4, for example, lines up with entries 1 and 3.
        lv_obj_t *first = set_sys_state->menu_btns[i % 3];
        lv_obj_t *left = set_sys_state->menu_btns[i / 3 * 3];
        EXPECT_EQ(b->coords.x1, first->coords.x1) << labels[i];
        EXPECT_EQ(b->coords.y1, left->coords.y1) << labels[i];
        if (i % 3) {
            // Coordinates include both edges, so a 48-pixel gap means x1 equals the previous x2
            // plus 49; rows are checked the same way.
            EXPECT_EQ(b->coords.x1 - set_sys_state->menu_btns[i - 1]->coords.x2 - 1, 48) << labels[i];
        }
        if (i >= 3) {
            EXPECT_EQ(b->coords.y1 - set_sys_state->menu_btns[i - 3]->coords.y2 - 1, 48) << labels[i];
        }
    }
    // The LOCK entry opens the page holding the password button.
    open_menu_item(2);
    EXPECT_STREQ(button_text(set_sys_state->passwd_btn), "PASSWORD...");
}

// "LANG" in the settings file: written on each choice, shown on entry.
TEST_F(SettingTest, TheLanguageChoiceIsWrittenToTheSettingsFileAndShownOnEntry)
{
    plat_tempdir dir;
    const std::string ini = dir.file("nativecfg.ini");
    // The settings are read from and written to a file in a temporary folder.
    plat_ini_set_path(ini.c_str());
    plat_write_all(ini, "[app]\nLANG=en\nDEBUG=no\n");
    const char *locale = i18n_locale();
    open_settings();
    set_sys_state_t *sys = set_sys_state;
    // With LANG=en, the second language button is checked on entry.
    EXPECT_TRUE(lv_obj_has_state(sys->lang_btns[1], LV_STATE_CHECKED));
    open_menu_item(5);
    EXPECT_TRUE(hidden(sys->restart_notice));

    struct step_t {
        int button;
        const char *lang;
    };
    // Each step first rewrites LANG as fr, so choosing en a second time must still write the file.
    for (const step_t &s : {step_t{0, "zh-cn"}, step_t{1, "en"}, step_t{1, "en"}}) {
        plat_write_all(ini, "[app]\nLANG=fr\nDEBUG=no\n");
        click(sys->lang_btns[s.button]);
        char got[16] = "";
        plat_ini_get_lang(got, sizeof got);
        EXPECT_STREQ(got, s.lang);
        // The other keys of the file stay as they were.
        EXPECT_NE(plat_read_all(ini).find("DEBUG=no"), std::string::npos); // the rest stays
        EXPECT_FALSE(hidden(sys->restart_notice));
    }
    // The running locale does not change; the restart notice tells the user instead.
    EXPECT_EQ(i18n_locale(), locale); // only the next start changes it

    struct entry_t {
        const char *file;
        int checked; // -1 none
    };
    // On entry: zh-cn checks button 0, an unknown language checks neither, and an empty file
    // checks button 1, en.
    for (const entry_t &e : {entry_t{"[app]\nLANG=zh-cn\n", 0}, entry_t{"[app]\nLANG=de\n", -1}, entry_t{"", 1}}) {
        SCOPED_TRACE(e.file);
        plat_write_all(ini, e.file);
        // Leaving and entering again makes the frame read the file anew.
        pick_tab(0);
        open_settings();
        for (int b = 0; b < 2; ++b) EXPECT_EQ(lv_obj_has_state(sys->lang_btns[b], LV_STATE_CHECKED), b == e.checked);
    }
    // Clears the path for the tests that follow.
    plat_ini_set_path(nullptr);
}

TEST_F(SettingTest, AnUnwritableSettingsFileIsReportedAndNoRestartIsAsked)
{
    plat_tempdir dir;
    // The folder does not exist, so writing the language fails.
    const std::string ini = dir.file("missing/nativecfg.ini");
    plat_ini_set_path(ini.c_str());
    open_settings();
    open_menu_item(5);
    click(set_sys_state->lang_btns[0]);
    EXPECT_TRUE(hidden(set_sys_state->restart_notice));
    // The failure shows as an error toast, and the restart notice stays hidden.
    EXPECT_TRUE(toast_is("SAVE FAIL!", UI_TOAST_ERROR));
    plat_ini_set_path(nullptr);
}

// The longest device name, words of the widest letter, stays on the one
// line of its box, scrolling round, neither wrapped nor cut.
TEST_F(SettingTest, TheLongestDeviceNameStaysOnOneLine)
{
    link_fixture fx;
    std::string name;
    // 31 characters with a space after every seventh W (at 7, 15 and 23), giving words that a
    // wrapping box could break between.
    for (int i = 0; i < 31; ++i) name += i % 8 == 7 ? ' ' : 'W'; // words, so that a box may wrap them
    fx.sim().set_config("DEVNAME", name);
    open_settings();
    set_sys_state_t *sys = set_sys_state;
    // The name arrives from the simulator, so the label is polled until it matches.
    ASSERT_TRUE(fx.run_until([&] { return lv_label_get_text(sys->devname) == name; }));
    open_menu_item(6);
    refresh();
    lv_obj_t *box = sys->devname;
    const lv_font_t *font = lv_obj_get_style_text_font(box, LV_PART_MAIN);
    // The name must be wider than the box, or staying on one line would prove nothing.
    EXPECT_GT(lv_txt_get_width(name.c_str(), static_cast<uint32_t>(name.size()), font, 0, LV_TEXT_FLAG_NONE),
              lv_obj_get_content_width(box))
        << "the name fits: nothing to see";
    EXPECT_EQ(lv_obj_get_content_height(box), lv_font_get_line_height(font)) << "one line";
    // Any drawing fault found under the box's parent fails the test.
    for (const std::string &fault : shots_faults(lv_obj_get_parent(box))) ADD_FAILURE() << fault;
}

// With a console: the version page shows what it answers; the device name
// typed goes to it, unless it is too long or would break the text's lines.
TEST_F(SettingTest, VersionPageShowsTheConsolesNameAndFirmwareAndSendsTheTypedName)
{
    link_fixture fx;
    fx.sim().set_config("DEVNAME", "STAGE LEFT");
    fx.sim().set_config("FW_VER", "2.4.1");
    open_settings();
    set_sys_state_t *sys = set_sys_state;
    ASSERT_TRUE(fx.run_until([&] { return std::strcmp(lv_label_get_text(sys->fw_ver), "2.4.1") == 0; }));
    EXPECT_STREQ(lv_label_get_text(sys->devname), "STAGE LEFT");
    // On entry the page asks the console for the device name and both firmware fields, each with
    // an empty value.
    EXPECT_EQ(config_texts(fx, 57).back(), "DEVNAME=\nFW_VER=\nFW_BUILD=");
    open_menu_item(6);

    // A 32-character name is accepted and, within 60 ms, sent as DEVNAME.
    const std::string name32(32, 'N');
    type_into(sys->devname, name32);
    fx.run_for(60);
    EXPECT_EQ(config_texts(fx, 58).back(), "DEVNAME=" + name32);
    EXPECT_STREQ(lv_label_get_text(sys->devname), name32.c_str());
    fx.sim().clear_log();

    struct bad_t {
        std::string text;
        const char *message;
    };
    // 33 characters are too long; the escape byte and the tab are control characters, even when
    // text that reads as a command follows.
    const bad_t bad[] = {
        {std::string(33, 'N'), "Device name is too long."},
        {"FOH\x1B"
         "CMD=RESET",
         "Line breaks and control characters are not allowed."},
        {"FOH\tB", "Line breaks and control characters are not allowed."},
    };
    for (const bad_t &b : bad) {
        SCOPED_TRACE(b.text);
        ui_toast_hide();
        type_into(sys->devname, b.text);
        EXPECT_TRUE(toast_is(b.message, UI_TOAST_ERROR));
        // A refused name leaves the label on the last accepted one.
        EXPECT_STREQ(lv_label_get_text(sys->devname), name32.c_str());
    }
    fx.run_for(60);
    // The log was cleared after the valid name, so an empty result shows that no refused name was
    // sent.
    EXPECT_TRUE(config_texts(fx, 58).empty());
}

// A list opened on a page and left open when a tab takes the user elsewhere
// closes with its page: it is no longer drawn over the next one, and a tap
// where its rows were picks nothing on the page out of sight.
TEST_F(SettingTest, AListLeftOpenClosesWithItsPage)
{
    struct row_t {
        const char *what;
        std::function<lv_obj_t *()> open; // shows the page; its list
        std::vector<int> away;            // the tabs then tapped
    };
    // An object counts as shown only when neither it nor any of its parents is hidden.
    const auto shown = [](lv_obj_t *o) {
        for (; o; o = lv_obj_get_parent(o))
            if (lv_obj_has_flag(o, LV_OBJ_FLAG_HIDDEN)) return false;
        return true;
    };
    // The COPY row taps this last layer first, then layer 0.
    const int last_layer = strip_layer_count() - 1;
    const row_t rows[] = {
        {"MEDIA, the source list",
         [&]() -> lv_obj_t * {
             pick_tab(brief_cont_tab(BRIEF_TAB_MEDIA));
             return player_state ? player_state->dropdown : nullptr;
         },
         {0}},
        {"SYSTEM, COPY, the source list",
         [&]() -> lv_obj_t * {
             pick_tab(brief_cont_tab(BRIEF_TAB_SYSTEM));
             if (!setting_state) return nullptr;
             for (uint32_t t = 0; t < setting_state->tab_count; ++t)
                 if (setting_state->ids[t] == view_id_by_name("set_copy")) click(setting_state->tabs[t]);
             refresh();
             return set_copy_state ? set_copy_state->panels[0].source : nullptr;
         },
         {last_layer, 0}},
    };
    for (const row_t &r : rows) {
        SCOPED_TRACE(r.what);
        lv_obj_t *dd = r.open();
        ASSERT_NE(dd, nullptr);
        ASSERT_TRUE(shown(dd));
        click(dd);
        refresh();
        ASSERT_TRUE(lv_dropdown_is_open(dd));
        lv_obj_t *list = lv_dropdown_get_list(dd);
        ASSERT_NE(list, nullptr);
        const uint16_t before = lv_dropdown_get_selected(dd);
        ASSERT_GT(lv_dropdown_get_option_cnt(dd), 1u);
        // Where the row after the chosen one lies.
        lv_area_t a;
        lv_obj_get_coords(list, &a);
        // Row height is the list's height over the option count; the point lies mid-row on the
        // option after the selected one, wrapping round, e.g. with 4 options and option 3 chosen,
        // on row 0.
        const lv_coord_t row_h = static_cast<lv_coord_t>(lv_area_get_height(&a) / lv_dropdown_get_option_cnt(dd));
        const lv_point_t other = {
            static_cast<lv_coord_t>((a.x1 + a.x2) / 2),
            static_cast<lv_coord_t>(a.y1 + row_h * ((before + 1) % lv_dropdown_get_option_cnt(dd)) + row_h / 2)};

        // Leaves the page by its tabs while the list is still open.
        for (int tab : r.away) pick_tab(tab);
        EXPECT_EQ(ui_current_layer, 0);
        ASSERT_NE(page(), nullptr);
        EXPECT_TRUE(shown(page()->root)) << "the channel cards are shown";
        EXPECT_FALSE(lv_dropdown_is_open(dd));
        EXPECT_FALSE(shown(list)) << "the list is still drawn";
        // A press and release where the other row was must not change the selection.
        touch(other.x, other.y, true);
        touch(other.x, other.y, false);
        refresh();
        EXPECT_EQ(lv_dropdown_get_selected(dd), before) << "a tap picked from the list of a page out of sight";
    }
}
