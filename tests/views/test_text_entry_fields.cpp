// Every field that opens the text entry, on every screen start-up lays out,
// typed full with the longest text the console takes (31 of the widest Latin
// letter, ten ideographs): the box the window driver draws is one line that
// scrolls, so the caret at the end is in sight and only the text's start is
// cut; with the caret moved to the start, the start shows.
#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "views/screens.h"
#include "views/dialogs/lock_dialog.h"
#include "views/dialogs/phones_popup.h"
#include "views/mixing/mixing.h"
#include "views/setup/set_scene.h"
#include "views/setup/set_sys.h"
#include "views/setup/setting.h"
#include "shell/textentry.h"
#include "page_fixture.h"
#include "plat.h"
#include "platform/plat_tempdir.h"
#include "protocol/strip.h"
#include "surface/surface.h"
#include "windrv.h"

namespace {

const char k_latin[] = "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW";
// 鼓组左声道主唱吉他贝
const char k_chinese[] = "\xE9\xBC\x93\xE7\xBB\x84\xE5\xB7\xA6\xE5\xA3\xB0\xE9\x81\x93\xE4\xB8\xBB\xE5\x94\xB1\xE5\x90\x89"
                         "\xE4\xBB\x96\xE8\xB4\x9D";
static_assert(sizeof k_latin - 1 == 31 && sizeof k_chinese - 1 == 30);

struct entry_case_t {
    const char *what;
    const char *text;
};

void PrintTo(const entry_case_t &c, std::ostream *os) { *os << c.what; }

bool shown(lv_obj_t *o)
{
    for (; o; o = lv_obj_get_parent(o))
        if (lv_obj_has_flag(o, LV_OBJ_FLAG_HIDDEN)) return false;
    return true;
}

bool has_handler(const lv_obj_t *o, lv_event_code_t code)
{
    for (uint32_t i = 0; o->spec_attr && i < o->spec_attr->event_dsc_cnt; ++i)
        if (o->spec_attr->event_dsc[i]->filter == code) return true;
    return false;
}

// What may open the text entry: a long press on a name, a tap on a field
// (a label that takes taps).
void candidates(lv_obj_t *o, std::vector<lv_obj_t *> &out)
{
    if (lv_obj_has_flag(o, LV_OBJ_FLAG_HIDDEN)) return;
    if (has_handler(o, LV_EVENT_LONG_PRESSED) ||
        (lv_obj_check_type(o, &lv_label_class) && (has_handler(o, LV_EVENT_SHORT_CLICKED) || has_handler(o, LV_EVENT_CLICKED))))
        out.push_back(o);
    for (uint32_t i = 0; i < lv_obj_get_child_cnt(o); ++i) candidates(lv_obj_get_child(o, static_cast<int32_t>(i)), out);
}

void shown_labels(lv_obj_t *o, std::vector<lv_obj_t *> &out)
{
    if (lv_obj_has_flag(o, LV_OBJ_FLAG_HIDDEN)) return;
    if (lv_obj_check_type(o, &lv_label_class)) out.push_back(o);
    for (uint32_t i = 0; i < lv_obj_get_child_cnt(o); ++i) shown_labels(lv_obj_get_child(o, static_cast<int32_t>(i)), out);
}

std::string area_text(const lv_area_t &a)
{
    return std::to_string(lv_area_get_width(&a)) + "x" + std::to_string(lv_area_get_height(&a)) + " at (" + std::to_string(a.x1) +
           "," + std::to_string(a.y1) + ")";
}

class TextEntryFields : public PageTest, public ::testing::WithParamInterface<entry_case_t> {
protected:
    std::vector<std::string> faults;
    int fields = 0;
    plat_tempdir dir; // a settings file a field might write

    void SetUp() override
    {
        PageTest::SetUp();
        link_online = false;
        ui_current_layer = 0;
        std::vector<uint16_t> image(static_cast<size_t>(param_count()));
        preset_build_defaults(image.data(), param_count());
        for (int id = 0; id < param_count(); ++id) param_set_local(static_cast<uint16_t>(id), image[static_cast<size_t>(id)]);
        const char *name = GetParam().text;
        for (int pos = 0; pos < PARAM_STRIP_NAMES; ++pos) {
            int type = 0, index = 0;
            if (strip_at_position(pos, &type, &index)) param_store_strip_name(pos, name, std::strlen(name));
        }
        for (int n = 1; n <= PARAM_SCENES; ++n) param_store_scene_name(n, name, std::strlen(name));
        windrv_edit_set_font(app_font_get(20, false)); // as start-up sets it
        plat_ini_set_path(dir.file("nativecfg.ini").c_str());
    }
    void TearDown() override
    {
        textentry_cancel();
        windrv_edit_sync();
        close_dialogs();
        windrv_edit_set_font(nullptr);
        plat_ini_set_path(nullptr);
        app_root = nullptr;
        PageTest::TearDown();
    }

    void tap(lv_obj_t *obj)
    {
        if (!obj) return;
        settle();
        click(obj);
        settle();
    }
    // What is wrong with the box as drawn now: the caret bar out of sight,
    // the text cut at its end (caret at the end) or at its start (caret at
    // the start), or more than one line.
    std::string box_fault(bool caret_at_end)
    {
        windrv_edit_sync();
        refresh();
        std::vector<lv_obj_t *> labels;
        shown_labels(lv_layer_sys(), labels);
        if (labels.size() != 1) return std::to_string(labels.size()) + " labels on the system layer";
        lv_obj_t *label = labels[0];
        const std::string text = lv_label_get_text(label);
        const size_t bar = text.find('|');
        if (bar == std::string::npos) return "no caret in \"" + text + "\"";
        // What the box shows of it: its ancestors' content areas, as drawing clips it.
        lv_area_t visible = {0, 0, 1279, 799};
        for (lv_obj_t *p = lv_obj_get_parent(label); p && lv_obj_get_parent(p); p = lv_obj_get_parent(p)) {
            lv_area_t c;
            lv_obj_get_content_coords(p, &c);
            if (!_lv_area_intersect(&visible, &visible, &c)) return "the box shows nothing";
        }
        const lv_font_t *font = lv_obj_get_style_text_font(label, LV_PART_MAIN);
        lv_area_t at;
        lv_obj_get_content_coords(label, &at);
        auto x = [&](size_t bytes) {
            return static_cast<lv_coord_t>(
                at.x1 + lv_txt_get_width(text.c_str(), static_cast<uint32_t>(bytes), font, 0, LV_TEXT_FLAG_NONE));
        };
        const lv_coord_t bar_x1 = x(bar), bar_x2 = static_cast<lv_coord_t>(x(bar + 1) - 1),
                         end = static_cast<lv_coord_t>(x(text.size()) - 1);
        const std::string where = " (text " + std::to_string(at.x1) + ".." + std::to_string(end) + ", shown " +
                                  std::to_string(visible.x1) + ".." + std::to_string(visible.x2) + ")";
        if (bar_x1 < visible.x1 || bar_x2 > visible.x2)
            return "the caret at " + std::to_string(bar_x1) + ".." + std::to_string(bar_x2) + " is out of sight" + where;
        if (caret_at_end && end > visible.x2) return "the text's end is cut" + where;
        if (!caret_at_end && at.x1 < visible.x1) return "the text's start is cut" + where;
        if (lv_obj_get_height(label) > lv_font_get_line_height(font)) return "the text takes more than one line";
        // The bar is drawn: dark pixels in its column inside the box.
        for (lv_coord_t py = visible.y1; py <= visible.y2; ++py)
            for (lv_coord_t px_ = bar_x1; px_ <= bar_x2; ++px_)
                if (lv_color_brightness(px(px_, py)) < 96) return "";
        return "the caret is not drawn" + where;
    }

    // Types the longest text into the field the entry is open for, and
    // checks the box with the caret at the end and at the start.
    void check_entry(const std::string &field)
    {
        ++fields;
        const char *text = GetParam().text;
        plat_edit_input_key(LV_KEY_BACKSPACE, false); // all is selected: emptied
        plat_edit_input_text(text);
        char typed[64];
        plat_edit_get_text(typed, sizeof typed);
        EXPECT_STREQ(typed, text) << field;
        if (std::string f = box_fault(true); !f.empty()) faults.push_back(field + ", caret at the end: " + f);
        plat_edit_input_key(LV_KEY_HOME, false);
        if (std::string f = box_fault(false); !f.empty()) faults.push_back(field + ", caret at the start: " + f);
        textentry_cancel();
        windrv_edit_sync();
    }

    // Every shown object.
    static std::set<lv_obj_t *> every_object()
    {
        std::set<lv_obj_t *> seen;
        std::function<void(lv_obj_t *)> walk = [&](lv_obj_t *o) {
            if (lv_obj_has_flag(o, LV_OBJ_FLAG_HIDDEN)) return;
            seen.insert(o);
            for (uint32_t i = 0; i < lv_obj_get_child_cnt(o); ++i) walk(lv_obj_get_child(o, static_cast<int32_t>(i)));
        };
        for (lv_obj_t *layer : {lv_scr_act(), lv_layer_top()}) walk(layer);
        return seen;
    }

    // Opens every field of the screen go shows and checks it; what is not
    // a field may open something else (a long press on a strip opens its
    // editor), and the screen is then shown again. expect_field: the screen
    // has at least one.
    void scan(const std::string &screen, const std::function<void()> &go, bool expect_field)
    {
        int here = 0;
        for (size_t next = 0;;) {
            close_dialogs();
            go();
            settle();
            std::vector<lv_obj_t *> found;
            for (lv_obj_t *layer : {lv_scr_act(), lv_layer_top()}) candidates(layer, found);
            const std::set<lv_obj_t *> before = every_object();
            bool changed = false;
            for (; next < found.size() && !changed; ++next) {
                lv_obj_t *o = found[next];
                const std::string field = screen + ", field " + area_text(o->coords);
                for (lv_event_code_t code : {LV_EVENT_LONG_PRESSED, LV_EVENT_SHORT_CLICKED, LV_EVENT_CLICKED}) {
                    if (!has_handler(o, code)) continue;
                    lv_event_send(o, code, nullptr);
                    if (!textentry_is_open()) continue;
                    ++here;
                    EXPECT_TRUE(plat_edit_visible()) << field;
                    check_entry(field);
                    break;
                }
                settle();
                changed = every_object() != before;
            }
            if (next >= found.size()) break;
        }
        EXPECT_TRUE(here > 0 || !expect_field) << screen << ": no field opens the text entry";
    }

    void overview()
    {
        for (int l = 0; l < strip_layer_count(); ++l)
            scan(
                std::string("overview, layer ") + strip_layer_name(l),
                [this, l] {
                    surface_goto_strip(0);
                    tap(brief_cont_state->tabs[l]);
                },
                true);
    }

    // The settings frame on its tab t.
    void settings_tab(uint32_t t)
    {
        surface_goto_strip(0);
        tap(brief_cont_state->tabs[brief_cont_tab(BRIEF_TAB_SYSTEM)]);
        ASSERT_NE(setting_state, nullptr);
        tap(setting_state->tabs[t]);
    }

    void settings()
    {
        settings_tab(0);
        ASSERT_NE(setting_state, nullptr);
        for (uint32_t t = 0; t < setting_state->tab_count; ++t) {
            settings_tab(t);
            const std::string tab = std::string("settings tab ") + std::to_string(t + 1);
            if (setting_state->ids[t] == view_id_by_name("set_scene") && set_scene_state) {
                set_scene_state_t *st = set_scene_state;
                tap(st->slots[0]);
                tap(st->rename);
                EXPECT_TRUE(textentry_is_open()) << tab << ": the scene's rename opens no text entry";
                if (textentry_is_open()) check_entry(tab + ", scene name");
                continue;
            }
            if (setting_state->ids[t] != view_id_by_name("set_sys") || !set_sys_state) continue;
            for (int m = 0; m < SET_SYS_MENU_ITEMS; ++m)
                scan(
                    tab + ", menu item " + std::to_string(m + 1),
                    [this, t, m] {
                        settings_tab(t);
                        for (const set_sys_subpage_t &s : set_sys_state->subs)
                            if (s.close && shown(s.close)) tap(s.close);
                        tap(set_sys_state->menu_btns[m]);
                    },
                    false);
            scan(
                tab + ", password dialog",
                [this, t] {
                    settings_tab(t);
                    passwd_dialog_show(set_sys_state->root);
                },
                true);
            scan(
                tab + ", lock dialog",
                [this, t] {
                    settings_tab(t);
                    lock_dialog_show(true);
                },
                true);
        }
    }

    void editors()
    {
        const struct {
            const char *what;
            int type, index;
        } strips[] = {
            {"input editor", STRIP_INPUT, 0},
            {"AUX editor", STRIP_OUTPUT, 0},
            {"main editor", STRIP_OUTPUT, strip_main_left_index()},
            {"FX editor", STRIP_FX, 0},
            {"DCA editor", STRIP_DCA, 0},
        };
        for (const auto &s : strips)
            if (strip_exists(s.type, s.index))
                scan(
                    s.what, [&s] { surface_goto_strip_edit(s.type, s.index); }, true);
    }
};

TEST_P(TextEntryFields, CaretInSightAndTextCutOnlyAtItsStart)
{
    app_screens_create(scr);
    overview();
    settings();
    editors();
    std::string all;
    for (const std::string &f : faults) all += "\n  " + f;
    EXPECT_TRUE(faults.empty()) << faults.size() << " faults in " << fields << " fields (" << GetParam().what << "):" << all;
}

const entry_case_t k_cases[] = {
    {"31-byte Latin text", k_latin},
    {"30-byte Chinese text", k_chinese},
};

INSTANTIATE_TEST_SUITE_P(Longest, TextEntryFields, ::testing::ValuesIn(k_cases),
                         [](const ::testing::TestParamInfo<entry_case_t> &info) {
                             return info.index == 0 ? "Latin" : "Chinese";
                         });

} // namespace
