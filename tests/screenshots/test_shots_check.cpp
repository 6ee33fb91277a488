// The screenshot program's check on small fixtures: what it reports and
// what it lets pass.
#include <string>
#include <vector>

#include "base/fonts.h"
#include "widgets/button.h"
#include "shots_check.h"
#include "widgets/widget_fixture.h"

namespace {

constexpr const char *k_long = "A text far wider than its box";

lv_obj_t *label_in(lv_obj_t *parent, const char *text, lv_label_long_mode_t mode, lv_coord_t w, lv_coord_t h)
{
    lv_obj_t *l = lv_label_create(parent);
    lv_label_set_long_mode(l, mode);
    lv_label_set_text(l, text);
    lv_obj_set_size(l, w, h);
    return l;
}

lv_obj_t *button_with(lv_obj_t *scr, const char *text)
{
    lv_obj_t *b = button_create(scr);
    lv_obj_set_pos(b, 100, 100);
    lv_obj_set_size(b, 80, 40);
    button_set_text(b, text);
    return b;
}

void fitting_button(lv_obj_t *scr) { button_with(scr, "OK"); }
void long_button(lv_obj_t *scr) { button_with(scr, k_long); }
void clipped(lv_obj_t *scr) { label_in(scr, k_long, LV_LABEL_LONG_CLIP, 40, 20); }
void wrapped_in_width(lv_obj_t *scr) { label_in(scr, k_long, LV_LABEL_LONG_WRAP, 60, LV_SIZE_CONTENT); }
void wrapped_too_low(lv_obj_t *scr) { label_in(scr, k_long, LV_LABEL_LONG_WRAP, 60, 20); }
void scrolling(lv_obj_t *scr) { label_in(scr, k_long, LV_LABEL_LONG_SCROLL_CIRCULAR, 40, 20); }
void dotted(lv_obj_t *scr) { label_in(scr, k_long, LV_LABEL_LONG_DOT, 40, 20); }
void hidden(lv_obj_t *scr) { lv_obj_add_flag(label_in(scr, k_long, LV_LABEL_LONG_CLIP, 40, 20), LV_OBJ_FLAG_HIDDEN); }
void one_px_low(lv_obj_t *scr)
{
    lv_obj_t *l = label_in(scr, "8", LV_LABEL_LONG_WRAP, LV_SIZE_CONTENT, 0);
    lv_obj_set_height(l, static_cast<lv_coord_t>(lv_font_get_line_height(LV_FONT_DEFAULT) - 1));
}

// A user's name in a built-in font without its letters, and in the UI font.
void name_in_builtin_font(lv_obj_t *scr)
{
    lv_obj_t *l = lv_label_create(scr);
    lv_obj_set_style_text_font(l, &lv_font_montserrat_14, 0);
    lv_label_set_text(l, "\xC3\x84rger \xE9\xBC\x93");
}
void name_in_ui_font(lv_obj_t *scr)
{
    lv_obj_t *l = lv_label_create(scr);
    lv_obj_set_style_text_font(l, app_font_get(16, false), 0);
    lv_label_set_text(l, "\xC3\x84rger \xE9\xBC\x93");
}
// A letter no font has: its box is all anyone can draw.
void letter_no_font_has(lv_obj_t *scr)
{
    lv_obj_t *l = lv_label_create(scr);
    lv_obj_set_style_text_font(l, app_font_get(16, false), 0);
    lv_label_set_text(l, "A\xEE\x80\x80");
}

// Rows of a list: the last one only partly scrolled into sight.
void scroll_list(lv_obj_t *scr)
{
    lv_obj_t *list = lv_obj_create(scr);
    lv_obj_set_size(list, 200, 100);
    lv_obj_set_flex_flow(list, LV_FLEX_FLOW_COLUMN);
    for (int i = 0; i < 8; ++i) lv_label_create(list);
}

// A row of buttons wrapping in a box too low for the last one: the box ran
// out of room, it is no list.
void wrapped_row(lv_obj_t *scr)
{
    lv_obj_t *box = lv_obj_create(scr);
    lv_obj_remove_style_all(box);
    lv_obj_set_size(box, 120, 75);
    lv_obj_set_flex_flow(box, LV_FLEX_FLOW_ROW_WRAP);
    for (const char *t : {"A", "B", "C"}) {
        lv_obj_t *b = lv_obj_create(box);
        lv_obj_remove_style_all(b);
        lv_obj_set_size(b, 90, 30);
        lv_obj_t *l = lv_label_create(b);
        lv_label_set_text(l, t);
        lv_obj_center(l);
    }
}

// A title turned upright in a holder as narrow as its line.
void turned(lv_obj_t *scr)
{
    lv_obj_t *holder = lv_obj_create(scr);
    lv_obj_remove_style_all(holder);
    lv_obj_set_size(holder, 20, 120);
    lv_obj_t *box = lv_obj_create(holder);
    lv_obj_remove_style_all(box);
    lv_obj_set_size(box, LV_SIZE_CONTENT, LV_SIZE_CONTENT);
    lv_obj_center(box);
    lv_label_set_text(lv_label_create(box), "TURNED");
    lv_obj_update_layout(holder);
    lv_obj_set_style_transform_pivot_x(box, static_cast<lv_coord_t>(lv_obj_get_width(box) / 2), 0);
    lv_obj_set_style_transform_pivot_y(box, static_cast<lv_coord_t>(lv_obj_get_height(box) / 2), 0);
    lv_obj_set_style_transform_angle(box, 2700, 0);
}

// The toolkit's button made scrollable again, with a child far too big.
void scrolling_button(lv_obj_t *scr)
{
    lv_obj_t *b = lv_btn_create(scr);
    lv_obj_set_size(b, 80, 40);
    lv_obj_add_flag(b, LV_OBJ_FLAG_SCROLLABLE);
    lv_obj_set_style_width(b, 5, LV_PART_SCROLLBAR);
    lv_obj_t *big = lv_obj_create(b);
    lv_obj_set_size(big, 60, 200);
}

} // namespace

class ShotsCheck : public WidgetTest {};

TEST_F(ShotsCheck, ReportsCutTextsBoxedLettersAndScrollBarsInButtons)
{
    struct Case {
        const char *what;
        void (*build)(lv_obj_t *);
        const char *fault; // a part of the one fault expected; null: none
    };
    const Case cases[] = {
        {"text fitting its button", fitting_button, nullptr},
        {"text wider than its button", long_button, "cut by its button"},
        {"clipped text wider than its box", clipped, "does not fit"},
        {"wrapped text in a box of its height", wrapped_in_width, nullptr},
        {"wrapped text taller than its box", wrapped_too_low, "does not fit"},
        {"line 1 px taller than its box", one_px_low, "does not fit"},
        {"scrolling text", scrolling, nullptr},
        {"dotted text", dotted, "ends in dots"},
        {"hidden label", hidden, nullptr},
        {"rows of a scrolling list", scroll_list, nullptr},
        {"a wrapping row out of room", wrapped_row, "cut by an ancestor"},
        {"turned title", turned, nullptr},
        {"button with a scroll bar", scrolling_button, "shows a scroll bar"},
        {"a name in a built-in font without its letters", name_in_builtin_font, "draws \"\xC3\x84\xE9\xBC\x93\" as boxes"},
        {"a name in the UI font", name_in_ui_font, nullptr},
        {"a letter no font has", letter_no_font_has, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        lv_obj_t *root = lv_obj_create(scr);
        lv_obj_remove_style_all(root);
        lv_obj_set_size(root, 600, 400);
        lv_obj_set_pos(root, 20, 20);
        c.build(root);
        refresh();
        std::vector<std::string> faults = shots_faults(scr);
        if (!c.fault) {
            EXPECT_TRUE(faults.empty()) << faults.front();
        } else {
            ASSERT_EQ(faults.size(), 1u);
            EXPECT_NE(faults[0].find(c.fault), std::string::npos) << faults[0];
        }
        lv_obj_del(root);
    }
}
