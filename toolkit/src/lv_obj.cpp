// Objects, classes, the object tree, deletion and events.
#include <algorithm>
#include <vector>

#include "lv_private.h"

/*---------------- events ----------------*/
namespace {
// A stack of events in flight, threaded through each event's prev field, so deleting an object can
// flag every dispatch that still refers to it.
lv_event_t *event_head; // events being dispatched, innermost first
// IDs from lv_event_register_id start just past the built-in codes.
uint32_t event_last_id = _LV_EVENT_LAST;
// Nesting depth of lv_event_send. Handler arrays are compacted only at depth 0, because a
// dispatcher may still be indexing them.
uint32_t event_depth;

// Marks every event in flight on obj as dead: the dispatcher stops there.
void event_mark_deleted(lv_obj_t *obj)
{
    // Checks both the original target and the object currently handling the event, so bubbling
    // through a deleted parent also stops.
    for (lv_event_t *e = event_head; e; e = e->prev)
        if (e->current_target == obj || e->target == obj) e->deleted = 1;
}

// Removed handlers keep their slot with a null cb until no dispatch is running. Compacting then
// frees them and closes the gaps while keeping the order of the rest.
void compact_event_dscs(lv_obj_t *obj)
{
    _lv_obj_spec_attr_t *sa = obj->spec_attr;
    if (!sa || event_depth) return;
    uint8_t w = 0;
    for (uint8_t r = 0; r < sa->event_dsc_cnt; r++) {
        if (sa->event_dsc[r]->cb)
            sa->event_dsc[w++] = sa->event_dsc[r];
        else
            delete sa->event_dsc[r];
    }
    sa->event_dsc_cnt = w;
}

lv_res_t run_handlers(lv_event_t *e, bool preprocess)
{
    lv_obj_t *obj = e->current_target;
    _lv_obj_spec_attr_t *sa = obj->spec_attr;
    if (!sa) return LV_RES_OK;
    uint32_t n = sa->event_dsc_cnt; // handlers added meanwhile wait for the next event
    // Also bounded by the live count, which compaction might lower while a handler runs.
    for (uint32_t i = 0; i < n && i < obj->spec_attr->event_dsc_cnt; i++) {
        _lv_event_dsc_t *d = obj->spec_attr->event_dsc[i];
        if (!d->cb) continue;
        // The first pass runs only PREPROCESS handlers and the second runs only the rest. Each
        // handler's filter must be ALL or the exact event code.
        bool pre = (d->filter & LV_EVENT_PREPROCESS) != 0;
        if (pre != preprocess) continue;
        lv_event_code_t f = (lv_event_code_t)(d->filter & ~LV_EVENT_PREPROCESS);
        if (f != LV_EVENT_ALL && f != e->code) continue;
        // Each handler sees its own user_data, set just before it is called.
        e->user_data = d->user_data;
        d->cb(e);
        // Once the object is gone its handler array may be freed, so the loop returns at once
        // instead of reading it.
        if (e->deleted) return LV_RES_INV;
        if (e->stop_processing) return LV_RES_OK;
    }
    return LV_RES_OK;
}

lv_res_t event_send_core(lv_event_t *e)
{
    // Per object, the order is: preprocess handlers, then the class chain, then normal handlers,
    // then the parent. An INV from any step ends the whole dispatch.
    if (run_handlers(e, true) != LV_RES_OK) return LV_RES_INV;
    if (lv_obj_event_base(nullptr, e) != LV_RES_OK) return LV_RES_INV;
    // stop_processing from a preprocess handler skips only the remaining preprocess handlers. It
    // is cleared here so normal handlers still run.
    e->stop_processing = 0;
    if (run_handlers(e, false) != LV_RES_OK) return LV_RES_INV;
    lv_obj_t *cur = e->current_target;
    // Bubbling goes only to objects with EVENT_BUBBLE that have a parent. It never applies to
    // DELETE or draw events. target stays the original object while current_target moves up.
    if (lv_obj_has_flag(cur, LV_OBJ_FLAG_EVENT_BUBBLE) && cur->parent && !e->stop_bubbling && e->code != LV_EVENT_DELETE &&
        !(e->code >= LV_EVENT_DRAW_MAIN_BEGIN && e->code <= LV_EVENT_DRAW_PART_END)) {
        e->current_target = cur->parent;
        return event_send_core(e);
    }
    return LV_RES_OK;
}
} // namespace

// The event lives on this stack frame and is pushed onto event_head for the length of the
// dispatch. A deleted target is reported as LV_RES_INV, and compaction is skipped then, since obj
// is freed.
lv_res_t lv_event_send(lv_obj_t *obj, lv_event_code_t code, void *param)
{
    if (!obj) return LV_RES_OK;
    lv_event_t e{};
    e.target = obj;
    e.current_target = obj;
    e.code = code;
    e.param = param;
    e.prev = event_head;
    event_head = &e;
    event_depth++;
    lv_res_t res = event_send_core(&e);
    event_depth--;
    event_head = e.prev;
    if (e.deleted) return LV_RES_INV;
    // Only the target's handler array is compacted. Parents reached by bubbling keep their null
    // slots until their next compaction.
    if (event_depth == 0) compact_event_dscs(obj);
    return res;
}

// With a null class it starts at the object's own class. A class's handler passes itself to reach
// its base. Classes with no event_cb are skipped, so the nearest ancestor handler runs.
lv_res_t lv_obj_event_base(const lv_obj_class_t *class_p, lv_event_t *e)
{
    const lv_obj_class_t *base = class_p ? class_p->base_class : e->current_target->class_p;
    while (base && !base->event_cb) base = base->base_class;
    if (!base) return LV_RES_OK;
    base->event_cb(base, e);
    return e->deleted ? LV_RES_INV : LV_RES_OK;
}

lv_obj_t *lv_event_get_target(lv_event_t *e) { return e->target; }
lv_obj_t *lv_event_get_current_target(lv_event_t *e) { return e->current_target; }
// The PREPROCESS bit is masked off, so handlers compare against plain codes.
lv_event_code_t lv_event_get_code(lv_event_t *e) { return (lv_event_code_t)(e->code & ~LV_EVENT_PREPROCESS); }
void *lv_event_get_param(lv_event_t *e) { return e->param; }
void *lv_event_get_user_data(lv_event_t *e) { return e->user_data; }
void lv_event_stop_bubbling(lv_event_t *e) { e->stop_bubbling = 1; }
void lv_event_stop_processing(lv_event_t *e) { e->stop_processing = 1; }
// Each call hands out a new code. The first is _LV_EVENT_LAST + 1.
uint32_t lv_event_register_id(void) { return ++event_last_id; }

lv_indev_t *lv_event_get_indev(lv_event_t *e)
{
    switch (e->code) {
    case LV_EVENT_PRESSED:
    case LV_EVENT_PRESSING:
    case LV_EVENT_PRESS_LOST:
    case LV_EVENT_SHORT_CLICKED:
    case LV_EVENT_LONG_PRESSED:
    case LV_EVENT_LONG_PRESSED_REPEAT:
    case LV_EVENT_CLICKED:
    case LV_EVENT_RELEASED:
    case LV_EVENT_SCROLL_BEGIN:
    case LV_EVENT_SCROLL_END:
    case LV_EVENT_SCROLL:
    case LV_EVENT_GESTURE:
    case LV_EVENT_KEY:
    case LV_EVENT_FOCUSED:
    case LV_EVENT_DEFOCUSED:
    case LV_EVENT_LEAVE:
        return lv_indev_get_act();
    default:
        return nullptr;
    }
}

// The key code is read through param only for KEY events. Otherwise, or with a null param, it is
// 0.
uint32_t lv_event_get_key(lv_event_t *e) { return e->code == LV_EVENT_KEY && e->param ? *static_cast<uint32_t *>(e->param) : 0; }

lv_draw_ctx_t *lv_event_get_draw_ctx(lv_event_t *e)
{
    bool draw = e->code >= LV_EVENT_DRAW_MAIN_BEGIN && e->code <= LV_EVENT_DRAW_POST_END;
    return draw ? static_cast<lv_draw_ctx_t *>(e->param) : nullptr;
}

lv_obj_draw_part_dsc_t *lv_event_get_draw_part_dsc(lv_event_t *e)
{
    bool part = e->code == LV_EVENT_DRAW_PART_BEGIN || e->code == LV_EVENT_DRAW_PART_END;
    return part ? static_cast<lv_obj_draw_part_dsc_t *>(e->param) : nullptr;
}

const lv_area_t *lv_event_get_old_size(lv_event_t *e)
{
    return e->code == LV_EVENT_SIZE_CHANGED ? static_cast<const lv_area_t *>(e->param) : nullptr;
}

lv_anim_t *lv_event_get_scroll_anim(lv_event_t *e)
{
    return e->code == LV_EVENT_SCROLL_BEGIN ? static_cast<lv_anim_t *>(e->param) : nullptr;
}

// Handlers only raise the shared value, so the largest request wins. For example, 5 then 3 leaves
// 5.
void lv_event_set_ext_draw_size(lv_event_t *e, lv_coord_t size)
{
    if (e->code != LV_EVENT_REFR_EXT_DRAW_SIZE) return;
    auto *cur = static_cast<lv_coord_t *>(e->param);
    *cur = LV_MAX(*cur, size);
}

void lv_event_set_cover_res(lv_event_t *e, uint8_t res) {}

lv_hit_test_info_t *lv_event_get_hit_test_info(lv_event_t *e)
{
    return e->code == LV_EVENT_HIT_TEST ? static_cast<lv_hit_test_info_t *>(e->param) : nullptr;
}

// Compacting first drops removed slots, when no dispatch is running, before growing the array by
// one. On a failed realloc the old array and count are kept. The returned descriptor can later be
// passed to lv_obj_remove_event_dsc.
_lv_event_dsc_t *lv_obj_add_event_cb(lv_obj_t *obj, lv_event_cb_t event_cb, lv_event_code_t filter, void *user_data)
{
    lv_obj_allocate_spec_attr(obj);
    _lv_obj_spec_attr_t *sa = obj->spec_attr;
    compact_event_dscs(obj);
    // The count is capped at 255, the range the uint8_t loops over these arrays can index.
    if (sa->event_dsc_cnt == 255) return nullptr;
    auto **arr = (_lv_event_dsc_t **)lv_mem_realloc(sa->event_dsc, (sa->event_dsc_cnt + 1) * sizeof(_lv_event_dsc_t *));
    if (!arr) return nullptr;
    sa->event_dsc = arr;
    auto *d = new _lv_event_dsc_t{event_cb, user_data, filter};
    arr[sa->event_dsc_cnt++] = d;
    return d;
}

namespace {
// Removes only the first live match. Its cb is nulled instead of freed, so a dispatcher walking
// the array skips it safely.
template <typename Match> bool remove_dsc_if(lv_obj_t *obj, Match match)
{
    _lv_obj_spec_attr_t *sa = obj->spec_attr;
    if (!sa) return false;
    for (uint8_t i = 0; i < sa->event_dsc_cnt; i++) {
        _lv_event_dsc_t *d = sa->event_dsc[i];
        if (d->cb && match(d)) {
            d->cb = nullptr; // freed once no event is being dispatched
            compact_event_dscs(obj);
            return true;
        }
    }
    return false;
}
} // namespace

bool lv_obj_remove_event_cb(lv_obj_t *obj, lv_event_cb_t event_cb)
{
    // A null event_cb matches any handler, so it removes the first one still registered.
    return remove_dsc_if(obj, [&](_lv_event_dsc_t *d) { return event_cb == nullptr || d->cb == event_cb; });
}

bool lv_obj_remove_event_cb_with_user_data(lv_obj_t *obj, lv_event_cb_t event_cb, const void *user_data)
{
    return remove_dsc_if(
        obj, [&](_lv_event_dsc_t *d) { return (event_cb == nullptr || d->cb == event_cb) && d->user_data == user_data; });
}

bool lv_obj_remove_event_dsc(lv_obj_t *obj, _lv_event_dsc_t *event_dsc)
{
    return remove_dsc_if(obj, [&](_lv_event_dsc_t *d) { return d == event_dsc; });
}

void *lv_obj_get_event_user_data(lv_obj_t *obj, lv_event_cb_t event_cb)
{
    _lv_obj_spec_attr_t *sa = obj->spec_attr;
    for (uint8_t i = 0; sa && i < sa->event_dsc_cnt; i++)
        if (sa->event_dsc[i]->cb == event_cb) return sa->event_dsc[i]->user_data;
    return nullptr;
}

/*---------------- classes and creation ----------------*/
namespace {
// The nearest class in the chain with a nonzero size sets the allocation. lv_obj_t is the
// fallback.
uint32_t instance_size(const lv_obj_class_t *c)
{
    for (; c; c = c->base_class)
        if (c->instance_size) return c->instance_size;
    return sizeof(lv_obj_t);
}

// Recurses to the root first, so base constructors run before derived ones.
void construct(lv_obj_t *obj, const lv_obj_class_t *c)
{
    if (!c) return;
    construct(obj, c->base_class);
    if (c->constructor_cb) c->constructor_cb(c, obj);
}

// Appends, so a new child is drawn last among its siblings and comes last in index order.
void add_child(lv_obj_t *parent, lv_obj_t *obj)
{
    lv_obj_allocate_spec_attr(parent);
    _lv_obj_spec_attr_t *sa = parent->spec_attr;
    auto **arr = (lv_obj_t **)lv_mem_realloc(sa->children, (sa->child_cnt + 1) * sizeof(lv_obj_t *));
    if (!arr) return;
    sa->children = arr;
    arr[sa->child_cnt++] = obj;
}

// memmove keeps the order of the remaining children.
void remove_child(lv_obj_t *parent, lv_obj_t *obj)
{
    _lv_obj_spec_attr_t *sa = parent->spec_attr;
    if (!sa) return;
    for (uint32_t i = 0; i < sa->child_cnt; i++) {
        if (sa->children[i] == obj) {
            memmove(&sa->children[i], &sa->children[i + 1], (sa->child_cnt - i - 1) * sizeof(lv_obj_t *));
            sa->child_cnt--;
            return;
        }
    }
}

void base_constructor(const lv_obj_class_t *, lv_obj_t *obj)
{
    obj->flags |= LV_OBJ_FLAG_CLICKABLE | LV_OBJ_FLAG_SNAPPABLE | LV_OBJ_FLAG_PRESS_LOCK | LV_OBJ_FLAG_SCROLLABLE |
                  LV_OBJ_FLAG_SCROLL_ELASTIC | LV_OBJ_FLAG_SCROLL_MOMENTUM | LV_OBJ_FLAG_SCROLL_WITH_ARROW |
                  LV_OBJ_FLAG_SCROLL_ON_FOCUS | LV_OBJ_FLAG_SCROLL_CHAIN;
    // Screens, which have no parent, do not get CLICK_FOCUSABLE.
    if (obj->parent) obj->flags |= LV_OBJ_FLAG_CLICK_FOCUSABLE;
}

// The root of the destructor chain. Other classes' destructors have already run, so it frees the
// handlers, the child array and the shared attributes, then the styles.
void base_destructor(const lv_obj_class_t *, lv_obj_t *obj)
{
    _lv_obj_spec_attr_t *sa = obj->spec_attr;
    if (sa) {
        for (uint8_t i = 0; i < sa->event_dsc_cnt; i++) delete sa->event_dsc[i];
        lv_mem_free(sa->event_dsc);
        lv_mem_free(sa->children);
        lv_mem_free(sa);
        obj->spec_attr = nullptr;
    }
    lv__obj_free_styles(obj);
}

void base_event(const lv_obj_class_t *, lv_event_t *e);
} // namespace

// The root class: no base class, so instance_size, construct and lv_obj_event_base all stop here.
const lv_obj_class_t lv_obj_class = {
    nullptr,
    base_constructor,
    base_destructor,
    nullptr,
    base_event,
    LV_DPI_DEF,
    LV_DPI_DEF,
    LV_OBJ_CLASS_EDITABLE_FALSE,
    LV_OBJ_CLASS_GROUP_DEF_FALSE,
    sizeof(lv_obj_t),
};

// Allocates and zeroes the object and links it into the tree, but runs no constructor.
// lv_obj_class_init_obj must follow. A parentless object is added as a screen of the default
// display.
lv_obj_t *lv_obj_class_create_obj(const lv_obj_class_t *class_p, lv_obj_t *parent)
{
    auto *obj = (lv_obj_t *)lv_mem_alloc(instance_size(class_p));
    if (!obj) return nullptr;
    memset(obj, 0, instance_size(class_p));
    obj->class_p = class_p;
    obj->parent = parent;
    if (parent) {
        lv_area_t pc;
        lv_obj_get_content_coords(parent, &pc);
        // x2 and y2 one less than x1 and y1 give zero width and height, placed at the parent's
        // content origin until layout sizes it.
        obj->coords = {pc.x1, pc.y1, (lv_coord_t)(pc.x1 - 1), (lv_coord_t)(pc.y1 - 1)};
        add_child(parent, obj);
    } else {
        lv__disp_add_screen(lv_disp_get_default(), obj);
    }
    return obj;
}

void lv_obj_class_init_obj(lv_obj_t *obj)
{
    if (!obj) return;
    lv_obj_mark_layout_as_dirty(obj);
    // Refresh is held off while the theme and constructors add styles, so the style refresh below
    // runs once with everything in place.
    lv_obj_enable_style_refresh(false);
    lv_theme_apply(obj);
    construct(obj, obj->class_p);
    lv_obj_enable_style_refresh(true);
    lv_obj_refresh_style(obj, LV_PART_ANY, LV_STYLE_PROP_ANY);
    lv_obj_refresh_self_size(obj);
    lv_obj_refresh_ext_draw_size(obj);
    lv_group_t *g = lv_group_get_default();
    // Objects whose class defaults to group membership join the default group if there is one.
    if (g && lv_obj_is_group_def(obj)) lv_group_add_obj(g, obj);
    if (obj->parent) {
        lv_event_send(obj->parent, LV_EVENT_CHILD_CHANGED, obj);
        lv_event_send(obj->parent, LV_EVENT_CHILD_CREATED, obj);
    }
}

lv_obj_t *lv_obj_create(lv_obj_t *parent)
{
    lv_obj_t *obj = lv_obj_class_create_obj(&lv_obj_class, parent);
    lv_obj_class_init_obj(obj);
    return obj;
}

// The first class in the chain that does not say INHERIT decides. If all say INHERIT, the answer
// is false.
bool lv_obj_is_editable(lv_obj_t *obj)
{
    for (const lv_obj_class_t *c = obj->class_p; c; c = c->base_class)
        if (c->editable != LV_OBJ_CLASS_EDITABLE_INHERIT) return c->editable == LV_OBJ_CLASS_EDITABLE_TRUE;
    return false;
}

bool lv_obj_is_group_def(lv_obj_t *obj)
{
    for (const lv_obj_class_t *c = obj->class_p; c; c = c->base_class)
        if (c->group_def != LV_OBJ_CLASS_GROUP_DEF_INHERIT) return c->group_def == LV_OBJ_CLASS_GROUP_DEF_TRUE;
    return false;
}

bool lv_obj_check_type(const lv_obj_t *obj, const lv_obj_class_t *class_p) { return obj && obj->class_p == class_p; }

bool lv_obj_has_class(const lv_obj_t *obj, const lv_obj_class_t *class_p)
{
    for (const lv_obj_class_t *c = obj ? obj->class_p : nullptr; c; c = c->base_class)
        if (c == class_p) return true;
    return false;
}

const lv_obj_class_t *lv_obj_get_class(const lv_obj_t *obj) { return obj->class_p; }

// The extra attributes are created on first need and start zeroed, with auto scrollbars and
// scrolling in all directions.
void lv_obj_allocate_spec_attr(lv_obj_t *obj)
{
    if (obj->spec_attr) return;
    obj->spec_attr = (_lv_obj_spec_attr_t *)lv_mem_alloc(sizeof(_lv_obj_spec_attr_t));
    memset(obj->spec_attr, 0, sizeof(_lv_obj_spec_attr_t));
    obj->spec_attr->scrollbar_mode = LV_SCROLLBAR_MODE_AUTO;
    obj->spec_attr->scroll_dir = LV_DIR_ALL;
}

/*---------------- deletion ----------------*/
namespace {
// Runs the derived class first, up to the root, the reverse of construct.
void destruct(lv_obj_t *obj)
{
    for (const lv_obj_class_t *c = obj->class_p; c; c = c->base_class)
        if (c->destructor_cb) c->destructor_cb(c, obj);
}

// The chain of del_core calls in progress. lv_obj_del uses it to tell whether an object's deletion
// is already running.
std::vector<lv_obj_t *> deleting;      // objects whose deletion is under way, outermost first
// Deletions asked for from inside a DELETE handler that would free an object still in deleting.
// They run once the outer deletion ends.
std::vector<lv_obj_t *> deferred_dels; // ancestors of those, deleted once they are done

// DELETE is sent before the children go, so handlers still see an intact subtree. The children are
// then deleted depth-first. Only after that is the object detached from its group, input devices,
// animations, pending events and parent, destructed and freed.
void del_core(lv_obj_t *obj)
{
    deleting.push_back(obj);
    obj->being_deleted = 1;
    lv_event_send(obj, LV_EVENT_DELETE, nullptr);
    // Children in order; each removes itself from the array.
    while (obj->spec_attr && obj->spec_attr->child_cnt) {
        // Always the first child, because each finished del_core removes its child from this
        // array.
        lv_obj_t *c = obj->spec_attr->children[0];
        del_core(c);
    }
    lv_group_remove_obj(obj);
    lv__indev_obj_deleted(obj);
    lv__anim_obj_deleted(obj);
    // Any dispatch still running with this object as target or current target is flagged, so it
    // returns INV instead of touching freed memory.
    event_mark_deleted(obj);
    if (obj->parent) remove_child(obj->parent, obj);
    destruct(obj);
    deleting.pop_back();
    lv_mem_free(obj);
}

bool is_ancestor_of(const lv_obj_t *anc, const lv_obj_t *o)
{
    for (o = o ? o->parent : nullptr; o; o = o->parent)
        if (o == anc) return true;
    return false;
}

// True if the object or any ancestor is being deleted. Such an object will be freed by that
// deletion anyway.
bool in_deletion(const lv_obj_t *obj)
{
    for (; obj; obj = obj->parent)
        if (obj->being_deleted) return true;
    return false;
}
} // namespace

void lv_obj_del(lv_obj_t *obj)
{
    if (!obj || in_deletion(obj)) return;
    // Deleting an ancestor of an object in the middle of its deletion (from a
    // DELETE handler) would free it under our feet: do it right after.
    for (lv_obj_t *d : deleting) {
        if (is_ancestor_of(obj, d)) {
            if (std::find(deferred_dels.begin(), deferred_dels.end(), obj) == deferred_dels.end()) deferred_dels.push_back(obj);
            return;
        }
    }
    // Invalidated while still attached, so the area it covered is redrawn.
    lv_obj_invalidate(obj);
    lv_obj_t *parent = obj->parent;
    lv_disp_t *disp = lv_obj_get_disp(obj);
    // A screen also has to be taken out of its display's list, and any active, top or system layer
    // slot that points at it is cleared.
    if (!parent && disp) {
        // A screen: drop it from its display.
        for (uint32_t i = 0; i < disp->screen_cnt; i++) {
            if (disp->screens[i] == obj) {
                memmove(&disp->screens[i], &disp->screens[i + 1], (disp->screen_cnt - i - 1) * sizeof(lv_obj_t *));
                disp->screen_cnt--;
                break;
            }
        }
        if (disp->act_scr == obj) disp->act_scr = nullptr;
        if (disp->top_layer == obj) disp->top_layer = nullptr;
        if (disp->sys_layer == obj) disp->sys_layer = nullptr;
    }
    del_core(obj);
    // The parent is told of the removal only if it is not itself going away.
    if (parent && !in_deletion(parent)) {
        lv_obj_mark_layout_as_dirty(parent);
        lv_event_send(parent, LV_EVENT_CHILD_CHANGED, nullptr);
        lv_event_send(parent, LV_EVENT_CHILD_DELETED, nullptr);
    }
    // Deferred deletions run only when no deletion is under way. Each is first checked with
    // lv_obj_is_valid, since it may already have been freed as part of a larger deletion.
    while (deleting.empty() && !deferred_dels.empty()) {
        lv_obj_t *next = deferred_dels.front();
        deferred_dels.erase(deferred_dels.begin());
        if (lv_obj_is_valid(next)) lv_obj_del(next);
    }
}

void lv_obj_clean(lv_obj_t *obj)
{
    lv_obj_invalidate(obj);
    // A child already being deleted (or put off) stays; go past it.
    for (uint32_t i = 0; obj->spec_attr && i < obj->spec_attr->child_cnt;) {
        uint32_t before = obj->spec_attr->child_cnt;
        lv_obj_del(obj->spec_attr->children[i]);
        if (obj->spec_attr->child_cnt == before) i++;
    }
}

namespace {
void del_async_cb(void *obj)
{
    // Checked when the async call runs, because the object may have been deleted since it was
    // queued.
    if (lv_obj_is_valid(static_cast<lv_obj_t *>(obj))) lv_obj_del(static_cast<lv_obj_t *>(obj));
}
} // namespace

void lv_obj_del_async(lv_obj_t *obj) { lv_async_call(del_async_cb, obj); }

void lv_obj_del_anim_ready_cb(lv_anim_t *a) { lv_obj_del(static_cast<lv_obj_t *>(a->var)); }

// A 1 ms animation with no exec callback, started after the delay. Its ready callback deletes the
// object.
void lv_obj_del_delayed(lv_obj_t *obj, uint32_t delay_ms)
{
    lv_anim_t a;
    lv_anim_init(&a);
    lv_anim_set_var(&a, obj);
    lv_anim_set_exec_cb(&a, nullptr);
    lv_anim_set_time(&a, 1);
    lv_anim_set_delay(&a, delay_ms);
    lv_anim_set_ready_cb(&a, lv_obj_del_anim_ready_cb);
    lv_anim_start(&a);
}

namespace {
// Full depth-first search, so lv_obj_is_valid costs time in proportion to the number of objects on
// every display.
bool subtree_has(const lv_obj_t *root, const lv_obj_t *obj)
{
    if (!root) return false;
    if (root == obj) return true;
    uint32_t n = lv_obj_get_child_cnt(root);
    for (uint32_t i = 0; i < n; i++)
        if (subtree_has(root->spec_attr->children[i], obj)) return true;
    return false;
}
} // namespace

// Looks only through objects reachable from a display's screens and layers. A freed pointer is
// never dereferenced, only compared.
bool lv_obj_is_valid(const lv_obj_t *obj)
{
    for (lv_disp_t *d = lv_disp_get_next(nullptr); d; d = lv_disp_get_next(d)) {
        if (subtree_has(d->top_layer, obj) || subtree_has(d->sys_layer, obj)) return true;
        for (uint32_t i = 0; i < d->screen_cnt; i++)
            if (subtree_has(d->screens[i], obj)) return true;
    }
    return false;
}

/*---------------- tree ----------------*/
lv_obj_t *lv_obj_get_screen(const lv_obj_t *obj)
{
    while (obj && obj->parent) obj = obj->parent;
    return const_cast<lv_obj_t *>(obj);
}

// If the screen is in no display's lists, the default display is returned.
lv_disp_t *lv_obj_get_disp(const lv_obj_t *obj)
{
    lv_obj_t *scr = lv_obj_get_screen(obj);
    for (lv_disp_t *d = lv_disp_get_next(nullptr); d; d = lv_disp_get_next(d)) {
        if (d->top_layer == scr || d->sys_layer == scr) return d;
        for (uint32_t i = 0; i < d->screen_cnt; i++)
            if (d->screens[i] == scr) return d;
    }
    return lv_disp_get_default();
}

lv_obj_t *lv_obj_get_parent(const lv_obj_t *obj) { return obj ? obj->parent : nullptr; }

// Negative ids count from the end. For example, with 3 children, -1 gives index 2. Anything out of
// range gives null.
lv_obj_t *lv_obj_get_child(const lv_obj_t *obj, int32_t id)
{
    uint32_t n = lv_obj_get_child_cnt(obj);
    if (id < 0) id += (int32_t)n;
    if (id < 0 || (uint32_t)id >= n) return nullptr;
    return obj->spec_attr->children[id];
}

uint32_t lv_obj_get_child_cnt(const lv_obj_t *obj) { return obj && obj->spec_attr ? obj->spec_attr->child_cnt : 0; }

// 0xFFFFFFFF when there is no parent or obj is not among its children.
uint32_t lv_obj_get_index(const lv_obj_t *obj)
{
    lv_obj_t *p = obj->parent;
    for (uint32_t i = 0; i < lv_obj_get_child_cnt(p); i++)
        if (p->spec_attr->children[i] == obj) return i;
    return 0xFFFFFFFF;
}

void lv_obj_set_parent(lv_obj_t *obj, lv_obj_t *parent)
{
    // Screens, which have no parent, cannot be moved, and moving to the current parent does
    // nothing.
    if (!obj || !parent || obj->parent == parent || !obj->parent) return;
    for (lv_obj_t *p = parent; p; p = p->parent)
        if (p == obj) return; // would make a loop
    // The object is invalidated before and after the move, so both the old and new areas are
    // redrawn. Its styles are refreshed because inherited values may come from the new parent.
    lv_obj_invalidate(obj);
    lv_obj_t *old = obj->parent;
    remove_child(old, obj);
    add_child(parent, obj);
    obj->parent = parent;
    lv_obj_mark_layout_as_dirty(old);
    lv_obj_mark_layout_as_dirty(parent);
    lv_obj_mark_layout_as_dirty(obj);
    lv_event_send(old, LV_EVENT_CHILD_CHANGED, obj);
    lv_event_send(parent, LV_EVENT_CHILD_CHANGED, obj);
    lv_obj_refresh_style(obj, LV_PART_ANY, LV_STYLE_PROP_ANY);
    lv_obj_invalidate(obj);
}

void lv_obj_move_to_index(lv_obj_t *obj, int32_t index)
{
    lv_obj_t *p = obj->parent;
    if (!p) return;
    uint32_t n = lv_obj_get_child_cnt(p);
    // Negative indexes count from the end, and the result is clamped to the valid range.
    if (index < 0) index += (int32_t)n;
    if (index < 0) index = 0;
    if ((uint32_t)index >= n) index = (int32_t)n - 1;
    uint32_t cur = lv_obj_get_index(obj);
    lv_obj_t **ch = p->spec_attr->children;
    // Shifts the siblings between the two positions by one. Example: in [A,B,C,D], moving D to 1
    // gives [A,D,B,C], and moving A to 2 gives [B,C,A,D].
    if ((uint32_t)index < cur)
        memmove(&ch[index + 1], &ch[index], (cur - index) * sizeof(lv_obj_t *));
    else
        memmove(&ch[cur], &ch[cur + 1], (index - cur) * sizeof(lv_obj_t *));
    ch[index] = obj;
    lv_obj_mark_layout_as_dirty(p);
    lv_event_send(p, LV_EVENT_CHILD_CHANGED, obj);
    lv_obj_invalidate(p);
}

void lv_obj_move_foreground(lv_obj_t *obj) { lv_obj_move_to_index(obj, -1); }
void lv_obj_move_background(lv_obj_t *obj) { lv_obj_move_to_index(obj, 0); }

void lv_obj_swap(lv_obj_t *a, lv_obj_t *b)
{
    // Only siblings can be swapped. Their slots are exchanged directly.
    if (a->parent != b->parent || !a->parent) return;
    lv_obj_t **ch = a->parent->spec_attr->children;
    uint32_t ia = lv_obj_get_index(a), ib = lv_obj_get_index(b);
    ch[ia] = b;
    ch[ib] = a;
    lv_obj_mark_layout_as_dirty(a->parent);
    lv_obj_invalidate(a->parent);
}

namespace {
// A pre-order walk. SKIP_CHILDREN becomes NEXT so the caller carries on with siblings. END unwinds
// the whole recursion.
lv_obj_tree_walk_res_t walk(lv_obj_t *obj, lv_obj_tree_walk_cb_t cb, void *user)
{
    lv_obj_tree_walk_res_t r = cb(obj, user);
    if (r == LV_OBJ_TREE_WALK_END) return r;
    if (r == LV_OBJ_TREE_WALK_SKIP_CHILDREN) return LV_OBJ_TREE_WALK_NEXT;
    for (uint32_t i = 0; i < lv_obj_get_child_cnt(obj); i++)
        if (walk(obj->spec_attr->children[i], cb, user) == LV_OBJ_TREE_WALK_END) return LV_OBJ_TREE_WALK_END;
    return LV_OBJ_TREE_WALK_NEXT;
}
} // namespace

void lv_obj_tree_walk(lv_obj_t *start, lv_obj_tree_walk_cb_t cb, void *user)
{
    if (start) {
        walk(start, cb, user);
        return;
    }
    // With no start object it covers every display's screens, but not the top or system layers.
    for (lv_disp_t *d = lv_disp_get_next(nullptr); d; d = lv_disp_get_next(d))
        for (uint32_t i = 0; i < d->screen_cnt; i++)
            if (walk(d->screens[i], cb, user) == LV_OBJ_TREE_WALK_END) return;
}

void lv_obj_report_style_change(lv_style_t *style)
{
    // A null style refreshes every object that has at least one style. Objects with no styles are
    // never refreshed here.
    auto visit = [](lv_obj_t *o, void *st) {
        for (uint32_t i = 0; i < o->style_cnt; i++)
            if (st == nullptr || o->styles[i].style == st) {
                lv_obj_refresh_style(o, LV_PART_ANY, LV_STYLE_PROP_ANY);
                break;
            }
        return LV_OBJ_TREE_WALK_NEXT;
    };
    for (lv_disp_t *d = lv_disp_get_next(nullptr); d; d = lv_disp_get_next(d)) {
        for (uint32_t i = 0; i < d->screen_cnt; i++) lv_obj_tree_walk(d->screens[i], visit, style);
        // The layers are walked separately because lv_obj_tree_walk over all screens would not
        // reach them.
        if (d->top_layer) lv_obj_tree_walk(d->top_layer, visit, style);
        if (d->sys_layer) lv_obj_tree_walk(d->sys_layer, visit, style);
    }
}

/*---------------- flags and states ----------------*/
namespace {
// Flags that change how the parent's layout places the child.
const lv_obj_flag_t layout_flags =
    LV_OBJ_FLAG_HIDDEN | LV_OBJ_FLAG_IGNORE_LAYOUT | LV_OBJ_FLAG_FLOATING | LV_OBJ_FLAG_LAYOUT_1 | LV_OBJ_FLAG_LAYOUT_2;

void flags_changed(lv_obj_t *obj, lv_obj_flag_t changed)
{
    if (!changed) return;
    lv_obj_invalidate(obj);
    if ((changed & layout_flags) && obj->parent) {
        lv_obj_mark_layout_as_dirty(obj->parent);
        lv_obj_mark_layout_as_dirty(obj);
    }
    // Newly hidden objects are also passed to lv__indev_obj_deleted.
    if ((changed & LV_OBJ_FLAG_HIDDEN) && (obj->flags & LV_OBJ_FLAG_HIDDEN)) lv__indev_obj_deleted(obj);
    if (changed & LV_OBJ_FLAG_SCROLLABLE) lv_obj_scrollbar_invalidate(obj);
}

// Only styles whose selector state overlaps the changed bits are looked at. For example, adding
// PRESSED scans the PRESSED styles for properties that affect layout or the extended draw size.
void state_changed(lv_obj_t *obj, lv_state_t changed)
{
    bool layout = false, ext = false;
    for (uint32_t i = 0; i < obj->style_cnt; i++) {
        if (!(lv_obj_style_get_selector_state(obj->styles[i].selector) & changed)) continue;
        const lv_style_t *s = obj->styles[i].style;
        for (uint16_t k = 0; k < s->cnt; k++) {
            layout |= lv__style_prop_affects_layout(s->entries[k].prop);
            ext |= lv__style_prop_affects_ext_draw(s->entries[k].prop);
        }
    }
    lv_obj_invalidate(obj);
    if (ext) lv_obj_refresh_ext_draw_size(obj);
    if (layout) {
        lv_obj_mark_layout_as_dirty(obj);
        if (obj->parent) lv_obj_mark_layout_as_dirty(obj->parent);
    }
    lv_event_send(obj, LV_EVENT_STYLE_CHANGED, nullptr);
    lv_obj_invalidate(obj);
}
} // namespace

void lv_obj_add_flag(lv_obj_t *obj, lv_obj_flag_t f)
{
    lv_obj_flag_t old = obj->flags;
    // Invalidated before the flag is set, while the object is still shown, so the area it leaves
    // is redrawn.
    if (f & LV_OBJ_FLAG_HIDDEN) lv_obj_invalidate(obj);
    obj->flags |= f;
    flags_changed(obj, old ^ obj->flags);
}

void lv_obj_clear_flag(lv_obj_t *obj, lv_obj_flag_t f)
{
    lv_obj_flag_t old = obj->flags;
    obj->flags &= ~f;
    flags_changed(obj, old ^ obj->flags);
}

bool lv_obj_has_flag(const lv_obj_t *obj, lv_obj_flag_t f) { return (obj->flags & f) == f; }
bool lv_obj_has_flag_any(const lv_obj_t *obj, lv_obj_flag_t f) { return (obj->flags & f) != 0; }

void lv_obj_add_state(lv_obj_t *obj, lv_state_t state)
{
    lv_state_t old = obj->state;
    obj->state |= state;
    // STYLE_CHANGED fires only when a bit actually changed.
    if (old != obj->state) state_changed(obj, old ^ obj->state);
}

void lv_obj_clear_state(lv_obj_t *obj, lv_state_t state)
{
    lv_state_t old = obj->state;
    obj->state &= ~state;
    if (old != obj->state) state_changed(obj, old ^ obj->state);
}

lv_state_t lv_obj_get_state(const lv_obj_t *obj) { return obj->state; }
bool lv_obj_has_state(const lv_obj_t *obj, lv_state_t state) { return (obj->state & state) == state; }
lv_group_t *lv_obj_get_group(const lv_obj_t *obj) { return obj->spec_attr ? obj->spec_attr->group_p : nullptr; }

/*---------------- the base class's own event handling ----------------*/
namespace {
// One clip mask pushed by an object's DRAW_MAIN, waiting for its DRAW_POST.
struct ClipCorner {
    lv_obj_t *obj;
    int16_t id;
    lv_draw_mask_radius_param_t *param;
};
// A stack of pending clip masks. Each is pushed in draw_main and popped by the same object's
// draw_post, so draws of children nest inside their parent's mask.
std::vector<ClipCorner> clip_corners;

void draw_main(lv_obj_t *obj, lv_draw_ctx_t *ctx)
{
    lv_draw_rect_dsc_t d;
    lv_draw_rect_dsc_init(&d);
    // With border_post, the border is drawn by draw_post over the children instead, so it is made
    // transparent here.
    if (lv_obj_get_style_border_post(obj, LV_PART_MAIN)) {
        lv_obj_init_draw_rect_dsc(obj, LV_PART_MAIN, &d);
        d.border_opa = LV_OPA_TRANSP;
    } else {
        lv_obj_init_draw_rect_dsc(obj, LV_PART_MAIN, &d);
    }
    lv_coord_t w = lv_obj_get_style_transform_width(obj, LV_PART_MAIN);
    lv_coord_t h = lv_obj_get_style_transform_height(obj, LV_PART_MAIN);
    lv_area_t a = obj->coords;
    a.x1 -= w;
    a.x2 += w;
    a.y1 -= h;
    a.y2 += h;
    lv_draw_rect(ctx, &d, &a);
    // The corner mask uses the same enlarged area and radius as the background. It stays active
    // while the children are drawn.
    if (lv_obj_get_style_clip_corner(obj, LV_PART_MAIN)) {
        auto *p = new lv_draw_mask_radius_param_t;
        lv_draw_mask_radius_init(p, &a, lv_obj_get_style_radius(obj, LV_PART_MAIN), false);
        clip_corners.push_back({obj, lv_draw_mask_add(p, obj), p});
    }
}

void draw_post(lv_obj_t *obj, lv_draw_ctx_t *ctx)
{
    // The mask is popped only if the top entry is this object's.
    if (!clip_corners.empty() && clip_corners.back().obj == obj) {
        lv_draw_mask_remove_id(clip_corners.back().id);
        lv_draw_mask_free_param(clip_corners.back().param);
        delete clip_corners.back().param;
        clip_corners.pop_back();
    }
    lv__obj_scroll_draw(ctx, obj);
    if (lv_obj_get_style_border_post(obj, LV_PART_MAIN)) {
        lv_draw_rect_dsc_t d;
        lv_draw_rect_dsc_init(&d);
        d.bg_opa = LV_OPA_TRANSP;
        d.bg_img_opa = LV_OPA_TRANSP;
        d.outline_opa = LV_OPA_TRANSP;
        d.shadow_opa = LV_OPA_TRANSP;
        // The background, image, outline and shadow opacities are set again after the init call,
        // so this pass draws only the border.
        lv_obj_init_draw_rect_dsc(obj, LV_PART_MAIN, &d);
        d.bg_opa = LV_OPA_TRANSP;
        d.bg_img_opa = LV_OPA_TRANSP;
        d.outline_opa = LV_OPA_TRANSP;
        d.shadow_opa = LV_OPA_TRANSP;
        lv_draw_rect(ctx, &d, &obj->coords);
    }
}

void toggle_checked(lv_obj_t *obj)
{
    if (obj->state & LV_STATE_CHECKED)
        lv_obj_clear_state(obj, LV_STATE_CHECKED);
    else
        lv_obj_add_state(obj, LV_STATE_CHECKED);
    lv_event_send(obj, LV_EVENT_VALUE_CHANGED, nullptr);
}

void base_event(const lv_obj_class_t *, lv_event_t *e)
{
    lv_obj_t *obj = e->current_target;
    // Only events aimed at this object are handled, so a bubbled press does not change a parent's
    // state.
    if (obj != e->target) return;
    switch (e->code) {
    case LV_EVENT_PRESSED:
        lv_obj_add_state(obj, LV_STATE_PRESSED);
        break;
    case LV_EVENT_RELEASED: {
        lv_obj_clear_state(obj, LV_STATE_PRESSED);
        lv_indev_t *indev = lv_indev_get_act();
        // A release that ends a pointer scroll does not toggle CHECKED.
        bool scrolled = indev && indev->proc.types.pointer.scrolled && lv_indev_get_type(indev) == LV_INDEV_TYPE_POINTER;
        if (lv_obj_has_flag(obj, LV_OBJ_FLAG_CHECKABLE) && !scrolled) toggle_checked(obj);
        break;
    }
    case LV_EVENT_PRESS_LOST:
        lv_obj_clear_state(obj, LV_STATE_PRESSED);
        break;
    case LV_EVENT_KEY: {
        if (!lv_obj_has_flag(obj, LV_OBJ_FLAG_CHECKABLE)) break;
        uint32_t k = lv_event_get_key(e);
        bool was = lv_obj_has_state(obj, LV_STATE_CHECKED);
        // Right and Up check, Left and Down uncheck. VALUE_CHANGED fires only if the state
        // actually changed.
        if (k == LV_KEY_RIGHT || k == LV_KEY_UP)
            lv_obj_add_state(obj, LV_STATE_CHECKED);
        else if (k == LV_KEY_LEFT || k == LV_KEY_DOWN)
            lv_obj_clear_state(obj, LV_STATE_CHECKED);
        if (was != lv_obj_has_state(obj, LV_STATE_CHECKED)) lv_event_send(obj, LV_EVENT_VALUE_CHANGED, nullptr);
        break;
    }
    case LV_EVENT_FOCUSED: {
        lv_state_t s = LV_STATE_FOCUSED;
        lv_indev_t *indev = lv_indev_get_act();
        lv_indev_type_t t = indev ? lv_indev_get_type(indev) : LV_INDEV_TYPE_NONE;
        // FOCUS_KEY is added only for keypad and encoder focus, and EDITED only while the group is
        // in edit mode. Whichever of the two does not apply now is cleared, so none is left from
        // an earlier focus.
        if (t == LV_INDEV_TYPE_KEYPAD || t == LV_INDEV_TYPE_ENCODER) s |= LV_STATE_FOCUS_KEY;
        lv_group_t *g = lv_obj_get_group(obj);
        if (g && lv_group_get_editing(g)) s |= LV_STATE_EDITED;
        lv_obj_clear_state(obj, (lv_state_t)((LV_STATE_FOCUS_KEY | LV_STATE_EDITED) & ~s));
        lv_obj_add_state(obj, s);
        break;
    }
    case LV_EVENT_DEFOCUSED:
        lv_obj_clear_state(obj, LV_STATE_FOCUSED | LV_STATE_EDITED | LV_STATE_FOCUS_KEY);
        break;
    case LV_EVENT_SIZE_CHANGED:
        // As in LVGL: a resized object with a layout places its children again.
        if (lv_obj_get_style_layout(obj, LV_PART_MAIN) || lv_obj_get_style_align(obj, LV_PART_MAIN))
            lv_obj_mark_layout_as_dirty(obj);
        // Every child is marked too, because positions based on the parent's size may have
        // changed.
        for (uint32_t i = 0; i < lv_obj_get_child_cnt(obj); i++) lv_obj_mark_layout_as_dirty(obj->spec_attr->children[i]);
        lv_obj_refresh_ext_draw_size(obj);
        break;
    case LV_EVENT_CHILD_CHANGED:
        lv_obj_mark_layout_as_dirty(obj);
        break;
    case LV_EVENT_REFR_EXT_DRAW_SIZE:
        lv_event_set_ext_draw_size(e, lv_obj_calculate_ext_draw_size(obj, LV_PART_MAIN));
        break;
    case LV_EVENT_DRAW_MAIN:
        draw_main(obj, static_cast<lv_draw_ctx_t *>(e->param));
        break;
    case LV_EVENT_DRAW_POST:
        draw_post(obj, static_cast<lv_draw_ctx_t *>(e->param));
        break;
    default:
        break;
    }
}
} // namespace

// Drops any masks still pending, for example after a draw ended without its DRAW_POST. lv_deinit
// calls it.
void lv__draw_clip_corners_reset()
{
    for (ClipCorner &c : clip_corners) {
        lv_draw_mask_remove_id(c.id);
        delete c.param;
    }
    clip_corners.clear();
}
