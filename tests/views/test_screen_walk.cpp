// One walk over every screen of the edition, as start-up lays them out (with
// and without the navigation bar) and each editor alone in the window, with
// the console's default names, the longest Latin and Chinese names and a
// name holding a line feed. On each screen: every control that takes a press
// answers a touch over its whole area, no control is cut by what holds it
// (a list that scrolls it into view aside), and every label shows its whole
// text on its lines (the screenshots' check: not cut, not dotted, no boxed
// letters).
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <functional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "views/screens.h"
#include "views/dialogs/lock_dialog.h"
#include "views/dialogs/model_notice.h"
#include "views/dialogs/phones_popup.h"
#include "views/editors/edit_dca.h"
#include "views/editors/edit_input.h"
#include "views/editors/edit_pages.h"
#include "views/mixing/mixing.h"
#include "views/mixing/player.h"
#include "views/setup/set_sys.h"
#include "views/setup/setting.h"
#include "widgets/button.h"
#include "widgets/chcard.h"
#include "widgets/chselect.h"
#include "widgets/chstrip.h"
#include "widgets/compactstrip.h"
#include "widgets/fader.h"
#include "widgets/listbox.h"
#include "widgets/matrix.h"
#include "widgets/pan.h"
#include "widgets/sendpanel.h"
#include "widgets/titlepanel.h"
#include "widgets/valuebox.h"
#include "screenshots/shots_check.h"
#include "page_fixture.h"
#include "protocol/strip.h"
#include "surface/surface.h"

namespace {

// The longest names the console keeps: 31 bytes of the widest Latin letter,
// 10 ideographs of the UI font (30 bytes), and a name with a line break.
const char k_latin[] = "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW";
const char k_chinese[] = "\xE9\xBC\x93\xE7\xBB\x84\xE5\xB7\xA6\xE5\xA3\xB0\xE9\x81\x93\xE4\xB8\xBB\xE5\x94\xB1\xE5\x90\x89"
                         "\xE4\xBB\x96\xE8\xB4\x9D";
const char k_line_feed[] = "Kick\nDrum";
static_assert(sizeof k_latin - 1 == 31 && sizeof k_chinese - 1 == 30);

struct walk_case_t {
    const char *what;
    bool navbar;
    bool editors_alone; // each editor alone in the window, not in its frame
    const char *name;   // null: the console's defaults
};

void PrintTo(const walk_case_t &c, std::ostream *os) { *os << c.what; }

std::string quoted(const char *text)
{
    std::string s = "\"";
    for (const char *p = text; *p && s.size() < 50; ++p) s += *p == '\n' ? std::string("\\n") : std::string(1, *p);
    return s + "\"";
}

std::string area_text(const lv_area_t &a)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%dx%d at (%d,%d)", lv_area_get_width(&a), lv_area_get_height(&a), a.x1, a.y1);
    return buf;
}

const char *class_name(const lv_obj_t *o)
{
    static const struct {
        const lv_obj_class_t *cls;
        const char *name;
    } k_classes[] = {
        {&button_class, "button"},
        {&flatbutton_class, "flatbutton"},
        {&chcard_class, "chcard"},
        {&chselect_class, "chselect"},
        {&chstrip_class, "chstrip"},
        {&compactstrip_class, "compactstrip"},
        {&fader_class, "fader"},
        {&listbox_class, "listbox"},
        {&matrix_class, "matrix"},
        {&pan_class, "pan"},
        {&sendpanel_class, "sendpanel"},
        {&titlepanel_class, "titlepanel"},
        {&valuebox_class, "valuebox"},
        {&lv_btn_class, "lv_btn"},
        {&lv_slider_class, "lv_slider"},
        {&lv_dropdown_class, "lv_dropdown"},
        {&lv_switch_class, "lv_switch"},
        {&lv_checkbox_class, "lv_checkbox"},
        {&lv_list_btn_class, "lv_list_btn"},
        {&lv_label_class, "lv_label"},
        {&lv_img_class, "lv_img"},
        {&lv_obj_class, "lv_obj"},
    };
    for (const auto &c : k_classes)
        if (o->class_p == c.cls) return c.name;
    return "widget";
}

// The first text in the object's tree, to name it by.
const char *text_in(lv_obj_t *o)
{
    if (lv_obj_check_type(o, &lv_label_class)) return lv_label_get_text(o);
    for (uint32_t i = 0; i < lv_obj_get_child_cnt(o); ++i)
        if (const char *t = text_in(lv_obj_get_child(o, static_cast<int32_t>(i))); t && *t) return t;
    return "";
}

std::string describe(lv_obj_t *o) { return std::string(class_name(o)) + " " + quoted(text_in(o)) + " " + area_text(o->coords); }

bool inside(const lv_obj_t *o, const lv_obj_t *ancestor)
{
    for (; o; o = lv_obj_get_parent(o))
        if (o == ancestor) return true;
    return false;
}

bool shown(lv_obj_t *o)
{
    for (; o; o = lv_obj_get_parent(o))
        if (lv_obj_has_flag(o, LV_OBJ_FLAG_HIDDEN)) return false;
    return true;
}

// The object a touch at p reaches, as the input device looks for it: the
// system layer, the top layer, then the screen; the topmost object that
// takes touches.
lv_obj_t *touched(lv_obj_t *o, const lv_point_t &p)
{
    if (lv_obj_has_flag(o, LV_OBJ_FLAG_HIDDEN)) return nullptr;
    lv_area_t a;
    lv_obj_get_click_area(o, &a);
    const bool on = _lv_area_is_point_on(&a, &p, 0);
    if (on || lv_obj_has_flag(o, LV_OBJ_FLAG_OVERFLOW_VISIBLE))
        for (int32_t k = static_cast<int32_t>(lv_obj_get_child_cnt(o)) - 1; k >= 0; --k)
            if (lv_obj_t *f = touched(lv_obj_get_child(o, k), p)) return f;
    const bool takes = lv_obj_has_flag(o, LV_OBJ_FLAG_CLICKABLE) && !lv_obj_has_state(o, LV_STATE_DISABLED);
    return on && takes && lv_obj_hit_test(o, &p) ? o : nullptr;
}

lv_obj_t *touched(const lv_point_t &p)
{
    for (lv_obj_t *layer : {lv_layer_sys(), lv_layer_top(), lv_scr_act()})
        if (lv_obj_t *f = touched(layer, p)) return f;
    return nullptr;
}

// Takes a press: clickable and enabled, with handlers of a press's events
// or of a widget class (a plain clickable container, a label or a picture
// does not).
bool takes_press(lv_obj_t *o)
{
    if (!lv_obj_has_flag(o, LV_OBJ_FLAG_CLICKABLE) || lv_obj_has_state(o, LV_STATE_DISABLED)) return false;
    for (uint32_t i = 0; o->spec_attr && i < o->spec_attr->event_dsc_cnt; ++i)
        if (o->spec_attr->event_dsc[i]->filter <= LV_EVENT_RELEASED) return true; // a press's events, or all
    for (const lv_obj_class_t *c : {&lv_obj_class, &lv_label_class, &lv_img_class, &lv_bar_class, &lv_line_class})
        if (o->class_p == c) return false;
    return true;
}

// Points a finger may land on: the corners inset 2 px, and the centre.
std::vector<lv_point_t> probes(const lv_area_t &a)
{
    const auto x1 = static_cast<lv_coord_t>(a.x1 + 2), x2 = static_cast<lv_coord_t>(a.x2 - 2);
    const auto y1 = static_cast<lv_coord_t>(a.y1 + 2), y2 = static_cast<lv_coord_t>(a.y2 - 2);
    return {{static_cast<lv_coord_t>((a.x1 + a.x2) / 2), static_cast<lv_coord_t>((a.y1 + a.y2) / 2)},
            {x1, y1},
            {x2, y1},
            {x1, y2},
            {x2, y2}};
}

// What is wrong with one control: cut by what holds it, or a point of it
// where a touch reaches something else. front: the controls of an open
// dialog; the screen behind it is not in reach.
void check_control(lv_obj_t *o, const std::vector<lv_obj_t *> &front, std::vector<std::string> &out)
{
    const lv_area_t &a = o->coords;
    if (lv_area_get_width(&a) < 6 || lv_area_get_height(&a) < 6) return;
    for (lv_obj_t *p = lv_obj_get_parent(o); p; p = lv_obj_get_parent(p)) {
        if (_lv_area_is_in(&a, &p->coords, 0) || lv_obj_has_flag(p, LV_OBJ_FLAG_OVERFLOW_VISIBLE)) continue;
        if (shots_is_list(p)) return; // scrolled into view when wanted
        out.push_back(describe(o) + ": cut by " + describe(p));
        return;
    }
    static const lv_area_t k_window = {0, 0, 1279, 799};
    if (!_lv_area_is_in(&a, &k_window, 0)) {
        out.push_back(describe(o) + ": outside the window");
        return;
    }
    if (!front.empty() && std::none_of(front.begin(), front.end(), [&](lv_obj_t *f) { return inside(o, f); })) return;
    for (const lv_point_t &p : probes(a)) {
        lv_obj_t *f = touched(p);
        if (f && inside(f, o)) continue;
        char at[32];
        std::snprintf(at, sizeof at, " (%d,%d)", p.x, p.y);
        out.push_back(describe(o) + ": a touch at" + at + " reaches " + (f ? describe(f) : std::string("nothing")));
        return;
    }
}

void check_controls(lv_obj_t *o, const std::vector<lv_obj_t *> &front, std::vector<std::string> &out)
{
    if (lv_obj_has_flag(o, LV_OBJ_FLAG_HIDDEN)) return;
    if (takes_press(o)) check_control(o, front, out);
    for (uint32_t i = 0; i < lv_obj_get_child_cnt(o); ++i)
        check_controls(lv_obj_get_child(o, static_cast<int32_t>(i)), front, out);
}

// A label that shows a name draws it on one line, however long the name or
// whatever it holds (a line feed): a name scrolls in its box.
void check_one_line(lv_obj_t *o, const char *name, std::vector<std::string> &out)
{
    if (lv_obj_has_flag(o, LV_OBJ_FLAG_HIDDEN)) return;
    const std::string start(name, 4); // the first letters, which show in any form of the name
    if (lv_obj_check_type(o, &lv_label_class) && std::strstr(lv_label_get_text(o), start.c_str())) {
        const lv_font_t *font = lv_obj_get_style_text_font(o, LV_PART_MAIN);
        const auto mode = lv_label_get_long_mode(o);
        const bool expand = mode == LV_LABEL_LONG_SCROLL || mode == LV_LABEL_LONG_SCROLL_CIRCULAR ||
                            lv_obj_get_style_width(o, LV_PART_MAIN) == LV_SIZE_CONTENT;
        lv_point_t size;
        lv_txt_get_size(&size, lv_label_get_text(o), font, lv_obj_get_style_text_letter_space(o, LV_PART_MAIN),
                        lv_obj_get_style_text_line_space(o, LV_PART_MAIN), expand ? LV_COORD_MAX : lv_obj_get_content_width(o),
                        expand ? LV_TEXT_FLAG_EXPAND : LV_TEXT_FLAG_NONE);
        if (size.y > lv_font_get_line_height(font))
            out.push_back("label " + quoted(lv_label_get_text(o)) + " " + area_text(o->coords) + ": draws a name on " +
                          std::to_string(size.y / lv_font_get_line_height(font)) + " lines");
    }
    for (uint32_t i = 0; i < lv_obj_get_child_cnt(o); ++i)
        check_one_line(lv_obj_get_child(o, static_cast<int32_t>(i)), name, out);
}

void all_objects(lv_obj_t *o, std::set<lv_obj_t *> &seen)
{
    if (lv_obj_has_flag(o, LV_OBJ_FLAG_HIDDEN)) return;
    seen.insert(o);
    for (uint32_t i = 0; i < lv_obj_get_child_cnt(o); ++i) all_objects(lv_obj_get_child(o, static_cast<int32_t>(i)), seen);
}

// Every shown object.
std::set<lv_obj_t *> every_object()
{
    std::set<lv_obj_t *> seen;
    for (lv_obj_t *layer : {lv_layer_sys(), lv_layer_top(), lv_scr_act()}) all_objects(layer, seen);
    return seen;
}

// The shown objects not shown before: the roots of what a dialog added.
void new_roots(lv_obj_t *o, const std::set<lv_obj_t *> &before, std::vector<lv_obj_t *> &out)
{
    if (lv_obj_has_flag(o, LV_OBJ_FLAG_HIDDEN)) return;
    if (!before.count(o)) {
        out.push_back(o);
        return;
    }
    for (uint32_t i = 0; i < lv_obj_get_child_cnt(o); ++i) new_roots(lv_obj_get_child(o, static_cast<int32_t>(i)), before, out);
}

class ScreenWalk : public PageTest, public ::testing::WithParamInterface<walk_case_t> {
protected:
    std::string screen;
    std::vector<std::string> faults;
    int screens = 0;

    void SetUp() override
    {
        PageTest::SetUp();
        link_online = false;
        ui_current_layer = 0;
        std::vector<uint16_t> image(static_cast<size_t>(param_count()));
        preset_build_defaults(image.data(), param_count());
        for (int id = 0; id < param_count(); ++id) param_set_local(static_cast<uint16_t>(id), image[static_cast<size_t>(id)]);
        if (const char *name = GetParam().name) {
            for (int pos = 0; pos < PARAM_STRIP_NAMES; ++pos) {
                int type = 0, index = 0;
                if (strip_at_position(pos, &type, &index)) param_store_strip_name(pos, name, std::strlen(name));
            }
            for (int n = 1; n <= PARAM_SCENES; ++n) param_store_scene_name(n, name, std::strlen(name));
        }
        app_navbar_enabled = GetParam().navbar;
    }
    void TearDown() override
    {
        close_dialogs();
        app_navbar_enabled = false;
        app_navbar = nullptr;
        app_root = nullptr;
        PageTest::TearDown();
    }

    // A user's tap on obj where a touch reaches it; a control no touch
    // reaches (a fault the walk reports) gets the tap's events instead,
    // so that the walk goes on to what it opens.
    void press(lv_obj_t *obj)
    {
        if (!obj) return;
        settle();
        for (const lv_point_t &p : probes(obj->coords))
            if (lv_obj_t *f = touched(p); f && inside(f, obj)) {
                touch(p.x, p.y, true);
                touch(p.x, p.y, false);
                settle();
                return;
            }
        lv_event_send(obj, LV_EVENT_SHORT_CLICKED, nullptr);
        lv_event_send(obj, LV_EVENT_CLICKED, nullptr);
        settle();
    }
    // Checks what is shown now as the screen called what; front: the roots
    // of an open dialog (empty: none).
    void check(const std::string &what, const std::vector<lv_obj_t *> &front = {})
    {
        settle();
        ++screens;
        std::vector<std::string> found;
        for (lv_obj_t *layer : {lv_scr_act(), lv_layer_top(), lv_layer_sys()}) {
            for (std::string &f : shots_faults(layer)) found.push_back(std::move(f));
            check_controls(layer, front, found);
            if (GetParam().name) check_one_line(layer, GetParam().name, found);
        }
        std::sort(found.begin(), found.end());
        found.erase(std::unique(found.begin(), found.end()), found.end());
        for (const std::string &f : found) faults.push_back(what + ": " + f);
    }
    // The step to the screen what arrived there: page shows (null: it did
    // not open).
    static void reached(const std::string &what, lv_obj_t *page) { EXPECT_TRUE(page && shown(page)) << what << ": not reached"; }
    // Does open and checks what shows as the screen what; what open adds
    // (a dialog) is in front and the rest out of reach. must_add: open
    // shows a dialog; remove: it has no way to close and goes after.
    void check_dialog(const std::string &what, const std::function<void()> &open, bool must_add = true, bool remove = false)
    {
        settle();
        const std::set<lv_obj_t *> before = every_object();
        open();
        settle();
        std::vector<lv_obj_t *> front;
        for (lv_obj_t *layer : {lv_layer_sys(), lv_layer_top(), lv_scr_act()}) new_roots(layer, before, front);
        EXPECT_TRUE(!must_add || !front.empty()) << what << " shows nothing";
        check(what, front);
        if (remove)
            for (lv_obj_t *o : front) lv_obj_del(o);
        close_dialogs();
        settle();
    }

    // ---- the screens

    void overview()
    {
        surface_goto_strip(0);
        ASSERT_NE(brief_cont_state, nullptr);
        for (int l = 0; l < strip_layer_count(); ++l) {
            press(brief_cont_state->tabs[l]);
            const std::string what = std::string("overview, layer ") + strip_layer_name(l);
            reached(what, brief_channel_state && ui_current_layer == l ? brief_channel_state->root : nullptr);
            check(what);
        }
        // A stereo pair picked: the bus-send selector names both halves.
        if (const int pair = first_pair(); pair >= 0) {
            surface_goto_strip(strip_position(STRIP_INPUT, pair));
            check("overview, stereo pair picked");
        }
        press(brief_cont_state->tabs[brief_cont_tab(BRIEF_TAB_FADER)]);
        ASSERT_NE(brief_fader_state, nullptr);
        reached("sends on faders", brief_fader_state->root);
        check("sends on faders, levels");
        press(brief_fader_state->toggle);
        check("sends on faders, levels turned");
        brief_fader_state_t *bf = brief_fader_state;
        for (int i = 0; i < BF_MAX_AUX; ++i)
            if (bf->aux_btns[i] && shown(bf->aux_btns[i])) {
                press(bf->aux_btns[i]);
                check("sends on faders, AUX " + std::to_string(i + 1));
            }
        for (int i = 0; i < BF_MAX_FX; ++i)
            if (bf->fx_btns[i] && shown(bf->fx_btns[i])) {
                press(bf->fx_btns[i]);
                check("sends on faders, FX " + std::to_string(i + 1));
            }
        check_dialog("phones pop-up", [] { phones_popup_show(); });
        check_dialog(
            "model notice", [] { model_notice_show(); }, true, true);
    }

    void player()
    {
        int n = 0;
        player_source_t *sources = player_sources(&n);
        for (int i = 0; i < n; ++i) {
            surface_show_media(sources[i].type);
            // No console chose a source: the user picks it from the list.
            if (player_state) {
                lv_dropdown_set_selected(player_state->dropdown, static_cast<uint16_t>(i));
                lv_event_send(player_state->dropdown, LV_EVENT_VALUE_CHANGED, nullptr);
            }
            const std::string what = std::string("player, ") + sources[i].label;
            reached(what, player_state && player_get_source() == sources[i].type ? sources[i].panel : nullptr);
            check(what);
        }
    }

    void settings()
    {
        surface_goto_strip(0);
        press(brief_cont_state->tabs[brief_cont_tab(BRIEF_TAB_SYSTEM)]);
        ASSERT_NE(setting_state, nullptr);
        for (uint32_t t = 0; t < setting_state->tab_count; ++t) {
            press(setting_state->tabs[t]);
            const std::string tab = std::string("settings, ") + text_in(setting_state->tabs[t]);
            // A screen's number differs between the numberings; its record does not.
            const view_desc_t *want = view_table[setting_state->ids[t]];
            lv_obj_t *page = nullptr;
            reached(tab, want && view_container_current(setting_state->cont, &page) == want ? page : nullptr);
            check(tab);
            if (!want || std::strcmp(want->name, "set_sys") != 0) continue;
            ASSERT_NE(set_sys_state, nullptr) << tab;
            for (int m = 0; m < SET_SYS_MENU_ITEMS; ++m) {
                set_sys_state_t *st = set_sys_state;
                const std::string item = tab + ", " + text_in(st->menu_btns[m]);
                check_dialog(
                    item, [&] { press(st->menu_btns[m]); }, false);
                for (const set_sys_subpage_t &s : st->subs)
                    if (s.close && shown(s.close)) press(s.close);
            }
            check_dialog(tab + ", password dialog", [] { passwd_dialog_show(set_sys_state->root); });
            check_dialog(tab + ", lock dialog", [] { lock_dialog_show(true); });
            check_dialog(tab + ", unlock dialog", [] { lock_dialog_show(false); });
            check_dialog(tab + ", reset dialog", [this] { reset_dialog_show(scr); });
        }
    }

    // Each page of the editor of a strip, opened by open.
    void editor(const std::string &what, int type, int index, const std::function<void(int, int)> &open)
    {
        open(type, index);
        settle();
        auto pages = [&](const char *page, lv_obj_t *button) {
            press(button);
            check(what + ", " + page);
        };
        if (type == STRIP_INPUT) {
            edit_input_state_t *st = edit_input_state;
            ASSERT_NE(st, nullptr) << what;
            static const char *const k_pages[] = {"main", "EQ", "gate", "compressor", "bank", "phantom confirmation"};
            for (int p = EDIT_INPUT_MAIN; p < EDIT_INPUT_PAGES; ++p) {
                edit_input_show_tab(st, p);
                if (p == EDIT_INPUT_BANK) press(st->fader_btn);
                check(what + ", " + k_pages[p]);
            }
            check_dialog(what + ", colour pop-up", [] { bgcolor_popup_open(); });
        } else if (type == STRIP_OUTPUT) {
            edit_output_state_t *st = edit_output_state;
            ASSERT_NE(st, nullptr) << what;
            check(what + ", main");
            pages("EQ", st->peq_panel);
            pages("compressor", st->comp_panel);
            pages("graphic EQ", st->geq_btn);
            pages("FADER", st->fader_btn);
        } else if (type == STRIP_FX) {
            edit_efx_state_t *st = edit_efx_state;
            ASSERT_NE(st, nullptr) << what;
            check(what + ", main");
            pages("types", st->types_btn);
            pages("EQ", st->peq_panel);
            pages("FADER", st->fader_btn);
        } else {
            edit_dca_state_t *st = edit_dca_state;
            ASSERT_NE(st, nullptr) << what;
            check(what + ", members");
            pages("FADER", st->fader_tab);
        }
    }

    static int first_pair()
    {
        for (int i = 0; i < strip_layout().family->inputs; ++i)
            if (strip_exists(STRIP_INPUT, i) && strip_is_stereo_left(STRIP_INPUT, i)) return i;
        return -1;
    }

    void editors(const std::function<void(int, int)> &open)
    {
        const int pair = first_pair();
        struct one_t {
            const char *what;
            int type, index;
        } const strips[] = {
            {"mono input editor", STRIP_INPUT, 0},
            {"last mono input editor", STRIP_INPUT, strip_layout().mono_inputs - 1},
            {"stereo input editor", STRIP_INPUT, pair},
            {"AUX editor", STRIP_OUTPUT, 0},
            {"main editor", STRIP_OUTPUT, strip_main_left_index()},
            {"FX 1 editor", STRIP_FX, 0},
            {"FX 2 editor", STRIP_FX, 1},
            {"DCA editor", STRIP_DCA, 0},
        };
        for (const one_t &s : strips) {
            if (s.index < 0 || !strip_exists(s.type, s.index)) continue;
            editor(s.what, s.type, s.index, open);
            if (HasFatalFailure()) return;
        }
    }
};

TEST_P(ScreenWalk, EveryControlAndNameWhole)
{
    if (GetParam().editors_alone) {
        static const view_id_t ids[] = {VIEW_EDIT_INPUT, VIEW_EDIT_EFX, VIEW_EDIT_OUTPUT, VIEW_EDIT_DCA};
        lv_obj_set_style_text_font(scr, app_font_get(20, false), 0); // as start-up sets it
        show_host(ids, 4);
        editors([this](int type, int index) { view_container_switch(cont, view_id_t(VIEW_EDIT_CONT + type), index); });
    } else {
        app_screens_create(scr);
        overview();
        player();
        settings();
        editors([](int type, int index) { surface_goto_strip_edit(type, index); });
    }
    EXPECT_GT(screens, 0);
    std::string all;
    for (const std::string &f : faults) all += "\n  " + f;
    EXPECT_TRUE(faults.empty()) << faults.size() << " faults on " << screens << " screens (" << GetParam().what << "):" << all;
}

const walk_case_t k_cases[] = {
    {"default names", false, false, nullptr},
    {"default names, navigation bar", true, false, nullptr},
    {"31-byte Latin names", false, false, k_latin},
    {"31-byte Latin names, navigation bar", true, false, k_latin},
    {"30-byte Chinese names", false, false, k_chinese},
    {"30-byte Chinese names, navigation bar", true, false, k_chinese},
    {"names with a line feed", false, false, k_line_feed},
    {"editors alone, default names", false, true, nullptr},
    {"editors alone, 31-byte Latin names", false, true, k_latin},
    {"editors alone, 30-byte Chinese names", false, true, k_chinese},
};

std::string case_name(const ::testing::TestParamInfo<walk_case_t> &info)
{
    std::string n;
    for (const char *p = info.param.what; *p; ++p)
        if (std::isalnum(static_cast<unsigned char>(*p))) n += *p;
    return n;
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenWalk, ::testing::ValuesIn(k_cases), case_name);

} // namespace
