#include "button.h"
#include "widget_fixture.h"

namespace {

int clicks;
void count(lv_event_t *) { ++clicks; }

class Buttons : public WidgetTest {};

} // namespace

// The bar along the bottom leaves the touches to the button.
TEST_F(Buttons, BarsDoNotSwallowTouchesOnTheBottomRows)
{
    struct Case {
        const char *what;
        lv_obj_t *(*create)(lv_obj_t *);
        void (*bar)(lv_obj_t *, int);
    };
    const Case cases[] = {{"gradient", button_create, button_set_bar}, {"flat", flatbutton_create, flatbutton_set_bar}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        lv_obj_t *b = c.create(scr);
        lv_obj_set_pos(b, 100, 100);
        c.bar(b, 40);
        lv_obj_add_event_cb(b, count, LV_EVENT_CLICKED, nullptr);
        refresh();
        clicks = 0;
        for (lv_coord_t dy : {1, 4, 7}) {
            lv_coord_t y = static_cast<lv_coord_t>(b->coords.y2 - dy + 1);
            touch(120, y, true);
            touch(120, y, false);
        }
        EXPECT_EQ(clicks, 3);
        lv_obj_del(b);
    }
}
