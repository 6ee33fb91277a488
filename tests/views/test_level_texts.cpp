// Level texts wherever a strip, a card or a box shows one: the widest text
// of the whole level range, step by step from -120.0 to +10.0 dB, stays on
// one line inside what holds it, on the overview's layers, the sends-on-
// faders pages and every editor's pages.
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "base/fonts.h"
#include "views/editors/edit_dca.h"
#include "views/editors/edit_input.h"
#include "views/editors/edit_pages.h"
#include "widgets/chstrip.h"
#include "widgets/compactstrip.h"
#include "widgets/valuebox.h"
#include "views_fixture.h"

namespace {

void walk(lv_obj_t *obj, const std::function<void(lv_obj_t *)> &fn)
{
    fn(obj);
    for (uint32_t i = 0; i < lv_obj_get_child_cnt(obj); ++i) walk(lv_obj_get_child(obj, static_cast<int32_t>(i)), fn);
}

// The widest level text of every step in font, with its unit or bare.
std::string widest_level_text(const lv_font_t *font, lv_coord_t letter_space, bool bare)
{
    const uint16_t lo = pdesc_value_to_raw(VALUE_TYPE_FADER_LEVEL, -120.0), hi = pdesc_value_to_raw(VALUE_TYPE_FADER_LEVEL, 10.0);
    std::string widest;
    lv_coord_t most = -1;
    char tb[PDESC_TEXT_SIZE];
    for (uint32_t raw = lo; raw <= hi; ++raw) {
        const auto r = static_cast<uint16_t>(raw);
        const char *t = bare ? pdesc_format_value_bare_to(VALUE_TYPE_FADER_LEVEL, r, tb, sizeof tb)
                             : pdesc_format_value_to(VALUE_TYPE_FADER_LEVEL, r, tb, sizeof tb);
        const lv_coord_t w = lv_txt_get_width(t, static_cast<uint32_t>(std::strlen(t)), font, letter_space, LV_TEXT_FLAG_NONE);
        if (w > most) {
            most = w;
            widest = t;
        }
    }
    return widest;
}

struct shown_t {
    lv_obj_t *label, *holder;
    bool bare;
};

class LevelTexts : public ViewsTest {
protected:
    void SetUp() override
    {
        ViewsTest::SetUp();
        lv_obj_set_style_text_font(scr, app_font_get(20, false), 0); // as start-up sets it
    }
    // Every level label shown: channel strips', compact strips' and cards'.
    std::vector<shown_t> shown_levels()
    {
        std::vector<shown_t> out;
        walk(scr, [&](lv_obj_t *o) {
            if (!lv_obj_is_visible(o)) return;
            if (lv_obj_check_type(o, &chstrip_class) && chstrip_state(o)->value)
                out.push_back({chstrip_state(o)->value, o, false});
            else if (lv_obj_check_type(o, &compactstrip_class))
                out.push_back({compactstrip_state(o)->level, o, true});
            else if (lv_obj_check_type(o, &chcard_class))
                out.push_back({chcard_state(o)->level, lv_obj_get_parent(chcard_state(o)->level), false});
        });
        return out;
    }
    // The widest text of the range in the label: one line, inside its holder.
    // widest: the texts found so far, by font, spacing and form.
    void check(const shown_t &s, std::map<std::tuple<const lv_font_t *, lv_coord_t, bool>, std::string> &widest)
    {
        const lv_font_t *font = lv_obj_get_style_text_font(s.label, LV_PART_MAIN);
        const lv_coord_t space = lv_obj_get_style_text_letter_space(s.label, LV_PART_MAIN);
        const std::string was = lv_label_get_text(s.label);
        const auto key = std::make_tuple(font, space, s.bare);
        if (!widest.count(key)) widest[key] = widest_level_text(font, space, s.bare);
        const std::string &text = widest[key];
        lv_label_set_text(s.label, text.c_str());
        lv_obj_update_layout(s.label);
        lv_area_t l, h;
        lv_obj_get_coords(s.label, &l);
        lv_obj_get_coords(s.holder, &h);
        EXPECT_LE(lv_obj_get_content_height(s.label), lv_font_get_line_height(font))
            << '"' << text << "\" wraps in " << lv_obj_get_content_width(s.label) << " px at " << l.x1 << "," << l.y1;
        // Whole, not scrolled round.
        EXPECT_LE(lv_txt_get_width(text.c_str(), static_cast<uint32_t>(text.size()), font, space, LV_TEXT_FLAG_NONE),
                  lv_obj_get_content_width(s.label))
            << '"' << text << "\" is wider than its " << lv_obj_get_content_width(s.label) << " px";
        EXPECT_TRUE(l.x1 >= h.x1 && l.x2 <= h.x2)
            << '"' << text << "\" spans " << l.x1 << ".." << l.x2 << ", its holder " << h.x1 << ".." << h.x2;
        lv_label_set_text(s.label, was.c_str());
    }
    // any: the page shows a level text.
    void check_all(const std::vector<shown_t> &extra = {}, bool any = true)
    {
        std::vector<shown_t> all = shown_levels();
        for (const shown_t &s : extra)
            if (s.label && lv_obj_is_visible(s.label)) all.push_back(s);
        if (any) {
            EXPECT_FALSE(all.empty()) << "no level text shown";
        }
        std::map<std::tuple<const lv_font_t *, lv_coord_t, bool>, std::string> widest;
        for (const shown_t &s : all) check(s, widest);
    }
    // The VOL box's text, inside the box's value panel.
    static shown_t vol(const edit_frame_t *f) { return {valuebox_state(f->vol)->value, valuebox_state(f->vol)->panel, false}; }
};

} // namespace

TEST_F(LevelTexts, OverviewLayers)
{
    for (int layer = 0; layer < strip_layer_count(); ++layer) {
        SCOPED_TRACE("layer " + std::to_string(layer));
        pick_tab(layer);
        settle();
        check_all({{page()->main_level[0], lv_obj_get_parent(page()->main_level[0]), false},
                   {page()->main_level[1], lv_obj_get_parent(page()->main_level[1]), false}});
    }
}

TEST_F(LevelTexts, SendsOnFaders)
{
    click(brief_cont_state->tabs[brief_cont_state->tab_count - 3]);
    settle();
    brief_fader_state_t *st = brief_fader_state;
    ASSERT_NE(st, nullptr);
    const std::pair<const char *, std::function<void()>> pages[] = {
        {"first levels", [] {}},
        {"second levels", [&] { click(st->toggle); }},
        {"AUX 1 sends", [&] { click(st->aux_btns[0]); }},
        {"FX 1 sends", [&] { click(st->fx_btns[0]); }},
    };
    for (const auto &[what, show] : pages) {
        SCOPED_TRACE(what);
        show();
        settle();
        check_all();
    }
}

// Each editor's VOL box and send strips, then its FADER page.
TEST_F(LevelTexts, EditorPages)
{
    struct editor_t {
        const char *what;
        int type;
        std::function<edit_frame_t *()> frame;
        bool fader_levels; // its FADER page's strips show levels
    } const editors[] = {
        {"input", STRIP_INPUT, [] { return static_cast<edit_frame_t *>(edit_input_state); }, false},
        {"output", STRIP_OUTPUT, [] { return static_cast<edit_frame_t *>(edit_output_state); }, true},
        {"FX return", STRIP_FX, [] { return static_cast<edit_frame_t *>(edit_efx_state); }, true},
    };
    for (const editor_t &e : editors) {
        SCOPED_TRACE(e.what);
        surface_goto_strip_edit(e.type, 0);
        settle();
        edit_frame_t *f = e.frame();
        ASSERT_NE(f, nullptr);
        check_all({vol(f)});
        // The VOL column and what sits beside it leave nothing to scroll.
        lv_obj_t *beside = lv_obj_get_parent(lv_obj_get_parent(f->vol));
        EXPECT_LE(lv_obj_get_scroll_right(beside), 0);
        click(f->fader_btn);
        settle();
        ASSERT_EQ(ui_pagestack_visible(f->stack), f->faders.page);
        check_all({vol(f)}, e.fader_levels);
    }
    SCOPED_TRACE("DCA");
    surface_goto_strip_edit(STRIP_DCA, 0);
    settle();
    ASSERT_NE(edit_dca_state, nullptr);
    click(edit_dca_state->fader_tab);
    settle();
    check_all();
}
