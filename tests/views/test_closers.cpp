// What a screen opened over itself closes with it, whichever way the user
// leaves: the strip colour picker an editor's name button opens, and the
// player's source list. Each way out is tried with a tap held over a few
// timer runs and with an instant one (press and release in one input read,
// as a desktop window hands a quick click over). Then nothing of it is left
// drawn or touchable, and a tap where it was recolours no strip and picks
// nothing.
#include <cctype>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "protocol/panel.h"
#include "shell/app.h"
#include "shell/discover_dialog.h"
#include "views/dialogs/lock_dialog.h"
#include "views/editors/edit_input.h"
#include "views/mixing/player.h"
#include "views_fixture.h"
#include "widgets/chcolor.h"
#include "widgets/navbar.h"

namespace {

lv_point_t centre_of(const lv_area_t &a)
{
    return {static_cast<lv_coord_t>((a.x1 + a.x2) / 2), static_cast<lv_coord_t>((a.y1 + a.y2) / 2)};
}

// obj is drawn: it and every object holding it are shown.
bool drawn(lv_obj_t *obj)
{
    for (lv_obj_t *o = obj; o; o = lv_obj_get_parent(o))
        if (lv_obj_has_flag(o, LV_OBJ_FLAG_HIDDEN)) return false;
    return obj != nullptr;
}

// What lies on the screen beside the screens' own objects: pop-ups, not the
// device list and not the drop-down lists a page makes there when first
// shown.
uint32_t popups_on(lv_obj_t *scr)
{
    uint32_t n = 0;
    for (uint32_t i = 0; i < lv_obj_get_child_cnt(scr); ++i) {
        lv_obj_t *o = lv_obj_get_child(scr, static_cast<int32_t>(i));
        if (!lv_obj_check_type(o, &lv_dropdownlist_class) && o != discover_dialog_popup()) ++n;
    }
    return n;
}

// The screens as start-up lays them out, with the navigation bar, the
// overview at its first strip and no console.
class CloserTest : public PageTest {
public:
    bool instant = false; // taps press and release in one input read

protected:
    void SetUp() override
    {
        PageTest::SetUp();
        link_online = false;
        ui_current_layer = 0;
        lock_dialog_hide();
        app_navbar_enabled = true;
        root = app_screens_create(scr);
        surface_goto_strip(0);
        settle();
    }
    void TearDown() override
    {
        if (lv_obj_t *list = discover_dialog_popup()) lv_obj_del(list);
        lock_dialog_hide();
        view_close_popups();
        app_navbar_enabled = false;
        app_navbar = nullptr;
        app_root = nullptr;
        PageTest::TearDown();
    }

public:
    // A user's tap at p: held over a few timer runs, or instant.
    void tap(lv_point_t p)
    {
        touch(p.x, p.y, true);
        if (!instant) {
            for (int i = 0; i < 3; ++i) {
                lv_tick_inc(20);
                lv_timer_handler();
                touch(p.x, p.y, true);
            }
        }
        touch(p.x, p.y, false);
    }
    void tap(lv_obj_t *obj)
    {
        ASSERT_NE(obj, nullptr);
        refresh();
        lv_area_t a;
        lv_obj_get_coords(obj, &a);
        tap(centre_of(a));
    }
    static void key(uint16_t code) { surface_key_event(code); }
    // The SELECT key of the second strip of the panel's layer.
    static void select_second_strip() { key(static_cast<uint16_t>(panel_map().row_first[0] + 1)); }
    static void lock() { lock_dialog_show(true); }
};

// ---------------------------------------------------------------- picker

struct picker_way_t {
    const char *name;
    std::function<void(CloserTest &)> go;
};

class PickerClosers : public CloserTest, public ::testing::WithParamInterface<std::tuple<picker_way_t, bool>> {};

// Editor header parts the picker lies over.
lv_obj_t *close_box() { return edit_cont_state ? edit_cont_state->close_box : nullptr; }
lv_obj_t *second_bank() { return edit_cont_state && edit_cont_state->bank_count > 1 ? edit_cont_state->banks[1] : nullptr; }
lv_obj_t *device_list_icon() { return app_navbar ? lv_obj_get_parent(navbar_state(app_navbar)->online) : nullptr; }

std::vector<uint16_t> colours()
{
    std::vector<uint16_t> out;
    for (int pos = 0; pos < 64; ++pos)
        if (chcolor_param_id(pos) != pdesc_invalid_id()) out.push_back(param_get(chcolor_param_id(pos)));
    return out;
}

const picker_way_t k_picker_ways[] = {
    {"a layer key", [](CloserTest &) { CloserTest::key(panel_map().key_layer_first + 1); }},
    {"the SETTINGS key", [](CloserTest &) { CloserTest::key(panel_map().key_settings); }},
    {"the PLAYER key", [](CloserTest &) { CloserTest::key(panel_map().key_player); }},
    {"another strip's SELECT key", [](CloserTest &) { CloserTest::select_second_strip(); }},
    {"the lock", [](CloserTest &) { CloserTest::lock(); }},
    // Under the picker: the tap lands on its dimmed panel.
    {"the editor's close box", [](CloserTest &t) { t.tap(close_box()); }},
    {"a bank tab", [](CloserTest &t) { t.tap(second_bank()); }},
    {"the device list's icon", [](CloserTest &t) { t.tap(device_list_icon()); }},
};

} // namespace

TEST_P(PickerClosers, ThePickerClosesAndATapWhereItWasRecoloursNothing)
{
    const picker_way_t &way = std::get<0>(GetParam());
    instant = std::get<1>(GetParam());
    surface_goto_strip_edit(STRIP_INPUT, 0);
    settle();
    ASSERT_NE(edit_input_state, nullptr);
    const uint32_t on_screen = popups_on(scr);
    click(edit_input_state->name_btn);
    settle();
    ASSERT_NE(chcolor_popup_panel(), nullptr);
    // A cell whose colour strip 1 does not have yet.
    const uint16_t id = chcolor_param_id(strip_position(STRIP_INPUT, 0));
    const int cell = param_get(id) == 5 ? 5 : 4;
    lv_area_t a;
    lv_obj_get_coords(chcolor_popup_cell(cell), &a);
    const lv_point_t where = centre_of(a);
    const std::vector<uint16_t> before = colours();

    way.go(*this);
    lv_timer_handler(); // the toolkit's next look, in the same moment
    EXPECT_EQ(chcolor_popup_panel(), nullptr);
    EXPECT_EQ(popups_on(scr), on_screen) << "the picker is still on the screen";
    if (lv_obj_t *list = discover_dialog_popup()) lv_obj_del(list);
    lock_dialog_hide();
    settle();
    tap(where);
    settle();
    EXPECT_EQ(colours(), before) << "a strip was recoloured";
}

INSTANTIATE_TEST_SUITE_P(Ways, PickerClosers, ::testing::Combine(::testing::ValuesIn(k_picker_ways), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<PickerClosers::ParamType> &i) {
                             std::string name = std::get<0>(i.param).name;
                             for (char &c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name + (std::get<1>(i.param) ? "_instant" : "_held");
                         });

// ---------------------------------------------------------------- list

namespace {

struct list_way_t {
    const char *name;
    std::function<void(CloserTest &)> go;
};

class ListClosers : public CloserTest, public ::testing::WithParamInterface<std::tuple<list_way_t, bool>> {};

lv_obj_t *tab(int32_t i)
{
    return brief_cont_state && i >= 0 && static_cast<uint32_t>(i) < brief_cont_state->tab_count ? brief_cont_state->tabs[i]
                                                                                                : nullptr;
}

// A point of the player page that neither the source list nor its dropdown
// covers.
lv_point_t beside_the_list()
{
    lv_obj_t *list = lv_dropdown_get_list(player_state->dropdown);
    const lv_area_t &page = player_state->root->coords;
    const lv_point_t candidates[] = {{static_cast<lv_coord_t>(page.x1 + 8), static_cast<lv_coord_t>(page.y2 - 8)},
                                     {static_cast<lv_coord_t>(page.x2 - 8), static_cast<lv_coord_t>(page.y2 - 8)}};
    for (const lv_point_t &p : candidates)
        if (!_lv_area_is_point_on(&list->coords, &p, 0) && !_lv_area_is_point_on(&player_state->dropdown->coords, &p, 0))
            return p;
    return candidates[0];
}

const list_way_t k_list_ways[] = {
    {"a layer tab", [](CloserTest &t) { t.tap(tab(0)); }},
    {"the FADER tab", [](CloserTest &t) { t.tap(tab(brief_cont_tab(BRIEF_TAB_FADER))); }},
    {"the SYSTEM tab", [](CloserTest &t) { t.tap(tab(brief_cont_tab(BRIEF_TAB_SYSTEM))); }},
    {"a layer key", [](CloserTest &) { CloserTest::key(panel_map().key_layer_first + 1); }},
    {"the SETTINGS key", [](CloserTest &) { CloserTest::key(panel_map().key_settings); }},
    {"the PLAYER key", [](CloserTest &) { CloserTest::key(panel_map().key_player); }},
    {"a strip's SELECT key", [](CloserTest &) { CloserTest::select_second_strip(); }},
    {"the lock", [](CloserTest &) { CloserTest::lock(); }},
    {"the link icon (home, then the device list)", [](CloserTest &t) { t.tap(brief_cont_state->link_box); }},
    {"the device list's icon", [](CloserTest &t) { t.tap(device_list_icon()); }},
    {"a tap beside it", [](CloserTest &t) { t.tap(beside_the_list()); }},
};

} // namespace

TEST_P(ListClosers, TheListClosesAndATapWhereItWasPicksNothing)
{
    const list_way_t &way = std::get<0>(GetParam());
    instant = std::get<1>(GetParam());
    click(tab(brief_cont_tab(BRIEF_TAB_MEDIA)));
    settle();
    ASSERT_NE(player_state, nullptr);
    lv_obj_t *dd = player_state->dropdown;
    click(dd);
    settle();
    ASSERT_TRUE(lv_dropdown_is_open(dd));
    lv_obj_t *list = lv_dropdown_get_list(dd);
    ASSERT_TRUE(drawn(list));
    const uint16_t count = lv_dropdown_get_option_cnt(dd);
    ASSERT_GT(count, 1u);
    const lv_area_t a = list->coords;
    const lv_coord_t row = static_cast<lv_coord_t>(lv_area_get_height(&a) / count);

    way.go(*this);
    lv_timer_handler(); // the toolkit's next look, in the same moment
    EXPECT_FALSE(lv_dropdown_is_open(dd));
    EXPECT_FALSE(drawn(list)) << "the list is still drawn";
    if (lv_obj_t *popup = discover_dialog_popup()) lv_obj_del(popup);
    lock_dialog_hide();
    settle();
    EXPECT_FALSE(drawn(list)) << "the list is drawn again once the screen is uncovered";
    // Where the option after the one now chosen was.
    const uint16_t chosen = lv_dropdown_get_selected(dd);
    tap(lv_point_t{static_cast<lv_coord_t>((a.x1 + a.x2) / 2),
                   static_cast<lv_coord_t>(a.y1 + row * ((chosen + 1) % count) + row / 2)});
    settle();
    EXPECT_EQ(lv_dropdown_get_selected(dd), chosen) << "a tap picked from the list";
}

INSTANTIATE_TEST_SUITE_P(Ways, ListClosers, ::testing::Combine(::testing::ValuesIn(k_list_ways), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<ListClosers::ParamType> &i) {
                             std::string name = std::get<0>(i.param).name;
                             for (char &c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name + (std::get<1>(i.param) ? "_instant" : "_held");
                         });
