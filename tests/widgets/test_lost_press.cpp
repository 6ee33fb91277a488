// A press taken away while held (the input waits for its release, as the
// lock makes it): every pressable widget lets go and does nothing else: no
// tap, no value, nothing left pressed or lit, and the next press acts only
// where it lands.
#include <cstdlib>
#include <functional>
#include <string>

#include "widgets/compgraph.h"
#include "widgets/fader.h"
#include "widgets/gategraph.h"
#include "widgets/listbox.h"
#include "widgets/matrix.h"
#include "widgets/pan.h"
#include "widgets/valuebox.h"
#include "widget_fixture.h"

namespace {

// Counts list taps across all cases; reset at the start of each case.
int taps;
void on_tap(lv_obj_t *, int32_t, listbox_item_t *) { ++taps; }
void count(lv_event_t *e) { ++*static_cast<int *>(lv_event_get_user_data(e)); }

lv_point_t at(lv_obj_t *o, lv_point_t p)
{
    return {static_cast<lv_coord_t>(o->coords.x1 + p.x), static_cast<lv_coord_t>(o->coords.y1 + p.y)};
}
lv_point_t centre(lv_obj_t *o)
{
    return {static_cast<lv_coord_t>((o->coords.x1 + o->coords.x2) / 2),
            static_cast<lv_coord_t>((o->coords.y1 + o->coords.y2) / 2)};
}

// A point of the graph's plot away from every handle.
template <size_t N> lv_point_t clear_of(lv_obj_t *g, const graph_frame_t &f, const lv_point_t (&pts)[N])
{
    // Scans the plot in 10 px steps from its top left and returns, in screen coordinates, the
    // first point that is more than 40 px away from every handle on at least one axis.
    for (int y = f.plot_y + 10; y < f.plot_y + f.plot_h; y += 10)
        for (int x = f.plot_x + 10; x < f.plot_x + f.plot_w; x += 10) {
            bool far = true;
            for (const lv_point_t &p : pts) far = far && (std::abs(p.x - x) > 40 || std::abs(p.y - y) > 40);
            if (far) return at(g, {static_cast<lv_coord_t>(x), static_cast<lv_coord_t>(y)});
        }
    // The failure is recorded, but a point is still returned so the case can go on.
    ADD_FAILURE() << "no room clear of the handles";
    return at(g, {0, 0});
}

// One case's setup: the widget, where it is pressed, how far each move goes, how to tell it is at
// rest, and an optional later drag.
struct held_t {
    lv_obj_t *obj;
    lv_point_t press;
    lv_coord_t dx, dy;                    // each move before the wait
    // Returns a description of what is still held, so a failed check says what is left over.
    std::function<std::string()> at_rest; // what is still held ("" at rest)
    // A negative x means the case has no later drag to check.
    lv_point_t next = {-1, -1};           // a later drag from here moves nothing
};

// A kinetic list of 20 rows, pressed at y and dragged dy on each move.
held_t held_list(lv_obj_t *scr, lv_coord_t y, lv_coord_t dy)
{
    lv_obj_t *l = listbox_create(scr);
    lv_obj_set_pos(l, 100, 100);
    lv_obj_set_size(l, 400, 300);
    listbox_set_item_height(l, 40);
    listbox_set_callback(l, on_tap);
    for (int i = 0; i < 20; ++i) listbox_add(l, -1, ("item " + std::to_string(i)).c_str(), nullptr);
    lv_obj_update_layout(l);
    // Selection is checked first, then dragging, then a positive offset; a list scrolled up
    // (negative offset) counts as at rest.
    return held_t{l, {200, y}, 0, dy, [l] {
                      const listbox_t *s = listbox_state(l);
                      if (s->selected >= 0) return std::string("row ") + std::to_string(s->selected) + " selected";
                      if (s->dragging) return std::string("dragging");
                      return s->offset > 0 ? "pulled " + std::to_string(s->offset) + " px past its top" : std::string();
                  }};
}

struct lost_case_t {
    const char *what;
    held_t (*make)(lv_obj_t *scr);
};

// Each maker lays its widget out before reading coordinates, so the press point and handle
// positions are already valid.
const lost_case_t k_cases[] = {
    {"fader knob",
     [](lv_obj_t *scr) {
         lv_obj_t *f = fader_create(scr);
         lv_obj_set_pos(f, 100, 100);
         lv_obj_set_size(f, 80, 400);
         lv_obj_update_layout(f);
         lv_area_t k;
         fader_knob_area(f, &k);
         // Pressed on the knob's centre and moved up 8 px each time.
         return held_t{f, at(f, {static_cast<lv_coord_t>((k.x1 + k.x2) / 2), static_cast<lv_coord_t>((k.y1 + k.y2) / 2)}), 0, -8,
                       [f] { return std::string(fader_state(f)->dragging ? "dragging" : ""); }};
     }},
    {"pan",
     [](lv_obj_t *scr) {
         lv_obj_t *p = pan_create(scr);
         lv_obj_set_pos(p, 100, 100);
         lv_obj_set_size(p, 200, 60);
         lv_obj_update_layout(p);
         // Pressed in the middle and moved right 8 px each time.
         return held_t{p, centre(p), 8, 0, [p] { return std::string(pan_state(p)->dragging ? "dragging" : ""); }};
     }},
    {"compressor knee",
     [](lv_obj_t *scr) {
         lv_obj_t *g = compgraph_create(scr, nullptr, 0, nullptr, 0);
         lv_obj_set_pos(g, 100, 100);
         lv_obj_set_size(g, 360, 300);
         lv_obj_update_layout(g);
         compgraph_t *s = compgraph_state(g);
         // Held still on the knee; a drag clears the page's scrollable flag, so a flag still
         // cleared afterwards counts as held.
         held_t h{g, at(g, s->pts[1]), 0, 0, [s, g] {
                      if (s->drag_mode) return std::string("dragging");
                      return std::string(lv_obj_has_flag(g, LV_OBJ_FLAG_SCROLLABLE) ? "" : "its page cannot scroll");
                  }};
         h.next = clear_of(g, s->f, s->pts);
         return h;
     }},
    {"gate hold end",
     [](lv_obj_t *scr) {
         lv_obj_t *g = gategraph_create(scr, nullptr, 0, nullptr, 0);
         lv_obj_set_pos(g, 100, 100);
         lv_obj_set_size(g, 360, 300);
         lv_obj_update_layout(g);
         gategraph_t *s = gategraph_state(g);
         // Held still on the hold end, pts[2].
         held_t h{g, at(g, s->pts[2]), 0, 0, [s] { return std::string(s->drag_mode ? "dragging" : ""); }};
         h.next = clear_of(g, s->f, s->pts);
         return h;
     }},
    {"matrix cross",
     [](lv_obj_t *scr) {
         lv_obj_t *m = matrix_create(scr);
         lv_obj_set_pos(m, 50, 50);
         lv_obj_set_size(m, 900, 600);
         matrix_set_size(m, 8, 16);
         lv_obj_update_layout(m);
         matrix_t *r = matrix_state(m);
         // Pressed on the cross of row 2 and column 5; the untouched default has row 2 on column
         // 2, so anything else means a route was made.
         return held_t{m, at(m, {static_cast<lv_coord_t>(r->col_x[5]), static_cast<lv_coord_t>(r->row_y[2])}), 0, 0, [m] {
                           const matrix_t *s = matrix_state(m);
                           if (s->pressed_row >= 0 || s->pressed_col >= 0) return std::string("row and column marked");
                           return std::string(matrix_col_of_row(m, 2) == 2 ? "" : "routed");
                       }};
     }},
    {"value box",
     [](lv_obj_t *scr) {
         lv_obj_t *b = valuebox_create(scr);
         lv_obj_set_pos(b, 100, 100);
         valuebox_set_title(b, "GAIN");
         lv_obj_update_layout(b);
         // The press lights the title or the panel through the checked state; either one still set
         // counts as lit.
         return held_t{b, centre(b), 0, 0, [b] {
                           const valuebox_t *r = valuebox_state(b);
                           const bool lit =
                               lv_obj_has_state(r->title, LV_STATE_CHECKED) || lv_obj_has_state(r->panel, LV_STATE_CHECKED);
                           return std::string(lit ? "lit" : "");
                       }};
     }},
    {"list row held still", [](lv_obj_t *scr) { return held_list(scr, 160, 0); }},
    {"list pulled past its top", [](lv_obj_t *scr) { return held_list(scr, 120, 10); }},
};

class LostPress : public WidgetTest {};

} // namespace

TEST_F(LostPress, EveryWidgetLetsGoAndDoesNothingElse)
{
    for (const lost_case_t &c : k_cases) {
        // Names the case in every failure below.
        SCOPED_TRACE(c.what);
        taps = 0;
        held_t h = c.make(scr);
        int changes = 0;
        // The counter is attached after the widget is made, so changes during setup are not
        // counted.
        lv_obj_add_event_cb(h.obj, count, LV_EVENT_VALUE_CHANGED, &changes);
        refresh();
        lv_point_t p = h.press;
        touch(p.x, p.y, true);
        for (int i = 0; i < 6; ++i) {
            p = {static_cast<lv_coord_t>(p.x + h.dx), static_cast<lv_coord_t>(p.y + h.dy)};
            touch(p.x, p.y, true);
        }
        // Changes up to here are allowed; nothing after the lost press may add one.
        const int before = changes;
        // The pointer now ignores input until it sees a release, so the press below is dropped and
        // its release ends the wait.
        lv_indev_wait_release(ptr);
        touch(static_cast<lv_coord_t>(p.x + 30), static_cast<lv_coord_t>(p.y + 30), true);
        touch(static_cast<lv_coord_t>(p.x + 30), static_cast<lv_coord_t>(p.y + 30), false);
        // Time for a glide or a spring back to finish before the checks.
        lv_test_run(1500, 20); // what glides or springs back comes to rest
        EXPECT_EQ(changes, before) << "a value after the press was lost";
        EXPECT_EQ(taps, 0);
        EXPECT_FALSE(lv_obj_has_state(h.obj, LV_STATE_PRESSED));
        EXPECT_EQ(h.at_rest(), "");
        if (h.next.x >= 0) {
            // Starts a fresh drag away from every handle; it must not move one.
            drag(h.next, {static_cast<lv_coord_t>(h.next.x + 40), static_cast<lv_coord_t>(h.next.y + 40)});
            EXPECT_EQ(changes, before) << "a later press away from the handles moved one";
        }
        // Each case is deleted so the next one starts on an empty screen.
        lv_obj_del(h.obj);
    }
}
