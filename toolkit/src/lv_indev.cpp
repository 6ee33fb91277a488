// Input devices: pointer (press, click, long press, drag and scroll),
// keypad and encoder (through groups).
#include <vector>

#include "lv_private.h"

namespace {
// Registered devices in registration order. lv_indev_get_next walks this order, and the enable,
// reset and delete functions search it.
std::vector<lv_indev_t *> indevs;
// The device whose read is in progress. indev_read sets it for its read loop and clears it
// afterwards, so lv_indev_get_act sees it only from handlers run during a read.
lv_indev_t *indev_act;
// The object the current event concerns. reset_check and lv_indev_reset clear it, and
// pointer_pressed tests it after scrolling to learn that a handler ended the press.
lv_obj_t *indev_obj_act;

// After an event: stop processing this read when the press was reset
// (object deleted, device reset) inside a handler.
bool reset_check(lv_indev_t *i, lv_res_t res)
{
    // A handler result other than OK, or a reset requested during the handler, ends the current
    // step. reset_query is set by lv_indev_reset and cleared at the start of each pointer read.
    // Callers return right after a true result and send no more events in this read.
    if (res != LV_RES_OK || i->proc.reset_query) {
        indev_obj_act = nullptr;
        return true;
    }
    return false;
}

bool takes_touch(lv_obj_t *o) { return lv_obj_has_flag(o, LV_OBJ_FLAG_CLICKABLE) && !lv_obj_has_state(o, LV_STATE_DISABLED); }

// The topmost object under p that takes touches. One that does not is no
// hit: its clickable parent gets the touch, and with none, whatever lies
// under it (a sibling on the same layer too).
lv_obj_t *search_clickable(lv_obj_t *obj, lv_point_t *p)
{
    // A hidden object hides its whole subtree: none of its children are searched.
    if (!obj || lv_obj_has_flag(obj, LV_OBJ_FLAG_HIDDEN)) return nullptr;
    lv_area_t a;
    lv_obj_get_click_area(obj, &a);
    const bool on = _lv_area_is_point_on(&a, p, 0);
    // Children are searched even when the point lies outside the parent if the parent lets content
    // overflow, since they may be drawn beyond its area.
    if (on || lv_obj_has_flag(obj, LV_OBJ_FLAG_OVERFLOW_VISIBLE)) {
        // Children are tried last to first, so the one added later, drawn on top, wins.
        for (int32_t k = (int32_t)lv_obj_get_child_cnt(obj) - 1; k >= 0; k--) {
            lv_obj_t *f = search_clickable(obj->spec_attr->children[k], p);
            if (f) return f;
        }
    }
    // A child hit beats the parent. The parent counts only if the point is in its click area, it
    // is clickable and enabled, and its own hit test accepts the point.
    return on && takes_touch(obj) && lv_obj_hit_test(obj, p) ? obj : nullptr;
}

lv_obj_t *search_layer(lv_obj_t *layer, lv_point_t *p) { return search_clickable(layer, p); }

lv_obj_t *find_target(lv_indev_t *i, lv_point_t *p)
{
    // A device without its own display uses the default one; with neither, nothing can be hit.
    lv_disp_t *d = i->driver->disp ? i->driver->disp : lv_disp_get_default();
    if (!d) return nullptr;
    // Layers are tried in this order, so the system layer covers the top layer, which covers the
    // active screen. A null layer is skipped.
    lv_obj_t *layers[3] = {d->sys_layer, d->top_layer, d->act_scr};
    for (lv_obj_t *l : layers) {
        lv_obj_t *o = l ? search_layer(l, p) : nullptr;
        if (o) return o;
    }
    return nullptr;
}

/*---------------- pointer scrolling ----------------*/
lv_obj_t *find_scroll_obj(lv_indev_t *i, lv_dir_t *dir_out)
{
    auto &pt = i->proc.types.pointer;
    // The axis is chosen from the accumulated movement; a tie such as (5, -5) goes to vertical.
    bool hor = LV_ABS(pt.scroll_sum.x) > LV_ABS(pt.scroll_sum.y);
    lv_obj_t *candidate = nullptr;
    lv_dir_t cand_dir = LV_DIR_NONE;
    for (lv_obj_t *o = pt.act_obj; o; o = o->parent) {
        lv_obj_flag_t chain = hor ? LV_OBJ_FLAG_SCROLL_CHAIN_HOR : LV_OBJ_FLAG_SCROLL_CHAIN_VER;
        if (lv_obj_has_flag(o, LV_OBJ_FLAG_SCROLLABLE)) {
            lv_dir_t allowed = lv_obj_get_scroll_dir(o);
            lv_coord_t a, b; // room towards the start / the end of the axis
            if (hor) {
                a = lv_obj_get_scroll_left(o);
                b = lv_obj_get_scroll_right(o);
            } else {
                a = lv_obj_get_scroll_top(o);
                b = lv_obj_get_scroll_bottom(o);
            }
            int32_t sum = hor ? pt.scroll_sum.x : pt.scroll_sum.y;
            bool axis_ok = allowed & (hor ? LV_DIR_HOR : LV_DIR_VER);
            // Positive movement needs room towards the start, negative towards the end. For
            // example, a sum of +12 on an object with scroll_top 0 finds no room even if
            // scroll_bottom is 200.
            bool room = sum > 0 ? a > 0 : b > 0;
            if (axis_ok && room) {
                *dir_out = hor ? LV_DIR_HOR : LV_DIR_VER;
                return o;
            }
            // The first scrollable object on the axis that is elastic and has room in either
            // direction is kept as a fallback. Pulling past the edge then still stretches it when
            // no object on the path can really scroll.
            if (axis_ok && !candidate && (a > 0 || b > 0) && lv_obj_has_flag(o, LV_OBJ_FLAG_SCROLL_ELASTIC)) {
                candidate = o;
                cand_dir = hor ? LV_DIR_HOR : LV_DIR_VER;
            }
        }
        // Without the chain flag for this axis the walk stops here, after this object itself was
        // considered.
        if (!lv_obj_has_flag(o, chain)) break;
    }
    *dir_out = cand_dir;
    return candidate;
}

// Movement past the scroll range is halved (elastic) or dropped.
lv_coord_t elastic_step(lv_obj_t *o, lv_coord_t d, lv_coord_t start_room, lv_coord_t end_room)
{
    // Here d > 0 is measured against start_room (scroll left or top), and d < 0 against end_room.
    bool elastic = lv_obj_has_flag(o, LV_OBJ_FLAG_SCROLL_ELASTIC);
    // At or beyond the edge already: an elastic object halves the step (d = 9 gives 4), and any
    // other object stops.
    if (d > 0 && start_room <= 0) return elastic ? (lv_coord_t)(d / 2) : 0;
    if (d < 0 && end_room <= 0) return elastic ? (lv_coord_t)(d / 2) : 0;
    // A non-elastic object has the step cut to the remaining room: d = 10 with start_room 4 gives
    // 4. An elastic object takes the full 10 and overshoots.
    if (d > 0 && d > start_room && !elastic) return start_room;
    if (d < 0 && -d > end_room && !elastic) return (lv_coord_t)-end_room;
    return d;
}

// Runs on each pressed read while an object is active. It first decides whether the movement has
// become a scroll, then moves the scroll object along its one axis.
void scroll_handler(lv_indev_t *i)
{
    auto &pt = i->proc.types.pointer;
    if (!pt.act_obj) return;
    // Until a scroll starts, movement only accumulates. With scroll_limit 10, reads of (0, 4) and
    // (0, 7) give a sum of (0, 11), and the second read starts a scroll.
    if (!pt.scroll_obj) {
        pt.scroll_sum.x += pt.vect.x;
        pt.scroll_sum.y += pt.vect.y;
        uint8_t limit = i->driver->scroll_limit;
        if (LV_ABS(pt.scroll_sum.x) < limit && LV_ABS(pt.scroll_sum.y) < limit) return;
        lv_dir_t dir;
        lv_obj_t *so = find_scroll_obj(i, &dir);
        // If nothing can scroll that way, the sum keeps growing and the search repeats on later
        // reads.
        if (!so) return;
        pt.scroll_obj = so;
        pt.scroll_dir = dir;
        pt.scrolled = 1;
        // The pressed object is remembered because the scroll-begin handler may reset the device.
        // It gets a lost press only if it is still the active object.
        lv_obj_t *act = pt.act_obj;
        if (reset_check(i, lv_event_send(so, LV_EVENT_SCROLL_BEGIN, nullptr))) return;
        lv_obj_add_state(so, LV_STATE_SCROLLED);
        // Scrolling takes the press from the pressed object: it is not clicked on release, and
        // pointer_pressed sends it no long presses.
        if (act && pt.act_obj == act && reset_check(i, lv_event_send(act, LV_EVENT_PRESS_LOST, i))) return;
        // The movement so far moves the content too.
        pt.vect = pt.scroll_sum;
    }
    lv_obj_t *so = pt.scroll_obj;
    // The latest movement is kept as the throw speed for momentum after release.
    pt.scroll_throw_vect = pt.vect;
    lv_coord_t dx = 0, dy = 0;
    if (pt.scroll_dir == LV_DIR_HOR)
        dx = elastic_step(so, pt.vect.x, lv_obj_get_scroll_left(so), lv_obj_get_scroll_right(so));
    else
        dy = elastic_step(so, pt.vect.y, lv_obj_get_scroll_top(so), lv_obj_get_scroll_bottom(so));
    // The result is checked only for a reset; nothing more is done in this read.
    reset_check(i, lv__obj_scroll_by_raw(so, dx, dy));
}

void scroll_end(lv_indev_t *i)
{
    lv_obj_t *so = i->proc.types.pointer.scroll_obj;
    // Runs after a release or at the end of a throw; it does nothing if no scroll was active.
    if (!so) return;
    lv_obj_clear_state(so, LV_STATE_SCROLLED);
    // Snaps the content back inside its range without animation, undoing an elastic overshoot.
    lv_obj_readjust_scroll(so, LV_ANIM_OFF); // spring back from an elastic pull
    // The object may be gone after readjusting, so validity is checked before the end event.
    if (lv_obj_is_valid(so)) lv_event_send(so, LV_EVENT_SCROLL_END, nullptr);
}

/*---------------- pointer ----------------*/
void new_press(lv_indev_t *i, lv_obj_t *o)
{
    // Starts press tracking for o, which is null when the press hits nothing. Timestamps and
    // counters are reset either way, so long-press timing counts from this read.
    auto &pt = i->proc.types.pointer;
    pt.act_obj = o;
    pt.last_obj = o;
    pt.scroll_sum = {0, 0};
    pt.vect = {0, 0};
    pt.scroll_dir = LV_DIR_NONE;
    pt.scroll_obj = nullptr;
    pt.scrolled = 0;
    i->proc.pr_timestamp = lv_tick_get();
    i->proc.long_pr_sent = 0;
    indev_obj_act = o;
    // The PRESSED handler may reset the device. reset_check then clears indev_obj_act, which
    // pointer_pressed checks later.
    if (o) reset_check(i, lv_event_send(o, LV_EVENT_PRESSED, i));
}

void pointer_pressed(lv_indev_t *i)
{
    auto &pt = i->proc.types.pointer;
    // After a reset or lv_indev_wait_release, the rest of this press is ignored until the release.
    if (i->proc.wait_until_release) return;
    lv_obj_t *o = pt.act_obj;
    indev_obj_act = o;
    // A fresh touch: no object is active and the previous read was released. proc.state still
    // holds the previous read's state here.
    if (!o && !pt.scroll_obj && i->proc.state == LV_INDEV_STATE_RELEASED) {
        o = find_target(i, &pt.act_point);
        new_press(i, o);
        // Re-read because a PRESSED handler may have reset the device and cleared act_obj.
        o = pt.act_obj;
    } else if (o && !pt.scroll_obj && !lv_obj_has_flag(o, LV_OBJ_FLAG_PRESS_LOCK)) {
        lv_obj_t *n = find_target(i, &pt.act_point);
        if (n != o) {
            if (reset_check(i, lv_event_send(o, LV_EVENT_PRESS_LOST, i))) return;
            new_press(i, n);
            o = pt.act_obj;
        }
    }
    // Neither a pressed object nor a scroll: the touch hit empty space.
    if (!pt.act_obj && !pt.scroll_obj) return;
    scroll_handler(i);
    o = pt.act_obj;
    // Stops here when a handler reset the press during scrolling.
    if (!o || indev_obj_act == nullptr) return;
    if (reset_check(i, lv_event_send(o, LV_EVENT_PRESSING, i))) return;
    // While scrolling, no long-press events are sent.
    if (pt.scroll_obj) return;
    // Repeats start only after the long press has fired. With long_press_time 400 and repeat time
    // 100, the long press fires once more than 400 ms have passed, and repeats follow each time
    // more than 100 ms pass.
    if (!i->proc.long_pr_sent && lv_tick_elaps(i->proc.pr_timestamp) > i->driver->long_press_time) {
        i->proc.long_pr_sent = 1;
        i->proc.longpr_rep_timestamp = lv_tick_get();
        if (reset_check(i, lv_event_send(o, LV_EVENT_LONG_PRESSED, i))) return;
    } else if (i->proc.long_pr_sent && lv_tick_elaps(i->proc.longpr_rep_timestamp) > i->driver->long_press_repeat_time) {
        i->proc.longpr_rep_timestamp = lv_tick_get();
        if (reset_check(i, lv_event_send(o, LV_EVENT_LONG_PRESSED_REPEAT, i))) return;
    }
}

// Runs on the first released read after a press, or on any released read while wait_until_release
// is set.
void pointer_released(lv_indev_t *i)
{
    auto &pt = i->proc.types.pointer;
    lv_obj_t *o = pt.act_obj;
    indev_obj_act = o;
    // Saved because it is cleared at done but still decides what is recorded as last_pressed.
    const bool lost = i->proc.wait_until_release;
    if (lost) {
        // Not left pressed, and not clicked. A scroll took the press
        // already (its lost press was sent); the scroll itself still ends.
        if (o && !pt.scroll_obj && reset_check(i, lv_event_send(o, LV_EVENT_PRESS_LOST, i))) goto done;
    } else if (o) {
        // A press that was not lost always gets RELEASED, even after scrolling; a scroll holds
        // back only the clicks.
        if (reset_check(i, lv_event_send(o, LV_EVENT_RELEASED, i))) goto done;
        if (!pt.scroll_obj) {
            // The short click is skipped once a long press fired, but the plain click is still
            // sent.
            if (!i->proc.long_pr_sent && reset_check(i, lv_event_send(o, LV_EVENT_SHORT_CLICKED, i))) goto done;
            if (reset_check(i, lv_event_send(o, LV_EVENT_CLICKED, i))) goto done;
        }
    }
done:
    i->proc.wait_until_release = 0; // this is the release: hiding the object in its handlers must not eat the next press
    pt.act_obj = nullptr;
    // A lost press is not recorded as the last pressed object.
    if (!lost) pt.last_pressed = o;
    lv_point_t v = pt.scroll_throw_vect;
    // With momentum enabled and a non-zero last movement, the scroll object stays set and the
    // scroll does not end yet. pointer_proc then calls throw_step on each later released read.
    if (pt.scroll_obj && lv_obj_has_flag(pt.scroll_obj, LV_OBJ_FLAG_SCROLL_MOMENTUM) && (v.x || v.y)) {
        pt.throwing = 1; // the content glides on, slowing down each read
        return;
    }
    scroll_end(i);
    pt.scroll_obj = nullptr;
}

// Ends momentum at once, sending the scroll end and leaving the speed at zero.
void stop_throw(lv_indev_t *i)
{
    auto &pt = i->proc.types.pointer;
    pt.throwing = 0;
    scroll_end(i);
    pt.scroll_obj = nullptr;
    pt.scroll_throw_vect = {0, 0};
}

// One read of momentum: move by the remaining speed within the scroll range.
void throw_step(lv_indev_t *i)
{
    auto &pt = i->proc.types.pointer;
    lv_obj_t *so = pt.scroll_obj;
    // The scroll object was cleared, for example by a reset, so the throw just stops.
    if (!so) {
        pt.throwing = 0;
        return;
    }
    lv_point_t &v = pt.scroll_throw_vect;
    lv_coord_t d, room_start, room_end;
    bool hor = pt.scroll_dir == LV_DIR_HOR;
    if (hor) {
        d = v.x;
        room_start = lv_obj_get_scroll_left(so);
        room_end = lv_obj_get_scroll_right(so);
    } else {
        d = v.y;
        room_start = lv_obj_get_scroll_top(so);
        room_end = lv_obj_get_scroll_bottom(so);
    }
    // The step never goes past the scroll range: at most the start room for a positive speed, or
    // the end room for a negative one. Negative room counts as none.
    lv_coord_t step = (lv_coord_t)LV_CLAMP(-LV_MAX(room_end, 0), d, LV_MAX(room_start, 0));
    // A failed scroll stops the throw without sending a scroll end event.
    if (lv__obj_scroll_by_raw(so, hor ? step : 0, hor ? 0 : step) != LV_RES_OK) {
        pt.throwing = 0;
        pt.scroll_obj = nullptr;
        return;
    }
    // scroll_throw is the percentage of speed lost per read. A value of 10 keeps 90%, so a speed
    // of 5 becomes 4, 3, 2, 1 and then 0 by integer division.
    int32_t keep = 100 - i->driver->scroll_throw;
    v.x = (lv_coord_t)(v.x * keep / 100);
    v.y = (lv_coord_t)(v.y * keep / 100);
    // The throw also stops when the step was clamped, meaning the content reached an edge.
    if (step != d || (v.x == 0 && v.y == 0)) stop_throw(i);
}

void pointer_proc(lv_indev_t *i, lv_indev_data_t *d)
{
    auto &pt = i->proc.types.pointer;
    lv_disp_t *disp = i->driver->disp ? i->driver->disp : lv_disp_get_default();
    if (disp) {
        // Points are clamped into the display: x = -3 becomes 0, and x = 500 on a 480-wide display
        // becomes 479.
        d->point.x = (lv_coord_t)LV_CLAMP(0, d->point.x, lv_disp_get_hor_res(disp) - 1);
        d->point.y = (lv_coord_t)LV_CLAMP(0, d->point.y, lv_disp_get_ver_res(disp) - 1);
    }
    pt.act_point = d->point;
    pt.vect.x = (lv_coord_t)(pt.act_point.x - pt.last_point.x);
    pt.vect.y = (lv_coord_t)(pt.act_point.y - pt.last_point.y);
    // Cleared on each read, so a reset stops events only within the read it happened in.
    i->proc.reset_query = 0;
    if (d->state == LV_INDEV_STATE_PRESSED) {
        if (i->proc.state == LV_INDEV_STATE_RELEASED) {
            // The first pressed read has no movement: the jump from where the last touch ended is
            // not counted.
            pt.vect = {0, 0};
            pt.scroll_throw_vect = {0, 0};
            if (pt.throwing) stop_throw(i); // a new touch catches the gliding content
        }
        pointer_pressed(i);
    } else if (i->proc.state == LV_INDEV_STATE_PRESSED || i->proc.wait_until_release) {
        pointer_released(i); // a wait asked for while up ends at once
    } else if (pt.throwing) {
        throw_step(i);
    }
    // Recorded last, so the handlers above still see the previous read's state.
    i->proc.state = d->state;
    pt.last_point = pt.act_point;
}

/*---------------- keypad and encoder ----------------*/
lv_res_t send_to_focused(lv_indev_t *i, lv_event_code_t code)
{
    // Keypad and encoder events go to the focused object of the device's group. With nothing
    // focused, nothing is sent and the result is OK.
    lv_obj_t *f = lv_group_get_focused(i->group);
    indev_obj_act = f;
    return f ? lv_event_send(f, code, i) : (lv_res_t)LV_RES_OK;
}

// Sends release, then short click (only if no long press fired), then click. Each step stops the
// sequence if a handler did not return OK.
void click_sequence(lv_indev_t *i)
{
    if (send_to_focused(i, LV_EVENT_RELEASED) != LV_RES_OK) return;
    if (!i->proc.long_pr_sent && send_to_focused(i, LV_EVENT_SHORT_CLICKED) != LV_RES_OK) return;
    send_to_focused(i, LV_EVENT_CLICKED);
}

void keypad_proc(lv_indev_t *i, lv_indev_data_t *d)
{
    auto &kp = i->proc.types.keypad;
    lv_group_t *g = i->group;
    bool pressed = d->state == LV_INDEV_STATE_PRESSED;
    bool was = kp.last_state == LV_INDEV_STATE_PRESSED;
    // The key of the previous press, needed on release because the driver may report another key
    // then.
    uint32_t prev_key = kp.last_key;
    kp.last_state = d->state;
    // last_key survives releases; indev_read passes it back as the default key of the next read.
    if (pressed) kp.last_key = d->key;
    // Without a group, state and key are still recorded, so edges stay correct once a group is
    // set.
    if (!g) return; // keys reach nothing without a group
    if (pressed && !was) {
        i->proc.pr_timestamp = lv_tick_get();
        i->proc.long_pr_sent = 0;
        if (d->key == LV_KEY_ENTER)
            send_to_focused(i, LV_EVENT_PRESSED);
        else if (d->key == LV_KEY_NEXT)
            lv_group_focus_next(g);
        else if (d->key == LV_KEY_PREV)
            lv_group_focus_prev(g);
        else if (d->key == LV_KEY_ESC)
            send_to_focused(i, LV_EVENT_CANCEL);
        else
            lv_group_send_data(g, d->key);
    } else if (pressed && was) {
        // Only Enter gets pressing and long-press events. Once the long-press time has passed,
        // held Next and Prev move focus again at the repeat rate, and every other key, Esc
        // included, is passed to the group as data.
        if (d->key == LV_KEY_ENTER) send_to_focused(i, LV_EVENT_PRESSING);
        if (!i->proc.long_pr_sent && lv_tick_elaps(i->proc.pr_timestamp) > i->driver->long_press_time) {
            i->proc.long_pr_sent = 1;
            i->proc.longpr_rep_timestamp = lv_tick_get();
            if (d->key == LV_KEY_ENTER) send_to_focused(i, LV_EVENT_LONG_PRESSED);
        } else if (i->proc.long_pr_sent && lv_tick_elaps(i->proc.longpr_rep_timestamp) > i->driver->long_press_repeat_time) {
            i->proc.longpr_rep_timestamp = lv_tick_get();
            if (d->key == LV_KEY_ENTER)
                send_to_focused(i, LV_EVENT_LONG_PRESSED_REPEAT);
            else if (d->key == LV_KEY_NEXT)
                lv_group_focus_next(g);
            else if (d->key == LV_KEY_PREV)
                lv_group_focus_prev(g);
            else
                lv_group_send_data(g, d->key);
        }
    } else if (!pressed && was && prev_key == LV_KEY_ENTER) {
        // Only releasing Enter clicks; other keys do nothing on release.
        click_sequence(i);
    }
}

void encoder_proc(lv_indev_t *i, lv_indev_data_t *d)
{
    auto &kp = i->proc.types.keypad;
    lv_group_t *g = i->group;
    bool pressed = d->state == LV_INDEV_STATE_PRESSED;
    bool was = kp.last_state == LV_INDEV_STATE_PRESSED;
    kp.last_state = d->state;
    // Without a group, turns and presses are dropped, but the pressed state is still recorded.
    if (!g) return;
    lv_obj_t *f = lv_group_get_focused(g);
    // Steps while the button is held are ignored.
    if (!pressed && d->enc_diff) {
        // Each step is applied separately: enc_diff -3 moves focus back three times, or sends Left
        // three times while editing.
        int n = LV_ABS(d->enc_diff);
        for (int k = 0; k < n; k++) {
            if (lv_group_get_editing(g))
                lv_group_send_data(g, d->enc_diff < 0 ? LV_KEY_LEFT : LV_KEY_RIGHT);
            else if (d->enc_diff < 0)
                lv_group_focus_prev(g);
            else
                lv_group_focus_next(g);
        }
    }
    // Focus may have moved with the turns above.
    f = lv_group_get_focused(g);
    if (!f) return;
    // Objects one can edit or scroll take a click to enter editing; the
    // widgets themselves leave it (a long press does too).
    bool editable = lv_obj_is_editable(f) || lv_obj_has_flag(f, LV_OBJ_FLAG_SCROLLABLE);
    if (pressed && !was) {
        i->proc.pr_timestamp = lv_tick_get();
        i->proc.long_pr_sent = 0;
        // An editable object that is not being edited gets no press; its release enters editing
        // instead.
        if (!editable || lv_group_get_editing(g)) send_to_focused(i, LV_EVENT_PRESSED);
    } else if (pressed && was) {
        if (!i->proc.long_pr_sent && lv_tick_elaps(i->proc.pr_timestamp) > i->driver->long_press_time) {
            i->proc.long_pr_sent = 1;
            i->proc.longpr_rep_timestamp = lv_tick_get();
            if (!editable) {
                send_to_focused(i, LV_EVENT_LONG_PRESSED);
            } else if (lv_group_get_obj_count(g) > 1) { // one object: nowhere else to go
                lv_group_set_editing(g, !lv_group_get_editing(g));
                lv_obj_t *now = lv_group_get_focused(g);
                if (now) lv_obj_clear_state(now, LV_STATE_PRESSED);
            }
        }
    } else if (!pressed && was) {
        if (!editable) {
            click_sequence(i);
        } else if (lv_group_get_editing(g)) {
            // The release of the long press that toggled editing clicks nothing.
            if (!i->proc.long_pr_sent || lv_group_get_obj_count(g) <= 1) {
                click_sequence(i);
                // After the click, Enter is also passed to the group. The group is re-read because
                // a click handler may have changed it.
                if (i->group) lv_group_send_data(i->group, LV_KEY_ENTER);
            } else {
                lv_obj_clear_state(f, LV_STATE_PRESSED);
            }
        } else if (!i->proc.long_pr_sent) {
            // A short release on an editable object enters editing instead of clicking.
            lv_group_set_editing(g, true);
        }
        i->proc.long_pr_sent = 0;
    }
}

void indev_read(lv_indev_t *i)
{
    // Disabled devices and drivers without a read callback are not read.
    if (i->proc.disabled || !i->driver->read_cb) return;
    indev_act = i;
    lv_indev_data_t d;
    do {
        // Each read starts from zeros, except that a pointer gets its last raw point and a keypad
        // its last key. A driver that reports only the state keeps the previous values.
        memset(&d, 0, sizeof(d));
        if (i->driver->type == LV_INDEV_TYPE_POINTER)
            d.point = i->proc.types.pointer.last_raw_point;
        else if (i->driver->type == LV_INDEV_TYPE_KEYPAD)
            d.key = i->proc.types.keypad.last_key;
        i->driver->read_cb(i->driver, &d);
        switch (i->driver->type) {
        case LV_INDEV_TYPE_POINTER:
            i->proc.types.pointer.last_raw_point = d.point;
            pointer_proc(i, &d);
            break;
        case LV_INDEV_TYPE_KEYPAD:
            keypad_proc(i, &d);
            break;
        case LV_INDEV_TYPE_ENCODER:
            encoder_proc(i, &d);
            break;
        default:
            break;
        }
        // Only presses count as user activity, and only when the driver has a display;
        // registration fills in the default display.
        if (d.state == LV_INDEV_STATE_PRESSED && i->driver->disp) lv_disp_trig_activity(i->driver->disp);
    } while (d.continue_reading);
    indev_act = nullptr;
    indev_obj_act = nullptr;
}
} // namespace

void lv_indev_drv_init(lv_indev_drv_t *drv)
{
    // All other fields, the read callback and display included, start zeroed.
    memset(drv, 0, sizeof(*drv));
    drv->type = LV_INDEV_TYPE_NONE;
    drv->scroll_limit = LV_INDEV_DEF_SCROLL_LIMIT;
    drv->scroll_throw = LV_INDEV_DEF_SCROLL_THROW;
    drv->long_press_time = LV_INDEV_DEF_LONG_PRESS_TIME;
    drv->long_press_repeat_time = LV_INDEV_DEF_LONG_PRESS_REP_TIME;
    drv->gesture_limit = 50;
    drv->gesture_min_velocity = 3;
}

lv_indev_t *lv_indev_drv_register(lv_indev_drv_t *drv)
{
    if (!drv->disp) drv->disp = lv_disp_get_default();
    // Value-initialized, so all processing state starts at zero and its pointers null.
    auto *i = new lv_indev_t{};
    i->driver = drv;
    // The timer's user data is the device, which lv_indev_read_timer_cb reads back.
    drv->read_timer = lv_timer_create(lv_indev_read_timer_cb, LV_INDEV_DEF_READ_PERIOD, i);
    indevs.push_back(i);
    return i;
}

void lv_indev_delete(lv_indev_t *i)
{
    if (!i) return;
    if (i->driver->read_timer) lv_timer_del(i->driver->read_timer);
    i->driver->read_timer = nullptr;
    std::erase(indevs, i);
    delete i;
}

void lv__indev_deinit_all()
{
    for (lv_indev_t *i : indevs) {
        // The driver structure is not freed here, so only its timer pointer is cleared.
        i->driver->read_timer = nullptr;
        delete i;
    }
    indevs.clear();
}

lv_indev_t *lv_indev_get_next(lv_indev_t *indev)
{
    // Null gives the first device. Otherwise it returns the next in registration order, or null
    // after the last or for an unknown device.
    if (!indev) return indevs.empty() ? nullptr : indevs.front();
    for (size_t k = 0; k + 1 < indevs.size(); k++)
        if (indevs[k] == indev) return indevs[k + 1];
    return nullptr;
}

void lv_indev_read_timer_cb(lv_timer_t *t) { indev_read(static_cast<lv_indev_t *>(t->user_data)); }
void lv_indev_enable(lv_indev_t *indev, bool en)
{
    // A null device enables or disables every device.
    for (lv_indev_t *i : indevs)
        if (!indev || i == indev) i->proc.disabled = !en;
}
lv_indev_t *lv_indev_get_act(void) { return indev_act; }
lv_indev_type_t lv_indev_get_type(const lv_indev_t *i) { return i ? i->driver->type : LV_INDEV_TYPE_NONE; }

void lv_indev_reset(lv_indev_t *indev, lv_obj_t *obj)
{
    for (lv_indev_t *i : indevs) {
        if (indev && i != indev) continue;
        auto &pt = i->proc.types.pointer;
        // With obj given, a device is reset only if obj is its pressed, scroll, last or last
        // pressed object.
        if (obj && pt.act_obj != obj && pt.scroll_obj != obj && pt.last_pressed != obj && pt.last_obj != obj) continue;
        i->proc.reset_query = 1;
        if (i->driver->type == LV_INDEV_TYPE_POINTER) {
            // Only a press still held with an object or a scroll must wait for release, so the
            // rest of that touch sends nothing.
            if (pt.act_obj || pt.scroll_obj) i->proc.wait_until_release = i->proc.state == LV_INDEV_STATE_PRESSED;
            pt.act_obj = nullptr;
            pt.last_obj = nullptr;
            pt.scroll_obj = nullptr;
            pt.last_pressed = nullptr;
        }
        // The active object is cleared for a full reset or when it is the object being reset.
        if (indev_obj_act == obj || !obj) indev_obj_act = nullptr;
    }
}

void lv__indev_obj_deleted(lv_obj_t *obj)
{
    for (lv_indev_t *i : indevs) {
        auto &pt = i->proc.types.pointer;
        if (i->driver->type != LV_INDEV_TYPE_POINTER) continue;
        // True when o is obj or lies inside it, so deleting a parent also resets a press on any of
        // its children.
        auto inside = [obj](lv_obj_t *o) {
            for (; o; o = o->parent)
                if (o == obj) return true;
            return false;
        };
        // last_pressed is compared directly, without walking its parents.
        if (inside(pt.act_obj) || inside(pt.scroll_obj) || inside(pt.last_obj) || pt.last_pressed == obj)
            lv_indev_reset(i, nullptr);
    }
}

void lv_indev_reset_long_press(lv_indev_t *i)
{
    i->proc.long_pr_sent = 0;
    // Long-press timing restarts from now, so the long press is sent again only after the full
    // long-press time.
    i->proc.longpr_rep_timestamp = i->proc.pr_timestamp = lv_tick_get();
}
void lv_indev_set_cursor(lv_indev_t *i, lv_obj_t *cur) { i->cursor = cur; }
void lv_indev_set_group(lv_indev_t *i, lv_group_t *g) { i->group = g; }
void lv_indev_get_point(const lv_indev_t *i, lv_point_t *p)
{
    // Non-pointer devices and null give (-1, -1).
    if (i && i->driver->type == LV_INDEV_TYPE_POINTER)
        *p = i->proc.types.pointer.act_point;
    else
        *p = {-1, -1};
}
uint32_t lv_indev_get_key(const lv_indev_t *i) { return i ? i->proc.types.keypad.last_key : 0; }
lv_dir_t lv_indev_get_scroll_dir(const lv_indev_t *i)
{
    return i ? (lv_dir_t)i->proc.types.pointer.scroll_dir : (lv_dir_t)LV_DIR_NONE;
}
lv_obj_t *lv_indev_get_scroll_obj(const lv_indev_t *i)
{
    return i && i->driver->type == LV_INDEV_TYPE_POINTER ? i->proc.types.pointer.scroll_obj : nullptr;
}
void lv_indev_get_vect(const lv_indev_t *i, lv_point_t *p)
{
    if (i && i->driver->type == LV_INDEV_TYPE_POINTER)
        *p = i->proc.types.pointer.vect;
    else
        *p = {0, 0};
}
void lv_indev_wait_release(lv_indev_t *i) { i->proc.wait_until_release = 1; }
lv_obj_t *lv_indev_get_obj_act(void) { return indev_obj_act; }
lv_timer_t *lv_indev_get_read_timer(lv_indev_t *i) { return i->driver->read_timer; }

// The same search as search_clickable, but any visible object hit counts, whether or not it is
// clickable or enabled.
lv_obj_t *lv_indev_search_obj(lv_obj_t *obj, lv_point_t *point)
{
    if (!obj || lv_obj_has_flag(obj, LV_OBJ_FLAG_HIDDEN)) return nullptr;
    lv_area_t a;
    lv_obj_get_click_area(obj, &a);
    bool on = _lv_area_is_point_on(&a, point, 0);
    if (on || lv_obj_has_flag(obj, LV_OBJ_FLAG_OVERFLOW_VISIBLE)) {
        for (int32_t k = (int32_t)lv_obj_get_child_cnt(obj) - 1; k >= 0; k--) {
            lv_obj_t *f = lv_indev_search_obj(obj->spec_attr->children[k], point);
            if (f) return f;
        }
    }
    if (on && lv_obj_hit_test(obj, point)) return obj;
    return nullptr;
}
