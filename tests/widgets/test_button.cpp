/*
 * Checks both button kinds, gradient and flat, through one table of create and bar-setter pairs,
 * so each test runs the same steps on each kind. A label wider than the button must leave it with
 * no scroll bar and no scroll offset, and the bar along its bottom must let taps there reach the
 * button's click handler. Each pass makes its button on the fixture's screen and deletes it at the
 * end.
 */
#include "widgets/button.h"
#include "widget_fixture.h"

namespace {

// File-scope so that count, a plain callback with no user data, can reach it; reset before each
// kind's taps.
int clicks;
void count(lv_event_t *) { ++clicks; }

class Buttons : public WidgetTest {};

} // namespace

struct Kind {
    const char *what;
    lv_obj_t *(*create)(lv_obj_t *);
    void (*bar)(lv_obj_t *, int);
};
const Kind k_kinds[] = {{"gradient", button_create, button_set_bar}, {"flat", flatbutton_create, flatbutton_set_bar}};

// A label longer than the button shows no scroll bar, and a drag across
// the button leaves it unscrolled.
TEST_F(Buttons, NeverScrollWhateverTheirTextOverhangs)
{
    for (const Kind &k : k_kinds) {
        SCOPED_TRACE(k.what);
        lv_obj_t *b = k.create(scr);
        lv_obj_set_pos(b, 100, 100);
        lv_obj_set_size(b, 40, 20);
        button_set_text(b, "A text far wider than the button");
        lv_obj_set_style_text_font(b, &lv_font_montserrat_16, 0);
        k.bar(b, 40);
        refresh();
        lv_area_t hor, ver;
        lv_obj_get_scrollbar_area(b, &hor, &ver);
        EXPECT_EQ(lv_area_get_size(&hor), 0u);
        EXPECT_EQ(lv_area_get_size(&ver), 0u);
        // The button spans x 100..139, so this drags from near its right edge to its left edge,
        // which would scroll content left if scrolling were allowed.
        drag({135, 110}, {101, 110});
        EXPECT_EQ(lv_obj_get_scroll_x(b), 0);
        lv_obj_del(b);
    }
}

// The bar along the bottom leaves the touches to the button.
TEST_F(Buttons, BarsDoNotSwallowTouchesOnTheBottomRows)
{
    for (const Kind &c : k_kinds) {
        SCOPED_TRACE(c.what);
        lv_obj_t *b = c.create(scr);
        lv_obj_set_pos(b, 100, 100);
        c.bar(b, 40);
        lv_obj_add_event_cb(b, count, LV_EVENT_CLICKED, nullptr);
        refresh();
        clicks = 0;
        for (lv_coord_t dy : {1, 4, 7}) {
            // dy of 1, 4 and 7 gives y2, y2 - 3 and y2 - 6: the bottom row and rows inside the
            // bar's height above it.
            lv_coord_t y = static_cast<lv_coord_t>(b->coords.y2 - dy + 1);
            touch(120, y, true);
            touch(120, y, false);
        }
        // One click per press and release pair, so three.
        EXPECT_EQ(clicks, 3);
        lv_obj_del(b);
    }
}
