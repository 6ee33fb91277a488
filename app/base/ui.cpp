/*
 * Widget helpers built on LVGL objects and timers: style shortcuts, radio-style button groups,
 * page stacks that show one child page at a time, closing open dropdowns, coordinate tests, one
 * reusable toast, a busy overlay and one-shot delayed calls. Groups, stacks, the toast, the
 * overlay and delayed calls each hook LV_EVENT_DELETE on the objects they depend on, so deleting a
 * widget clears the matching record instead of leaving a stale pointer. A last block hands an
 * imported scene's text from a worker thread to the main thread through an atomic pointer.
 */
#include "base/ui.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "base/fonts.h"
#include "base/ui_thread.h"

// ------------------------------------------------------------ style shortcuts

void ui_style_box(lv_obj_t *obj, int16_t w, int16_t h, int16_t pad, uint8_t bg_opa, uint16_t bg_color, int16_t radius,
                  int16_t border_width)
{
    ui_thread_check(__func__);
    if (pad >= 0) lv_obj_set_style_pad_all(obj, pad, 0);
    lv_obj_set_style_bg_opa(obj, bg_opa, 0);
    lv_obj_set_style_bg_color(obj, ui_rgb565(bg_color), 0);
    if (radius >= 0) lv_obj_set_style_radius(obj, radius, 0);
    lv_obj_set_style_border_width(obj, border_width, 0);
    // A negative width or height becomes a flex-grow factor instead: w = -2 gives flex_grow 2.
    // Both share one style, so when both are negative the height's factor is the one kept.
    if (w >= 0)
        lv_obj_set_style_width(obj, w, 0);
    else
        lv_obj_set_style_flex_grow(obj, static_cast<uint8_t>(-w), 0);
    if (h >= 0)
        lv_obj_set_style_height(obj, h, 0);
    else
        lv_obj_set_style_flex_grow(obj, static_cast<uint8_t>(-h), 0);
}

void ui_style_flex(lv_obj_t *obj, lv_flex_flow_t flow, lv_flex_align_t main_align, lv_flex_align_t cross_align,
                   lv_flex_align_t track_align, int16_t gap)
{
    ui_thread_check(__func__);
    lv_obj_set_flex_flow(obj, flow);
    lv_obj_set_flex_align(obj, main_align, cross_align, track_align);
    if (gap >= 0) {
        lv_obj_set_style_pad_row(obj, gap, 0);
        lv_obj_set_style_pad_column(obj, gap, 0);
    }
}

// ------------------------------------------------------------ button groups

struct ui_btngroup_t {
    // One slot per member. A slot is null when it was never filled or its object was deleted, and
    // ui_btngroup_rebind refills such slots.
    lv_obj_t **objs;
    // Click-event descriptors kept parallel to objs, so unbinding removes exactly the callback
    // this group added.
    struct _lv_event_dsc_t **handles;
    // count is the number of slots, and bound is how many of them hold an object.
    uint32_t count;
    uint32_t bound;
    lv_obj_t *selected;
    ui_btngroup_cb_t cb;
    void *user;
};

namespace {

void set_checked(lv_obj_t *obj, bool on)
{
    if (on)
        lv_obj_add_state(obj, LV_STATE_CHECKED);
    else
        lv_obj_clear_state(obj, LV_STATE_CHECKED);
    lv_obj_invalidate(obj);
    // VALUE_CHANGED is sent so listeners also see changes made here, not only clicks.
    lv_event_send(obj, LV_EVENT_VALUE_CHANGED, nullptr);
}

void btngroup_move_to(ui_btngroup_t *g, lv_obj_t *obj)
{
    if (g->selected) set_checked(g->selected, false);
    if (obj) set_checked(obj, true);
    g->selected = obj;
}

void btngroup_click_cb(lv_event_t *e)
{
    auto *g = static_cast<ui_btngroup_t *>(lv_event_get_user_data(e));
    lv_obj_t *b = lv_event_get_current_target(e);
    // Selection is updated before the group callback runs, so the callback reads the new member.
    // Clicking the member already selected unchecks and then rechecks it, sending VALUE_CHANGED
    // twice.
    btngroup_move_to(g, b);
    if (g->cb) g->cb(g, b);
}

// Object deleted while bound: forget it, so the group never touches it.
void btngroup_member_delete_cb(lv_event_t *e)
{
    auto *g = static_cast<ui_btngroup_t *>(lv_event_get_user_data(e));
    lv_obj_t *b = lv_event_get_current_target(e);
    // Every slot is checked because one object may sit in several, and each match lowers bound.
    for (uint32_t i = 0; i < g->count; ++i) {
        if (g->objs[i] == b) {
            g->objs[i] = nullptr;
            g->handles[i] = nullptr;
            --g->bound;
        }
    }
    if (g->selected == b) g->selected = nullptr;
}

void btngroup_bind(ui_btngroup_t *g, uint32_t i, lv_obj_t *obj)
{
    g->objs[i] = obj;
    g->handles[i] = lv_obj_add_event_cb(obj, btngroup_click_cb, LV_EVENT_CLICKED, g);
    lv_obj_add_event_cb(obj, btngroup_member_delete_cb, LV_EVENT_DELETE, g);
    ++g->bound;
}

void btngroup_unbind_all(ui_btngroup_t *g)
{
    for (uint32_t i = 0; i < g->count; ++i) {
        if (!g->objs[i]) continue;
        // Both callbacks are taken off each member, so later clicks or deletes no longer reach
        // this group; the members and their checked state are otherwise left as they are.
        lv_obj_remove_event_dsc(g->objs[i], g->handles[i]);
        lv_obj_remove_event_cb_with_user_data(g->objs[i], btngroup_member_delete_cb, g);
    }
    std::free(g->objs);
    std::free(g->handles);
    g->objs = nullptr;
    g->handles = nullptr;
    g->count = g->bound = 0;
    g->selected = nullptr;
}

} // namespace

ui_btngroup_t *ui_btngroup_create(lv_obj_t *const *objs, uint32_t n)
{
    ui_thread_check(__func__);
    auto *g = static_cast<ui_btngroup_t *>(std::calloc(1, sizeof(ui_btngroup_t)));
    if (!g) return nullptr;
    // At least one slot is allocated, so a zero count never asks calloc for zero bytes, whose null
    // result would read as failure.
    g->objs = static_cast<lv_obj_t **>(std::calloc(n ? n : 1, sizeof(lv_obj_t *)));
    g->handles = static_cast<struct _lv_event_dsc_t **>(std::calloc(n ? n : 1, sizeof(struct _lv_event_dsc_t *)));
    if (!g->objs || !g->handles) {
        std::free(g->objs);
        std::free(g->handles);
        std::free(g);
        return nullptr;
    }
    g->count = n;
    for (uint32_t i = 0; i < n; ++i)
        if (objs && objs[i]) btngroup_bind(g, i, objs[i]);
    return g;
}

void ui_btngroup_select(ui_btngroup_t *group, lv_obj_t *obj)
{
    ui_thread_check(__func__);
    // Selecting the current member sends no VALUE_CHANGED; a null obj clears the selection.
    if (!group || group->selected == obj) return;
    btngroup_move_to(group, obj);
}

lv_obj_t *ui_btngroup_selected(const ui_btngroup_t *group) { return group ? group->selected : nullptr; }

void ui_btngroup_set_callback(ui_btngroup_t *group, ui_btngroup_cb_t fn)
{
    if (group) group->cb = fn;
}

void ui_btngroup_set_user_data(ui_btngroup_t *group, void *p)
{
    if (group) group->user = p;
}

void *ui_btngroup_get_user_data(const ui_btngroup_t *group) { return group ? group->user : nullptr; }

void ui_btngroup_rebind(ui_btngroup_t *group, lv_obj_t *const *objs, uint32_t n)
{
    ui_thread_check(__func__);
    if (!group) return;
    if (!objs || n == 0) {
        btngroup_unbind_all(group);
        return;
    }
    // Existing members stay, and the new ones fill free slots. The arrays grow to bound + n only
    // when free slots are too few. Example: count 4, bound 3, n 2 leaves one free slot, so the
    // arrays become five long with the old four copied over, giving two free slots.
    uint32_t need = group->bound + n;
    if (group->count - group->bound < n) {
        auto *o = static_cast<lv_obj_t **>(std::calloc(need, sizeof(lv_obj_t *)));
        auto *h = static_cast<struct _lv_event_dsc_t **>(std::calloc(need, sizeof(struct _lv_event_dsc_t *)));
        // On allocation failure the group stays exactly as it was and nothing new is bound.
        if (!o || !h) {
            std::free(o);
            std::free(h);
            return;
        }
        if (group->count) {
            std::memcpy(o, group->objs, group->count * sizeof *o);
            std::memcpy(h, group->handles, group->count * sizeof *h);
        }
        std::free(group->objs);
        std::free(group->handles);
        group->objs = o;
        group->handles = h;
        group->count = need;
    }
    uint32_t slot = 0;
    for (uint32_t i = 0; i < n; ++i) {
        if (!objs[i]) continue;
        while (slot < group->count && group->objs[slot]) ++slot;
        if (slot == group->count) break;
        btngroup_bind(group, slot, objs[i]);
    }
}

void ui_btngroup_free(ui_btngroup_t *group)
{
    ui_thread_check(__func__);
    if (!group) return;
    // The member objects survive; only the group's hooks and memory go.
    btngroup_unbind_all(group);
    std::free(group);
}

// ------------------------------------------------------------ page stacks

namespace {

// A stack's user data holds its page list, so nothing else may use that user data.
lv_ll_t *pages_of(lv_obj_t *stack) { return stack ? static_cast<lv_ll_t *>(lv_obj_get_user_data(stack)) : nullptr; }

void pagestack_delete_cb(lv_event_t *e)
{
    lv_obj_t *stack = lv_event_get_target(e);
    lv_ll_t *ll = pages_of(stack);
    if (!ll) return;
    // _lv_ll_clear frees the nodes. Clearing the user data makes pages_of return null, so a page
    // whose delete event comes after this finds no list and does nothing.
    _lv_ll_clear(ll);
    lv_mem_free(ll);
    lv_obj_set_user_data(stack, nullptr);
}

// A page deleted on its own leaves the list.
void pagestack_page_delete_cb(lv_event_t *e)
{
    // The stack, not the list, travels as user data, so the list is looked up at delete time and a
    // freed list is never touched.
    lv_ll_t *ll = pages_of(static_cast<lv_obj_t *>(lv_event_get_user_data(e)));
    lv_obj_t *page = lv_event_get_current_target(e);
    if (!ll) return;
    void *node;
    _LV_LL_READ(ll, node)
    {
        if (*static_cast<lv_obj_t **>(node) == page) {
            _lv_ll_remove(ll, node);
            lv_mem_free(node);
            return;
        }
    }
}

} // namespace

lv_obj_t *ui_pagestack_create(lv_obj_t *parent)
{
    ui_thread_check(__func__);
    lv_obj_t *stack = lv_obj_create(parent);
    if (!stack) return nullptr;
    auto *ll = static_cast<lv_ll_t *>(lv_mem_alloc(sizeof(lv_ll_t)));
    if (!ll) {
        lv_obj_del(stack);
        return nullptr;
    }
    _lv_ll_init(ll, sizeof(lv_obj_t *));
    lv_obj_set_user_data(stack, ll);
    lv_obj_add_event_cb(stack, pagestack_delete_cb, LV_EVENT_DELETE, nullptr);
    lv_obj_set_style_pad_all(stack, 0, 0);
    lv_obj_set_style_border_width(stack, 0, 0);
    lv_obj_set_style_bg_opa(stack, LV_OPA_TRANSP, 0);
    lv_obj_set_style_radius(stack, 0, 0);
    lv_obj_clear_flag(stack, LV_OBJ_FLAG_SCROLLABLE);
    return stack;
}

int ui_pagestack_add(lv_obj_t *stack, lv_obj_t *page)
{
    ui_thread_check(__func__);
    lv_ll_t *ll = pages_of(stack);
    if (!ll || !page) return -1;
    // Pages are appended at the tail, so the returned index is the page's position in show order,
    // starting at 0.
    auto *node = static_cast<lv_obj_t **>(_lv_ll_ins_tail(ll));
    if (!node) return -1;
    *node = page;
    if (lv_obj_get_parent(page) != stack) lv_obj_set_parent(page, stack);
    lv_obj_add_event_cb(page, pagestack_page_delete_cb, LV_EVENT_DELETE, stack);
    lv_obj_set_style_border_width(page, 0, 0);
    lv_obj_set_style_bg_opa(page, LV_OPA_TRANSP, 0);
    lv_obj_set_style_radius(page, 0, 0);
    lv_obj_set_size(page, lv_pct(100), lv_pct(100));
    uint32_t n = _lv_ll_get_len(ll);
    // Only the first page is shown here. Later pages keep their own hidden flag until
    // ui_pagestack_show runs, so two pages can be visible at once.
    if (n == 1) ui_pagestack_show(stack, page);
    return static_cast<int>(n) - 1;
}

void ui_pagestack_show(lv_obj_t *stack, lv_obj_t *page)
{
    ui_thread_check(__func__);
    lv_ll_t *ll = pages_of(stack);
    if (!ll) return;
    void *node;
    // A page that is not in the list, or null, hides every page.
    _LV_LL_READ(ll, node)
    {
        lv_obj_t *p = *static_cast<lv_obj_t **>(node);
        if (p == page)
            lv_obj_clear_flag(p, LV_OBJ_FLAG_HIDDEN);
        else
            lv_obj_add_flag(p, LV_OBJ_FLAG_HIDDEN);
    }
}

void ui_pagestack_show_index(lv_obj_t *stack, uint32_t i)
{
    ui_thread_check(__func__);
    lv_ll_t *ll = pages_of(stack);
    if (!ll) return;
    void *node;
    uint32_t k = 0;
    _LV_LL_READ(ll, node)
    {
        // An index past the end does nothing.
        if (k++ == i) {
            ui_pagestack_show(stack, *static_cast<lv_obj_t **>(node));
            return;
        }
    }
}

lv_obj_t *ui_pagestack_visible(lv_obj_t *stack)
{
    lv_ll_t *ll = pages_of(stack);
    if (!ll) return nullptr;
    void *node;
    _LV_LL_READ(ll, node)
    {
        lv_obj_t *p = *static_cast<lv_obj_t **>(node);
        // Returns the first page without the hidden flag, in list order.
        if (!lv_obj_has_flag(p, LV_OBJ_FLAG_HIDDEN)) return p;
    }
    return nullptr;
}

// ------------------------------------------------------------ open lists

namespace {
lv_obj_tree_walk_res_t close_list_cb(lv_obj_t *obj, void *)
{
    // Visits root and every descendant and closes each open dropdown; the walk always goes on.
    if (lv_obj_check_type(obj, &lv_dropdown_class) && lv_dropdown_is_open(obj)) lv_dropdown_close(obj);
    return LV_OBJ_TREE_WALK_NEXT;
}
} // namespace

void ui_close_lists(lv_obj_t *root)
{
    ui_thread_check(__func__);
    if (root) lv_obj_tree_walk(root, close_list_cb, nullptr);
}

// ------------------------------------------------------------ geometry

void ui_area_translate(const lv_obj_t *obj, lv_area_t *area) { lv_area_move(area, obj->coords.x1, obj->coords.y1); }

void ui_area_to_rel(const lv_obj_t *obj, lv_point_t *point)
{
    point->x = static_cast<lv_coord_t>(point->x - obj->coords.x1);
    point->y = static_cast<lv_coord_t>(point->y - obj->coords.y1);
}

bool ui_area_contains(const lv_area_t *area, lv_coord_t x, lv_coord_t y)
{
    // Both edges count as inside: with x1 = 0 and x2 = 9, x = 9 is contained and x = 10 is not.
    return x >= area->x1 && x <= area->x2 && y >= area->y1 && y <= area->y2;
}

// ------------------------------------------------------------ toast

namespace {

struct toast_t {
    lv_obj_t *layer;
    lv_obj_t *label;
    lv_timer_t *timer;
    // start is the tick of the last show. duration is how long the toast stays up; 0 hides it at
    // the timer's first run.
    uint32_t start;
    uint32_t duration;
};
toast_t g_toast;

void toast_stop_timer()
{
    if (g_toast.timer) {
        lv_timer_del(g_toast.timer);
        g_toast.timer = nullptr;
    }
}

void toast_timer_cb(lv_timer_t *)
{
    // The timer polls every 100 ms, so a 1500 ms toast hides at the first poll at least 1500 ms
    // after its show, up to about 100 ms late. lv_tick_elaps copes with tick wraparound.
    if (lv_tick_elaps(g_toast.start) < g_toast.duration) return;
    g_toast.duration = 0;
    toast_stop_timer();
    if (g_toast.layer) lv_obj_add_flag(g_toast.layer, LV_OBJ_FLAG_HIDDEN);
}

void toast_layer_delete_cb(lv_event_t *)
{
    toast_stop_timer();
    // Deleting the layer, whether directly or with the top layer, clears both pointers so the next
    // show builds a new one.
    g_toast.layer = g_toast.label = nullptr;
}

} // namespace

lv_obj_t *ui_toast_show(const char *text, uint16_t colour, uint32_t duration_ms, const lv_font_t *font, bool modal)
{
    ui_thread_check(__func__);
    if (!g_toast.layer) {
        lv_obj_t *layer = lv_obj_create(lv_layer_top());
        if (!layer) return nullptr;
        lv_obj_set_size(layer, lv_pct(100), lv_pct(100));
        lv_obj_set_style_border_width(layer, 0, 0);
        lv_obj_set_style_bg_opa(layer, LV_OPA_TRANSP, 0);
        lv_obj_set_style_radius(layer, 0, 0);
        lv_obj_clear_flag(layer, LV_OBJ_FLAG_SCROLLABLE);
        lv_obj_add_event_cb(layer, toast_layer_delete_cb, LV_EVENT_DELETE, nullptr);
        lv_obj_t *label = lv_label_create(layer);
        lv_obj_set_style_pad_top(label, 16, 0);
        lv_obj_set_style_pad_bottom(label, 16, 0);
        lv_obj_set_style_pad_left(label, 48, 0);
        lv_obj_set_style_pad_right(label, 48, 0);
        lv_obj_set_style_bg_color(label, ui_rgb565(0x2104), 0);
        lv_obj_set_style_bg_opa(label, LV_OPA_COVER, 0);
        lv_obj_set_style_border_width(label, 1, 0);
        lv_obj_set_style_border_color(label, lv_color_white(), 0);
        lv_obj_set_style_border_opa(label, LV_OPA_COVER, 0);
        lv_obj_set_style_radius(label, 12, 0);
        lv_obj_set_size(label, LV_SIZE_CONTENT, LV_SIZE_CONTENT);
        lv_obj_center(label);
        g_toast.layer = layer;
        g_toast.label = label;
    }
    // Each toast takes the font it asks for: the scene and network pages use
    // a larger one than the rest.
    lv_obj_set_style_text_font(g_toast.label, font ? font : app_font_get(16, false), 0);
    lv_obj_set_style_text_color(g_toast.label, ui_rgb565(colour), 0);
    lv_label_set_text(g_toast.label, text ? text : "");
    g_toast.duration = duration_ms;
    // Resetting the clock means a new toast replaces the old one and gets its full duration.
    g_toast.start = lv_tick_get();
    if (!g_toast.timer) g_toast.timer = lv_timer_create(toast_timer_cb, 100, nullptr);
    // A clickable full-screen layer takes presses meant for what lies below; clearing the flag
    // lets them through.
    if (modal)
        lv_obj_add_flag(g_toast.layer, LV_OBJ_FLAG_CLICKABLE);
    else
        lv_obj_clear_flag(g_toast.layer, LV_OBJ_FLAG_CLICKABLE);
    lv_obj_clear_flag(g_toast.layer, LV_OBJ_FLAG_HIDDEN);
    lv_obj_move_foreground(g_toast.layer);
    return g_toast.layer;
}

void ui_toast_hide(void)
{
    ui_thread_check(__func__);
    if (g_toast.layer) lv_obj_add_flag(g_toast.layer, LV_OBJ_FLAG_HIDDEN);
    toast_stop_timer();
}

lv_obj_t *ui_toast_layer(void) { return g_toast.layer; }

lv_obj_t *ui_toast_label(void) { return g_toast.label; }

// The protocol engine's toasts.
void proto_toast(const char *text, uint16_t colour, uint32_t duration_ms)
{
    ui_toast_show(text, colour, duration_ms, nullptr, false);
}

// ------------------------------------------------------------ busy overlay

namespace {
lv_obj_t *g_busy;
lv_obj_t *g_busy_label;

// Gone with its screen: the next ui_busy_create makes a new one.
void busy_delete_cb(lv_event_t *) { g_busy = g_busy_label = nullptr; }
} // namespace

void ui_busy_create(void)
{
    ui_thread_check(__func__);
    if (g_busy) return;
    lv_obj_t *panel = lv_obj_create(lv_scr_act());
    lv_obj_set_size(panel, lv_pct(100), lv_pct(100));
    lv_obj_set_style_pad_all(panel, 0, 0);
    lv_obj_set_style_bg_color(panel, lv_color_black(), 0);
    lv_obj_set_style_bg_opa(panel, LV_OPA_70, 0);
    lv_obj_set_style_radius(panel, 0, 0);
    lv_obj_set_style_border_width(panel, 0, 0);
    ui_style_flex(panel, LV_FLEX_FLOW_COLUMN, LV_FLEX_ALIGN_CENTER, LV_FLEX_ALIGN_CENTER, LV_FLEX_ALIGN_CENTER, 24);
    // The overlay starts hidden and outside its screen's layout, so creating it changes nothing on
    // screen.
    lv_obj_add_flag(panel, LV_OBJ_FLAG_IGNORE_LAYOUT | LV_OBJ_FLAG_HIDDEN);
    lv_spinner_create(panel, 1000, 60);
    lv_obj_t *label = lv_label_create(panel);
    lv_obj_set_style_text_color(label, lv_color_white(), 0);
    lv_obj_set_style_bg_color(label, ui_rgb565(0x4208), 0);
    lv_obj_set_style_bg_opa(label, LV_OPA_COVER, 0);
    lv_obj_set_style_pad_all(label, 12, 0);
    lv_obj_set_style_radius(label, 8, 0);
    lv_obj_add_event_cb(panel, busy_delete_cb, LV_EVENT_DELETE, nullptr);
    g_busy = panel;
    g_busy_label = label;
}

lv_obj_t *ui_busy_panel(void) { return g_busy; }

lv_obj_t *ui_busy_label(void) { return g_busy_label; }

// ------------------------------------------------------------ run later

namespace {

struct later_t {
    ui_later_fn_t fn;
    void *a, *b;
    lv_obj_t *owner;
    lv_timer_t *timer;
};

// The calls still waiting, so that ending the program can drop them.
std::vector<later_t *> g_later;

void later_forget(later_t *l)
{
    g_later.erase(std::remove(g_later.begin(), g_later.end(), l), g_later.end());
    delete l;
}

void later_owner_delete_cb(lv_event_t *e)
{
    auto *l = static_cast<later_t *>(lv_event_get_user_data(e));
    // When the owner is deleted first, its timer goes too, so fn never runs for a dead owner.
    lv_timer_del(l->timer);
    later_forget(l);
}

void later_timer_cb(lv_timer_t *t)
{
    auto *l = static_cast<later_t *>(t->user_data);
    // Deleting the timer on its first run makes the call one-shot.
    lv_timer_del(t);
    // The owner's hook and the record are gone before fn runs, so fn may delete the owner or
    // schedule new calls without touching this record.
    if (l->owner) lv_obj_remove_event_cb_with_user_data(l->owner, later_owner_delete_cb, l);
    ui_later_fn_t fn = l->fn;
    void *a = l->a, *b = l->b;
    later_forget(l);
    fn(a, b);
}

} // namespace

void ui_run_later_cancel_all(void)
{
    ui_thread_check(__func__);
    // A toolkit that was ended meanwhile took the timers and owners with it
    // (a timer made since at the same address carries other user data).
    auto alive = [](const later_t *l) {
        // A record is alive only if LVGL's timer list still holds its timer with this record as
        // the timer's data.
        for (lv_timer_t *x = lv_timer_get_next(nullptr); x; x = lv_timer_get_next(x))
            if (x == l->timer && x->user_data == l) return true;
        return false;
    };
    for (later_t *l : g_later) {
        if (alive(l)) {
            lv_timer_del(l->timer);
            if (l->owner) lv_obj_remove_event_cb_with_user_data(l->owner, later_owner_delete_cb, l);
        }
        delete l;
    }
    g_later.clear();
}

void ui_run_later_for(lv_obj_t *owner, ui_later_fn_t fn, void *a, void *b, uint32_t ms)
{
    ui_thread_check(__func__);
    // A null fn, a failed allocation or a failed timer drops the call without notice.
    if (!fn) return;
    auto *l = new (std::nothrow) later_t{fn, a, b, owner, nullptr};
    if (!l) return;
    l->timer = lv_timer_create(later_timer_cb, ms, l);
    if (!l->timer) {
        delete l;
        return;
    }
    g_later.push_back(l);
    if (owner) lv_obj_add_event_cb(owner, later_owner_delete_cb, LV_EVENT_DELETE, l);
}

void ui_run_later(ui_later_fn_t fn, void *a, void *b, uint32_t ms) { ui_run_later_for(nullptr, fn, a, b, ms); }

// ------------------------------------------------------------ imported scene

namespace {
// The import worker stores, the main thread takes: each side swaps the
// pointer whole, so neither ever sees the other's half-done change.
std::atomic<char *> g_scene_import{nullptr};
} // namespace

void app_scene_import_set(const char *text)
{
    // A copy is stored, so the caller may free text at once. An import not yet taken is replaced
    // and freed; a failed strdup or null text leaves nothing pending.
    char *copy = text ? strdup(text) : nullptr;
    std::free(g_scene_import.exchange(copy));
}

char *app_scene_import_take(void)
{
    ui_thread_check(__func__);
    // The caller receives the strdup copy and frees it with free; the result is null when nothing
    // is pending.
    return g_scene_import.exchange(nullptr);
}

void ui_wipe(void *p, size_t n)
{
    // Writing through volatile, one byte at a time, keeps the compiler from dropping the stores as
    // dead even when the memory is freed right after.
    volatile unsigned char *v = static_cast<volatile unsigned char *>(p);
    while (n--) *v++ = 0;
}
