// One channel editor shown alone in the root view host, on the headless
// display, linked over UDP on 127.0.0.1 to the console simulator, with the
// console's default image in the store. What a user does is checked as the
// set frame the console receives; what the console pushes as what the
// page then shows.
#pragma once

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "base/fonts.h"
#include "base/ui.h"
#include "widgets/button.h"
#include "widgets/navbar.h"
#include "protocol/edition.h"
#include "protocol/param_store.h"
#include "plat.h"
#include "protocol/proto.h"
#include "shell/textentry.h"
#include "widgets/valuebox.h"
#include "surface/surface.h"
#include "views_fixture.h"

// In the open text entry: clears the text, types text and confirms.
inline void retype_and_confirm(const char *text)
{
    plat_edit_input_key(LV_KEY_END, false);
    for (int i = 0; i < 40; ++i) plat_edit_input_key(LV_KEY_BACKSPACE, false);
    plat_edit_input_text(text);
    textentry_commit();
}

// The console has received want as the name of strip position pos and
// answered it (else the last name it got for pos).
inline ::testing::AssertionResult console_named(link_fixture &fx, int pos, const std::string &want)
{
    std::string last = "(none)";
    auto got = [&] {
        for (const sim_frame_t &f : fx.sim().frames_of(PROTO_CMD_STRIP_NAME_SET))
            if (f.bytes.size() > 4 && f.bytes[3] == pos) last.assign(f.bytes.begin() + 4, f.bytes.begin() + f.bytes[1]);
        const auto &marks = param_store.strip_name_writes;
        return last == want && !(marks.bits[pos >> 5] >> (pos & 31) & 1);
    };
    if (fx.run_until(got, 5000)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "position " << pos << " last named \"" << last << "\"";
}

// A button's label (null before it has a text).
inline lv_obj_t *button_label(lv_obj_t *button) { return button_state(button)->label; }

// obj lies wholly inside every object that holds it and a tap at each of
// its corners, 2 px in, finds it.
inline ::testing::AssertionResult whole_in_reach(lv_obj_t *obj)
{
    lv_area_t a;
    lv_obj_get_coords(obj, &a);
    for (lv_obj_t *p = lv_obj_get_parent(obj); p; p = lv_obj_get_parent(p)) {
        if (lv_obj_has_flag(p, LV_OBJ_FLAG_OVERFLOW_VISIBLE) || _lv_area_is_in(&a, &p->coords, 0)) continue;
        return ::testing::AssertionFailure()
               << "(" << a.x1 << "," << a.y1 << ")-(" << a.x2 << "," << a.y2 << ") is cut by (" << p->coords.x1 << ","
               << p->coords.y1 << ")-(" << p->coords.x2 << "," << p->coords.y2 << ")";
    }
    const lv_point_t corners[] = {{static_cast<lv_coord_t>(a.x1 + 2), static_cast<lv_coord_t>(a.y1 + 2)},
                                  {static_cast<lv_coord_t>(a.x2 - 2), static_cast<lv_coord_t>(a.y1 + 2)},
                                  {static_cast<lv_coord_t>(a.x1 + 2), static_cast<lv_coord_t>(a.y2 - 2)},
                                  {static_cast<lv_coord_t>(a.x2 - 2), static_cast<lv_coord_t>(a.y2 - 2)}};
    for (lv_point_t p : corners)
        if (lv_indev_search_obj(lv_scr_act(), &p) != obj)
            return ::testing::AssertionFailure() << "a tap at (" << p.x << "," << p.y << ") misses it";
    return ::testing::AssertionSuccess();
}

// Where an editor is shown: alone in the view tests' host, alone in the
// start-up font, or in the editor frame as start-up lays the screen out,
// with or without the navigation bar.
enum class editor_place_t { alone, alone_font, frame, frame_navbar };
constexpr editor_place_t k_editor_places[] = {editor_place_t::alone, editor_place_t::alone_font, editor_place_t::frame,
                                              editor_place_t::frame_navbar};
inline const char *place_name(editor_place_t p)
{
    switch (p) {
    case editor_place_t::alone:
        return "alone";
    case editor_place_t::alone_font:
        return "alone, start-up font";
    case editor_place_t::frame:
        return "editor frame";
    case editor_place_t::frame_navbar:
        return "editor frame, navigation bar";
    }
    return "?";
}

inline void PrintTo(editor_place_t p, std::ostream *os) { *os << place_name(p); }
inline std::string place_test_name(const ::testing::TestParamInfo<editor_place_t> &i)
{
    static const char *const names[] = {"Alone", "AloneStartUpFont", "Frame", "FrameNavbar"};
    return names[static_cast<int>(i.param)];
}

class EditorTest : public PageTest {
protected:
    std::unique_ptr<link_fixture> fx;
    view_id_t view_id = VIEW_NONE;

    // Shows the editor of view id with strip index.
    void open(view_id_t id, int32_t index)
    {
        fx = link_default_console();
        ASSERT_FALSE(HasFailure());
        ui_current_layer = 0;
        view_id = id;
        show_host(&view_id, 1);
        view_container_switch(cont, id, index);
        refresh();
        settle();
    }
    // Shows the editor of strip (type, index) in place: view id is the
    // editor's own, for place alone.
    void open_at(editor_place_t place, view_id_t id, int type, int32_t index)
    {
        if (place != editor_place_t::alone) lv_obj_set_style_text_font(scr, app_font_get(20, false), 0); // as start-up sets it
        if (place == editor_place_t::alone || place == editor_place_t::alone_font) {
            open(id, index);
            return;
        }
        fx = link_default_console();
        ASSERT_FALSE(HasFailure());
        ui_current_layer = 0;
        // As start-up builds the screen.
        root = view_host_create(scr);
        ui_style_box(root, lv_pct(100), lv_pct(100), 4, LV_OPA_COVER, 0x1209, 0, 0);
        ui_style_flex(root, LV_FLEX_FLOW_COLUMN, LV_FLEX_ALIGN_CENTER, LV_FLEX_ALIGN_CENTER, LV_FLEX_ALIGN_CENTER, 0);
        if (place == editor_place_t::frame_navbar) navbar_create(root);
        view_id = VIEW_HOME;
        cont = view_container_create(root, &view_id, 1);
        lv_obj_set_flex_grow(cont, 1);
        view_host_set_slots(root, &cont, 1);
        view_set_root(root);
        surface_goto_strip(0);
        surface_goto_strip_edit(type, index);
        refresh();
        settle();
        refresh();
    }
    void select(int32_t index)
    {
        view_container_switch(cont, view_id, index);
        refresh();
    }
    void TearDown() override
    {
        view_set_root(nullptr);
        if (root) lv_obj_del(root);
        fx.reset();
        PageTest::TearDown();
    }
    // Lets pending writes reach the console and the toolkit's timers run.
    void settle(int ms = 60)
    {
        fx->drain(ms);
        lv_tick_inc(static_cast<uint32_t>(ms));
        lv_timer_handler();
    }
    // The console has received a set frame carrying (id, value).
    bool sent(uint16_t id, uint16_t value)
    {
        auto carries = [&] {
            const auto sets = sim_set_pairs(fx->sim());
            return std::find(sets.begin(), sets.end(), std::pair<uint16_t, uint16_t>{id, value}) != sets.end();
        };
        return fx->run_until(carries, 5000);
    }
    // Any set frame the console received carrying id.
    bool sent_any(uint16_t id)
    {
        const auto sets = sim_set_pairs(fx->sim());
        return std::any_of(sets.begin(), sets.end(), [&](const auto &p) { return p.first == id; });
    }
    // The console changes a value; true once the interface has taken it
    // (and echoed the change back); else what it saw instead.
    ::testing::AssertionResult console_pushes(uint16_t id, uint16_t value)
    {
        const size_t echoes = fx->sim().frames_of(PROTO_CMD_CONSOLE_CHANGE).size();
        fx->sim().set_value(id, value);
        fx->sim().push_change({{id, value}});
        const bool echoed_and_taken = fx->run_until(
            [&] { return fx->sim().frames_of(PROTO_CMD_CONSOLE_CHANGE).size() > echoes && param_get(id) == value; }, 5000);
        if (echoed_and_taken) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << "id " << id << ": echoes " << fx->sim().frames_of(PROTO_CMD_CONSOLE_CHANGE).size() - echoes << ", stored "
               << param_get(id) << " (pushed " << value << ")" << (param_write_marked(id) ? ", own write unanswered" : "");
    }
    void long_press(lv_obj_t *obj)
    {
        refresh();
        lv_area_t a;
        lv_obj_get_coords(obj, &a);
        const auto x = static_cast<lv_coord_t>((a.x1 + a.x2) / 2), y = static_cast<lv_coord_t>((a.y1 + a.y2) / 2);
        touch(x, y, true);
        for (int i = 0; i < 12; ++i) touch(x, y, true, 100);
        touch(x, y, false);
    }
    static std::string text_of(lv_obj_t *o)
    {
        if (button_is(o) || lv_obj_check_type(o, &flatbutton_class)) {
            const char *t = button_text(o);
            return t ? t : "";
        }
        if (lv_obj_check_type(o, &valuebox_class)) return lv_label_get_text(valuebox_state(o)->value);
        if (lv_obj_check_type(o, &lv_label_class)) return lv_label_get_text(o);
        return "?";
    }
    static bool checked(lv_obj_t *o) { return lv_obj_has_state(o, LV_STATE_CHECKED); }
    static bool hidden(lv_obj_t *o) { return lv_obj_has_flag(o, LV_OBJ_FLAG_HIDDEN); }
    static bool wide() { return edition_is_32ch(); }
};
